// Results that sub-windows, relays and the window's own pick lists hand to
// the line under the grid cursor: category, unit, remark, packaging kind,
// calculator value, use-by date, account, card, payment plan and the line of
// the card-style entry window.
#include "accounts/basRevoDate.h"
#include "accounts/basRevoWork.h"
#include "cashbook/frmSuitouG.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basLineCompanions.h"
#include "data/basViewState.h"
#include "entry/basCellEntry.h"
#include "entry/basSuitouInput.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/Notify.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmMain.h"

namespace cashbook {

namespace {

// Fills a text with blanks to the fixed width that the line's name fields have from NewLine. The
// width counts bytes: "abc" with 5 gets two blanks. A longer text comes back whole, it is not cut.
std::string padded(const std::string& s, std::size_t bytes) {
    std::string out = s;
    while (out.size() < bytes) out += ' ';
    return out;
}

// The amount column a category puts a line's amount in.
Item amountItemFor(int16_t kind, int16_t code1) {
    // The order of the tests matters: a line without a category falls to Syunyu before its kind is
    // looked at. Kind 1 is then Sisyutu whatever its code, and for other kinds the code decides:
    // kind 2 with code 3 gives Sisyutu, kind 2 with code 10 gives Syunyu.
    if (code1 == 0 || kind == 0) return Item::Syunyu;
    if (kind == 1) return Item::Sisyutu;
    return code1 == 1 || code1 == 3 || code1 == 9 ? Item::Sisyutu : Item::Syunyu;
}

constexpr const char* kCardDroppedByCategory =
    "費目を変更したため、クレジットカードと支払方法の指定を解除しました。";

std::string useByText(int32_t date) {
    return " " + rt::FormatDate(date, "yyyy/mm/dd");
}

}  // namespace

// Writes to the grid's current row only, and does nothing on the heading row. The line in mLines
// is not touched, so each caller sets the cell and the member side by side.
void frmSuitouG::SetCellText(Item item, const std::string& text) {
    const int32_t row = grdSuitou.row();
    if (row > 0) grdSuitou.setTextMatrix(row, ColOf(item), text);
}

// A name removed in its register leaves the current row only when the row
// shows it and no entry window holds the row's members back.
bool frmSuitouG::RowShowsRemovedName(Item item, const SuitouLine* line,
                                     const std::string& name) const {
    // Both sides are trimmed because stored names are padded with blanks and cells mostly are not.
    // A true result also tells the caller that line is not null.
    return !mSetteiDisp && line != nullptr &&
           rt::Trim(grdSuitou.textMatrix(grdSuitou.row(), ColOf(item))) == rt::Trim(name);
}

// ---- Category ------------------------------------------------------------------------------

void frmSuitouG::StepOnAfterCategory() {
    // A disabled grid keeps its cursor, which the replay in SuitouDialogNotify relies on to stay
    // on one row.
    if (grdSuitou.enabled()) NextEditCell(grdSuitou.col(), grdSuitou.row());
}

bool frmSuitouG::SummaryShown() const {
    return mSyukeiDisp == 1;
}

void frmSuitouG::FillSummaryAgain() {
    // The categories are read before the pane is filled from them.
    ReadSyukeiHimoku();
    FillSyukeiPane();
}

// Puts a chosen category on the current line and brings along all that hangs on it: date, account
// or card, amount column, use-by date, unit and packaging. False means that there was no line or
// the category was refused, and that the line is as before.
bool frmSuitouG::TekiyouNotifySub(const std::string& pMessage, int16_t pTekiyouFlg, int16_t pCode0,
                                  int16_t pCode1, int16_t pCode2, const std::string& pTani,
                                  int16_t pPackCode, int16_t pPullDays) {
    const int32_t row = grdSuitou.row();
    SuitouLine* line = CurrentLine();
    if (line == nullptr) return false;
    // Card payments and account transfers are not entered here. The test stands before the first
    // change to the line, so a refused category leaves the old one in force; only the typed text
    // is cleared.
    if (pTekiyouFlg == 2 && (pCode0 == 5 || pCode0 == 6 || pCode0 == 7)) {
        const std::string what = pCode0 == 7 ? "「クレジット支払い」" : "「口座振替」";
        shell::FncMsgBox(what + "の入力は[" + "口座・通帳" + "]で行ってください", 0, "");
        mInputText.clear();
        cboInput.setEnabled(false);
        cboInput.setText("");
        cboInput.setEnabled(true);
        grdSuitou.setText("");
        return false;
    }
    SuitouSubLine& sub = *CurrentSubLine();
    // An undated line takes its date from the list's choice, which counts from 0: index 2 is
    // passed on as 3. A result of 0 leaves the line undated. This comes early because the use-by
    // date below is reckoned from line->date.
    if (mViewMode == 0 && line->date == 0) {
        const auto k = static_cast<int16_t>(cboDate(0).listIndex() + 1);
        if (const int32_t date = entry::DateForUndatedLine(k, rt::Today()); date != 0) {
            SetCellText(Item::Tuki, std::to_string(rt::Month(date)));
            SetCellText(Item::Hiduke, std::to_string(rt::Day(date)));
            line->date = date;
        }
    }
    if (IsCol(grdSuitou.col(), Item::Himoku)) {
        // An open editor holds a text of its own, so it is given the name as well as the cell.
        if (grdSuitou.isEditing()) grdSuitou.setEditText(rt::Trim(pMessage));
        if (cboInput.enabled()) cboInput.setVisible(false);
    }
    SetCellText(Item::Himoku, rt::Trim(pMessage));
    // The list hands its category back when it closes without a new choice
    // (Escape, a click elsewhere): what hangs on the category stays then.
    const bool sameCategory = line->kind == pTekiyouFlg && line->code1 == pCode0 &&
                              line->code2 == pCode1 && line->code3 == pCode2;
    // From here on the line holds the new codes, so the comparison with the old ones has to be
    // finished above.
    line->himokuName = padded(pMessage, data::kHimokuNameLen);
    line->kind = pTekiyouFlg;
    line->code1 = pCode0;
    line->code2 = pCode1;
    line->code3 = pCode2;
    // The account cell serves both card and account, so whichever the line had is taken off and
    // the cell emptied. Choosing the same category again leaves both alone.
    if (!sameCategory && line->creditCode > 0) {
        DropLineCard(*line);
        SetCellText(Item::Kouza, "");
        // The card goes with its plan; the user is told so, unless the entry
        // card's line is being put back and brings its card along.
        if (!mReplaying) shell::FncMsgBox(kCardDroppedByCategory, 0, "");
    } else if (!sameCategory && line->kouzaCode > 0) {
        line->kouzaCode = 0;
        SetCellText(Item::Kouza, "");
    }
    // The new category may put the amount in the other column. An amount of 1500 under kind 1
    // shows as 1,500 in Sisyutu and Syunyu is blanked, so that the amount stands in one column
    // only. The totals follow once the cells are right.
    const Item amountItem = amountItemFor(line->kind, line->code1);
    SetCellText(amountItem, line->amount == 0 ? "" : rt::Format(line->amount, "###,###,###"));
    SetCellText(amountItem == Item::Syunyu ? Item::Sisyutu : Item::Syunyu, "");
    RecalcTotals();
    // Dates are day numbers, so 7 days after the line's date is a plain addition. Without a
    // positive number of days, a use-by date already set stays. Check state 2 shows the item as
    // not yet done.
    if (pPullDays > 0) {
        sub.useByDate = line->date + pPullDays;
        SetCellText(Item::Kigen, useByText(sub.useByDate));
        SetSumiCheck(row, 2);
    }
    // A category without a unit of its own leaves the line's unit as it was.
    if (!rt::Trim(pTani).empty()) {
        SetCellText(Item::Tani, pTani);
        line->unit = padded(pTani, data::kUnitLen);
    }
    std::string packText;
    // Without a text for the code the line keeps its packaging. With one, the count starts again
    // at 1, whatever it was before.
    if (pPackCode != 0 && suitouHooks().packText(pPackCode, packText)) {
        sub.packName = packText;
        sub.packCode = pPackCode;
        sub.containers = 1;
        SetCellText(Item::Pack, rt::Trim(packText));
        SetCellText(Item::PackSu, "1");
    }
    MarkEdited();
    if (mInputMode == 0) {
        suitouHooks().hideHimokuList();
        if (shell::gHimokuNotify.exists()) shell::gHimokuNotify->Remove(mKey);
    }
    // The last row is now in use, so a blank one is added below it. With 12 rows and the cursor on
    // row 11, the grid grows to 13 and the new row 12 gets its height.
    if (row == grdSuitou.rows() - 1) {
        grdSuitou.setRows(grdSuitou.rows() + 1);
        grdSuitou.setRowHeight(grdSuitou.rows() - 1, 280);
    }
    // When the row below is the last one in view, the grid scrolls by one to keep the next rows in
    // sight.
    if (grdSuitou.bottomRow() == row + 1) grdSuitou.setTopRow(grdSuitou.topRow() + 1);
    if (pTekiyouFlg == 1 && mSyukeiDisp == 1) RefreshSyukeiPane();
    return true;
}

// ---- Unit, remark, packaging ---------------------------------------------------------------

void frmSuitouG::TaniNotify(std::string& pMessage, int16_t&, int16_t& pShoriNo) {
    // pShoriNo says what happened: 0 and 4 give the line a unit, 1 takes away a removed one, 2
    // gives the line the text and reads the list again, 3 only reads the list again. While
    // mSetteiDisp is set the line belongs to the entry window, and just the list is refreshed.
    SuitouLine* line = CurrentLine();
    const bool inTani = IsCol(grdSuitou.col(), Item::Tani);
    switch (pShoriNo) {
        case 0:
        case 4:
            if (mSetteiDisp || line == nullptr) break;
            SetCellText(Item::Tani, pMessage);
            if (inTani && cboInput.visible()) cboInput.setText(pMessage);
            line->unit = padded(pMessage, data::kUnitLen);
            MarkEdited();
            break;
        case 1:
            // The row is compared with the removed name first; the list is read again even when
            // the row shows some other unit.
            if (RowShowsRemovedName(Item::Tani, line, pMessage)) {
                SetCellText(Item::Tani, std::string(10, ' '));
                line->unit = std::string(data::kUnitLen, ' ');
                MarkEdited();
            }
            mTaniList = suitouHooks().taniList();
            if (!mSetteiDisp && inTani) cboInput_Change();
            break;
        case 2:
            if (!mSetteiDisp && line != nullptr) {
                SetCellText(Item::Tani, rt::Trim(pMessage));
                line->unit = padded(pMessage, data::kUnitLen);
                MarkEdited();
            }
            mTaniList = suitouHooks().taniList();
            if (!mSetteiDisp && inTani) {
                // The text is set after cboInput_Change, so the name handed over is what the box
                // shows in the end.
                cboInput_Change();
                cboInput.setText(pMessage);
            }
            break;
        case 3:
            mTaniList = suitouHooks().taniList();
            if (!mSetteiDisp && inTani) {
                cboInput_Change();
                cboInput.setText(pMessage);
            }
            break;
        default:
            break;
    }
}

// Numbers 1 to 3 refresh the list of remarks and leave the line's remark alone; 4 and 5 write the
// remark to the line. The replay in SuitouDialogNotify uses 5.
void frmSuitouG::BikouNotify(std::string& sMessage, int16_t&, int16_t& shori) {
    SuitouLine* line = CurrentLine();
    const bool inBikou = IsCol(grdSuitou.col(), Item::Bikou);
    if (shori >= 1 && shori <= 3) {
        mBikouList = suitouHooks().bikouList();
        if (!mSetteiDisp && inBikou) {
            cboInput_Change();
            cboInput.setText(sMessage);
        }
    } else if ((shori == 4 || shori == 5) && !mSetteiDisp && line != nullptr) {
        SetCellText(Item::Bikou, sMessage);
        line->bikou = padded(sMessage, data::kBikouLen);
        if (inBikou && cboInput.visible()) cboInput.setText(sMessage);
    }
    if (!mSetteiDisp) MarkEdited();
}

void frmSuitouG::PackNotify(std::string& pMessage, int16_t& pPackCode, int16_t& pShoriNo,
                            std::string&, float&) {
    SuitouLine* line = CurrentLine();
    const bool inPack = IsCol(grdSuitou.col(), Item::Pack);
    // Keeps packaging kind and count in step: a kind without a count gets 1, no kind takes the
    // count away, and a count of 3 stays 3 when only the kind changes. It dereferences the
    // companion line, so it may be called only after the current line was found to exist.
    auto setPack = [&](const std::string& text, int16_t code) {
        SuitouSubLine& sub = *CurrentSubLine();
        SetCellText(Item::Pack, text);
        if (inPack && cboInput.visible()) cboInput.setText(text);
        sub.packName = text;
        sub.packCode = code;
        if (code != 0 && sub.containers == 0) {
            sub.containers = 1;
            SetCellText(Item::PackSu, "1");
        } else if (code == 0 && sub.containers != 0) {
            sub.containers = 0;
            SetCellText(Item::PackSu, "");
        }
        MarkEdited();
    };
    switch (pShoriNo) {
        case 0:
        case 4:
            // Code 0 means no packaging, so the text is dropped whatever the message holds.
            if (!mSetteiDisp && line != nullptr) setPack(pPackCode != 0 ? pMessage : "", pPackCode);
            break;
        case 1:
            if (RowShowsRemovedName(Item::Pack, line, pMessage)) setPack("", 0);
            mPackList = suitouHooks().packList();
            if (!mSetteiDisp && inPack) cboInput_Change();
            break;
        case 2:
        case 3:
            // Unlike the unit's number 3, both numbers here write to the current line before the
            // list is read again.
            if (!mSetteiDisp && line != nullptr) setPack(pMessage, pPackCode);
            mPackList = suitouHooks().packList();
            if (!mSetteiDisp && inPack) {
                cboInput_Change();
                cboInput.setText(pMessage);
            }
            break;
        default:
            break;
    }
}

// ---- Calculator and date picker ----------------------------------------------------------------

void frmSuitouG::CalcNotify(std::string& sMessage) {
    // The value goes to mEditCol, the column the calculator was opened for, which the caller must
    // have set. CheckCellValue takes the text for the line and returns what the cell is to show.
    const int32_t row = grdSuitou.row();
    const int32_t lineIndex = CurrentRowLine();
    if (row > 0 && lineIndex > 0)
        grdSuitou.setTextMatrix(row, mEditCol, CheckCellValue(mEditCol, lineIndex, sMessage));
    MarkEdited();
    if (mSyukeiDisp == 1) RefreshSyukeiPane();
    // The step is taken only in an enabled grid, so the replay can send several values through
    // here without leaving its row.
    if (grdSuitou.enabled()) NextEditCell(grdSuitou.col(), grdSuitou.row());
}

void frmSuitouG::ChkCalcValue() {
    ApplyCalcImages();
}

// Clearing a use-by date is an edit like any other: without the mark the
// cleared date would reach the file only with some other change.
void frmSuitouG::ProPullDate(int32_t pPullDate) {
    // -1 clears the use-by date, 0 leaves it alone, and any other value is the new date. The
    // cursor moves on in all three cases when mInputMode is 0.
    SuitouSubLine* sub = CurrentSubLine();
    if (sub != nullptr && pPullDate == -1) {
        // A date that is already empty is not cleared again, so the book is not marked as edited
        // for nothing.
        if (sub->useByDate != 0) {
            sub->useByDate = 0;
            SetCellText(Item::Kigen, " ");
            SetSumiCheck(grdSuitou.row(), 0);
            MarkEdited();
        }
    } else if (sub != nullptr && pPullDate != 0) {
        sub->useByDate = pPullDate;
        SetCellText(Item::Kigen, useByText(pPullDate));
        SetSumiCheck(grdSuitou.row(), 2);
        MarkEdited();
    }
    if (mInputMode == 0 && grdSuitou.row() > 0) {
        // The calendar hands on to the next cell as the Right key does: a
        // card cell reached so keeps the cell instead of opening the payment
        // plan, which only a click on the cell asks for.
        mCboRightKey = -1;
        NextEditCell(grdSuitou.col(), grdSuitou.row());
        mCboRightKey = 0;
    }
}

// ---- Account and card --------------------------------------------------------------------------

void frmSuitouG::KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                             int16_t& pOpt) {
    if (grdSuitou.row() <= 0) return;
    SuitouLine* line = CurrentLine();
    // 0 puts an account on the line and 1 takes a removed one off. 1 to 3 merely note that the
    // register changed; the lists are loaded again once, at 4, however many changes came before
    // it.
    switch (pShoriNo) {
        case 0:
            if (mSetteiDisp || line == nullptr) break;
            SetCellText(Item::Kouza, rt::Trim(pMessage));
            line->kouzaName = padded(pMessage, data::kKouzaNameLen);
            line->kouzaCode = pKouzaCode;
            MarkEdited();
            break;
        case 1:
            if (RowShowsRemovedName(Item::Kouza, line, pMessage)) {
                SetCellText(Item::Kouza, "");
                line->kouzaName = std::string(data::kKouzaNameLen, ' ');
                line->kouzaCode = 0;
                MarkEdited();
            }
            mKouzaListChanged = true;
            break;
        case 2:
        case 3:
            mKouzaListChanged = true;
            break;
        case 4:
            if (mKouzaListChanged) {
                LoadPickLists();
                // The open list is refreshed only if it shows the kind that was changed. Kinds 0
                // and 1 are handled here, kind 2 in CreditNotify.
                if (pOpt == mListKind && (pOpt == 0 || pOpt == 1) &&
                    IsCol(grdSuitou.col(), Item::Kouza))
                    cboInput_Change();
            }
            mKouzaListChanged = false;
            shell::gKouzaNotify->Remove(mKey);
            break;
        default:
            break;
    }
}

