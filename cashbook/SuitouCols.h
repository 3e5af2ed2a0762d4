#pragma once
// The cash book addresses its columns by item: each item's grid column and
// display width come from the cash view's column table (entry's gSuitouCols),
// which the column settings fill.
#include <array>
#include <cstdint>
#include <string>

#include "entry/basNarabi.h"

namespace cashbook {

enum class Item : int {
    Tuki = 0,  // 月
    Hiduke,    // 日付
    Himoku,    // 費目
    Syunyu,    // 収入
    Sisyutu,   // 支出
    Kigen,     // 済み/消費期限日
    Kouza,     // ｸﾚｼﾞｯﾄ･口座
    Bikou,     // 備考
    Kounyu,    // 購入量
    Tani,      // 単位
    Pack,      // 容器包装
    PackSu,    // 容器数
};
inline constexpr int kItemCount = entry::kSuitouColCount;

using ColumnSetting = entry::ColumnDef;
using ColumnTable = std::array<entry::ColumnDef, kItemCount>;

// The table in force (gSuitouCols), rows in item order.
inline ColumnTable& gSuitouCols() {
    return entry::gSuitouCols;
}
inline ColumnTable DefaultSuitouCols() {
    return entry::DefaultSuitouCols();
}

// Grid column of an item.
int16_t ColOf(Item item);
// The item shown in a grid column; false when the column holds none.
bool ItemAt(int16_t col, Item& item);

}  // namespace cashbook
