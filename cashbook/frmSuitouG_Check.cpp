// The one check every typed, calculated or taxed cell value passes, the tax
// button, and the payment plan of a card line that follows its amount or date.
#include <cstdlib>

#include "accounts/basRevoDate.h"
#include "accounts/basRevoWork.h"
#include "cashbook/frmSuitouG.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basTable.h"
#include "entry/basCellEntry.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/basModalShow.h"

namespace cashbook {

namespace {

constexpr const char* kCardMinus = "クレジット利用にはマイナスは入力できません。";

long long numberOf(const std::string& text) {
    return entry::CellNumber(text);
}

std::string formatGrouped(long long v, const char* pattern) {
    return rt::Format(static_cast<double>(v), pattern);
}

}  // namespace

std::string frmSuitouG::CheckCellValue(int32_t col, int32_t lineIndex, const std::string& text) {
    if (lineIndex <= 0 || lineIndex > mLineCnt) return text;
    SuitouLine& line = mLines[static_cast<std::size_t>(lineIndex)];
    SuitouSubLine& sub = mSubLines[static_cast<std::size_t>(lineIndex)];
    Item item{};
    if (!ItemAt(static_cast<int16_t>(col), item)) return text;
    const long long value = numberOf(text);
    if (item == Item::Kounyu || item == Item::Syunyu || item == Item::Sisyutu ||
        item == Item::PackSu) {
        // A figure beyond the 32-bit fields (the calculator takes ten digits)
        // or text that is none is refused; the cell shows what the line keeps.
        int32_t typed = 0;
        if (const char* refusal = entry::TypedWholeRefusal(entry::ReadTypedWhole(text, typed))) {
            shell::FncMsgBox(refusal, 0, "");
            const int32_t kept = item == Item::Kounyu   ? line.quantity
                                 : item == Item::PackSu ? sub.containers
                                                        : line.amount;
            return kept == 0 ? ""
                             : formatGrouped(kept, item == Item::Kounyu || item == Item::PackSu
                                                       ? "###,###"
                                                       : "###,###,###");
        }
    }
    switch (item) {
        case Item::Kounyu:
            if (value < 0) return "";
            line.quantity = static_cast<int32_t>(value);
            MarkEdited();
            return formatGrouped(value, "###,###");
        case Item::Syunyu:
        case Item::Sisyutu: {
            if (value < 0 && line.creditCode != 0) {
                shell::FncMsgBox(kCardMinus, 0, "");
                return "";
            }
            const LinePlan before = PlanOfLine(lineIndex);
            line.amount = static_cast<int32_t>(value);
            MarkEdited();
            RecalcTotals();
            // An emptied amount is followed too: a plan left at the old amount
            // would bill a purchase the line no longer holds.
            data::CreditRec card;
            if (line.creditCode != 0 && data::FncGetCredit(card, line.creditCode))
                UpdateCardSchedule(lineIndex, before);
            return formatGrouped(value, "###,###,###");
        }
        case Item::PackSu:
            if (text.empty()) {
                sub.containers = 0;
                MarkEdited();
                return "";
            }
            if (value <= 0) return "";
            sub.containers = static_cast<int32_t>(value);
            MarkEdited();
            return formatGrouped(value, "###,###");
        case Item::Tuki:
        case Item::Hiduke:
            return CheckDateCell(col, RowOfLine(lineIndex), lineIndex, text);
        default:
            return text;
    }
}

std::string frmSuitouG::CheckDateCell(int32_t col, int32_t row, int32_t lineIndex,
                                      const std::string& text) {
    SuitouLine& line = mLines[static_cast<std::size_t>(lineIndex)];
    const long long value = numberOf(text);
    if (value <= 0) return "";
    const auto k = static_cast<int16_t>(cboDate(0).listIndex() + 1);
    const bool monthCell = col == ColOf(Item::Tuki);
    const std::string badDate =
        "入力された日付は " + cboDate(0).text() + "度の日付ではありません。";
    const auto other = [&](Item item) {
        return row > 0 ? static_cast<int16_t>(numberOf(grdSuitou.textMatrix(row, ColOf(item))))
                       : int16_t{0};
    };
    int16_t month = monthCell ? static_cast<int16_t>(value) : other(Item::Tuki);
    const int16_t day = monthCell ? other(Item::Hiduke) : static_cast<int16_t>(value);
    int32_t date = 0;
    switch (entry::DateOfCells(k, monthCell, month, day, date)) {
        case entry::TypedDate::Incomplete:
            return text;
        case entry::TypedDate::Outside:
            shell::FncMsgBox(badDate, 0, "");
            return entry::DateCellBefore(monthCell, line.date);
        case entry::TypedDate::Set:
            break;
    }
    if (!monthCell && row > 0)
        grdSuitou.setTextMatrix(row, ColOf(Item::Tuki), std::to_string(month));
    // A date typed again as it was (the entry card retypes both cells) is
    // no move: the line keeps its number, its place in the day and its card
    // plan as it stands (one a statement emptied is not made anew).
    if (date == line.date) return std::to_string(monthCell ? month : day);
    const LinePlan before = PlanOfLine(lineIndex);
    line.date = date;
    if (line.creditCode != 0) {
        UpdateCardSchedule(lineIndex, before);
    } else {
        line.seqNo = 0;
    }
    line.rowState = 1;
    MarkEdited();
    return std::to_string(monthCell ? month : day);
}

// A card line's plan follows its new amount or date, and the plan window and
// the revolving engine take the line as it now stands.
void frmSuitouG::UpdateCardSchedule(int32_t lineIndex, const LinePlan& before) {
    SuitouLine& line = mLines[static_cast<std::size_t>(lineIndex)];
    FollowLinePlan(lineIndex, before);
    if (line.revoFlg != 0) {
        for (data::CreditEntry& entry : data::gCreditTbl) {
            if (entry.code != line.creditCode) continue;
            entry.revoChanged = 1;
            break;
        }
    } else if (line.bunkatuNo > 0 && line.bunkatuNo < static_cast<int32_t>(mBunkatuTbl.size())) {
        mBunkatuNo = line.bunkatuNo;
        const BunkatuSchedule& plan = mBunkatuTbl[static_cast<std::size_t>(mBunkatuNo)];
        accounts::BunkatuPlan detail;
        detail.Count = plan.count;
        detail.Kingaku.assign(static_cast<std::size_t>(plan.count) + 1, 0);
        detail.Dates.assign(static_cast<std::size_t>(plan.count) + 1, 0);
        for (int16_t i = 0; i < plan.count; ++i) {
            detail.Kingaku[static_cast<std::size_t>(i)] = plan.amounts[static_cast<std::size_t>(i)];
            detail.Dates[static_cast<std::size_t>(i)] = plan.dates[static_cast<std::size_t>(i)];
            detail.Total += plan.amounts[static_cast<std::size_t>(i)];
        }
        accounts::SetRevoDetail(detail);
    }
    accounts::SetRevoLine(line);
    SetRevoLineTbl();
    // Only a move still to come from the line is spared: the editor checks
    // its cell again once Return has moved the cursor off the line, and a
    // line set then would spare that line's card cell on some later click.
    if (RowOfLine(lineIndex) == grdSuitou.row()) mSkipCardLine = lineIndex;
}

// The grid only takes the focus: a keystroke sent to it would open an empty
// editor that zeroes the amount.
void frmSuitouG::cmdZei_Click() {
    const int32_t row = grdSuitou.row();
    const int32_t col = grdSuitou.col();
    const auto lineIndex = row > 0 && row < grdSuitou.rows() ? grdSuitou.rowData(row) : 0;
    const bool amountCol = col == ColOf(Item::Syunyu) || col == ColOf(Item::Sisyutu);
    if (amountCol && lineIndex > 0 && !grdSuitou.text().empty()) {
        double amount = static_cast<double>(numberOf(grdSuitou.text()));
        const std::string taxed = data::FncZeikomi(amount);
        grdSuitou.setText(CheckCellValue(col, lineIndex, taxed));
    }
    if (visible() && grdSuitou.effectivelyVisible() && grdSuitou.effectivelyEnabled())
        grdSuitou.setFocus();
}

}  // namespace cashbook
