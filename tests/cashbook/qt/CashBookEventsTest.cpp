// The cash book as a user meets it: the program's own registrations on a test
// ledger, the windows on the Qt backend (offscreen), and nothing but Qt key
// and mouse events sent to their windows. The pictures of the grid and the
// category window stay in the test folder for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Himoku3.h"
#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "shell/basKakeiOpen.h"
#include "shell/basString.h"
#include "shell/frmPassword.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/platform/qt/WindowInput.h"
#include "tests/platform/records/FaultVfs.h"
#include "tests/support/ProgramScreen.h"

namespace {

namespace fs = std::filesystem;
using cashbook::ColOf;
using cashbook::Item;
using qtui::testing::pump;
using qtui::testing::settle;

using qtui::testing::Boxes;

class BookEvents : public testsupport::ProgramScreen {
  protected:
    BookEvents() : ProgramScreen("cashbook-events") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        // Direct entry in the day view, amounts typed (no calculator).
        writeText(ledger(1) / "suitou.ini",
                  "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
        seedCategories();
        boxes_ = std::make_unique<Boxes>();
    }
    void TearDown() override {
        shell::gHozonMode = 0;
        ProgramScreen::TearDown();
        boxes_.reset();
    }

    fs::path shot(const std::string& file) const {
        const fs::path dir = tmp_.parent_path() / "cashbook-shots";
        fs::create_directories(dir);
        return dir / file;
    }

    // A few categories of each kind the cash book needs.
    void seedCategories() {
        inLedger([] {
            categories::OpenHimoku(data::gKakeiboPath);
            putCategories({{0, 0, 1, 0, 0, 1, "給与", "きゅうよ"},
                           {0, 0, 2, 0, 0, 2, "給与以外", "きゅうよいがい"},
                           {1, 0, 1, 0, 0, 1, "食費", "しょくひ"},
                           {1, 1, 1, 1, 0, 1, "野菜", "やさい"},
                           {1, 1, 1, 2, 0, 2, "肉", "にく"},
                           {1, 0, 2, 0, 0, 2, "住居費", "じゅうきょひ"}});
            categories::CloseHimoku();
            data::OpenTani();
            data::gTaniBlk.Rec.code = 1;
            shell::StrToBytes("個", rt::Field(data::gTaniBlk.Rec.text), 10);
            data::gTaniBlk.KeyBuf.clear();
            rt::putInt16LE(rt::Field(data::gTaniBlk.KeyBuf.data(), 2), 1);
            data::gTaniBlk.KeyNo = 0;
            data::WriteTani();
            ASSERT_EQ(data::gBtrStat, 0);
            data::CloseTani();
        });
    }

    // The program as it starts: the ledger choice, then the first ledger.
    void start() {
        openFromLedgerChoice();
        ASSERT_TRUE(shell::gFrmMain->visible());
        book_ = findForm<cashbook::frmSuitouG>("frmSuitouG");
        ASSERT_NE(book_, nullptr);
        ASSERT_TRUE(book_->visible());
        settle(100);
    }

    // Mouse and keys go to the desktop window, as the window system sends
    // them, so open lists and modal windows have their say.
    static void clickAt(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->window()->windowHandle(), nullptr);
        qtui::testing::clickInWindow(w, at, mods);
    }
    void clickControl(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr);
        clickAt(w, w->rect().center());
    }
    QPoint cellCenter(int32_t row, int32_t col) const {
        const forms::CellBox box = book_->grdSuitou.cellRect(row, col);
        return {(box.left + box.width / 2) / forms::kTwipsPerPixel,
                (box.top + box.height / 2) / forms::kTwipsPerPixel};
    }
    void clickCell(int32_t row, Item item) {
        clickAt(viewOf(book_->grdSuitou), cellCenter(row, ColOf(item)));
    }

    // The grid as drawn, and the whole window (the pick list over the cell
    // included) kept as a picture.
    QImage grabGrid(const std::string& file) {
        settle(50);
        if (shell::gFrmMain != nullptr)
            backend_->windowOf(*shell::gFrmMain)
                ->window()
                ->grab()
                .save(QString::fromStdString(shot(file).string()));
        return viewOf(book_->grdSuitou)->grab().toImage();
    }

    // A choice in a drop-down list, by mouse: the field, then the item.
    void chooseInList(forms::ComboBox& combo, int index) {
        clickControl(combo);
        QWidget* list = qtui::testing::openList();
        ASSERT_NE(list, nullptr);
        const int h = QFontMetrics(list->font()).height() + 2;
        (void)h;
        const int rows = std::max(1, combo.listCount());
        const int rowHeight = (list->height() - 2) / std::min(rows, 8);
        clickAt(list, QPoint(list->width() / 2, 1 + index * rowHeight + rowHeight / 2));
    }

    // The node's name in the category window's tree, by mouse.
    void clickTreeText(categories::Himoku3& w, const std::string& key) {
        forms::TreeNode* node = w.treTekiyou.node(key);
        ASSERT_NE(node, nullptr) << key;
        const auto shown = w.treTekiyou.nodes().visibleNodes();
        int at = 0;
        while (at < static_cast<int>(shown.size()) && shown[static_cast<std::size_t>(at)] != node)
            ++at;
        const int k = forms::kTwipsPerPixel;
        const int x = (w.treTekiyou.imageLeft(node) + w.treTekiyou.imageWidthTwips() + 150) / k;
        const int y = ((at - w.treTekiyou.topIndex()) * forms::TreeView::kRowTwips + 120) / k;
        clickAt(viewOf(w.treTekiyou), QPoint(x, y));
    }

    int32_t lineOfRow(int32_t row) const { return book_->grdSuitou.rowData(row); }

    std::unique_ptr<Boxes> boxes_;
};

