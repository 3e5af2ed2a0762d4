#include "utility/frmKojin.h"

#include <cstdlib>

#include "data/basBtrv.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/forms/ScopeExit.h"
#include "platform/records/RecordManager.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"
#include "utility/basFiles.h"
#include "utility/basReki.h"
#include "utility/basUtility.h"
#include "utility/cKojin.h"

namespace utility {

namespace {
std::int16_t boxValue(const std::string& text) {
    return rt::CIntSat(rt::Val(rt::Trim(text)));
}
}  // namespace

cKojin& gKojinNotify() {
    static cKojin relay;
    return relay;
}

frmKojin::frmKojin() : Form("frmKojin") {
    setCaption("個人名");
    setBorderStyle(3);
    setClientSize(3780, 4700);
    List1.move(60, 90, 3615, 1620);
    btn1.move(60, 1890, 1320, 370);
    btn2.move(2400, 1890, 1245, 370);
    btn2.setCaption("閉じる");
    lblCap.add(0).move(180, 2535, 520, 240);
    lblCap(0).setCaption("名前");
    Text1.move(720, 2490, 2895, 315);
    lblCap.add(1).move(180, 3000, 520, 240);
    lblCap(1).setCaption("性別");
    Opt.add(0).move(750, 2970, 900, 300);
    Opt(0).setCaption("男");
    Opt(0).setValue(true);
    Opt.add(1).move(1770, 2970, 900, 300);
    Opt(1).setCaption("女");
    lblCap.add(2).move(180, 3405, 1000, 240);
    lblCap(2).setCaption("生年月日");
    reki_cmb.setStyle(2);
    reki_cmb.move(300, 3660, 825, 315);
    const int boxLeft[] = {1170, 2070, 2790}, boxWidth[] = {705, 480, 495};
    const int capLeft[] = {1890, 2580, 3360};
    const char* caps[] = {"年", "月", "日"};
    for (std::int16_t i = 0; i < 3; ++i) {
        TxtBirth.add(i).move(boxLeft[i], 3660, boxWidth[i], 315);
        TxtBirth(i).setMaxLength(i == 0 ? 4 : 2);
        lblCap.add(static_cast<std::int16_t>(3 + i)).move(capLeft[i], 3780, 300, 240);
        lblCap(static_cast<std::int16_t>(3 + i)).setCaption(caps[i]);
    }
    cmdInsert.move(90, 4230, 1005, 370);
    cmdInsert.setCaption("追加");
    cmdUpdate.move(1350, 4230, 1005, 370);
    cmdUpdate.setCaption("置換");
    cmdUpdate.setEnabled(false);
    cmdDel.move(2640, 4230, 1005, 370);
    cmdDel.setCaption("削除");
    cmdDel.setEnabled(false);

    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t&) { Form_Unload(); });
    Activate.connect([this] {
        if (mLost) unload();
    });
    btn2.Click.connect([this] { unload(); });
    btn1.Click.connect([this] {
        mHensyu = mHensyu == 0 ? 1 : 0;
        ChgFrmStyle();
    });
    List1.Click.connect([this] { List1_Click(); });
    cmdInsert.Click.connect([this] { cmdInsert_Click(); });
    cmdUpdate.Click.connect([this] { cmdUpdate_Click(); });
    cmdDel.Click.connect([this] { cmdDel_Click(); });
    reki_cmb.Click.connect([this] { reki_cmb_Click(); });
    Text1.KeyPress.connect([](std::int16_t& key) {
        if (key == 13) key = 0;
    });
    // Names are written in Japanese, dates in digits.
    Text1.GotFocus.connect([this] { shell::SetImeOpen(Text1.hWnd(), 1); });
    TxtBirth.connect(&forms::Control::GotFocus,
                     [this](std::int16_t i) { shell::SetImeOpen(TxtBirth(i).hWnd(), 0); });
    TxtBirth.connect(&forms::Control::KeyPress,
                     [](std::int16_t, std::int16_t& key) { shell::KeyChkDigit(key); });
    for (std::int16_t i = 0; i < 3; ++i) {
        TxtBirth(i).Change.connect([this, i] {
            shell::RefuseUnreadWhole(TxtBirth(i));
            if (mRefusedBox == i) mRefusedBox = -1;
        });
        TxtBirth(i).KeyUp.connect([this, i](std::int16_t&, std::int16_t) { TxtBirth_KeyUp(i); });
    }
}

