// Grid editing: what the current cell gets when it changes, lines attached
// to empty rows, the overlays over the current cell, the double click, the
// mouse on the use-by column, and column widths changed with the mouse.
#include <cmath>
#include <utility>

#include "accounts/basRevoWork.h"
#include "cashbook/frmSuitouG.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basViewState.h"
#include "entry/basCellEntry.h"
#include "entry/basNarabi.h"
#include "platform/base/Date.h"
#include "platform/ini/Ini.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"
#include "shell/frmNumpad.h"

namespace cashbook {

namespace {

// RowColChange shows this text for a locked line when mInputMode is 0, and only when the cell was
// reached without a key. Each \r is a line break inside the message.
constexpr const char* kKyuyoLockedClick =
    "給与明細票で転記したデータは変更できません\r\r消しゴムボタンで行削除するか、給与明細票で変更し"
    "てください";
// PrepareCellEdit shows this one. From RowColChange it is reached only when mInputMode is not 0,
// because the branch before it takes the locked lines of mode 0.
constexpr const char* kKyuyoLockedCard =
    "給与明細票で転記したデータは変更できません。\r\r消しゴムボタンで行削除するか、給与明細票で変更"
    "してください。";

// Falls back to the form itself while gFrmMain is null, so the caller gets a valid owner either
// way.
forms::Form& ownerWindow(forms::Form& self) {
    return shell::gFrmMain != nullptr ? static_cast<forms::Form&>(*shell::gFrmMain) : self;
}

}  // namespace

// The lambdas connected here capture this, so the form has to outlive the connections. The two
// image arrays share imgEdit_Click, which tells them apart by its second argument.
void frmSuitouG::connectEditEvents() {
    entry::ConnectCellEntry({grdSuitou, cboInput, txtHimoku, TimCboInput, TimCboInput2, mInputText},
                            *this);
    grdSuitou.SelChange.connect([this] { grdSuitou_SelChange(); });
    grdSuitou.BeforeUserResize.connect([this](int32_t r, int32_t c, int16_t& cancel) {
        grdSuitou_BeforeUserResize(r, c, cancel);
    });
    grdSuitou.AfterUserResize.connect(
        [this](int32_t r, int32_t c) { grdSuitou_AfterUserResize(r, c); });
    grdSuitou.KeyUpEdit.connect(
        [this](int32_t r, int32_t c, int16_t& k, int16_t s) { grdSuitou_KeyUpEdit(r, c, k, s); });
    cboInput.DropDown.connect([] { forms::Screen().mousePointer = 0; });
    imgEditT.connect(&forms::Control::Click, [this](int16_t i) { imgEdit_Click(i, true); });
    imgEditF.connect(&forms::Control::Click, [this](int16_t i) { imgEdit_Click(i, false); });
}

// Line indexes start at 1, and 0 marks a grid row with no line, so null is the answer for an empty
// row. The pointer leads into mLines: fetch it again after any call that may append a line, as
// RowColChange does.
SuitouLine* frmSuitouG::CurrentLine() {
    const int32_t i = CurrentRowLine();
    return i > 0 && i <= mLineCnt ? &mLines[static_cast<std::size_t>(i)] : nullptr;
}

SuitouSubLine* frmSuitouG::CurrentSubLine() {
    const int32_t i = CurrentRowLine();
    return i > 0 && i <= mLineCnt ? &mSubLines[static_cast<std::size_t>(i)] : nullptr;
}

// A hidden column stays in the grid with width 0, so column numbers do not shift.
bool frmSuitouG::ColHidden(int32_t col) const {
    return grdSuitou.colWidth(col) == 0;
}

// Returns 1 for expenditure, 0 for income and 2 while the side is open because the row has no line
// or the line no category. A kind other than 0 or 1 is settled by code1: with kind 2, code1 3
// gives 1 and code1 4 gives 0.
int16_t frmSuitouG::GetLineInOut(int32_t lineIndex) const {
    if (lineIndex <= 0 || lineIndex > mLineCnt) return 2;
    const SuitouLine& line = mLines[static_cast<std::size_t>(lineIndex)];
    if (line.code1 == 0) return 2;
    if (line.kind == 1) return 1;
    if (line.kind == 0) return 0;
    return line.code1 == 1 || line.code1 == 3 || line.code1 == 9 ? 1 : 0;
}

// A row that already has a line is left alone, so RowColChange and PrepareCellEdit can both call
// this for the same row without adding two lines. Only in mViewMode 1 does the new line get its
// date here, which is why the date checks in PrepareCardCell apply to mode 0 alone.
void frmSuitouG::AttachNewLine(int32_t row) {
    if (row <= 0 || row >= grdSuitou.rows() || grdSuitou.rowData(row) != 0) return;
    const int32_t i = AppendLine();
    SuitouLine& line = mLines[static_cast<std::size_t>(i)];
    line.rowState = 2;
    if (mViewMode == 1) line.date = data::gDate;
    grdSuitou.setRowData(row, i);
}

// Overlays follow the grid's own cell rectangle, whatever the screen density.
// The pick list covers the whole cell, so what is typed shows in its field and
// its list drops below the cell.
void frmSuitouG::PlaceInputBox() {
    entry::CoverCell(grdSuitou, cboInput);
}

// cellRect counts from the grid's corner, so the grid's own position is added to place a control
// in the window. With the grid at left 100 and a cell at 40 that is 60 wide, the frame starts at
// 140 and the tax button at 200.
void frmSuitouG::PlaceOverlays() {
    const int32_t row = grdSuitou.row();
    const int32_t col = grdSuitou.col();
    if (row <= 0) return;
    const forms::CellBox box = grdSuitou.cellRect(row, col);
    shaWaku.move(grdSuitou.left() + box.left, grdSuitou.top() + box.top, box.width, box.height);
    shaWaku.setVisible(true);
    // The button is moved only while visible, so a caller has to set its visibility before calling
    // this.
    if (cmdZei.visible())
        cmdZei.move(grdSuitou.left() + box.left + box.width, grdSuitou.top() + box.top,
                    cmdZei.width(), box.height);
}

// The editor takes the keys at once: the pick list that had them may just have
// been hidden by the commit that moved here.
void frmSuitouG::OpenGridEditor() {
    // The cell left before may have set the grid to kEditNone, as the card and locked cells do, so
    // editing is allowed again before the editor is opened.
    grdSuitou.setEditable(forms::kEditKeyboardMouse);
    if (visible() && grdSuitou.effectivelyVisible() && grdSuitou.effectivelyEnabled() &&
        !grdSuitou.hasFocus())
        grdSuitou.setFocus();
    grdSuitou.editCell();
}

// ---- Current-cell change ----------------------------------------------------------------

// A move to another cell puts the windows over the book away, unless the
// book is only showing the year again for one of them.
void frmSuitouG::HideSubForms() {
    if (!mKeepSubForms) shell::gSubForms->AllHide("");
}

// Every change of the current cell passes through here: it gives the row a line, lets
// PrepareCellEdit set the cell up, and then places the frame and tax button. It does nothing while
// the grid is disabled or a row operation has set mRowOpFlg to 1.
void frmSuitouG::grdSuitou_RowColChange() {
    if (!grdSuitou.enabled() || mRowOpFlg == 1) return;
    const int32_t col = grdSuitou.col();
    const int32_t row = grdSuitou.row();
    // A hidden column is stepped over in the direction of travel: backwards only when the left key
    // flag alone is -1, otherwise forwards. This returns before mSkipCardLine is consumed, so the
    // mark still holds for the cell where the cursor ends up.
    if (ColHidden(col)) {
        if (mCboLeftKey == -1 && mCboRightKey != -1) {
            PrevEditCell(col, row);
        } else {
            NextEditCell(col, row);
        }
        return;
    }
    // Only the arrival right after the plan's update is spared, and only on
    // that line: a move anywhere else, whatever it prepares, ends it.
    const int32_t skipCardLine = std::exchange(mSkipCardLine, 0);
    grdSuitou.setHighLight(forms::kHighLightAlways);
    if (suitouHooks().isSearchOpen()) return;
    HideSubForms();
    if (row <= 0) return;
    FollowRowMark(row);
    // Has to come before CurrentLine, which gives null for a row with no line.
    AttachNewLine(row);
    SuitouLine* line = CurrentLine();
    if (line == nullptr) return;
    const bool keyboard = mCboArrowKey != 0 || mCboLeftKey != 0 || mCboRightKey != 0;
    if (line->kyuyoFlg != 0 && mInputMode == 0) {
        cboInput.setVisible(false);
        cmdZei.setVisible(false);
        grdSuitou.setEditable(forms::kEditNone);
        // The message is kept for clicks. Moving over a locked line with the keys, or clicking its
        // column 0, only closes the editing controls.
        if (col != 0 && !keyboard) shell::FncMsgBox(kKyuyoLockedClick, 0, "");
    } else if (!IsCol(col, Item::Kouza) || skipCardLine == 0 || skipCardLine != CurrentRowLine()) {
        PrepareCellEdit(col, row);
    }
    // Preparing a cell can itself move the cursor on, for instance from a card cell on an income
    // line. The frame and button are then not placed for the cell that was left.
    if (mInputMode == 0 && grdSuitou.row() == row && grdSuitou.col() == col) {
        // A line whose side is still open (2) passes both tests, so the tax button is offered in
        // either amount column. Once the side is known, only the matching column shows it.
        const int16_t side = GetLineInOut(CurrentRowLine());
        const bool zei =
            (IsCol(col, Item::Syunyu) && side != 1) || (IsCol(col, Item::Sisyutu) && side != 0);
        // Looked up again because the preparation above may have changed the lines or the current
        // row.
        SuitouLine* now = CurrentLine();
        cmdZei.setVisible(zei && now != nullptr && now->kyuyoFlg == 0);
        PlaceOverlays();
    }
    refresh();
}

// A move made by the window itself (Enter, the next editable cell) does not
// touch the grid's row marks; the ● goes with the row being edited unless that
// row is already among the marked ones.
void frmSuitouG::FollowRowMark(int32_t row) {
    if (grdSuitou.isSelected(row)) return;
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) grdSuitou.setIsSelected(r, r == row);
    MarkSelRows(0);
}

