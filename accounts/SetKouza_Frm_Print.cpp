// The account list on A4 portrait: one row per account, 47 to a page, with
// the opening balance of the open year and a mark for the kind.
#include "accounts/KouzaBook.h"
#include "accounts/SetKouza_Frm.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmPrCancel.h"

namespace accounts {

namespace {

constexpr float kTableWidth = 180;
constexpr float kTitleBand = 15;
constexpr float kHeadingBand = 10;
constexpr float kRowHeight = 5;
constexpr float kTableBottom = 260;
constexpr int kFirstRow = 2;
constexpr int kLastRow = 48;
constexpr float kColumnLines[7] = {0, 35, 70, 105, 140, 173, 180};
constexpr const char* kHeadings[5] = {"口座名", "支店名", "名義人", "口座番号", "開始残高"};
constexpr const char* kMincho = "ＭＳ 明朝";
constexpr const char* kGothic = "ＭＳ ゴシック";

void setPrinterFont(const char* name, double size) {
    prn::Printer& p = prn::printer();
    p.setFontName(name);
    p.setFontSize(size);
}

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
    int row = kFirstRow;
    while (data::gBtrStat == btr::kOk) {
        forms::DoEvents();
        if (shell::ProFlgCancel() != 0) return;
        if (row > kLastRow) {
            prn::printer().newPage();
            shell::PrintInit();
            PrintKouzaPageFrame();
            row = kFirstRow;
        }
        const KouzaRec rec = KouzaFromFields(data::gKouzaBlk.Rec);
        // The balance look-up uses another file's block: the account file's
        // position stays where it was.
        PrintKouzaRow(row, MakeKouzaRowTexts(rec));
        ++row;
        data::ReadNxtKouza();
    }
}

void SetKouza_Frm::PrintKouzaRow(int row, const std::vector<std::string>& texts) {
    setPrinterFont(kMincho, 9);
    const float x = mPrintX;
    const float top = mPrintY + kTitleBand + kRowHeight * static_cast<float>(row);
    const float bottom = top + kRowHeight;
    for (int c = 0; c < 4; ++c)
        shell::PrintTextLeft(x + kColumnLines[c] + 1, top, bottom, texts[c]);
    shell::PrintTextRight(top, x + kColumnLines[5] - 1, bottom, texts[4]);
    shell::PrintTextCenter(x + kColumnLines[5], top, x + kColumnLines[6], bottom, texts[5]);
}

void SetKouza_Frm::PrintKouzaPageFrame() {
    prn::Printer& p = prn::printer();
    const float x = mPrintX;
    const float y = mPrintY;
    setPrinterFont(kGothic, 12);
    shell::PrintTextCenter(x, y, x + kTableWidth, y + kTitleBand, "口座一覧");
    setPrinterFont(kGothic, 8);
    shell::PrintTextRight(y, x + kTableWidth, y + kTitleBand, "Page : " + std::to_string(p.page()));
    setPrinterFont(kMincho, 11);
    for (int c = 0; c < 5; ++c)
        shell::PrintTextCenter(x + kColumnLines[c], y + kTitleBand, x + kColumnLines[c + 1],
                               y + kTitleBand + kHeadingBand, kHeadings[c]);
    p.setDrawStyle(draw::kSolid);
    for (float at : {kTitleBand, kTitleBand + kHeadingBand, kTableBottom})
        p.line(x, y + at, x + kTableWidth, y + at);
    for (float c : kColumnLines) p.line(x + c, y + kTitleBand, x + c, y + kTableBottom);
    p.setDrawStyle(draw::kDot);
    for (int i = 2; i <= kLastRow; ++i) {
        const float at = y + kTitleBand + kRowHeight * static_cast<float>(i);
        p.line(x, at, x + kTableWidth, at);
    }
    p.setDrawStyle(draw::kSolid);
    setPrinterFont(kGothic, 8);
    shell::PrintTextLeft(x, y, y + 6, rt::Trim(shell::gKakeiboName));
}

}  // namespace accounts