// A whole line by keyboard alone: the category typed into the pick list that
// opens in the cell, Enter, the amount, Enter.
TEST_F(BookEvents, ALineTypedByKeyboardAlone) {
    start();
    clickCell(1, Item::Himoku);
    ASSERT_TRUE(book_->cboInput.visible());
    QWidget* field = viewOf(book_->cboInput);
    ASSERT_NE(field, nullptr);
    const forms::CellBox cell = book_->grdSuitou.cellRect(1, ColOf(Item::Himoku));
    // The field covers the cell, so what is typed shows in it.
    EXPECT_GE(field->height(), cell.height / forms::kTwipsPerPixel - 2);

    type("食費");
    EXPECT_EQ(book_->cboInput.text(), "食費");
    ASSERT_TRUE(book_->cboInput.dropped());
    QWidget* list = qtui::testing::openList();
    ASSERT_NE(list, nullptr);
    // The list opens below the cell, not over it.
    QWidget* grid = viewOf(book_->grdSuitou);
    EXPECT_GE(
        list->mapToGlobal(QPoint(0, 0)).y(),
        grid->mapToGlobal(QPoint(0, (cell.top + cell.height) / forms::kTwipsPerPixel)).y() - 1);

    key(Qt::Key_Return);
    EXPECT_FALSE(book_->cboInput.visible());
    EXPECT_EQ(book_->grdSuitou.col(), ColOf(Item::Sisyutu));
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Himoku)), "食費");
    // The amount editor has the keys at once.
    ASSERT_TRUE(book_->grdSuitou.isEditing());
    EXPECT_TRUE(book_->grdSuitou.hasFocus());
    type("1500");
    EXPECT_EQ(book_->grdSuitou.editText(), "1500");
    key(Qt::Key_Return);
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "1,500");
    const int32_t i = lineOfRow(1);
    ASSERT_GT(i, 0);
    EXPECT_EQ(book_->mLines[static_cast<std::size_t>(i)].amount, 1500);
    EXPECT_EQ(book_->mLines[static_cast<std::size_t>(i)].code1, 1);
    EXPECT_TRUE(boxes_->seen().isEmpty()) << boxes_->seen().join("|").toStdString();
    // The cursor went on to the next row: the mark goes with it, and inside
    // the marked row the current cell keeps its own colours.
    const int32_t row = book_->grdSuitou.row();
    ASSERT_EQ(row, 2);
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, 0), "");
    EXPECT_EQ(book_->grdSuitou.textMatrix(2, 0), "●");
    const QImage drawn = grabGrid("grid-current-cell.png");
    const QColor highlight = viewOf(book_->grdSuitou)->palette().color(QPalette::Highlight);
    const QPoint current = cellCenter(row, book_->grdSuitou.col());
    const QPoint beside = cellCenter(row, ColOf(Item::Syunyu));
    EXPECT_NE(drawn.pixelColor(current.x() - 10, current.y()), highlight);
    EXPECT_EQ(drawn.pixelColor(beside.x(), beside.y() + 4), highlight);
}

