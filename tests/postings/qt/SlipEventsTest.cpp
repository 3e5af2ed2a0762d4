// The salary slip as a user reaches it: the program's own registrations on a
// test ledger with one earner, the Qt backend (offscreen), and Qt events:
// the third tab opens the slip, the calculator fills an amount, 登録 and
// 出納帳へ転記 store it, a second posting replaces the first; the names
// window, opened as the salary set-up opens it, adds an earner; the salary
// set-up, from the slip's tool and as the wizard's last page, changes the
// slip's items.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/ledgrix/Subsystems.h"
#include "categories/Himoku3.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitou.h"
#include "data/basTable.h"
#include "lifecycle/frmNavi.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
#include "postings/KyuyoNameBook.h"
#include "postings/frmKyuyo.h"
#include "postings/frmKyuyoCopy.h"
#include "postings/frmKyuyoList.h"
#include "postings/frmKyuyoName.h"
#include "postings/frmKyuyoNameSub.h"
#include "postings/frmKyuyoSet.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basString.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "shell/frmNumpad.h"
#include "shell/frmSelec.h"
#include "tests/categories/TopCategory.h"
#include "tests/platform/qt/TreeInput.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace {

namespace fs = std::filesystem;
namespace k = data::kyuyo_rec;
using qtui::testing::click;
using qtui::testing::pump;
using qtui::testing::settle;
using qtui::testing::whenModal;

// Drives the salary forms through real Qt events. A test opens the ledger, writes its earner with
// setUpEarner, and then clicks the third tab or starts the wizard, so the records are in the
// ledger's files before the forms read them. The forms and the record blocks are global, which is
// why the helpers need no handles and TearDown has to put the forms away.
class SlipEvents : public testsupport::ProgramScreen {
  protected:
    SlipEvents() : ProgramScreen("slip-events") {}

    void SetUp() override { ProgramScreen::SetUp(); }
    void TearDown() override {
        // A failed ASSERT leaves a test early with its windows still loaded, and these forms are
        // shared by the whole process, so they are unloaded here for the next test. The set-up
        // page goes before the wizard, which owns it in the wizard test.
        for (forms::Form* f : std::initializer_list<forms::Form*>{
                 &postings::theKyuyoSet(), &postings::theKyuyoNameSub(), &categories::theHimoku3(),
                 &postings::theKyuyoName(), &lifecycle::theNavi()})
            if (f->loaded()) f->unload();
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        ProgramScreen::TearDown();
    }

