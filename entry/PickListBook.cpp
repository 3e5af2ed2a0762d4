/*
 * A combo box laid over a grid cell serves as its editor: a change of its text refills it, and
 * Enter, a click or an arrow at the edge of the text ends in EnterPickList, which commits by
 * column through the notice methods. Filling sets the text and a changed text fills, so mFillBusy
 * breaks that circle, as mCboClickGuard and mCboClickOff do for clicks. mInputText carries the
 * typed text across refills and register windows. The arrow marks set on a press steer
 * EnterAmountCell, so PickListKeyUp has to run on the release.
 */
#include "entry/PickListBook.h"

#include "entry/CategoryNotices.h"
#include "entry/basCellEntry.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Utf8.h"
#include "shell/Notify.h"
#include "shell/WindowProtocol.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"

namespace entry {
namespace {

constexpr const char* kAskRemark = "よく使う備考は登録しておくと便利です。登録しますか？";

// The first entry with exactly this name, or null. The pointer goes into the list passed in and is
// good only as long as that list is.
const data::PickItem* findByName(const data::PickList& list, const std::string& name) {
    for (const data::PickItem& e : list)
        if (e.name == name) return &e;
    return nullptr;
}

// A click commits the match under the mouse, also when its name is listed
// again under another kind or level; a key the first match.
const HimokuCand* categoryNamed(const std::vector<HimokuCand>& list, const std::string& text,
                                int clicked) {
    // The index may be -1 for a key or stale after a refill, so it counts only when it is in range
    // and its name is still the text.
    if (clicked >= 0 && static_cast<std::size_t>(clicked) < list.size() &&
        rt::Trim(list[static_cast<std::size_t>(clicked)].name) == text)
        return &list[static_cast<std::size_t>(clicked)];
    for (const HimokuCand& c : list)
        if (rt::Trim(c.name) == text) return &c;
    return nullptr;
}

// A hidden or disabled list is left alone, as is one whose container is.
void focusList(forms::ComboBox& list) {
    if (list.effectivelyVisible() && list.effectivelyEnabled()) list.setFocus();
}

}  // namespace

void LeavePickListByArrow(forms::ComboBox& list, std::int16_t keyCode,
                          const PickListArrowMarks& marks, const std::string& typed,
                          const std::function<void(std::int16_t shift)>& enter,
                          const std::function<void()>& previousCell) {
    if (keyCode == kKeyRight) {
        // The opposite mark is cleared first, so that one direction at most is set while enter
        // moves the cursor.
        marks.leftKey = 0;
        marks.rightKey = -1;
        marks.keyMove = -1;
        // The caret counts characters, not the bytes of the text.
        if (list.selStart() == forms::utf8::length(list.text()) && list.selLength() == 0) enter(2);
        marks.keyMove = 0;
    } else if (keyCode == kKeyLeft) {
        marks.leftKey = -1;
        marks.rightKey = 0;
        marks.keyMove = -1;
        if (list.selStart() == 0 && list.selLength() == 0) {
            enter(1);
            // The list is looked at again after enter, since the commit may have changed both the
            // typed text and the selection.
            if (typed.empty() || list.listIndex() >= 0) previousCell();
        }
        marks.keyMove = 0;
    }
}

void PickListBook::EnterCategory(forms::FlexGrid& grid, forms::ComboBox& list,
                                 const PickListParts& parts, const std::string& text, int clicked,
                                 std::int16_t shift) {
    if (text.empty()) {
        // Clearing goes through the same notice as a choice, with an empty name and all codes 0.
        // The notice returns nothing, so a refusal by the book is not seen here.
        std::int16_t syori = 0, flg = 0, c0 = 0, c1 = 0, c2 = 0, pack = 0, days = 0;
        std::string name, tani;
        TekiyouNotify(syori, name, flg, c0, c1, c2, tani, pack, days);
        if (shift != 1) parts.nextCell();
        return;
    }
    // Stored before the lookup because AskToRegisterCategory takes the name from mInputText, not
    // from a parameter.
    mInputText = text;
    const HimokuCand* found = categoryNamed(parts.categories, text, clicked);
    if (found == nullptr) {
        // The cell is noted before the question: should the current cell move while a window is
        // up, the one emptied below is still the one asked about.
        const std::int32_t row = grid.row();
        const std::int32_t col = grid.col();
        if (parts.registerCategory()) return;
        mInputText.clear();
        if (grid.isEditing()) grid.setEditText("");
        if (row > 0) grid.setTextMatrix(row, col, "");
        list.setText("");
        focusList(list);
        return;
    }
    // A copy, because found points into the matches of the last fill, and a refill during the
    // commit would clear them.
    const HimokuCand c = *found;
    // The book's method is called directly, not through TekiyouNotify, which would hide the
    // refusal and step on by itself whatever shift says.
    if (!TekiyouNotifySub(c.name, c.kind, c.code1, c.code2, c.code3, c.unit, c.pack, c.days)) {
        // Refused: the amount of a line without its category is not asked for.
        if (list.visible()) focusList(list);
        return;
    }
    if (shift == 0) {
        mCboRightKey = -1;
        // The list goes before the column changes: PickListCellLeft commits from a list it finds
        // visible, and would run this commit a second time.
        list.setVisible(false);
        grid.setCol(parts.amountColumn());
    } else if (shift == 2) {
        parts.nextCell();
    }
}

// A remark not on file is offered for the remark list and goes into the row
// whatever the answer, also when the file had it already.
void PickListBook::AskToListRemark(forms::ComboBox& list, const PickListParts& parts,
                                   const std::string& text) {
    mCboClickOff = -1;
    const std::int16_t answer = shell::FncMsgBox(kAskRemark, 4, "");
    mCboClickOff = 0;
    // FillPickList turns a disabled list away, so the text can be put back without a refill.
    list.setEnabled(false);
    list.setText(text);
    list.setEnabled(true);
    focusList(list);
    if (answer == 6 && parts.addRemark(list.text())) {
        // Filled again from the typed text, now with the remark in it.
        list.setText("");
        list.setText(text);
    }
    // BikouNotify takes its arguments by reference, so they are handed over in local variables.
    std::string remark = text;
    std::int16_t code = 0, five = 5;
    BikouNotify(remark, code, five);
}

void PickListBook::EnterPickList(forms::FlexGrid& grid, forms::ComboBox& list,
                                 const PickListParts& parts, std::int16_t shift) {
    mCboArrowKey = 0;
    const std::string text = list.text();
    // The clicked index is taken and reset before anything is committed, so that an Enter run from
    // within the commit cannot use it again.
    const int clicked = mClickedIndex;
    mClickedIndex = -1;
    switch (parts.column) {
        case PickColumn::Category:
            EnterCategory(grid, list, parts, text, clicked, shift);
            return;
        case PickColumn::Account:
        case PickColumn::Unit:
        case PickColumn::Pack: {
            std::string name = text;
            std::int16_t code = 0;
            // An empty text skips the lookup and keeps code 0, the pair that clears the column.
            if (!text.empty()) {
                const data::PickItem* e = findByName(parts.entries, text);
                if (e == nullptr) {
                    // "<<追加>>", whose click opens the register with the typed name.
                    list.setListIndex(list.listCount() - 1);
                    // Nothing was committed, so the step to the next cell is left out too.
                    return;
                }
                code = e->code;
            }
            if (parts.column == PickColumn::Account)
                parts.commitAccount(name, code);
            else if (parts.column == PickColumn::Unit)
                CommitPickedUnit(*this, name);
            else
                CommitPickedPack(*this, name, code);
            break;
        }
        case PickColumn::Remark:
            if (text.empty() || findByName(parts.entries, text) != nullptr) {
                std::string remark = text;
                std::int16_t code = 0, five = 5;
                BikouNotify(remark, code, five);
            } else {
                AskToListRemark(list, parts, text);
            }
            break;
        case PickColumn::Other:
            return;
    }
    // For these columns shift 0 and 2 do the same. The category column has returned above, since
    // EnterCategory does its own stepping.
    if (shift != 1) parts.nextCell();
}

data::PickList PickListBook::PickEntries(PickColumn column, std::int16_t kind) const {
    switch (column) {
        case PickColumn::Account:
            return AccountEntries(kind);
        case PickColumn::Unit:
            return mTaniList;
        case PickColumn::Pack:
            return mPackList;
        case PickColumn::Remark:
            return mBikouList;
        // Categories do not come from here: they are matched by CategoriesFor and kept in
        // mHimokuCand.
        default:
            return {};
    }
}

bool PickListBook::FillPickList(forms::ComboBox& list, forms::TextBox& reading, std::int32_t col,
                                const std::string& text, std::int16_t listKind,
                                std::int16_t keepText) {
    if (mFillBusy == -1 || !list.enabled()) return false;
    // Cleared before the column is checked, so a column without a list leaves no entries of the
    // former cell behind.
    list.clear();
    const PickColumn column = PickColumnAt(col);
    if (column == PickColumn::Other) return false;
    list.setMaxLenB(PickTextLimit(column));
    if (column == PickColumn::Category) {
        // The matches and the list's items are built in the same order, so item 2 of the list is
        // mHimokuCand[2]. categoryNamed relies on this for a clicked index; sorting or skipping
        // items here would commit the wrong category.
        mHimokuCand.clear();
        if (!rt::Trim(text).empty()) mHimokuCand = CategoriesFor(text);
        for (const HimokuCand& c : mHimokuCand) list.addItem(rt::Trim(c.name));
    } else {
        // Remembered for later refills and for the lookup on Enter, which must search the same
        // kind of accounts. Other columns leave it as it was.
        if (column == PickColumn::Account) mListKind = listKind;
        FillPickItems(list, PickEntries(column, listKind), text,
                      column == PickColumn::Account || column == PickColumn::Pack);
    }
    if (keepText != 1) SetListText(list, reading, text, mFillBusy, mInputText);
    return true;
}

void PickListBook::PickListKeyDown(forms::FlexGrid& grid, forms::ComboBox& list,
                                   const PickListParts& parts, std::int16_t keyCode,
                                   std::int16_t shift) {
    if (IsArrowKey(keyCode)) mCboArrowKey = -1;
    if (keyCode == kKeyEnter) {
        EnterPickList(grid, list, parts, shift);
        return;
    }
    // The marks and mInputText are passed by reference, so LeavePickListByArrow sees what the
    // commit in between did to them.
    LeavePickListByArrow(
        list, keyCode, {mCboLeftKey, mCboRightKey, mKeyMoveFlg}, mInputText,
        [&](std::int16_t enterShift) { EnterPickList(grid, list, parts, enterShift); },
        parts.previousCell);
}

void PickListBook::PickListKeyDown(forms::FlexGrid& grid, forms::ComboBox& list,
                                   std::int16_t keyCode, std::int16_t shift) {
    PickListParts parts = PickParts();
    parts.column = PickColumnAt(grid.col());
    // A category is looked up in parts.categories, so entries stay empty for it.
    if (parts.column != PickColumn::Category && parts.column != PickColumn::Other)
        parts.entries = PickEntries(parts.column, mListKind);
    PickListKeyDown(grid, list, parts, keyCode, shift);
}

void PickListBook::PickListCellLeft(
    forms::FlexGrid& grid, forms::ComboBox& list, std::int32_t oldRow, std::int32_t oldCol,
    const std::function<const std::string*(std::int32_t row)>& lineCategory, std::int16_t& cancel) {
    if (!grid.enabled()) return;
    const bool category = PickColumnAt(oldCol) == PickColumn::Category;
    // Commits with shift 1, which does not step: the cursor is already on its way to another cell.
    // True means the name was listed, even if the book then refused it.
    const auto commitListed = [&] {
        for (int i = 0; i < list.listCount(); ++i) {
            if (list.list(i) != mInputText) continue;
            // EnterPickList reads the text from the list, so the name has to stand there before
            // the key is passed on.
            list.setText(list.list(i));
            PickListKeyDown(grid, list, kKeyEnter, 1);
            return true;
        }
        return false;
    };
    // An open editor would put the refused name back into the cell as it
    // closes: it is emptied with the cell.
    const auto emptyEditor = [&] {
        if (grid.isEditing()) grid.setEditText("");
    };
    if (list.visible()) {
        if (mInputText.empty() || commitListed()) return;
        // In the other columns an unlisted text does not hold the cursor; the move simply goes on.
        if (!category || AskToRegisterCategory(grid, list, 1)) return;
        cancel = 1;
        mInputText.clear();
        emptyEditor();
        if (oldRow > 0) grid.setTextMatrix(oldRow, oldCol, "");
        list.setText("");
        // The keys typed next belong to the emptied list.
        focusList(list);
        return;
    }
    if (!category || oldRow <= 0) return;
    const std::string* stored = lineCategory(oldRow);
    if (stored == nullptr) return;
    const std::string typed = rt::Trim(grid.textMatrix(oldRow, oldCol));
    // Blanks at the ends do not count as a change: "食費 " in the cell against a stored "食費" commits
    // nothing.
    if (typed.empty() || typed == rt::Trim(*stored)) return;
    // Setting the text fills the hidden list and stores the text in mInputText, the two things
    // commitListed compares. The fill may show the list, so it is first moved out of sight.
    list.setTop(-1000);
    list.setText(typed);
    if (commitListed() || AskToRegisterCategory(grid, list, 1)) return;
    cancel = 1;
    mInputText.clear();
    emptyEditor();
    // Editing is off just for the write to the cell and must be on again before editCell.
    grid.setEditable(forms::kEditNone);
    grid.setTextMatrix(oldRow, oldCol, "");
    grid.setEditable(forms::kEditKeyboardMouse);
    // The keys typed next belong to the emptied cell.
    if (grid.effectivelyVisible() && grid.effectivelyEnabled()) {
        grid.setFocus();
        grid.editCell();
    }
}

void PickListBook::CellEditorKeyDown(const CellEditorParts& parts, std::int32_t row,
                                     std::int32_t col, std::int16_t& keyCode) {
    forms::FlexGrid& grid = parts.grid;
    if (IsArrowKey(keyCode)) mCboArrowKey = -1;
    if (keyCode == kKeyEnter) {
        // The parameter is passed by reference: 0 tells the caller that the key is used up.
        keyCode = 0;
        if (PickColumnAt(col) == PickColumn::Category && !grid.editText().empty()) {
            // Copied now, because the editor's text is emptied below while the list still needs
            // it.
            const std::string text = grid.editText();
            grid.setEditable(forms::kEditNone);
            CoverCell(grid, parts.list);
            FillInputList(col, text, 0, 0);
            // The editor closes when the list takes the focus and leaves the
            // cell empty; the typed text stays with the list.
            grid.setEditText("");
            focusList(parts.list);
            grid.setTextMatrix(row, col, "");
            // Set last, so that the typed text stands whatever the change of focus and the emptied
            // cell did to it before.
            mInputText = text;
            parts.dropWithText.setEnabled(true);
        } else if (parts.amountCell) {
            // A move by the keys, as by an arrow: a salary line below is
            // passed into without the box a click on it gets.
            const std::int16_t arrow = mCboArrowKey;
            mCboArrowKey = -1;
            const bool down = DownToColumn(grid, row, parts.categoryColumn);
            mCboArrowKey = arrow;
            if (!down) parts.focusGrid();
        } else {
            parts.nextCell(grid.col(), grid.row());
        }
    } else if (keyCode == kKeyRight) {
        mCboRightKey = -1;
        mCboLeftKey = 0;
        if (parts.arrowsMarkKeyMove) mKeyMoveFlg = -1;
        // With 6 columns and 4 rows, Right in column 5 steps on from row 2 (3 < 4) but not from
        // row 3, which has no row below.
        if (col == grid.cols() - 1 && row + 1 < grid.rows()) parts.nextCell(col, row);
    } else if (keyCode == kKeyLeft) {
        mCboLeftKey = -1;
        mCboRightKey = 0;
        if (parts.arrowsMarkKeyMove) mKeyMoveFlg = -1;
    }
}

void PickListBook::EnterAmountCell(const AmountCellParts& parts, std::int32_t col,
                                   std::int32_t row) {
    if (parts.categorised && parts.ownColumn != col) {
        const std::int32_t own = parts.ownColumn;
        // If the line's own side is column 4, Right into column 3 goes on to 4. Left into column 3
        // has just come from 4, so it goes to the previous cell instead of bouncing back.
        if ((own == col + 1 && mCboRightKey == -1) || (own == col - 1 && mCboLeftKey == -1)) {
            parts.grid.setCol(own);
        } else if (mCboLeftKey == -1) {
            parts.previousCell(col, row);
        } else {
            parts.nextCell(col, row);
        }
        return;
    }
    if (shell::gCalcFlg == 0) {
        parts.openEditor();
        return;
    }
    // The separators are dropped: "1,234" reaches the calculator as "1234".
    std::string figures;
    for (const char c : parts.grid.textMatrix(row, col))
        if (c != ',') figures += c;
    parts.openCalculator(col, figures);
}

void PickListBook::EnterCategoryCell(forms::FlexGrid& grid, forms::ComboBox& list,
                                     forms::TextBox& reading, std::int32_t col, std::int32_t row,
                                     const std::function<void()>& hideSubForms,
                                     const std::function<void()>& showCategoryList) {
    hideSubForms();
    // Emptied before the fill: ReadingChanged answers an empty reading with a refill from
    // mInputText, which the cell's own text must then replace.
    reading.setText("");
    CoverCell(grid, list);
    FillInputList(col, grid.textMatrix(row, col), 0, 0);
    if (showCategoryList) showCategoryList();
    focusList(list);
    list.setSelStart(0);
    list.setSelLength(static_cast<int>(list.text().size()));
}

void PickListBook::PickListKeyUp() {
    mCboArrowKey = 0;
    mCboLeftKey = 0;
    mCboRightKey = 0;
}

void PickListBook::PickListChanged(forms::FlexGrid& grid, forms::ComboBox& list) {
    if (mFillBusy == -1) return;
    FillInputList(grid.col(), list.text(), mListKind, 0);
    const int i = list.listIndex();
    // The index is tested before itemData, which is not asked for item -1. An entry with data -1
    // is "<<追加>>", whose caption must not replace the typed name the register is to receive.
    if (list.listCount() == 0 || i < 0 || list.itemData(i) != -1) mInputText = list.text();
    if (PickColumnAt(grid.col()) == PickColumn::Category && list.visible() && !list.text().empty())
        list.showDropDown(true);
}

void PickListBook::ReadingChanged(forms::FlexGrid& grid, forms::TextBox& reading) {
    if (PickColumnAt(grid.col()) != PickColumn::Category) return;
    // While no reading has been captured, the typed text narrows the list instead.
    const std::string text = reading.text().empty() ? mInputText : reading.text();
    FillInputList(grid.col(), text, mListKind, 1);
}

void PickListBook::PickListCompositionLeft(forms::FlexGrid& grid, forms::ComboBox& list) {
    if (!list.visible() || PickColumnAt(grid.col()) != PickColumn::Remark) return;
    std::string remark = list.text();
    std::int16_t code = 0, five = 5;
    // The remark goes in directly, without the lookup and the question that Enter brings.
    BikouNotify(remark, code, five);
}

void PickListBook::PickListClicked(forms::FlexGrid& grid, forms::ComboBox& list) {
    if (mCboClickOff == -1 || mCboClickGuard == -1 || list.listIndex() < 0) return;
    // "<<追加>>" has to pass even while Enter is held: EnterPickList selects it for an unknown name
    // and counts on this click to open the register.
    if (mEnterKey == -1 && list.text() != kAddItem) return;
    if (!list.visible()) return;
    const int index = list.listIndex();
    const bool last = index == list.listCount() - 1;
    if (mArrowKey == -1 && (PickColumnAt(grid.col()) == PickColumn::Category || !last)) return;
    mCboClickBusy = -1;
    if (list.itemData(index) == -1) {
        OpenRegister(list);
    } else {
        mInputText = list.text();
        // Two categories may share a name, so the index goes along with the text to tell them
        // apart.
        mClickedIndex = index;
        PickListKeyDown(grid, list, kKeyEnter, 2);
        mClickedIndex = -1;
        // A list still open after the commit gets the name selected again. The guard keeps that
        // selection from counting as another click, and a name no longer listed is left
        // unselected.
        if (list.visible()) {
            mCboClickGuard = -1;
            const int again = list.findItem(mInputText);
            if (again >= 0) list.setListIndex(again);
            mCboClickGuard = 0;
        }
    }
    mCboClickBusy = 0;
}

void PickListBook::OpenRegister(forms::ComboBox& list) {
    // No guard is needed yet, as PickListClicked ignores an index below 0.
    list.setListIndex(-1);
    mCboClickGuard = -1;
    shell::gSubForms->AllHide("");
    shell::SetModalFlag(1);
    // A copy, since emptying the list below makes PickListChanged empty mInputText as well.
    const std::string kept = mInputText;
    ShowRegister(kept);
    shell::SetModalFlag(0);
    // Lifted before the new entry is selected below, because that click is meant to commit.
    mCboClickGuard = 0;
    // The Enter or arrow that chose "<<追加>>" was let go while the register
    // had the keys: the new entry's selection must commit it.
    mEnterKey = 0;
    mArrowKey = 0;
    // The list refills, now with what the register added.
    list.setText("");
    // The last item, "<<追加>>", is left out: of 5 items the first 4 are compared, and an empty list
    // gives no pass. If the name was not registered, nothing is selected or committed.
    for (int i = 0; i + 1 < list.listCount(); ++i) {
        if (list.list(i) != kept) continue;
        mInputText = kept;
        list.setListIndex(i);
        break;
    }
}

bool PickListBook::AskToRegisterCategory(forms::FlexGrid& grid, forms::ComboBox& list,
                                         std::int16_t shift) {
    if (list.visible()) {
        // Disabled for the same reason as in AskToListRemark: the text goes back in without a
        // refill.
        list.setEnabled(false);
        list.setText(mInputText);
        list.setEnabled(true);
    }
    const bool listed = RegisterTypedCategory(list, [this] {
        // Copied before the register opens, so the name returned is the one asked about even if
        // mInputText changes meanwhile.
        const std::string kept = mInputText;
        ShowCategoryRegister(kept);
        return kept;
    });
    if (!listed) return false;
    PickListKeyDown(grid, list, kKeyEnter, shift);
    // True tells that the category is registered and its Enter was run; the book may still have
    // refused it for this row.
    return true;
}

}  // namespace entry
