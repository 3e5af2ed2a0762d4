// Entering a cell of the grid: what each column opens when the cursor lands
// on it, the read-only lines, the pre-filled dates, the step to the next or
// previous cell, the double click, the mouse on the use-by column and the
// category check when the cursor leaves the 費目 cell.
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouHooks.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "entry/basCellEntry.h"
#include "entry/basNarabi.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "shell/Notify.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"
#include "shell/frmCal.h"
#include "shell/frmMain.h"
#include "shell/frmNumpad.h"

namespace bankbook {

namespace {

constexpr const char* kKyuyoLocked =
    "給与明細票で転記したデータは変更できません\r\r消しゴムボタンで行削除するか、給与明細票で変更し"
    "てください";
constexpr const char* kSettlementLocked =
    "[口座・通帳]では変更できない内容です。\r\n\r\n金額欄をクリックすると[クレジット支払い明細]を"
    "表示します。";
constexpr const char* kTransferHimokuLocked =
    "口座振替の費目は書き換えできません。\r\n行削除してから書き換えてください。";

// Such a line is locked in this window except for its Sisyutu cell, which can open the card
// statement.
bool isSettlement(const SuitouLine& line) {
    return line.kind == 2 && line.code1 == 7;
}

// Falls back to the form itself, so callers get a usable window even when there is no main window.
forms::Form& ownerWindow(forms::Form& self) {
    return shell::gFrmMain != nullptr ? static_cast<forms::Form&>(*shell::gFrmMain) : self;
}

}  // namespace

void frmSuitouK::connectEntryEvents() {
    entry::ConnectCellEntry({grdSuitou, cboInput, txtHimoku, TimCboInput, TimCboInput2, mInputText},
                            *this);
    // Keys released inside the cell editor go to the same handler as those released on the grid;
    // the row and column are dropped because that handler does not take them.
    grdSuitou.KeyUpEdit.connect(
        [this](int32_t, int32_t, int16_t& k, int16_t s) { grdSuitou_KeyUp(k, s); });
    // The order matters: a key the calculator takes must not reach Form_KeyDown as well, or it
    // would act twice.
    KeyDown.connect([this](int16_t& k, int16_t s) {
        // Keys typed while the calculator is up for the grid are the calculator's.
        if (activeControl() == &grdSuitou && shell::theNumpad().TakeKeyDown(*this, k, s)) return;
        Form_KeyDown(k, s);
    });
    KeyPress.connect([this](int16_t& ascii) {
        if (activeControl() == &grdSuitou) shell::theNumpad().TakeKeyPress(*this, ascii);
    });
    KeyUp.connect([this](int16_t& k, int16_t s) { Form_KeyUp(k, s); });
    cmdZei.Click.connect([this] { cmdZei_Click(); });
}

// ---- Lines of the rows --------------------------------------------------------------

int32_t frmSuitouK::CurrentLineIndex() const {
    // Lines are numbered from 1, and 0 means no line. The heading row, a row out of range, an
    // unbound row and row data beyond mLineCnt all give 0, so callers need only one test.
    const int32_t row = grdSuitou.row();
    if (row <= 0 || row >= grdSuitou.rows()) return 0;
    const auto i = grdSuitou.rowData(row);
    return i > 0 && i <= mLineCnt ? i : int16_t{0};
}

// The pointer leads into mLines, which BindRowLine may resize. Bind the row first and fetch the
// pointer afterwards; one held across a bind may dangle.
SuitouLine* frmSuitouK::CurrentLine() {
    const int32_t i = CurrentLineIndex();
    return i > 0 ? &mLines[static_cast<std::size_t>(i)] : nullptr;
}

// mSubLines runs parallel to mLines, so the same index finds both halves of a row, and the same
// limit on keeping the pointer applies.
SuitouSubLine* frmSuitouK::CurrentSubLine() {
    const int32_t i = CurrentLineIndex();
    return i > 0 ? &mSubLines[static_cast<std::size_t>(i)] : nullptr;
}

void frmSuitouK::BindRowLine(int32_t row) {
    if (row <= 0 || row >= grdSuitou.rows() || grdSuitou.rowData(row) != 0) return;
    mLines.resize(static_cast<std::size_t>(mLineCnt) + 2);
    mSubLines.resize(static_cast<std::size_t>(mLineCnt) + 2);
    ++mLineCnt;
    SuitouLine& line = mLines[static_cast<std::size_t>(mLineCnt)];
    line = SuitouLine{};
    data::ClearSuitouLine(line);
    // Set after ClearSuitouLine so that the clearing cannot overwrite it.
    line.rowState = 2;
    mSubLines[static_cast<std::size_t>(mLineCnt)] = SuitouSubLine{};
    grdSuitou.setRowData(row, mLineCnt);
}

// Returns 0 for money in, 1 for money out and 2 while undecided, which covers both a missing line
// and one whose code1 is still 0.
int16_t frmSuitouK::GetLineDirection(int32_t lineIndex) const {
    if (lineIndex <= 0 || lineIndex > mLineCnt) return 2;
    const SuitouLine& line = mLines[static_cast<std::size_t>(lineIndex)];
    if (line.code1 == 0) return 2;
    return IsMoneyIn(line) ? 0 : 1;
}

void frmSuitouK::MoveNextCell(int32_t col, int32_t row) {
    entry::NextGridCell(grdSuitou, col, row);
}

void frmSuitouK::MovePrevCell(int32_t col, int32_t row) {
    entry::PrevGridCell(grdSuitou, col, row);
}

// ---- Overlays --------------------------------------------------------------------------

void frmSuitouK::FocusGrid() {
    if (visible() && grdSuitou.effectivelyVisible() && grdSuitou.effectivelyEnabled() &&
        !grdSuitou.hasFocus())
        grdSuitou.setFocus();
}

// The editor takes the keys at once: the list that had them may just have
// been hidden by the commit that moved here.
void frmSuitouK::OpenCellEditor() {
    // The cell visited before may have left the grid at kEditNone, so editing is allowed again
    // before the editor is opened.
    grdSuitou.setEditable(forms::kEditKeyboardMouse);
    FocusGrid();
    grdSuitou.editCell();
}

void frmSuitouK::PlaceCellFrame() {
    entry::SetCellShape(grdSuitou, shaWaku);
    if (cmdZei.visible()) entry::SetCellButton(grdSuitou, cmdZei);
}

// The tax button stands at an amount cell the line's amount may go into.
void frmSuitouK::ShowTaxButton(int32_t col, const SuitouLine& line) {
    // Undecided lines (2) get the button in both amount columns. A line going out (1) gets it only
    // in Sisyutu, and one coming in (0) only in Syunyu.
    const int16_t side = GetLineDirection(CurrentLineIndex());
    const bool zei =
        !isSettlement(line) && line.kyuyoFlg == 0 &&
        ((IsCol(col, Col::Syunyu) && side != 1) || (IsCol(col, Col::Sisyutu) && side != 0));
    // Visibility is settled first because PlaceCellFrame positions the button only while it is
    // visible.
    cmdZei.setVisible(zei);
    PlaceCellFrame();
}

// ---- The cursor lands on a cell ----------------------------------------------------------

void frmSuitouK::grdSuitou_RowColChange() {
    // Common entry point for a cursor move: it skips hidden columns, binds the row to a line,
    // turns away locked payroll lines, lets EnterKouzaCell open what the column needs, and then
    // places the frame and tax button.
    if (!grdSuitou.enabled() || mRowOpBusy == 1) return;
    const int32_t row = grdSuitou.row();
    const int32_t col = grdSuitou.col();
    if (row < 0) return;
    // The cursor may not rest on a hidden column. It goes on in the direction of travel, backwards
    // when mCboLeftKey is -1 and forwards otherwise, and nothing is opened for the hidden cell.
    if (ColHidden(col)) {
        if (mCboLeftKey == -1) {
            MovePrevCell(col, row);
        } else {
            MoveNextCell(col, row);
        }
        return;
    }
    grdSuitou.setHighLight(forms::kHighLightAlways);
    if (IsSearchOpen()) return;
    shell::gSubForms->AllHide("");
    if (row == 0) return;
    // Has to precede CurrentLine, which would find no line for a blank row.
    BindRowLine(row);
    const SuitouLine* line = CurrentLine();
    if (line == nullptr) return;
    bool enter = true;
    // EnterKouzaCell is skipped here because it shows the same message itself, even during a move.
    // Column 0 and moves in progress stay silent, so stepping across a locked line does not stop
    // at each cell.
    if (mInputMode == 0 && line->kyuyoFlg != 0) {
        cboInput.setVisible(false);
        cmdZei.setVisible(false);
        grdSuitou.setEditable(forms::kEditNone);
        if (col != 0 && !Moving()) shell::FncMsgBox(kKyuyoLocked, 0, "");
        enter = false;
    }
    if (enter) EnterKouzaCell(col, row);
    // EnterKouzaCell may have moved the cursor on or changed the lines. The button is shown only
    // if the cursor is still on this cell, and the line is fetched afresh.
    if (mInputMode == 0 && grdSuitou.row() == row && grdSuitou.col() == col) {
        line = CurrentLine();
        if (line != nullptr) ShowTaxButton(col, *line);
        if (line != nullptr && line->kyuyoFlg != 0) FocusGrid();
    }
    refresh();
}

void frmSuitouK::EnterKouzaCell(int32_t col, int32_t row) {
    // OfferList may have started this timer for the cell just left; it must not go off over the
    // new one.
    TimCboInput.setEnabled(false);
    BindRowLine(row);
    const int32_t lineIndex = CurrentLineIndex();
    const SuitouLine* found = CurrentLine();
    if (found == nullptr) return;
    const SuitouLine& line = *found;
    // With mInputMode other than 0 the caller does not filter payroll lines, so this test catches
    // them.
    if (line.kyuyoFlg != 0 && col != 0) {
        shell::FncMsgBox(kKyuyoLocked, 0, "");
        return;
    }
    if (isSettlement(line)) {
        // Works in either input mode, since it stands before the mInputMode test. When no credit
        // entry is found for the code, the cell goes on to ordinary amount entry in mode 0.
        if (IsCol(col, Col::Sisyutu) && FncCreditExists(line.creditCode)) {
            grdSuitou.setEditable(forms::kEditNone);
            cmdZei.setVisible(false);
            OpenCardStatement(line);
            return;
        }
        if (!IsCol(col, Col::Sisyutu)) {
            if (col > 0) {
                cboInput.setVisible(false);
                shell::FncMsgBox(kSettlementLocked, 0, "");
            }
            return;
        }
    }
    // Opens nothing and says nothing; the explanation comes from a double click, which shows
    // kTransferHimokuLocked.
    if (IsTransferLine(line) && IsCol(col, Col::Himoku)) return;
    // The cell editors and lists below belong to mode 0 only; in mode 1 a line is edited through
    // the dialog opened by a double click.
    if (mInputMode != 0) return;
    cboInput.setVisible(false);
    if (col == 0 || IsCol(col, Col::Zandaka)) {
        grdSuitou.setEditable(forms::kEditNone);
        FocusGrid();
    } else if (IsCol(col, Col::Tuki) || IsCol(col, Col::Hiduke)) {
        PrefillDateCell(col, row);
    } else if (IsCol(col, Col::Himoku)) {
        // The last argument is an empty function unless mHimokuDisp is 1, so the category list
        // window is offered only with that setting.
        EnterCategoryCell(grdSuitou, cboInput, txtHimoku, col, row,
                          [] { shell::gSubForms->AllHide(""); },
                          mHimokuDisp != 1 ? std::function<void()>() : [this] {
                              shell::gHimokuNotify.reset();
                              shell::gHimokuNotify->Add(*this);
                              cashbook::suitouHooks().showHimokuList(ownerWindow(*this));
                          });
    } else if (IsCol(col, Col::Syunyu) || IsCol(col, Col::Sisyutu)) {
        EnterAmountCell(col, row, line);
    } else if (IsCol(col, Col::Kouza)) {
        shell::gSubForms->AllHide("");
        EnterKouzaColumn(col, line);
    } else if (IsCol(col, Col::Kounyu) || IsCol(col, Col::PackSu)) {
        // With gCalcFlg set, the calculator opens with the cell's present text and the column's
        // own length limit; otherwise the figure is typed in the cell.
        if (shell::gCalcFlg != 0) {
            OpenCalculator(col, grdSuitou.textMatrix(row, col), NumberCellLimit(col));
        } else {
            OpenCellEditor();
        }
    } else if (IsCol(col, Col::Tani) || IsCol(col, Col::Pack)) {
        OfferList(col, 0, true);
    } else if (IsCol(col, Col::Bikou)) {
        shell::gSubForms->AllHide("");
        OfferList(col, 0, true);
    } else if (IsCol(col, Col::Kigen)) {
        EnterKigenCell(line, lineIndex);
    }
}

void frmSuitouK::PrefillDateCell(int32_t col, int32_t row) {
    const int32_t tukiCol = ColOf(Col::Tuki);
    const int32_t hiCol = ColOf(Col::Hiduke);
    std::string tuki = grdSuitou.textMatrix(row, tukiCol);
    std::string hi = grdSuitou.textMatrix(row, hiCol);
    // The list index counts from 0 and the value passed on from 1, so the first entry gives 1.
    const auto k = static_cast<int16_t>(cboDate(0).listIndex() + 1);
    const bool monthCell = IsCol(col, Col::Tuki);
    entry::PrefillDateCells(k, monthCell, rt::Today(), tuki, hi);
    // Both cells are written back whichever was entered, and before the editor opens, so that it
    // starts on the filled-in text.
    grdSuitou.setTextMatrix(row, tukiCol, tuki);
    grdSuitou.setTextMatrix(row, hiCol, hi);
    OpenCellEditor();
}

void frmSuitouK::EnterAmountCell(int32_t col, int32_t row, const SuitouLine& line) {
    // Only direction 1 makes Sisyutu the line's own column; 0 and 2 both give Syunyu. For a bound
    // line, 2 goes together with categorised being false, as both come from code1 being 0.
    PickListBook::EnterAmountCell(
        {
            .grid = grdSuitou,
            .categorised = line.code1 != 0,
            .ownColumn = GetLineDirection(CurrentLineIndex()) == 1 ? ColOf(Col::Sisyutu)
                                                                   : ColOf(Col::Syunyu),
            .previousCell = [this](int32_t c, int32_t r) { MovePrevCell(c, r); },
            .nextCell = [this](int32_t c, int32_t r) { MoveNextCell(c, r); },
            .openCalculator =
                [this](int32_t c, const std::string& figures) {
                    OpenCalculator(c, figures, NumberCellLimit(c));
                },
            .openEditor = [this] { OpenCellEditor(); },
        },
        col, row);
}

void frmSuitouK::OpenCalculator(int32_t col, const std::string& value, int16_t length) {
    shell::gSubForms->AllHide("");
    // Remembers which column the calculator was opened for; grdSuitou_MouseUp hands it on as well.
    mCalcCol = static_cast<int16_t>(col);
    entry::LeaveCellToFigures(*this, grdSuitou);
    shell::ShowNumpad(*this, value, length);
    // Beside the cell it fills, not over the lines above it.
    const forms::CellBox cell = grdSuitou.cellRect(grdSuitou.row(), col);
    shell::PlaceNumpadBeside(grdSuitou, cell.left, cell.top, cell.width, cell.height);
}

void frmSuitouK::EnterKouzaColumn(int32_t col, const SuitouLine& line) {
    if (IsTransferLine(line)) {
        // The pair of a transfer is chosen in the transfer window.
        PlaceCellFrame();
        cmdZei.setVisible(false);
        grdSuitou.setEditable(forms::kEditNone);
        OpenTransferPicker(line);
        return;
    }
    // With mKouzaCode set, the column is read-only, so a line cannot be given another account
    // here.
    if (mKouzaCode != 0) {
        grdSuitou.setEditable(forms::kEditNone);
        return;
    }
    // List kind 1 needs both conditions: kind 2 with code1 3 gives 1, while kind 1 with code1 3
    // gives 0.
    const int16_t kind = line.kind == 2 && (line.code1 == 3 || line.code1 == 4) ? 1 : 0;
    OfferList(col, kind, true);
}

// The grid's own editor is shut off first, then the list is placed over the cell, filled from its
// text and focused. The timer starts last, when the list is ready.
void frmSuitouK::OfferList(int32_t col, int16_t listKind, bool dropDown) {
    grdSuitou.setEditable(forms::kEditNone);
    PlaceInputList();
    FillInputList(col, grdSuitou.textMatrix(grdSuitou.row(), col), listKind, 0);
    if (cboInput.effectivelyVisible() && cboInput.effectivelyEnabled()) cboInput.setFocus();
    if (dropDown) TimCboInput.setEnabled(true);
}

// Without a code1 the cell is locked. A kind 1 line with a date opens the editor, but while the
// cursor is moving it only becomes editable, as do lines of other kinds. A kind 1 line without a
// date goes straight to the date picker. lineIndex must be a bound line's number.
void frmSuitouK::EnterKigenCell(const SuitouLine& line, int32_t lineIndex) {
    const SuitouSubLine& sub = mSubLines[static_cast<std::size_t>(lineIndex)];
    if (line.code1 == 0) {
        grdSuitou.setEditable(forms::kEditNone);
    } else if (line.kind == 1 && sub.useByDate != 0 && !Moving()) {
        OpenCellEditor();
    } else if (sub.useByDate != 0 || line.kind != 1) {
        grdSuitou.setEditable(forms::kEditKeyboardMouse);
    } else {
        // Tells grdSuitou_DblClick to show the date picker; with 0 it would only focus the grid.
        // That handler sets the flag back to 0.
        mKeyMoveFlg = -1;
        grdSuitou_DblClick();
        return;
    }
    FocusGrid();
}

// ---- Double click and mouse ----------------------------------------------------------------

void frmSuitouK::grdSuitou_DblClick() {
    const int32_t row = grdSuitou.row();
    const int32_t col = grdSuitou.col();
    if (row <= 0) return;
    BindRowLine(row);
    const int32_t lineIndex = CurrentLineIndex();
    SuitouLine* line = CurrentLine();
    if (line == nullptr) return;
    const bool kigen = IsCol(col, Col::Kigen);
    if (mInputMode == 1) {
        // A use-by cell on a kind 1 line switches to direct input instead of opening the dialog,
        // provided the last click left the flag at 0.
        if (kigen && line->kind == 1 && mKeyMoveFlg == 0) {
            entry::EnterAsDirectInput(mInputMode, *this, shaWaku);
            return;
        }
        cboInput.setVisible(false);
        if (col == 0 || isSettlement(*line) || line->kyuyoFlg != 0) return;
        // Tested before the other windows are closed and the main window is disabled; otherwise
        // the main window would be left disabled with no dialog to return from.
        if (!kouzaHooks().showSuitouDialog) return;
        shell::gSubForms->AllClose(mKey);
        mSetteiDisp = -1;
        if (shell::gFrmMain != nullptr) shell::gFrmMain->setEnabled(false);
        shell::SetModalFlag(1);
        kouzaHooks().showSuitouDialog(*this, *line, mSubLines[static_cast<std::size_t>(lineIndex)],
                                      mKouzaCode, mKikanFrom, mKikanTo);
        return;
    }
    if (kigen) {
        // The flag is -1 when EnterKigenCell or the mouse handler asked for the picker. It is
        // cleared below in either case, so one request opens it once.
        if (line->kind == 1 && mKeyMoveFlg == -1) {
            shell::ShowCal(*this, line->date, shell::gFrmMain);
        } else {
            FocusGrid();
        }
        mKeyMoveFlg = 0;
    } else if (IsCol(col, Col::Himoku) && IsTransferLine(*line)) {
        cboInput.setVisible(false);
        shell::FncMsgBox(kTransferHimokuLocked, 0, "");
    } else if (col != 0 && !cboInput.visible()) {
        grdSuitou_RowColChange();
    }
}

void frmSuitouK::grdSuitou_MouseDown(int16_t, int16_t, float, float) {
    if (grdSuitou.mouseCol() == 0) cboInput.setVisible(false);
    grdSuitou.setHighLight(forms::kHighLightAlways);
    // Cleared at each press so that an earlier request cannot carry over; the release then sets it
    // anew.
    mKeyMoveFlg = 0;
    if (IsCol(grdSuitou.mouseCol(), Col::Kigen)) grdSuitou.setEditable(forms::kEditKeyboardMouse);
}

// A click on the left of a filled use-by cell works its check box; further
// right, or on an empty cell, a double click opens the date picker. With
// card-style entry a line is typed in the entry card: a click on a filled
// cell opens no editor in the grid, bar the done box of the use-by cell.
void frmSuitouK::grdSuitou_MouseUp(int16_t, int16_t, float x, float) {
    const bool useBy = IsCol(grdSuitou.mouseCol(), Col::Kigen);
    // The result is what a following double click reads to choose between the date picker and
    // plain focus.
    mKeyMoveFlg = entry::GridMouseUp(grdSuitou, *this, useBy, x, mInputMode == 0 || useBy, mCalcCol,
                                     [] { cashbook::suitouHooks().unloadDatePicker(); });
}

// The input list and the cell frame are separate controls lying over the grid, so they must be
// moved to the cell's new place after a scroll.
void frmSuitouK::grdSuitou_AfterScroll() {
    if (cboInput.visible()) PlaceInputList();
    if (mInputMode == 0) PlaceCellFrame();
}

// ---- Leaving the 費目 cell ------------------------------------------------------------------

void frmSuitouK::grdSuitou_BeforeRowColChange(int32_t oldRow, int32_t oldCol, int32_t, int32_t,
                                              int16_t& cancel) {
    // With no lines there is no stored category name to compare the cell with.
    if (mLineCnt <= 0) return;
    PickListCellLeft(
        grdSuitou, cboInput, oldRow, oldCol,
        [this](int32_t row) -> const std::string* {
            // An unbound row yields a null pointer instead of a name. The pointer otherwise leads
            // into mLines and holds only until that vector is resized.
            const auto i = grdSuitou.rowData(row);
            return i > 0 && i <= mLineCnt ? &mLines[static_cast<std::size_t>(i)].himokuName
                                          : nullptr;
        },
        cancel);
}

}  // namespace bankbook
