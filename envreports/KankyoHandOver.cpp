// The hand-over tables of the aggregation window and the reading of its
// grid texts back into figures.
#include "envreports/KankyoHandOver.h"

#include <cstdlib>

#include "platform/base/Bytes.h"
#include "platform/base/Format.h"

namespace envreports {

// Holds the per-kind tables that the companion windows work from and turns grid texts back into
// numbers. The row table and the unit table do not run in step: kind 2 has four rows but three
// units, so unit i belongs to row entry i + 1, while kind 3 has six rows for two units, so unit g
// serves entries g, g + 2 and g + 4. A kind outside 1 to 4 gets a single placeholder entry in both
// tables.
KGRowTbl MakeGRowTbl(std::int16_t kind) {
    switch (kind) {
        case 1:
            return {1, 4, 7, 10};
        case 2:
            return {1, 5, 8, 11};
        case 3:
            return {1, 3, 6, 8, 11, 13};
        case 4:
            return {1, 2};
        default:
            return {0};
    }
}

std::string KindNameCaption(std::int16_t kind, const IKankyoSource* owner) {
    switch (kind) {
        case 0:
            return "【 購入量 】";
        case 2:
            return "【 生ごみ 】";
        case 4:
            return "【 ＣＯ２排出量 】";
        default:
            return owner != nullptr ? owner->PackNameCaption() : "";
    }
}

KTaniTbl MakeTaniTbl(std::int16_t kind, const std::string& unit) {
    const std::string u = unit.empty() ? "  " : unit;
    switch (kind) {
        case 1:
            return {{u, "購入量"}, {"円", "金額"}, {"Kg", "ＣＯ2排出量"}, {"Kg", "窒素排出量"}};
        case 2:
            return {{"Kg", "重量"}, {"Kg", "ＣＯ2排出量"}, {"Kg", "窒素排出量"}};
        case 3:
            return {{u, "数量"}, {"Kg", "ＣＯ2排出量"}};
        case 4:
            return {{"Kg", "ＣＯ2総排出量"}, {"Kg", "窒素総排出量"}};
        default:
            return {{"", ""}};
    }
}

float GridValue(const std::string& text) {
    std::string digits;
    for (char c : rt::Trim(text))
        if (c != ',') digits += c;
    if (digits.empty()) return 0;
    char* end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    // The conversion has to reach the end of the text, so "1,234" gives 1234 but "12a" gives 0 and
    // not 12.
    if (end == nullptr || *end != '\0') return 0;
    return static_cast<float>(v);
}

std::string PeriodText(std::int32_t startDate, std::int32_t endDate) {
    return rt::FormatDate(startDate, "(yyyy年m月d日") + "から" +
           rt::FormatDate(endDate, "yyyy年m月d日まで)");
}

std::vector<std::string> MonthNumbers(std::int16_t startMonth, std::int16_t count) {
    std::vector<std::string> out;
    int m = startMonth;
    for (int i = 0; i < count; ++i) {
        out.push_back(std::to_string(m));
        // Wraps after December: start 11 with count 4 gives 11, 12, 1, 2.
        m = m == 12 ? 1 : m + 1;
    }
    return out;
}

}  // namespace envreports
