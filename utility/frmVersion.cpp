/*
 * Lays out a small box in its constructor and wires its closing. Loading starts a timer, and a
 * tick or a click on a label leads to the same unload(), whose handler stops the timer.
 */
#include "utility/frmVersion.h"

#include "data/basTable.h"
#include "utility/frmUtility.h"

namespace utility {

frmVersion::frmVersion() : Form("frmVersion") {
    setCaption("バージョン情報");
    setBorderStyle(3);
    setClientSize(4800, 1800);
    imgVersion.move(240, 240, 4320, 420);
    imgVersion.setCaption(kEditionName);
    lbl.add(0).move(240, 780, 4320, 300);
    lbl(0).setCaption("バージョン  Ver. 1.04");
    lbl.add(1).move(240, 1140, 4320, 300);
    lbl(1).setCaption("ユーティリティ");
    lbl.add(2).move(240, 1440, 4320, 300);
    lbl(2).setCaption("");
    // Stays off until Load, so the 3000 ms run from loading and not from construction.
    Timer1.setEnabled(false);
    Timer1.setInterval(3000);
    Load.connect([this] {
        data::SetFormCenter(*this, 2);
        Timer1.setEnabled(true);
    });
    Unload.connect([this](std::int16_t&) { Timer1.setEnabled(false); });
    Timer1.Tick.connect([this] { unload(); });
    imgVersion.Click.connect([this] { unload(); });
    lbl.connect(&forms::Control::Click, [this](std::int16_t) { unload(); });
}

}  // namespace utility
