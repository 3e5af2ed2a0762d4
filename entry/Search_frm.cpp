/*
 * Lists the ledger lines of one category and hands a clicked one back to the view that opened the
 * window. ShowSearch gives the single static window its owner and bank code, then shows it;
 * Form_Load builds the date lists from them. The category arrives through TekiyouNotify, and
 * computeStartDate refreshes mStartDate whenever month, day or direction is clicked.
 * NextSearch_Click then has TekiyouSearch walk the ledger through the shared block
 * data::gSuitouBlk. Because the window object outlives each opening, Form_Unload drops the owner
 * and the category.
 */
#include "entry/Search_frm.h"

#include <algorithm>

#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitou.h"
#include "data/basTable.h"
#include "entry/SearchHooks.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/Notify.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmMain.h"

namespace entry {

namespace {

constexpr const char* kCashView = "frmSuitouG";
constexpr const char* kAccountView = "frmSuitouK";
constexpr std::size_t kAmountWidth = 11;

std::string twoDigits(int n) {
    return n < 10 ? " " + std::to_string(n) : std::to_string(n);
}

}  // namespace

std::string SearchHitText(std::int32_t date, std::int32_t amount, const std::string& bikou) {
    // 12345 becomes "12,345", 6 characters, and gets 5 spaces in front; -123456789 becomes
    // "-123,456,789", 12 characters, and gets none.
    std::string money = rt::Format(amount, "###,###,##0");
    // Right-aligned, but a longer amount is kept whole: cutting it to its
    // last 11 characters lost the sign and leading digits.
    if (money.size() < kAmountWidth) money.insert(0, kAmountWidth - money.size(), ' ');
    return rt::FormatDate(date, "yyyy年mm月dd日(aaa)") + " " + money + " " + rt::Trim(bikou);
}

SearchHooks& searchHooks() {
    // Built on the first call, so hooks can be installed at any point of start-up, whatever the
    // order of static initialisation.
    static SearchHooks hooks;
    return hooks;
}

Search_frm& theSearch() {
    static Search_frm window;
    return window;
}

Search_frm::Search_frm() : Form("Search_frm") {
    setCaption("費目の検索");
    setBorderStyle(3);
    setClientSize(6360, 6300);
    fraJoken.setCaption("検索条件");
    fraJoken.move(120, 60, 6120, 1860);
    const char* labels[] = {"費目", "検索期間方向", "検索開始日"};
    for (int16_t i = 0; i < 3; ++i) {
        lbl.add(i).move(120, 300 + i * 480, 1320, 300);
        lbl(i).setCaption(labels[i]);
    }
    Lbl_tekiyou.move(1500, 270, 2880, 330);
    Lbl_tekiyou.setBorderStyle(1);
    Opt_houkou.add(0).move(1500, 750, 1500, 300);
    Opt_houkou(0).setCaption("過去へ検索");
    Opt_houkou.add(1).move(3060, 750, 1500, 300);
    Opt_houkou(1).setCaption("未来へ検索");
    cmbTuki.move(1500, 1230, 1560, 300);
    cmbHi.move(3120, 1230, 900, 300);
    NextSearch.move(4680, 1200, 1320, 420);
    NextSearch.setCaption("検索開始");
    fraKekka.setCaption("検索結果");
    fraKekka.move(120, 2040, 6120, 3600);
    lblHeader.move(120, 270, 5880, 270);
    lblHeader.setCaption("記入日" + std::string(20, ' ') + "金額　備考");
    lstKekka.move(120, 570, 5880, 2880);
    cmdClose.move(5040, 5760, 1200, 420);
    cmdClose.setCaption("閉じる");
    cmdClose.setCancel(true);

    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    cmbTuki.Click.connect([this] { computeStartDate(); });
    cmbHi.Click.connect([this] { computeStartDate(); });
    Opt_houkou.connect(&forms::Control::Click, [this](int16_t) { computeStartDate(); });
    NextSearch.Click.connect([this] { NextSearch_Click(); });
    lstKekka.Click.connect([this] { lstKekka_Click(); });
    Lbl_tekiyou.Click.connect([this] { Lbl_tekiyou_Click(); });
    cmdClose.Click.connect([this] { unload(); });
}

void Search_frm::SetForm(forms::Form& frm) {
    mOwner = forms::FormRef(frm);
}

void Search_frm::Form_Load() {
    data::SetFormCenter(*this, 1);
    mKey = name();
    mStartDate = 0;
    Opt_houkou(0).setValue(true);
    cmbTuki.clear();
    // A fiscal year that does not start on the 1st touches 13 calendar months: one from 15 April
    // ends in the following April.
    const int count = data::gStartDay == 1 ? 12 : 13;
    for (int i = 0; i < count; ++i) {
        const int m = data::gStartMonth + i;
        const int year = m <= 12 ? data::gStartYear : data::gStartYear + 1;
        cmbTuki.addItem(std::to_string(year) + "年" + twoDigits(m <= 12 ? m : m - 12) + "月");
        // The item data keeps counting past 12, so it is an offset from the start year: with a
        // start in April, 14 is shown as February of the next year and DateSerial later resolves
        // it the same way.
        cmbTuki.setItemData(cmbTuki.newIndex(), m);
    }
    mStartYear = data::gStartYear;
    int at = data::GetFrMonth() - data::gStartMonth;
    // Brings a month of the following year onto the list: with a start in April, February gives 2
    // - 4 + 12 = 10, the entry whose item data is 14. The clamp below keeps a date outside the
    // year on a valid entry.
    if (data::GetFrYear() != mStartYear) at += 12;
    cmbTuki.setListIndex(std::clamp(at, 0, count - 1));
    forms::Form* owner = mOwner.get();
    // Only the cash book searches from a day; for other owners the day list stays empty and
    // hidden, and computeStartDate works from the month alone.
    const bool cash = owner != nullptr && owner->name() == kCashView;
    cmbHi.clear();
    cmbHi.setVisible(cash);
    if (cash) {
        for (int d = 1; d <= 31; ++d) {
            cmbHi.addItem(twoDigits(d) + "日");
            cmbHi.setItemData(cmbHi.newIndex(), d);
        }
        cmbHi.setListIndex(std::clamp<int>(data::gDay, 1, 31) - 1);
    }
    computeStartDate();
    Lbl_tekiyou.setCaption(mName);
    shell::gSubForms->Add(*this);
}

void Search_frm::Form_Activate() {
    shell::gSubForms->AllHide(name());
    shell::SubFormsEnable(name(), 0);
}

void Search_frm::Form_Unload(int16_t& /*cancel*/) {
    shell::gSubForms->AllClose(name());
    shell::gSubForms->Remove(name());
    // Must come before mOwner is cleared, since the owner is reached through it; an owner that is
    // already gone is skipped.
    if (forms::Form* owner = mOwner.get()) owner->setEnabled(true);
    mOwner = forms::FormRef();
    shell::SubFormsEnable(name(), 1);
    // The next opening starts without a category.
    lstKekka.clear();
    mName.clear();
    mKind = 0;
    mCodes[0] = mCodes[1] = mCodes[2] = 0;
}

void Search_frm::computeStartDate() {
    forms::Form* owner = mOwner.get();
    if (owner == nullptr) return;
    const int mAt = cmbTuki.listIndex();
    const int month = mAt >= 0 ? cmbTuki.itemData(mAt) : 0;
    if (owner->name() == kCashView) {
        const int dAt = cmbHi.listIndex();
        const int day = dAt >= 0 ? cmbHi.itemData(dAt) : 0;
        // Months past December and days past the month's end carry over.
        mStartDate = rt::DateSerial(mStartYear, month, day);
    } else if (Opt_houkou(1).value()) {
        mStartDate = rt::DateSerial(mStartYear, month, 1);
    } else {
        // Backward starts at the month's last day, found as the day before the next month's first:
        // April gives 1 May - 1 = 30 April. That way the chosen month itself is searched too.
        mStartDate = rt::DateSerial(mStartYear, month + 1, 1) - 1;
    }
}

void Search_frm::TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                               int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string&,
                               int16_t&, int16_t&) {
    // Other values of pSyori leave the chosen category as it was.
    if (pSyori != 0) return;
    Lbl_tekiyou.setCaption(pMessage);
    mName = pMessage;
    mKind = pTekiyouFlg;
    mCodes[0] = pCode0;
    mCodes[1] = pCode1;
    mCodes[2] = pCode2;
    // With a category chosen, Return starts the search.
    if (NextSearch.effectivelyVisible() && NextSearch.effectivelyEnabled()) NextSearch.setFocus();
}

