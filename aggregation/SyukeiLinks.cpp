// The aggregation window's links: the category window as the picker of the
// free rows, and the graph and breakdown windows of this folder.
#include "aggregation/SyukeiLinks.h"

#include "aggregation/SyukeiHooks.h"
#include "aggregation/graph_frm.h"
#include "aggregation/syukei2_frm.h"
#include "categories/Himoku3.h"
#include "shell/basMain.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace aggregation {

void LinkSyukeiWindows() {
    SyukeiHooks& h = syukeiHooks();
    h.showHimokuPicker = [](forms::Form& owner) {
        categories::Himoku3& w = categories::theHimoku3();
        w.setHensyu(0);
        w.ensureLoaded();
        w.setLeft(0);
        w.setHeight(shell::GetTwipsFrameX() + shell::GetTwipsCaption() + 4230);
        // Free rows sum expenses only.
        w.opt(0).setEnabled(false);
        w.opt(2).setEnabled(false);
        w.opt(1).setValue(true);
        w.show(forms::kModeless, &owner);
    };
    h.showGraph = [](const GraphHandOver& g) { ShowGraph(g, shell::gFrmMain); };
    h.showUchiwake = ShowUchiwake;
}

}  // namespace aggregation