void frmKojin::ChgFrmStyle() {
    if (mHensyu == 1) {
        setClientSize(3780, 4700);
        btn1.setCaption("選択ﾓｰﾄﾞへ");
    } else if (mHensyu == 0) {
        setClientSize(3780, 2400);
        btn1.setCaption("編集ﾓｰﾄﾞへ");
        btn1.setEnabled(true);
        cmdDel.setEnabled(false);
        cmdUpdate.setEnabled(false);
    }
}

void frmKojin::Form_Load() {
    data::SetFormCenter(*this, 2);
    if (mHensyu == 1) btn1.setEnabled(false);
    ChgFrmStyle();
    mLost = false;
    mLoading = true;
    forms::ScopeExit loaded([this] { mLoading = false; });
    gKojinState = 0;
    OpenKojin();
    if (registerLost()) return;
    gKojinKeyNo = 0;
    gKojinKey = "      ";
    for (ReadFstKojin(); data::gBtrStat == 0; ReadNxtKojin()) {
        List1.addItem(gKojinName);
        List1.setItemData(List1.newIndex(), static_cast<std::int32_t>(rt::Val(gKojinNo)));
    }
    // A list cut short by a busy register would pass for the whole register;
    // the failure has been told, and the window closes once it is up.
    if (data::gBtrStat == btr::kBusy) mLost = true;
    if (registerLost() || mLost) return;
    Text1.setMaxLength(20);
    reki_cmb.clear();
    for (const std::string& name : RekiNames()) reki_cmb.addItem(name);
    reki_cmb.setListIndex(0);
    mBefReki = "西暦";
    gSubForms().Add(*this);
}

void frmKojin::Form_Unload() {
    CloseKojin();
    gSubForms().Remove(name());
}

bool frmKojin::registerLost() {
    const bool quiet = data::gBtrStat == 0 || data::gBtrStat == 4 || data::gBtrStat == 5 ||
                       data::gBtrStat == 9 || data::gBtrStat == 12;
    if (quiet || gKojinState != 0) return false;
    // The failure has been shown; working on would only repeat it. While
    // loading, the window closes once it is up.
    mLost = true;
    if (!mLoading) unload();
    return true;
}

std::string frmKojin::selectedNumber() const {
    return KojinNumberText(List1.itemData(List1.listIndex()));
}

void frmKojin::notify(std::int16_t code, std::string name, std::string no) {
    gKojinNotify().Notify(this->name(), code, name, no);
}

void frmKojin::SubKojinClear() {
    Text1.setText("");
    for (std::int16_t i = 0; i < 3; ++i) TxtBirth(i).setText("");
    Opt(0).setValue(true);
    reki_cmb.setListIndex(0);
    mBefReki.clear();
    setYearLength();
}

void frmKojin::setYearLength() {
    TxtBirth(0).setMaxLength(reki_cmb.listIndex() > 0 ? 2 : 4);
}

void frmKojin::List1_Click() {
    if (List1.listIndex() < 0) return;
    if (mHensyu == 0) {
        notify(1, List1.list(List1.listIndex()), selectedNumber());
        return;
    }
    if (mHensyu != 1) return;
    SubKojinClear();
    gKojinKey = selectedNumber();
    gKojinKeyNo = 0;
    ReadEqKojin();
    if (registerLost() || data::gBtrStat != 0) return;
    Text1.setText(gKojinName);
    if (gKojinSex == "2") Opt(0).setValue(true);
    if (gKojinSex == "1") Opt(1).setValue(true);
    SubBirthDisp();
    const bool named = !rt::Trim(gKojinName).empty();
    cmdUpdate.setEnabled(named);
    cmdDel.setEnabled(named);
}