    // Sends the sequence Qt delivers for a double click: press, release, double click, release. A
    // failed ASSERT in this helper returns from the helper alone; the calling test goes on.
    void doubleClickCell(forms::FlexGrid& grid, int32_t row, int32_t col) {
        QWidget* w = viewOf(grid);
        ASSERT_NE(w, nullptr);
        const forms::CellBox cell = grid.cellRect(row, col);
        // The cell's box is in form units, 15 to a pixel, and the few added pixels move the point
        // off the grid lines into the cell: left 1500 and top 300 give the point (105, 24).
        const QPoint at(cell.left / 15 + 5, cell.top / 15 + 4);
        qtui::testing::mouse(w, QEvent::MouseButtonPress, at);
        qtui::testing::mouse(w, QEvent::MouseButtonRelease, at);
        qtui::testing::mouse(w, QEvent::MouseButtonDblClick, at);
        qtui::testing::mouse(w, QEvent::MouseButtonRelease, at);
        settle(50);
    }
    // Saves a picture of the form in the test's folder and returns it. The wait comes first so
    // that pending repaints are in the picture. A form without a window gives a null image after a
    // failed check.
    QImage grab(forms::Form& form, const char* file) {
        settle(50);
        qtui::FormWindow* window = backend_->windowOf(form);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return {};
        // window() climbs to the top-level widget, so a form embedded in another window is
        // pictured together with its surroundings.
        const QImage image = window->window()->grab().toImage();
        image.save(QString::fromStdString((tmp_ / file).string()));
        return image;
    }
    // One earner paid in cash, with an income item, a deduction and a
    // deposit into the account 積立口座.
    static void setUpEarner(int16_t moreIncomes = 0) {
        // The account's code 6 is what the deposit item below refers to in its last column; the
        // two must stay equal for the slip to show 積立口座.
        auto& kouza = data::gKouzaBlk;
        kouza.Rec = {};
        kouza.Rec.kind = 1;
        kouza.Rec.code = 6;
        shell::StrToBytes("積立口座", rt::Field(kouza.Rec.name), 20);
        kouza.KeyNo = 0;
        data::WriteKouza();
        // The buffer starts zeroed, so this record keeps kind 0 and is the earner's name; the item
        // records below set kind 1. Both carry name code 1, which ties the items to 花子.
        data::KyuyoBuf rec{};
        data::putI16(rec.data(), k::kNameCode, 1);
        shell::StrToBytes("花子", rt::Field(rec.data() + k::kName, k::kTextLen), k::kTextLen);
        data::gKyuyoBlk.KeyNo = 0;
        data::WriteKyuyo(rec);
        postings::SetKyuyoHimoku("花子", "花子");
        // The columns are item number, item type, category code and account code. Types 0, 1 and 2
        // are income, deduction and deposit, in the same order as the slip's grids 0 to 2. The row
        // {3, 2, 1, 6} is thus item 3, a deposit into account 6.
        const int16_t rows[][4] = {{1, 0, 1, 0}, {2, 1, 2, 0}, {3, 2, 1, 6}};
        for (const auto& row : rows) {
            data::KyuyoBuf r{};
            data::putI16(r.data(), k::kKind, 1);
            data::putI16(r.data(), k::kNameCode, 1);
            data::putI16(r.data(), k::kItemNo, row[0]);
            r[k::kItemType] = static_cast<uint8_t>(row[1]);
            data::putI16(r.data(), k::kCode1, row[2]);
            data::putI16(r.data(), k::kItemKouza, row[3]);
            data::WriteKyuyo(r);
        }
        // Extra incomes are numbered from 10 to stay clear of items 1 to 3, and their type stays
        // 0, income. With 46 of them the numbers run from 10 to 55 and the earner has 47 incomes
        // in all.
        for (int16_t i = 0; i < moreIncomes; ++i) {
            data::KyuyoBuf r{};
            data::putI16(r.data(), k::kKind, 1);
            data::putI16(r.data(), k::kNameCode, 1);
            data::putI16(r.data(), k::kItemNo, static_cast<int16_t>(10 + i));
            data::putI16(r.data(), k::kCode1, 1);
            data::WriteKyuyo(r);
        }
    }
    // Clicks the name of a category in the picker the double click opened.
    void pickCategory(const std::string& key) {
        categories::Himoku3& picker = categories::theHimoku3();
        ASSERT_TRUE(picker.visible());
        forms::TreeNode* node = picker.treTekiyou.node(key);
        ASSERT_NE(node, nullptr) << key;
        QWidget* tree = viewOf(picker.treTekiyou);
        ASSERT_NE(tree, nullptr);
        click(tree, qtui::testing::treeNodePoint(picker.treTekiyou, node));
        settle(50);
    }
    // Drops the combo's list and walks to the entry with the arrow keys.
    void chooseInCombo(forms::ComboBox& combo, int index) {
        QWidget* field = viewOf(combo);
        ASSERT_NE(field, nullptr);
        // Six pixels from the right edge is where the combo has its drop arrow.
        click(field, QPoint(field->width() - 6, field->height() / 2));
        settle(20);
        QWidget* popup = qtui::testing::openList();
        ASSERT_NE(popup, nullptr) << combo.name();
        // The walk starts at the current entry: from entry 1 to entry 3 it presses Down twice. It
        // goes downwards only, so asking for an entry above the current one ends in a failed check
        // on the last line.
        for (int i = std::max(combo.listIndex(), 0); i < index; ++i)
            qtui::testing::press(popup, Qt::Key_Down);
        // With nothing selected and the first entry wanted, the loop above presses no key, so one
        // Down is needed to land on entry 0 before Return accepts it.
        if (combo.listIndex() < 0 && index == 0) qtui::testing::press(popup, Qt::Key_Down);
        qtui::testing::press(popup, Qt::Key_Return);
        settle(20);
        EXPECT_EQ(combo.listIndex(), index) << combo.name();
    }
    void openLedgerOnTheSlip() { openFromLedgerChoice(); }
    // Counts the cash book lines that carry the salary flag. An empty key on index 0 makes the
    // first read find the lowest record, and the walk ends when a read returns a status other than
    // 0. It moves the shared record block, so a position held there by the caller is lost.
    static int salaryLines() {
        int n = 0;
        auto& blk = data::gSuitouBlk;
        blk.KeyNo = 0;
        blk.KeyBuf.clear();
        for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou())
            n += blk.Rec[data::suitou_rec::kKyuyoFlg] == 1 ? 1 : 0;
        return n;
    }
};