void frmSuitouG::CreditNotify(std::string& pMessage, int16_t& pCreditCode, int16_t& pShoriNo) {
    if (grdSuitou.row() <= 0) return;
    SuitouLine* line = CurrentLine();
    switch (pShoriNo) {
        case 0: {
            if (mSetteiDisp || line == nullptr) break;
            // Refused before anything is written, so the line keeps its card and plan. Code 0,
            // which takes the card off, is allowed for a negative amount too.
            if (pCreditCode > 0 && line->amount < 0) {
                shell::FncMsgBox("クレジット利用はマイナスでは利用できません。", 0, "");
                break;
            }
            const int32_t lineIndex = CurrentRowLine();
            // Read while the line still has its old card, since the branches below need the plan
            // as it was before the change.
            const LinePlan before = PlanOfLine(lineIndex);
            SetCellText(Item::Kouza, rt::Trim(pMessage));
            line->kouzaName = padded(pMessage, data::kKouzaNameLen);
            if (pCreditCode == 0) {
                // Taking the card off also ends its payment plan.
                DropLineCard(*line);
            } else if (before.kind == data::PayKind::Cash) {
                // A line paid in cash so far has no plan to carry over, so it starts a new card
                // payment. The code is set first because AddCardPayment is given the line itself.
                line->creditCode = pCreditCode;
                AddCardPayment(*line);
            } else {
                // Another card, or the same one again: the plan the user chose
                // goes along, except where the new card cannot take it.
                line->creditCode = pCreditCode;
                // Null means there is nothing to tell. Inside the plan window the message is held
                // back.
                const char* told = FollowLinePlan(lineIndex, before);
                if (told != nullptr && !mInPlanWindow) shell::FncMsgBox(told, 0, "");
            }
            RecalcTotals();
            if (mSyukeiDisp == 1) RefreshSyukeiPane();
            MarkEdited();
            break;
        }
        case 1:
            if (RowShowsRemovedName(Item::Kouza, line, pMessage)) {
                SetCellText(Item::Kouza, std::string(20, ' '));
                line->kouzaName = std::string(data::kKouzaNameLen, ' ');
                DropLineCard(*line);
                MarkEdited();
            }
            // As with accounts, the lists wait for number 4 to be loaded again.
            mCreditListChanged = true;
            break;
        case 2:
        case 3:
            mCreditListChanged = true;
            break;
        case 4:
            if (mCreditListChanged) {
                LoadPickLists();
                if (mListKind == 2 && IsCol(grdSuitou.col(), Item::Kouza)) cboInput_Change();
            }
            mCreditListChanged = false;
            shell::gCreditNotify->Remove(mKey);
            break;
        default:
            break;
    }
}