// The click that closes an open list also lands where it was aimed.
TEST_F(BookEvents, AnOpenListDoesNotSwallowTheNextClick) {
    start();
    clickCell(1, Item::Himoku);
    type("食費");
    ASSERT_TRUE(book_->cboInput.dropped());
    ASSERT_NE(qtui::testing::openList(), nullptr);
    clickCell(3, Item::Himoku);
    EXPECT_EQ(book_->grdSuitou.row(), 3);
    EXPECT_EQ(book_->grdSuitou.col(), ColOf(Item::Himoku));
    // The name typed was taken on the way.
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Himoku)), "食費");
    EXPECT_TRUE(boxes_->seen().isEmpty()) << boxes_->seen().join("|").toStdString();
}

// Where a cell's text is inked, in a picture of its grid.
QRect inkOf(const QImage& image, const forms::CellBox& b) {
    QRect ink;
    const int k = forms::kTwipsPerPixel;
    for (int y = b.top / k + 1; y < (b.top + b.height) / k - 1; ++y)
        for (int x = b.left / k; x < (b.left + b.width) / k - 1; ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}

// Nine digits in a column made for fewer: the grid and the summary show the
// figure whole in a smaller face, never "23,456,789".
TEST_F(BookEvents, NineDigitAmountsReadWhole) {
    start();
    for (const char* amount : {"1500", "123456789"}) {
        const int32_t row = book_->grdSuitou.row();
        if (book_->grdSuitou.col() != ColOf(Item::Himoku)) clickCell(row, Item::Himoku);
        type("食費");
        key(Qt::Key_Return);
        type(amount);
        key(Qt::Key_Return);
    }
    const int32_t col = ColOf(Item::Sisyutu);
    ASSERT_EQ(book_->grdSuitou.textMatrix(1, col), "1,500");
    ASSERT_EQ(book_->grdSuitou.textMatrix(2, col), "123,456,789");
    const QImage grid = grabGrid("grid-nine-digits.png");
    const QFontMetrics metrics(viewOf(book_->grdSuitou)->font());
    const QRect four = inkOf(grid, book_->grdSuitou.cellRect(1, col));
    const QRect nine = inkOf(grid, book_->grdSuitou.cellRect(2, col));
    ASSERT_FALSE(four.isEmpty());
    ASSERT_FALSE(nine.isEmpty());
    EXPECT_LT(nine.height(), four.height()) << "the figure is not drawn smaller";
    EXPECT_GT(nine.left(), book_->grdSuitou.cellRect(2, col).left / forms::kTwipsPerPixel + 2);

    // The summary: the category's total and its budget difference (red, with
    // its minus sign) against the other category's 0.
    forms::FlexGrid& rows = book_->grdSyukei(1);
    ASSERT_EQ(rows.textMatrix(0, 0), "食費");
    EXPECT_EQ(rows.textMatrix(0, 1), "123,458,289");
    EXPECT_EQ(rows.textMatrix(0, 3), "-123,458,289");
    const QImage pane = viewOf(rows)->grab().toImage();
    pane.save(QString::fromStdString(shot("summary-nine-digits.png").string()));
    const QRect zero = inkOf(pane, rows.cellRect(1, 1));
    ASSERT_FALSE(zero.isEmpty());
    for (int32_t c : {1, 3}) {
        const QRect ink = inkOf(pane, rows.cellRect(0, c));
        ASSERT_FALSE(ink.isEmpty()) << "column " << c;
        EXPECT_LT(ink.height(), zero.height()) << "column " << c;
    }

    // The income row of the summary has room for its two rows: no scroll
    // bar covers its last column.
    QWidget* head = viewOf(book_->grdSyukei(0));
    const QImage top = head->grab().toImage();
    const forms::CellBox last = book_->grdSyukei(0).cellRect(1, 3);
    const int y = (last.top + last.height / 2) / forms::kTwipsPerPixel;
    EXPECT_EQ(QColor(top.pixel(head->width() - 6, y)), QColor(Qt::white));
}

// A pick in the category list beside the grid fills the cell, and the
// amount is typed straight away.
TEST_F(BookEvents, APickInTheCategoryListFillsTheLine) {
    start();
    clickCell(1, Item::Himoku);
    clickControl(book_->imgEditF(5));
    categories::Himoku3& list = categories::theHimoku3();
    ASSERT_TRUE(list.visible());
    ASSERT_EQ(list.kind(), 0);
    clickTreeText(list, "a01");  // 給与
    EXPECT_FALSE(list.visible());
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Himoku)), "給与");
    ASSERT_EQ(book_->grdSuitou.col(), ColOf(Item::Syunyu));
    type("250000");
    key(Qt::Key_Return);
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Syunyu)), "250,000");
    EXPECT_TRUE(boxes_->seen().isEmpty()) << boxes_->seen().join("|").toStdString();
}