// Follows one slip from the first amount to the cash book. The steps depend on each other: posting
// becomes available after the save, and the second posting has to meet the lines of the first.
TEST_F(SlipEvents, ASlipIsEnteredSavedAndPostedTwiceAndANameIsAdded) {
    openLedgerOnTheSlip();
    setUpEarner();

    clickControl(shell::gFrmMain->ImgMainTabIcon(2));
    auto* slip = dynamic_cast<postings::frmKyuyo*>(forms::runtime().findForm("frmKyuyo"));
    ASSERT_NE(slip, nullptr);
    ASSERT_TRUE(slip->visible());
    EXPECT_EQ(shell::gFrmMain->caption(), "家計簿（給与明細票）");
    // Names are stored in fields of fixed width, hence the trimming before the comparison.
    EXPECT_EQ(rt::Trim(slip->cboName.text()), "花子");
    ASSERT_GE(slip->cboDate(0).listIndex(), 0);
    EXPECT_EQ(slip->grdKyuyo(2).textMatrix(1, 1), "積立口座");
    // List indexes count from 0, so this is the 25th entry.
    slip->cboDate(1).setListIndex(24);

    // A new ledger uses the calculator: a double click opens it on the cell.
    doubleClickCell(slip->grdKyuyo(0), 1, 1);
    shell::frmNumpad& pad = shell::theNumpad();
    ASSERT_TRUE(pad.visible());
    // Keys 2 and 5 give 25, and key 21 brings it to the 25,000 checked below. The cell receives
    // the amount when the pad's button is clicked, which also closes the pad.
    for (int16_t key : {2, 5, 21}) clickControl(pad.number(key));
    clickControl(pad.button);
    EXPECT_FALSE(pad.visible());
    EXPECT_EQ(slip->grdKyuyo(0).textMatrix(1, 1), "25,000");
    // No deduction has an amount yet, so the slip's total equals the single income.
    EXPECT_EQ(slip->lblKingaku.caption(), "25,000");

    clickControl(slip->cmdDsk);
    // Saving clears the changed flag; the posting button is checked next because the click after
    // it needs an enabled button.
    EXPECT_EQ(slip->HenkouFlg(), 0);
    ASSERT_TRUE(slip->cmdSuitou.enabled());
    clickControl(slip->cmdSuitou);
    // Two lines: one for the net pay and one for the deposit item.
    EXPECT_EQ(salaryLines(), 2);
    // The answer has to be arranged before the click, since the click does not return while the
    // message box is open.
    whenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), "既に転記されています。上書きしますか？");
        // The leftmost button is はい.
        const auto buttons = box->buttons();
        ASSERT_FALSE(buttons.isEmpty());
        // The buttons are compared by their place on the screen, because the order in which
        // buttons() lists them need not be the order shown.
        QAbstractButton* yes =
            *std::min_element(buttons.begin(), buttons.end(), [](auto* a, auto* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
        yes->click();
    });
    clickControl(slip->cmdSuitou);
    settle(100);
    // Still 2 and not 4: the second posting replaced the lines of the first instead of adding to
    // them.
    EXPECT_EQ(salaryLines(), 2);
    grab(*shell::gFrmMain, "salary-slip.png");

    // The names window as the salary set-up opens it.
    postings::frmKyuyoName& names = postings::theKyuyoName();
    // The window is told its mode and the slip it works for before it is shown; the new name later
    // appears in that slip's list.
    names.setHensyu(1);
    names.SetForm(*slip);
    names.show(forms::kModeless, slip);
    settle(50);
    QWidget* text = viewOf(names.Text1);
    ASSERT_NE(text, nullptr);
    names.Text1.setFocus();
    pump();
    // These characters have no key code of their own, so key 0 is sent and the text of the event
    // carries the character. The focus must have arrived first, hence the pump above.
    for (const char* ch : {"次", "郎"}) qtui::testing::press(text, 0, QString::fromUtf8(ch));
    pump();
    EXPECT_EQ(names.Text1.text(), "次郎");
    const QImage shot = grab(names, "salary-names.png");
    EXPECT_FALSE(shot.isNull());
    clickControl(names.cmdInsert);
    EXPECT_FALSE(names.loaded());
    EXPECT_EQ(slip->cboName.listCount(), 2);
    EXPECT_EQ(slip->cboName.text(), "次郎");
}

