#pragma once
// The salary-slip set-up without its window: the earners and their payment
// method, the slip-kind names, and each earner's slip rows per slip kind, as
// "Kyuyo.dat" holds them. A save of the rows is one transaction, so a failure
// leaves the file as it was.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "postings/skyuyo.h"

namespace postings {

inline constexpr int16_t kKyuyoSubKinds = 5;
inline constexpr int16_t kKyuyoItemTypes = 3;  // income, deduction, bank deposit

// "その１" … "その５": the name of a slip kind nobody named.
std::string KyuyoSubDefaultName(int16_t subCode);

// The earner's payment account (0 cash); none when its record is not on file.
std::optional<int16_t> ReadKyuyoPayKouza(int16_t nameCode);
// The earner's five slip-kind names, codes 0 to 4.
std::array<std::string, kKyuyoSubKinds> ReadKyuyoSubNames(int16_t nameCode);
// Stores the name of one slip kind of the earner: the kind's record is
// updated when there is one, else inserted. False when it was not stored.
bool StoreKyuyoSubName(int16_t nameCode, int16_t subCode, const std::string& name);

class KyuyoSetBook {
  public:
    virtual ~KyuyoSetBook() = default;

    enum class SaveResult { Saved, NoName, Failed };

    // The rows of the earner's slip kind, from the file, by item type.
    void SubKoumokuRead(int16_t nameCode, int16_t subCode);
    void ClearKoumoku();
    // A new empty row of the item type; its index in the list.
    int16_t AddKoumoku(int16_t itemType);
    KyuyoSetItem& koumoku(int16_t itemType, int16_t index) {
        return mItems[static_cast<std::size_t>(itemType)][static_cast<std::size_t>(index)];
    }

    // Writes the earner's payment account and replaces the rows of the slip
    // kind by the lists. New rows get numbers above the highest stored one,
    // taken into their entries so that the next save keeps them.
    SaveResult StoreKyuyoSet(int16_t nameCode, int16_t subCode, int16_t payKouza);

    // Per item type, entries 1..count (element 0 unused); a deleted entry
    // keeps its place with its flag set.
    std::array<std::vector<KyuyoSetItem>, kKyuyoItemTypes> mItems;
    std::array<int16_t, kKyuyoItemTypes> mKoumokuCnt{};
    // The last failed save was already told by the access layer.
    bool mFailureReported = false;

  private:
    bool storeRows(int16_t nameCode, int16_t subCode);
};

}  // namespace postings
