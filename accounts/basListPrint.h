// The page the account and card registers print their lists on, A4 portrait:
// the title centred above the grid with the page number on its right and the
// ledger's name on its left, the column headings across rows 0 and 1, then
// dotted rows 2 to 48 down to 260 mm below the margin.
#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace accounts {

inline constexpr float kListRowHeight = 5;
inline constexpr float kListTitleBand = 15;
inline constexpr int kListFirstRow = 2;
inline constexpr int kListLastRow = 48;

void SetListFont(const char* name, double size);

// The page's frame at (x, y); heading c stands between column lines c and
// c + 1.
void PrintListFrame(float x, float y, std::string_view title, std::span<const float> columnLines,
                    std::span<const char* const> headings);

// The top of a row of the grid whose page starts at y.
inline float ListRowTop(float y, int row) {
    return y + kListTitleBand + kListRowHeight * static_cast<float>(row);
}

// Called before each row is printed: lets the progress box take the cancel
// click, and once the page is full starts the next one with its frame and
// row back at the first. False: the user cancelled.
bool NextListRow(int& row, const std::function<void()>& frame);

}  // namespace accounts
