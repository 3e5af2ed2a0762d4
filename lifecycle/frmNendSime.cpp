/*
 * Collects the start date and opening cash of the next fiscal year, checks them and runs the
 * carry-over. Loading fills the boxes with proposals, and the change handler then corrects typed
 * values while the household edits. The run button checks the year, settles what happens to an
 * existing next-year ledger and only then calls RunKurikosi. The window is a single static object,
 * so the owner and hub must be set before each showing and are dropped again on unload. The flag
 * mChanging is shared by loading and editing and keeps the text corrections from triggering
 * themselves.
 */
#include "lifecycle/frmNendSime.h"

#include <string>

#include "aggregation/basSyukei.h"
#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "lifecycle/basKurikosi.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/sys/Paths.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace lifecycle {

namespace {

constexpr std::int16_t kYearBox = 0;
constexpr std::int16_t kMonthBox = 1;
constexpr std::int16_t kDayBox = 2;
constexpr std::int16_t kCashBox = 3;

std::string repeated(const char* text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

std::string nextYearQuestion() {
    const std::string cr = "\r";
    const char* wide = "　";
    return "既に次年度のデータが存在します。" + cr + cr + cr +
           "次年度に記入されているデータを残したまま" + cr + "繰越し処理をおこなう場合" +
           repeated(wide, 10) + " → [はい]" + cr + cr + "次年度のデータを削除して、繰越し処理を" +
           cr + "おこなう場合" + repeated(wide, 19) + "→ [いいえ]" + cr + cr +
           "繰越し処理をやめる場合" + cr + repeated(wide, 27) + "→ [ｷｬﾝｾﾙ]" + cr + cr;
}

// Cash at the end of the open year; 0 when the sum leaves the 32-bit range.
std::int32_t proposedCash() {
    // The proposal is the opening balance plus income minus spending up to the fiscal year's end:
    // 50000 with 30000 in and 20000 out gives 60000. The sum is formed in 64 bits so that the
    // range check below sees the true value instead of an overflowed one.
    std::int32_t out = 0;
    std::int32_t in = 0;
    aggregation::SyukeiGenkin(
        data::FiscalYearEnd(data::gStartYear, data::gStartMonth, data::gStartDay), out, in);
    const std::int64_t cash = static_cast<std::int64_t>(data::gStartZan) + in - out;
    if (cash > INT32_MAX || cash < INT32_MIN) return 0;
    return static_cast<std::int32_t>(cash);
}

}  // namespace

frmNendSime& theNendSime() {
    static frmNendSime window;
    return window;
}

void ShowNendSime(forms::Form& hub, forms::Form& owner) {
    frmNendSime& w = theNendSime();
    // Both references go in before the modal show, because the run reads them while the window is
    // open.
    w.SetForm(owner);
    w.setHub(&hub);
    w.show(forms::kModal, &hub);
}

frmNendSime::frmNendSime() : Form("frmNendSime") {
    setCaption("次年度繰越し処理");
    setBorderStyle(3);
    setClientSize(5400, 3300);
    forms::Font gothic;
    gothic.name = "ＭＳ ゴシック";
    setFont(gothic);

    Label1.move(240, 120, 4920, 270);
    lbl.add(0).move(240, 450, 4920, 480);
    lbl(0).setWordWrap(true);
    lbl(0).setCaption(
        "家計簿の会計期間（記入開始から１年間）までの記入を終え、次の年度の記入へうつる時におこな"
        "います。");
    fra.move(240, 1020, 4920, 1560);
    fra.setCaption("次年度繰越し処理");
    struct Box {
        std::int32_t left, top, width, maxLen;
    };
    // The rows follow the order of the box constants: year, month, day, cash. Changing one order
    // without the other would apply the wrong checks to a box.
    static const Box kBoxes[] = {
        {1200, 300, 600, 4}, {2160, 300, 420, 2}, {2940, 300, 420, 2}, {1200, 720, 1500, 10}};
    for (std::int16_t i = 0; i < 4; ++i) {
        const Box& b = kBoxes[i];
        txtData.add(i).move(b.left, b.top, b.width, 300);
        txtData(i).setMaxLength(b.maxLen);
        txtData(i).setAlignment(forms::kAlignRight);
    }
    txtData(kCashBox).setGrouped(true);
    struct Caption {
        std::int32_t left, top, width;
        const char* text;
    };
    static const Caption kUnits[] = {{120, 330, 1020, "記入開始"}, {1830, 330, 300, "年"},
                                     {2610, 330, 300, "月"},       {3390, 330, 300, "日"},
                                     {120, 750, 1020, "開始残高"}, {2730, 750, 300, "円"}};
    for (std::int16_t i = 0; i < 6; ++i) {
        lblUnit.add(i).move(kUnits[i].left, kUnits[i].top, kUnits[i].width, 240);
        lblUnit(i).setCaption(kUnits[i].text);
    }
    Btn.add(0, &fra).move(3240, 1080, 1500, 390);
    Btn(0).setCaption("繰越し実行");
    Btn.add(1).move(3900, 2760, 1260, 390);
    Btn(1).setCaption("閉じる");
    Btn(1).setCancel(true);
    // The font loop comes after the last control is added, as it reaches only controls that
    // already exist.
    for (forms::Control* c : controls()) c->setFont(gothic);

    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t& c) { Form_Unload(c); });
    Btn.connect(&forms::Control::Click, [this](std::int16_t i) { Btn_Click(i); });
    txtData.connect(&forms::TextBox::Change, [this](std::int16_t i) { txtData_Change(i); });
    txtData.connect(&forms::Control::KeyPress,
                    [this](std::int16_t i, std::int16_t& k) { txtData_KeyPress(i, k); });
    txtData.connect(&forms::Control::GotFocus,
                    [this](std::int16_t i) { shell::SetImeOpen(txtData(i).hWnd(), 0); });
}

