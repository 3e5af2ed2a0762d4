// The cash book printout: the shown period or day on A4 portrait, a row per
// line, a band with each day's sums and running cash balance, and a closing
// band.
#include <limits>

#include "cashbook/frmSuitouG.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmMain.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmPrCancel.h"

namespace cashbook {

namespace {

constexpr float kLineHeight = 5;
// Rows count from 0 and the last one usable is 48. Its lower edge is 15 + 5 * 49 = 260 below the
// top margin, which is kRuleBottom, so the row height, this limit and the rule length must be
// changed together.
constexpr int16_t kLastRow = 48;
constexpr float kRuleBottom = 260;
constexpr const char* kMincho = "ＭＳ 明朝";
constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr const char* kNotFound = "********";
constexpr const char* kNoData = "データが登録されていませんので、印刷処理を行いませんでした";

// Pads to two places so that dates line up: 3 gives " 3" and 12 stays "12".
std::string twoWide(int v) {
    return (v < 10 ? " " : "") + std::to_string(v);
}

// Adds in 64 bits, so the sum itself cannot wrap. A result above kOverflowAmount or below the
// int32_t range becomes kOverflowAmount, the one value that sumText and PrintDayBand test for to
// print a marker instead of a number.
int32_t saturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = a + b;
    if (sum > kOverflowAmount || sum < std::numeric_limits<int32_t>::min()) return kOverflowAmount;
    return static_cast<int32_t>(sum);
}

std::string sumText(int32_t v) {
    return v == kOverflowAmount ? kOverflowText : rt::Format(v, "###,###,###,###,###");
}

prn::Printer& printer() {
    return prn::printer();
}

void prLine(float x1, float y1, float x2, float y2) {
    printer().line(x1, y1, x2, y2);
}

}  // namespace

void frmSuitouG::AskPrint() {
    int16_t cancel = 0;
    // A result of 1 from SuitoHozon stops here, before the print dialog is opened.
    if (SuitoHozon(cancel) == 1) return;
    ShowChosenDate();
    shell::OpenPrintDialog(*this, "出納帳を Ａ４縦向きに印刷します", 0, shell::gFrmMain);
}

void frmSuitouG::PRStart(int16_t /*shorino*/) {
    shell::RunPrintJob(
        [this] {
            // The margins must be set before PrintSuitou, since every position on the page is
            // worked out from them. The row texts and column edges are dropped afterwards, also
            // when the printout ended early.
            mPrLeft = 10;
            mPrTop = 10;
            PrintSuitou();
            mPrText.clear();
            mPrCol.clear();
        },
        "現金出納帳");
}

void frmSuitouG::NewPrintPage(int16_t& row, int32_t first, int32_t last) {
    printer().newPage();
    shell::PrintInit();
    // The headings are drawn from row 0 and take two rows, so the caller's row comes back as 2,
    // the first free one.
    row = 0;
    PrintSuitouHeader(row, first, last);
    row = 2;
}

