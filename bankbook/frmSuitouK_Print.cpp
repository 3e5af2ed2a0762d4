// The bank book printout: the loaded accounting month of the shown account (or
// of all) on A4 portrait, a heading with the month, the account and the date
// range, and a 5 mm row per line with its running balance.
#include <array>
#include <string>

#include "bankbook/frmSuitouK.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basKouzaMonth.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/draw/Fonts.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmMain.h"
#include "shell/frmPrCancel.h"

namespace bankbook {

namespace {

constexpr const char* kNoData = "データが登録されていませんので、印刷処理を行いませんでした";
constexpr float kMargin = 10;
constexpr float kBand = 15;  // the heading band above the rows
constexpr float kLineHeight = 5;
constexpr float kRight = 180;
// Measured from the top margin: the 15 band plus 49 rows of 5 gives 260, so the vertical rules end
// at the lower edge of row 48. A change to the band, the row height or the last row has to be
// carried over here.
constexpr float kRuleBottom = 260;
constexpr int kFirstRow = 2;  // rows 0 and 1 hold the column titles
// Rows 2 to 48 leave 47 ledger lines to a page.
constexpr int kLastRow = 48;
// Column stops from the left margin; text i lies between stop i and i + 1.
constexpr std::array<float, 10> kStops = {0, 8, 35, 45, 57, 74, 92, 118, 150, 180};
// Title t is centred between stops t and t + 1, so there must be one stop more than there are
// titles. The first title is empty because PrintKouzaHead draws the month and day headings there
// itself.
constexpr std::array<const char*, 9> kTitles = {"",     "費目",        "購入量", "単位", "収入",
                                                "支出", "口座/ｸﾚｼﾞｯﾄ", "残高",   "備考"};

prn::Printer& printer() {
    return prn::printer();
}

void setFont(const char* name, double size) {
    printer().setFontName(name);
    printer().setFontSize(size);
}

// Pads to two places so that dates line up: 3 July becomes " 7/ 3".
std::string twoWide(int v) {
    return (v < 10 ? " " : "") + std::to_string(v);
}

std::string fieldText(const std::string& field) {
    return rt::Trim(rt::FncCutNull(field));
}

// One run of the printout over the view's loaded month.
class KouzaPrint {
  public:
    explicit KouzaPrint(const frmSuitouK& view) : view_(view) {}
    void PrintKouzaPages();

  private:
    bool printable(const data::SuitouLine& line) const;
    void SetKouzaLineTexts(const data::SuitouLine& line);
    void PrintKouzaHead(int row);
    void PrintKouzaLine(int row, float h);

