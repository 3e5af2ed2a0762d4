// The slip on A4 portrait as the window shows it: the three item lists side
// by side, 46 rows a page, with the title, the net pay and the frame on
// every page. Unsaved amounts print as shown.
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/base/Utf8.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "platform/records/RecordManager.h"
#include "postings/KyuyoNameBook.h"
#include "postings/frmKyuyo.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace postings {

namespace k = data::kyuyo_rec;

namespace {

// Draws the slip from the texts in the grids and the net pay caption, while the earner's name and
// way of payment come from the earner's record. PRStart sets the margins and hands KyuyoPrint to
// the print job. KyuyoPrint notes the pay day and pay kind, has KyuyoPrintHead draw title and
// frame, then walks the three lists in step. The mPr members carry these values to the head, so
// they must be set before it runs. All positions are offsets from mPrLeft and mPrTop.
constexpr int kRowsPerPage = 46;
constexpr float kRowsTop = 25;
constexpr float kSlipRowHeight = 5;
constexpr float kFrameBottom = 260;
constexpr const char* kPrintAmountFormat = "###,###,###,###,###0";
constexpr int kIncomeNameBytes = 18;  // longer names print a size smaller
constexpr std::size_t kDepositNameChars = 9;

// "0" leaves the amount cell empty.
std::string printedAmount(const std::string& shown) {
    // Grid amounts arrive grouped, so "1,234" becomes "1234" before Val reads it and Format groups
    // it again.
    std::string text = rt::Trim(shown);
    if (text.empty() || text == "0") return "";
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    return rt::Format(rt::Val(digits), kPrintAmountFormat);
}

void printSize(double pt) {
    prn::printer().setFontSize(pt);
}

}  // namespace

void frmKyuyo::PRStart(int16_t /*shorino*/) {
    mPrLeft = 10;
    mPrTop = 10;
    shell::RunPrintJob([this] { KyuyoPrint(); }, "給与明細");
}

void frmKyuyo::KyuyoPrint() {
    const int day = cboDate(1).listIndex();
    // Without a chosen pay day this stays 0, which the head prints as a blank before 日支給.
    mPrPayDay = day >= 0 ? static_cast<int16_t>(cboDate(1).itemData(day)) : int16_t{0};
    mPrKubun = PayKind();
    if (mGridRowCount[0] == 0 && mGridRowCount[1] == 0 && mGridRowCount[2] == 0) {
        shell::FncMsgBox("データが登録されていませんので、印刷処理を行いませんでした。", 0, "");
        // Raising the cancel flag as well tells the print job that nothing was drawn.
        shell::setProFlgCancel(1);
        return;
    }
    KyuyoPrintHead();
    prn::Printer& p = prn::printer();
    const float x = mPrLeft;
    // The next row to print in each grid. Row 0 holds the column titles, so the item rows run from
    // 1 to mGridRowCount.
    int32_t next[3] = {1, 1, 1};
    int n = 1;
    for (;;) {
        // The end is tested before the page break, so a list of exactly 46 rows does not start an
        // empty second page.
        if (next[0] > mGridRowCount[0] && next[1] > mGridRowCount[1] && next[2] > mGridRowCount[2])
            break;
        // Pending events are handled on each row, which lets a press on cancel reach the flag
        // tested next.
        forms::DoEvents();
        if (shell::ProFlgCancel() != 0) return;
        if (n == kRowsPerPage + 1) {
            p.newPage();
            // Each further page is set up again, font name included, before its head and rows are
            // drawn.
            shell::PrintInit();
            p.setFontName("ＭＳ 明朝");
            KyuyoPrintHead();
            n = 1;
        }
        const float top = mPrTop + kRowsTop + kSlipRowHeight * static_cast<float>(n - 1);
        const float bottom = top + kSlipRowHeight;
        for (int16_t g = 0; g <= 1; ++g) {
            // A shorter list simply leaves its columns blank while the longer ones go on.
            if (next[g] > mGridRowCount[g]) continue;
            const forms::FlexGrid& grid = grdKyuyo(g);
            const std::string name = rt::Trim(grid.textMatrix(next[g], 0));
            const float left = x + 50 * static_cast<float>(g);
            printSize(rt::AnsiLenB(name) > kIncomeNameBytes ? 8 : 9);
            shell::PrintTextLeft(left, top, bottom, name);
            // The smaller size is for a long name; the amount beside it goes back to 9 points.
            printSize(9);
            shell::PrintTextRight(top, left + 49, bottom,
                                  printedAmount(grid.textMatrix(next[g], 1)));
            ++next[g];
        }
        if (next[2] <= mGridRowCount[2]) {
            const forms::FlexGrid& grid = grdKyuyo(2);
            const std::string name = grid.textMatrix(next[2], 0);
            // Measured in characters, not in ANSI bytes as for the other two lists: ten half-width
            // letters shrink here but keep 9 points there.
            printSize(rt::utf8Length(name) > kDepositNameChars ? 8 : 9);
            shell::PrintTextLeft(x + 101, top, bottom, name);
            printSize(9);
            shell::PrintTextLeft(x + 131, top, bottom, rt::Trim(grid.textMatrix(next[2], 1)));
            shell::PrintTextRight(top, x + 180, bottom, printedAmount(grid.textMatrix(next[2], 2)));
            ++next[2];
        }
        ++n;
    }
}

