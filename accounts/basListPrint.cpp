/*
 * Draws the frame of a printed list page and moves the list on from row to row. NextListRow is
 * called before each row; when a page is full it starts another and has the caller's callback draw
 * the frame again. Positions are offsets from the page's top left corner (x, y).
 */
#include "accounts/basListPrint.h"
#include "platform/draw/Fonts.h"

#include <string>

#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basPrint.h"
#include "shell/frmPrCancel.h"

namespace accounts {

void SetListFont(const char* name, double size) {
    prn::Printer& p = prn::printer();
    p.setFontName(name);
    p.setFontSize(size);
}

void PrintListFrame(float x, float y, std::string_view title, std::span<const float> columnLines,
                    std::span<const char* const> headings) {
    // 260 is the title band of 15 plus 49 rows of 5, the bottom edge of row 48.
    constexpr float kGridBottom = 260;
    prn::Printer& p = prn::printer();
    // The last column line gives the grid's width, so columnLines must not be empty and needs one
    // entry more than headings.
    const float width = columnLines.back();
    const float gridTop = y + kListTitleBand;
    const float headingBottom = gridTop + 2 * kListRowHeight;
    SetListFont(draw::kGothicFontName, 12);
    shell::PrintTextCenter(x, y, x + width, gridTop, title);
    SetListFont(draw::kGothicFontName, 8);
    shell::PrintTextRight(y, x + width, gridTop, "Page : " + std::to_string(p.page()));
    SetListFont(draw::kMinchoFontName, 11);
    for (size_t c = 0; c < headings.size(); ++c)
        shell::PrintTextCenter(x + columnLines[c], gridTop, x + columnLines[c + 1], headingBottom,
                               headings[c]);
    p.setDrawStyle(draw::kSolid);
    for (float at : {gridTop, headingBottom, y + kGridBottom}) p.line(x, at, x + width, at);
    for (float c : columnLines) p.line(x + c, gridTop, x + c, y + kGridBottom);
    p.setDrawStyle(draw::kDot);
    for (int r = kListFirstRow; r <= kListLastRow; ++r) {
        const float at = ListRowTop(y, r);
        p.line(x, at, x + width, at);
    }
    // Solid again, or the dotted style would carry over to whatever is drawn next.
    p.setDrawStyle(draw::kSolid);
    SetListFont(draw::kGothicFontName, 8);
    shell::PrintTextLeft(x, y, y + 6, rt::Trim(shell::gKakeiboName));
}

// Events are handled before the cancel flag is read, so a click that is waiting counts for this
// row. The caller advances row itself: at 49 a new page begins and row returns to 2.
bool NextListRow(int& row, const std::function<void()>& frame) {
    forms::DoEvents();
    if (shell::ProFlgCancel() != 0) return false;
    if (row > kListLastRow) {
        prn::printer().newPage();
        shell::PrintInit();
        frame();
        row = kListFirstRow;
    }
    return true;
}

}  // namespace accounts