void frmKojin::SubBirthDisp() {
    std::int16_t year = static_cast<std::int16_t>(std::abs(gKojinYear));
    std::int16_t month = gKojinMonth == 0 ? 1 : gKojinMonth;
    std::int16_t day = gKojinDay == 0 ? 1 : gKojinDay;
    if (year == 0) year = 1;
    std::string era;
    if (gKojinReki == "1") SubToWareki(era, year, month, day);
    TxtBirth(0).setMaxLength(4);
    reki_cmb.setListIndex(0);
    if (gKojinYear != 0 && gKojinReki == "1") reki_cmb.setListIndex(RekiIndex(era));
    mBefReki = rt::Trim(reki_cmb.text());
    TxtBirth(0).setText(gKojinYear != 0 ? std::to_string(year) : "");
    TxtBirth(1).setText(gKojinMonth != 0 ? std::to_string(month) : "");
    TxtBirth(2).setText(gKojinDay != 0 ? std::to_string(day) : "");
    setYearLength();
}

void frmKojin::reki_cmb_Click() {
    BirthBoxes boxes{TxtBirth(0).text(), TxtBirth(1).text(), TxtBirth(2).text()};
    int index = reki_cmb.listIndex();
    ClickRekiCmb(boxes, index, mBefReki);
    if (index != reki_cmb.listIndex()) reki_cmb.setListIndex(index);
    TxtBirth(0).setMaxLength(4);
    TxtBirth(0).setText(boxes.year);
    TxtBirth(1).setText(boxes.month);
    TxtBirth(2).setText(boxes.day);
    setYearLength();
    mBefReki = rt::Trim(reki_cmb.text());
}

void frmKojin::TxtBirth_KeyUp(std::int16_t index) {
    forms::TextBox& box = TxtBirth(index);
    std::string text = box.text();
    if (index == 0) text = SubYearChk(text, reki_cmb.listIndex());
    if (index == 1) text = SubMonthChk(text);
    if (index == 2)
        text = SubDayChk(text, reki_cmb.listIndex(), TxtBirth(0).text(), TxtBirth(1).text());
    // A digit that makes no date (day 30 in February, year 65 of 昭和) is
    // taken back with the caret after what remains, and said, so that the
    // shorter date is not stored without the user knowing; a lone leading
    // "0" only empties the box. Keys that only move or select (Ctrl+A among
    // them) leave the selection alone.
    if (text == box.text()) return;
    box.setText(text);
    box.setSelStart(static_cast<int>(box.text().size()));
    if (rt::Trim(text).empty()) return;
    mRefusedBox = index;
    UtilityRefuse(box, "生年月日を入力して下さい");
}

void frmKojin::KojinSetBuf() {
    std::int16_t year = boxValue(TxtBirth(0).text());
    std::int16_t month = boxValue(TxtBirth(1).text());
    std::int16_t day = boxValue(TxtBirth(2).text());
    const std::string era = rt::Trim(reki_cmb.text());
    SubToSeireki(era, year, month, day);
    gKojinReki = era == "西暦" ? "0" : "1";
    gKojinYear = year;
    gKojinMonth = month;
    gKojinDay = day;
    gKojinName = Text1.text();
    gKojinSex = Opt(0).value() ? "2" : "1";
}

bool frmKojin::birthOrNameMissing() {
    if (rt::Trim(Text1.text()).empty()) {
        UtilityRefuse(Text1, "名前を入力して下さい");
        return true;
    }
    const std::int16_t y = boxValue(TxtBirth(0).text());
    const std::int16_t m = boxValue(TxtBirth(1).text());
    const std::int16_t d = boxValue(TxtBirth(2).text());
    // A day typed before its month (31 with February) would be rolled into
    // the next month; the user meant a date that does not exist. What is
    // left of a refused date (1993/2/3 of 1993/2/30) is no date the user gave.
    if (mRefusedBox >= 0 || y == 0 || m == 0 || d == 0 || !IsBirthDate(reki_cmb.text(), y, m, d)) {
        // The keys go to the box to correct: the one refused while typed,
        // else the first left empty, else the day, which makes no date with
        // the rest.
        std::int16_t at = 2;
        if (mRefusedBox >= 0)
            at = mRefusedBox;
        else if (y == 0)
            at = 0;
        else if (m == 0)
            at = 1;
        UtilityRefuse(TxtBirth(at), "生年月日を入力して下さい");
        return true;
    }
    return false;
}

