/*
 * Builds the window that clears ledger data and drives the clearing as one undoable change.
 * Loading closes the ledger's files and lists its years; unloading opens the files and reloads the
 * credit and account tables. A clearing run collects the file list, refuses read-only or busy
 * files, keeps a copy of the folder, deletes, copies templates if everything was chosen, and then
 * commits or undoes. The files are opened briefly afterwards so that the owner can redraw, then
 * closed again. The steps find the ledger through the shared data::gKakeiboPath.
 */
#include "lifecycle/frmDatInit.h"

#include "accounts/basRevoFile.h"
#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basFileCreate.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "lifecycle/BackupBook.h"
#include "lifecycle/basDatInit.h"
#include "lifecycle/basNewBK.h"
#include "lifecycle/basSyoki.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/records/FileHold.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"

namespace lifecycle {

namespace {

// A name's position is its Opt2 index and the preset number given to CopyInitTemplates, and
// householdPreset tests it too, so the order cannot change on its own.
const char* const kPresetNames[kPresetCount] = {
    "一般家族",         "おこづかい",   "自治会（町内会）",
    "PTA会計",          "幹事さん会計", "オリジナル作成",
    "夫婦（子供なし）", "年金生活夫婦", "一人暮らし（社会人）"};

// Presets for a household offer the environmental defaults.
bool householdPreset(std::int16_t index) {
    // Of the names above, 0 and 6 to 8 are households; 3, the PTA accounts, is not.
    return index == 0 || index >= 6;
}

// A file whose owner registers no routine is only closed by the sweep of the
// ledger; here it is simply deleted with the others.
void closeRegistered(std::int16_t fileNo) {
    // A closed file is skipped, and a file number without a close routine is passed over.
    if (data::gFileState[fileNo] == data::kStateClosed) return;
    if (data::FileRoutine close = data::FileCloseRoutine(fileNo)) close();
}

}  // namespace

frmDatInit& theDatInit() {
    // One window serves every call, so what it holds from one showing is still there at the next
    // unless it is reset.
    static frmDatInit window;
    return window;
}

void ShowDatInit(forms::Form& hub, forms::Form& owner) {
    frmDatInit& w = theDatInit();
    // The modal show does not return until the window is done, so the owner has to be set before
    // it.
    w.SetForm(owner);
    w.show(forms::kModal, &hub);
}

frmDatInit::frmDatInit() : Form("frmDatInit") {
    setCaption("データの初期化");
    setBorderStyle(3);
    setClientSize(7560, 5790);
    forms::Font gothic;
    gothic.name = "ＭＳ ゴシック";
    setFont(gothic);

    lbl.add(0).move(240, 120, 7080, 270);
    fra(0).move(240, 480, 3480, 2160);
    fra(0).setCaption("データの初期化");
    opt.add(0).move(120, 300, 3240, 270);
    opt(0).setCaption("出納帳データのみ");
    opt.add(1).move(120, 1020, 3240, 270);
    opt(1).setCaption("すべてのデータ(出納帳 + 設定)");
    cmbNen.move(360, 600, 1020, 300);
    cmbNen.setStyle(2);
    lbl.add(3, frame(0)).move(1440, 630, 300, 270);
    lbl(3).setCaption("年");
    CmdInst.move(1800, 1560, 1500, 420);
    CmdInst.setCaption("初期化する");

    lbl.add(1).move(3900, 480, 3420, 270);
    lbl(1).setCaption("初期化する内容");
    p.move(3900, 780, 3420, 3480);
    p.setAutoRedraw(true);

    fra(1).move(240, 2760, 3480, 1500);
    fra(1).setCaption("初期化の後、採用する費目データ");
    for (std::int16_t i = 0; i < kPresetCount; ++i) {
        // The last caption is the longest; it has its row to itself.
        const std::int32_t width = i == kPresetCount - 1 ? 3240 : 1680;
        // Two columns, filled row by row: index 3 lands in column 1, row 1, at left 1800 and top
        // 510.
        Opt2.add(i).move(120 + (i % 2) * 1680, 270 + (i / 2) * 240, width, 240);
        Opt2(i).setCaption(kPresetNames[i]);
    }
    Opt2(0).setValue(true);

    fra(2).move(240, 4320, 3480, 840);
    fra(2).setCaption("環境家計簿の初期データ");
    chk.move(120, 270, 1080, 240);
    chk.setCaption("採用する");
    chk.setValue(forms::kChecked);
    lbl.add(2, frame(2)).move(120, 540, 3240, 240);
    lbl(2).setCaption("容器包装、ＣＯ2係数のデータです");

    Frame1.move(3900, 4320, 3420, 840);
    Frame1.setCaption("環境データの取り込み");
    lbl.add(4, &Frame1).move(120, 300, 2160, 240);
    lbl(4).setCaption("容器包装データを追加する");
    CmdAddPack.move(2340, 210, 960, 330);
    CmdAddPack.setCaption("実行");

    cmdClose.move(6060, 5280, 1260, 390);
    cmdClose.setCaption("閉じる");
    cmdClose.setCancel(true);
    // Runs once the controls exist; one added after this loop would miss the font.
    for (forms::Control* c : controls()) c->setFont(gothic);

    // The handlers are connected last, so the values set above do not run them on a window still
    // being built.
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t& c) { Form_Unload(c); });
    opt.connect(&forms::Control::Click, [this](std::int16_t i) { opt_Click(i); });
    Opt2.connect(&forms::Control::Click, [this](std::int16_t i) { Opt2_Click(i); });
    CmdInst.Click.connect([this] { CmdInst_Click(); });
    CmdAddPack.Click.connect([this] { CmdAddPack_Click(); });
    cmdClose.Click.connect([this] { unload(); });
}

