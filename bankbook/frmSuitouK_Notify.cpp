// What the master windows, the calculator, the date picker, the search and
// the entry card hand to the line under the cursor, and the rules that decide
// which categories and accounts a bank book line may take.
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouHooks.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basKouzaMonth.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "entry/basCellEntry.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/Notify.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace bankbook {

namespace {

constexpr const char* kTransferLocked =
    "口座振替は書き換えはできません。\r削除して書き換えてください。";

std::string useByText(int32_t date) {
    return " " + rt::FormatDate(date, "yyyy/mm/dd");
}

// The loop binds by reference, so the pointer returned leads into gKouzaTbl itself and must not be
// kept once the table changes. A code that is not in the table gives nullptr, which the caller has
// to test for.
const data::KouzaEntry* kouzaEntry(int16_t code) {
    for (const data::KouzaEntry& k : data::gKouzaTbl)
        if (k.code == code) return &k;
    return nullptr;
}

}  // namespace

// Writes to the cursor's row, whichever row the caller has in mind, and does nothing on row 0.
// Only the cell's text changes: the matching field of the line has to be set beside it, as the
// callers below do, or the grid and the line drift apart.
void frmSuitouK::SetRowCell(Col c, const std::string& text) {
    const int32_t row = grdSuitou.row();
    if (row > 0) grdSuitou.setTextMatrix(row, ColOf(c), text);
}

// The grid's rows from the top, then the lines it does not show (the other
// accounts' while one is shown) in their own order, which is the order a
// refill would show them in.
std::vector<int32_t> frmSuitouK::BalanceOrder() const {
    std::vector<int32_t> order;
    std::vector<bool> taken(static_cast<std::size_t>(mLineCnt) + 1, false);
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) {
        const int32_t i = grdSuitou.rowData(r);
        // Rows without a line carry a number outside 1 to mLineCnt and are passed over. A line met
        // a second time is passed over too, so its amount cannot count twice in the running
        // balance.
        if (i <= 0 || i > mLineCnt || taken[static_cast<std::size_t>(i)]) continue;
        taken[static_cast<std::size_t>(i)] = true;
        order.push_back(i);
    }
    for (int32_t i = 1; i <= mLineCnt; ++i)
        if (!taken[static_cast<std::size_t>(i)]) order.push_back(i);
    return order;
}

// Shows the balances already kept in the lines and works out none itself. After a change to an
// amount, a category or an account, go through RecalcAndShowBalances, which calculates first and
// then calls this.
void frmSuitouK::DispZandaka() {
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) {
        const int32_t i = grdSuitou.rowData(r);
        if (i <= 0 || i > mLineCnt) continue;
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.kouzaCode <= 0) continue;
        // The position found here serves two tables: gZandakaOver is read by the same index as
        // gKouzaTbl, not by account code.
        int a = -1;
        for (std::size_t k = 0; k < data::gKouzaTbl.size(); ++k)
            if (data::gKouzaTbl[k].code == line.kouzaCode) {
                a = static_cast<int>(k);
                break;
            }
        if (a < 0) continue;
        // The overflow table may be shorter than the account table, so the index is checked before
        // it is used; an account beyond its end counts as not overflowed.
        const bool over = static_cast<std::size_t>(a) < data::gZandakaOver.size() &&
                          data::gZandakaOver[static_cast<std::size_t>(a)] != 0;
        // The overflow text needs both the account's flag and the marker amount in this very line,
        // so other lines of a flagged account still show their figures. A balance of zero appears
        // as 0, while the amount cells elsewhere in this form are left blank for zero.
        grdSuitou.setTextMatrix(r, ColOf(Col::Zandaka),
                                over && line.zandaka == kOverflowAmount
                                    ? std::string(kOverflowText)
                                    : rt::Format(line.zandaka, "#,###,###,##0"));
    }
}

bool frmSuitouK::FncCreditExists(int16_t code) const {
    data::CreditRec card;
    const bool found = data::FncGetCredit(card, code);
    // A missing card (or card file) is an answer here, not a fault to carry on.
    data::gBtrStat = 0;
    return found;
}

// ---- Category ------------------------------------------------------------------------------