void frmSuitouG::PrepareCellEdit(int32_t col, int32_t row) {
    // OfferList starts this timer for a list cell. Stopping it first keeps a timer started for the
    // previous cell from running on into this one.
    TimCboInput.setEnabled(false);
    AttachNewLine(row);
    const int32_t lineIndex = CurrentRowLine();
    SuitouLine* line = CurrentLine();
    if (line == nullptr) return;
    if (col != 0 && line->kyuyoFlg != 0) {
        shell::FncMsgBox(kKyuyoLockedCard, 0, "");
        return;
    }
    HideSubForms();
    // In the other input modes the grid cell is not edited in place, so the set-up below is for
    // mode 0 only.
    if (mInputMode != 0) return;
    cboInput.setVisible(false);
    // The list index counts from 0 and k from 1, so index 3 gives k = 4.
    const auto k = static_cast<int16_t>(cboDate(0).listIndex() + 1);
    if (col == 0) {
        grdSuitou.setEditable(forms::kEditNone);
        if (visible() && grdSuitou.effectivelyEnabled()) grdSuitou.setFocus();
    } else if (IsCol(col, Item::Tuki) || IsCol(col, Item::Hiduke)) {
        PrepareDateCell(col, row, k);
    } else if (IsCol(col, Item::Himoku)) {
        // Unless mHimokuListDisp is 1 the last argument is an empty std::function, which must be
        // tested before it is called, since calling an empty one throws.
        EnterCategoryCell(grdSuitou, cboInput, txtHimoku, col, row, [this] { HideSubForms(); },
                          mHimokuListDisp != 1 ? std::function<void()>() : [this] {
                              // Dropping the earlier registrations first leaves this window as the
                              // one registered when the category list opens.
                              shell::gHimokuNotify.reset();
                              shell::gHimokuNotify->Add(*this);
                              suitouHooks().showHimokuList(ownerWindow(*this));
                          });
    } else if (IsCol(col, Item::Syunyu) || IsCol(col, Item::Sisyutu)) {
        PrepareAmountCell(col, row, *line);
    } else if (IsCol(col, Item::Kouza)) {
        PrepareCardCell(col, row, *line, lineIndex);
    } else if (IsCol(col, Item::Bikou) || IsCol(col, Item::Tani) || IsCol(col, Item::Pack)) {
        OfferList(col, 0);
    } else if (IsCol(col, Item::Kounyu) || IsCol(col, Item::PackSu)) {
        if (shell::gCalcFlg != 0) {
            OpenCalculator(col, grdSuitou.textMatrix(row, col), NumberCellLimit(col));
        } else {
            OpenGridEditor();
        }
    } else if (IsCol(col, Item::Kigen)) {
        PrepareKigenCell(col, row, *line, lineIndex);
    }
}