// A ledger that keeps its calculator choice only under the key older
// versions wrote: the choice holds in the cash book, so an amount is typed
// without the calculator coming up, and quitting adds no second key.
TEST_F(BookEvents, ALedgersCalculatorChoiceHoldsFromTheOlderKey) {
    writeText(ledger(1) / "suitou.ini",
              "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[ｵﾌﾟｼｮﾝ]\r\n電卓=0\r\n");
    start();
    EXPECT_EQ(shell::gCalcFlg, 0);
    clickCell(1, Item::Himoku);
    type("食費");
    key(Qt::Key_Return);
    forms::Form* pad = forms::runtime().findForm("frmNumpad");
    EXPECT_TRUE(pad == nullptr || !pad->visible());
    type("300");
    key(Qt::Key_Return);
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "300");
}

// 設定 opens the settings hub; once it is closed the unit typed next is
// taken as before.
TEST_F(BookEvents, SettingsThenAUnitPick) {
    start();
    clickCell(1, Item::Himoku);
    type("食費");
    key(Qt::Key_Return);
    type("300");
    key(Qt::Key_Return);
    clickControl(book_->imgToolIcon(2));
    EXPECT_TRUE(boxes_->seen().isEmpty()) << boxes_->seen().join("|").toStdString();
    forms::Form* hub = forms::runtime().findForm("frmSuitouSet");
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->visible());
    hub->unload();
    settle(30);
    // The unit column of the line: the list offers the ledger's units.
    book_->grdSuitou.setLeftCol(ColOf(Item::Tani));
    settle(30);
    clickCell(1, Item::Tani);
    ASSERT_TRUE(book_->cboInput.visible());
    type("個");
    key(Qt::Key_Return);
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Tani)), "個");
    const int32_t i = lineOfRow(1);
    ASSERT_GT(i, 0);
    EXPECT_EQ(rt::Trim(book_->mLines[static_cast<std::size_t>(i)].unit), "個");
}

// The ledger switch asks the password of a protected ledger, also after
// "<<新規家計簿作成>>" was chosen where no wizard answers.
TEST_F(BookEvents, EveryLedgerSwitchAsksThePassword) {
    fs::create_directories(ledger(2));
    addLedger(2, "実家", false, "abc");
    start();
    shell::setupWindows().showNewLedgerWizard = nullptr;
    forms::ComboBox& ledgers = book_->cmbKSel;
    ASSERT_EQ(ledgers.listCount(), 3);
    ASSERT_EQ(ledgers.list(2), cashbook::kNewKakeiboEntry);
    chooseInList(ledgers, 2);
    settle(100);
    EXPECT_EQ(ledgers.listIndex(), 0);
    int prompts = 0;
    whenShown("frmPassword", [&](forms::Form& f) {
        ++prompts;
        clickControl(dynamic_cast<shell::frmPassword&>(f).btn_cancel);
    });
    chooseInList(ledgers, 1);
    settle(100);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(book_->caption(), "出納帳 - わが家の家計簿");
}

// A name typed that is not on file opens the category window to register
// it: its edit frame in pale yellow, the hint shown, the mode button off.
TEST_F(BookEvents, TheCategoryWindowOpensInRegisterMode) {
    start();
    clickCell(1, Item::Himoku);
    type("おやつ");
    boxes_->expect("はい");
    bool checked = false;
    whenShown("Himoku3", [&](forms::Form& f) {
        auto& w = dynamic_cast<categories::Himoku3&>(f);
        settle(50);
        backend_->windowOf(w)->window()->grab().save(
            QString::fromStdString(shot("categories-register.png").string()));
        EXPECT_EQ(w.hensyu(), 1);
        EXPECT_EQ(w.txtTekiyou.text(), "おやつ");
        EXPECT_EQ(w.fraEdit.backColor(), 0xBEFFFFu);
        EXPECT_TRUE(w.lblMsg(0).visible());
        EXPECT_FALSE(w.btn(0).enabled());
        checked = true;
        clickControl(w.btn(2));
    });
    key(Qt::Key_Return);
    settle(100);
    EXPECT_TRUE(checked);
}