// Covers what the slip's tools show and print, with enough incomes to overflow one page.
TEST_F(SlipEvents, TheToolsShowTheListAndPrintTwoPages) {
    openLedgerOnTheSlip();
    setUpEarner(46);  // 47 income items: a second page
    clickControl(shell::gFrmMain->ImgMainTabIcon(2));
    auto* slip = dynamic_cast<postings::frmKyuyo*>(forms::runtime().findForm("frmKyuyo"));
    ASSERT_NE(slip, nullptr);
    slip->cboDate(1).setListIndex(24);
    // The slip is saved before the tools are used: with unsaved amounts the set-up tool asks a
    // question first, as the transfer test below shows.
    clickControl(slip->cmdDsk);
    grab(*shell::gFrmMain, "salary-slip-tools.png");

    clickControl(slip->imgToolIcon(3));
    postings::frmKyuyoList& list = postings::theKyuyoList();
    ASSERT_TRUE(list.visible());
    EXPECT_EQ(list.grdList1.textMatrix(1, 2), "給与");
    grab(list, "salary-list.png");
    // No row may be cut off at the edge of its grid, so the count of cut pixels must be exactly 0.
    for (forms::FlexGrid* grid : {&list.grdList1, &list.grdList2})
        EXPECT_EQ(qtui::testing::cutRowPixels(viewOf(*grid), *grid), 0) << grid->name();
    EXPECT_EQ(list.grdList2.bottomRow(), 2) << "総合計 in view";
    list.unload();

    postings::frmKyuyoCopy& copy = postings::theKyuyoCopy();
    copy.show(forms::kModeless, slip);
    grab(copy, "salary-copy.png");
    copy.unload();

    slip->PRStart(0);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(tmp_ / "pdf"))
        if (e.path().extension() == ".pdf") files.push_back(e.path());
    // Both pages must be in a single file; a file per page would fail here.
    ASSERT_EQ(files.size(), 1u);
    const QString pdf = QString::fromStdString(files[0].string());
    const QString info = qtui::testing::runTool("pdfinfo", {pdf});
    // The word boundary keeps a count such as 20 from passing as 2.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    // pdftotext ends a page with a form feed, so two pages can split into three parts, the last
    // one empty. That is why the check below asks for at least 2.
    const QStringList pages =
        qtui::testing::runTool("pdftotext", {"-layout", pdf, "-"}).split(QChar('\f'));
    ASSERT_GE(pages.size(), 2);
    // The headings have to be repeated on the second page, while the page number follows the loop:
    // index 0 expects "Page : 1".
    for (int i = 0; i < 2; ++i) {
        const std::string page = pages[i].toStdString();
        EXPECT_NE(page.find("給与明細"), std::string::npos) << page;
        EXPECT_NE(page.find("現金支給"), std::string::npos) << page;
        EXPECT_NE(page.find("Page : " + std::to_string(i + 1)), std::string::npos) << page;
        EXPECT_NE(page.find("口座預け入れ"), std::string::npos) << page;
    }
    EXPECT_NE(pages[0].toStdString().find("積立口座"), std::string::npos);
}

