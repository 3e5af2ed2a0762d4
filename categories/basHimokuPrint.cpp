// The category list on A4 portrait: every kind of the ledger in code order,
// three columns of 49 rows per page. The category window and the entry card
// both print it.
#include "categories/basHimokuPrint.h"

#include <optional>
#include <string>
#include <vector>

#include "categories/basHimoku.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace categories {

namespace {

// 49 rows of 5 make 245, the length of the column rules that PrintHeader draws from y + 15 to y +
// 260.
constexpr int kRowsPerColumn = 49;  // rows 0 to 48
constexpr int kLastRow = kRowsPerColumn - 1;
constexpr int kLastColumn = 2;
constexpr float kRowHeight = 5;
constexpr float kColumnWidth = 60;
constexpr const char* kMincho = "ＭＳ 明朝";
constexpr const char* kGothic = "ＭＳ ゴシック";

const char* const kKindHeadings[3] = {" 収　入 ", " 支　出 ", "口座入出"};

// Leaving out bold switches it off, so a caller that wants to keep the present weight must pass
// it.
void setPrinterFont(const char* name, double size, bool bold = false) {
    prn::Printer& p = prn::printer();
    p.setFontName(name);
    p.setFontSize(size);
    p.setFontBold(bold);
}

// One print of the list: the margins, the record being printed, the kind of
// the last heading and whether the page head names the ledger.
class ListPrint {
  public:
    explicit ListPrint(bool withLedgerName) : withLedgerName_(withLedgerName) {}
    void PrintList();

  private:
    void PrintHeader();
    void printKindHeading(int row, int column);
    void PrintEntry(int row, int column, int rowHeight);

    bool withLedgerName_;
    float mPrintX = 10;
    float mPrintY = 10;
    HimokuRec mPrintRec;
    // The kind as stored, set by printKindHeading; PrintList compares it with the current record
    // to see whether a heading is due.
    int16_t mPrintKind = -1;
};

// Draws a box two rows high, inset by 1 at top and bottom, so the caller must move on by two rows.
// At row 0 with the default margin it runs from 26 to 34. Recording the kind here is what ends the
// placement loop in PrintList.
void ListPrint::printKindHeading(int row, int column) {
    prn::Printer& p = prn::printer();
    mPrintKind = mPrintRec.kind;
    const float c = kColumnWidth * static_cast<float>(column);
    const float top = mPrintY + 15 + kRowHeight * static_cast<float>(row) + 1;
    const float bottom = mPrintY + 15 + kRowHeight * static_cast<float>(row + 2) - 1;
    p.setDrawStyle(draw::kSolid);
    p.line(mPrintX + c + 2, top, mPrintX + c + 27, bottom, std::nullopt, draw::BoxMode::Box);
    setPrinterFont(kGothic, 11);
    // A kind outside 0 to 2 borrows the first heading instead of indexing past the table.
    const int kind = mPrintRec.kind >= 0 && mPrintRec.kind <= 2 ? mPrintRec.kind : 0;
    shell::PrintTextCenter(mPrintX + c + 2, top, mPrintX + c + 27, bottom, kKindHeadings[kind]);
}

// Walks the file once, keeping a row and a column as the print position. The loop condition tests
// the status left by the latest read, so the end of the file and a read error both end the list.
void ListPrint::PrintList() {
    int row = 0;
    int column = 0;
    HimokuRec start;
    // Headings appear when the kind changes from one record to the next, so they rely on this key
    // bringing the records of a kind together.
    SetHimokuKey(8, start);
    ReadGeHimoku(mPrintRec);
    if (data::gBtrStat != btr::kOk) {
        shell::FncMsgBox("データが登録されていませんので、印刷処理を行いませんでした。", 0, "");
        // With nothing to print, the job is flagged as cancelled so that no empty document is
        // finished.
        shell::setProFlgCancel(1);
        return;
    }
    PrintHeader();
    // Differs from kinds 0 to 2, so the first record of such a kind gets a heading.
    mPrintKind = -1;
    while (data::gBtrStat == btr::kOk) {
        // Pending events are handled before each record, which lets a cancel request arrive while
        // the loop is busy; the flag is tested straight afterwards.
        forms::DoEvents();
        if (shell::ProFlgCancel() != 0) return;
        if (mPrintRec.kind != mPrintKind) {
            if (row + 3 > kLastRow && column == kLastColumn) {
                // From row 46 on in the last column this passes row 48, as 46 becomes 49. The loop
                // below then turns the page and prints the heading there, because mPrintKind is
                // still the old kind.
                row += 3;  // too little room: the heading goes to the next page
            } else {
                printKindHeading(row, column);
                row += 2;
            }
        }
        // Settles the position before the entry is printed. A full column leads to the next one,
        // and a full third column to a new page. A heading still due is printed at the new
        // position and takes two rows, and the second pass checks the room again and leaves, since
        // the kinds now match.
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
        PrintEntry(row, column, static_cast<int>(kRowHeight));
        ++row;
        ReadNxtHimoku(mPrintRec);
    }
}

void ListPrint::PrintEntry(int row, int column, int rowHeight) {
    prn::Printer& p = prn::printer();
    // Hands the current weight back so that setting the font does not change it; levels 0 to 2
    // choose their own below.
    setPrinterFont(kMincho, 10, p.fontBold());
    const float c = kColumnWidth * static_cast<float>(column);
    const float top = mPrintY + 15 + static_cast<float>(rowHeight * row);
    const float bottom = mPrintY + 15 + static_cast<float>(rowHeight * (row + 1));
    float offset = 0;
    // The level shows as indentation and underline: names start at 0, 7 or 14 from the column's
    // left edge, and level 2 has no line. In the second column, where c is 60, a level 1 name
    // starts at 10 + 67 + 2 = 79.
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
    shell::PrintTextLeft(mPrintX + offset + 2, top, bottom, HimokuName(mPrintRec));
}

void ListPrint::PrintHeader() {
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
    if (!withLedgerName_) return;
    setPrinterFont(kGothic, 8);
    shell::PrintTextLeft(x, y, y + 6, rt::Trim(shell::gKakeiboName));
}

}  // namespace

void PrintHimokuDocument(bool withLedgerName) {
    // Each job builds a fresh ListPrint, so no kind or record carries over from an earlier print.
    shell::RunPrintJob([withLedgerName] { ListPrint(withLedgerName).PrintList(); }, "費目一覧");
}

}  // namespace categories
