#pragma once
// The flex grid: a GridModel with a cursor, a selection, a cell editor, scrolling and
// the events of the original grid in the original order.
//
// Cursor moves (Row, Col, Select by code, keys, clicks) raise, when the cell really
// changes: BeforeRowColChange (cancellable), LeaveCell, the move, EnterCell,
// RowColChange, SelChange. Moves by code raise them on a disabled grid too. An open
// editor closes first (ValidateEdit, AfterEdit) before BeforeRowColChange.
// Rows, Cols, AddItem, RemoveItem and Clear raise nothing and clamp the cursor.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Event.h"
#include "platform/forms/GridModel.h"

namespace forms {

// A cell's rectangle in twips, relative to the grid's own top-left corner.
struct CellBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

enum GridEditable : int { kEditNone = 0, kEditKeyboard = 1, kEditKeyboardMouse = 2 };
enum GridSelectionMode : int { kSelFree = 0, kSelByRow = 1, kSelByColumn = 2, kSelListBox = 3 };
enum GridHighLight : int { kHighLightNever = 0, kHighLightAlways = 1, kHighLightWithFocus = 2 };
enum GridScrollBars : int {
    kScrollNone = 0,
    kScrollHorizontal = 1,
    kScrollVertical = 2,
    kScrollBoth = 3
};
enum GridResizing : int { kResizeNone = 0, kResizeColumns = 1, kResizeRows = 2, kResizeBoth = 3 };
enum GridSort : int { kSortNone = 0, kSortStringAscending = 7 };

class FlexGrid : public Control {
  public:
    // Frame drawn around the cells, and the width of a cell's check box area.
    static constexpr int kBorderTwips = 30;
    static constexpr int kScrollBarTwips = 240;
    static constexpr int kCheckBoxTwips = 255;

