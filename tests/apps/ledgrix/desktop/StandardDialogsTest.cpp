// Qt's own dialogs as the program opens them: in Japanese, on the file the
// window proposes, and a file name typed without an extension saved under
// the chosen type's; the edit menu of a text box; message boxes that fit
// their titles.
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

#include <string>

#include "environment/frmKankyo.h"
#include "envreports/frmKCSV.h"
#include "envreports/frmKankyoSyukei.h"
#include "shell/basModalShow.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace standarddialogstest {
namespace {

class StandardDialogs : public desktoptest::DesktopScreen {
  protected:
    StandardDialogs() : DesktopScreen("standard-dialogs") {}
};

TEST_F(StandardDialogs, TheCsvFileDialogSpeaksJapaneseAndAddsTheExtension) {
    // An earlier export and a folder beside the ledger's files.
    writeText(ledger() / "前回.csv", "");
    std::filesystem::create_directories(ledger() / "保存");
    openFromLedgerChoice();
    clickControl(shell::gFrmMain->ImgMainTabIcon(4));
    auto* diary = dynamic_cast<environment::frmKankyo*>(shell::gFrmMain->view(4));
    ASSERT_NE(diary, nullptr);
    clickControl(diary->imgToolIcon(0));
    envreports::frmKankyoSyukei& sums = envreports::theKankyoSyukei();
    ASSERT_TRUE(sums.visible());

    envreports::frmKCSV& csv = envreports::theKCSV();
    QString header, folder, proposed;
    QStringList kinds, dates, cut;
    std::string chosen;
    qtui::testing::whenShown("frmKCSV", [&](forms::Form&) {
        qtui::testing::whenModal<QFileDialog>([&](QFileDialog* dialog) {
            folder = dialog->directory().absolutePath();
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                proposed = name->text();
            auto* details = dialog->findChild<QTreeView*>();
            if (details != nullptr && details->model() != nullptr) {
                QAbstractItemModel* model = details->model();
                header = model->headerData(0, Qt::Horizontal).toString();
                // The folder's entries come from a thread of Qt's own.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return model->rowCount(details->rootIndex()) > 0; }, 10000));
                const QFontMetrics metrics(details->font());
                for (int r = 0; r < model->rowCount(details->rootIndex()); ++r) {
                    kinds << model->index(r, 2, details->rootIndex()).data().toString();
                    dates << model->index(r, 3, details->rootIndex()).data().toString();
                    // Each text whole in its column.
                    for (int column : {2, 3}) {
                        const QString text =
                            model->index(r, column, details->rootIndex()).data().toString();
                        if (metrics.horizontalAdvance(text) + 8 >
                            details->header()->sectionSize(column))
                            cut << text;
                    }
                }
            }
            // The window manager gives the dialog the input focus a moment
            // after mapping it; keys typed before then go to the window below.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    QWidget* focus = QApplication::focusWidget();
                    return dialog->isActiveWindow() && focus != nullptr &&
                           dialog->isAncestorOf(focus);
                },
                10000));
            desktop().keys("ctrl+a");
            desktop().type("kankyo");
            desktop().keys("Return");
        });
        clickControl(csv.BtnSearch);
        chosen = csv.Text1.text();
        clickControl(csv.cmdCancel);
    });
    clickControl(sums.CmdCSV);
    EXPECT_EQ(header, QStringLiteral("名前"));
    // It opens on the file the window proposes, in the ledger's folder.
    EXPECT_EQ(folder.toStdString(), std::filesystem::canonical(ledger()).string());
    EXPECT_EQ(proposed, QStringLiteral("環境01.csv"));
    // Kinds and dates in Japanese whatever the locale says.
    EXPECT_FALSE(kinds.isEmpty());
    EXPECT_TRUE(cut.isEmpty()) << "cut short: " << cut.join("|").toStdString();
    for (const QString& kind : kinds)
        EXPECT_TRUE(kind.endsWith(QStringLiteral("フォルダー")) ||
                    kind.endsWith(QStringLiteral("ファイル")))
            << kind.toStdString();
    for (const QString& date : dates)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}$"))
                        .match(date)
                        .hasMatch())
            << date.toStdString();
    EXPECT_EQ(std::filesystem::path(chosen).filename(), "kankyo.csv") << chosen;
}