    const frmSuitouK& view_;
    float mPrnLeft = kMargin;
    float mPrnTop = kMargin;
    int32_t fromDate_ = 0;
    int32_t toDate_ = 0;
    std::array<std::string, 9> mPrnTexts;
};

// Account code 0 means all accounts are shown. Deleted lines remain in mLines with their row state
// set, so they have to be filtered out here.
bool KouzaPrint::printable(const data::SuitouLine& line) const {
    const int16_t shown = view_.kouzaCode();
    return line.date != 0 && (shown == 0 || line.kouzaCode == shown) &&
           line.rowState != data::kRowDeleted;
}

void KouzaPrint::PrintKouzaPages() {
    // The list index counts from 0 and the periods from 1. If k falls outside 1 to 12, both dates
    // stay 0. They are used for the heading alone; lines are not filtered by them.
    const int k = view_.cboDate(0).listIndex() + 1;
    if (k >= 1 && k <= 12) {
        fromDate_ = data::gKikanTbl[static_cast<std::size_t>(k - 1)].first;
        toDate_ = data::gKikanTbl[static_cast<std::size_t>(k - 1)].last;
    }
    const auto line = [this](int32_t i) -> const data::SuitouLine& {
        return view_.mLines[static_cast<std::size_t>(i)];
    };
    // Looks for a first printable line before any page is set up, so an empty month brings a
    // message and no sheet with just a heading. Lines are numbered from 1.
    bool any = false;
    for (int32_t i = 1; i <= view_.mLineCnt && !any; ++i) any = printable(line(i));
    if (!any) {
        shell::FncMsgBox(kNoData, 0, "");
        // The same value that the print loop below takes as a cancel.
        shell::setProFlgCancel(-1);
        return;
    }
    shell::PrintInit();
    PrintKouzaHead(0);
    int row = kFirstRow;
    for (int32_t i = 1; i <= view_.mLineCnt; ++i) {
        if (line(i).date == 0) continue;
        // Lets a click on cancel be handled while the loop runs; without it the flag tested next
        // could not change through user input.
        forms::DoEvents();
        if (shell::ProFlgCancel() == -1) return;
        if (!printable(line(i))) continue;
        // The page is changed when a further line needs room, not when the last row is filled.
        // Exactly 47 lines therefore fit on one page, and the 48th starts the second without
        // leaving a blank sheet behind.
        if (row > kLastRow) {
            printer().newPage();
            shell::PrintInit();
            PrintKouzaHead(0);
            row = kFirstRow;
        }
        SetKouzaLineTexts(line(i));
        PrintKouzaLine(row, kLineHeight);
        ++row;
    }
}

void KouzaPrint::PrintKouzaHead(int row) {
    const float x = mPrnLeft;
    const float y = mPrnTop;
    setFont(draw::kGothicFontName, 12);
    shell::PrintTextCenter(x, y, x + kRight, y + kBand,
                           "口座・通帳（" + std::to_string(data::GetFrYear()) + "年" +
                               std::to_string(data::GetFrMonth()) + "月分）･･･" +
                               view_.cboKouza.text());
    printer().setFontSize(9);
    shell::PrintTextCenter(
        x, y + 10, x + kRight, y + 14,
        rt::FormatDate(fromDate_, "yyyy/m/d") + "～" + rt::FormatDate(toDate_, "yyyy/m/d"));
    setFont(draw::kGothicFontName, 8);
    shell::PrintTextRight(y, x + kRight, y + kBand, "Page : " + std::to_string(printer().page()));
    setFont(draw::kMinchoFontName, 9);
    // With row 0 the titles run from 10 + 15 = 25 to 35. PrintKouzaLine places row 2 at 10 + 15 +
    // 2 * 5 = 35, so the first ledger line starts right under them.
    const float y1 = y + kBand + kLineHeight * static_cast<float>(row);
    const float y2 = y1 + 2 * kLineHeight;
    shell::PrintTextCenter(x, y1, x + 4, y2, "月");
    shell::PrintTextCenter(x + 4, y1, x + kStops[1], y2, "日");
    for (std::size_t t = 1; t < kTitles.size(); ++t)
        shell::PrintTextCenter(x + kStops[t], y1, x + kStops[t + 1], y2, kTitles[t]);
    printer().setDrawStyle(draw::kSolid);
    printer().line(x, y1, x + kRight, y1);
    printer().line(x, y2, x + kRight, y2);
    // Solid rules separate the column groups. The dotted ones at stops 3 and 5 divide pairs that
    // belong together: quantity and unit, income and expenditure.
    for (std::size_t s : {1, 2, 4, 6, 7, 8})
        printer().line(x + kStops[s], y1, x + kStops[s], y + kRuleBottom);
    printer().setDrawStyle(draw::kDot);
    for (std::size_t s : {3, 5}) printer().line(x + kStops[s], y1, x + kStops[s], y + kRuleBottom);
    printer().setDrawStyle(draw::kSolid);
    setFont(draw::kGothicFontName, 8);
}

void KouzaPrint::SetKouzaLineTexts(const data::SuitouLine& line) {
    // The texts are shared by all lines of the run. Without this, a field left unset below, such
    // as a zero quantity, would print the previous line's value.
    mPrnTexts.fill("");
    mPrnTexts[0] = twoWide(rt::Month(line.date)) + "/" + twoWide(rt::Day(line.date));
    mPrnTexts[1] = fieldText(line.himokuName);
    if (line.quantity > 0) mPrnTexts[2] = std::to_string(line.quantity);
    mPrnTexts[3] = fieldText(line.unit);
    // The grid takes negative amounts too (a refund, a correction): they print
    // with their sign rather than vanish from the paper.
    if (line.amount != 0) {
        // The amount goes into one of the two money columns and the other stays blank. An amount
        // equal to kOverflowAmount prints as the overflow text instead of a number.
        mPrnTexts[IsMoneyIn(line) ? 4 : 5] = line.amount == kOverflowAmount
                                                 ? kOverflowText
                                                 : rt::Format(line.amount, "###,###,###,###,###");
    }
    mPrnTexts[6] = fieldText(line.kouzaName);
    // A line without an account, or whose code has no account index, gets no balance text.
    const int a = line.kouzaCode > 0 ? AccountIndex(line.kouzaCode) : -1;
    if (a >= 0) {
        // The overflow text needs both the account's flag and a balance that has reached
        // kOverflowAmount, so smaller balances of a flagged account still print as numbers. A
        // balance of zero prints as 0, unlike a zero amount, which stays blank.
        const bool over = static_cast<std::size_t>(a) < data::gZandakaOver.size() &&
                          data::gZandakaOver[static_cast<std::size_t>(a)] != 0;
        mPrnTexts[7] = over && line.zandaka > kOverflowAmount - 1
                           ? kOverflowText
                           : rt::Format(line.zandaka, "###,###,###,###,##0");
    }
    mPrnTexts[8] = fieldText(line.bikou);
}

// The x positions are written out as numbers set slightly inside kStops, for example 44 before the
// stop at 45 and 151 after the one at 150. Moving a stop means moving the matching text here too.
void KouzaPrint::PrintKouzaLine(int row, float h) {
    const float x = mPrnLeft;
    const float y1 = mPrnTop + kBand + static_cast<float>(row) * h;
    const float y2 = mPrnTop + kBand + static_cast<float>(row + 1) * h;
    setFont(draw::kMinchoFontName, 7);
    shell::PrintTextRight(y1, x + 7.5f, y2, mPrnTexts[0]);
    shell::PrintTextLeft(x + 9, y1, y2, mPrnTexts[1]);
    shell::PrintTextRight(y1, x + 44, y2, mPrnTexts[2]);
    // Long units are set smaller to fit a column 12 wide, and the size is put back to 7 for the
    // columns after it.
    printer().setFontSize(rt::lenB(mPrnTexts[3]) > 9 ? 6.3 : 7);
    shell::PrintTextLeft(x + 45.5f, y1, y2, mPrnTexts[3]);
    printer().setFontSize(7);
    shell::PrintTextRight(y1, x + 73, y2, mPrnTexts[4]);
    shell::PrintTextRight(y1, x + 91, y2, mPrnTexts[5]);
    shell::PrintTextLeft(x + 93, y1, y2, mPrnTexts[6]);
    shell::PrintTextRight(y1, x + 149, y2, mPrnTexts[7]);
    // The reduced size needs no reset, since the next line starts by setting the font to 7 again.
    if (rt::lenB(mPrnTexts[8]) > 20) printer().setFontSize(5.2);
    shell::PrintTextLeft(x + 151, y1, y2, mPrnTexts[8]);
    printer().setDrawStyle(draw::kDot);
    printer().line(x, y2, x + kRight, y2);
}

}  // namespace

void frmSuitouK::OpenKouzaPrint() {
    // A return of 1 means the save stopped the action, so the print dialog is not opened.
    if (SuitoHozon() == 1) return;
    shell::OpenPrintDialog(*this, "口座・通帳を Ａ４縦向きに印刷します", 0, shell::gFrmMain);
}

void frmSuitouK::PRStart(int16_t /*shorino*/) {
    // Each run builds a new KouzaPrint, so no dates or texts are left over from an earlier
    // printout.
    shell::RunPrintJob([this] { KouzaPrint(*this).PrintKouzaPages(); }, "口座・通帳");
}

}  // namespace bankbook
