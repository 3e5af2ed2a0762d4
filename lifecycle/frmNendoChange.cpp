/*
 * Lets the household pick another fiscal year of the current ledger and switches to it. Loading
 * lists the years found and preselects the open one, and OK either switches to the chosen year or,
 * with nothing to choose, reopens the current data. The owner and hub are set before the modal
 * show, passed on to the switch and dropped on unload.
 */
#include "lifecycle/frmNendoChange.h"

#include <string>

#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "lifecycle/basKurikosi.h"
#include "platform/base/Conv.h"

namespace lifecycle {

frmNendoChange& theNendoChange() {
    static frmNendoChange window;
    return window;
}

void ShowNendoChange(forms::Form& hub, forms::Form& owner) {
    frmNendoChange& w = theNendoChange();
    w.SetForm(owner);
    w.setHub(&hub);
    w.show(forms::kModal, &hub);
}

frmNendoChange::frmNendoChange() : Form("frmNendoChange") {
    setCaption("他年度データの呼び出し");
    setBorderStyle(3);
    setClientSize(4500, 1920);
    forms::Font gothic;
    gothic.name = "ＭＳ ゴシック";
    setFont(gothic);
    lblTitle.move(240, 180, 4020, 270);
    cmbNen.move(240, 630, 1080, 300);
    // Only listed years can be chosen: OK reads the text as a year.
    cmbNen.setStyle(2);
    lblNendo.move(1440, 660, 2820, 270);
    lblNendo.setCaption("年度データに変更します");
    Btn.add(0).move(1560, 1260, 1260, 420);
    Btn(0).setCaption("OK");
    Btn(0).setDefault(true);
    Btn.add(1).move(3000, 1260, 1260, 420);
    Btn(1).setCaption("ｷｬﾝｾﾙ");
    Btn(1).setCancel(true);
    for (forms::Control* c : controls()) c->setFont(gothic);

    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t& c) { Form_Unload(c); });
    Btn.connect(&forms::Control::Click, [this](std::int16_t i) { Btn_Click(i); });
}

std::vector<std::int16_t> frmNendoChange::GetNendoList() {
    std::vector<std::string> years;
    std::int16_t count = 0;
    data::ReadNendoList("start", years, count, data::gKakeiboPath);
    std::vector<std::int16_t> out;
    for (const std::string& y : years) out.push_back(rt::CIntSat(rt::Val(y)));
    return out;
}

void frmNendoChange::Form_Load() {
    data::SetFormCenter(*this, 2);
    const std::vector<std::int16_t> years = GetNendoList();
    mNoData = years.empty();
    lblTitle.setCaption(mNoData
                            ? "データありません"
                            : "現在のデータは" + std::to_string(data::gNendo) + "年のデータです");
    cmbNen.clear();
    for (std::int16_t y : years) cmbNen.addItem(std::to_string(y));
    // If the open year is not in the list nothing is selected here, and OK then takes the
    // reopening path.
    const int open = cmbNen.findItem(std::to_string(data::gNendo));
    if (open >= 0) cmbNen.setListIndex(open);
}

void frmNendoChange::Form_Unload(std::int16_t& /*cancel*/) {
    mOwner = forms::FormRef();
    mHub = forms::FormRef();
}

void frmNendoChange::Btn_Click(std::int16_t index) {
    if (index != 0) {
        unload();
        return;
    }
    // Unloading empties both references, so they are read and used before the window closes.
    forms::Form* owner = mOwner.get();
    forms::Form* hub = mHub.get();
    // An empty list and a list without a selection are treated alike, so the text is read as a
    // year only when it comes from a list entry. Choosing the year already open still goes through
    // the switch.
    if (mNoData || cmbNen.listIndex() < 0) {
        SubNendoReopen(owner, hub);
    } else {
        SubNendoKirikae(rt::CIntSat(rt::Val(cmbNen.text())), owner, hub);
    }
    unload();
}

}  // namespace lifecycle
