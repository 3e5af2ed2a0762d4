/*
 * Translates between items and grid columns in both directions by reading the column table on each
 * call, so changed settings apply at once.
 */
#include "cashbook/SuitouCols.h"

namespace cashbook {

int16_t ColOf(Item item) {
    return static_cast<int16_t>(gSuitouCols()[static_cast<std::size_t>(item)].position);
}

bool ItemAt(int16_t col, Item& item) {
    const ColumnTable& t = gSuitouCols();
    for (int i = 0; i < kItemCount; ++i) {
        if (t[static_cast<std::size_t>(i)].position == col) {
            item = static_cast<Item>(i);
            return true;
        }
    }
    return false;
}

}  // namespace cashbook
