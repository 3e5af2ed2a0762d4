// Choosing the slip: the earner, the slip kind, the month, the pay day and
// 給与 or 賞与, each with its question about unsaved amounts; the save and
// the posting buttons.
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "postings/KyuyoNameBook.h"
#include "postings/frmKyuyo.h"
#include "shell/basModalShow.h"
#include "shell/basNendoList.h"
#include "shell/basString.h"

namespace postings {

namespace k = data::kyuyo_rec;

namespace {

// Turns each choice on the window into a loaded slip. Earner, month and pay kind all lead to
// SyuruiSelect, which selects the slip kind stored for that month; the click this raises,
// cboNameSub_Click, loads the slip. mHenkouFlg marks unsaved amounts and is asked about before
// they are replaced. Choices are put back from mPrevName, mPrevSub and mMonthIndex, with a guard
// flag or a disabled control keeping the handlers quiet. Saving enables the posting button, and
// posting refuses a slip with unsaved amounts.
constexpr const char* kAskDrop =
    "変更が登録されていません。\r\n明細種類を変更すると、変更内容が登録されません。\r\n"
    "続けてよろしいですか？";
constexpr int16_t kSlipKinds = 5;
constexpr const char* kPostUnsaved = "給与明細を登録してから、出納帳へ転記してください。";

// "その１" … "その５".
std::string defaultSubName(int16_t kind) {
    static const char* const kDigits[] = {"１", "２", "３", "４", "５"};
    // The kind indexes the table unchecked, so it must be 0 to 4.
    return std::string("その") + kDigits[kind];
}

}  // namespace

// ---- Earners -----------------------------------------------------------------------

int16_t frmKyuyo::KyuyoMeiRead() {
    cboName.clear();
    const std::vector<KyuyoEarner> names = ReadKyuyoNames();
    for (const KyuyoEarner& n : names) {
        cboName.addItem(n.name);
        cboName.setItemData(cboName.newIndex(), n.code);
    }
    // Until an earner is chosen, the payment caption shows how the first one is paid. An empty
    // list leaves the caption as it was.
    if (!names.empty()) {
        mShikyuKouza = names.front().payKouza;
        ShowPayMethod();
    }
    return static_cast<int16_t>(names.size());
}

void frmKyuyo::ShowPayMethod() {
    if (mShikyuKouza <= 0) {
        lbl(0).setCaption("現金支給");
        return;
    }
    std::string kouza;
    data::FncGetKouzaName(1, mShikyuKouza, kouza);
    lbl(0).setCaption(rt::Trim(kouza) + "振込み");
}

// Yes saves (a refused save keeps the choice where it was), No drops the
// amounts, Cancel keeps them; true when the change may go on.
bool frmKyuyo::AskSaveBeforeLeaving() {
    if (mHenkouFlg != 1) return true;
    // The box answers 6 for Yes and 2 for Cancel; anything else counts as No.
    const int16_t answer = shell::FncMsgBox(kAskSave, 3, "");
    if (answer == 2) return false;
    if (answer == 6 && !SaveShown()) return false;
    // Cleared after a save and after a No alike; left set, it would make cboNameSub_Click ask a
    // second time during the reload.
    mHenkouFlg = 0;
    return true;
}

void frmKyuyo::cboName_Click() {
    const int at = cboName.listIndex();
    if (mNameGuard == 1 || at < 0) return;
    if (!AskSaveBeforeLeaving()) {
        // The guard keeps the restored selection from running this handler again and reloading the
        // slip over the kept amounts.
        mNameGuard = 1;
        cboName.setListIndex(mPrevName);
        mNameGuard = 0;
        return;
    }
    mPrevName = at;
    mKyuyoCode = static_cast<int16_t>(cboName.itemData(at));
    mKyuyoName = rt::Trim(cboName.list(at));
    FillNameSub();
    // FillNameSub must come first, as SyuruiSelect picks from the list it builds. With no month
    // selected there is no slip to look up yet.
    if (cboDate(0).listIndex() >= 0) SyuruiSelect();
}

// A notice selects an entry; rerun runs the earner's choice again when the
// entry is selected already.
void frmKyuyo::SelectName(int index, bool rerun) {
    if (cboName.listIndex() == index) {
        if (rerun) cboName_Click();
        return;
    }
    cboName.setListIndex(index);
}

// Seeks the first record of kind 2 for this earner and reads on while records still match, five at
// the most. A slip kind without a stored name gets its default, so the list has five entries
// whatever the file holds.
void frmKyuyo::FillNameSub() {
    std::string names[kSlipKinds];
    auto& blk = data::gKyuyoBlk;
    blk.KeyNo = 1;
    blk.KeyBuf.clear();
    data::putI16(blk.KeyBuf.data(), 0, 2);
    data::putI16(blk.KeyBuf.data(), 2, mKyuyoCode);
    data::KyuyoBuf rec{};
    int16_t read = 0;
    for (data::ReadGeKyuyo(rec); data::gBtrStat == btr::kOk && read < kSlipKinds &&
                                 data::getI16(rec.data(), k::kKind) == 2 &&
                                 data::getI16(rec.data(), k::kNameCode) == mKyuyoCode;
         data::ReadNxtKyuyo(rec), ++read) {
        const int16_t no = data::getI16(rec.data(), k::kSubNo);
        const std::string text =
            shell::BytesToStr(rt::ConstField(rec.data() + k::kSubName, k::kTextLen));
        // The record's own number decides the place, not the reading order. Numbers outside 0 to 4
        // are skipped, and of two records with the same number the first non-blank name stays.
        if (no >= 0 && no < kSlipKinds && names[no].empty() && !text.empty()) names[no] = text;
    }
    mSubGuard = 1;
    cboNameSub.clear();
    for (int16_t kind = 0; kind < kSlipKinds; ++kind) {
        cboNameSub.addItem(names[kind].empty() ? defaultSubName(kind) : names[kind]);
        cboNameSub.setItemData(cboNameSub.newIndex(), kind);
    }
    mSubGuard = 0;
    // The old index belonged to the previous earner's list.
    mPrevSub = -1;
}

// Shows the slip kind stored for the month; false when the user kept the
// unsaved amounts instead.
bool frmKyuyo::SyuruiSelect() {
    if (cboNameSub.listCount() == 0) return true;
    const int16_t stored = ReadKyuyoSyurui(PayKind(), mKyuyoCode, MonthOf(cboDate(0).listIndex()));
    mReloadRefused = false;
    mSubGuard = 1;
    // Deselecting first makes the selection below a change even when the same kind comes up again,
    // so the slip is reloaded for the new month or pay kind.
    cboNameSub.setListIndex(-1);
    mSubGuard = 0;
    for (int i = 0; i < cboNameSub.listCount(); ++i) {
        if (cboNameSub.itemData(i) == stored) {
            cboNameSub.setListIndex(i);
            break;
        }
    }
    // Set by cboNameSub_Click, which runs inside setListIndex above.
    return !mReloadRefused;
}

void frmKyuyo::cboNameSub_Click() {
    const int at = cboNameSub.listIndex();
    if (mSubGuard == 1 || at < 0) return;
    if (mHenkouFlg == 1) {
        if (shell::FncMsgBox(kAskDrop, 4, "") != 6) {
            mSubGuard = 1;
            cboNameSub.setListIndex(mPrevSub);
            mSubGuard = 0;
            // Lets SyuruiSelect report the refusal, on which Option_Click puts the former pay kind
            // back.
            mReloadRefused = true;
            return;
        }
        mHenkouFlg = 0;
    }
    // Has to precede LoadSlip, which enables the button again when the slip has any total other
    // than zero.
    cmdSuitou.setEnabled(false);
    mPrevSub = at;
    mSyuruiCode = static_cast<int16_t>(cboNameSub.itemData(at));
    if (cboName.listIndex() >= 0) LoadSlip();
}

// ---- Months, pay day, pay kind -------------------------------------------------------------

int16_t frmKyuyo::MonthOf(int index) const {
    if (index < 0) return 0;
    const int32_t data = cboDate(0).itemData(index);
    // Item data counts months from January of gStartYear, starting at 1: 14 gives 13 % 12 + 1 = 2,
    // February, and YearOf adds 13 / 12 = 1 year.
    return static_cast<int16_t>((data - 1) % 12 + 1);
}

int16_t frmKyuyo::YearOf(int index) const {
    if (index < 0) return 0;
    const int32_t data = cboDate(0).itemData(index);
    return static_cast<int16_t>(data::gStartYear + (data - 1) / 12);
}

void frmKyuyo::SetMonthQuietly(int index) {
    // cboDate_Click returns at once while the month list is disabled, so the entry changes without
    // a question or a reload.
    cboDate(0).setEnabled(false);
    cboDate(0).setListIndex(index);
    cboDate(0).setEnabled(true);
}

// The month of the shared period start, or its neighbour inside the year
// when the start month's records belong to the other occurrence.
void frmKyuyo::SelectMonthOfPeriodStart() {
    const int16_t month = data::GetFrMonth();
    const int16_t year = data::GetFrYear();
    if (FncKyuyoNendoCheck(PayKind(), month, year, 0) == kNendoFree) {
        const int at = cboDate(0).findItem(shell::MonthItemText(year, month));
        if (at >= 0) cboDate(0).setListIndex(at);
        return;
    }
    // The second entry when the period starts in gStartYear, otherwise the last but one.
    cboDate(0).setListIndex(year == data::gStartYear ? 1 : cboDate(0).listCount() - 2);
}

void frmKyuyo::cboDate_Click(int16_t index) {
    if (index == 1) {
        const int month = cboDate(0).listIndex();
        const int day = cboDate(1).listIndex();
        if (month >= 0 && day >= 0) {
            // Day entries count from 0: the 31st is index 30, and in a month of 30 days it is
            // moved to index 29.
            const int last = rt::DaysInMonth(YearOf(month), MonthOf(month));
            if (day + 1 > last) cboDate(1).setListIndex(last - 1);
        } else if (day >= 0) {
            cboDate(1).setListIndex(-1);
        }
        // A changed pay day takes posting away until a save or a load allows it. LoadSlip sets the
        // day before it enables the button, so its own change does no harm.
        cmdSuitou.setEnabled(false);
        return;
    }
    if (cboName.listIndex() < 0 || !cboDate(0).enabled()) return;
    const int at = cboDate(0).listIndex();
    if (at < 0) {
        ClearGrids();
        return;
    }
    // Choosing the month already shown skips this question; unsaved amounts are then asked about
    // by cboNameSub_Click.
    if (at != mMonthIndex && !AskSaveBeforeLeaving()) {
        SetMonthQuietly(mMonthIndex);
        return;
    }
    if (FncKyuyoNendoCheck(PayKind(), MonthOf(at), YearOf(at), 1) == kNendoOtherPosted) {
        // Unlike the quiet return above, this runs the handler again for the former month. Its
        // stored slip is read anew, which matters when the question just dropped the typed
        // amounts.
        cboDate(0).setListIndex(mMonthIndex);
        return;
    }
    SyuruiSelect();
    // Moved on last, since a save made while leaving still needs the month the amounts belong to.
    mMonthIndex = at;
}

void frmKyuyo::cmdMonth_Click(int16_t index) {
    // Moving the selection runs cboDate_Click, so the buttons ask the same questions as the list.
    // At either end nothing happens.
    const int at = cboDate(0).listIndex();
    if (index == 0 && at > 0) cboDate(0).setListIndex(at - 1);
    if (index == 1 && at < cboDate(0).listCount() - 1) cboDate(0).setListIndex(at + 1);
}

// The other option comes back with its handler held off by disabling it.
void frmKyuyo::SetOptionQuietly(int16_t payKind) {
    forms::OptionButton& option = payKind == kPaySalary ? Option1 : Option2;
    option.setEnabled(false);
    option.setValue(true);
    option.setEnabled(true);
}

void frmKyuyo::Option_Click(int16_t payKind) {
    const forms::OptionButton& clicked = payKind == kPaySalary ? Option1 : Option2;
    // A disabled option is being set by SetOptionQuietly, not by the user.
    if (!clicked.enabled()) return;
    const int at = cboDate(0).listIndex();
    if (at < 0 || cboName.listIndex() < 0) return;
    const int16_t other = payKind == kPaySalary ? kPayBonus : kPaySalary;
    if (FncKyuyoNendoCheck(payKind, MonthOf(at), YearOf(at), 1) == kNendoOtherPosted) {
        SetOptionQuietly(other);
        return;
    }
    // Kept amounts belong to the pay kind they were typed for: a save must
    // not store them as the other kind.
    if (!SyuruiSelect()) SetOptionQuietly(other);
}

// ---- Save and post -------------------------------------------------------------------------

bool frmKyuyo::FncMeiCheck() {
    if (cboName.listIndex() >= 0) return true;
    if (cboName.listCount() > 0) {
        shell::FncMsgBox("給与明細を選択してください", 0, "");
        if (cboName.effectivelyVisible() && cboName.effectivelyEnabled()) cboName.setFocus();
    } else {
        shell::FncMsgBox("[設定]で、給与明細を登録してください", 0, "");
    }
    return false;
}

// Leaves mHenkouFlg alone: the callers clear it after true. On false nothing may be dropped, as
// the amounts are still unsaved.
bool frmKyuyo::SaveShown() {
    if (!FncMeiCheck()) return false;
    if (cboDate(0).listIndex() < 0) {
        shell::FncMsgBox("月を指定してください", 0, "");
        if (cboDate(0).effectivelyVisible()) cboDate(0).setFocus();
        return false;
    }
    if (cboDate(1).listIndex() < 0) {
        shell::FncMsgBox("支給日を指定してください", 0, "");
        if (cboDate(1).effectivelyVisible()) cboDate(1).setFocus();
        return false;
    }
    // When the user leaves a month and answers Yes, the list already shows the new one. With
    // amounts typed at entry 4 and entry 5 just chosen, mMonthIndex is still 4, so they are stored
    // under their own month.
    const int month = mMonthIndex >= 0 ? mMonthIndex : cboDate(0).listIndex();
    // The running month count, such as 14, goes to KyuyoHozon, not the calendar month.
    const auto monthData = static_cast<int16_t>(cboDate(0).itemData(month));
    const auto day = static_cast<int16_t>(cboDate(1).itemData(cboDate(1).listIndex()));
    if (!KyuyoHozon(PayKind(), monthData, day)) return false;
    cmdSuitou.setEnabled(true);
    return true;
}

bool frmKyuyo::PostShown() {
    const int month = cboDate(0).listIndex();
    if (month < 0) {
        shell::FncRefuse(cboDate(0), "月を入力してください");
        return false;
    }
    if (cboDate(1).listIndex() < 0) {
        shell::FncRefuse(cboDate(1), "日付を入力してください");
        return false;
    }
    if (cboName.listIndex() < 0) return false;
    // Only a stored slip is posted: the slip list and the month's totals
    // read the slip file, and must show what the ledger holds.
    if (mHenkouFlg == 1) {
        shell::FncMsgBox(kPostUnsaved, 0, "");
        return false;
    }
    const auto monthData = static_cast<int16_t>(cboDate(0).itemData(month));
    const auto day = static_cast<int16_t>(cboDate(1).itemData(cboDate(1).listIndex()));
    return KyuyoTenki(PayKind(), monthData, day);
}

void frmKyuyo::cmdDsk_Click() {
    // A refused save keeps the flag, so leaving the slip still asks.
    if (SaveShown()) mHenkouFlg = 0;
}

void frmKyuyo::cmdSuitou_Click() {
    PostShown();
}

}  // namespace postings