// The slip's set-up tool opens the set-up: the slip kind renamed in its own
// window, an income and a deduction picked in the category window, a
// transfer account chosen; after 登録 the slip shows the new items at once.
TEST_F(SlipEvents, TheSetUpToolChangesTheSlipsItems) {
    openLedgerOnTheSlip();
    setUpEarner();
    // The first two numbers return in the picker's keys: side 0 with code 7 is node a07, an
    // income, and side 1 with code 8 is node a18, a deduction.
    cattest::putTopCategory(0, 7, "家族手当", 7);
    cattest::putTopCategory(1, 8, "住民税", 8);
    // Adds the account to the table in memory, from which the set-up's list gets it, and keeps the
    // separate count equal to the table's size. Code 7 is what the saved setting must hold at the
    // end.
    data::gKouzaTbl.push_back(data::KouzaEntry{0, "給与口座", 7, 0, 0});
    data::gKouzaCnt = static_cast<int16_t>(data::gKouzaTbl.size());

    clickControl(shell::gFrmMain->ImgMainTabIcon(2));
    auto* slip = dynamic_cast<postings::frmKyuyo*>(forms::runtime().findForm("frmKyuyo"));
    ASSERT_NE(slip, nullptr);
    clickControl(slip->imgToolIcon(2));
    postings::frmKyuyoSet& set = postings::theKyuyoSet();
    ASSERT_TRUE(set.visible());
    EXPECT_EQ(set.owner(), shell::gFrmMain);
    EXPECT_EQ(rt::Trim(set.cboName.text()), "花子");
    EXPECT_EQ(set.cboNameSub.listIndex(), 0);
    EXPECT_EQ(rt::Trim(set.grdKouza.textMatrix(1, 0)), "積立口座");
    EXPECT_TRUE(set.optSikyu1.value());

    // Runs while the rename window is open, and so is arranged before the click that opens it. Its
    // click on cmdOk closes the window and lets that click return.
    whenModal<QWidget>([this](QWidget*) {
        postings::frmKyuyoNameSub& rename = postings::theKyuyoNameSub();
        EXPECT_EQ(rename.lbl.caption(), "１つめの明細種類の名前");
        QWidget* text = viewOf(rename.txtKyuyoNameSub);
        ASSERT_NE(text, nullptr);
        rename.txtKyuyoNameSub.setFocus();
        pump();
        // End and three Backspaces clear the old name; were it longer than three characters, its
        // start would remain and the check for 月給 would fail.
        qtui::testing::press(text, Qt::Key_End);
        for (int i = 0; i < 3; ++i) qtui::testing::press(text, Qt::Key_Backspace);
        for (const char* ch : {"月", "給"}) qtui::testing::press(text, 0, QString::fromUtf8(ch));
        EXPECT_EQ(rename.txtKyuyoNameSub.text(), "月給");
        grab(rename, "salary-kind-rename.png");
        clickControl(rename.cmdOk);
    });
    clickControl(set.cmdKyuyoNameSub);
    // The new name is in the set-up, in the slip and in the stored records at once, before 登録 is
    // clicked.
    EXPECT_EQ(set.cboNameSub.list(0), "月給");
    EXPECT_EQ(slip->cboNameSub.list(0), "月給");
    EXPECT_EQ(postings::ReadKyuyoSubNames(1)[0], "月給");

    // The earner has one income so far, so row 2 takes the new one. Opened from the income grid,
    // the picker offers the income side and locks the other.
    doubleClickCell(set.grdSyunyu, 2, 0);
    EXPECT_TRUE(categories::theHimoku3().opt(0).enabled());
    EXPECT_FALSE(categories::theHimoku3().opt(1).enabled());
    pickCategory("a07");
    EXPECT_EQ(rt::Trim(set.grdSyunyu.textMatrix(2, 0)), "家族手当");
    doubleClickCell(set.grdSisyutu, 2, 0);
    pickCategory("a18");
    EXPECT_EQ(rt::Trim(set.grdSisyutu.textMatrix(2, 0)), "住民税");
    EXPECT_EQ(set.saveChanged(), 1);

    // The added account is expected last but one in the list; the ASSERT stops the test if the
    // list is built differently, before a wrong entry is chosen.
    const int account = set.cmbKouza.listCount() - 2;
    ASSERT_EQ(set.cmbKouza.list(account), "給与口座");
    chooseInCombo(set.cmbKouza, account);
    // Choosing an account is enough to turn the earner from cash to transfer; the option button is
    // not clicked.
    EXPECT_TRUE(set.optSikyu2.value());
    const QImage shot = grab(set, "salary-setup.png");
    EXPECT_FALSE(shot.isNull());
    // The row deletion's picture is drawn on its tool strip.
    QWidget* icon = viewOf(set.imgEditT(0));
    ASSERT_NE(icon, nullptr);
    const QImage drawn = icon->grab().toImage();
    // Counts dark pixels, those with a grey value under 120 of 255. A strip without its picture
    // would have hardly any, so more than 10 means the icon was drawn.
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) inked += qGray(drawn.pixel(x, y)) < 120 ? 1 : 0;
    EXPECT_GT(inked, 10) << "the 行削除 icon is blank";

    QStringList said;
    whenModal<QMessageBox>([&said](QMessageBox* box) {
        said << box->text();
        box->buttons().value(0)->click();
    });
    clickControl(set.btnHozon);
    EXPECT_EQ(said, QStringList{"給与明細の設定を登録しました。"});
    // A missing setting becomes -1, which cannot match account 7 and so fails the check without an
    // exception.
    EXPECT_EQ(postings::ReadKyuyoPayKouza(1).value_or(-1), 7);
    // Collects the item names of a grid, leaving out the heading in row 0 and blank rows. The slip
    // is read while the set-up is still open, which shows that 登録 itself refreshed it.
    const auto column = [](forms::FlexGrid& g) {
        std::vector<std::string> names;
        for (int32_t r = 1; r < g.rows(); ++r)
            if (!g.textMatrix(r, 0).empty()) names.push_back(g.textMatrix(r, 0));
        return names;
    };
    const auto incomes = column(slip->grdKyuyo(0));
    const auto deductions = column(slip->grdKyuyo(1));
    EXPECT_NE(std::find(incomes.begin(), incomes.end(), "家族手当"), incomes.end());
    EXPECT_NE(std::find(deductions.begin(), deductions.end(), "住民税"), deductions.end());

    clickControl(set.btnClose);
    EXPECT_FALSE(set.loaded());
}