void frmSuitouG::BunkatuNotify(int16_t& pBunkatuNum, std::vector<int32_t>& pKingaku,
                               std::vector<int32_t>& pHikiDate, int32_t& pTotal) {
    SuitouLine* line = CurrentLine();
    if (line == nullptr) return;
    // 0 means the line has no schedule. AddBunkatuSchedule appends one and raises mBunkatuCnt, so
    // with 2 schedules on hand the new one is number 3 and the count is its index.
    if (line->bunkatuNo == 0) {
        AddBunkatuSchedule(*line);
        line->bunkatuNo = mBunkatuCnt;
        mBunkatuNo = mBunkatuCnt;
    }
    // A line is paid either in instalments or by revolving credit, so the revolving mark goes, and
    // its card is noted as changed.
    if (line->revoFlg != 0) {
        line->revoFlg = 0;
        line->revoEntry = 0;
        for (data::CreditEntry& c : data::gCreditTbl)
            if (c.code == line->creditCode) {
                c.revoChanged = 1;
                break;
            }
    }
    const int32_t no = line->bunkatuNo;
    // The reference is taken only now: AddBunkatuSchedule resizes the table, and a reference from
    // before that could point to freed memory.
    BunkatuSchedule& s = mBunkatuTbl[static_cast<std::size_t>(no)];
    // A negative number counts as no payments for the arrays. Should the lists be shorter than the
    // number, the rest is filled with 0: 3 payments with 2 amounts give a third amount of 0.
    const auto n = static_cast<std::size_t>(pBunkatuNum > 0 ? pBunkatuNum : 0);
    s.amounts.resize(n, 0);
    s.dates.resize(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        s.amounts[i] = i < pKingaku.size() ? pKingaku[i] : 0;
        s.dates[i] = i < pHikiDate.size() ? pHikiDate[i] : 0;
    }
    s.count = pBunkatuNum;
    // The plan's total replaces the line's amount, so cell and totals are renewed with it.
    line->amount = pTotal;
    const bool income = line->kind == 2 && line->code1 == 10;
    SetCellText(income ? Item::Syunyu : Item::Sisyutu, pTotal == 0 ? "" : FormatAmountCell(pTotal));
    RecalcTotals();
    MarkEdited();
}