// Both date cells are written back before the editor opens, so it starts from the prefilled text.
// This changes the grid only: line.date stays as it is until CheckDateCell, which reads the other
// half of the date from these cells.
void frmSuitouG::PrepareDateCell(int32_t col, int32_t row, int16_t k) {
    const int32_t tukiCol = ColOf(Item::Tuki);
    const int32_t hiCol = ColOf(Item::Hiduke);
    std::string tuki = grdSuitou.textMatrix(row, tukiCol);
    std::string hi = grdSuitou.textMatrix(row, hiCol);
    entry::PrefillDateCells(k, IsCol(col, Item::Tuki), rt::Today(), tuki, hi);
    grdSuitou.setTextMatrix(row, tukiCol, tuki);
    grdSuitou.setTextMatrix(row, hiCol, hi);
    OpenGridEditor();
}

void frmSuitouG::PrepareAmountCell(int32_t col, int32_t row, SuitouLine& line) {
    // ownColumn is the amount column that fits the line's side. A line without a category has side
    // 2 and falls to Syunyu, but categorised is then false, so the two values have to be read
    // together.
    EnterAmountCell({
                        .grid = grdSuitou,
                        .categorised = line.code1 != 0,
                        .ownColumn = GetLineInOut(CurrentRowLine()) == 1 ? ColOf(Item::Sisyutu)
                                                                         : ColOf(Item::Syunyu),
                        .previousCell = [this](int32_t c, int32_t r) { PrevEditCell(c, r); },
                        .nextCell = [this](int32_t c, int32_t r) { NextEditCell(c, r); },
                        .openCalculator =
                            [this](int32_t c, const std::string& figures) {
                                OpenCalculator(c, figures, NumberCellLimit(c));
                            },
                        .openEditor = [this] { OpenGridEditor(); },
                    },
                    col, row);
}

