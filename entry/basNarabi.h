#pragma once
// The column tables of the two ledger views and their settings in
// "suitou.ini": which item each grid column shows, how wide it is and how many
// bytes its text may hold. The rows are fixed; every user addresses a row by
// its caption, never by its place or position.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace entry {

// One row of a column table.
struct ColumnDef {
    std::string caption;          // the heading; also the item's name in the settings
    std::int32_t position = 0;    // grid column, from 1 (column 0 belongs to the view)
    std::int16_t width = 0;       // characters; 0 hides the column
    std::int16_t dataLength = 0;  // code page 932 bytes the column's text may hold
};

inline constexpr std::int16_t kViewSuitou = 1;  // "出納帳"
inline constexpr std::int16_t kViewKouza = 2;   // "口座・通帳"
inline constexpr int kSuitouColCount = 12;
inline constexpr int kKouzaColCount = 13;
inline constexpr int kNarabiWidthCount = 18;

extern std::array<ColumnDef, kSuitouColCount> gSuitouCols;
extern std::array<ColumnDef, kKouzaColCount> gKouzaCols;
// The six view names, 1 to 6 (element 0 unused); each names its settings section.
extern std::array<std::string, 7> gNarabiViews;
// The twips widths of the visible columns of the view read last, in display order.
extern std::array<std::int32_t, kNarabiWidthCount> gNarabiWidth;

void SetNarabiViews();
// Both tables back to their defaults.
void SetNarabiDefault();
// names(p), widths(p) for p = 1 to count: the caption of the row whose default
// position is p and its current width; other views leave everything alone.
void GetNarabiDefault(std::int16_t view, std::vector<std::string>& names,
                      std::vector<std::int16_t>& widths, std::int16_t& count);
// Parses "caption,width:flag".
void SplitNarabiItem(std::string_view text, std::string& caption, std::int16_t& width,
                     std::int16_t& visible);
// The row of that caption (exact) gets the position and width.
void SetNarabiItem(std::int16_t view, std::string_view caption, std::int32_t position,
                   std::int16_t width);
// Reads the settings of view 1 or 2 from gSuitouIni into its table and gNarabiWidth.
void ReadNarabi(std::int16_t view);

// The row of a caption in a view's table; nullptr when none has it.
const ColumnDef* FindColumn(std::int16_t view, std::string_view caption);
// Its width and data length, 0 when no row has the caption.
std::int16_t ColumnWidth(std::int16_t view, std::string_view caption);
std::int16_t ColumnDataLength(std::int16_t view, std::string_view caption);

// A column-group option clicked: each settings item ("caption,width:flag")
// whose caption holds one of the group's captions has its shown flag
// flipped. 1 when the group is now shown, 0 hidden, -1 when no item is in
// the group.
int ToggleColumnGroup(std::vector<std::string>& items, const std::vector<std::string>& captions);
// Why a column dragged wider to width must keep its old width, nullptr when
// it may: one column or all of them together past what the settings hold.
const char* WiderColumnRefusal(std::int32_t width);

// The cash view's default table (the stand-in the view keeps before a ledger opens).
std::array<ColumnDef, kSuitouColCount> DefaultSuitouCols();

}  // namespace entry