void frmSuitouK::StepOnAfterCategory() {
    // While the entry card's values are being replayed the cursor must stay where it is, because
    // each value is written to the cursor's row. SuitouDialogNotify makes the one move itself when
    // it has finished.
    if (grdSuitou.enabled() && !mReplaying) MoveNextCell(grdSuitou.col(), grdSuitou.row());
}

bool frmSuitouK::SummaryShown() const {
    return mSyukeiDisp == 1;
}

void frmSuitouK::FillSummaryAgain() {
    ReadSyukeiHimoku();
    CalcSyukei();
}

// Takes the refused name out of the pending text, the list box, the open editor and the cell. The
// line's own category codes and name are not touched here.
void frmSuitouK::ClearHimokuEntry() {
    mInputText.clear();
    cboInput.setEnabled(false);
    cboInput.setText("");
    cboInput.setEnabled(true);
    if (grdSuitou.isEditing()) grdSuitou.setEditText("");
    grdSuitou.setText("");
}

// Returns false when there is no current line or the category is refused, and true when it was
// taken or when a card payment line quietly keeps its own. All refusals come before
// ShowPickedHimoku, so a refused pick never changes the category stored in the line.
bool frmSuitouK::TekiyouNotifySub(const std::string& pMessage, int16_t pTekiyouFlg, int16_t pCode0,
                                  int16_t pCode1, int16_t pCode2, const std::string& pTani,
                                  int16_t pPackCode, int16_t pPullDays) {
    const int32_t row = grdSuitou.row();
    SuitouLine* found = CurrentLine();
    if (found == nullptr) return false;
    SuitouLine& line = *found;
    SuitouSubLine& sub = *CurrentSubLine();
    const bool levelZero = pCode1 == 0 && pCode2 == 0;
    // This check applies only while a single account is shown and only to a kind 2 category
    // without lower codes. Codes 1 and 2 are refused for an account of kind 1, codes 3 and 4 for
    // one of kind 0; code 3 on a kind 1 account therefore passes.
    if (mKouzaCode > 0 && pTekiyouFlg == 2 && levelZero) {
        if (const data::KouzaEntry* k = kouzaEntry(mKouzaCode)) {
            const std::string name = rt::Trim(cboKouza.text());
            // Ordinary boxes: the refusal concerns this view alone, so it
            // does not hold the program-wide modal flag. The refused name
            // stays in the cell but is no longer pending: leaving the cell
            // must not pick it, and refuse it, a second time.
            if ((pCode0 == 1 || pCode0 == 2) && k->kind == 1) {
                forms::MsgBox(name +
                              " は資産口座なので「口座引出し」「口座預入れ」は入力できません。"
                              "\r\n「資産口座引出し」「資産口座預入れ」で入力をおこなってく"
                              "ださい。");
                mInputText.clear();
                return false;
            }
            if ((pCode0 == 3 || pCode0 == 4) && k->kind == 0) {
                forms::MsgBox(name +
                              " は通常口座なので「資産口座引出し」「資産口座預入れ」は入力で"
                              "きません。\r\n「口座引出し」「口座預入れ」で入力をおこなって"
                              "ください。");
                mInputText.clear();
                return false;
            }
        }
    }
    // A card payment line takes no other category.
    if (line.kind == 2 && line.code1 == 7) return true;
    // An undated line gets its date from the month chosen in cboDate(0), whose entry 0 stands for
    // month number 1, together with today's date. If that gives 0 the line stays undated. The two
    // cells and the field are set together so that they agree.
    if (line.date == 0) {
        const auto k = static_cast<int16_t>(cboDate(0).listIndex() + 1);
        if (const int32_t date = entry::DateForUndatedLine(k, rt::Today()); date != 0) {
            SetRowCell(Col::Tuki, std::to_string(rt::Month(date)));
            SetRowCell(Col::Hiduke, std::to_string(rt::Day(date)));
            line.date = date;
        }
    }
    if (pTekiyouFlg == 2 && pCode0 >= 8 && pCode0 <= 10) {
        shell::FncMsgBox("口座・通帳では使用できない費目です", 0, "");
        ClearHimokuEntry();
        return false;
    }
    if (pTekiyouFlg == 2 && pCode0 == 7) {
        if (levelZero) {
            shell::FncMsgBox("[クレジット支払]は入力できない費目です。\r内訳を記入してください。",
                             0, "");
            ClearHimokuEntry();
            return false;
        }
        // The check works on copies, so the codes and the name written to the line below are the
        // ones that were passed in. The card, the account and the payment day start at zero and
        // are filled by one of the two branches before the line takes them.
        int16_t c0 = pCode0, c1 = pCode1, c2 = pCode2, card = 0, kouza = 0;
        int32_t payDay = 0;
        std::string item = rt::Trim(pMessage);
        if (mReplaying) {
            // The entry card checked the bill when it was chosen there and
            // asked for the payment day where the month has two; the line
            // brings its answer.
            card = mReplayed.creditCode;
            kouza = mReplayed.kouzaCode;
            payDay = mReplayed.date;
        } else if (FncCreditChk(c0, c1, c2, item, card, kouza, payDay) != 0) {
            ClearHimokuEntry();
            return false;
        }
        ShowPickedHimoku(line, pMessage, pTekiyouFlg, pCode0, pCode1, pCode2);
        line.creditCode = card;
        line.kouzaCode = kouza;
        std::string kouzaName;
        data::FncGetKouzaName(1, kouza, kouzaName);
        line.kouzaName = entry::PaddedText(kouzaName, data::kKouzaNameLen);
        SetRowCell(Col::Kouza, rt::Trim(kouzaName));
        line.date = payDay;
        SetRowCell(Col::Tuki, std::to_string(rt::Month(payDay)));
        SetRowCell(Col::Hiduke, std::to_string(rt::Day(payDay)));
        // A card bill is shown on the Sisyutu side only. The amount in the line is left as it is;
        // just the cell that shows it is settled here.
        SetRowCell(Col::Sisyutu, line.amount == 0 ? "" : rt::Format(line.amount, "###,###,###"));
        SetRowCell(Col::Syunyu, "");
        AfterHimokuPick(row, pTekiyouFlg);
        return true;
    }
    // Two changes are refused: giving a transfer line another item, and turning a line that
    // already has a category into code 5 or 6. A line whose code1 is 0 may take 5, and a line with
    // 5 may take 5 again, but it may not change to 6.
    const bool lineTransfer = IsTransferLine(line);
    const bool sameItem = pTekiyouFlg == line.kind && pCode0 == line.code1;
    if ((lineTransfer && !sameItem) ||
        (pTekiyouFlg == 2 && (pCode0 == 5 || pCode0 == 6) && line.code1 != 0 && !sameItem)) {
        shell::FncMsgBox(kTransferLocked, 0, "");
        mInputText.clear();
        return false;
    }
    // From here on the pick is accepted. The line must hold the new codes before GetLineDirection
    // is asked, because that call receives only the line's number and not the category.
    ShowPickedHimoku(line, pMessage, pTekiyouFlg, pCode0, pCode1, pCode2);
    const bool in = GetLineDirection(CurrentLineIndex()) != 1;
    SetRowCell(in ? Col::Syunyu : Col::Sisyutu,
               line.amount == 0 ? "" : rt::Format(line.amount, "###,###,###"));
    SetRowCell(in ? Col::Sisyutu : Col::Syunyu, "");
    // Dates are day counts, so the days are simply added, also across a month's end: a line of 28
    // April with 7 days gets 5 May. With zero days the use-by date already in the line is kept.
    if (pPullDays > 0) {
        sub.useByDate = line.date + pPullDays;
        SetRowCell(Col::Kigen, useByText(sub.useByDate));
        SetSumiCheck(row, 2);
    }
    if (!rt::Trim(pTani).empty()) {
        SetRowCell(Col::Tani, rt::Trim(pTani));
        line.unit = entry::PaddedText(pTani, data::kUnitLen);
    }
    std::string packText;
    // A packaging whose text cannot be fetched leaves the line's packaging alone. One that is
    // found starts with a single container, replacing the former count.
    if (pPackCode != 0 && cashbook::suitouHooks().packText(pPackCode, packText)) {
        sub.packCode = pPackCode;
        sub.containers = 1;
        sub.packName = packText;
        SetRowCell(Col::Pack, rt::Trim(packText));
        SetRowCell(Col::PackSu, "1");
    }
    // Entry 0 of the account list and no selection at all give the line no account. A transfer is
    // left out because it has two accounts, which do not come from this one list.
    if (!IsTransferLine(line) && cboKouza.listIndex() > 0) {
        line.kouzaCode = static_cast<int16_t>(cboKouza.itemData(cboKouza.listIndex()));
        line.kouzaName = entry::PaddedText(rt::Trim(cboKouza.text()), data::kKouzaNameLen);
        SetRowCell(Col::Kouza, rt::Trim(cboKouza.text()));
    }
    AfterHimokuPick(row, pTekiyouFlg);
    return true;
}