// The calculator opens beside the cell it fills, so that neither the cell nor
// the lines above it are hidden while the user works out the figure.
void frmSuitouG::OpenCalculator(int32_t col, const std::string& atai, int16_t textLen) {
    mEditCol = static_cast<int16_t>(col);
    entry::LeaveCellToFigures(*this, grdSuitou);
    suitouHooks().showCalculator(*this, atai, textLen);
    // The cell's position is passed relative to the grid, without the offset PlaceOverlays adds,
    // because the grid itself goes along as the reference. Nothing is placed if the hook has not
    // left the numpad visible.
    const forms::CellBox cell = grdSuitou.cellRect(grdSuitou.row(), col);
    if (shell::theNumpad().visible())
        shell::PlaceNumpadBeside(grdSuitou, cell.left, cell.top, cell.width, cell.height);
}

// The list is placed and filled before the focus is requested, since the focus is given only to a
// visible, enabled control. listKind is 0 for the Bikou, Tani and Pack cells, while
// PrepareCardCell also passes 1 and 2.
void frmSuitouG::OfferList(int32_t col, int16_t listKind) {
    PlaceInputBox();
    FillInputList(col, grdSuitou.textMatrix(grdSuitou.row(), col), listKind, 0);
    if (cboInput.effectivelyVisible() && cboInput.effectivelyEnabled()) cboInput.setFocus();
    TimCboInput.setEnabled(true);
}

