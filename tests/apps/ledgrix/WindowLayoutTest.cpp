// Every window of both programs as the Qt backend lays it out from its
// design: no control the user is meant to see lies wholly under a frame that
// does not hold it. The backend puts labels and images under every other
// control and stacks the rest in the order they were made, so a control made
// before a frame, without the frame as its container, is hidden behind it.
#include <gtest/gtest.h>

#include <QHash>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/Bunkatu_frm.h"
#include "accounts/CreMeisai_frm.h"
#include "accounts/SetCredit_frm.h"
#include "accounts/SetKouza_Frm.h"
#include "accounts/frmCreditRevoList.h"
#include "accounts/frmRevo.h"
#include "accounts/itiran3_frm.h"
#include "aggregation/frmKakei.h"
#include "aggregation/graph_frm.h"
#include "aggregation/syukei2_frm.h"
#include "aggregation/syukei3_frm.h"
#include "aggregation/syukei_frm.h"
#include "aggregation/yosan_frm.h"
#include "bankbook/frmSuitouK.h"
#include "bankbook/suitou_frm4.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Himoku3.h"
#include "categories/frmBikouSet.h"
#include "categories/tani_frm.h"
#include "data/frmKikanSet.h"
#include "entry/Search_frm.h"
#include "entry/frmListSet.h"
#include "entry/frmSetHozon.h"
#include "entry/frmSuitouDialog.h"
#include "entry/frmSuitouSet.h"
#include "environment/Pack_frm.h"
#include "environment/Recycle_frm.h"
#include "environment/frmKankyo.h"
#include "environment/frmKankyoSet.h"
#include "environment/frmPullDateChk.h"
#include "environment/frmPullDateChkSet.h"
#include "environment/frmPullDateSet.h"
#include "environment/frmSette.h"
#include "envreports/frmKCSV.h"
#include "envreports/frmKGraph.h"
#include "envreports/frmKankyoSyukei.h"
#include "envreports/frmPRSELECT2.h"
#include "lifecycle/frmBackup.h"
#include "lifecycle/frmDatInit.h"
#include "lifecycle/frmNavi.h"
#include "lifecycle/frmNaviStart.h"
#include "lifecycle/frmNendSime.h"
#include "lifecycle/frmNendoChange.h"
#include "lifecycle/frmRecovSet2.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/forms/Controls.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtBackend.h"
#include "postings/frmJidou.h"
#include "postings/frmKyuyo.h"
#include "postings/frmKyuyoCopy.h"
#include "postings/frmKyuyoList.h"
#include "postings/frmKyuyoName.h"
#include "postings/frmKyuyoNameSub.h"
#include "postings/frmKyuyoSet.h"
#include "reports/frmLineGraph.h"
#include "reports/frmPRSELECT3.h"
#include "reports/frmPRSELECT4.h"
#include "shell/frmCal.h"
#include "shell/frmKidou.h"
#include "shell/frmMain.h"
#include "shell/frmNumpad.h"
#include "shell/frmNumpadSet.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmPassword.h"
#include "shell/frmPrCancel.h"
#include "shell/frmSelec.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/sys/RecordingBus.h"
#include "utility/frmBackupMenu.h"
#include "utility/frmDataVerup.h"
#include "utility/frmKojin.h"
#include "utility/frmMsg.h"
#include "utility/frmUtility.h"
#include "utility/frmVersion.h"
#include "utility/frmWelcome.h"

