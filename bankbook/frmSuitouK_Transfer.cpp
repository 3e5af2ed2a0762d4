// Transfers and card bills on the grid: the two accounts of a transfer and
// the other half they create, the card check the entry rules and the entry
// card ask, and the card statement that hands a changed bill back.
#include "accounts/basCreMeisai.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouHooks.h"
#include "data/basTable.h"
#include "entry/basCellEntry.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"

namespace bankbook {

namespace {

// Keeps the two halves of a transfer in step and passes card bills between the grid and the card
// statement. Each half is a line in mLines; FindTransferPartner leads from one to the other and
// RowOfLine from a line to its grid row. OpenTransferPicker passes out what is known of the
// accounts, and Kouza2Notify takes a choice of two accounts and updates or creates the partner.
// Changes to lines end in a recalculation of the balances and the edited mark. An account code of
// 0 stands for no single account shown.
int16_t shownAccount(const frmSuitouK& f) {
    const int i = f.cboKouza.listIndex();
    return f.kouzaCode() != 0 && i >= 0 ? static_cast<int16_t>(f.cboKouza.itemData(i)) : int16_t{0};
}

}  // namespace

// Searches the row data, where FillRow stored the line index. Row 0 is the heading, so 0 can
// safely mean that the line has no row, as with a partner whose account is not shown.
int32_t frmSuitouK::RowOfLine(int32_t lineIndex) const {
    if (lineIndex <= 0) return 0;
    for (int32_t r = 1; r < grdSuitou.rows(); ++r)
        if (grdSuitou.rowData(r) == lineIndex) return r;
    return 0;
}

// Gives the account of the current transfer's other half, or 0 when the cursor is on no line's row
// or the line has no partner.
int16_t frmSuitouK::ProGetFurikaeKouza() const {
    const int32_t row = grdSuitou.row();
    if (row <= 0 || row >= grdSuitou.rows()) return 0;
    const int32_t n = FindTransferPartner(grdSuitou.rowData(row));
    return n == 0 ? int16_t{0} : mLines[static_cast<std::size_t>(n)].kouzaCode;
}

int16_t frmSuitouK::FncCreditChk(int16_t& pCode0, int16_t& pCode1, int16_t& pCode2,
                                 std::string& pCreditName, int16_t& pCreditCode,
                                 int16_t& pKouzaCode, int32_t& pHikiDay) {
    // Months count from 1 while the combo counts from 0; with nothing chosen k is 0.
    const auto k = static_cast<int16_t>(cboDate(0).listIndex() + 1);
    return CreditChk(shownAccount(*this), k, pCode0, pCode1, pCode2, pCreditName, pCreditCode,
                     pKouzaCode, pHikiDay);
}

// The first name and code belong to the paying account, the second to the receiving one. With
// codes 3 and 5, an outgoing line gets 3 and its partner 5; an incoming line gets 5 and its
// partner 3.
void frmSuitouK::Kouza2Notify(std::string& sMessage1, std::string& sMessage2, int16_t& pCode1,
                              int16_t& pCode2) {
    const int32_t row = grdSuitou.row();
    const int32_t index = CurrentLineIndex();
    SuitouLine* found = CurrentLine();
    if (found == nullptr || !IsTransferLine(*found)) return;
    const int16_t view = shownAccount(*this);
    const bool out = found->code1 == kTransferOut;
    const int16_t ownCode = out ? pCode1 : pCode2;
    const std::string ownName = out ? sMessage1 : sMessage2;
    const int16_t otherCode = out ? pCode2 : pCode1;
    const std::string otherName = out ? sMessage2 : sMessage1;
    found->kouzaName = entry::PaddedText(ownName, data::kKouzaNameLen);
    // A code of 0 leaves the line with the account on show.
    found->kouzaCode = ownCode != 0 ? ownCode : view;
    SetRowCell(Col::Kouza, rt::Trim(ownName));
    // A nonzero sourceCode marks a line that already has its other half, so that one is changed;
    // otherwise a second partner would be added.
    if (found->sourceCode != 0) {
        const int32_t n = FindTransferPartner(index);
        if (n != 0 && otherCode != 0) {
            SuitouLine& partner = mLines[static_cast<std::size_t>(n)];
            partner.kouzaName = entry::PaddedText(otherName, data::kKouzaNameLen);
            partner.kouzaCode = otherCode;
            if (const int32_t r = RowOfLine(n); r > 0)
                grdSuitou.setTextMatrix(r, ColOf(Col::Kouza), rt::Trim(otherName));
        }
    } else {
        const int32_t n = AddTransferPartner(index, otherCode, otherName);
        // With one account shown the other half belongs to another account.
        if (view == 0) {
            grdSuitou.addItem("", row + 1);
            grdSuitou.setRowHeight(row + 1, kRowHeight);
            FillRow(row + 1, n);
        }
    }
    // Comes after both halves are set, so that the balances count the new accounts.
    RecalcAndShowBalances();
    MarkEdited();
}

void frmSuitouK::MirrorTransferRow(int32_t lineIndex) {
    const int32_t n = MirrorTransfer(lineIndex);
    // No partner and a partner without a row both give 0: there is then no cell to write.
    const int32_t r = RowOfLine(n);
    if (r <= 0) return;
    const SuitouLine& partner = mLines[static_cast<std::size_t>(n)];
    const bool in = IsMoneyIn(partner);
    const std::string amount = partner.amount == 0 ? "" : rt::Format(partner.amount, "###,###,###");
    grdSuitou.setTextMatrix(r, ColOf(in ? Col::Syunyu : Col::Sisyutu), amount);
    // The opposite money column is emptied, or an old amount would stay there after the direction
    // changed.
    grdSuitou.setTextMatrix(r, ColOf(in ? Col::Sisyutu : Col::Syunyu), "");
    if (partner.date != 0) {
        grdSuitou.setTextMatrix(r, ColOf(Col::Tuki), std::to_string(rt::Month(partner.date)));
        grdSuitou.setTextMatrix(r, ColOf(Col::Hiduke), std::to_string(rt::Day(partner.date)));
    }
}

// Mode 1 means that one account is shown and is the line's own side; mode 0 takes that side from
// the line. A counter of 0 tells the picker that no other half exists yet.
void frmSuitouK::OpenTransferPicker(const SuitouLine& line) {
    if (!kouzaHooks().showTransferPicker) return;
    const int32_t n = FindTransferPartner(CurrentLineIndex());
    const int16_t counter = n == 0 ? int16_t{0} : mLines[static_cast<std::size_t>(n)].kouzaCode;
    const int16_t mode = mKouzaCode != 0 ? 1 : 0;
    const int16_t own = mKouzaCode != 0 ? shownAccount(*this) : line.kouzaCode;
    kouzaHooks().showTransferPicker(*this, mode, line.code1, own, counter);
}

void frmSuitouK::OpenCardStatement(const SuitouLine& line) {
    cashbook::suitouHooks().hideHimokuList();
    // Stays 0 when the card is not in the table.
    int32_t revo = 0;
    for (const data::CreditEntry& c : data::gCreditTbl)
        if (c.code == line.creditCode) {
            revo = c.revoDue;
            break;
        }
    accounts::ShowCreMeisai(*this, line.creditCode, line.kouzaName, line.date, revo);
}

void frmSuitouK::CreMeisai(int32_t& pSum, std::vector<int32_t>& pSumTblOut1) {
    SuitouLine* line = CurrentLine();
    if (line != nullptr) {
        line->amount = pSum;
        SetRowCell(Col::Sisyutu,
                   pSum == kOverflowAmount ? kOverflowText : rt::Format(pSum, "###,###,##0"));
    }
    RecalcAndShowBalances();
    if (mSyukeiDisp == 1 && shell::gSyukeiMode == 0) {
        // The table only grows: with 3 entries here and 5 coming in, two zeros are added first.
        // Entries beyond the incoming ones keep their values.
        if (mSisyutuBase.size() < pSumTblOut1.size()) mSisyutuBase.resize(pSumTblOut1.size(), 0);
        for (std::size_t i = 0; i < pSumTblOut1.size(); ++i)
            mSisyutuBase[i] = rt::satAdd32(mSisyutuBase[i], pSumTblOut1[i]);
        CalcSyukeiGrid();
    }
    MarkEdited();
}

}  // namespace bankbook