void frmSuitouG::PrepareCardCell(int32_t col, int32_t /*row*/, SuitouLine& line,
                                 int32_t lineIndex) {
    // The card cell is filled from a list or the plan window and not by typing into the grid.
    grdSuitou.setEditable(forms::kEditNone);
    if (line.code1 == 0) {
        if (visible() && grdSuitou.effectivelyEnabled()) grdSuitou.setFocus();
        return;
    }
    shell::gKouzaNotify.reset();
    if (line.kind == 2) {
        if (line.date == 0 && mViewMode == 0) {
            shell::FncMsgBox("日付が入力されていないと口座処理ができません。", 0, "");
            return;
        }
        if (line.code1 == 10) {
            PrepareCardCell(col, 0, line, lineIndex);
            return;
        }
        // code1 3 and 4 get list 1, and the other codes that come this far get list 0.
        OfferList(col, line.code1 == 3 || line.code1 == 4 ? 1 : 0);
        return;
    }
    // Income cannot be paid by card. After the message the cursor goes on in the direction of the
    // key that brought it here, and after a click it stays.
    if (line.kind == 0) {
        shell::FncMsgBox("収入の項目にはクレジットは使えません。", 0, "");
        if (mCboRightKey == -1) {
            NextEditCell(col, grdSuitou.row());
        } else if (mCboLeftKey == -1) {
            PrevEditCell(col, grdSuitou.row());
        }
        return;
    }
    if (line.date == 0 && mViewMode == 0) {
        shell::FncMsgBox("日付が入力されていないとクレジット処理ができません。", 0, "");
        return;
    }
    const bool keyboard = mCboLeftKey != 0 || mCboRightKey != 0 || mCboArrowKey != 0;
    // The plan window opens only on a plain click on a line that already has a card. With
    // creditCode 7, arriving by arrow key just puts the focus on the grid, while a click goes on
    // to OpenBunkatu. A line without a card is offered list 2 either way.
    if (keyboard || mCboClickBusy != 0 || line.creditCode == 0) {
        if (line.creditCode != 0) {
            if (visible() && grdSuitou.effectivelyEnabled()) grdSuitou.setFocus();
        } else {
            OfferList(col, 2);
        }
        return;
    }
    // The plan opens only if the line's card is still found in the card table.
    for (const data::CreditEntry& card : data::gCreditTbl) {
        if (card.code != line.creditCode) continue;
        (void)card;
        OpenBunkatu(line, lineIndex);
        return;
    }
    if (line.kind == 2) {
        shell::FncMsgBox("登録されたクレジットデータはありません。", 0, "");
        OfferList(col, 2);
    } else if (visible() && grdSuitou.effectivelyEnabled()) {
        grdSuitou.setFocus();
    }
}

void frmSuitouG::OpenBunkatu(SuitouLine& line, int32_t lineIndex) {
    // Stays 0 when the card is not in the table. UpdateCardSchedule sets the card's revoChanged to
    // 1 when a revolving line changes its amount or date.
    int16_t henkou = 0;
    for (const data::CreditEntry& card : data::gCreditTbl) {
        if (card.code == line.creditCode) {
            henkou = card.revoChanged;
            break;
        }
    }
    const int16_t revoFlag = line.revoFlg == 1 ? 1 : 0;
    if (revoFlag == 0) {
        // The line's own plan, read from where it was stored when the line
        // has moved since, never the schedule another line left current.
        PlanOfLine(lineIndex);
        mBunkatuNo = line.bunkatuNo;
        accounts::BunkatuPlan plan;
        // Number 0 means the line has no plan. For that, or for a number beyond the table, the
        // empty plan is still handed over below, so that the detail of another line does not stay
        // in place.
        if (mBunkatuNo > 0 && mBunkatuNo < static_cast<int32_t>(mBunkatuTbl.size())) {
            const BunkatuSchedule& s = mBunkatuTbl[static_cast<std::size_t>(mBunkatuNo)];
            plan.Count = s.count;
            // One slot more than the count is allocated and stays 0: a plan of 3 payments fills
            // slots 0 to 2 of 4.
            plan.Kingaku.assign(static_cast<std::size_t>(s.count) + 1, 0);
            plan.Dates.assign(static_cast<std::size_t>(s.count) + 1, 0);
            // Stops at the shorter of the count and the stored amounts, and a payment with no
            // stored date gets 0. Amounts of 4000, 3000 and 3000 add up to a Total of 10000.
            for (std::size_t i = 0; i < static_cast<std::size_t>(s.count) && i < s.amounts.size();
                 ++i) {
                plan.Kingaku[i] = s.amounts[i];
                plan.Dates[i] = i < s.dates.size() ? s.dates[i] : 0;
                plan.Total += s.amounts[i];
            }
        }
        accounts::SetRevoDetail(plan);
    }
    SetRevoLineTbl();
    // The line and the line table are handed over before the window is shown, so that it opens on
    // the current figures.
    accounts::SetRevoLine(mLines[static_cast<std::size_t>(lineIndex)]);
    mAction = 0;
    // The flag is set only for the duration of the showBunkatu call.
    mInPlanWindow = true;
    suitouHooks().showBunkatu(*this, revoFlag, henkou);
    mInPlanWindow = false;
}