// The set-up opened from a slip with amounts not yet saved turns the earner
// to transfers into 給与口座; the slip's question after 登録 is answered
// キャンセル to keep those amounts: the slip is posted by transfer all the
// same, as the set-up now says.
TEST_F(SlipEvents, AnEarnerTurnedToTransfersInTheSetUpIsPostedByTransfer) {
    openLedgerOnTheSlip();
    setUpEarner();
    auto& kouza = data::gKouzaBlk;
    // The block still holds the account written by setUpEarner, so it is emptied before the next
    // one is filled in. The same code 7 then goes into the file and into the table in memory.
    kouza.Rec = {};
    kouza.Rec.code = 7;
    shell::StrToBytes("給与口座", rt::Field(kouza.Rec.name), 20);
    kouza.KeyNo = 0;
    data::WriteKouza();
    data::gKouzaTbl.push_back(data::KouzaEntry{0, "給与口座", 7, 0, 0});
    data::gKouzaCnt = static_cast<int16_t>(data::gKouzaTbl.size());
    clickControl(shell::gFrmMain->ImgMainTabIcon(2));
    auto* slip = dynamic_cast<postings::frmKyuyo*>(forms::runtime().findForm("frmKyuyo"));
    ASSERT_NE(slip, nullptr);
    slip->cboDate(1).setListIndex(24);
    doubleClickCell(slip->grdKyuyo(0), 1, 1);
    shell::frmNumpad& pad = shell::theNumpad();
    ASSERT_TRUE(pad.visible());
    for (int16_t key : {2, 5, 21}) clickControl(pad.number(key));
    clickControl(pad.button);
    // The test needs this state: an amount typed but not saved, and an earner still paid in cash,
    // which is account 0.
    ASSERT_EQ(slip->HenkouFlg(), 1);
    EXPECT_EQ(slip->ShikyuKouza(), 0);

    qtui::testing::Boxes boxes;
    boxes.expect("いいえ");  // the tool's question: open the set-up unsaved
    clickControl(slip->imgToolIcon(2));
    postings::frmKyuyoSet& set = postings::theKyuyoSet();
    ASSERT_TRUE(set.visible());
    const int account = set.cmbKouza.listCount() - 2;
    ASSERT_EQ(set.cmbKouza.list(account), "給与口座");
    chooseInCombo(set.cmbKouza, account);
    boxes.expect("OK");
    clickControl(set.btnHozon);
    settle(50);
    // The slip asks about its amounts once the set-up has closed.
    EXPECT_EQ(boxes.seen(), (QStringList{"変更が登録されていません。登録しますか？",
                                         "給与明細の設定を登録しました。"}));
    // The slip has taken over the transfer account already, before it asks about its amounts, so
    // the answer to that question cannot undo it.
    EXPECT_EQ(slip->ShikyuKouza(), 7);
    EXPECT_EQ(slip->lbl(0).caption(), "給与口座振込み");
    boxes.expect("キャンセル");  // the slip's question: keep the amounts
    clickControl(set.btnClose);
    settle(50);
    // Exactly one more box: the slip asks once, and no other message follows the closing of the
    // set-up.
    EXPECT_EQ(boxes.seen().size(), 3);
    EXPECT_EQ(boxes.seen().value(2), "変更が登録されていません。登録しますか？");
    EXPECT_EQ(slip->HenkouFlg(), 1) << "the amounts kept were dropped";
    EXPECT_EQ(slip->ShikyuKouza(), 7);

    clickControl(slip->cmdDsk);
    ASSERT_EQ(slip->HenkouFlg(), 0);
    clickControl(slip->cmdSuitou);
    settle(50);
    int posted = 0;
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 0;
    blk.KeyBuf.clear();
    for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) {
        data::SuitouLine l;
        data::SuitouRecToLine(blk.Rec, l);
        // The net pay's line; the deposit item posts one of its own.
        if (l.kyuyoFlg != 1 || l.amount != 25000) continue;
        ++posted;
        // The line is booked on account 7: the account flag is set and the cash flag is not.
        EXPECT_EQ(l.kouzaCode, 7);
        EXPECT_EQ(l.cashFlg, 0);
        EXPECT_EQ(l.kouzaFlg, 1);
    }
    // Without this count the test would pass even if no line matched and the checks in the loop
    // never ran.
    EXPECT_EQ(posted, 1);
}