void frmSuitouK::ShowPickedHimoku(SuitouLine& line, const std::string& pMessage,
                                  int16_t pTekiyouFlg, int16_t pCode0, int16_t pCode1,
                                  int16_t pCode2) {
    // The editor and the list belong to the cell under the cursor, so they are touched only when
    // that is the category cell. The pick can also arrive while the cursor is in another column,
    // and then only the cell's text and the line change.
    if (IsCol(grdSuitou.col(), Col::Himoku)) {
        if (grdSuitou.isEditing()) grdSuitou.setEditText(rt::Trim(pMessage));
        if (cboInput.enabled()) cboInput.setVisible(false);
    }
    SetRowCell(Col::Himoku, rt::Trim(pMessage));
    // The line keeps the name padded to its fixed length, while the cell shows it trimmed. Compare
    // such fields only after trimming.
    line.himokuName = entry::PaddedText(pMessage, data::kHimokuNameLen);
    line.kind = pTekiyouFlg;
    line.code1 = pCode0;
    line.code2 = pCode1;
    line.code3 = pCode2;
}

void frmSuitouK::AfterHimokuPick(int32_t row, int16_t pTekiyouFlg) {
    // The category decides the side the amount counts on.
    RecalcAndShowBalances();
    MarkEdited();
    if (mInputMode == 0) {
        cashbook::suitouHooks().hideHimokuList();
        if (shell::gHimokuNotify.exists()) shell::gHimokuNotify->Remove(mKey);
    }
    // A pick on the last row adds an empty one, so there is a row below to go on to.
    if (row == grdSuitou.rows() - 1) {
        grdSuitou.setRows(grdSuitou.rows() + 1);
        grdSuitou.setRowHeight(grdSuitou.rows() - 1, kRowHeight);
    }
    // Scrolls by one when only a single row is visible below the cursor. With the cursor on row 12
    // and row 13 at the bottom, a top row of 4 becomes 5.
    if (grdSuitou.bottomRow() == row + 1) grdSuitou.setTopRow(grdSuitou.topRow() + 1);
    if (mSyukeiDisp == 1 && pTekiyouFlg == 1) CalcSyukeiGrid();
}