// An expenditure line with no use-by date goes straight to the date picker, and one that has a
// date opens the editor on a click. In the remaining cases with a category the cell is left
// editable without opening an editor.
void frmSuitouG::PrepareKigenCell(int32_t /*col*/, int32_t /*row*/, SuitouLine& line,
                                  int32_t lineIndex) {
    const SuitouSubLine& sub = mSubLines[static_cast<std::size_t>(lineIndex)];
    const bool keyboard = mCboArrowKey != 0 || mCboLeftKey != 0 || mCboRightKey != 0;
    if (line.code1 == 0) {
        grdSuitou.setEditable(forms::kEditNone);
    } else if (line.kind == 1 && sub.useByDate != 0 && !keyboard) {
        OpenGridEditor();
    } else if (line.kind == 1 && sub.useByDate == 0) {
        // The value -1 is what makes the double-click handler show the date picker; it sets the
        // flag back to 0 afterwards. The return below skips the focus call, which would take the
        // focus back to the grid.
        mKeyMoveFlg = -1;
        grdSuitou_DblClick();
        return;
    } else {
        grdSuitou.setEditable(forms::kEditKeyboardMouse);
    }
    if (visible() && grdSuitou.effectivelyVisible() && grdSuitou.effectivelyEnabled())
        grdSuitou.setFocus();
}

// ---- Double click and mouse --------------------------------------------------------------

void frmSuitouG::grdSuitou_DblClick() {
    const int32_t row = grdSuitou.row();
    const int32_t col = grdSuitou.col();
    if (row <= 0) return;
    AttachNewLine(row);
    SuitouLine* line = CurrentLine();
    if (line == nullptr) return;
    const bool kigen = IsCol(col, Item::Kigen);
    if (mInputMode == 0) {
        if (!kigen) {
            // Double-clicking the cell that is already current does not change the cell, so the
            // set-up is run again by hand, unless the pick list is already showing.
            if (col != 0 && !cboInput.visible()) grdSuitou_RowColChange();
        } else if (line->kind == 1 && mKeyMoveFlg == -1) {
            suitouHooks().showDatePicker(*this, line->date);
            mKeyMoveFlg = 0;
        } else {
            if (visible() && grdSuitou.effectivelyEnabled()) grdSuitou.setFocus();
            mKeyMoveFlg = 0;
        }
        return;
    }
    // Outside mode 0, two cells are handled by direct entry instead of the dialog: a card cell
    // with a card set, and the use-by cell of an expenditure line when mKeyMoveFlg is 0.
    if ((IsCol(col, Item::Kouza) && line->creditCode != 0) ||
        (kigen && line->kind == 1 && mKeyMoveFlg == 0)) {
        entry::EnterAsDirectInput(mInputMode, *this, shaWaku);
        return;
    }
    cboInput.setVisible(false);
    if (col == 0) return;
    const auto& showDialog = suitouHooks().showSuitouDialog;
    // Tested before the main window is disabled, because without a dialog nothing would follow to
    // enable it again.
    if (!showDialog) return;
    shell::gSubForms->AllClose(mKey);
    const int32_t i = CurrentRowLine();
    // These three states are set before the dialog is shown, and this method does not reset them.
    mSetteiDisp = true;
    if (shell::gFrmMain != nullptr) shell::gFrmMain->setEnabled(false);
    shell::SetModalFlag(1);
    showDialog(*this, mLines[static_cast<std::size_t>(i)], mSubLines[static_cast<std::size_t>(i)],
               mFromDate, mToDate);
}

