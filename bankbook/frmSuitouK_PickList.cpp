// The in-cell list cboInput: filled per column and narrowed while typing,
// committing through the view's own members, "<<追加>>" and the master
// windows it opens, and the questions for an unknown category or remark.
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/SuitouLinks.h"
#include "categories/Links.h"
#include "categories/basMaster.h"
#include "data/basViewState.h"
#include "entry/PickListBook.h"
#include "entry/basCellEntry.h"
#include "entry/basNarabi.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basIme.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace bankbook {

namespace {}  // namespace

// One GetKouzaList call fills both account lists, mKouzaList and mShisanList, which AccountEntries
// later chooses between. Each Load call comes before the Get call that reads its result. The
// counts n and m are required by the calls and not used afterwards.
void frmSuitouK::LoadPickLists() {
    std::int32_t n = 0;
    std::int32_t m = 0;
    entry::LoadKouzaList();
    entry::GetKouzaList(mKouzaList, n, mShisanList, m);
    entry::LoadTaniList();
    entry::GetTaniList(mTaniList, n);
    entry::LoadPackList();
    entry::GetPackList(mPackList, n);
    entry::LoadBikouList();
    entry::GetBikouList(mBikouList, n);
}

void frmSuitouK::FillInputList(int32_t col, const std::string& text, int16_t listKind,
                               int16_t keepText) {
    // When FillPickList returns false, the list box is neither redrawn nor shown, so a cell
    // without a list keeps its present look.
    if (!FillPickList(cboInput, txtHimoku, col, text, listKind, keepText)) return;
    refresh();
    cboInput.setVisible(true);
}

// Kind 1 selects the asset accounts and any other value the full account list. ShowRegister splits
// mListKind in the same way, so "<<追加>>" opens the window that belongs to the list on show; change
// both together.
entry::PickList frmSuitouK::AccountEntries(int16_t kind) const {
    return kind == 1 ? mShisanList : mKouzaList;
}

std::vector<entry::HimokuCand> frmSuitouK::CategoriesFor(const std::string& text) const {
    return cashbook::HimokuCandidates(text);
}

// Returns the column limit for the text typed into the list. Category and Other both take the
// default branch and share the category column's limit.
int frmSuitouK::PickTextLimit(entry::PickColumn column) const {
    switch (column) {
        case entry::PickColumn::Account:
            return ColLimit(Col::Kouza);
        case entry::PickColumn::Unit:
            return ColLimit(Col::Tani);
        case entry::PickColumn::Pack:
            return ColLimit(Col::Pack);
        case entry::PickColumn::Remark:
            return ColLimit(Col::Bikou);
        default:
            return ColLimit(Col::Himoku);
    }
}

void frmSuitouK::cboInput_Change() {
    PickListChanged(grdSuitou, cboInput);
}

void frmSuitouK::cboInput_CompositionLeft() {
    PickListCompositionLeft(grdSuitou, cboInput);
}

void frmSuitouK::txtHimoku_Change() {
    ReadingChanged(grdSuitou, txtHimoku);
}

void frmSuitouK::cboInput_KeyUp(int16_t&, int16_t) {
    PickListKeyUp();
}

// Translates a grid column into the kind of list it uses. A column outside the five list columns
// gives Other, so callers need no check of their own beforehand.
entry::PickColumn frmSuitouK::PickColumnAt(int32_t col) const {
    if (IsCol(col, Col::Himoku)) return entry::PickColumn::Category;
    if (IsCol(col, Col::Kouza)) return entry::PickColumn::Account;
    if (IsCol(col, Col::Tani)) return entry::PickColumn::Unit;
    if (IsCol(col, Col::Pack)) return entry::PickColumn::Pack;
    if (IsCol(col, Col::Bikou)) return entry::PickColumn::Remark;
    return entry::PickColumn::Other;
}

// Hands the shared cell entry code the view's data and its callbacks. The callbacks capture this,
// so the returned parts must not outlive the view. They read the grid position and mListKind when
// they run, not when the parts are built.
entry::PickListParts frmSuitouK::PickParts() {
    return {
        .categories = mHimokuCand,
        // The list's column and entries are the current cell's.
        .entries = {},
        .commitAccount =
            [this](std::string& name, int16_t code) {
                // An empty name is reported with kind 0 whichever list is open; a named account
                // carries the kind of list it was chosen from.
                int16_t zero = 0;
                int16_t kind = name.empty() ? int16_t{0} : mListKind;
                KouzaNotify(name, code, zero, kind);
            },
        .amountColumn =
            [this] {
                // The amount belongs in the income column when the current line's direction is 0
                // and in the expenditure column otherwise. The direction is looked up at each
                // call, so a category chosen in the meantime counts.
                return GetLineDirection(CurrentLineIndex()) == 0 ? ColOf(Col::Syunyu)
                                                                 : ColOf(Col::Sisyutu);
            },
        .nextCell = [this] { MoveNextCell(grdSuitou.col(), grdSuitou.row()); },
        .previousCell = [this] { MovePrevCell(grdSuitou.col(), grdSuitou.row()); },
        .registerCategory = [this] { return AskRegisterHimoku(2); },
        .addRemark =
            [this](const std::string& text) {
                // A result of zero or less means no remark was added: the caller gets false and
                // mBikouList stays as it is. After a success the list is loaded again, so the new
                // remark can be offered at once.
                if (categories::FncAddBikou(text, ColLimit(Col::Bikou)) <= 0) return false;
                std::int32_t n = 0;
                entry::LoadBikouList();
                entry::GetBikouList(mBikouList, n);
                return true;
            },
    };
}

void frmSuitouK::cboInput_KeyDown(int16_t& keyCode, int16_t shift) {
    PickListKeyDown(grdSuitou, cboInput, keyCode, shift);
}

void frmSuitouK::cboInput_Click() {
    PickListClicked(grdSuitou, cboInput);
}

// "<<追加>>": the column's master window; a new entry named as typed is then
// chosen and committed.
void frmSuitouK::ShowRegister(const std::string& typed) {
    const int32_t col = grdSuitou.col();
    if (IsCol(col, Col::Kouza)) {
        // The view joins the notify list before the window opens, so it is already registered
        // while the user works there. The unit branch does the same.
        shell::gKouzaNotify->Add(*this);
        cashbook::suitouHooks().showRegister(
            *this, mListKind == 1 ? cashbook::RegisterKind::Asset : cashbook::RegisterKind::Kouza,
            typed);
    } else if (IsCol(col, Col::Bikou)) {
        cashbook::suitouHooks().showRegister(*this, cashbook::RegisterKind::Bikou, typed);
    } else if (IsCol(col, Col::Tani)) {
        shell::gTaniNotify->Add(*this);
        cashbook::suitouHooks().showRegister(*this, cashbook::RegisterKind::Tani, typed);
    } else if (IsCol(col, Col::Pack)) {
        // The pack editor is reached through a link that may be unset; in that case choosing
        // "<<追加>>" in this column does nothing.
        const auto& show = categories::Links().showPackEditor;
        if (show) show(*this, typed);
    }
}

void frmSuitouK::ShowCategoryRegister(const std::string& typed) {
    shell::gHimokuNotify.reset();
    shell::gHimokuNotify->Add(*this);
    cashbook::suitouHooks().registerHimoku(*this, typed);
}

// The answer goes back to the shared entry code through registerCategory, which asks with mode 2.
bool frmSuitouK::AskRegisterHimoku(int16_t mode) {
    return AskToRegisterCategory(grdSuitou, cboInput, mode);
}

}  // namespace bankbook