void frmSuitouG::RevoNotify(int16_t& pCreditCode) {
    SuitouLine* line = CurrentLine();
    if (line == nullptr) return;
    line->revoFlg = 1;
    line->revoEntry = 0;
    // Only the link is cut; the schedule stays in mBunkatuTbl, and the numbers of the other lines'
    // schedules remain valid.
    line->bunkatuNo = 0;
    for (data::CreditEntry& c : data::gCreditTbl)
        if (c.code == pCreditCode) {
            c.revoChanged = 1;
            break;
        }
    MarkEdited();
}

// ---- Card-style entry window
// ------------------------------------------------------------------------

void frmSuitouG::SuitouDialogNotify(int16_t& pShoriNo, std::string&, std::string&, int16_t&,
                                    int16_t&) {
    // 3 ends the entry window without taking a line over: both windows are enabled again and the
    // modal flag is lowered.
    if (pShoriNo == 3) {
        if (shell::gFrmMain != nullptr) shell::gFrmMain->setEnabled(true);
        setEnabled(true);
        shell::SetModalFlag(0);
        return;
    }
    if (pShoriNo != 1 && pShoriNo != 2) return;
    // While mSetteiDisp is set, the notify members leave the line alone. It is lowered for the
    // replay, which works through those same members, and raised again at the very end.
    mSetteiDisp = false;
    SuitouLine l;
    SuitouSubLine s;
    suitouHooks().getDialogLine(l, s);
    // The replay passes the line through the date, amount, category and card
    // members, which carry the line's plan along as each of them changes.
    mReplaying = true;
    // With the grid disabled, the cursor does not step on after each value, so they all reach the
    // same row.
    grdSuitou.setEnabled(false);
    auto calc = [this](Item item, const std::string& text) {
        mEditCol = ColOf(item);
        std::string value = text;
        CalcNotify(value);
    };
    if (mViewMode == 0) {
        SetCellText(Item::Tuki, "");
        SetCellText(Item::Hiduke, "");
        calc(Item::Tuki, std::to_string(rt::Month(l.date)));
        calc(Item::Hiduke, std::to_string(rt::Day(l.date)));
    }
    // The amount is entered before the category is known and so goes to Syunyu; the category step
    // then moves it to the column where it belongs.
    calc(Item::Syunyu, std::to_string(l.amount));
    int16_t zero = 0, kind = l.kind, c1 = l.code1, c2 = l.code2, c3 = l.code3, pack = s.packCode;
    std::string name = l.himokuName, unit = l.unit;
    TekiyouNotify(zero, name, kind, c1, c2, c3, unit, pack, zero);
    std::string empty;
    int16_t none = 0, code0 = 0, opt = 0;
    // Card and account share one cell, so the one the line lacks is cleared first and the one it
    // has is written last. The other way round, clearing would wipe the name just written. With
    // neither, both are cleared.
    if (l.creditCode != 0) {
        KouzaNotify(empty, none, code0, opt);
        std::string card = l.kouzaName;
        int16_t cardCode = l.creditCode;
        CreditNotify(card, cardCode, code0);
    } else if (l.kouzaCode == 0) {
        KouzaNotify(empty, none, code0, opt);
        CreditNotify(empty, none, code0);
    } else {
        CreditNotify(empty, none, code0);
        std::string account = l.kouzaName;
        int16_t accountCode = l.kouzaCode;
        KouzaNotify(account, accountCode, code0, opt);
    }
    // Category and card are in place; the members called from here on do not look at the mark.
    mReplaying = false;
    std::string remark = l.bikou;
    int16_t five = 5;
    BikouNotify(remark, none, five);
    calc(Item::Kounyu, std::to_string(l.quantity));
    TaniNotify(unit, none, code0);
    ProPullDate(s.useByDate);
    std::string packName = s.packName, packUnit;
    int16_t packCode = s.packCode;
    float co2 = 0;
    PackNotify(packName, packCode, code0, packUnit, co2);
    // Comes after PackNotify, which sets the count to 1 for a new kind: a count of 3 would
    // otherwise be lost.
    calc(Item::PackSu, std::to_string(s.containers));
    grdSuitou.setEnabled(true);
    if (pShoriNo == 1) {
        if (shell::gFrmMain != nullptr) shell::gFrmMain->setEnabled(true);
        setEnabled(true);
        shell::SetModalFlag(0);
    } else {
        // Number 2 keeps the entry window open for another line, so the first row with no line or
        // an empty one is looked for. The last row is not tested: with 5 rows, 1 to 3 are tried,
        // and if all are filled r ends at 4 and a row is added below it.
        int32_t r = 1;
        for (; r < grdSuitou.rows() - 1; ++r) {
            const int32_t idx = grdSuitou.rowData(r);
            if (idx == 0) break;
            if (entry::FncLineEmpty(mLines[static_cast<std::size_t>(idx)],
                                    mSubLines[static_cast<std::size_t>(idx)]))
                break;
        }
        if (r >= grdSuitou.rows() - 1) {
            grdSuitou.setRows(grdSuitou.rows() + 1);
            grdSuitou.setRowHeight(r, 280);
        }
        // The row gets its line before the cursor moves there, so the next notification finds a
        // current line to work on.
        AttachNewLine(r);
        grdSuitou.setRow(r);
    }
    mSetteiDisp = true;
}

}  // namespace cashbook
