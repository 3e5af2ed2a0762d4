#include "cashbook/SuitouCols.h"

namespace cashbook {

ColumnTable DefaultSuitouCols() {
    return {{{"月", 1, 2},
             {"日付", 2, 2},
             {"費目", 3, 10},
             {"収入", 4, 9},
             {"支出", 5, 9},
             {"済み/消費期限日", 6, 13},
             {"ｸﾚｼﾞｯﾄ･口座", 7, 12},
             {"備考", 8, 16},
             {"購入量", 9, 6},
             {"単位", 10, 5},
             {"容器包装", 11, 10},
             {"容器数", 12, 5}}};
}

ColumnTable& gSuitouCols() {
    static ColumnTable table = DefaultSuitouCols();
    return table;
}

int16_t ColOf(Item item) {
    return gSuitouCols()[static_cast<std::size_t>(item)].col;
}

bool ItemAt(int16_t col, Item& item) {
    const ColumnTable& t = gSuitouCols();
    for (int i = 0; i < kItemCount; ++i) {
        if (t[static_cast<std::size_t>(i)].col == col) {
            item = static_cast<Item>(i);
            return true;
        }
    }
    return false;
}

}  // namespace cashbook
