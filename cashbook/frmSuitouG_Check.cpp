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
            line.amount = static_cast<int32_t>(value);
            MarkEdited();
            RecalcTotals();
            data::CreditRec card;
            if (line.amount != 0 && line.creditCode != 0 &&
                data::FncGetCredit(card, line.creditCode))
                UpdateCardSchedule(line, false);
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
            return CheckDateCell(col, RowOfLine(lineIndex), line, text);
        default:
            return text;
    }
}

std::string frmSuitouG::CheckDateCell(int32_t col, int32_t row, SuitouLine& line,
                                      const std::string& text) {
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
    line.date = date;
    if (line.creditCode != 0) {
        data::CreditRec card;
        data::FncGetCredit(card, line.creditCode);
        UpdateCardSchedule(line, true);
    } else {
        line.seqNo = 0;
    }
    line.rowState = 1;
    MarkEdited();
    return std::to_string(monthCell ? month : day);
}

void frmSuitouG::UpdateCardSchedule(SuitouLine& line, bool dateCase) {
    data::CreditRec card;
    const bool cardFound = data::FncGetCredit(card, line.creditCode);
    auto dueDate = [&]() -> int32_t {
        if (!cardFound) return 0;
        const int32_t d = mViewMode == 0 ? line.date : ShownDay();
        return accounts::FncCreditPayDate(d, card.payMonth, card.payDay, card.simeDay);
    };
    if (line.revoFlg != 0) {
        for (data::CreditEntry& entry : data::gCreditTbl) {
            if (entry.code != line.creditCode) continue;
            entry.revoChanged = 1;
            break;
        }
    } else {
        if (line.bunkatuNo > 0 && line.bunkatuNo < static_cast<int32_t>(mBunkatuTbl.size())) {
            mBunkatuNo = line.bunkatuNo;
            BunkatuSchedule& plan = mBunkatuTbl[static_cast<std::size_t>(mBunkatuNo)];
            const int32_t firstDue = plan.dates.empty() ? 0 : plan.dates[0];
            plan.count = 1;
            plan.amounts.assign(1, line.amount);
            plan.dates.assign(1, dateCase ? dueDate() : firstDue);
        } else if (line.seqNo <= 0) {
            AddBunkatuSchedule(line);
            line.bunkatuNo = mBunkatuCnt;
            mBunkatuNo = mBunkatuCnt;
        } else {
            AddBunkatuSchedule(line);
            line.bunkatuNo = mBunkatuCnt;
            mBunkatuNo = mBunkatuCnt;
            mBunkatuTbl[static_cast<std::size_t>(mBunkatuNo)].dates[0] = dueDate();
        }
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
    mSkipCardEdit = 1;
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