// ---- Account ---------------------------------------------------------------------------------

void frmSuitouK::KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                             int16_t&) {
    SuitouLine* line = CurrentLine();
    if (line == nullptr) return;
    // Action 0 gives the line the account sent, and 1 empties the line's account if the cell shows
    // that name. Actions 1 to 3 also set mKouzaChgFlg, so the pick lists are reloaded and the
    // balances recalculated once, at action 4, however many changes came before it.
    switch (pShoriNo) {
        case 0:
            if (mSetteiDisp != 0) break;
            SetRowCell(Col::Kouza, rt::Trim(pMessage));
            line->kouzaName = entry::PaddedText(pMessage, data::kKouzaNameLen);
            line->kouzaCode = pKouzaCode;
            RecalcAndShowBalances();
            MarkEdited();
            break;
        case 1:
            if (mSetteiDisp == 0 &&
                rt::Trim(pMessage) ==
                    rt::Trim(grdSuitou.textMatrix(grdSuitou.row(), ColOf(Col::Kouza)))) {
                SetRowCell(Col::Kouza, "");
                line->kouzaName = std::string(data::kKouzaNameLen, ' ');
                line->kouzaCode = 0;
                MarkEdited();
            }
            mKouzaChgFlg = -1;
            break;
        case 2:
        case 3:
            mKouzaChgFlg = -1;
            break;
        case 4:
            if (mKouzaChgFlg == -1) {
                LoadPickLists();
                if (IsCol(grdSuitou.col(), Col::Kouza)) cboInput_Change();
                RecalcAndShowBalances();
            }
            mKouzaChgFlg = 0;
            shell::gKouzaNotify->Remove(mKey);
            break;
        default:
            break;
    }
}

