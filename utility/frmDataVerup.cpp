/*
 * Collects a version, its install folder and an item, then has the ledger's class read the old
 * data in. Form_Load disables the form that opened this window and Form_Unload enables it again.
 * run() checks the choices, joins folder and version into one command and calls the class while a
 * busy box is up. convertEnd() closes that box and sets the class object aside, and the timer's
 * tick destroys it.
 */
#include "utility/frmDataVerup.h"

#include <exception>

#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Instance.h"
#include "shell/basMain.h"
#include "shell/clsKakeibo.h"
#include "utility/basUtility.h"
#include "utility/frmMsg.h"
#include "utility/frmWelcome.h"

namespace utility {

// Lengths are in bytes. A folder under 26 bytes is shown whole. Otherwise its last 22 bytes are
// cut to start after their first separator, so that no level shows half a name; without a
// separator they stay as they are. The 32 bytes of "/home/user/apps/kakeibo/old/data" leave
// "/apps/kakeibo/old/data" and end as "/.../apps/kakeibo/old/data".
void SubDirNameChange(std::string& DirName, std::string& DirnameArea) {
    std::string path = DirnameArea;
    // The size check keeps a lone "/", which would otherwise become an empty path.
    if (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    DirName = path;
    if (rt::AnsiLenB(path) < 26) {
        DirnameArea = path;
        return;
    }
    // A path from the root keeps "/" as its head, as a drive keeps "C:\".
    const std::string head = path[0] == '/' ? "/" : rt::AnsiLeftB(path, 3);
    const char sep = path[0] == '/' ? '/' : '\\';
    std::string tail = rt::AnsiRightB(path, 22);
    const int cut = rt::AnsiInStrB(tail, std::string(1, sep));
    if (cut > 0) tail = rt::AnsiMidB(tail, cut + 1, rt::AnsiLenB(tail) - cut);
    DirnameArea = head + "..." + sep + tail;
}

frmDataVerup::frmDataVerup() : Form("frmDataVerup") {
    setCaption("旧バージョンデータの引継ぎ");
    setBorderStyle(3);
    setClientSize(8040, 4560);
    frame(0)->move(120, 120, 3480, 900);
    fra(0).setCaption("①データを引き継ぐバージョンを指定");
    const char* vers[] = {"１", "２", "３", "４"};
    for (std::int16_t i = 0; i < 4; ++i) {
        optVer.add(i).move(240 + 660 * i, 420, 600, 300);
        optVer(i).setCaption(vers[i]);
    }
    frame(1)->move(3720, 120, 4200, 3720);
    fra(1).setCaption("②旧バージョンのインストールフォルダを指定");
    lblDir.move(120, 360, 3960, 300);
    lblDir.setCaption("フォルダ名を表示");
    Drive1.move(120, 720, 3960, 315);
    Dir1.move(120, 1100, 3960, 2500);
    frame(2)->move(120, 1140, 3480, 2700);
    fra(2).setCaption("③データを引継ぐ機能を指定");
    const char* items[] = {"おつきあい", "家計簿", "料理", "もふれ"};
    for (std::int16_t i = 0; i < 4; ++i) {
        optKoumoku.add(i).move(300, 400 + 500 * i, 2000, 360);
        optKoumoku(i).setCaption(items[i]);
    }
    lbl.move(120, 3960, 4800, 300);
    lbl.setCaption("①～③を選択し、実行ボタンをクリックしてください。");
    cmdEdit.add(0).move(5400, 4080, 1200, 375);
    cmdEdit(0).setCaption("実行");
    cmdEdit.add(1).move(6720, 4080, 1200, 375);
    cmdEdit(1).setCaption("閉じる");
    tmrRelease.setEnabled(false);
    tmrRelease.setInterval(1);

    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t&) { Form_Unload(); });
    optVer.connect(&forms::Control::Click, [this](std::int16_t i) { optVer_Click(i); });
    Drive1.Change.connect([this] {
        if (!Drive1.leadFolders(Dir1)) UtilityMsgBox("ディスクの準備ができていません", 0);
        showDir();
    });
    Dir1.Change.connect([this] { showDir(); });
    cmdEdit.connect(&forms::Control::Click, [this](std::int16_t i) {
        if (i == 0)
            run();
        else
            unload();
    });
    tmrRelease.Tick.connect([this] {
        tmrRelease.setEnabled(false);
        mFinished.reset();
    });
}

// Defaulted here, not in the header, because the unique_ptr members need the full clsKakeibo and
// frmMsg types to delete them.
frmDataVerup::~frmDataVerup() = default;

// May return null, so callers test it. Load and unload both ask it, so gShowMode must not change
// in between, or the form that was disabled would stay so.
forms::Form* frmDataVerup::opener() const {
    return gShowMode == 1 ? gFrmUtility : gFrmWelcome;
}