// A right click on a text box gives Qt's own edit menu in Japanese; its
// entries do what their keys do.
TEST_F(StandardDialogs, ATextBoxGivesTheEditMenuInJapanese) {
    openFromLedgerChoice();
    clickControl(shell::gFrmMain->ImgMainTabIcon(4));
    auto* diary = dynamic_cast<environment::frmKankyo*>(shell::gFrmMain->view(4));
    ASSERT_NE(diary, nullptr);
    clickControl(diary->imgToolIcon(0));
    envreports::frmKankyoSyukei& sums = envreports::theKankyoSyukei();
    envreports::frmKCSV& csv = envreports::theKCSV();
    QStringList entries;
    bool done = false;
    qtui::testing::whenShown("frmKCSV", [&](forms::Form&) {
        QWidget* box = viewOf(csv.Text1);
        ASSERT_NE(box, nullptr);
        // The pointer finds the window only where the window manager has
        // put it, and a loaded machine takes its time with that.
        ASSERT_TRUE(desktop().activates(box->window()));
        qtui::testing::settle(0);
        QMenu* menu = nullptr;
        qtui::testing::whenReady(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr && menu->isVisible();
            },
            [&] {
                for (QAction* a : menu->actions())
                    if (!a->isSeparator()) entries << a->text();
                // Keys reach the menu once the server shows it and has given
                // it the keyboard; before that they go to the text box.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
                desktop().quiet();
                // A menu that never took its keys fails the test instead of
                // holding it in the menu's own loop.
                QTimer::singleShot(60000, menu, [menu] {
                    ADD_FAILURE() << "the edit menu did not take its keys";
                    menu->close();
                });
                // The last entry, with the keys of the X server.
                desktop().keys("Up Return");
            });
        const QPoint at = box->mapToGlobal(box->rect().center());
        desktop().input("mousemove --sync " + std::to_string(at.x()) + " " +
                        std::to_string(at.y()) + " click 3");
        EXPECT_TRUE(qtui::testing::pumpUntil([&] { return !entries.isEmpty(); }));
        EXPECT_TRUE(qtui::testing::pumpUntil([&] {
            return csv.Text1.selLength() ==
                   static_cast<int>(QString::fromStdString(csv.Text1.text()).size());
        })) << "選択 did not choose the whole text";
        clickControl(csv.cmdCancel);
        done = true;
    });
    clickControl(sums.CmdCSV);
    EXPECT_TRUE(done);
    ASSERT_EQ(entries.size(), 7) << entries.join("|").toStdString();
    EXPECT_TRUE(entries.value(0).startsWith(QString::fromUtf8("元に戻す")))
        << entries.join("|").toStdString();
    EXPECT_TRUE(entries.value(1).startsWith(QString::fromUtf8("やり直")))
        << entries.join("|").toStdString();
    for (const char* english :
         {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"})
        EXPECT_FALSE(entries.contains(QString::fromLatin1(english))) << english;
}

// A message box is at least as wide as its title needs beside the frame's
// buttons, so the window manager does not cut the title.
TEST_F(StandardDialogs, AMessageBoxIsWideEnoughForItsTitle) {
    openFromLedgerChoice();
    for (const char* title : {"ユーティリティ", "家計簿"}) {
        int width = 0, needed = 0;
        qtui::testing::whenModal<QMessageBox>([&](QMessageBox* box) {
            // Measured once the box is on the screen with its laid-out size.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box)) << title;
            width = box->width();
            needed = QFontMetrics(box->font()).horizontalAdvance(QString::fromUtf8(title)) + 100;
            box->buttons().value(0)->click();
        });
        shell::FncMsgBox("。", 0, title);
        EXPECT_GE(width, needed) << title;
    }
}

}  // namespace
}  // namespace standarddialogstest
