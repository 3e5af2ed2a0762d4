// The account list on A4 portrait: one row per account, 47 to a page, with
// the opening balance of the open year and a mark for the kind.
#include "accounts/KouzaBook.h"
#include "accounts/SetKouza_Frm.h"
#include "accounts/basListPrint.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "platform/draw/Fonts.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace accounts {

namespace {

constexpr float kKouzaColumns[7] = {0, 35, 70, 105, 140, 173, 180};
constexpr const char* kKouzaHeadings[5] = {"口座名", "支店名", "名義人", "口座番号", "開始残高"};

// The six texts of an account's row: its fields, the opening balance of the
// open year and the mark of its kind.
std::vector<std::string> MakeKouzaRowTexts(const KouzaRec& rec) {
    int32_t balance = 0;
    ReadOpeningBalance(rec.code, balance);
    const char* mark = rec.kind == 0 ? "通" : rec.kind == 1 ? "資" : "";
    return {rt::Trim(rec.name),
            rt::Trim(rec.branch),
            rt::Trim(rec.holder),
            rt::Trim(rec.number),
            rt::Format(balance, "###,###,###,##0") + "円",
            mark};
}

}  // namespace

void SetKouza_Frm::btnPrint_Click() {
    shell::OpenPrintDialog(*this, "口座一覧を Ａ４縦向きに印刷します", mPrintModal);
}

void SetKouza_Frm::PRStart(int16_t /*shorino*/) {
    shell::RunPrintJob(
        [this] {
            mPrintX = 10;
            mPrintY = 10;
            PrintKouzaList();
        },
        "口座一覧");
}

void SetKouza_Frm::PrintKouzaList() {
    data::OpenZandaka();
    // Kind order, ordinary accounts first, each kind as added, whatever key
    // the register read by last.
    data::gKouzaBlk.KeyNo = 0;
    data::gKouzaBlk.KeyBuf.clear();
    data::ReadFstKouza();
    if (data::gBtrStat != btr::kOk) {
        shell::FncMsgBox("データが登録されていませんので、印刷処理を行いませんでした。", 0, "");
        shell::setProFlgCancel(1);
        return;
    }
    PrintKouzaPageFrame();
    int row = kListFirstRow;
    while (data::gBtrStat == btr::kOk) {
        if (!NextListRow(row, [this] { PrintKouzaPageFrame(); })) return;
        const KouzaRec rec = KouzaFromFields(data::gKouzaBlk.Rec);
        // The balance look-up uses another file's block: the account file's
        // position stays where it was.
        PrintKouzaRow(row, MakeKouzaRowTexts(rec));
        ++row;
        data::ReadNxtKouza();
    }
}

void SetKouza_Frm::PrintKouzaRow(int row, const std::vector<std::string>& texts) {
    SetListFont(draw::kMinchoFontName, 9);
    const float x = mPrintX;
    const float top = ListRowTop(mPrintY, row);
    const float bottom = top + kListRowHeight;
    for (int c = 0; c < 4; ++c)
        shell::PrintTextLeft(x + kKouzaColumns[c] + 1, top, bottom, texts[c]);
    shell::PrintTextRight(top, x + kKouzaColumns[5] - 1, bottom, texts[4]);
    shell::PrintTextCenter(x + kKouzaColumns[5], top, x + kKouzaColumns[6], bottom, texts[5]);
}

void SetKouza_Frm::PrintKouzaPageFrame() {
    PrintListFrame(mPrintX, mPrintY, "口座一覧", kKouzaColumns, kKouzaHeadings);
}

}  // namespace accounts
