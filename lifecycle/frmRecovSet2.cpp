/*
 * Asks for the first day of a ledger's fiscal year and, when editing is allowed, for the ledger's
 * name. The caller's values must be in place before loading, which fills the lists from them and
 * lets the selections compute the year's last day. Later clicks keep the start date members and
 * the displayed end date in step. OK and the close box share one check and then hide the window,
 * leaving the name and date in the members.
 */
#include "lifecycle/frmRecovSet2.h"

#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/forms/Runtime.h"
#include "shell/basFolder.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace lifecycle {

namespace {
constexpr std::int32_t kRecovClientWidth = 5400;
constexpr std::int32_t kRecovClientHeight = 3960;
}  // namespace

frmRecovSet2::frmRecovSet2() : Form("frmRecovSet2") {
    design();
    connectEvents();
}

void frmRecovSet2::design() {
    setCaption("初期設定");
    setBorderStyle(3);
    setClientSize(kRecovClientWidth, kRecovClientHeight);
    forms::Font gothic;
    gothic.name = "ＭＳ ゴシック";
    setFont(gothic);

    lblTitle.move(120, 120, 5160, 240);
    fraKakeiName.move(120, 450, 5160, 660);
    txtKakeiName.move(120, 270, 3000, 300);
    lblKakeiName.move(3240, 300, 1800, 240);
    lblKakeiName.setCaption("家計簿名");
    lbl.add(8).move(120, 1140, 5160, 240);
    lbl(8).setCaption("「初期設定」で後からの変更が可能です");

    fra(1).move(120, 1440, 5160, 1860);
    fra(1).setCaption("家計簿の会計年度");
    lblNendo.move(120, 270, 4920, 480);
    lblNendo.setWordWrap(true);
    cmbNen.move(120, 840, 900, 300);
    cmbNen.setStyle(2);
    cmbDate.add(0).move(1380, 840, 660, 300);
    cmbDate.add(1).move(2400, 840, 660, 300);
    // List-only boxes keep the text to the entries added on loading; the click handlers rely on
    // this when they pass the year to std::stoi, which throws on text without a number.
    for (std::int16_t i = 0; i < 2; ++i) cmbDate(i).setStyle(2);
    static const std::int32_t kLimitLeft[] = {120, 1380, 2400};
    static const std::int32_t kLimitWidth[] = {900, 660, 660};
    // The end date's boxes hold year, month and day in that order, each under the list of the same
    // unit.
    for (std::int16_t i = 0; i < 3; ++i) {
        txtLimit.add(i).move(kLimitLeft[i], 1320, kLimitWidth[i], 300);
        txtLimit(i).setLocked(true);
        txtLimit(i).setTabStop(false);
    }
    struct Caption {
        std::int16_t index;
        std::int32_t left, top;
        const char* text;
    };
    static const Caption kUnits[] = {{2, 1050, 870, "年"},     {3, 2070, 870, "月"},
                                     {4, 3090, 870, "日から"}, {5, 1050, 1350, "年"},
                                     {6, 2070, 1350, "月"},    {7, 3090, 1350, "日まで"}};
    for (const Caption& c : kUnits) {
        lbl.add(c.index, frame(1)).move(c.left, c.top, 720, 240);
        lbl(c.index).setCaption(c.text);
    }
    Btn.add(0).move(4080, 3420, 1200, 420);
    Btn(0).setCaption("OK");
    Btn(0).setDefault(true);
    for (forms::Control* c : controls()) c->setFont(gothic);
}

void frmRecovSet2::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](std::int16_t& c, std::int16_t m) { Form_QueryUnload(c, m); });
    Btn.connect(&forms::Control::Click, [this](std::int16_t i) { Btn_Click(i); });
    cmbNen.Click.connect([this] { cmbNen_Click(); });
    cmbDate.connect(&forms::Control::Click, [this](std::int16_t i) { cmbDate_Click(i); });
    // The name is copied on every change, so the member is current whenever the window is hidden.
    txtKakeiName.Change.connect([this] { mKname = txtKakeiName.text(); });
    txtKakeiName.GotFocus.connect([this] { shell::SetImeOpen(txtKakeiName.hWnd(), 1); });
    // The last day is computed, never typed; Escape still leaves the window.
    txtLimit.connect(&forms::Control::KeyPress, [](std::int16_t, std::int16_t& k) {
        if (k != forms::kKeyEscape) k = 0;
    });
}

std::int32_t frmRecovSet2::pSdate() const {
    return rt::DateSerial(mYear, mMonth, mDay);
}

// A serial below 1 stands for no date and falls back to 1 January of mNendo, so mNendo has to be
// set before this is called with such a value.
void frmRecovSet2::setPSdate(std::int32_t serial) {
    if (serial < 1) {
        mYear = mNendo;
        mMonth = 1;
        mDay = 1;
        return;
    }
    mYear = static_cast<std::int16_t>(rt::Year(serial));
    mMonth = static_cast<std::int16_t>(rt::Month(serial));
    mDay = static_cast<std::int16_t>(rt::Day(serial));
}

void frmRecovSet2::selectText(forms::ComboBox& list, const std::string& text) {
    // A text that is not listed leaves the selection as it was and raises no click.
    const int i = list.findItem(text);
    if (i >= 0) list.setListIndex(i);
}

