/*
 * Keeps, for two ledger views, a table of grid columns keyed by caption, and lays the user's
 * settings over the built-in defaults. ReadNarabi drives it: it walks the grid columns in order,
 * looks up the item placed in each, splits its text into caption, width and flag, and writes
 * position and width into the row with that caption. A layout that fails the position check is
 * dropped for the defaults. The tables and gNarabiWidth are shared globals, so lookups by caption
 * reflect the latest read or reset.
 */
#include "entry/basNarabi.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>

#include "data/basViewState.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/ini/Ini.h"
#include "shell/basIni.h"

namespace entry {

namespace {

// A column of 9 characters thus becomes 810 twips in gNarabiWidth.
constexpr std::int32_t kTwipsPerChar = 90;

// Rows must stay in order of default position (row index + 1), because GetNarabiDefault takes the
// place in the table for the position. The fields are caption, position, width, data length: "費目"
// sits in grid column 3, 9 characters wide, holding up to 20 bytes.
std::array<ColumnDef, kKouzaColCount> defaultKouzaCols() {
    return {{{"月", 1, 2, 2},
             {"日付", 2, 2, 2},
             {"費目", 3, 9, 20},
             {"収入", 4, 5, 10},
             {"支出", 5, 5, 10},
             {"口座", 6, 8, 20},
             {"備考", 7, 8, 30},
             {"残高", 8, 14, 14},
             {"済み/消費期限日", 9, 11, 10},
             {"購入量", 10, 6, 6},
             {"単位", 11, 9, 10},
             {"容器包装", 12, 9, 20},
             {"容器数", 13, 6, 6}}};
}

// The span refers to the global table itself, so writes through it change the live layout. Any
// other view gets an empty span, which makes loops over it do nothing.
std::span<ColumnDef> tableOf(std::int16_t view) {
    if (view == kViewSuitou) return gSuitouCols;
    if (view == kViewKouza) return gKouzaCols;
    return {};
}

void resetTable(std::int16_t view) {
    if (view == kViewSuitou) gSuitouCols = DefaultSuitouCols();
    if (view == kViewKouza) gKouzaCols = defaultKouzaCols();
}

// A whole number read from text that must be a number, or nothing.
std::optional<std::int16_t> numberOf(std::string_view text) {
    // Text that is not numeric gives nothing, so the caller keeps the value it had set beforehand.
    if (!rt::IsNumeric(text)) return std::nullopt;
    const auto d = rt::CDbl(text);
    if (!d) return std::nullopt;
    return rt::CInt(*d);
}

// Every position from 1 to the row count holds exactly one row.
bool positionsDistinct(std::span<const ColumnDef> table) {
    // With as many rows as positions, being in range and never repeated is enough to prove that no
    // position is left out. Element 0 is unused.
    std::vector<bool> taken(table.size() + 1, false);
    for (const ColumnDef& c : table) {
        if (c.position < 1 || c.position > static_cast<std::int32_t>(table.size())) return false;
        if (taken[static_cast<std::size_t>(c.position)]) return false;
        taken[static_cast<std::size_t>(c.position)] = true;
    }
    return true;
}

using KeyReader = std::function<std::string(const std::string& key, const std::string& def)>;

// Applies one layout, whether from the settings or the defaults: itemAt gives the item number for
// grid column n, itemText the text of that item. The defaults are copied from the table before any
// row is changed, so the table must hold usable captions on entry.
void readView(std::int16_t view, const std::function<std::int16_t(int)>& itemAt,
              const KeyReader& itemText) {
    std::vector<std::string> names;
    std::vector<std::int16_t> widths;
    // Stays 0 for a view without a table, so the loop below does not run.
    std::int16_t count = 0;
    GetNarabiDefault(view, names, widths, count);
    SetNarabiViews();
    std::size_t next = 0;
    for (int n = 1; n <= count; ++n) {
        const std::int16_t k = itemAt(n);
        const std::string def = names[static_cast<std::size_t>(n)] + "," +
                                std::to_string(widths[static_cast<std::size_t>(n)]) + ":1";
        std::string caption;
        std::int16_t width = 9;
        std::int16_t visible = 1;
        SplitNarabiItem(itemText("項目" + std::to_string(k), def), caption, width, visible);
        if (visible == 1) {
            // A shown column is never narrower than 2 characters; 1 or a negative width from the
            // settings becomes 2.
            width = std::max<std::int16_t>(width, 2);
            // next advances only for shown columns, so hidden ones leave no gap in the widths.
            if (next < gNarabiWidth.size()) gNarabiWidth[next++] = width * kTwipsPerChar;
            SetNarabiItem(view, caption, n, width);
        } else {
            // A hidden item still takes position n; otherwise its row would keep an old position
            // and could collide with another.
            SetNarabiItem(view, caption, n, 0);
        }
    }
}

}  // namespace

std::array<ColumnDef, kSuitouColCount> gSuitouCols = DefaultSuitouCols();
std::array<ColumnDef, kKouzaColCount> gKouzaCols = defaultKouzaCols();
std::array<std::string, 7> gNarabiViews;
std::array<std::int32_t, kNarabiWidthCount> gNarabiWidth{};

std::array<ColumnDef, kSuitouColCount> DefaultSuitouCols() {
    return {{{"月", 1, 0, 2},
             {"日付", 2, 0, 2},
             {"費目", 3, 9, 20},
             {"収入", 4, 5, 10},
             {"支出", 5, 5, 10},
             {"済み/消費期限日", 6, 11, 10},
             {"ｸﾚｼﾞｯﾄ･口座", 7, 8, 20},
             {"備考", 8, 8, 30},
             {"購入量", 9, 6, 6},
             {"単位", 10, 9, 10},
             {"容器包装", 11, 9, 20},
             {"容器数", 12, 6, 6}}};
}

void SetNarabiViews() {
    gNarabiViews = {"", "出納帳", "口座・通帳", "給与明細票", "予算＆集計", "環境家計簿", "資産表"};
}

void SetNarabiDefault() {
    resetTable(kViewSuitou);
    resetTable(kViewKouza);
}

// Element 0 of both lists is padding, so that p is used directly as index. The widths are those
// now in the table, which an earlier read may have changed.
void GetNarabiDefault(std::int16_t view, std::vector<std::string>& names,
                      std::vector<std::int16_t>& widths, std::int16_t& count) {
    const std::span<ColumnDef> table = tableOf(view);
    if (table.empty()) return;
    count = static_cast<std::int16_t>(table.size());
    names.assign(table.size() + 1, "");
    widths.assign(table.size() + 1, 0);
    for (std::size_t p = 1; p <= table.size(); ++p) {
        names[p] = table[p - 1].caption;
        widths[p] = table[p - 1].width;
    }
}

// "費目,12:0" gives caption "費目", width 12, visible 0. Without a colon, or with nothing between
// comma and colon, the width stays 9; without a comma the whole trimmed text is the caption.
void SplitNarabiItem(std::string_view text, std::string& caption, std::int16_t& width,
                     std::int16_t& visible) {
    caption.clear();
    width = 9;
    visible = 1;
    const std::string value = rt::Trim(text);
    // "," and ":" are single bytes in code page 932 and in UTF-8, so the
    // split by characters is the split by bytes.
    const std::size_t comma = value.find(',');
    const std::size_t colon = value.find(':');
    caption = value.substr(0, comma);
    if (comma != std::string::npos && colon != std::string::npos && colon > comma + 1) {
        if (const auto w = numberOf(value.substr(comma + 1, colon - comma - 1))) width = *w;
    }
    if (colon != std::string::npos && colon + 1 < value.size()) {
        // Only the one character after the colon counts; any digit but 0 means shown.
        if (const auto v = numberOf(value.substr(colon + 1, 1))) visible = *v != 0 ? 1 : 0;
    }
    // Width 0 is reserved in the tables for hidden columns, so a stored 0 becomes 9. The default
    // "月,0:1" therefore comes out 9 wide.
    if (width == 0) width = 9;
}

// A caption that no row has changes nothing. The data length is never touched here.
void SetNarabiItem(std::int16_t view, std::string_view caption, std::int32_t position,
                   std::int16_t width) {
    for (ColumnDef& c : tableOf(view)) {
        if (c.caption == caption) {
            c.position = position;
            c.width = width;
            return;
        }
    }
}

void ReadNarabi(std::int16_t view) {
    const std::span<ColumnDef> table = tableOf(view);
    if (table.empty()) return;
    // Must come before the section name is taken, since the names are empty strings until it has
    // run.
    SetNarabiViews();
    const std::string section = gNarabiViews[static_cast<std::size_t>(view)];
    const std::string& file = shell::gSuitouIni;
    const ini::OneLook look(file);
    // Column n shows the item numbered in "順番n", or item n when that key is absent: "順番3" = 5 puts
    // the text of "項目5" in grid column 3.
    readView(
        view, [&](int n) { return ini::ReadIniInt(section, "順番" + std::to_string(n), n, file); },
        [&](const std::string& key, const std::string& def) {
            return ini::ReadIniStr(section, key, def, 127, file);
        });
    // Settings naming "費目" for both columns 3 and 5 leave its row at 5; if "支出" is named nowhere
    // and still sits at 5, the check fails.
    if (positionsDistinct(table)) return;
    // Settings that put two items in one grid column (or leave a column
    // without one) would lay one cell over another: the view keeps its
    // default layout instead.
    resetTable(view);
    // The defaults go through the same routine so that gNarabiWidth is refilled too, replacing the
    // widths the rejected settings left there.
    readView(
        view, [](int n) { return static_cast<std::int16_t>(n); },
        [](const std::string&, const std::string& def) { return def; });
}

// The pointer leads into the global table and stays valid, but a later read or reset changes what
// it shows.
const ColumnDef* FindColumn(std::int16_t view, std::string_view caption) {
    for (const ColumnDef& c : tableOf(view))
        if (c.caption == caption) return &c;
    return nullptr;
}

// 0 can mean a hidden column as well as an unknown caption; FindColumn tells them apart.
std::int16_t ColumnWidth(std::int16_t view, std::string_view caption) {
    const ColumnDef* c = FindColumn(view, caption);
    return c != nullptr ? c->width : std::int16_t{0};
}

std::int16_t ColumnDataLength(std::int16_t view, std::string_view caption) {
    const ColumnDef* c = FindColumn(view, caption);
    return c != nullptr ? c->dataLength : std::int16_t{0};
}

// Each matching item is flipped on its own, and the result is that of the last one: "単位,9:1"
// becomes "単位,9:0" and gives 0. A caption matches anywhere in the item's text, so "口座" also finds
// "ｸﾚｼﾞｯﾄ･口座".
int ToggleColumnGroup(std::vector<std::string>& items, const std::vector<std::string>& captions) {
    int shown = -1;
    for (std::string& item : items) {
        // An empty item has no last character to read as flag.
        if (item.empty()) continue;
        const bool inGroup =
            std::any_of(captions.begin(), captions.end(),
                        [&](const std::string& c) { return item.find(c) != std::string::npos; });
        if (!inGroup) continue;
        const char flag = item.back();
        item.pop_back();
        item += flag != '0' ? '0' : '1';
        shown = flag == '0' ? 1 : 0;
    }
    return shown;
}

// A width of 25000 and a total of 50000 still pass. The total is read as it stands at the call,
// and the single column's limit is tested first.
const char* WiderColumnRefusal(std::int32_t width) {
    if (width >= 25001) return "１つの項目の幅が大きすぎます。";
    if (data::gNarabiTotal >= 50001) return "これ以上、幅を広げることができません。";
    return nullptr;
}

}  // namespace entry