void frmSuitouG::PrintSuitou() {
    // Twelve edges bound eleven columns, measured from the left margin: column i runs from edge i
    // to edge i + 1. Income, column 5, spans 57 to 74, which is 67 to 84 on the page with a margin
    // of 10. The last edge, 180, is the right side of the table.
    mPrCol = {0, 4, 8, 35, 45, 57, 74, 92, 118, 140, 150, 180};
    mPrText.assign(11, "");
    int32_t inSum = 0;
    int32_t outSum = 0;
    int32_t first = 0;
    int32_t last = 0;
    if (mViewMode == 0) {
        const int n = cboDate(0).listIndex();
        if (n >= 0 && n < 12) {
            first = data::gKikanTbl[static_cast<std::size_t>(n)].first;
            last = data::gKikanTbl[static_cast<std::size_t>(n)].last;
        }
    } else {
        first = last = rt::DateSerial(data::gYear, data::gMonth, data::gDay);
    }
    // A printout that begins where the book begins has nothing before it, so the opening balance
    // is gStartZan alone. A period is compared by year and month, a single day by its exact date.
    const bool fromStart = mViewMode == 0 ? (rt::Year(first) == data::gStartYear &&
                                             rt::Month(first) == data::gStartMonth)
                                          : first == data::gStartDate;
    mPrZenIn = 0;
    mPrZenOut = 0;
    // Totals are taken up to the day before the first printed one, so the printed lines are not
    // counted twice. The hook takes the outgoing total before the incoming one.
    if (!fromStart) suitouHooks().syukeiGenkin(first - 1, mPrZenOut, mPrZenIn);
    // With a starting balance of 10,000, earlier income of 5,000 and spending of 3,000, the
    // printout opens at 12,000. The cast makes the subtraction run in 64 bits.
    int32_t balance = saturatingAdd(data::gStartZan, static_cast<int64_t>(mPrZenIn) - mPrZenOut);
    // This check must stay ahead of the read of mLines[1] below, because lines are numbered from
    // 1. The cancel flag is set after the message and nothing is drawn.
    if (mLineCnt < 1) {
        shell::FncMsgBox(kNoData, 0, "");
        shell::setProFlgCancel(1);
        return;
    }
    int16_t row = 0;
    PrintSuitouHeader(row, first, last);
    row = 2;
    int32_t previous = mLines[1].date;
    bool firstOfDay = true;
    // A month repeats a few names over thousands of rows; each is read once
    // per printout, so a name changed since the last one prints as it is now.
    data::LoadNameMemo names;
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& l = mLines[static_cast<std::size_t>(i)];
        // The first line without a date or a category code ends the listing. It breaks rather than
        // returns, so the closing band is still printed.
        if (l.date == 0 || l.code1 == 0) break;
        // Lets waiting events run, so that a cancel can reach the flag tested next. A cancelled
        // run returns at once, without a closing band.
        forms::DoEvents();
        if (shell::ProFlgCancel() != 0) return;
        if (l.date != previous) {
            // The band takes two rows and the next line needs one after it. At row 45 the band
            // fills 45 and 46 and the line goes on 47; at row 46 the test gives 49 and a new page
            // is begun first.
            if (row + 3 > kLastRow) NewPrintPage(row, first, last);
            // Prints the day just ended and moves the balance on by its sums, so the sums may be
            // cleared only after this call.
            PrintDayBand(row, inSum, outSum, balance, false);
            row = static_cast<int16_t>(row + 2);
            inSum = 0;
            outSum = 0;
            previous = l.date;
            firstOfDay = true;
        }
        if (row > kLastRow) {
            NewPrintPage(row, first, last);
            // The date is printed again at the top of a new page, even in the middle of a day.
            firstOfDay = true;
        }
        // This also adds the line to the day's sums, so it must run exactly once for each line,
        // and after the day change above has cleared them.
        SetSuitouRowText(l, mSubLines[static_cast<std::size_t>(i)], firstOfDay, inSum, outSum,
                         names);
        int16_t height = 5;
        PrintSuitouRow(row, height);
        previous = l.date;
        firstOfDay = false;
        ++row;
    }
    // The last day has no later line to set off its band, so its sums and the final balance are
    // printed here.
    PrintDayBand(row, inSum, outSum, balance, true);
}