bool frmKojin::FncNameDupCheck(const std::string& number) {
    // A read that failed (the register busy past the wait, or broken) has
    // been told as not done: the action stops there, rather than store what
    // the message said was not.
    const auto readFailed = [] {
        return data::gBtrStat != 0 && data::gBtrStat != btr::kKeyNotFound &&
               data::gBtrStat != btr::kEndOfFile;
    };
    gKojinKeyNo = 1;
    gKojinKey = Text1.text();
    ReadEqKojin();
    if (number != "000000") {
        for (;;) {
            if (data::gBtrStat != 0) return readFailed();
            if (rt::Trim(Text1.text()) != gKojinName) return false;
            if (gKojinNo != number) break;
            gKojinKeyNo = 1;
            ReadNxtKojin();
        }
    } else if (data::gBtrStat != 0) {
        return readFailed();
    }
    return UtilityMsgBox("同じ名前で既に登録されていますが、宜しいですか？", 36, "個人") != 6;
}

bool frmKojin::WriteKojin() {
    KojinSetBuf();
    return !AddKojinRec().failed();
}

// False when the member could not be read or the update failed; the
// failure has been told.
bool frmKojin::UpdateKojin() {
    gKojinKeyNo = 0;
    gKojinKey = selectedNumber();
    ReadEqKojin();
    if (data::gBtrStat != 0) return false;
    KojinSetBuf();
    gKojinKeyNo = 0;
    return !UpdateKojinRec().failed();
}

// False when the member could not be read or the delete failed.
bool frmKojin::DelKojin() {
    gKojinKeyNo = 0;
    gKojinKey = selectedNumber();
    ReadEqKojin();
    if (data::gBtrStat != 0) return false;
    return !DeleteKojinRec().failed();
}

void frmKojin::cmdInsert_Click() {
    if (birthOrNameMissing()) return;
    const bool stop = FncNameDupCheck("000000");
    if (registerLost() || stop) return;
    if (!WriteKojin()) {
        registerLost();
        return;
    }
    if (mHensyu != 1) return;
    List1.addItem(gKojinName);
    List1.setItemData(List1.newIndex(), static_cast<std::int32_t>(rt::Val(gKojinNo)));
    // Only this program's windows hear of the member, through the relay: the
    // 料理 and 日課 programs that would take new members in are never
    // installed beside this one (the backup menu and the take-over say so).
    notify(2, gKojinName, gKojinNo);
    SubKojinClear();
    Text1.setFocus();
}

void frmKojin::cmdUpdate_Click() {
    if (List1.listIndex() < 0) return;
    if (birthOrNameMissing()) return;
    const bool stop = FncNameDupCheck(selectedNumber());
    if (registerLost() || stop) return;
    if (!UpdateKojin()) {
        registerLost();
        return;
    }
    if (mHensyu != 1) return;
    List1.setList(List1.listIndex(), gKojinName);
    List1.setListIndex(-1);
    notify(3, gKojinName, gKojinNo);
    cmdInsert.setEnabled(true);
    cmdUpdate.setEnabled(false);
    cmdDel.setEnabled(false);
    SubKojinClear();
    Text1.setFocus();
}

void frmKojin::cmdDel_Click() {
    const int index = List1.listIndex();
    if (index < 0) return;
    if (!DelKojin()) {
        registerLost();
        return;
    }
    List1.removeItem(index);
    List1.setListIndex(-1);
    notify(4, gKojinName, gKojinNo);
    cmdInsert.setEnabled(true);
    cmdUpdate.setEnabled(false);
    cmdDel.setEnabled(false);
    SubKojinClear();
    Text1.setFocus();
}

}  // namespace utility
