#pragma once
// The in-cell list both books run: filled and narrowed as the user types,
// Enter and a click commit what it shows through the book's own notices, an
// arrow at the edge of the text leaves it as Enter would, and "<<追加>>" and
// an unregistered category open their registers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/CardList.h"
#include "entry/CategoryNotices.h"
#include "shell/WindowProtocol.h"

namespace forms {
class ComboBox;
class TextBox;
class FlexGrid;
class Timer;
}  // namespace forms

namespace entry {

// A category offered in the list for the 費目 cell.
struct HimokuCand {
    std::int16_t kind = 0;
    std::int16_t code1 = 0;
    std::int16_t code2 = 0;
    std::int16_t code3 = 0;
    std::string name;
    std::string unit;
    std::int16_t pack = 0;
    std::int16_t days = 0;
};

// What the in-cell list edits in the current cell.
enum class PickColumn { Other, Category, Account, Unit, Pack, Remark };

// The marks a book keeps while an arrow key leaves its list: which arrow
// moved, and the key mark that keeps the use-by date picker shut meanwhile.
struct PickListArrowMarks {
    std::int16_t& leftKey;
    std::int16_t& rightKey;
    std::int16_t& keyMove;
};

// Right at the end of the list's text, or Left at its start, leaves the list
// as Enter would (enter(2) on to the next cell, enter(1) back); after Left the
// cursor goes to the previous cell when nothing was typed (typed, read after
// enter) or a listed entry was chosen. Other keys do nothing.
void LeavePickListByArrow(forms::ComboBox& list, std::int16_t keyCode,
                          const PickListArrowMarks& marks, const std::string& typed,
                          const std::function<void(std::int16_t shift)>& enter,
                          const std::function<void()>& previousCell);

// What the keys of a book's list work with; the book gives what it makes
// its own, the list's column and entries are the current cell's.
struct PickListParts {
    PickColumn column = PickColumn::Other;
    // The category matches of the list's last fill.
    const std::vector<HimokuCand>& categories;
    // The entries the column's text is looked up in: the accounts of the kind
    // the list shows, the units, the packaging kinds or the remarks.
    data::PickList entries;
    // The account (or card) of the kind the list shows into the row; an
    // empty name with code 0 clears it.
    std::function<void(std::string& name, std::int16_t code)> commitAccount;
    // The amount column of the current row's line, where a category
    // committed by a plain Enter goes on to.
    std::function<std::int32_t()> amountColumn;
    std::function<void()> nextCell;
    std::function<void()> previousCell;
    // The question for an unregistered category, with its register; true
    // when the category was registered and committed.
    std::function<bool()> registerCategory;
    // Adds a remark to the remark file and reads the book's remark list
    // again; false when nothing was added.
    std::function<bool(const std::string& text)> addRemark;
};

// What a book's grid editor works with besides the list and its marks.
struct CellEditorParts {
    forms::FlexGrid& grid;
    forms::ComboBox& list;
    // The timer that drops the list down with the typed text in it.
    forms::Timer& dropWithText;
    // The category column, where Enter in an amount cell goes on to.
    std::int32_t categoryColumn;
    // Whether the editor's column is an amount (income or expense).
    bool amountCell;
    // The next cell after (col, row), as the book steps.
    std::function<void(std::int32_t col, std::int32_t row)> nextCell;
    // The grid takes the keys.
    std::function<void()> focusGrid;
    // The cash book's editor also marks a Left or Right as a key move, which
    // keeps the use-by date picker shut; the bank book's does not.
    bool arrowsMarkKeyMove;
};

// What a book does as the cursor enters an amount cell.
struct AmountCellParts {
    forms::FlexGrid& grid;
    // The line has a category, and its amount goes in ownColumn (its side).
    bool categorised;
    std::int32_t ownColumn;
    // The book's steps from (col, row) to the previous and the next cell.
    std::function<void(std::int32_t col, std::int32_t row)> previousCell;
    std::function<void(std::int32_t col, std::int32_t row)> nextCell;
    // The calculator on the cell, with its figures (no separators).
    std::function<void(std::int32_t col, const std::string& figures)> openCalculator;
    // The grid's own editor on the cell.
    std::function<void()> openEditor;
};

// A book with an in-cell list: the marks the list keeps, under one name in
// both books, and the notices through which it commits into the row.
class PickListBook : public CategoryNotices,
                     public shell::ITaniNotify,
                     public shell::IPackNotify,
                     public shell::IBikouNotify {
  public:
    // Fills the list for grid column col from text and shows it; listKind is
    // the kind of accounts the account column offers, and keepText 1 leaves
    // the list's text and the reading capture alone.
    virtual void FillInputList(std::int32_t col, const std::string& text, std::int16_t listKind,
                               std::int16_t keepText) = 0;

  protected:
    ~PickListBook() override = default;

    // FillInputList's work on the book's list and its reading capture:
    // false for a column the list does not edit, or while the list is
    // filled already or disabled; the book then shows it.
    bool FillPickList(forms::ComboBox& list, forms::TextBox& reading, std::int32_t col,
                      const std::string& text, std::int16_t listKind, std::int16_t keepText);

    // What each book makes its own: what a grid column edits through the
    // list, the parts of the list's keys at the current cell, and the
    // register windows (modal, with the typed text) of "<<追加>>" in the
    // current column and of an unregistered category.
    virtual PickColumn PickColumnAt(std::int32_t col) const = 0;
    virtual PickListParts PickParts() = 0;
    // The accounts the account column offers, of kind (0 accounts, 1 asset
    // accounts, 2 cards).
    virtual data::PickList AccountEntries(std::int16_t kind) const = 0;
    // The categories the list offers for a typed name or reading.
    virtual std::vector<HimokuCand> CategoriesFor(const std::string& text) const = 0;
    // How many bytes the list takes in a column.
    virtual int PickTextLimit(PickColumn column) const = 0;
    virtual void ShowRegister(const std::string& typed) = 0;
    virtual void ShowCategoryRegister(const std::string& typed) = 0;

    // The list's events. Typing refills the list and keeps what was typed
    // (moving onto "<<追加>>" keeps it too); the reading the input method
    // gives refills the category list; a click on an entry commits it as
    // Enter with Ctrl would, and one on "<<追加>>" opens the register, after
    // which the new entry is chosen. While Enter or an arrow is held, a
    // click comes from the key and commits nothing, except an arrow onto
    // "<<追加>>" outside the category column.
    void PickListChanged(forms::FlexGrid& grid, forms::ComboBox& list);
    void ReadingChanged(forms::FlexGrid& grid, forms::TextBox& reading);
    void PickListClicked(forms::FlexGrid& grid, forms::ComboBox& list);
    // The user left the list while composing in it (a click on another cell,
    // a button, the other book): what the composition showed was typed into
    // the list, and a remark goes into the row as it shows, as a text box
    // keeps what it shows. The other columns take registered names only,
    // which leaving the cell looks up.
    void PickListCompositionLeft(forms::FlexGrid& grid, forms::ComboBox& list);
    void PickListKeyUp();
    void PickListKeyDown(forms::FlexGrid& grid, forms::ComboBox& list, std::int16_t keyCode,
                         std::int16_t shift);
    // The cursor is about to leave cell (oldRow, oldCol) of a grid that
    // holds lines. What was typed into the list (or into the 費目 cell
    // while the list was hidden, when it is not the name the row's line
    // already has) is committed when the list holds it; an unregistered
    // category is offered for the register, and when declined the move is
    // cancelled (cancel 1) and the cell emptied, editor and list alike, with
    // the keys back in it. lineCategory gives the category name of a row's
    // line, nullptr for a row without one.
    void PickListCellLeft(forms::FlexGrid& grid, forms::ComboBox& list, std::int32_t oldRow,
                          std::int32_t oldCol,
                          const std::function<const std::string*(std::int32_t row)>& lineCategory,
                          std::int16_t& cancel);
    // The question for a category typed that is not registered, and its
    // register; the registered category is committed as Enter with shift
    // (1 stay, 2 on to the next cell) would. False when declined or when no
    // category has the name afterwards.
    bool AskToRegisterCategory(forms::FlexGrid& grid, forms::ComboBox& list, std::int16_t shift);

    // A key pressed in the list. Enter commits the list's text into the
    // current row through the notice of its column and then, by shift, 0
    // goes on as the column does by itself (a category to the amount of its
    // line's side, the rest to the next cell), 1 stays in the cell, 2 goes
    // on to the next cell. A name the list does not hold selects "<<追加>>"
    // (whose click opens the register); an unregistered category is offered
    // for the category register and emptied when declined; an unknown remark
    // is offered for the remark list and goes into the row whatever the
    // answer. An empty text clears the column. Right and Left at the edge of
    // the text leave the list.
    void PickListKeyDown(forms::FlexGrid& grid, forms::ComboBox& list, const PickListParts& parts,
                         std::int16_t keyCode, std::int16_t shift);

    // A key down in the grid's cell editor at (row, col). An arrow is
    // marked. Enter is taken: a category typed goes on in the list, which
    // offers what it matches and drops down with the text, the cell emptied;
    // an amount goes on to the category cell of the row below, as an arrow
    // would (on the last row the grid keeps the keys); any other cell, and
    // an empty category, steps to the next cell. Right and Left mark the
    // move; Right in the last column steps on to the next row.
    void CellEditorKeyDown(const CellEditorParts& parts, std::int32_t row, std::int32_t col,
                           std::int16_t& keyCode);
    // The cursor enters amount cell (col, row). On a line with a category,
    // the other side's cell is passed over: an arrow that stepped next to
    // the line's own side goes there, else the cursor goes on the way it
    // moved. Otherwise the calculator opens on the cell where it is used,
    // with the cell's figures, else the grid's editor.
    void EnterAmountCell(const AmountCellParts& parts, std::int32_t col, std::int32_t row);

    // The cursor enters category cell (col, row) of direct entry: the
    // windows the view opened hide (hideSubForms), the list covers the cell
    // holding its text, with the keys and the text selected, the reading
    // capture emptied; the category list window comes up beside it where the
    // book shows it (showCategoryList, else null).
    void EnterCategoryCell(forms::FlexGrid& grid, forms::ComboBox& list, forms::TextBox& reading,
                           std::int32_t col, std::int32_t row,
                           const std::function<void()>& hideSubForms,
                           const std::function<void()>& showCategoryList);

    // The category matches of the list's last fill.
    std::vector<HimokuCand> mHimokuCand;
    // The units, packaging kinds and remarks the lists offer, as the book
    // last read them.
    data::PickList mTaniList, mPackList, mBikouList;
    // The kind of accounts the account column's list shows: 0 accounts,
    // 1 asset accounts, 2 cards (the cash book's only).
    std::int16_t mListKind = 0;
    // -1 while the list's text is set by a fill, which must not fill again.
    std::int16_t mFillBusy = 0;
    // -1 while the list's selection is set by the list itself: no commit.
    std::int16_t mCboClickGuard = 0;
    // -1 while a click commits or opens a register.
    std::int16_t mCboClickBusy = 0;
    // -1 while Enter, or an arrow key, is held in the window.
    std::int16_t mEnterKey = 0;
    std::int16_t mArrowKey = 0;

    // The text typed into the list, kept while the list refills and its
    // selection moves.
    std::string mInputText;
    // -1 from an arrow's press in the list or the grid until Enter or the
    // key's release.
    std::int16_t mCboArrowKey = 0;
    // The arrow that moved last (-1), until the key's release.
    std::int16_t mCboLeftKey = 0;
    std::int16_t mCboRightKey = 0;
    // -1 while an arrow key moves the cursor: the use-by date picker stays
    // shut.
    std::int16_t mKeyMoveFlg = 0;
    // -1 while the remark question is up: the list's clicks commit nothing.
    std::int16_t mCboClickOff = 0;
    // The item a click picked, for the Enter the click runs; -1 for a key.
    int mClickedIndex = -1;

  private:
    // The entries the list offers in a column other than the category's;
    // in the account column those of kind.
    data::PickList PickEntries(PickColumn column, std::int16_t kind) const;
    void OpenRegister(forms::ComboBox& list);
    void EnterPickList(forms::FlexGrid& grid, forms::ComboBox& list, const PickListParts& parts,
                       std::int16_t shift);
    void EnterCategory(forms::FlexGrid& grid, forms::ComboBox& list, const PickListParts& parts,
                       const std::string& text, int clicked, std::int16_t shift);
    void AskToListRemark(forms::ComboBox& list, const PickListParts& parts,
                         const std::string& text);
};

}  // namespace entry