// ---- Unit, packaging, remark ----------------------------------------------------------------

void frmSuitouK::TaniNotify(std::string& pMessage, int16_t&, int16_t& pShoriNo) {
    SuitouLine* line = CurrentLine();
    // The line is written only when this holds. The reloads below do not depend on it, so the list
    // is refreshed even when there is no line to fill.
    const bool grid = mSetteiDisp == 0 && line != nullptr;
    const bool inTani = IsCol(grdSuitou.col(), Col::Tani);
    auto reload = [this] {
        std::int32_t n = 0;
        entry::LoadTaniList();
        entry::GetTaniList(mTaniList, n);
    };
    switch (pShoriNo) {
        case 0:
        case 4:
            if (!grid) break;
            SetRowCell(Col::Tani, pMessage);
            if (inTani && cboInput.visible()) cboInput.setText(pMessage);
            line->unit = entry::PaddedText(pMessage, data::kUnitLen);
            MarkEdited();
            break;
        case 1:
            if (grid && rt::Trim(grdSuitou.textMatrix(grdSuitou.row(), ColOf(Col::Tani))) ==
                            rt::Trim(pMessage)) {
                SetRowCell(Col::Tani, std::string(10, ' '));
                line->unit = std::string(data::kUnitLen, ' ');
                MarkEdited();
            }
            reload();
            if (mSetteiDisp == 0 && inTani) cboInput_Change();
            break;
        case 2:
        case 3:
            // Action 2 puts the unit into the line as well, while 3 only refreshes the list.
            if (grid && pShoriNo == 2) {
                SetRowCell(Col::Tani, rt::Trim(pMessage));
                line->unit = entry::PaddedText(pMessage, data::kUnitLen);
                MarkEdited();
            }
            reload();
            if (mSetteiDisp == 0 && inTani) {
                cboInput_Change();
                // Set after cboInput_Change, so the box ends up with the name sent, whatever the
                // refill put there.
                cboInput.setText(pMessage);
            }
            break;
        default:
            break;
    }
}

void frmSuitouK::PackNotify(std::string& pMessage, int16_t& pPackCode, int16_t& pShoriNo,
                            std::string&, float&) {
    SuitouSubLine* sub = CurrentSubLine();
    const bool grid = mSetteiDisp == 0 && sub != nullptr;
    const bool inPack = IsCol(grdSuitou.col(), Col::Pack);
    // Keeps packaging and container count in step. A packaging set on a line with no containers
    // makes the count 1, but a count of 6 stays 6; taking the packaging off sets the count to 0.
    // It reads pPackCode when called and needs a current line, so callers test grid first.
    auto setPack = [&](bool touchCombo) {
        if (pPackCode != 0) {
            SetRowCell(Col::Pack, pMessage);
            if (touchCombo && inPack && cboInput.visible()) cboInput.setText(pMessage);
            sub->packName = pMessage;
            sub->packCode = pPackCode;
            if (sub->containers == 0) {
                SetRowCell(Col::PackSu, "1");
                sub->containers = 1;
            }
        } else {
            SetRowCell(Col::Pack, "");
            if (touchCombo && inPack && cboInput.visible()) cboInput.setText("");
            sub->packName.clear();
            sub->packCode = 0;
            if (sub->containers != 0) {
                SetRowCell(Col::PackSu, "");
                sub->containers = 0;
            }
        }
        MarkEdited();
    };
    auto reload = [this] {
        std::int32_t n = 0;
        entry::LoadPackList();
        entry::GetPackList(mPackList, n);
    };
    switch (pShoriNo) {
        case 0:
        case 4:
            if (grid) setPack(true);
            break;
        case 1:
            if (grid && rt::Trim(grdSuitou.textMatrix(grdSuitou.row(), ColOf(Col::Pack))) ==
                            rt::Trim(pMessage)) {
                int16_t none = 0;
                // setPack clears the cell when pPackCode is 0, so the code is swapped out for the
                // call and back afterwards. The parameter is a reference, and without the second
                // swap the caller's own code would stay 0.
                std::swap(none, pPackCode);
                setPack(false);
                std::swap(none, pPackCode);
            }
            reload();
            if (mSetteiDisp == 0 && inPack) cboInput_Change();
            break;
        case 2:
        case 3:
            if (grid) setPack(false);
            reload();
            if (mSetteiDisp == 0 && inPack) {
                cboInput_Change();
                cboInput.setText(pMessage);
            }
            break;
        default:
            break;
    }
}