void frmSuitouG::grdSuitou_MouseDown(int16_t, int16_t, float, float) {
    // mouseCol is the column under the pointer, which can differ from the grid's current column.
    if (grdSuitou.mouseCol() == 0) cboInput.setVisible(false);
    grdSuitou.setHighLight(forms::kHighLightAlways);
    mKeyMoveFlg = 0;
    if (IsCol(grdSuitou.mouseCol(), Item::Kigen)) grdSuitou.setEditable(forms::kEditKeyboardMouse);
}

void frmSuitouG::grdSuitou_MouseUp(int16_t, int16_t, float x, float) {
    // With card-style entry a line is typed in the entry card: a click on a
    // filled cell opens no editor in the grid, bar the done box of the
    // use-by cell.
    const bool useBy = IsCol(grdSuitou.mouseCol(), Item::Kigen);
    // The result is kept for the double-click handler, where -1 on the use-by cell of an
    // expenditure line opens the date picker in mode 0.
    mKeyMoveFlg = entry::GridMouseUp(grdSuitou, *this, useBy, x, mInputMode == 0 || useBy, mEditCol,
                                     [] { suitouHooks().unloadDatePicker(); });
}

// The overlays are separate controls placed at window positions, so they do not scroll with the
// cells and have to be placed again.
void frmSuitouG::grdSuitou_AfterScroll() {
    if (cboInput.visible()) PlaceInputBox();
    if (mInputMode == 0) PlaceOverlays();
}

void frmSuitouG::grdSuitou_SelChange() {
    if (mRowOpFlg == 1) return;
    MarkSelRows(0);
}

void frmSuitouG::grdSuitou_BeforeUserResize(int32_t, int32_t col, int16_t&) {
    // AfterUserResize needs the old width, both to tell widening from narrowing and to restore it
    // when the new width is refused.
    mWidthBefore = grdSuitou.colWidth(col);
}

void frmSuitouG::grdSuitou_AfterUserResize(int32_t, int32_t col) {
    const int32_t width = grdSuitou.colWidth(col);
    // Only a widened column can be refused. It then goes back to its old width and nothing is
    // saved.
    if (width > mWidthBefore) {
        if (const char* refusal = entry::WiderColumnRefusal(width)) {
            shell::FncMsgBox(refusal, 0, "");
            grdSuitou.setColWidth(col, mWidthBefore);
            return;
        }
    }
    int32_t total = 0;
    for (int32_t c = 0; c < grdSuitou.cols(); ++c) total += grdSuitou.colWidth(c);
    if (total != data::gNarabiTotal) {
        // The width is stored under the item's own number, not its place on screen. If 順番4 holds
        // 6, resizing column 4 writes 項目6; with no entry the column number itself is used.
        const int32_t n =
            ini::ReadIniInt("出納帳", "順番" + std::to_string(col), col, shell::gSuitouIni);
        // The width is saved in characters: 120 is taken off, the rest divided by mCharWidth and
        // rounded. With mCharWidth 100, a width of 1020 gives 9. By default nearbyint rounds
        // halves to the even number, so 970 (8.5) gives 8 and 1070 (9.5) gives 10.
        const double chars = (width - 120) / static_cast<double>(mCharWidth);
        const auto w = static_cast<long>(std::nearbyint(chars));
        if (!ini::WriteIniStr("出納帳", "項目" + std::to_string(n),
                              grdSuitou.textMatrix(0, col) + "," + std::to_string(w) + ":1",
                              shell::gSuitouIni))
            shell::ShowSettingNotSaved("列の幅");
        data::gNarabiTotal = total;
    }
    // The frame, button and pick list were placed for the old column widths, so they are fitted to
    // the cell again.
    if (mInputMode == 0) PlaceOverlays();
    if (cboInput.visible()) PlaceInputBox();
}

}  // namespace cashbook
