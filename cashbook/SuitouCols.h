#pragma once
// The cash book's column table: each item's caption, its grid column and its
// display width in characters (0 = hidden). The column settings window keeps
// it; until it registers a table of its own the default order stands.
#include <array>
#include <cstdint>
#include <string>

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
inline constexpr int kItemCount = 12;

struct ColumnSetting {
    std::string caption;
    int16_t col = 0;        // grid column, 1..12
    int16_t dispWidth = 0;  // characters; 0 hides the column
};

using ColumnTable = std::array<ColumnSetting, kItemCount>;

// The table in force (gSuitouCols).
ColumnTable& gSuitouCols();
ColumnTable DefaultSuitouCols();

// Reads the table from an INI file's section "出納帳": key "順番" & position
// holds the item number shown there, key "項目" & item number holds
// "caption,width:flag" (flag "1" shown, "0" hidden). Missing keys keep the
// default; a shown width below 2 reads as 2.
void ReadSuitouCols(const std::string& iniPath);

// Grid column of an item.
int16_t ColOf(Item item);
// The item shown in a grid column; false when the column holds none.
bool ItemAt(int16_t col, Item& item);

}  // namespace cashbook
