#include "data/KouzaMonthSeam.h"

#include <algorithm>
#include "data/basTable.h"

#include "platform/base/Bytes.h"

namespace data::kouza_month {

Provisional& provisional() {
    static Provisional p;
    return p;
}

std::vector<SuitouRec> accountRecords(int32_t first, int32_t last) {
    std::vector<SuitouRec> out;
    // Stable by date keeps the insertion order of one date, as the key does.
    std::vector<const SuitouRec*> sorted;
    for (const auto& rec : provisional().records) {
        const int32_t date = rt::getInt32LE(rt::ConstField(rec.data() + suitou_rec::kDate, 4));
        if (rec[suitou_rec::kKouzaFlg] == 1 && date >= first && date <= last)
            sorted.push_back(&rec);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const SuitouRec* a, const SuitouRec* b) {
        return rt::getInt32LE(rt::ConstField(a->data() + suitou_rec::kDate, 4)) <
               rt::getInt32LE(rt::ConstField(b->data() + suitou_rec::kDate, 4));
    });
    for (const SuitouRec* rec : sorted) out.push_back(*rec);
    return out;
}

std::vector<Instalment> instalmentsDue(int32_t due) {
    std::vector<Instalment> out;
    for (const auto& [date, inst] : provisional().instalments) {
        if (date == due) out.push_back(inst);
    }
    return out;
}

std::string himokuName(int16_t, int16_t, int16_t, int16_t) {
    return kNamePlaceholder;
}

std::string kouzaName(int16_t code) {
    for (const auto& [c, name] : provisional().kouzaNames) {
        if (c == code) return name;
    }
    return kNamePlaceholder;
}

}  // namespace data::kouza_month