void frmNendSime::Form_Load() {
    data::SetFormCenter(*this, 2);
    Label1.setCaption(std::to_string(data::gNendo) + "年度データの繰越し処理を行います");
    // With the flag set, the change handler returns at once and the proposals are stored as
    // written. For a year begun on 2024/4/1 the boxes show 2025, 4 and 1.
    mChanging = true;
    txtData(kCashBox).setText(std::to_string(proposedCash()));
    txtData(kYearBox).setText(std::to_string(data::gStartYear + 1));
    txtData(kMonthBox).setText(std::to_string(data::gStartMonth));
    txtData(kDayBox).setText(std::to_string(data::gStartDay));
    mChanging = false;
    for (std::int16_t i = 0; i < 4; ++i) shell::SetMaxLenB(txtData(i), txtData(i).maxLength());
}

void frmNendSime::Form_Unload(std::int16_t& /*cancel*/) {
    // The window object outlives each showing, so the references are emptied here and cannot carry
    // over to the next opening.
    mOwner = forms::FormRef();
    mHub = forms::FormRef();
}

void frmNendSime::txtData_KeyPress(std::int16_t index, std::int16_t& keyAscii) {
    if (index == kCashBox) {
        data::ChkNumKey(keyAscii, 0, 1);
    } else {
        shell::KeyChkNum(keyAscii, 0);
    }
}