void frmSuitouG::PrintSuitouHeader(int16_t& row, int32_t first, int32_t last) {
    const float left = mPrLeft;
    const float top = mPrTop;
    const float right = left + mPrCol[11];
    printer().setFontName(kGothic);
    printer().setFontSize(12);
    const std::string title = mViewMode == 0 ? "出納帳（" + std::to_string(data::gYear) + "年" +
                                                   std::to_string(data::gMonth) + "月分）"
                                             : "出納帳（" + std::to_string(data::gYear) + "年" +
                                                   std::to_string(data::gMonth) + "月" +
                                                   std::to_string(data::gDay) + "日)";
    shell::PrintTextCenter(left, top, right, top + 15, title);
    if (mViewMode == 0) {
        printer().setFontSize(9);
        shell::PrintTextCenter(
            left, top + 10, right, top + 14,
            rt::FormatDate(first, "yyyy/m/d") + "～" + rt::FormatDate(last, "yyyy/m/d"));
    }
    printer().setFontName(kGothic);
    printer().setFontSize(8);
    // PrintTextRight takes the top, the right edge and the bottom, whereas PrintTextLeft takes the
    // left edge first. Swapping them would still compile.
    shell::PrintTextRight(top, right, top + 15, "Page : " + std::to_string(printer().page()));
    printer().setFontName(kMincho);
    printer().setFontSize(9);
    static const char* const kHeads[] = {"月",       "日",   "費目", "購入量",
                                         "単位",     "収入", "支出", "口座/ｸﾚｼﾞｯﾄ",
                                         "容器包装", "数量", "備考"};
    // With row 0 and a top margin of 10 the headings run from 25 to 35, and 35 is where row 2
    // begins.
    const float y1 = top + 15 + kLineHeight * static_cast<float>(row);
    const float y2 = y1 + 2 * kLineHeight;
    for (std::size_t i = 0; i < 11; ++i)
        shell::PrintTextCenter(left + mPrCol[i], y1, left + mPrCol[i + 1], y2, kHeads[i]);
    prLine(left, y1, right, y1);
    prLine(left, y2, right, y2);
    // The column rules are drawn once, down the full table height, so rows and bands add only
    // horizontal lines. Edge 1 has no rule because month and day are printed as one text across
    // both columns.
    for (int b : {2, 3, 5, 7, 8, 10})
        prLine(left + mPrCol[static_cast<std::size_t>(b)], y1,
               left + mPrCol[static_cast<std::size_t>(b)], top + kRuleBottom);
    printer().setDrawStyle(2);
    for (int b : {4, 6, 9})
        prLine(left + mPrCol[static_cast<std::size_t>(b)], y1,
               left + mPrCol[static_cast<std::size_t>(b)], top + kRuleBottom);
    // Back to the normal style, because the draw style stays set on the printer and would carry
    // over to later lines.
    printer().setDrawStyle(0);
    printer().setFontName(kGothic);
    printer().setFontSize(8);
    shell::PrintTextLeft(left - 1, top + 3, top + 3, rt::Trim(shell::gKakeiboName));
}

void frmSuitouG::SetSuitouRowText(const SuitouLine& l, const SuitouSubLine& sub, bool firstOfDay,
                                  int32_t& inSum, int32_t& outSum, data::LoadNameMemo& names) {
    // All slots are emptied first, so a value the line lacks prints blank rather than repeating
    // the previous row's. Slot 1 stays empty: slot 0 holds month and day together, as in " 3/ 7".
    mPrText.assign(11, "");
    if (firstOfDay) mPrText[0] = twoWide(rt::Month(l.date)) + "/" + twoWide(rt::Day(l.date));
    names.himoku.fill({l.kind, l.code1, l.code2, l.code3}, mPrText[2], [&](std::string& text) {
        std::string name;
        text = suitouHooks().himokuName(4, l.kind, l.code1, l.code2, l.code3, name) ? rt::Trim(name)
                                                                                    : kNotFound;
    });
    if (l.quantity != 0) mPrText[3] = rt::Format(l.quantity, "###,###,###,###,###");
    mPrText[4] = rt::Trim(rt::FncCutNull(l.unit));
    const std::string amount = rt::Format(l.amount, "###,###,###,###,##0");
    // On a card line, only kind 2 with code1 10 counts as income. Other kinds show their amount
    // under expenditure without adding it to outSum, so a card purchase of 3,000 is listed but
    // does not lower the balance. The remaining kind 2 lines print no amount.
    if (l.creditCode != 0) {
        if (l.kind == 2 && l.code1 == 10) {
            mPrText[5] = amount;
            inSum = saturatingAdd(inSum, l.amount);
        } else if (l.kind != 2) {
            mPrText[6] = amount;
        }
    } else if (l.kind == 0 ||
               (l.kind == 2 && (l.code1 == 2 || l.code1 == 4 || l.code1 == 8 || l.code1 == 10))) {
        mPrText[5] = amount;
        inSum = saturatingAdd(inSum, l.amount);
    } else {
        mPrText[6] = amount;
        outSum = saturatingAdd(outSum, l.amount);
    }
    // The account goes before the card when a line has both codes. An account name that cannot be
    // read adds no text, while a missing card name prints as asterisks.
    if (l.kouzaCode != 0) {
        names.kouza.fill(l.kouzaCode, mPrText[7], [&](std::string& text) {
            std::string holder;
            if (data::FncGetKouzaName(1, l.kouzaCode, holder)) text = rt::Trim(holder);
        });
    } else if (l.creditCode != 0) {
        names.credit.fill(l.creditCode, mPrText[7], [&](std::string& text) {
            std::string holder;
            text = data::FncGetCreditName(0, l.creditCode, holder) ? rt::Trim(holder) : kNotFound;
        });
    }
    mPrText[8] = rt::Trim(sub.packName);
    mPrText[9] = rt::Format(sub.containers, "###,###");
    mPrText[10] = rt::Trim(rt::FncCutNull(l.bikou));
}