void Search_frm::NextSearch_Click() {
    // A zero first code means no category is chosen yet; the picker is opened right after the
    // message.
    if (mCodes[0] == 0) {
        shell::FncMsgBox(std::string("検索する") + "費目" + "を指定してください。", 0, "");
        Lbl_tekiyou_Click();
        return;
    }
    const std::int16_t direction = Opt_houkou(1).value() ? 0 : 1;
    lstKekka.clear();
    (void)TekiyouSearch(direction, mStartDate, mBankCode);
}

// Seeks the first candidate by key, then steps through the index in the chosen direction until the
// category or the date range is left. Hits are appended to lstKekka, so the caller clears it
// first.
bool Search_frm::TekiyouSearch(std::int16_t pOpt, std::int32_t pSeridate, std::int16_t pKouzaCode) {
    forms::Form* owner = mOwner.get();
    const int ownerType = owner == nullptr                ? 0
                          : owner->name() == kCashView    ? 1
                          : owner->name() == kAccountView ? 2
                                                          : 0;
    const bool forward = pOpt == 0;
    bool found = false;
    // Key 3: kind (1 byte), 内訳２, 内訳, 費目 and the date.
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 3;
    blk.KeyBuf.clear();
    // The category fills bytes 0 to 6 and the date bytes 7 to 10, so lines of one category lie
    // together in date order. The offsets and the little-endian form must match the index, or the
    // seek lands elsewhere.
    blk.KeyBuf[0] = static_cast<uint8_t>(mKind);
    rt::putInt16LE(rt::Field(blk.KeyBuf.data() + 1, 2), mCodes[2]);
    rt::putInt16LE(rt::Field(blk.KeyBuf.data() + 3, 2), mCodes[1]);
    rt::putInt16LE(rt::Field(blk.KeyBuf.data() + 5, 2), mCodes[0]);
    // The backward read takes keys strictly below the one given, so the date is raised by one: for
    // 45000 it looks below 45001 and still finds lines dated 45000.
    rt::putInt32LE(rt::Field(blk.KeyBuf.data() + 7, 4), forward ? pSeridate : pSeridate + 1);
    if (forward) {
        data::ReadGeSuitou();
    } else {
        data::ReadLtSuitou();
    }
    data::SuitouLine line;
    while (data::gBtrStat == 0) {
        data::SuitouRecToLine(blk.Rec, line);
        // Leaves the loop rather than skipping: in key order, the first line of another category
        // means that no more of this one follow.
        if (line.kind != mKind || line.code1 != mCodes[0] || line.code2 != mCodes[1] ||
            line.code3 != mCodes[2])
            break;
        if (forward ? line.date > data::gEndDate
                    : line.date < data::gStartDate || line.date > pSeridate)
            break;
        // A line that belongs to the other view is passed over without ending the walk. An owner
        // that is neither view has type 0, so nothing is listed for it.
        const bool flagged =
            (ownerType == 1 && line.cashFlg == 1) || (ownerType == 2 && line.kouzaFlg == 1);
        if (flagged && (pKouzaCode == 0 || pKouzaCode == line.kouzaCode)) {
            lstKekka.addItem(SearchHitText(line.date, line.amount, line.bikou));
            // lstKekka_Click reads the date back from here, so the displayed text never has to be
            // parsed.
            lstKekka.setItemData(lstKekka.newIndex(), line.date);
            found = true;
        }
        if (forward) {
            data::ReadNxtSuitou();
        } else {
            data::ReadPrevSuitou();
        }
    }
    return found;
}