void frmNendSime::txtData_Change(std::int16_t index) {
    // Each correction below sets the text and so raises Change again; the flag makes that nested
    // call return.
    if (mChanging) return;
    mChanging = true;
    forms::TextBox& box = txtData(index);
    // Holds a number between 1 and the given top: a month of 13 becomes 12 and a day of 45 becomes
    // 31. Blank text and a lone minus are left alone, so that a box can be emptied and typed anew.
    const auto clamp = [&box](std::int32_t top) {
        if (shell::RefuseUnreadWhole(box)) return;
        const std::string t = rt::Trim(box.text());
        if (t == "-" || t.empty()) return;
        const double v = rt::Val(t);
        if (v > top) box.setText(std::to_string(top));
        if (v < 1) box.setText("1");
    };
    // A lone 0 is no date part, so it blanks the box; the cash box may hold 0.
    if (index != kCashBox && box.text() == "0") box.setText("");
    switch (index) {
        case kYearBox:
            // Only the upper end is checked while typing, since a year passes through short values
            // such as 20 on its way to 2025. The lower end is left to runCarryOver.
            if (rt::Val(box.text()) > 2098) {
                box.setText("");
            } else {
                shell::RefuseUnreadWhole(box);
            }
            break;
        case kMonthBox:
            clamp(12);
            break;
        case kDayBox:
            clamp(31);
            break;
        default:
            if (rt::Trim(box.text()) == "00") box.setText("0");
            shell::RefuseUnreadWhole(box);
            break;
    }
    mChanging = false;
}

std::int16_t frmNendSime::boxValue(std::int16_t index) {
    forms::TextBox& box = txtData(index);
    if (rt::Trim(box.text()) == "-") box.setText("");
    const std::string t = rt::Trim(box.text());
    return t.empty() ? 0 : rt::CIntSat(rt::Val(t));
}

void frmNendSime::Btn_Click(std::int16_t index) {
    if (index == 0) {
        runCarryOver();
    } else {
        unload();
    }
}

void frmNendSime::runCarryOver() {
    // The year is checked before anything else, and a blank box counts as 0 and is refused by the
    // first test.
    const std::int16_t year = boxValue(kYearBox);
    if (year <= 1989) {
        shell::FncRefuse(txtData(kYearBox), "家計簿のデータ年度は1990年以降です。");
        return;
    }
    if (year >= 2090) {
        shell::FncRefuse(txtData(kYearBox), "家計簿のデータ年度は2089年以前です。");
        return;
    }
    // The new start may lie one or two years after the open one: from 2024, the years 2025 and
    // 2026 pass, while 2024 and 2027 are refused.
    if (year > data::gStartYear + 2 || year <= data::gStartYear) {
        shell::FncRefuse(txtData(kYearBox), "範囲外の年指定です。");
        return;
    }
    const std::int16_t month = boxValue(kMonthBox);
    const std::int16_t day = boxValue(kDayBox);

    // Without a next-year ledger file both choices stay unset and no question is asked. Yes sets
    // keep, No sets dropNextLedger, and they are never set together.
    std::int16_t keep = 0;
    bool dropNextLedger = false;
    // The file looked for belongs to the year after gNendo, whatever start year was typed.
    const std::string nextLedger =
        sys::joinPath(rt::Trim(data::gKakeiboPath),
                      data::NendoDatName("suitou", static_cast<std::int16_t>(data::gNendo + 1)));
    if (shell::FncFileExist(nextLedger)) {
        switch (shell::FncMsgBox(nextYearQuestion(), 3, "")) {
            case forms::kYes:
                keep = 1;
                break;
            case forms::kNo:
                // Carrying over on top of a ledger file that stayed would
                // mix the old lines with the new postings: the run removes it.
                dropNextLedger = true;
                break;
            case forms::kCancel:
            // Any answer other than yes or no ends the run before anything is changed, and the
            // window stays open with its entries.
            default:
                return;
        }
    }
    // The owner and hub are let go when this window unloads, so they are
    // taken before the carry-over closes the hub.
    forms::Form* owner = mOwner.get();
    forms::Form* hub = mHub.get();
    // A carry-over that failed has said so (the fatal path has also unloaded
    // every window): it is not told as finished.
    if (!RunKurikosi(keep, year, month, day, txtData(kCashBox).text(), owner, hub, dropNextLedger))
        return;
    // The year is read from gNendo after the run, so the message names the year that is open now,
    // not the one just closed.
    shell::FncMsgBox("次年度繰越処理が終了しました。\r\n\r\n現在のデータは" +
                         std::to_string(data::gNendo) + "年度のデータです。",
                     0, "");
    unload();
}

}  // namespace lifecycle