// The tool icons and the edit toolbar sink while pressed and rise again.
TEST_F(BookEvents, IconsShowTheirPressedFace) {
    start();
    for (forms::Image* icon : {&book_->imgToolIcon(4), &book_->imgEditF(1)}) {
        QWidget* view = viewOf(*icon);
        ASSERT_NE(view, nullptr);
        QWindow* win = view->window()->windowHandle();
        const QPoint at = win->mapFromGlobal(view->mapToGlobal(view->rect().center()));
        const int32_t left = icon->left();
        QTest::mouseMove(win, at);
        QTest::mousePress(win, Qt::LeftButton, {}, at);
        settle(20);
        EXPECT_GT(icon->left(), left) << icon->name();
        QTest::mouseRelease(win, Qt::LeftButton, {}, at);
        settle(50);
        EXPECT_EQ(icon->left(), left) << icon->name();
    }
    EXPECT_EQ(book_->toolHover(), 4);
}

// The book on a full disk: every file the program opens goes through the
// shim that can refuse writes.
class BookEventsOnAFullDisk : public BookEvents {
  protected:
    static void SetUpTestSuite() { btrtest::installFaultVfs({}); }
    static void TearDownTestSuite() { btrtest::uninstallFaultVfs(); }
    void TearDown() override {
        btrtest::setFaultBytesBudget(-1);
        BookEvents::TearDown();
    }
};

// A ledger chosen in either book whose start of year cannot be stored is not
// opened: told once, the book goes on with its own ledger, files open and
// still chosen; with room again the same choice opens the other ledger. The
// rows run one after the other in one program: the bank book starts on the
// ledger the cash book's row left current.
TEST_F(BookEventsOnAFullDisk, ALedgerThatCannotBeOpenedLeavesTheBookOnItsOwn) {
    struct Case {
        const char* what;
        int tab;  // the main window's tab that shows the book
        int from, to;
        const char* own;
        const char* other;
    } cases[] = {
        {"the cash book", 0, 0, 1, "わが家の家計簿", "実家"},
        {"the bank book", 1, 1, 0, "実家", "わが家の家計簿"},
    };
    fs::create_directories(ledger(2));
    addLedger(2, "実家", false);
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::Form* view = book_;
        forms::ComboBox* ledgers = &book_->cmbKSel;
        std::string title = "出納帳";
        if (c.tab == 1) {
            clickControl(shell::gFrmMain->ImgMainTabIcon(1));
            settle(100);
            auto* bank = findForm<bankbook::frmSuitouK>("frmSuitouK");
            ASSERT_NE(bank, nullptr);
            ASSERT_TRUE(bank->visible());
            view = bank;
            ledgers = &bank->cmbKSel;
            title = "口座・通帳";
        }
        const int16_t ownNo = static_cast<int16_t>(c.from + 1);
        ASSERT_EQ(ledgers->listIndex(), c.from);
        ASSERT_EQ(rt::Trim(ledgers->list(c.to)), c.other);
        const qsizetype told = boxes_->seen().size();
        boxes_->expect("いいえ");
        btrtest::setFaultBytesBudget(0);
        chooseInList(*ledgers, c.to);
        settle(100);
        btrtest::setFaultBytesBudget(-1);
        ASSERT_EQ(boxes_->seen().size(), told + 1) << boxes_->seen().join("|").toStdString();
        EXPECT_TRUE(boxes_->seen().last().startsWith("ディスクが一杯のため"));
        EXPECT_FALSE(data::FatalEnded());
        EXPECT_EQ(ledgers->listIndex(), c.from);
        EXPECT_EQ(view->caption(), title + " - " + c.own);
        EXPECT_EQ(data::gKakeiboPath, ledger(ownNo).string() + "/");
        EXPECT_NE(data::gFileState[data::kFileSuitou], data::kStateClosed) << "opened again";
        EXPECT_EQ(shell::FncDefaultKakeiNo(), ownNo);

        chooseInList(*ledgers, c.to);
        settle(100);
        EXPECT_EQ(boxes_->seen().size(), told + 1);
        EXPECT_EQ(view->caption(), title + " - " + c.other);
        EXPECT_EQ(shell::FncDefaultKakeiNo(), c.to + 1);
    }
}

}  // namespace
