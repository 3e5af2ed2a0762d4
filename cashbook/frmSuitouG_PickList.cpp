// The in-cell pick list cboInput: filled per column, narrowed while typing,
// committing the chosen value to the line, and the register windows it opens.
#include "cashbook/frmSuitouG.h"
#include "entry/PickListBook.h"
#include "entry/basCellEntry.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basIme.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmMain.h"

namespace cashbook {

namespace {

// Accounts whose closeFlg is set are left out and the rest keep their order, so a position in the
// result need not match one in the source list. Each entry carries its code for that reason; use
// the code to find the account again, not the index.
std::vector<PickEntry> accountsOf(const std::vector<data::KouzaEntry>& list) {
    std::vector<PickEntry> out;
    for (const data::KouzaEntry& k : list)
        if (k.closeFlg == 0) out.push_back({k.code, rt::Trim(k.name)});
    return out;
}

// Cards are filtered as accounts are, but on cancelFlg: a cancelled card is no longer offered for
// picking.
std::vector<PickEntry> cardsOf(const std::vector<data::CreditEntry>& list) {
    std::vector<PickEntry> out;
    for (const data::CreditEntry& c : list)
        if (c.cancelFlg == 0) out.push_back({c.code, rt::Trim(c.name)});
    return out;
}

// The accounts (0), asset accounts (1) or cards (2) the account cell offers.
std::vector<PickEntry> accountsOfKind(int16_t kind, const std::vector<data::KouzaEntry>& accounts,
                                      const std::vector<data::KouzaEntry>& assets,
                                      const std::vector<data::CreditEntry>& cards) {
    // Any kind other than 0 or 1 falls through to the cards, not just 2.
    return kind == 0 ? accountsOf(accounts) : kind == 1 ? accountsOf(assets) : cardsOf(cards);
}

}  // namespace

void frmSuitouG::FillInputList(int32_t col, const std::string& text, int16_t listKind,
                               int16_t keepText) {
    // When FillPickList returns false, nothing is redrawn and the box is not made visible here.
    if (!FillPickList(cboInput, txtHimoku, col, text, listKind, keepText)) return;
    refresh();
    cboInput.setVisible(true);
}

std::vector<PickEntry> frmSuitouG::AccountEntries(int16_t kind) const {
    return accountsOfKind(kind, mKouzaList, mAssetList, mCreditList);
}

std::vector<HimokuCand> frmSuitouG::CategoriesFor(const std::string& text) const {
    return suitouHooks().himokuCandidates(text);
}

int frmSuitouG::PickTextLimit(entry::PickColumn column) const {
    // Remark allows 30 and unit 10; every other column, the pack column included, gets 20.
    return column == entry::PickColumn::Remark ? 30 : column == entry::PickColumn::Unit ? 10 : 20;
}

void frmSuitouG::cboInput_Change() {
    PickListChanged(grdSuitou, cboInput);
}

void frmSuitouG::cboInput_CompositionLeft() {
    PickListCompositionLeft(grdSuitou, cboInput);
}

void frmSuitouG::txtHimoku_Change() {
    ReadingChanged(grdSuitou, txtHimoku);
}

void frmSuitouG::cboInput_KeyUp(int16_t&, int16_t) {
    PickListKeyUp();
}

// Translates a grid column into the shared pick list's own column kinds. A column that ItemAt does
// not know, and an item without a case here, such as the two amount columns, both come out as
// Other.
entry::PickColumn frmSuitouG::PickColumnAt(int32_t col) const {
    Item item{};
    if (!ItemAt(static_cast<int16_t>(col), item)) return entry::PickColumn::Other;
    switch (item) {
        case Item::Himoku:
            return entry::PickColumn::Category;
        case Item::Kouza:
            return entry::PickColumn::Account;
        case Item::Tani:
            return entry::PickColumn::Unit;
        case Item::Pack:
            return entry::PickColumn::Pack;
        case Item::Bikou:
            return entry::PickColumn::Remark;
        default:
            return entry::PickColumn::Other;
    }
}

// Hands the shared pick list code what it needs from this form. The callbacks capture the form
// itself and read its state when they run, so they see the current row and list kind, and must not
// be called after the form is gone.
entry::PickListParts frmSuitouG::PickParts() {
    return {
        .categories = mHimokuCand,
        // The list's column and entries are the current cell's.
        .entries = {},
        // The list of cards commits a card.
        .commitAccount =
            [this](std::string& name, int16_t code) {
                int16_t zero = 0;
                // An empty name is passed on with kind 0 whatever list was showing: clearing the
                // cell while the asset list (1) is up calls KouzaNotify with 0, not 1. The card
                // branch does not use this value.
                int16_t kind = name.empty() ? int16_t{0} : mListKind;
                if (mListKind == 2)
                    CreditNotify(name, code, zero);
                else
                    KouzaNotify(name, code, zero, kind);
            },
        .amountColumn =
            [this] {
                // The row is looked up when the callback runs, so the answer follows the line the
                // cursor is on at that moment.
                return GetLineInOut(CurrentRowLine()) == 0 ? ColOf(Item::Syunyu)
                                                           : ColOf(Item::Sisyutu);
            },
        .nextCell = [this] { NextEditCell(grdSuitou.col(), grdSuitou.row()); },
        .previousCell = [this] { PrevEditCell(grdSuitou.col(), grdSuitou.row()); },
        .registerCategory = [this] { return AskHimokuToroku(2); },
        .addRemark =
            [this](const std::string& text) {
                // A result of zero or less counts as not added and leaves mBikouList alone. After
                // a success the list is read again, so that the form's copy takes in the change.
                if (suitouHooks().addBikou(text) <= 0) return false;
                mBikouList = suitouHooks().bikouList();
                return true;
            },
    };
}

void frmSuitouG::cboInput_KeyDown(int16_t& keyCode, int16_t shift) {
    PickListKeyDown(grdSuitou, cboInput, keyCode, shift);
}

void frmSuitouG::cboInput_Click() {
    PickListClicked(grdSuitou, cboInput);
}

void frmSuitouG::ShowRegister(const std::string& typed) {
    Item item{};
    ItemAt(static_cast<int16_t>(grdSuitou.col()), item);
    // The column decides first; mListKind is consulted only when the cell is not a remark, unit or
    // pack. An account cell with mListKind 1 therefore opens the asset register, and with 2 the
    // card register.
    const RegisterKind kind = item == Item::Bikou  ? RegisterKind::Bikou
                              : item == Item::Tani ? RegisterKind::Tani
                              : item == Item::Pack ? RegisterKind::Pack
                              : mListKind == 0     ? RegisterKind::Kouza
                              : mListKind == 1     ? RegisterKind::Asset
                                                   : RegisterKind::Credit;
    // The form is added to the notifiers before the window opens, so it is already listening when
    // an entry is registered. A card register adds it to both the account and the card notifier.
    if (kind == RegisterKind::Kouza || kind == RegisterKind::Asset || kind == RegisterKind::Credit)
        shell::gKouzaNotify->Add(*this);
    if (kind == RegisterKind::Credit) {
        shell::gCreditNotify.reset();
        shell::gCreditNotify->Add(*this);
    }
    if (kind == RegisterKind::Tani) shell::gTaniNotify->Add(*this);
    suitouHooks().showRegister(*this, kind, typed);
}

void frmSuitouG::ShowCategoryRegister(const std::string& typed) {
    // As in ShowRegister, the form must be added before the register opens.
    shell::gHimokuNotify.reset();
    shell::gHimokuNotify->Add(*this);
    suitouHooks().registerHimoku(*this, typed);
}

bool frmSuitouG::AskHimokuToroku(int16_t mode) {
    // Only mode 1 is passed on as 1; any other value becomes 2, the mode the pick list's
    // registerCategory callback uses.
    return AskToRegisterCategory(grdSuitou, cboInput, mode == 1 ? 1 : 2);
}

void frmSuitouG::HideInputBox() {
    entry::EndGridEdit(grdSuitou, shaWaku, cboInput);
}

}  // namespace cashbook