void frmDatInit::Form_Load() {
    data::SetFormCenter(*this, 2);
    opt(0).setValue(true);
    // Called outright, so that the panel and the enabled states are right whether or not setting
    // the value raised a click.
    opt_Click(0);
    SubDataClose();
    lbl(0).setCaption("出納帳の名前＝" + shell::gKakeiboName);
    SubNendoList();
}

// The tables in memory are read again because the clearing may have changed the files behind them.
// The owner reference is dropped since this window outlives the showing.
void frmDatInit::Form_Unload(std::int16_t& /*cancel*/) {
    SubDataOpen();
    data::ReadCreditTbl(data::gCreditTbl, data::gCreditCnt);
    data::ReloadKouzaTbl();
    mOwner = forms::FormRef();
}

// The lines are kept as well as printed, because contentLines() hands them out.
void frmDatInit::showLines(const std::vector<std::string>& lines) {
    mLines = lines;
    p.cls();
    for (const std::string& line : lines) p.print(line);
}

void frmDatInit::opt_Click(std::int16_t index) {
    const bool all = index == 1;
    std::vector<std::string> lines = {"【出納帳データ】", " 出納帳", " 口座・通帳", " 給与明細"};
    if (all) {
        for (const char* l : {"", "【 設定データ 】", " 費目(費目･内訳･内訳2)", " クレジット",
                              " 自動記入", " 給与項目", " 口座", " 備考", " 予算", " 単位",
                              " 家庭ごみの設定", " 環境集計の設定"})
            lines.emplace_back(l);
    } else {
        lines.emplace_back(" ごみの記入");
    }
    showLines(lines);
    for (std::int16_t i = 0; i < kPresetCount; ++i) Opt2(i).setEnabled(all);
    chk.setEnabled(all);
    cmbNen.setEnabled(!all);
    // Has to follow the enabling above: chk was just switched on for every preset, and Opt2_Click
    // switches it off again for one that is no household. It also sets the tick back to the
    // preset's default.
    if (all) {
        for (std::int16_t i = 0; i < kPresetCount; ++i)
            if (Opt2(i).value()) Opt2_Click(i);
    }
}

// Clearing and disabling go together; Himoku_Copy takes the environmental data just when chk is
// both enabled and ticked.
void frmDatInit::Opt2_Click(std::int16_t index) {
    const bool household = householdPreset(index);
    chk.setValue(household ? forms::kChecked : forms::kUnchecked);
    chk.setEnabled(household);
}

