// The program's run ends when its last window unloads, not while one window
// unloads itself and shows the next in the same input (the ledger choice
// opening the main window, the wizard opening the new ledger).
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/forms/Form.h"
#include "platform/qt/QtBackend.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace {

TEST(RunLoop, AWindowThatUnloadsAndShowsTheNextKeepsTheProgramRunning) {
    qtui::testing::app();
    qtui::QtBackend backend;
    forms::Form first("frmFirst");
    forms::Form second("frmSecond");
    first.show();
    bool secondStillThere = false;
    QTimer::singleShot(0, [&] {
        first.unload();
        second.show();
    });
    QTimer::singleShot(200, [&] {
        secondStillThere = second.loaded();
        second.unload();  // the last window: the run ends
    });
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        QApplication::quit();
    });
    guard.start(5000);
    backend.exec();
    EXPECT_TRUE(secondStillThere);
    EXPECT_FALSE(guardFired);
}

}  // namespace