void frmSuitouG::PrintSuitouRow(int16_t& row, int16_t& lineHeight) {
    const float left = mPrLeft;
    const float y1 = mPrTop + 15 + kLineHeight * static_cast<float>(row);
    // The caller passes a height of 5, equal to kLineHeight, so the rule drawn at y2 falls exactly
    // on the top of the next row.
    const float y2 = y1 + static_cast<float>(lineHeight);
    auto col = [&](int b) { return left + mPrCol[static_cast<std::size_t>(b)]; };
    printer().setFontName(kMincho);
    auto size = [](double pt) { printer().setFontSize(pt); };
    size(7);
    // Right-aligned to edge 2, so the date covers both the month and the day column.
    shell::PrintTextRight(y1, col(2), y2, mPrText[0]);
    shell::PrintTextLeft(col(2) - 0.5f, y1, y2, mPrText[2]);
    shell::PrintTextRight(y1, col(4) + 0.5f, y2, mPrText[3]);
    // Long texts are set smaller to fit their column: a unit over 9 by lenB here, and a remark
    // over 20 further down.
    size(rt::lenB(mPrText[4]) > 9 ? 6.3 : 7);
    shell::PrintTextLeft(col(4) - 0.5f, y1, y2, mPrText[4]);
    size(7);
    shell::PrintTextRight(y1, col(6) + 0.5f, y2, mPrText[5]);
    shell::PrintTextRight(y1, col(7) + 0.5f, y2, mPrText[6]);
    shell::PrintTextLeft(col(7) - 0.5f, y1, y2, mPrText[7]);
    size(5.2);
    shell::PrintTextLeft(col(8) - 0.5f, y1, y2, mPrText[8]);
    size(7);
    shell::PrintTextRight(y1, col(10) + 0.5f, y2, mPrText[9]);
    size(rt::lenB(mPrText[10]) > 20 ? 5.2 : 7);
    shell::PrintTextLeft(col(10), y1, y2, mPrText[10]);
    printer().setDrawStyle(2);
    // Starts at edge 2, leaving the date columns open between the lines of one day; the day band
    // closes them with a rule across the full width.
    prLine(col(2), y2, col(11), y2);
    printer().setDrawStyle(0);
}

// Prints a band two rows high and also carries the balance forward through the reference. From
// 12,000, a day with 5,000 in and 2,000 out prints 15,000, and the next band starts from that, so
// call it once per day.
void frmSuitouG::PrintDayBand(int16_t row, int32_t inSum, int32_t outSum, int32_t& balance,
                              bool closing) {
    const float left = mPrLeft;
    auto col = [&](int b) { return left + mPrCol[static_cast<std::size_t>(b)]; };
    const float y1 = mPrTop + 15 + kLineHeight * static_cast<float>(row);
    const float y2 = mPrTop + 15 + kLineHeight * static_cast<float>(row + 2);
    if (!closing) printer().setFontName(kMincho);
    printer().setFontSize(7.5);
    if (closing) {
        printer().setDrawStyle(2);
        prLine(col(2), y1, col(11), y1);
        printer().setDrawStyle(0);
    }
    shell::PrintTextCenter(col(2), y1, col(3), y2, closing ? "合 計 " : "合　計 ");
    shell::PrintTextRight(y1, col(6) + 0.5f, y2, sumText(inSum));
    shell::PrintTextRight(y1, col(7) + 0.5f, y2, sumText(outSum));
    shell::PrintTextCenter(col(7), y1, col(8), y2, "残 　高 :");
    balance = saturatingAdd(balance, static_cast<int64_t>(inSum) - outSum);
    std::string text;
    // An exact comparison is enough, because saturatingAdd never returns more than
    // kOverflowAmount. The marker for a large negative balance is used only in the day bands; the
    // closing band prints the number.
    if (balance == kOverflowAmount) {
        text = "#########";
    } else if (!closing && balance <= -kOverflowAmount) {
        text = "-#########";
    } else {
        text = rt::Format(balance, "###,###,###,###,###");
    }
    shell::PrintTextRight(y1, col(9) + 0.5f, y2, text);
    prLine(col(0), y2, col(11), y2);
}

}  // namespace cashbook