void frmSuitouK::BikouNotify(std::string& sMessage, int16_t&, int16_t& syori) {
    SuitouLine* line = CurrentLine();
    const bool inBikou = IsCol(grdSuitou.col(), Col::Bikou);
    // Actions 1 to 3 concern the list of remarks and leave the line's remark as it is; 4 and 5
    // write the remark into the line. The entry card uses 5.
    if (syori >= 1 && syori <= 3) {
        std::int32_t n = 0;
        entry::LoadBikouList();
        entry::GetBikouList(mBikouList, n);
        if (mSetteiDisp == 0 && inBikou) {
            cboInput_Change();
            cboInput.setText(sMessage);
        }
    } else if ((syori == 4 || syori == 5) && mSetteiDisp == 0 && line != nullptr) {
        SetRowCell(Col::Bikou, sMessage);
        line->bikou = entry::PaddedText(sMessage, data::kBikouLen);
        if (inBikou && cboInput.visible()) cboInput.setText(sMessage);
    }
    if (mSetteiDisp == 0) MarkEdited();
}

// ---- Calculator and date picker --------------------------------------------------------------

void frmSuitouK::CalcNotify(std::string& sMessage) {
    const int32_t row = grdSuitou.row();
    const int32_t lineIndex = CurrentLineIndex();
    if (row <= 0 || lineIndex == 0) return;
    // The value goes to the cursor's row but to mCalcCol, which need not be the cursor's column.
    // The cell takes what CommitCellValue returns and not the raw figure, so an amount of 12000
    // shows as 12,000 and a refused one shows what the line still holds.
    grdSuitou.setTextMatrix(row, mCalcCol, CommitCellValue(mCalcCol, lineIndex, sMessage));
    MarkEdited();
    if (mSyukeiDisp == 1) CalcSyukeiGrid();
    if (grdSuitou.enabled() && !mReplaying) MoveNextCell(grdSuitou.col(), grdSuitou.row());
}

void frmSuitouK::ProPullDate(int32_t pPullDate) {
    SuitouSubLine* sub = CurrentSubLine();
    const int32_t row = grdSuitou.row();
    // Here -1 takes the use-by date off, 0 leaves it alone and any other value is the new date.
    // The cursor step at the end follows in all three cases, unless the entry card is being
    // replayed or mInputMode is not 0.
    if (sub != nullptr && pPullDate == -1) {
        if (sub->useByDate != 0) {
            sub->useByDate = 0;
            SetRowCell(Col::Kigen, " ");
            SetSumiCheck(row, 0);
            MarkEdited();
        }
    } else if (sub != nullptr && pPullDate != 0) {
        sub->useByDate = pPullDate;
        SetRowCell(Col::Kigen, rt::FormatDate(pPullDate, "yyyy/mm/dd") + " ");
        SetSumiCheck(row, 2);
        MarkEdited();
    }
    if (mInputMode == 0 && !mReplaying) MoveNextCell(grdSuitou.col(), grdSuitou.row());
}

// ---- Entry card
// ------------------------------------------------------------------------------------

