/*
 * Lays out the backup and recovery window, wires its controls to their handlers, and puts it into
 * its starting state. Construction places the controls and then connects them; lists, folder and
 * mode are filled in only when Load fires. Both tabs share one folder frame and one ledger combo
 * box, so a tab change recaptions the frame, moves the combo and sets mMode, which tells the rest
 * of the class which kind of run is meant.
 */
#include "lifecycle/frmBackup.h"

#include "data/basBtrv.h"
#include "data/basKakeiFile.h"
#include "lifecycle/basNewBK.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Bus.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"

namespace lifecycle {

namespace {

// Same units as the move() calls: the tab strip spans 120 + 6360 = 6480, leaving a right margin of
// 120 that matches the left one.
constexpr std::int32_t kBackupClientWidth = 6600;
constexpr std::int32_t kBackupClientHeight = 5820;
constexpr std::int32_t kModalBegins = 10;

}  // namespace

std::unique_ptr<forms::Form> CreateBackupWindow() {
    return std::make_unique<frmBackup>();
}

frmBackup::frmBackup() : Form("frmBackup") {
    // The layout comes first so that the captions and tabs it sets cannot run a handler on a
    // half-built window.
    design();
    connectEvents();
}

void frmBackup::design() {
    setCaption("ﾊﾞｯｸｱｯﾌﾟ/ﾘｶﾊﾞﾘ");
    setBorderStyle(3);
    setClientSize(kBackupClientWidth, kBackupClientHeight);
    forms::Font gothic;
    gothic.name = "ＭＳ ゴシック";
    setFont(gothic);

    lblTitle.move(120, 90, 6360, 240);
    lblTitle.setCaption("「家計簿」のデータファイルをバックアップします");
    tabBackup.move(120, 420, 6360, 4680);
    tabBackup.setTabs(2);
    tabBackup.setTabCaption(0, "バックアップ");
    tabBackup.setTabCaption(1, "リカバリ");

    // Tab 0: ledger, year, kind of file.
    lbl.add(0).move(240, 540, 1200, 240);
    lbl(0).setCaption("家計簿選択");
    cmbKSel.move(1500, 510, 2400, 300);
    cmbKSel.setStyle(2);
    lbl.add(1).move(240, 960, 5400, 240);
    lbl(1).setCaption("バックアップする出納帳の年度を選んでください");
    cmbNen.move(480, 1260, 1080, 300);
    cmbNen.setStyle(2);
    lbl.add(2).move(1680, 1290, 1200, 240);
    lbl(2).setCaption("年度データ");
    optFileType.add(0).move(3720, 1260, 2280, 270);
    optFileType(0).setCaption("圧縮ファイル");
    optFileType.add(1).move(3720, 1560, 2280, 270);
    optFileType(1).setCaption("ＣＳＶファイル");
    lbl.add(3).move(480, 1740, 1200, 240);
    lbl(3).setCaption("CSVﾌｧｲﾙ名");
    txtCsv.move(1680, 1710, 1920, 300);
    // cmbKSel and fra(0) are left out of both tab lists because both tabs use them;
    // tabBackup_Click adapts them instead.
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&lbl(0), &lbl(1), &cmbNen, &lbl(2), &optFileType(0),
                                                &optFileType(1), &lbl(3), &txtCsv})
        tabBackup.addToTab(0, *c);

    // Both tabs: the folder.
    fra(0).move(120, 2160, 3480, 2400);
    // Both frames already exist here: frame() added them while Drive1 and optRec were being
    // constructed, so fra must stay declared ahead of those members.
    fra(0).setCaption("バックアップ先");
    lbl.add(4, frame(0)).move(120, 270, 1200, 240);
    lbl(4).setCaption("ﾄﾞﾗｲﾌﾞ名");
    Drive1.move(120, 540, 3240, 300);
    dir_lbl.move(120, 900, 3240, 240);
    Dir1.move(120, 1170, 3240, 1110);
    File1.setVisible(false);

    // Tab 1: the archives and where they go.
    lbl.add(5).move(3720, 2160, 2400, 240);
    lbl(5).setCaption("ﾌｧｲﾙ名選択");
    fileList.move(3720, 2430, 2520, 2130);
    fra(1).move(120, 420, 6120, 1620);
    fra(1).setCaption("ﾘｶﾊﾞﾘ先");
    optRec.add(0).move(240, 300, 3240, 270);
    optRec(0).setCaption("既存の家計簿にリカバリする");
    optRec.add(1).move(240, 720, 3240, 480);
    lblYajirusi.move(3420, 330, 360, 240);
    lblYajirusi.setCaption("→");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lbl(5), &fileList, &fra(1)})
        tabBackup.addToTab(1, *c);

    cmdOk.move(3960, 5250, 1200, 420);
    cmdOk.setCaption("実行");
    cmdCancel.move(5280, 5250, 1200, 420);
    cmdCancel.setCaption("閉じる");
    // Kept last, since a control added after this loop would miss the font.
    for (forms::Control* c : controls()) c->setFont(gothic);
}

