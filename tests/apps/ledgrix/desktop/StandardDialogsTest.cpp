// Qt's own dialogs as the program opens them: in Japanese, and a file name
// typed without an extension saved under the chosen type's.
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTreeView>

#include <string>

#include "environment/frmKankyo.h"
#include "envreports/frmKCSV.h"
#include "envreports/frmKankyoSyukei.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace standarddialogstest {
namespace {

class StandardDialogs : public desktoptest::DesktopScreen {
  protected:
    StandardDialogs() : DesktopScreen("standard-dialogs") {}
};

TEST_F(StandardDialogs, TheCsvFileDialogSpeaksJapaneseAndAddsTheExtension) {
    openFromLedgerChoice();
    clickControl(shell::gFrmMain->ImgMainTabIcon(4));
    auto* diary = dynamic_cast<environment::frmKankyo*>(shell::gFrmMain->view(4));
    ASSERT_NE(diary, nullptr);
    clickControl(diary->imgToolIcon(0));
    envreports::frmKankyoSyukei& sums = envreports::theKankyoSyukei();
    ASSERT_TRUE(sums.visible());

    envreports::frmKCSV& csv = envreports::theKCSV();
    QString header;
    std::string chosen;
    qtui::testing::whenShown("frmKCSV", [&](forms::Form&) {
        qtui::testing::whenModal<QFileDialog>([&](QFileDialog* dialog) {
            auto* details = dialog->findChild<QTreeView*>();
            if (details != nullptr && details->model() != nullptr)
                header = details->model()->headerData(0, Qt::Horizontal).toString();
            // The window manager gives the dialog the input focus a moment
            // after mapping it; keys typed before then go to the window below.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    QWidget* focus = QApplication::focusWidget();
                    return dialog->isActiveWindow() && focus != nullptr &&
                           dialog->isAncestorOf(focus);
                },
                10000));
            desktop().type("kankyo");
            desktop().keys("Return");
        });
        clickControl(csv.BtnSearch);
        chosen = csv.Text1.text();
        clickControl(csv.cmdCancel);
    });
    clickControl(sums.CmdCSV);
    EXPECT_EQ(header, QStringLiteral("名前"));
    EXPECT_EQ(std::filesystem::path(chosen).filename(), "kankyo.csv") << chosen;
}

}  // namespace
}  // namespace standarddialogstest