// The new-ledger wizard's last step shows the set-up as its page.
TEST_F(SlipEvents, TheWizardsLastStepShowsTheSetUpAsItsPage) {
    openLedgerOnTheSlip();
    setUpEarner();
    lifecycle::frmNavi& wizard = lifecycle::theNavi();
    wizard.show(forms::kModeless, shell::gFrmMain);
    // The wizard is shown first, because it becomes the owner of the page that step 6 brings up.
    wizard.setUMode(6);
    settle(50);
    postings::frmKyuyoSet& page = postings::theKyuyoSet();
    ASSERT_TRUE(page.visible());
    EXPECT_EQ(page.owner(), &wizard);
    EXPECT_EQ(page.uMode(), 6);
    EXPECT_EQ(rt::Trim(page.cboName.text()), "花子");
    const QImage shot = grab(page, "salary-setup-wizard.png");
    // 5600 form units at 15 to a pixel make 373 pixels, the least height the picture may have.
    EXPECT_GE(shot.height(), 5600 / 15);
    // As a wizard page the set-up hides its own close button and shows the wizard's buttons
    // instead.
    EXPECT_FALSE(viewOf(page.btnClose)->isVisible());
    for (int16_t i : {0, 2, 3}) EXPECT_TRUE(viewOf(page.BtnNavi(i))->isVisible()) << i;
    // Button 0 steps back: the page is unloaded and the wizard goes from step 6 to 5.
    clickControl(page.BtnNavi(0));
    EXPECT_FALSE(page.loaded());
    EXPECT_EQ(wizard.uMode(), 5);
}

}  // namespace