void frmBackup::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t& c) { Form_Unload(c); });
    tabBackup.Click.connect([this](std::int16_t previous) { tabBackup_Click(previous); });
    Drive1.Change.connect([this] { Drive1_Change(); });
    Dir1.Change.connect([this] { Dir1_Change(); });
    dir_lbl.Change.connect([this] { dir_lbl_Change(); });
    cmbKSel.Click.connect([this] { cmbKSel_Click(); });
    optFileType.connect(&forms::Control::Click, [this](std::int16_t i) { optFileType_Click(i); });
    optRec.connect(&forms::Control::Click, [this](std::int16_t i) { optRec_Click(i); });
    cmdOk.Click.connect([this] { cmdOk_Click(); });
    cmdCancel.Click.connect([this] { unload(); });
}

void frmBackup::Form_Load() {
    move((forms::Screen().width - width()) / 2, (forms::Screen().height - height()) / 2);
    sys::broadcast(shell::gMsgNubMenu, kModalBegins, 0);
    SubFileClose();
    // Cleared before the list is filled, so that a Click raised by the filling itself is the one
    // that counts.
    mKSelChosen = false;
    data::SetKakeiboList(cmbKSel);
    // Selecting the current ledger in code acts as the household's choice,
    // once: a second run would ask a refused password again.
    if (cmbKSel.listIndex() >= 0 && !mKSelChosen) cmbKSel_Click();
    txtCsv.setText("出納帳.csv");
    optFileType(0).setValue(true);
    optFileType_Click(0);
    mMode = 1;
    try {
        Drive1.setDrive(data::gDataPath);
        Dir1.setPath(data::gDataPath);
    } catch (const forms::Error&) {
        // A data root that is missing shows the drive's root instead.
    }
    SetDirLabel(Dir1.path());
    File1.setPattern("*.zip");
    ReadFileList();
    optRec(1).setCaption("新しい家計簿を作成し、\r\nその家計簿にリカバリする");
    // The argument is ignored; the handler reads tab(), so this call applies whichever tab is
    // showing.
    tabBackup_Click(1);
}

// Clears the flag whatever the caller passed in, so this window never objects to being closed.
void frmBackup::FrmUnLoad(std::int16_t& pCancel) {
    pCancel = 0;
}

void frmBackup::Form_Unload(std::int16_t&) {
    // The work folder is emptied before ULoadForm tells listeners that the window is going.
    ClearFolder(BackupWorkFolder());
    ULoadForm();
}

void frmBackup::tabBackup_Click(std::int16_t) {
    if (tabBackup.tab() == 0) {
        mMode = 1;
        fra(0).setCaption("バックアップ先");
        lblTitle.setCaption("「家計簿」のデータファイルをバックアップします");
        fra(1).setVisible(false);
        cmbKSel.move(1500, 510, 2400, 300);
        // Undoes the disabling that the recovery tab applies when there are no ledgers.
        cmbKSel.setEnabled(true);
    } else {
        // With no ledger to recover into, a new one is the only choice left.
        if (cmbKSel.listCount() == 0) {
            optRec(1).setValue(true);
            optRec(0).setEnabled(false);
            cmbKSel.setEnabled(false);
        }
        // Beside the existing-ledger option inside the frame.
        cmbKSel.move(fra(1).left() + 3840, fra(1).top() + 270, 2160, 300);
        mMode = 2;
        fra(0).setCaption("リカバリ元");
        lblTitle.setCaption("「家計簿」のデータファイルにリカバリします");
        fra(1).setVisible(true);
    }
    // On the recovery tab the combo lies over fra(1) without being its child: 120 + 3840 puts its
    // left edge at 3960, inside the frame. It must be in front or the frame could cover it.
    cmbKSel.zOrder(0);
}

}  // namespace lifecycle