void frmSuitouK::SuitouDialogNotify(int16_t& pShoriNo, std::string& pKouzaName1,
                                    std::string& pKouzaName2, int16_t& pKouzaCode1,
                                    int16_t& pKouzaCode2) {
    if (pShoriNo == 3) {
        if (shell::gFrmMain != nullptr) shell::gFrmMain->setEnabled(true);
        setEnabled(true);
        return;
    }
    if (pShoriNo != 1 && pShoriNo != 2) return;
    // The members called below write into the line only while this is 0, so it must be cleared
    // before the replay. It goes back to -1 at the end.
    mSetteiDisp = 0;
    SuitouLine l;
    SuitouSubLine s;
    entry::GetDialogLine(l, s);
    const int32_t row = grdSuitou.row();
    const int32_t col = grdSuitou.col();
    // Every member below fills the row the card was opened on; the cursor
    // moves once at the end.
    mReplaying = true;
    // TekiyouNotifySub takes the card, account and payment day of a card bill from this copy, so
    // it has to be in place before the category is replayed.
    mReplayed = l;
    // CommitDateCell joins a typed month with the day standing in the row. Without emptying both
    // cells, a row showing 1/31 that receives 2/5 would have its new month tested with the old day
    // 31.
    grdSuitou.setTextMatrix(row, ColOf(Col::Tuki), "");
    grdSuitou.setTextMatrix(row, ColOf(Col::Hiduke), "");
    auto calc = [this](Col c, std::string value) {
        mCalcCol = static_cast<int16_t>(ColOf(c));
        CalcNotify(value);
    };
    if (l.date != 0) {
        calc(Col::Tuki, std::to_string(rt::Month(l.date)));
        calc(Col::Hiduke, std::to_string(rt::Day(l.date)));
    }
    // The side is not known until the category is, so the amount goes in through Syunyu.
    // CommitCellValue stores either side in the same field, and the category pick then shows it in
    // the proper cell.
    calc(Col::Syunyu, std::to_string(l.amount));
    int16_t zero = 0, pullDays = 0, kind = l.kind, c1 = l.code1, c2 = l.code2, c3 = l.code3;
    int16_t pack = s.packCode;
    std::string name = rt::Trim(l.himokuName);
    std::string unit = rt::Trim(l.unit);
    // The pull days are passed as 0 so that no use-by date is worked out here; the card's own date
    // is set further down by ProPullDate.
    TekiyouNotify(zero, name, kind, c1, c2, c3, unit, pack, pullDays);
    SuitouLine* line = CurrentLine();
    if (line != nullptr && IsTransferLine(*line)) {
        // With one account shown, that account is the transfer's own side.
        std::string from = rt::Trim(pKouzaName1), to = rt::Trim(pKouzaName2);
        int16_t fromCode = pKouzaCode1, toCode = pKouzaCode2;
        // Code 5 makes the shown account the first of the pair; for the other transfer code it
        // becomes the second. With all accounts shown, both names come from the card unchanged.
        if (mKouzaCode != 0 && line->code1 == 5) {
            from = rt::Trim(cboKouza.text());
            fromCode = mKouzaCode;
        } else if (mKouzaCode != 0) {
            to = rt::Trim(cboKouza.text());
            toCode = mKouzaCode;
        }
        Kouza2Notify(from, to, fromCode, toCode);
    } else {
        std::string kouzaName = mKouzaCode != 0 ? rt::Trim(cboKouza.text()) : rt::Trim(l.kouzaName);
        int16_t kouzaCode = mKouzaCode != 0 ? mKouzaCode : l.kouzaCode;
        int16_t opt = 0;
        // The variable is passed by reference as the action number, so it is set to 0 again before
        // each call that needs action 0.
        zero = 0;
        KouzaNotify(kouzaName, kouzaCode, zero, opt);
    }
    std::string remark = rt::Trim(l.bikou);
    int16_t five = 5, none = 0;
    BikouNotify(remark, none, five);
    calc(Col::Kounyu, std::to_string(l.quantity));
    int16_t taniCode = 0;
    zero = 0;
    TaniNotify(unit, taniCode, zero);
    // A use-by date taken off on the card is taken off the row as well.
    ProPullDate(s.useByDate != 0 ? s.useByDate : -1);
    std::string packName = rt::Trim(s.packName);
    std::string noUnit;
    float co2 = 0;
    zero = 0;
    // The packaging must go before the count, since PackNotify changes the count itself. For a
    // card with 6 containers on a line that had none, it first puts in 1 and the next call makes
    // it 6; in the other order, a card without packaging would lose its count.
    PackNotify(packName, pack, zero, noUnit, co2);
    calc(Col::PackSu, std::to_string(s.containers));
    mReplaying = false;
    if (pShoriNo == 1) {
        if (shell::gFrmMain != nullptr) shell::gFrmMain->setEnabled(true);
        setEnabled(true);
        // One step on, within the row the card filled. A card bill's cells
        // take no typing: a step into one would only show the refusal.
        const int32_t last = grdSuitou.cols() - 1;
        // Looks for a visible column to the right. If there is none the cursor stays, since a step
        // on would leave the row just filled.
        int32_t next = col + 1;
        while (next <= last && ColHidden(next)) ++next;
        const SuitouLine* filled = CurrentLine();
        const bool bill = filled != nullptr && filled->kind == 2 && filled->code1 == 7;
        if (!bill && next <= last && grdSuitou.row() == row) MoveNextCell(col, row);
    } else {
        // For action 2, finds the first row from the top that has no line or an empty one, and
        // stops at the last row if there is none. The windows are not enabled again here.
        int32_t r = 1;
        for (; r < grdSuitou.rows(); ++r) {
            if (r == grdSuitou.rows() - 1) break;
            const int32_t i = grdSuitou.rowData(r);
            if (i == 0) break;
            if (entry::FncLineEmpty(mLines[static_cast<std::size_t>(i)],
                                    mSubLines[static_cast<std::size_t>(i)]))
                break;
        }
        // Taking the last row adds another below it, so the grid still ends with a spare row.
        if (r == grdSuitou.rows() - 1) {
            grdSuitou.setRows(grdSuitou.rows() + 1);
            grdSuitou.setRowHeight(r, kRowHeight);
            grdSuitou.setRowHeight(r + 1, kRowHeight);
        }
        // The row is given its line before the cursor moves there.
        BindRowLine(r);
        grdSuitou.setRow(r);
    }
    mSetteiDisp = -1;
}

