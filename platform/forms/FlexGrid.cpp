/*
 * Implements a grid control over a cell model: sizes, scrolling, a cursor with a selection,
 * editing in place, and key and mouse input. Texts, cell formats, row and column sizes and the
 * list-box row flags live in model_, while s_ holds the cursor, the scroll position and the
 * options. Cursor moves by code, key or click meet in moveCursor, which first commits an open
 * editor and can be refused by a handler. Scrolling goes through setScroll, but a resize clamps
 * the position silently. Handlers run synchronously in the middle of these methods, so several of
 * them check the state again after raising an event.
 */
#include "platform/forms/FlexGrid.h"

#include <algorithm>
#include <vector>

#include "platform/base/Utf8.h"
#include "platform/forms/Form.h"
#include "platform/forms/Input.h"

namespace forms {

namespace {

// An editor opened on the cell's text (EditCell, Enter, F2, a click on the
// current cell) has the whole text selected, so that the first character
// typed replaces it: a figure typed into a cell that holds one is the cell's
// new figure, never added to the old. A printable key opens the editor
// empty and is its first character.
enum EditorOpening { kOpenSelectAll, kOpenReplace };

// Removes one whole character and not one byte: "aé" takes three bytes in UTF-8 and becomes "a",
// where cutting a single byte would leave a broken sequence.
void dropLastChar(std::string& text) {
    const std::size_t chars = rt::utf8Length(text);
    if (chars > 0) text.resize(rt::utf8Offset(text, chars - 1));
}

// These are the keys that keyMove has a case for, and keyDownAction passes on only these. A key
// added to keyMove has to be added here too.
bool isMoveKey(std::int16_t keyCode) {
    switch (keyCode) {
        case kKeyUp:
        case kKeyDown:
        case kKeyLeft:
        case kKeyRight:
        case kKeyHome:
        case kKeyEnd:
        case kKeyPageUp:
        case kKeyPageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

FlexGrid::FlexGrid(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index) {
    setBackColor(kWindowBackground);
    setForeColor(kWindowText);
    setRows(50);
    setCols(10);
    // An open editor commits when the focus leaves the grid, before the grid's own
    // LostFocus handlers run.
    LostFocus.connect([this] { closeEditor(); });
    // Connected before any handler of the form, so MouseRow and MouseCol are current
    // inside every mouse event.
    MouseDown.connect([this](std::int16_t, std::int16_t, float x, float y) { trackMouse(x, y); });
    MouseMove.connect([this](std::int16_t, std::int16_t, float x, float y) { trackMouse(x, y); });
    MouseUp.connect([this](std::int16_t, std::int16_t, float x, float y) { trackMouse(x, y); });
}

// ---- Size -------------------------------------------------------------------

void FlexGrid::setRows(std::int32_t n) {
    model_.setRows(n);
    clampAfterResize();
    changed("Rows");
}

void FlexGrid::setCols(std::int32_t n) {
    model_.setCols(n);
    clampAfterResize();
    changed("Cols");
}

// An unscrolled grid keeps showing the first scrollable row or column.
void FlexGrid::setFixedRows(std::int32_t n) {
    // Has to be read before fixedRows changes. With fixedRows and topRow both 1, setting 2 moves
    // topRow to 2; a grid scrolled to row 5 stays there unless the clamp below lowers it.
    bool unscrolled = s_.topRow == s_.fixedRows;
    s_.fixedRows = std::clamp(n, 0, rows());
    if (unscrolled) s_.topRow = s_.fixedRows;
    clampAfterResize();
    changed("FixedRows");
}

void FlexGrid::setFixedCols(std::int32_t n) {
    bool unscrolled = s_.leftCol == s_.fixedCols;
    s_.fixedCols = std::clamp(n, 0, cols());
    if (unscrolled) s_.leftCol = s_.fixedCols;
    clampAfterResize();
    changed("FixedCols");
}

void FlexGrid::setRowHeight(std::int32_t r, std::int32_t twips) {
    model_.setRowHeight(r, twips);
    changed("RowHeight");
}

void FlexGrid::setColWidth(std::int32_t c, std::int32_t twips) {
    model_.setColWidth(c, twips);
    changed("ColWidth");
}

void FlexGrid::setColHidden(std::int32_t c, bool hidden) {
    model_.setColHidden(c, hidden);
    changed("ColHidden");
}

std::int32_t FlexGrid::clampRow(std::int32_t r) const {
    // -1 is the position in a grid without rows. Once there are rows again, the next clamp turns
    // it into row 0.
    return rows() == 0 ? -1 : std::clamp(r, 0, rows() - 1);
}

std::int32_t FlexGrid::clampCol(std::int32_t c) const {
    return cols() == 0 ? -1 : std::clamp(c, 0, cols() - 1);
}

// Rows, Cols and the row list change without cursor events: the cursor, the
// selection and the scroll position are clamped silently.
void FlexGrid::clampAfterResize() {
    s_.row = clampRow(s_.row);
    s_.col = clampCol(s_.col);
    s_.rowSel = clampRow(s_.rowSel);
    s_.colSel = clampCol(s_.colSel);
    // std::clamp requires an upper bound that is not below the lower one, hence the inner max.
    // When all rows are fixed, topRow equals fixedRows and need not be an existing row, so loops
    // starting at topRow also test against rows().
    s_.topRow = std::clamp(s_.topRow, s_.fixedRows, std::max(s_.fixedRows, maxTopRow()));
    s_.leftCol = std::clamp(s_.leftCol, s_.fixedCols, std::max(s_.fixedCols, maxLeftCol()));
    // An editor whose cell has disappeared is dropped along with its text; neither ValidateEdit
    // nor AfterEdit is raised, as there is no cell left to write to.
    if (editing_ && (editRow_ >= rows() || editCol_ >= cols())) editing_ = false;
}

// ---- Content ----------------------------------------------------------------

void FlexGrid::setTextMatrix(std::int32_t r, std::int32_t c, std::string_view text) {
    if (!model_.validCell(r, c)) throw Error(kErrInvalidIndex, "TextMatrix: no such cell");
    model_.setText(r, c, text);
    changed("TextMatrix");
}

void FlexGrid::setRowTexts(std::int32_t r, std::int32_t firstCol, std::span<std::string> texts) {
    if (!model_.validCell(r, firstCol)) throw Error(kErrInvalidIndex, "TextMatrix: no such cell");
    model_.setRowTexts(r, firstCol, texts);
    changed("TextMatrix");
}

void FlexGrid::setRowPending(std::int32_t r) {
    if (r < 0 || r >= rows()) throw Error(kErrInvalidIndex, "TextMatrix: no such cell");
    model_.setRowPending(r);
    // A month's fill marks thousands of rows with the drawing off, and the
    // drawing turned on brings the view up to date with all of them.
    if (s_.redraw) changed("TextMatrix");
}

void FlexGrid::setText(std::string_view text) {
    // Fill style 1 writes to the whole rectangle between the cursor and the end of the selection,
    // any other style to the cursor cell alone; fillSelection follows the same rule. The text goes
    // straight to the model, without the edit events.
    if (s_.fillStyle == 1) {
        model_.setCellText({s_.row, s_.col, s_.rowSel, s_.colSel}, text);
    } else {
        model_.setText(s_.row, s_.col, text);
    }
    changed("Text");
}

void FlexGrid::setFormatString(std::string_view format) {
    s_.formatString = std::string(format);
    model_.applyFormatString(format, s_.fixedRows);
    // Applying the format can change the number of columns, and fixedCols must not exceed it when
    // the clamp below uses it as a lower bound.
    s_.fixedCols = std::min(s_.fixedCols, cols());
    clampAfterResize();
    changed("FormatString");
}

void FlexGrid::addItem(std::string_view tabText, std::int32_t at) {
    // An index equal to rows() passes, as the place just after the last row. A negative index is
    // left to the model to interpret.
    if (at > rows()) throw Error(kErrInvalidIndex, "AddItem: index beyond the rows");
    model_.addItem(tabText, at);
    clampAfterResize();
    changed("Rows");
}

void FlexGrid::removeItem(std::int32_t r) {
    if (r < 0 || r >= rows()) throw Error(kErrInvalidIndex, "RemoveItem: no such row");
    model_.removeItem(r);
    clampAfterResize();
    changed("Rows");
}

// ---- Cells ------------------------------------------------------------------

std::int32_t FlexGrid::cell(CellProp prop, std::int32_t r1, std::int32_t c1) const {
    return model_.cellInt(prop, r1, c1);
}

void FlexGrid::setCell(CellProp prop, std::int32_t r1, std::int32_t c1, std::int32_t r2,
                       std::int32_t c2, std::int32_t value) {
    // A negative r2 or c2 repeats the first corner: (3, 2, -1, -1) is the single cell 3,2 and (3,
    // 2, 5, -1) is rows 3 to 5 of column 2. setCellText reads its corners the same way.
    model_.setCell(prop, {r1, c1, r2 < 0 ? r1 : r2, c2 < 0 ? c1 : c2}, value);
    changed("Cell");
}

void FlexGrid::setCellText(std::int32_t r1, std::int32_t c1, std::int32_t r2, std::int32_t c2,
                           std::string_view text) {
    model_.setCellText({r1, c1, r2 < 0 ? r1 : r2, c2 < 0 ? c1 : c2}, text);
    changed("Cell");
}

void FlexGrid::fillSelection(CellProp prop, std::int32_t value) {
    if (s_.fillStyle == 1) {
        model_.setCell(prop, {s_.row, s_.col, s_.rowSel, s_.colSel}, value);
    } else {
        model_.setCell(prop, {s_.row, s_.col, s_.row, s_.col}, value);
    }
    changed("Cell");
}

// ---- Look -------------------------------------------------------------------

void FlexGrid::setColAlignment(std::int32_t c, int alignment) {
    model_.setColAlignment(c, alignment);
    changed("ColAlignment");
}

void FlexGrid::setFixedAlignment(std::int32_t c, int alignment) {
    model_.setFixedAlignment(c, alignment);
    changed("FixedAlignment");
}

void FlexGrid::setBackColorFixed(Color c) {
    s_.backColorFixed = c;
    changed("BackColorFixed");
}

void FlexGrid::setGridLines(int v) {
    s_.gridLines = v;
    changed("GridLines");
}

void FlexGrid::setScrollBars(int v) {
    s_.scrollBars = v;
    changed("ScrollBars");
}

void FlexGrid::setExtendLastCol(bool v) {
    s_.extendLastCol = v;
    changed("ExtendLastCol");
}

void FlexGrid::setHighLight(int v) {
    s_.highLight = v;
    changed("HighLight");
}

void FlexGrid::setRedraw(bool v) {
    s_.redraw = v;
    changed("Redraw");
}

// ---- Geometry ---------------------------------------------------------------

std::int32_t FlexGrid::fixedHeight() const {
    std::int32_t h = 0;
    // setRows does not lower fixedRows, so the loop must also stop at the last row that exists.
    for (std::int32_t r = 0; r < s_.fixedRows && r < rows(); ++r) h += model_.rowHeight(r);
    return h;
}

std::int32_t FlexGrid::fixedWidth() const {
    std::int32_t w = 0;
    for (std::int32_t c = 0; c < s_.fixedCols && c < cols(); ++c) w += model_.colWidth(c);
    return w;
}

// The cell area inside the border, less the scroll bars that the content needs.
std::int32_t FlexGrid::clientHeight() const {
    std::int32_t inner = height() - 2 * kBorderTwips;
    std::int32_t totalWidth = 0;
    for (std::int32_t c = 0; c < cols(); ++c) totalWidth += model_.colWidth(c);
    // The horizontal bar costs height and the vertical one costs width. Each bar is judged against
    // the full inner size, without allowing for the other bar, so clientHeight and clientWidth do
    // not call each other.
    bool horizontal =
        (s_.scrollBars & kScrollHorizontal) && totalWidth > width() - 2 * kBorderTwips;
    return inner - (horizontal ? kScrollBarTwips : 0);
}

std::int32_t FlexGrid::clientWidth() const {
    std::int32_t inner = width() - 2 * kBorderTwips;
    bool vertical =
        (s_.scrollBars & kScrollVertical) && model_.totalRowHeight() > height() - 2 * kBorderTwips;
    return inner - (vertical ? kScrollBarTwips : 0);
}

// The highest top row that still fills the page; without a size every row may be on top.
std::int32_t FlexGrid::maxTopRow() const {
    // Counts upwards from the last row for as long as whole rows fit. With 1000 twips available
    // and ten rows of 240, one of them fixed, rows 9 to 6 use 960 and row 5 no longer fits, so the
    // answer is 6. maxLeftCol does the same with column widths.
    std::int32_t available = clientHeight() - fixedHeight();
    if (rows() <= s_.fixedRows) return s_.fixedRows;
    if (available <= 0) return rows() - 1;
    std::int32_t used = 0;
    std::int32_t r = rows() - 1;
    while (r >= s_.fixedRows && used + model_.rowHeight(r) <= available)
        used += model_.rowHeight(r--);
    // When even the last row is taller than the page, r has not moved and r + 1 would lie past the
    // end; the last row is then the answer.
    return std::min(r + 1, rows() - 1);
}

std::int32_t FlexGrid::maxLeftCol() const {
    std::int32_t available = clientWidth() - fixedWidth();
    if (cols() <= s_.fixedCols) return s_.fixedCols;
    if (available <= 0) return cols() - 1;
    std::int32_t used = 0;
    std::int32_t c = cols() - 1;
    while (c >= s_.fixedCols && used + model_.colWidth(c) <= available)
        used += model_.colWidth(c--);
    return std::min(c + 1, cols() - 1);
}

std::int32_t FlexGrid::bottomRow() const {
    std::int32_t available = clientHeight() - fixedHeight();
    // Without a usable size every row counts as visible, which keeps scrollIntoView from scrolling
    // down in a grid that has not been laid out.
    if (available <= 0 || height() <= 0) return std::max(rows() - 1, s_.topRow);
    std::int32_t used = 0;
    // Starts at topRow, so a top row taller than the page is still reported although it does not
    // fit. Otherwise the result is the last row that is visible in full.
    std::int32_t last = s_.topRow;
    for (std::int32_t r = s_.topRow; r < rows(); ++r) {
        used += model_.rowHeight(r);
        if (used > available) break;
        last = r;
    }
    return last;
}

std::int32_t FlexGrid::rightCol() const {
    std::int32_t available = clientWidth() - fixedWidth();
    if (available <= 0 || width() <= 0) return std::max(cols() - 1, s_.leftCol);
    std::int32_t used = 0;
    std::int32_t last = s_.leftCol;
    for (std::int32_t c = s_.leftCol; c < cols(); ++c) {
        used += model_.colWidth(c);
        if (used > available) break;
        last = c;
    }
    return last;
}

CellBox FlexGrid::cellRect(std::int32_t r, std::int32_t c) const {
    // A cell that does not exist gives a default box instead of an error.
    if (!model_.validCell(r, c)) return {};
    CellBox box;
    box.width = model_.colWidth(c);
    box.height = model_.rowHeight(r);
    box.left = kBorderTwips;
    if (c < s_.fixedCols) {
        for (std::int32_t i = 0; i < c; ++i) box.left += model_.colWidth(i);
    } else {
        box.left += fixedWidth();
        // At most one of these two loops runs. A column scrolled out to the left gets a position
        // before the scrollable area: with leftCol 3, column 1 has the widths of columns 1 and 2
        // subtracted. The rows below are treated alike.
        for (std::int32_t i = s_.leftCol; i < c; ++i) box.left += model_.colWidth(i);
        for (std::int32_t i = c; i < s_.leftCol; ++i) box.left -= model_.colWidth(i);
    }
    // An extended last column is drawn to the grid's right edge, and what is
    // placed over or beside the cell (its editor, the calculator) goes by
    // the cell as drawn.
    if (s_.extendLastCol && c == cols() - 1 && width() > 0)
        box.width = std::max(box.width, kBorderTwips + clientWidth() - box.left);
    box.top = kBorderTwips;
    if (r < s_.fixedRows) {
        for (std::int32_t i = 0; i < r; ++i) box.top += model_.rowHeight(i);
    } else {
        box.top += fixedHeight();
        for (std::int32_t i = s_.topRow; i < r; ++i) box.top += model_.rowHeight(i);
        for (std::int32_t i = r; i < s_.topRow; ++i) box.top -= model_.rowHeight(i);
    }
    return box;
}

std::int32_t FlexGrid::rowAt(float y) const {
    float edge = kBorderTwips;
    // The lower limit applies only once the grid has a height. A point on the border, on the
    // horizontal scroll bar or below the last row gives -1.
    if (y < edge || (height() > 0 && y >= kBorderTwips + clientHeight())) return -1;
    for (std::int32_t r = 0; r < s_.fixedRows && r < rows(); ++r) {
        edge += model_.rowHeight(r);
        // A row's lower edge belongs to the next row, and a row of height 0 can never be hit,
        // because y was already at or past the edge before it.
        if (y < edge) return r;
    }
    // Rows between the fixed ones and topRow are scrolled out and take no space, so the walk
    // continues at topRow with the edge reached so far.
    for (std::int32_t r = s_.topRow; r < rows(); ++r) {
        edge += model_.rowHeight(r);
        if (y < edge) return r;
    }
    return -1;
}

std::int32_t FlexGrid::colAt(float x) const {
    float edge = kBorderTwips;
    if (x < edge || (width() > 0 && x >= kBorderTwips + clientWidth())) return -1;
    for (std::int32_t c = 0; c < s_.fixedCols && c < cols(); ++c) {
        edge += model_.colWidth(c);
        if (x < edge) return c;
    }
    for (std::int32_t c = s_.leftCol; c < cols(); ++c) {
        edge += model_.colWidth(c);
        if (x < edge) return c;
    }
    // Right of the columns: the extended last column, up to the right edge.
    if (s_.extendLastCol && cols() > s_.fixedCols && width() > 0) return cols() - 1;
    return -1;
}

// ---- Cursor -----------------------------------------------------------------

void FlexGrid::setRow(std::int32_t r) {
    if (r < 0 || r >= rows()) throw Error(kErrInvalidIndex, "Row: no such row");
    // The selection collapses to the new cell. The result of moveCursor is not passed on: when an
    // open editor or a handler refuses the move, Row keeps its old value and no error is raised.
    // The view does not scroll for a move made by code.
    moveCursor({r, s_.col, r, s_.col}, Cause::Code);
}

void FlexGrid::setCol(std::int32_t c) {
    if (c < 0 || c >= cols()) throw Error(kErrInvalidIndex, "Col: no such column");
    moveCursor({s_.row, c, s_.row, c}, Cause::Code);
}

void FlexGrid::setRowSel(std::int32_t r) {
    if (r < 0 || r >= rows()) throw Error(kErrInvalidIndex, "RowSel: no such row");
    // The cursor cell stays the same, so moveCursor neither closes an open editor nor asks
    // BeforeRowColChange; only SelChange follows.
    moveCursor({s_.row, s_.col, r, s_.colSel}, Cause::Code);
}

void FlexGrid::setColSel(std::int32_t c) {
    if (c < 0 || c >= cols()) throw Error(kErrInvalidIndex, "ColSel: no such column");
    moveCursor({s_.row, s_.col, s_.rowSel, c}, Cause::Code);
}

void FlexGrid::select(std::int32_t r, std::int32_t c, std::int32_t r2, std::int32_t c2) {
    if (r2 < 0) r2 = r;
    if (c2 < 0) c2 = c;
    if (!model_.validCell(r, c) || !model_.validCell(r2, c2))
        throw Error(kErrInvalidIndex, "Select: no such cell");
    moveCursor({r, c, r2, c2}, Cause::Code);
}

void FlexGrid::setTopRow(std::int32_t r) {
    setScroll(r, s_.leftCol);
}

void FlexGrid::setLeftCol(std::int32_t c) {
    setScroll(s_.topRow, c);
}

void FlexGrid::setScroll(std::int32_t top, std::int32_t left) {
    top = std::clamp(top, s_.fixedRows, std::max(s_.fixedRows, maxTopRow()));
    left = std::clamp(left, s_.fixedCols, std::max(s_.fixedCols, maxLeftCol()));
    // A request that ends at the present position after clamping, such as scrolling down on the
    // last page, raises no AfterScroll.
    if (top == s_.topRow && left == s_.leftCol) return;
    std::int32_t oldTop = s_.topRow;
    std::int32_t oldLeft = s_.leftCol;
    // Both values are stored before AfterScroll, so its handlers read the new position.
    s_.topRow = top;
    s_.leftCol = left;
    changed("TopRow");
    AfterScroll(oldTop, oldLeft, top, left);
}

void FlexGrid::scrollIntoView(std::int32_t r, std::int32_t c) {
    std::int32_t top = s_.topRow;
    std::int32_t left = s_.leftCol;
    // Fixed rows are always in place and need no scrolling, and the same goes for fixed columns
    // below.
    if (r >= s_.fixedRows) {
        if (r < top) {
            top = r;
        } else if (r > bottomRow()) {
            std::int32_t available = clientHeight() - fixedHeight();
            std::int32_t used = model_.rowHeight(r);
            top = r;
            // Scrolls down only as far as needed, making r the last full row. With 1000 twips
            // available and rows of 240, bringing row 9 into view puts row 6 on top, as four rows
            // use 960. A row taller than the page goes to the top itself.
            while (top - 1 >= s_.fixedRows && used + model_.rowHeight(top - 1) <= available)
                used += model_.rowHeight(--top);
        }
    }
    if (c >= s_.fixedCols) {
        if (c < left) {
            left = c;
        } else if (c > rightCol()) {
            std::int32_t available = clientWidth() - fixedWidth();
            std::int32_t used = model_.colWidth(c);
            left = c;
            while (left - 1 >= s_.fixedCols && used + model_.colWidth(left - 1) <= available)
                used += model_.colWidth(--left);
        }
    }
    // Both directions are worked out first, so a diagonal move raises a single AfterScroll.
    setScroll(top, left);
}

// One cursor move in the original order. The list-box selection of a user move is
// applied just before SelChange, so that SelChange handlers see it.
bool FlexGrid::moveCursor(Cursor target, Cause cause) {
    Cursor current{s_.row, s_.col, s_.rowSel, s_.colSel};
    // A move to the present position counts as done: it raises no event and leaves an open editor
    // open.
    if (target == current) return true;
    bool cellChanges = target.row != current.row || target.col != current.col;
    if (cellChanges) {
        // The edited text is committed before BeforeRowColChange, whose handlers thus find it in
        // the cell. When ValidateEdit refuses, the cursor must stay, because the open editor
        // belongs to the current cell.
        if (editing_ && !closeEditor()) return false;
        std::int16_t cancel = 0;
        BeforeRowColChange(current.row, current.col, target.row, target.col, cancel);
        if (cancel) return false;
        // A handler that opened the editor again and let the move go on: it closes here.
        if (editing_ && !closeEditor()) return false;
        LeaveCell();
    }
    // From here on the move can no longer be refused. LeaveCell above still ran with the old
    // position; EnterCell, RowColChange and SelChange see the new one.
    s_.row = target.row;
    s_.col = target.col;
    s_.rowSel = target.rowSel;
    s_.colSel = target.colSel;
    changed("Row");
    if (cause == Cause::User) scrollIntoView(target.row, target.col);
    if (cellChanges) {
        EnterCell();
        RowColChange();
    }
    SelChange();
    return true;
}

std::int32_t FlexGrid::selectedRows() const {
    std::int32_t n = 0;
    for (std::int32_t r = 0; r < rows(); ++r)
        if (model_.isSelected(r)) ++n;
    return n;
}

// A click or a key in list-box mode: one row, Ctrl toggles, Shift extends from the anchor.
void FlexGrid::applyListSelection(std::int32_t r, std::int16_t shift, bool byKeyboard) {
    if (shift & kShiftMask) {
        // Without an anchor, the cursor row serves as one. The anchor stays put while Shift is
        // used: from anchor 4, Shift with row 2 selects rows 2 to 4, and then Shift with row 6
        // selects rows 4 to 6. The flags of fixed rows are not touched.
        std::int32_t anchor = listAnchor_ < 0 ? s_.row : listAnchor_;
        for (std::int32_t i = s_.fixedRows; i < rows(); ++i)
            model_.setSelected(i, i >= std::min(anchor, r) && i <= std::max(anchor, r));
        listAnchor_ = anchor;
        return;
    }
    // Ctrl toggles for clicks only. On the keyboard Ctrl with Home or End means a jump to the
    // first or last row, which selects that row alone.
    if ((shift & kCtrlMask) && !byKeyboard) {
        model_.setSelected(r, !model_.isSelected(r));
    } else {
        for (std::int32_t i = 0; i < rows(); ++i) model_.setSelected(i, i == r);
    }
    listAnchor_ = r;
}

// The list-box selection is set before the move so that SelChange sees it, and put
// back when the move is cancelled.
std::vector<bool> FlexGrid::selectionFlags() const {
    std::vector<bool> flags;
    for (std::int32_t i = 0; i < rows(); ++i) flags.push_back(model_.isSelected(i));
    return flags;
}

bool FlexGrid::moveWithListSelection(std::int32_t r, std::int32_t c, std::int16_t shift,
                                     bool byKeyboard) {
    std::vector<bool> before = selectionFlags();
    applyListSelection(r, shift, byKeyboard);
    // The move passes through the usual events, and a refusal by the editor or a handler brings
    // the earlier flags back below.
    if (moveCursor({r, c, r, c}, Cause::User)) return true;
    for (std::int32_t i = 0; i < rows(); ++i) model_.setSelected(i, before[i]);
    return false;
}

// ---- Editing ----------------------------------------------------------------

void FlexGrid::editCell() {
    if (editing_) return;
    // The editable option is not consulted here; only the key and mouse paths check it, so a
    // program can open the editor in a grid that users cannot edit. BeforeEdit can still refuse.
    openEditor(kOpenSelectAll);
}

bool FlexGrid::openEditor(int how) {
    if (editing_) return true;
    if (!model_.validCell(s_.row, s_.col)) return false;
    std::int32_t r = s_.row;
    std::int32_t c = s_.col;
    std::int16_t cancel = 0;
    BeforeEdit(r, c, cancel);
    // The BeforeEdit handler may have cancelled, opened the editor itself or moved the cursor, and
    // in each case this call must not open one on r, c. Returning editing_ tells the caller
    // whether an editor is open all the same.
    if (cancel || editing_ || r != s_.row || c != s_.col) return editing_;
    editing_ = true;
    editRow_ = r;
    editCol_ = c;
    editOriginal_ = model_.text(r, c);
    editText_ = how == kOpenReplace ? std::string() : editOriginal_;
    editSelectAll_ = how == kOpenSelectAll;
    changed("Editing");
    return true;
}

bool FlexGrid::closeEditor() {
    if (!editing_) return true;
    std::int32_t r = editRow_;
    std::int32_t c = editCol_;
    std::int16_t cancel = 0;
    // Raised while editing_ is still true, so a handler can replace the text through setEditText
    // before it is stored. After a cancel the editor stays open with its text, and false tells
    // moveCursor to give up the move.
    ValidateEdit(r, c, cancel);
    if (cancel) return false;
    if (!editing_) return true;  // closed meanwhile by the handler
    // Cleared before the text is stored and AfterEdit is raised; otherwise a handler that moves
    // the cursor would come back here and commit the same edit again.
    editing_ = false;
    model_.setText(r, c, editText_);
    changed("Editing");
    AfterEdit(r, c);
    return true;
}

void FlexGrid::cancelEditor() {
    if (!editing_) return;
    // The typed text reaches the model only in closeEditor, so dropping the editor is enough to
    // keep the cell's old content. ValidateEdit and AfterEdit are not raised.
    editing_ = false;
    changed("Editing");
}

// Text the program puts into the open editor (an amount taken with Return
// on the last row, tax added to it) is selected as an opening's is: the
// next key typed replaces the figure instead of being added to it.
void FlexGrid::setEditText(std::string_view text) {
    if (!editing_) return;
    editText_ = std::string(text);
    editSelectAll_ = true;
    changed("EditText");
}

void FlexGrid::insertEditChar(std::int16_t keyAscii) {
    std::string before = editText_;
    if (keyAscii == kKeyBack) {
        if (editSelectAll_) {
            editText_.clear();
        } else {
            dropLastChar(editText_);
        }
    } else {
        std::string typed = input::charOf(keyAscii);
        // A full selection is replaced by the typed character, so it does not count towards the
        // limit. With a maximum of 5, typing 7 over a selected "12345" gives "7", while without
        // the selection the sixth character is ignored. Lengths are in characters, not bytes.
        std::string base = editSelectAll_ ? std::string() : editText_;
        if (s_.editMaxLength > 0 && rt::utf8Length(base) + rt::utf8Length(typed) >
                                        static_cast<std::size_t>(s_.editMaxLength))
            return;
        editText_ = base + typed;
    }
    // The selection ends even when the text stays equal: typing 5 over a selected "5" raises no
    // ChangeEdit, but the next digit is then appended.
    editSelectAll_ = false;
    if (editText_ == before) return;
    changed("EditText");
    ChangeEdit();
}

bool FlexGrid::keyInput(std::int16_t keyCode, std::int16_t shift, std::int16_t keyAscii) {
    if (!editing_) return false;
    // Copied because the key may close the editor or move it to another cell, while all events of
    // one key press must name the cell where it began.
    const std::int32_t r = editRow_;
    const std::int32_t c = editCol_;
    if (keyCode != 0) {
        std::int16_t code = keyCode;
        KeyDownEdit(r, c, code, shift);
        // A handler that sets the code to 0 suppresses the editor's own action for the key; the
        // character step below still runs.
        if (code != 0 && editing_) editorKeyAction(code, shift);
    }
    // A handler of the previous event may have unloaded the form, so this is checked before each
    // further event.
    if (keyAscii != 0 && form().loaded()) {
        std::int16_t ascii = keyAscii;
        KeyPressEdit(r, c, ascii);
        // Control characters such as Return (13) and Escape (27) are kept out of the text, except
        // Backspace. Codes above 32767 turn negative in 16 bits, so negative values count as
        // characters.
        if (ascii != 0 && editing_ && (ascii == kKeyBack || ascii >= 32 || ascii < 0))
            insertEditChar(ascii);
    }
    if (keyCode != 0 && form().loaded()) {
        std::int16_t up = keyCode;
        KeyUpEdit(r, c, up, shift);
    }
    // True means that the editor was open when the key arrived and has taken it, even if the key
    // closed the editor.
    return true;
}

// The editor's own keys; true when the editor closed.
bool FlexGrid::editorKeyAction(std::int16_t keyCode, std::int16_t shift) {
    if (keyCode == kKeyReturn) return closeEditor();
    if (keyCode == kKeyEscape) {
        cancelEditor();
        return true;
    }
    // All four arrows commit the text and move the grid's cursor; there is no caret moving inside
    // the text. When the commit is refused, the cursor stays.
    if (keyCode == kKeyUp || keyCode == kKeyDown || keyCode == kKeyLeft || keyCode == kKeyRight) {
        if (!closeEditor()) return false;
        keyMove(keyCode, shift);
        return true;
    }
    return false;
}

bool FlexGrid::hasCheckBox(std::int32_t r, std::int32_t c) const {
    return model_.format(r, c).checked != kCellNoCheck;
}

bool FlexGrid::toggleCheck(std::int32_t r, std::int32_t c) {
    std::int16_t cancel = 0;
    // Ticking a box counts as an edit, so BeforeEdit can refuse it and AfterEdit reports it, but
    // ValidateEdit is not raised. Every state other than checked becomes checked.
    BeforeEdit(r, c, cancel);
    if (cancel) return false;
    int state = model_.cellInt(CellProp::Checked, r, c);
    model_.setCell(CellProp::Checked, {r, c, r, c},
                   state == kCellChecked ? kCellUnchecked : kCellChecked);
    changed("Cell");
    AfterEdit(r, c);
    return true;
}

// ---- Keys -------------------------------------------------------------------

bool FlexGrid::keyMove(std::int16_t keyCode, std::int16_t shift) {
    std::int32_t r = s_.row;
    std::int32_t c = s_.col;
    // One row less than the full rows in view, so that a row of the old page remains as a link:
    // with rows 6 to 9 showing, a page is 3. The minimum of 1 keeps the key working when only one
    // row fits.
    std::int32_t page = std::max(1, bottomRow() - s_.topRow);
    switch (keyCode) {
        case kKeyUp:
            r = std::max(r - 1, s_.fixedRows);
            break;
        case kKeyDown:
            r = std::min(r + 1, rows() - 1);
            break;
        case kKeyLeft:
            c = std::max(c - 1, s_.fixedCols);
            break;
        case kKeyRight:
            c = std::min(c + 1, cols() - 1);
            break;
        // With Ctrl, the first and last row in the same column.
        case kKeyHome:
            if (shift & kCtrlMask)
                r = s_.fixedRows;
            else
                c = s_.fixedCols;
            break;
        case kKeyEnd:
            if (shift & kCtrlMask)
                r = rows() - 1;
            else
                c = cols() - 1;
            break;
        case kKeyPageUp:
            r = std::max(r - page, s_.fixedRows);
            break;
        case kKeyPageDown:
            r = std::min(r + page, rows() - 1);
            break;
        default:
            return false;
    }
    if (r < 0 || c < 0) return true;
    // The answer is true for every move key, also when the cursor is already at the edge or the
    // move is refused, so the caller treats the key as handled.
    if (r == s_.row && c == s_.col) return true;
    // Moving sideways in list-box mode leaves the selected rows alone; only a change of row
    // selects anew.
    if (s_.selectionMode == kSelListBox && r != s_.row) {
        moveWithListSelection(r, c, shift, true);
        return true;
    }
    moveCursor({r, c, r, c}, Cause::User);
    return true;
}

bool FlexGrid::keyDownAction(std::int16_t keyCode, std::int16_t shift) {
    if (isMoveKey(keyCode)) return keyMove(keyCode, shift);
    if (keyCode == kKeyF2 && s_.editable != kEditNone) return openEditor(kOpenSelectAll);
    return false;
}

void FlexGrid::keyPressAction(std::int16_t keyAscii) {
    if (s_.editable == kEditNone || editing_ || !hasFocus()) return;
    if (keyAscii == kKeyReturn) {
        openEditor(kOpenSelectAll);
        return;
    }
    if (keyAscii == kKeySpace && hasCheckBox(s_.row, s_.col)) {
        toggleCheck(s_.row, s_.col);
        return;
    }
    if (keyAscii >= 32 || keyAscii < 0) {
        // Also true when a BeforeEdit handler has opened the editor itself; the character then
        // goes into that editor.
        if (!openEditor(kOpenReplace)) return;
        std::int16_t typed = keyAscii;
        // The character that opens the editor passes through KeyPressEdit like later ones in
        // keyInput, so a handler can change it. Setting it to 0 drops the character but leaves the
        // editor open and empty.
        KeyPressEdit(editRow_, editCol_, typed);
        if (typed != 0 && editing_) insertEditChar(typed);
    }
}

// ---- Mouse ------------------------------------------------------------------

void FlexGrid::trackMouse(float x, float y) {
    mouseRow_ = rowAt(y);
    mouseCol_ = colAt(x);
}

void FlexGrid::mouseDownAction(std::int16_t button, std::int16_t shift, float x, float y) {
    std::int32_t r = rowAt(y);
    std::int32_t c = colAt(x);
    if (!(button & kLeftButton) || r < 0 || c < 0) return;
    if (r < s_.fixedRows || c < s_.fixedCols) {
        // A click on a fixed cell commits the edit but moves neither the cursor nor the selection.
        closeEditor();
        return;
    }
    // Must be noted before the move, since afterwards the clicked cell is the current one in any
    // case. It makes the first click select a cell and the next one open its editor.
    bool wasCurrent = r == s_.row && c == s_.col;
    bool listBox = s_.selectionMode == kSelListBox;
    if (listBox && wasCurrent) {
        std::vector<bool> before = selectionFlags();
        applyListSelection(r, shift, false);
        // The cursor does not move here, so moveCursor is not called and SelChange has to be
        // raised by hand, and only if a flag really changed.
        if (selectionFlags() != before) SelChange();
    } else if (listBox) {
        if (!moveWithListSelection(r, c, shift, false)) return;
    } else if (!moveCursor({r, c, r, c}, Cause::User)) {
        return;
    }
    if (s_.row != r || s_.col != c) return;  // a handler moved the cursor elsewhere
    CellBox box = cellRect(r, c);
    // The strip at the cell's left edge toggles the box even on the click that first brings the
    // cursor there. Opening the editor takes a cell that was current before and the
    // kEditKeyboardMouse setting.
    if (s_.editable != kEditNone && hasCheckBox(r, c) && x < box.left + kCheckBoxTwips) {
        toggleCheck(r, c);
    } else if (wasCurrent && s_.editable == kEditKeyboardMouse && !editing_) {
        openEditor(kOpenSelectAll);
    }
}

void FlexGrid::userResizeColumn(std::int32_t c, std::int32_t newWidth) {
    if (!(s_.allowUserResizing & kResizeColumns) || c < 0 || c >= cols()) return;
    std::int16_t cancel = 0;
    // A row of -1 marks a column resize, and userResizeRow passes -1 as the column in turn. Only
    // resizing by the user raises these events; setColWidth and setRowHeight do not.
    BeforeUserResize(-1, c, cancel);
    if (cancel) return;
    // Dragging past the column's left edge gives a negative width, which is stored as 0.
    model_.setColWidth(c, std::max(newWidth, 0));
    changed("ColWidth");
    AfterUserResize(-1, c);
}

void FlexGrid::userResizeRow(std::int32_t r, std::int32_t newHeight) {
    if (!(s_.allowUserResizing & kResizeRows) || r < 0 || r >= rows()) return;
    std::int16_t cancel = 0;
    BeforeUserResize(r, -1, cancel);
    if (cancel) return;
    model_.setRowHeight(r, std::max(newHeight, 0));
    changed("RowHeight");
    AfterUserResize(r, -1);
}

void FlexGrid::userScroll(std::int32_t newTop, std::int32_t newLeft) {
    setScroll(newTop, newLeft);
}

// ---- Other ------------------------------------------------------------------

void FlexGrid::clear(int where, int what) {
    // Any other value of where covers the whole grid, fixed rows and columns included. The
    // argument what goes to the model unchanged.
    CellRange range{0, 0, rows() - 1, cols() - 1};
    if (where == kClearScrollable) range = {s_.fixedRows, s_.fixedCols, rows() - 1, cols() - 1};
    if (where == kClearSelection) range = {s_.row, s_.col, s_.rowSel, s_.colSel};
    model_.clear(range, what);
    changed("Cell");
}

void FlexGrid::setSort(int how) {
    // Other sort orders are ignored without an error. The rows from Row to RowSel are passed on
    // together with the cursor's column, so the caller sets the selection first.
    if (how != kSortStringAscending) return;
    model_.sortRows(s_.row, s_.rowSel, s_.col);
    changed("Cell");
}

void FlexGrid::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void FlexGrid::restoreDesign() {
    Control::restoreDesign();
    // Brings back the options together with the cursor and scroll position saved with them; model_
    // is not touched here. An open editor is dropped without events, and with the anchor at -1 the
    // next Shift selection starts from the cursor row.
    s_ = design_;
    editing_ = false;
    mouseRow_ = -1;
    mouseCol_ = -1;
    listAnchor_ = -1;
}

}  // namespace forms