void Search_frm::lstKekka_Click() {
    const int at = lstKekka.listIndex();
    forms::Form* owner = mOwner.get();
    if (at < 0 || owner == nullptr) return;
    // Local copies are handed over, so nothing the view does to them changes the category still
    // set in this window.
    std::int32_t date = lstKekka.itemData(at);
    std::int16_t kind = mKind;
    std::vector<std::int16_t> codes{mCodes[0], mCodes[1], mCodes[2]};
    shell::callIf<shell::ISearchResult>(owner, [&](auto& w) { w.SearchResult(date, kind, codes); });
}

void Search_frm::Lbl_tekiyou_Click() {
    const auto& show = searchHooks().showHimokuPicker;
    if (!show) return;
    // Only this window hears of the pick.
    shell::gHimokuNotify.reset();
    // Joined before the picker opens, so that its answer reaches TekiyouNotify.
    shell::gHimokuNotify->Add(*this);
    show(*this);
}

void ShowSearch(forms::Form& owner, std::int16_t bankCode) {
    Search_frm& w = theSearch();
    // The owner has to be set before show, because Form_Load chooses between the cash book and
    // account layouts by its name.
    w.SetForm(owner);
    w.setBankCode(bankCode);
    w.show(forms::kModeless, shell::gFrmMain);
}

}  // namespace entry