// ---- Search and column settings
// -----------------------------------------------------------------------

void frmSuitouK::SearchResult(int32_t& pSeridate, int16_t& pTekiyouFlg,
                              std::vector<int16_t>& pCodes) {
    const int month = data::GetKikanMonth(pSeridate);
    // Month 1 is list entry 0. A result below 1 leaves the chosen month as it is.
    if (month >= 1) cboDate(0).setListIndex(month - 1);
    shaWaku.setVisible(false);
    grdSuitou.setEnabled(false);
    grdSuitou.setRow(0);
    grdSuitou.setEnabled(true);
    // Codes left out of the list count as 0, so a search for 3 alone matches only lines with the
    // codes 3, 0, 0.
    const auto code = [&](std::size_t k) { return k < pCodes.size() ? pCodes[k] : int16_t{0}; };
    int count = 0;
    for (int32_t j = 1; j <= mLineCnt; ++j) {
        const SuitouLine& l = mLines[static_cast<std::size_t>(j)];
        if (l.kind != pTekiyouFlg || l.code1 != code(0) || l.code2 != code(1) || l.code3 != code(2))
            continue;
        if (mKouzaCode != 0 && l.kouzaCode != mKouzaCode) continue;
        // Every match is marked, whatever its date, but the count rises only for matches on the
        // date searched for. The first of them makes it 1, its row is scrolled to the top and the
        // count goes on to 2, so a later match cannot scroll the grid away again.
        if (l.date == pSeridate) ++count;
        for (int32_t r = 1; r < grdSuitou.rows(); ++r) {
            if (grdSuitou.rowData(r) != j) continue;
            grdSuitou.setIsSelected(r, true);
            grdSuitou.setTextMatrix(r, 0, " ●");
            if (count == 1) {
                grdSuitou.setTopRow(r);
                ++count;
            }
        }
    }
}

// The order matters: the column settings are reset and read, the grid is set up with them, and
// only then are the lines of the current account shown in it.
void frmSuitouK::PosNotify() {
    entry::SetNarabiDefault();
    entry::ReadNarabi(entry::kViewSuitou);
    entry::ReadNarabi(entry::kViewKouza);
    InitKouzaGrid(1);
    DispKouzaLines(mKouzaCode, 1);
    SetKoumokuOptPics();
}

}  // namespace bankbook