void frmDatInit::SubNendoList() {
    cmbNen.clear();
    std::vector<std::string> years;
    std::int16_t count = 0;
    data::ReadNendoList("suitou", years, count, data::gKakeiboPath);
    for (const std::string& y : years) cmbNen.addItem(y);
    // The first year is preselected. An empty list is what CmdInst_Click takes as nothing to clear
    // for a single year.
    if (cmbNen.listCount() > 0) cmbNen.setListIndex(0);
}

void frmDatInit::SubDataClose() {
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseKyuyoKingaku();
    data::CloseZandaka();
    data::CloseCredit();
    categories::CloseHimoku();
    data::CloseKouza();
    data::CloseJidou();
    data::CloseYosan();
    data::CloseBikou();
    data::CloseTani();
    data::CloseKyuyo();
    environment::CloseSuiSub();
    environment::CloseDust1();
    environment::CloseDust2();
    accounts::CloseRevo();
    accounts::CloseSuiRev();
    // This file is closed through its registered routine, if it has one, instead of a direct call.
    closeRegistered(data::kFileSyukei);
    environment::ClosePack();
    environment::CloseRecycle();
    accounts::CloseCredit2();
}

// Not the mirror of SubDataClose: the Zandaka, Jidou, Yosan and dust files, among others, are
// closed there but not opened here.
void frmDatInit::SubDataOpen() {
    data::OpenSuitou();
    data::OpenBunkatu();
    data::OpenKyuyoKingaku();
    data::OpenCredit();
    categories::OpenHimoku(data::gKakeiboPath);
    // A ledger folder without this file gets one created, for instance after a clearing whose
    // templates did not bring it.
    if (data::gFileState[data::kFileHimoku] == data::kStateAbsent) {
        std::int16_t no = data::kFileHimoku;
        data::CreateFileByNo(no);
    }
    data::OpenKouza();
    data::OpenBikou();
    data::OpenTani();
    data::OpenKyuyo();
    environment::OpenSuiSub();
    accounts::OpenRevo();
    accounts::OpenSuiRev();
    environment::OpenPack();
    accounts::OpenCredit2();
}

// Appends the paths CopyInitTemplates returns to those the deletion left, so that the caller
// reports both in one message. With no preset chosen, preset 0 is used.
void frmDatInit::Himoku_Copy(std::vector<std::string>& left) {
    std::int16_t preset = 0;
    for (std::int16_t i = 0; i < kPresetCount; ++i) {
        if (Opt2(i).value()) {
            preset = i;
            break;
        }
    }
    const bool environment = chk.enabled() && chk.value() == forms::kChecked;
    for (const std::string& path :
         CopyInitTemplates(rt::Trim(data::gKakeiboPath), preset, environment))
        left.push_back(path);
}

