// The category list on A4 portrait: every kind of the ledger in code order,
// three columns of 49 rows per page.
#include "categories/Himoku3.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmPrCancel.h"

namespace categories {

namespace {

constexpr int kRowsPerColumn = 49;  // rows 0 to 48
constexpr int kLastRow = kRowsPerColumn - 1;
constexpr int kLastColumn = 2;
constexpr float kRowHeight = 5;
constexpr float kColumnWidth = 60;
constexpr const char* kMincho = "ＭＳ 明朝";
constexpr const char* kGothic = "ＭＳ ゴシック";

const char* const kKindHeadings[3] = {" 収　入 ", " 支　出 ", "口座入出"};

void setPrinterFont(const char* name, double size, bool bold = false) {
    prn::Printer& p = prn::printer();
    p.setFontName(name);
    p.setFontSize(size);
    p.setFontBold(bold);
}

}  // namespace

void Himoku3::btnPrint_Click() {
    shell::frmPRSELECT& dialog = shell::thePRSELECT();
    dialog.setTitleCap("費目の一覧を Ａ４縦向きに印刷します");
    dialog.setPRCap("[ﾌﾟﾘﾝﾀの設定]をご確認ください");
    dialog.SetForm(*this);
    dialog.setProPrintModal(mPrintModal);
    if (mPrintModal == 1) {
        dialog.show(forms::kModal);
        Form_Activate();
    } else {
        dialog.show(forms::kModeless, this);
    }
}

void Himoku3::PRStart(int16_t /*shorino*/) {
    forms::Screen().mousePointer = 11;
    shell::PrintInit();
    // The job's own name (its PDF's), for this document only.
    const std::string title = prn::printer().jobTitle();
    forms::ScopeExit restoreTitle([&title] { prn::printer().setJobTitle(title); });
    prn::printer().setJobTitle("費目一覧");
    prn::printer().setFontName(kMincho);
    mPrintX = 10;
    mPrintY = 10;
    PrintList();
    if (shell::ProFlgCancel() != 0) {
        prn::printer().killDoc();
        prn::printer().endDoc();
    } else {
        // A failed hand-over is reported by the print dialog.
        (void)prn::printer().endDoc();
    }
    shell::setProFlgCancel(0);
    mPrintLines.clear();
    forms::Screen().mousePointer = 0;
}

void Himoku3::printKindHeading(int row, int column) {
    prn::Printer& p = prn::printer();
    mPrintKind = mPrintRec.kind;
    const float c = kColumnWidth * static_cast<float>(column);
    const float top = mPrintY + 15 + kRowHeight * static_cast<float>(row) + 1;
    const float bottom = mPrintY + 15 + kRowHeight * static_cast<float>(row + 2) - 1;
    p.setDrawStyle(draw::kSolid);
    p.line(mPrintX + c + 2, top, mPrintX + c + 27, bottom, std::nullopt, draw::BoxMode::Box);
    setPrinterFont(kGothic, 11);
    const int kind = mPrintRec.kind >= 0 && mPrintRec.kind <= 2 ? mPrintRec.kind : 0;
    shell::PrintTextCenter(mPrintX + c + 2, top, mPrintX + c + 27, bottom, kKindHeadings[kind]);
}

void Himoku3::PrintList() {
    int row = 0;
    int column = 0;
    HimokuRec start;
    SetHimokuKey(8, start);
    ReadGeHimoku(mPrintRec);
    if (data::gBtrStat != btr::kOk) {
        shell::FncMsgBox("データが登録されていませんので、印刷処理を行いませんでした。", 0, "");
        shell::setProFlgCancel(1);
        return;
    }
    PrintHeader();
    mPrintKind = -1;
    while (data::gBtrStat == btr::kOk) {
        forms::DoEvents();
        if (shell::ProFlgCancel() != 0) return;
        if (mPrintRec.kind != mPrintKind) {
            if (row + 3 > kLastRow && column == kLastColumn) {
                row += 3;  // too little room: the heading goes to the next page
            } else {
                printKindHeading(row, column);
                row += 2;
            }
        }
        for (;;) {
            if (row > kLastRow) {
                ++column;
                row = 0;
            }
            if (column > kLastColumn) {
                prn::printer().newPage();
                shell::PrintInit();
                column = 0;
                row = 0;
                PrintHeader();
            }
            if (mPrintRec.kind == mPrintKind) break;
            printKindHeading(row, column);
            row += 2;
        }
        SetEntryText();
        PrintEntry(row, column, static_cast<int>(kRowHeight));
        ++row;
        ReadNxtHimoku(mPrintRec);
    }
}

void Himoku3::SetEntryText() {
    mPrintLines.assign(1, HimokuName(mPrintRec));
}

void Himoku3::PrintEntry(int row, int column, int rowHeight) {
    prn::Printer& p = prn::printer();
    setPrinterFont(kMincho, 10, p.fontBold());
    const float c = kColumnWidth * static_cast<float>(column);
    const float top = mPrintY + 15 + static_cast<float>(rowHeight * row);
    const float bottom = mPrintY + 15 + static_cast<float>(rowHeight * (row + 1));
    float offset = 0;
    switch (mPrintRec.level) {
        case 0:
            p.setFontBold(true);
            p.setDrawStyle(draw::kDashDot);
            p.line(mPrintX + c + 1, bottom, mPrintX + c + 55, bottom);
            offset = c;
            break;
        case 1:
            p.setFontBold(false);
            p.setDrawStyle(draw::kDot);
            p.line(mPrintX + c + 8, bottom, mPrintX + c + 55, bottom);
            offset = c + 7;
            break;
        case 2:
            p.setFontBold(false);
            offset = c + 14;
            break;
        default:
            break;
    }
    shell::PrintTextLeft(mPrintX + offset + 2, top, bottom,
                         mPrintLines.empty() ? std::string() : mPrintLines[0]);
}

void Himoku3::PrintHeader() {
    const float x = mPrintX;
    const float y = mPrintY;
    setPrinterFont(kGothic, 12);
    shell::PrintTextCenter(x, y, x + 180, y + 15, "費目(費目・内訳・内訳２)");
    setPrinterFont(kGothic, 8);
    shell::PrintTextRight(y, x + 180, y + 15, "Page : " + std::to_string(prn::printer().page()));
    // Solid, whatever line the page drew last.
    prn::printer().setDrawStyle(draw::kSolid);
    prn::printer().line(x + 60, y + 15, x + 60, y + 260);
    prn::printer().line(x + 120, y + 15, x + 120, y + 260);
    if (mUMode != 0) return;
    setPrinterFont(kGothic, 8);
    shell::PrintTextLeft(x, y, y + 6, rt::Trim(shell::gKakeiboName));
}

}  // namespace categories