namespace {

// A window's display name and a factory for it. The factory puts off building the form until a
// test calls it, so that it is made after SetUp has installed the bus and the backend, and one
// form at a time can be built and dropped.
struct Window {
    std::string name;
    std::function<std::unique_ptr<forms::Form>()> make;
};

// Fills both fields of Window from one type, in the order the struct declares them. The name is
// the argument as spelled, namespace included: WINDOW(shell::frmCal) gives "shell::frmCal" and a
// lambda that makes a new shell::frmCal. The coverage test cuts the namespace off again.
#define WINDOW(type)                                                 \
    Window {                                                         \
#type, [] { return std::unique_ptr<forms::Form>(new type); } \
    }

// The table both tests work from: one lays out each entry, the other compares the entries with the
// classes found in the headers. A new window needs its header included above and a line here.
const std::vector<Window>& windows() {
    // Built on the first call and kept, so the reference returned stays good for the rest of the
    // run. It holds factories only; no form is made by building the table.
    static const std::vector<Window> all = {
        WINDOW(accounts::Bunkatu_frm),
        WINDOW(accounts::CreMeisai_frm),
        WINDOW(accounts::SetCredit_frm),
        WINDOW(accounts::SetKouza_Frm),
        WINDOW(accounts::frmCreditRevoList),
        WINDOW(accounts::frmRevo),
        WINDOW(accounts::itiran3_frm),
        WINDOW(aggregation::frmKakei),
        WINDOW(aggregation::graph_frm),
        WINDOW(aggregation::syukei2_frm),
        WINDOW(aggregation::syukei3_frm),
        WINDOW(aggregation::syukei_frm),
        WINDOW(aggregation::yosan_frm),
        WINDOW(bankbook::frmSuitouK),
        WINDOW(bankbook::suitou_frm4),
        WINDOW(cashbook::frmSuitouG),
        WINDOW(categories::Himoku3),
        WINDOW(categories::frmBikouSet),
        WINDOW(categories::tani_frm),
        WINDOW(data::frmKikanSet),
        WINDOW(entry::Search_frm),
        WINDOW(entry::frmListSet),
        WINDOW(entry::frmSetHozon),
        WINDOW(entry::frmSuitouDialog),
        WINDOW(entry::frmSuitouSet),
        WINDOW(environment::Pack_frm),
        WINDOW(environment::Recycle_frm),
        WINDOW(environment::frmKankyo),
        WINDOW(environment::frmKankyoSet),
        WINDOW(environment::frmPullDateChk),
        WINDOW(environment::frmPullDateChkSet),
        WINDOW(environment::frmPullDateSet),
        WINDOW(environment::frmSette),
        WINDOW(envreports::frmKCSV),
        WINDOW(envreports::frmKGraph),
        WINDOW(envreports::frmKankyoSyukei),
        WINDOW(envreports::frmPRSELECT2),
        WINDOW(lifecycle::frmBackup),
        WINDOW(lifecycle::frmDatInit),
        WINDOW(lifecycle::frmNavi),
        WINDOW(lifecycle::frmNaviStart),
        WINDOW(lifecycle::frmNendSime),
        WINDOW(lifecycle::frmNendoChange),
        WINDOW(lifecycle::frmRecovSet2),
        WINDOW(lifecycle::frmSyokiSet),
        WINDOW(postings::frmJidou),
        WINDOW(postings::frmKyuyo),
        WINDOW(postings::frmKyuyoCopy),
        WINDOW(postings::frmKyuyoList),
        WINDOW(postings::frmKyuyoName),
        WINDOW(postings::frmKyuyoNameSub),
        WINDOW(postings::frmKyuyoSet),
        WINDOW(reports::frmLineGraph),
        WINDOW(reports::frmPRSELECT3),
        WINDOW(reports::frmPRSELECT4),
        WINDOW(shell::frmCal),
        WINDOW(shell::frmKidou),
        WINDOW(shell::frmMain),
        WINDOW(shell::frmNumpad),
        WINDOW(shell::frmNumpadSet),
        WINDOW(shell::frmPRSELECT),
        WINDOW(shell::frmPassword),
        WINDOW(shell::frmPrCancel),
        WINDOW(shell::frmSelec),
        WINDOW(utility::frmBackupMenu),
        WINDOW(utility::frmDataVerup),
        WINDOW(utility::frmKojin),
        WINDOW(utility::frmMsg),
        WINDOW(utility::frmUtility),
        WINDOW(utility::frmVersion),
        WINDOW(utility::frmWelcome),
    };
    return all;
}

// The control as a failure message shows it. Controls that share a name are told apart by their
// index: "cmdEdit" with index 2 becomes "cmdEdit(2)", and one without an index keeps its bare
// name.
std::string nameOf(const forms::Control& c) {
    return c.index() == forms::kNoIndex ? c.name()
                                        : c.name() + "(" + std::to_string(c.index()) + ")";
}

// The visible controls that a later visible frame, among the controls of the
// same container, covers entirely.
std::vector<std::string> hiddenUnderFrames(forms::Form& form) {
    // Holds the widgets that viewOf hands out below, so those pointers are used only while it
    // lives. The result is made of strings, which outlast both this window and the form.
    qtui::FormWindow window(form);
    // Frames by their widget, filled in a pass of its own: the second pass meets frames as bare
    // sibling widgets and needs the way back to the control for its name. Invisible frames are
    // left out, as they cover nothing.
    QHash<QWidget*, const forms::Control*> frames;
    for (forms::Control* c : form.controls())
        if (dynamic_cast<forms::Frame*>(c) != nullptr && c->visible())
            if (QWidget* v = window.viewOf(*c); v != nullptr && !v->isHidden()) frames.insert(v, c);
    std::vector<std::string> out;
    for (forms::Control* c : form.controls()) {
        if (!c->visible()) continue;
        QWidget* v = window.viewOf(*c);
        // A control on another page of a tab control is hidden by the view.
        if (v == nullptr || v->isHidden() || v->parentWidget() == nullptr || v->width() <= 0 ||
            v->height() <= 0)
            continue;
        // Qt keeps the children of a widget in stacking order, the last on top. A control inside a
        // frame has that frame as its parent, not as its sibling, so it is not reported for the
        // frame that holds it.
        const QObjectList& siblings = v->parentWidget()->children();
        // Starts one past the control itself: only later siblings are drawn over it, and a frame
        // is not compared with itself.
        for (qsizetype i = siblings.indexOf(v) + 1; i < siblings.size(); ++i) {
            // Children that are not widgets give null here, which is no key in the table and so is
            // passed over like a widget that is no frame.
            auto* above = qobject_cast<QWidget*>(siblings[i]);
            const auto frame = frames.constFind(above);
            if (frame == frames.constEnd()) continue;
            // Both rectangles are in the common parent's coordinates. Equal ones count as covered;
            // a partly covered control does not. Under a frame at 10,10 of 200 by 100, a 50 by 20
            // control at 20,20 is reported, but one at 180,20 sticks out on the right and is not.
            // A control under two frames is listed once for each.
            if (above->geometry().contains(v->geometry()))
                out.push_back(form.name() + "." + nameOf(*c) + " under " + nameOf(**frame));
        }
    }
    return out;
}

class WindowLayout : public ::testing::Test {
  protected:
    // The application object has to exist before any widget is made, so it comes first.
    void SetUp() override {
        qtui::testing::app();
        sys::setBus(&bus_);
        backend_ = std::make_unique<qtui::QtBackend>();
    }
    // Undoes SetUp in reverse: the backend goes while the bus is still set, and the bus pointer is
    // cleared before bus_ is destroyed with the fixture.
    void TearDown() override {
        backend_.reset();
        sys::setBus(nullptr);
    }
    sys::RecordingBus bus_;
    std::unique_ptr<qtui::QtBackend> backend_;
};

// Gathers the findings of all windows before the one expectation, so a single run names each
// hidden control.
TEST_F(WindowLayout, NoControlLiesHiddenUnderAFrameThatDoesNotHoldIt) {
    std::vector<std::string> hidden;
    for (const Window& w : windows()) {
        std::unique_ptr<forms::Form> form = w.make();
        for (std::string& h : hiddenUnderFrames(*form)) hidden.push_back(std::move(h));
    }
    std::ostringstream list;
    for (const std::string& h : hidden) list << h << "\n";
    EXPECT_TRUE(hidden.empty()) << list.str();
}

// The classes a header derives directly from a window base: "class X :
// public Base" with Base one of the bases.
std::vector<std::string> windowClassesIn(const std::string& text,
                                         const std::set<std::string>& bases) {
    std::vector<std::string> out;
    std::istringstream words(text);
    std::string word, name, colon, access, base;
    // Matches by words split at white space, not by parsing: "class frmCal : public forms::Form {"
    // gives frmCal. The colon must stand alone, and only the first base is looked at.
    while (words >> word) {
        if (word != "class") continue;
        if (!(words >> name >> colon >> access >> base)) break;
        if (colon != ":" || access != "public") continue;
        while (!base.empty() && (base.back() == '{' || base.back() == ',')) base.pop_back();
        // The base has lost a trailing brace or comma by now, so "PrintDialog," and "forms::Form{"
        // match too. It is compared as spelled, qualifier included.
        if (bases.contains(base)) out.push_back(name);
    }
    return out;
}

// A window added to the programs joins the check above.
TEST_F(WindowLayout, TheCheckCoversEveryWindowClass) {
    std::set<std::string> listed;
    // Keeps what follows the last colon, "frmCal" of "shell::frmCal", because the scan reads class
    // names without their namespace.
    for (const Window& w : windows()) listed.insert(w.name.substr(w.name.rfind(':') + 1));
    const std::set<std::string> bases = {"forms::Form", "PrintDialog", "UchiwakeWindow"};
    const std::filesystem::path root(LEDGRIX_SOURCE_DIR);
    std::vector<std::string> missing;
    std::size_t seen = 0;
    // Build trees sit inside the source folder and other test programs make
    // and remove files there while this one runs: they are never entered.
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::filesystem::path& path = it->path();
        const std::string rel = path.lexically_relative(root).generic_string();
        // Applies to the top level only; a folder of the same name deeper down is entered.
        // Recursion must be turned off before the loop's increment, which is what would step
        // inside.
        if (it.depth() == 0 && (rel.starts_with("build") || rel == "tests" || rel == "platform" ||
                                rel.starts_with("."))) {
            it.disable_recursion_pending();
            continue;
        }
        if (path.extension() != ".h") continue;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (const std::string& name : windowClassesIn(text, bases)) {
            // These two are bases for windows, not entries of the table; classes derived from them
            // are still checked.
            if (name == "PrintDialog" || name == "UchiwakeWindow") continue;
            ++seen;
            if (!listed.contains(name)) missing.push_back(rel + ": " + name);
        }
    }
    // Keeps the test from passing on nothing: a scan that matched no class would leave the missing
    // list empty as well.
    EXPECT_GE(seen, listed.size());
    std::ostringstream list;
    for (const std::string& m : missing) list << m << "\n";
    EXPECT_TRUE(missing.empty()) << list.str();
}

}  // namespace
