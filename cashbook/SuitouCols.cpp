#include "cashbook/SuitouCols.h"

#include <cstdlib>

#include "platform/ini/Ini.h"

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

void ReadSuitouCols(const std::string& iniPath) {
    const ColumnTable defaults = DefaultSuitouCols();
    ColumnTable table = defaults;
    for (int j = 1; j <= kItemCount; ++j) {
        const int n = ini::ReadIniInt("出納帳", "順番" + std::to_string(j), j, iniPath);
        if (n < 1 || n > kItemCount) continue;
        const ColumnSetting& d = defaults[static_cast<std::size_t>(n - 1)];
        const std::string def = d.caption + "," + std::to_string(d.dispWidth) + ":1";
        const std::string item =
            ini::ReadIniStr("出納帳", "項目" + std::to_string(n), def, 128, iniPath);
        const auto comma = item.rfind(',');
        const auto colon = item.rfind(':');
        ColumnSetting& c = table[static_cast<std::size_t>(n - 1)];
        c.col = static_cast<int16_t>(j);
        if (comma == std::string::npos || colon == std::string::npos || colon < comma) continue;
        int width = std::atoi(item.substr(comma + 1, colon - comma - 1).c_str());
        if (width < 2) width = 2;
        c.dispWidth = static_cast<int16_t>(item.substr(colon + 1) == "0" ? 0 : width);
    }
    gSuitouCols() = table;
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
