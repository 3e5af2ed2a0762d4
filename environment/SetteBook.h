#pragma once
// The environmental aggregation settings kept in "Pack.dat": the raw-garbage
// settings (type 1, codes 1 large, 2 medium, 3 small; code 1 also holds the
// coefficients per kilogram) and the purchase items (type 2). The settings
// window edits copies and stores them only when confirmed.
#include <cstdint>
#include <string>
#include <vector>

namespace environment {

struct SetteItem {
    int16_t Code = 0;  // 0: a purchase item not stored yet
    std::string Name;
    std::string Tani;
    float CO2 = 0;
    float NOx = 0;
    int16_t Code1 = 0;  // expense category: 費目, 内訳, 内訳２
    int16_t Code2 = 0;
    int16_t Code3 = 0;
    float Weight = 0;   // kilograms
    int16_t State = 0;  // kDeleted when the user removed it
};
inline constexpr int16_t kSetteDeleted = 3;

// dust gets entries 0-3 (1 large, 2 medium, 3 small; 0 unused), each named
// even when not stored; buy gets entry 0 (never stored) and the purchase
// items from 1 in the order they were stored.
void ReadSetteItems(std::vector<SetteItem>& dust, std::vector<SetteItem>& buy);

// Stores the raw-garbage settings (inserted when missing) and the purchase
// items: new ones with a name and a category take the codes after the last
// stored one in list order, kept ones are updated, deleted ones removed;
// one missing from the file is skipped. All or nothing; false when a write
// failed.
bool SaveSetteItems(const std::vector<SetteItem>& dust, const std::vector<SetteItem>& buy);

}  // namespace environment