void frmDatInit::CmdInst_Click() {
    const bool all = opt(1).value();
    // Taken now because SubNendoList refills the combo box before the year is compared with gNendo
    // at the end.
    const std::string year4 = cmbNen.text().substr(0, 4);
    const std::string folder = rt::Trim(data::gKakeiboPath);
    // Clearing everything needs no year, so an empty list stops just the single-year choice.
    if (!all && cmbNen.listCount() == 0) {
        shell::FncMsgBox("初期化する出納帳データが見つかりません。", 0, "");
        return;
    }
    std::vector<std::string> list;
    if (!all) {
        if (shell::FncMsgBox(cmbNen.text() + "年度の出納帳データを初期化します。よろしいですか？",
                             1, shell::gKakeiboName) == forms::kCancel)
            return;
        // The file list is asked for by two-digit year: "2005" gives "05", and a text shorter than
        // two characters goes as it is.
        const std::string text = rt::Trim(cmbNen.text());
        list = DatInitYearList(folder, text.size() >= 2 ? text.substr(text.size() - 2) : text);
    } else {
        if (shell::FncMsgBox("すべての年度の出納帳データと設定データを削除します。よろしいですか？",
                             1, shell::gKakeiboName) == forms::kCancel)
            return;
        list = DatInitAllList(folder);
    }
    forms::Screen().mousePointer = 11;
    // Looked for across the whole list before anything is deleted, so one read-only file stops the
    // run with the data untouched.
    const std::string readOnly = FindReadOnlyFile(list);
    if (!readOnly.empty()) {
        shell::FncMsgBox(
            readOnly +
                "\r\n\r\nの属性が「読み取り専用」になっているため、初期化が行えませんでした。",
            0, "");
    } else {
        // No file is deleted from under another program's write: each is
        // held from before the copy that keeps it to the end.
        btr::FileHold hold;
        std::vector<std::string> deleted;
        // The list holds names without their extension, so the hold needs ".dat" added to find the
        // files.
        for (const std::string& entry : list) deleted.push_back(entry + ".dat");
        if (const std::string busy = HoldReplacedFiles(deleted, hold); !busy.empty()) {
            shell::FncMsgBox(
                "初期化できませんでした。\r\n" + busy + "\r\nデータはそのまま残っています。", 48,
                "");
            forms::Screen().mousePointer = 0;
            return;
        }
        // Deleted and re-seeded in place: a kill before the end puts the
        // folder back as it was.
        sys::FileSwitch sw(SwitchWorkFolder("init"));
        // The order matters: the folder is kept before the first deletion, or there would be
        // nothing to put back. The filter accepts every file, since the templates may write beyond
        // the deleted ones, and the second callback supplies the descriptor the hold has for a
        // path.
        if (!sw.begin() ||
            !sw.keepFolder(
                sys::resolvePath(folder), [](const std::string&) { return true; },
                [&hold](const std::string& path) { return hold.descriptorOf(path); })) {
            sw.undo();
            shell::FncMsgBox("初期化の準備ができませんでした。\r\nデータはそのまま残っています。",
                             48, "");
            forms::Screen().mousePointer = 0;
            return;
        }
        // A file that cannot be deleted does not stop the run; it comes back in the list and is
        // named at the end.
        std::vector<std::string> left = DeleteDataFiles(list);
        if (all) Himoku_Copy(left);
        // A failed commit puts the folder back. After a good one the change stands, even if some
        // files were left over.
        if (!sw.commit()) {
            sw.undo();
            shell::FncMsgBox(
                "初期化したデータをディスクに書き込めませんでした。\r\nデータはそのまま残っています"
                "。",
                48, "");
        } else if (left.empty()) {
            shell::FncMsgBox("データの初期化が終了しました。", 0, "");
        } else {
            // What stayed is named, so that nobody takes it for cleared.
            std::string names;
            for (const std::string& path : left) names += "\r\n" + path;
            shell::FncMsgBox("次のファイルは初期化できませんでした。\r\n" + names, 48, "");
        }
    }
    forms::Screen().mousePointer = 0;
    // Reached after a read-only refusal too. The hold ended with the block above, before the files
    // are opened here.
    SubNendoList();
    SubDataOpen();
    // The owner redraws if everything went or if the cleared year is the one in gNendo: clearing
    // 2004 while gNendo is 2005 leaves its view as it is.
    if (readOnly.empty() && (all || year4 == std::to_string(data::gNendo))) {
        shell::callIf<shell::ISuitouRedraw>(mOwner.get(), [](auto& w) { w.SuitouRedraw(); });
    }
    // Back to the closed state from Form_Load, so that another clearing can follow in the same
    // showing.
    SubDataClose();
}

void frmDatInit::CmdAddPack_Click() {
    // Closed before the file is held and replaced, and opened again at the end whether or not the
    // copy worked.
    environment::ClosePack();
    // The standard set is not put over a file another program is writing.
    btr::FileHold hold;
    const std::string folder = rt::Trim(data::gKakeiboPath);
    // A busy file skips the copy altogether. Success shows no message; both failures do.
    if (const std::string busy = HoldReplacedFiles({folder + "pack.dat"}, hold); !busy.empty())
        shell::FncMsgBox("容器包装データを追加できませんでした。\r\n" + busy +
                             "\r\nデータはそのまま残っています。",
                         48, "");
    else if (!CopyStandardPack(folder))
        shell::FncMsgBox("容器包装データを追加できませんでした。", 48, "");
    // Released by hand because the hold would otherwise last to the end of the method, past the
    // opening below.
    hold.release();
    environment::OpenPack();
}

}  // namespace lifecycle