void frmKyuyo::KyuyoPrintHead() {
    prn::Printer& p = prn::printer();
    const float x = mPrLeft;
    const float y = mPrTop;
    const int entry = cboDate(0).listIndex();
    const std::string month = entry >= 0 ? std::to_string(MonthOf(entry)) : std::string();
    const std::string kind = mPrKubun == kPaySalary ? "給与明細" : "賞与明細";
    const std::string payDay = mPrPayDay >= 1 ? "  " + std::to_string(mPrPayDay) + "日支給    "
                                              : std::string("  ") + "　" + "日支給    ";
    // Besides returning the payment text, this call fills mPrName, so it has to come before the
    // title is put together.
    const std::string method = FncShikyuGet(mKyuyoCode);
    const std::string shownNet = lblKingaku.caption();
    std::string netDigits;
    for (char c : shownNet)
        if (c != ',') netDigits += c;
    // A net pay that is blank or zero prints as eight spaces, keeping 円 in the line.
    const bool noNet = rt::Trim(shownNet).empty() || rt::Val(netDigits) == 0;
    const std::string net = "差引支給額 : " + (noNet ? std::string(8, ' ') : shownNet) + "円";
    printSize(12);
    shell::PrintTextCenter(x, y, x + 180, y + 5,
                           "＜" + mPrName + "＞ " + kind + month + "月分 " + payDay + method);
    printSize(11);
    shell::PrintTextRight(y, x + 160, y + 15, net);
    printSize(8);
    shell::PrintTextRight(y, x + 180, y + 15, "Page : " + std::to_string(p.page()));
    p.setDrawWidth(1);
    p.setDrawStyle(draw::kSolid);
    // Solid lines part the three lists from the first heading band down; the dotted ones start a
    // band lower, because they split the columns inside a list.
    for (float at : {50.0f, 100.0f}) p.line(x + at, y + 10, x + at, y + kFrameBottom);
    p.setDrawStyle(draw::kDot);
    for (float at : {30.0f, 80.0f, 130.0f, 160.0f})
        p.line(x + at, y + 17, x + at, y + kFrameBottom);
    p.setDrawStyle(draw::kSolid);
    for (float at : {10.0f, 17.0f, 25.0f}) p.line(x, y + at, x + 180, y + at);
    struct Heading {
        const char* text;
        float x1, x2, y1, y2;
    };
    // Offsets from the margins. The bands 10 to 17 and 17 to 25 match the horizontal lines above,
    // and 25 is where the rows begin (kRowsTop).
    static const Heading kHeadings[] = {
        {"収入項目", 0, 50, 10, 17},        {"支出項目", 50, 100, 10, 17},
        {"口座預け入れ", 100, 180, 10, 17}, {"費目名", 0, 30, 17, 25},
        {"金額", 30, 50, 17, 25},           {"費目名", 50, 80, 17, 25},
        {"金額", 80, 100, 17, 25},          {"費目名", 100, 130, 17, 25},
        {"口座", 130, 160, 17, 25},         {"金額", 160, 180, 17, 25}};
    printSize(9);
    for (const Heading& h : kHeadings)
        shell::PrintTextCenter(x + h.x1, y + h.y1, x + h.x2, y + h.y2, h.text);
    printSize(8);
    shell::PrintTextLeft(x, y, y + 6, rt::Trim(shell::gKakeiboName));
}

// Reads the record afresh rather than using mShikyuKouza. When it cannot be read, the name is
// emptied too, so no earlier earner's name gets into the title.
std::string frmKyuyo::FncShikyuGet(int16_t code) {
    data::KyuyoBuf rec{};
    if (!ReadKyuyoEarner(code, rec)) {
        mPrName.clear();
        return "";
    }
    mPrName = rt::Trim(rt::fromCp932Lenient(std::string_view(
        reinterpret_cast<const char*>(rec.data() + k::kName), static_cast<size_t>(k::kTextLen))));
    const int16_t kouza = data::getI16(rec.data(), k::kPayKouza);
    if (kouza == 0) return "現金支給";
    std::string name;
    data::FncGetKouzaName(1, kouza, name);
    return rt::Trim(name) + "振込み";
}

}  // namespace postings