void frmRecovSet2::Form_Load() {
    move((forms::Screen().width - width()) / 2, (forms::Screen().height - height()) / 2);
    cmbDate(0).clear();
    for (int m = 1; m <= 12; ++m) cmbDate(0).addItem(std::to_string(m));
    cmbDate(1).clear();
    for (int d = 1; d <= 31; ++d) cmbDate(1).addItem(std::to_string(d));
    if (mKNameEdit == 1) {
        txtKakeiName.setEnabled(true);
        txtKakeiName.setVisible(true);
        lblTitle.setCaption("作成する家計簿の名前、年度開始日を指定してください");
        fraKakeiName.setCaption("家計簿の名前(全角10文字以内)");
        txtKakeiName.setText(mKname);
        lblKakeiName.setCaption("家計簿名");
    } else {
        txtKakeiName.setEnabled(false);
        txtKakeiName.setBackColor(backColor());
        // The hidden box still receives the name, because the OK check reads the box and not the
        // label.
        txtKakeiName.setText(mKname);
        txtKakeiName.setVisible(false);
        lblTitle.setCaption("リカバリした家計簿の年度開始日を指定してください");
        fraKakeiName.setCaption("家計簿の名前");
        // The label takes over the place of the hidden box and shows the name itself.
        lblKakeiName.move(120, 300, 4920, 240);
        lblKakeiName.setCaption(mKname);
    }
    cmbNen.clear();
    // The start may lie in the year before mNendo or in that year: 2024 offers 2023 and 2024.
    cmbNen.addItem(std::to_string(mNendo - 1));
    cmbNen.addItem(std::to_string(mNendo));
    // Each selection fills the end date through its click handler; the
    // stored values are taken first, as the handlers overwrite them.
    const std::int16_t year = mYear, month = mMonth, day = mDay;
    // For 2024/4/1 the year click first shows 2025 as the end year. The month click only stores
    // its value, as no day is chosen yet, and the day click completes the end date as 2025/3/31.
    selectText(cmbNen, std::to_string(year));
    selectText(cmbDate(0), std::to_string(month));
    selectText(cmbDate(1), std::to_string(day));
    lblNendo.setCaption("リカバリした " + std::to_string(mNendo) +
                        "年度データの年度開始日を指定してください。");
    // Twenty bytes match the ten full-width characters promised in the frame's caption.
    shell::SetMaxLenB(txtKakeiName, 20);
}

void frmRecovSet2::Form_Activate() {
    // The name box is disabled and hidden unless the name can be edited, so the focus goes to the
    // year list instead.
    if (mKNameEdit == 1) {
        txtKakeiName.setFocus();
    } else {
        cmbNen.setFocus();
    }
}

void frmRecovSet2::Form_QueryUnload(std::int16_t& cancel, std::int16_t mode) {
    // The close box confirms like OK, name check included.
    if (mode == forms::kFormControlMenu) {
        // The close is cancelled in either case: a valid name hides the window through the OK
        // handler, and a missing one leaves it open.
        cancel = 1;
        Btn_Click(0);
    }
}

void frmRecovSet2::cmbNen_Click() {
    if (cmbNen.listIndex() < 0) return;
    mYear = static_cast<std::int16_t>(std::stoi(cmbNen.text()));
    // Only a year starting on 1 January ends in the same calendar year: 2024/1/1 gives 2024, while
    // 2024/4/1 gives 2025.
    txtLimit(0).setText(std::to_string(mMonth == 1 && mDay == 1 ? mYear : mYear + 1));
}

void frmRecovSet2::cmbDate_Click(std::int16_t index) {
    // While a list has no selection there is no full date to compute, so only the part just
    // clicked is stored. This happens during loading, when the lists are selected one after
    // another.
    if (cmbNen.listIndex() < 0 || cmbDate(0).listIndex() < 0 || cmbDate(1).listIndex() < 0) {
        if (index == 0 && cmbDate(0).listIndex() >= 0)
            mMonth = static_cast<std::int16_t>(cmbDate(0).listIndex() + 1);
        if (index == 1 && cmbDate(1).listIndex() >= 0)
            mDay = static_cast<std::int16_t>(cmbDate(1).listIndex() + 1);
        return;
    }
    const std::int16_t year = static_cast<std::int16_t>(std::stoi(cmbNen.text()));
    // List positions count from 0 and months and days from 1, hence the added 1 here and the
    // subtraction when a day is selected.
    const std::int16_t month = static_cast<std::int16_t>(cmbDate(0).listIndex() + 1);
    std::int16_t day = static_cast<std::int16_t>(cmbDate(1).listIndex() + 1);
    const std::int16_t limited = shell::FncDayLimit(year, month, day);
    // A day beyond the month's limit is pulled back: with a limit of 30, choosing 31 selects entry
    // 29, which reads 30.
    if (limited < day) {
        day = limited;
        // Raises this handler again for the day list; that pass finishes the work.
        cmbDate(1).setListIndex(day - 1);
        if (index == 0) mMonth = month;
        return;
    }
    // The last day is the day before the same date one year on: 2024/4/1 leads to 2025/4/1 and
    // back to 2025/3/31.
    const rt::DaySerial end = rt::DateSerial(year + 1, month, day) - 1;
    txtLimit(0).setText(std::to_string(rt::Year(end)));
    txtLimit(1).setText(std::to_string(rt::Month(end)));
    txtLimit(2).setText(std::to_string(rt::Day(end)));
    // The year is not stored here, as cmbNen_Click has already done so.
    mMonth = month;
    mDay = day;
}

void frmRecovSet2::Btn_Click(std::int16_t) {
    if (rt::Trim(txtKakeiName.text()).empty()) {
        shell::FncMsgBox("家計簿の名前を指定してください", 0, "");
        // Focus is set only on a box that can take it, since a fixed name leaves the box hidden
        // and disabled.
        if (txtKakeiName.visible() && txtKakeiName.enabled()) txtKakeiName.setFocus();
        return;
    }
    hide();
}

}  // namespace lifecycle
