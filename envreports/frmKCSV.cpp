// The CSV window of the environmental aggregation: the default name, the
// file dialog and the writing, which keeps the window open when it fails.
#include "envreports/frmKCSV.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "envreports/KankyoCsv.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "shell/PrintServices.h"
#include "shell/basModalShow.h"

namespace envreports {

// Proposes a file name for the kind being shown, lets the user change it, and has WriteKankyouCsv
// write the owner's grids to that file. The owner and the kind have to be set before loading,
// since Form_Load builds the name and the captions from them; the last row is read when writing
// starts. CmdStart_Click unloads the window on success alone, so after a failure the name can be
// corrected. Unloading drops the owner, so SetForm is needed again before the next showing.
frmKCSV::frmKCSV() : Form("frmKCSV") {
    setCaption("環境の集計CSV");
    setBorderStyle(3);
    setClientSize(4710, 3195);
    LblCap1.setCaption("Label1");
    LblCap1.setAlignment(forms::kAlignCenter);
    LblCap1.move(45, 165, 4725, 240);
    lblKikan.setCaption("1997年**月**日");
    lblKikan.move(165, 540, 4380, 600);
    lbl.setCaption("ＣＳＶファイル名");
    lbl.move(180, 1155, 1560, 195);
    Text1.move(135, 1380, 4395, 315);
    BtnSearch.setCaption("参照");
    BtnSearch.move(3315, 1695, 1230, 370);
    CmdStart.setCaption("作成開始");
    CmdStart.move(1890, 2655, 1230, 375);
    cmdCancel.setCaption("閉じる");
    cmdCancel.move(3315, 2655, 1230, 375);
    cmdCancel.setCancel(true);
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t&) { Form_Unload(); });
    BtnSearch.Click.connect([this] { BtnSearch_Click(); });
    CmdStart.Click.connect([this] { CmdStart_Click(); });
    cmdCancel.Click.connect([this] { unload(); });
}

void frmKCSV::SetForm(forms::Form& frm) {
    mOwnerForm = forms::FormRef();
    mOwnerForm = forms::FormRef(frm);
}

// Gives null when the form does not implement IKankyoSource, so callers have to expect it;
// KankyouCSV then returns false without a message.
const IKankyoSource* frmKCSV::source() const {
    return dynamic_cast<const IKankyoSource*>(mOwnerForm.get());
}

void frmKCSV::Form_Load() {
    const auto& screen = forms::Screen();
    move((screen.width - width()) / 2, (screen.height - height()) / 2);
    // Kinds count from 0 and file names from 1: kind 0 proposes 環境01.csv, kind 4 環境05.csv. No
    // separator is added, so gKakeiboPath must end with its own.
    Text1.setText(data::gKakeiboPath + "環境0" + std::to_string(mSyurui + 1) + ".csv");
    lblKikan.setCaption("集計期間：\n" + rt::FormatDate(data::gStartDate, "   yyyy年m月d日") +
                        "から" + rt::FormatDate(data::gEndDate, "yyyy年m月d日まで "));
    LblCap1.setCaption(KindNameCaption(mSyurui, source()));
}

void frmKCSV::Form_Unload() {
    mOwnerForm = forms::FormRef();
}

// The save form of the dialog, so that a new name can be typed; the file is
// replaced without a question, as the writing itself does.
void frmKCSV::BtnSearch_Click() {
    shell::printBroadcast(shell::kNubMenuBusy);
    CommonDialog1.setFilter("CSV(*.csv)|*.csv");
    CommonDialog1.setFilterIndex(1);
    CommonDialog1.setCancelError(true);
    // The dialog opens on the file the window proposes, in its folder; a
    // folder that is not there leaves the working folder.
    std::string shown = Text1.text();
    // Where only the slash separates folders, a backslash would be taken as part of the name and
    // the parent path would come out empty.
    std::replace(shown.begin(), shown.end(), '\\', '/');
    const std::filesystem::path proposed(rt::Trim(shown));
    std::error_code ec;
    // A bare file name has no parent path and counts as not there. The error code keeps a failed
    // look at the folder from throwing.
    const bool there = !proposed.parent_path().empty() &&
                       std::filesystem::is_directory(proposed.parent_path(), ec);
    CommonDialog1.setFileName(there ? proposed.filename().string() : std::string());
    CommonDialog1.setInitDir(there ? proposed.parent_path().string()
                                   : std::filesystem::current_path(ec).string());
    // A cancelled dialog leaves Text1 unchanged and still goes on to the closing broadcast.
    if (CommonDialog1.showSave() == 0 && !CommonDialog1.fileName().empty())
        Text1.setText(CommonDialog1.fileName());
    shell::printBroadcast(shell::kNubMenuDone);
}

void frmKCSV::CmdStart_Click() {
    forms::Screen().mousePointer = 11;
    const bool written = KankyouCSV();
    forms::Screen().mousePointer = 0;
    if (written) unload();
}

bool frmKCSV::KankyouCSV() {
    const IKankyoSource* owner = source();
    if (owner == nullptr) return false;
    KankyouCsvRequest request;
    request.kind = mSyurui;
    request.lastRow = mMCount;
    request.caption = LblCap1.caption();
    request.startDate = data::gStartDate;
    request.endDate = data::gEndDate;
    // A returned value is the failure text; an empty result means the file was written.
    if (const auto failure = WriteKankyouCsv(*owner, request, Text1.text())) {
        forms::Screen().mousePointer = 0;
        shell::FncMsgBox("CSVファイルを作成できませんでした。\n" + *failure, forms::kExclamation,
                         "");
        return false;
    }
    shell::FncMsgBox("作成しました", 0, "");
    return true;
}

frmKCSV& theKCSV() {
    static std::unique_ptr<frmKCSV> window;
    if (!window) window = std::make_unique<frmKCSV>();
    return *window;
}

}  // namespace envreports