    FlexGrid(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    FlexGrid(Form& form, std::string name, std::int16_t index = kNoIndex)
        : FlexGrid(form, nullptr, std::move(name), index) {}

    std::string_view typeName() const override { return "FlexGrid"; }
    bool canTakeFocus() const override { return true; }
    bool wantsKey(std::int16_t keyCode) const override {
        return keyCode == kKeyReturn || (keyCode == kKeyEscape && editing_);
    }

    // ---- Size.
    std::int32_t rows() const { return model_.rows(); }
    void setRows(std::int32_t n);
    std::int32_t cols() const { return model_.cols(); }
    void setCols(std::int32_t n);
    std::int32_t fixedRows() const { return s_.fixedRows; }
    void setFixedRows(std::int32_t n);
    std::int32_t fixedCols() const { return s_.fixedCols; }
    void setFixedCols(std::int32_t n);
    std::int32_t rowHeight(std::int32_t r) const { return model_.rowHeight(r); }
    void setRowHeight(std::int32_t r, std::int32_t twips);
    std::int32_t colWidth(std::int32_t c) const { return model_.storedColWidth(c); }
    void setColWidth(std::int32_t c, std::int32_t twips);
    bool colHidden(std::int32_t c) const { return model_.colHidden(c); }
    void setColHidden(std::int32_t c, bool hidden);

    // ---- Content.
    const std::string& textMatrix(std::int32_t r, std::int32_t c) const {
        return model_.text(r, c);
    }
    void setTextMatrix(std::int32_t r, std::int32_t c, std::string_view text);
    // Row r's texts from column firstCol on, moved in, with one change notice
    // for the row: a month of rows is filled without a copy and a notice per cell.
    void setRowTexts(std::int32_t r, std::int32_t firstCol, std::span<std::string> texts);
    // Row r's cells in the maker's columns are made when first read, written
    // or drawn (GridModel::setRowMaker), with the change notice of a fill
    // while the grid draws (turning the drawing on gives it otherwise).
    void setRowMaker(GridModel::RowMaker maker, std::int32_t firstCol, std::int32_t lastCol) {
        model_.setRowMaker(std::move(maker), firstCol, lastCol);
    }
    void setRowPending(std::int32_t r);
    const std::string& text() const { return model_.text(s_.row, s_.col); }
    void setText(std::string_view text);
    double valueMatrix(std::int32_t r, std::int32_t c) const { return model_.value(r, c); }
    std::int32_t rowData(std::int32_t r) const { return model_.rowData(r); }
    void setRowData(std::int32_t r, std::int32_t value) { model_.setRowData(r, value); }
    const std::string& formatString() const { return s_.formatString; }
    void setFormatString(std::string_view format);
    void addItem(std::string_view tabText, std::int32_t at = -1);
    void removeItem(std::int32_t r);

    // ---- Cells. r2 and c2 of -1 mean the first corner.
    std::int32_t cell(CellProp prop, std::int32_t r1, std::int32_t c1) const;
    std::string cellText(std::int32_t r1, std::int32_t c1) const { return model_.text(r1, c1); }
    void setCell(CellProp prop, std::int32_t r1, std::int32_t c1, std::int32_t r2, std::int32_t c2,
                 std::int32_t value);
    void setCellText(std::int32_t r1, std::int32_t c1, std::int32_t r2, std::int32_t c2,
                     std::string_view text);
    Color cellForeColor() const { return model_.cellInt(CellProp::ForeColor, s_.row, s_.col); }
    void setCellForeColor(Color c) { fillSelection(CellProp::ForeColor, c); }
    Color cellBackColor() const { return model_.cellInt(CellProp::BackColor, s_.row, s_.col); }
    void setCellBackColor(Color c) { fillSelection(CellProp::BackColor, c); }
    int fillStyle() const { return s_.fillStyle; }
    void setFillStyle(int style) { s_.fillStyle = style; }
    const GridModel& model() const { return model_; }

    // ---- Look.
    int colAlignment(std::int32_t c) const { return model_.colAlignment(c); }
    void setColAlignment(std::int32_t c, int alignment);
    int fixedAlignment(std::int32_t c) const { return model_.fixedAlignment(c); }
    void setFixedAlignment(std::int32_t c, int alignment);
    Color backColorFixed() const { return s_.backColorFixed; }
    void setBackColorFixed(Color c);
    int gridLines() const { return s_.gridLines; }
    void setGridLines(int v);
    int scrollBars() const { return s_.scrollBars; }
    void setScrollBars(int v);
    bool extendLastCol() const { return s_.extendLastCol; }
    void setExtendLastCol(bool v);
    int allowUserResizing() const { return s_.allowUserResizing; }
    void setAllowUserResizing(int v) { s_.allowUserResizing = v; }
    int highLight() const { return s_.highLight; }
    void setHighLight(int v);
    bool redraw() const { return s_.redraw; }
    void setRedraw(bool v);

    // ---- Cursor.
    std::int32_t row() const { return s_.row; }
    void setRow(std::int32_t r);
    std::int32_t col() const { return s_.col; }
    void setCol(std::int32_t c);
    std::int32_t rowSel() const { return s_.rowSel; }
    void setRowSel(std::int32_t r);
    std::int32_t colSel() const { return s_.colSel; }
    void setColSel(std::int32_t c);
    void select(std::int32_t r, std::int32_t c, std::int32_t r2 = -1, std::int32_t c2 = -1);
    std::int32_t topRow() const { return s_.topRow; }
    void setTopRow(std::int32_t r);
    std::int32_t leftCol() const { return s_.leftCol; }
    void setLeftCol(std::int32_t c);
    std::int32_t bottomRow() const;  // the last fully visible row
    std::int32_t rightCol() const;   // the last fully visible column
    std::int32_t mouseRow() const { return mouseRow_; }
    std::int32_t mouseCol() const { return mouseCol_; }
    CellBox cellRect(std::int32_t r, std::int32_t c) const;
    // The cell under a point of the grid, or -1.
    std::int32_t rowAt(float y) const;
    std::int32_t colAt(float x) const;

    // ---- Editing.
    int editable() const { return s_.editable; }
    void setEditable(int v) { s_.editable = v; }
    // Opens the editor on the current cell (raising BeforeEdit), whatever Editable says,
    // its text selected as Enter, F2 and a click on the current cell open it.
    void editCell();
    bool isEditing() const { return editing_; }
    const std::string& editText() const {
        return editing_ ? editText_ : model_.text(s_.row, s_.col);
    }
    // The program's text for the open editor, selected whole as an opening's.
    void setEditText(std::string_view text);
    // True while the editor's whole text is selected, so that the next
    // character typed replaces it rather than being added to it.
    bool editTextSelected() const { return editing_ && editSelectAll_; }
    std::int32_t editMaxLength() const { return s_.editMaxLength; }
    void setEditMaxLength(std::int32_t chars) { s_.editMaxLength = chars; }

    // ---- Selection.
    int selectionMode() const { return s_.selectionMode; }
    void setSelectionMode(int mode) { s_.selectionMode = mode; }
    bool isSelected(std::int32_t r) const { return model_.isSelected(r); }
    void setIsSelected(std::int32_t r, bool selected) { model_.setSelected(r, selected); }
    std::int32_t selectedRows() const;

    // ---- Other.
    void clear(int where = kClearEverywhere, int what = kClearEverything);
    void setSort(int how);

    // ---- Events (besides the common ones of Control).
    Event<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int16_t&> BeforeRowColChange;
    Event<> LeaveCell;
    Event<> EnterCell;
    Event<> RowColChange;
    Event<> SelChange;
    Event<std::int32_t, std::int32_t, std::int16_t&> BeforeEdit;  // Row, Col, Cancel
    Event<std::int32_t, std::int32_t, std::int16_t&, std::int16_t> KeyDownEdit;
    Event<std::int32_t, std::int32_t, std::int16_t&> KeyPressEdit;
    Event<std::int32_t, std::int32_t, std::int16_t&, std::int16_t> KeyUpEdit;
    Event<> ChangeEdit;
    Event<std::int32_t, std::int32_t, std::int16_t&> ValidateEdit;
    Event<std::int32_t, std::int32_t> AfterEdit;
    Event<std::int32_t, std::int32_t, std::int32_t, std::int32_t> AfterScroll;
    Event<std::int32_t, std::int32_t, std::int16_t&> BeforeUserResize;  // Row, Col, Cancel
    Event<std::int32_t, std::int32_t> AfterUserResize;

    // ---- User input (forms::input, the grid helpers of GridInput.h and the Qt backend).
    // After MouseDown: an open editor closes, the cursor moves, then a check box toggles
    // or the editor opens on the cell that was already current.
    void mouseDownAction(std::int16_t button, std::int16_t shift, float x, float y) override;
    // The user drags a column (or row) border to a new size.
    void userResizeColumn(std::int32_t c, std::int32_t newWidth);
    void userResizeRow(std::int32_t r, std::int32_t newHeight);
    // The user scrolls with the scroll bars.
    void userScroll(std::int32_t newTop, std::int32_t newLeft);

    // While the editor is open a key raises KeyDownEdit, the editor's action,
    // KeyPressEdit and the edit, KeyUpEdit, instead of the grid's own key events.
    // KeyPressEdit comes even when KeyDownEdit zeroed Enter and moved the cursor.
    bool keyInput(std::int16_t keyCode, std::int16_t shift, std::int16_t keyAscii) override;
    // The grid's own key actions after KeyDown / KeyPress.
    bool keyDownAction(std::int16_t keyCode, std::int16_t shift) override;
    void keyPressAction(std::int16_t keyAscii) override;

    void saveDesign() override;
    void restoreDesign() override;

  protected:
    // A new size keeps the scroll position inside the last full page, silently.
    void sizeChanged() override { clampAfterResize(); }

  private:
    struct Cursor {
        std::int32_t row, col, rowSel, colSel;
        bool operator==(const Cursor&) const = default;
    };
    enum class Cause { Code, User };

    // Closes the editor: ValidateEdit, the text into the cell, AfterEdit. False when
    // ValidateEdit cancelled (the editor stays open).
    bool closeEditor();
    void cancelEditor();
    bool openEditor(int how);
    bool moveCursor(Cursor target, Cause cause);
    void scrollIntoView(std::int32_t r, std::int32_t c);
    void setScroll(std::int32_t top, std::int32_t left);
    void clampAfterResize();
    std::int32_t clampRow(std::int32_t r) const;
    std::int32_t clampCol(std::int32_t c) const;
    std::int32_t maxTopRow() const;
    std::int32_t maxLeftCol() const;
    std::int32_t clientWidth() const;
    std::int32_t clientHeight() const;
    std::int32_t fixedHeight() const;
    std::int32_t fixedWidth() const;
    void fillSelection(CellProp prop, std::int32_t value);
    bool toggleCheck(std::int32_t r, std::int32_t c);
    bool hasCheckBox(std::int32_t r, std::int32_t c) const;
    void applyListSelection(std::int32_t r, std::int16_t shift, bool byKeyboard);
    std::vector<bool> selectionFlags() const;
    bool moveWithListSelection(std::int32_t r, std::int32_t c, std::int16_t shift, bool byKeyboard);
    bool keyMove(std::int16_t keyCode, std::int16_t shift);
    bool editorKeyAction(std::int16_t keyCode, std::int16_t shift);
    void trackMouse(float x, float y);
    void insertEditChar(std::int16_t keyAscii);

    // Everything the design restores at unload.
    struct State {
        GridModel model;
        std::string formatString;
        std::int32_t fixedRows = 1, fixedCols = 1;
        std::int32_t row = 1, col = 1, rowSel = 1, colSel = 1;
        std::int32_t topRow = 1, leftCol = 1;
        int fillStyle = 0;
        Color backColorFixed = kButtonFace;
        int gridLines = 1;
        int scrollBars = kScrollBoth;
        bool extendLastCol = false;
        int allowUserResizing = kResizeNone;
        int highLight = kHighLightAlways;
        bool redraw = true;
        int editable = kEditNone;
        std::int32_t editMaxLength = 0;
        int selectionMode = kSelFree;
    };
    State s_;
    State design_;
    GridModel& model_ = s_.model;

    std::int32_t mouseRow_ = -1, mouseCol_ = -1;
    std::int32_t listAnchor_ = -1;
    bool editing_ = false;
    bool editSelectAll_ = false;
    std::string editText_;
    std::string editOriginal_;
    std::int32_t editRow_ = -1, editCol_ = -1;
};

}  // namespace forms