void frmDataVerup::showDir() {
    std::string shown = Dir1.path();
    std::string name;
    SubDirNameChange(name, shown);
    lblDir.setCaption(shown);
}

void frmDataVerup::Form_Load() {
    if (forms::Form* f = opener()) f->setEnabled(false);
    data::SetFormCenter(*this, 2);
    optVer(3).setValue(true);
    // The folder list starts at the root of the drive shown, where an older
    // installation is looked for first.
    if (Dir1.path().empty()) {
        try {
            Dir1.setPath(Drive1.drive());
        } catch (const forms::Error&) {
            // No drive to show: the list stays empty until one is chosen.
        }
    }
    showDir();
    gSubForms().Add(*this);
    optKoumoku(0).setVisible(false);
    optKoumoku(3).setVisible(false);
    for (std::int16_t i : {1, 2}) {
        optKoumoku(i).setTop(i == 1 ? 600 : 1300);
        optKoumoku(i).setLeft(300);
        optKoumoku(i).setWidth(2000);
    }
    // Version 2 is the default and takes the place of the hidden version 1.
    optVer(1).setValue(true);
    optVer(1).setLeft(optVer(0).left());
    optVer(0).setVisible(false);
    // Centred between its neighbours: (3480 - 600) / 2 = 1440, with version 2 at 240 and version 4
    // at 2220.
    optVer(2).setLeft((fra(0).width() - optVer(2).width()) / 2);
}

void frmDataVerup::optVer_Click(std::int16_t index) {
    if (index == 0) return;
    optKoumoku(1).setCaption("家計簿");
    optKoumoku(2).setCaption("料理");
    optKoumoku(0).setVisible(false);
    optKoumoku(3).setVisible(false);
    optKoumoku(1).setVisible(true);
    optKoumoku(2).setVisible(true);
    // The choice goes back to item 1 before item 2 may be disabled, so a disabled item is never
    // left chosen. Item 2 is disabled for version 2 (index 1) alone.
    optKoumoku(1).setValue(true);
    optKoumoku(2).setEnabled(index != 1);
}

void frmDataVerup::run() {
    mOldPath = Dir1.path();
    if (mOldPath.empty() || mOldPath.back() != '/') mOldPath += '/';
    // The command separates the folder from the version by a comma.
    if (mOldPath.find(',') != std::string::npos) {
        UtilityMsgBox("「,」を含むフォルダからは引き継げません。", 48);
        return;
    }
    mVerNo = "1";
    for (std::int16_t i = 0; i < 4; ++i)
        if (optVer(i).value()) mVerNo = std::to_string(i + 1);
    if (!optKoumoku(1).value()) {
        UtilityMsgBox("「料理」がインストールされていないため、この処理はできません。", 48);
        return;
    }
    // The take-over writes the ledger's files, which a running ledger holds.
    if (sys::prevInstance(shell::kInstanceName)) {
        UtilityMsgBox("家計簿を終了してから実行してください。", 48);
        return;
    }
    // Folder "/old" with the second option gives "/old/ , 2".
    std::string command = mOldPath + " , " + mVerNo;
    mMsg = std::make_unique<frmMsg>();
    mMsg->msg("旧バージョンデータ読み込み");
    // Disabled first, so the painting pass takes no click of ours.
    setEnabled(false);
    mMsg->show(forms::kModeless);
    // Lets the busy box paint now, as ConvertStart then keeps this thread until it returns.
    forms::runtime().doEvents();
    try {
        mKakeibo = std::make_unique<shell::clsKakeibo>();
        // Connected before the start, since the event can come while ConvertStart is still
        // running.
        mKakeibo->ConvertEnd.connect([this] { convertEnd(); });
        mKakeibo->ConvertStart(command);
    } catch (const std::exception& e) {
        UtilityMsgBox(std::string("引継ぎを実行できませんでした。\n") + e.what(), 16);
    }
    // The end event may not have come (a class that failed before it).
    convertEnd();
    setEnabled(true);
}

// Runs from the end event and again from run(). Each part tests its pointer first, so the second
// call does nothing, and a class that could not be created still gets its busy box closed.
void frmDataVerup::convertEnd() {
    // The class is still inside ConvertStart here: it is released from the
    // message loop once its call has returned.
    if (mKakeibo) {
        mFinished = std::move(mKakeibo);
        tmrRelease.setEnabled(true);
    }
    if (mMsg) {
        mMsg->unload();
        mMsg.reset();
    }
}

void frmDataVerup::Form_Unload() {
    gSubForms().Remove(name());
    forms::Form* f = opener();
    if (!f) return;
    f->setEnabled(true);
    // Only the welcome form is told that the take-over window has closed, and only after it is
    // enabled again.
    if (gShowMode != 1) {
        if (auto* welcome = dynamic_cast<frmWelcome*>(f)) welcome->retDataVerup();
    }
}

}  // namespace utility
