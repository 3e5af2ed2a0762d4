// Income and expense totals of the shown lines and the cash balance after
// them.
#include <limits>

#include "cashbook/SuitouBook.h"
#include "data/basKakeiInfo.h"

namespace cashbook {

namespace {

enum class Counts { Income, Expense, Neither };

Counts countsAs(const SuitouLine& line) {
    // A row without a category is no entry yet (the save drops it), and its
    // kind is still the default: its amount belongs to no side.
    if (line.code1 == 0) return Counts::Neither;
    if (line.creditCode != 0)
        return line.kind == 2 && line.code1 == 10 ? Counts::Income : Counts::Neither;
    if (line.kind == 0) return Counts::Income;
    if (line.kind == 1) return Counts::Expense;
    if (line.kind != 2) return Counts::Neither;
    switch (line.code1) {
        case 1:
        case 3:
        case 9:
            return Counts::Expense;
        case 2:
        case 4:
        case 8:
        case 10:
            return Counts::Income;
        default:
            return Counts::Neither;
    }
}

// Adds unless the total would overflow; then marks it and keeps the total.
void addChecked(int32_t& total, int32_t amount, int16_t& mark) {
    const int64_t sum = static_cast<int64_t>(total) + amount;
    if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min()) {
        mark = 1;
        return;
    }
    total = static_cast<int32_t>(sum);
}

}  // namespace

void SuitouBook::Zandaka_Kei(int32_t& w_insum, int32_t& w_outsum) {
    gZanOver = {0, 0, 0};
    w_insum = 0;
    w_outsum = 0;
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.rowState == data::kRowDeleted) continue;
        switch (countsAs(line)) {
            case Counts::Income:
                addChecked(w_insum, line.amount, gZanOver[0]);
                break;
            case Counts::Expense:
                addChecked(w_outsum, line.amount, gZanOver[1]);
                break;
            case Counts::Neither:
                break;
        }
    }
}

int32_t SuitouBook::CashBalance(int32_t inSum, int32_t outSum) {
    const int64_t balance =
        static_cast<int64_t>(data::gStartZan) + mZenIn - mZenOut + inSum - outSum;
    const bool over = balance > std::numeric_limits<int32_t>::max() ||
                      balance < std::numeric_limits<int32_t>::min();
    gZanOver[2] =
        (gZanOver[0] != 0 || gZanOver[1] != 0 || outSum == kOverflowAmount || over) ? 1 : 0;
    return over ? 0 : static_cast<int32_t>(balance);
}

Item AmountItemOf(const SuitouLine& line) {
    if (line.kind == 0) return Item::Syunyu;
    if (line.kind == 1) return Item::Sisyutu;
    switch (line.code1) {
        case 2:
        case 4:
        case 8:
        case 10:
            return Item::Syunyu;
        default:
            return Item::Sisyutu;
    }
}

// A month's grid formats thousands of these: digits are grouped here
// directly rather than through the general number pattern.
std::string GroupedNumber(int64_t value) {
    char buf[32];
    char* const end = buf + sizeof buf;
    char* p = end;
    uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) *--p = ',';
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
        ++digits;
    } while (rest != 0);
    if (value < 0) *--p = '-';
    return std::string(p, end);
}

std::string FormatAmountCell(int32_t amount) {
    if (amount == kOverflowAmount) return kOverflowText;
    if (amount == 0) return "";
    return GroupedNumber(amount);
}

std::string FormatTotalLabel(int32_t amount, bool over) {
    if (over) return std::string(kOverflowText) + "円";
    return GroupedNumber(amount) + "円";
}

}  // namespace cashbook
