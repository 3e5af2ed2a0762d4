// The cash book as a desktop user drives it: real pointer, wheel and keys
// through the X server and the window manager, on the program's own windows.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>

#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Himoku3.h"
#include "categories/basHimoku.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "shell/basString.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "tests/platform/qt/WindowInput.h"

namespace cashbookdesktoptest {
namespace {

constexpr int kIncomeCategories = 40;
constexpr const char* kLongLedger = "二〇二六年度の家計簿";

// What a test can tell of a list that is not open when it should be: the
// window system's side (the list's window shown and hidden, windows losing
// and gaining the keys, the program made inactive: Qt closes every open list
// then), as it came, read only when a check fails.
class ListWitness : public QObject, private QAbstractNativeEventFilter {
  public:
    ListWitness() {
        clock_.start();
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
    ~ListWitness() override {
        qApp->removeNativeEventFilter(this);
        qApp->removeEventFilter(this);
    }
    std::string seen() const { return seen_.join(QStringLiteral("\n  ")).toStdString(); }

    static QString nameOf(const QWindow* w) {
        if (w == nullptr) return QStringLiteral("no window");
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == w)
                return top->objectName() == QLatin1String("dropDownList")
                           ? QStringLiteral("the list")
                           : top->objectName();
        return w->objectName();
    }

  protected:
    // The server's own word on the keys, as it came: Qt takes a window's
    // loss of them for the program's unless another window of its own gains
    // them soon after, and makes the program inactive otherwise.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const int kind = e->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT) return false;
        const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
        QString window = QString::number(f->event, 16);
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() != nullptr && w->winId() == f->event) window = nameOf(w);
        seen_ << QStringLiteral("%1 ms: the server: %2 %3 (mode %4, detail %5)")
                     .arg(clock_.elapsed())
                     .arg(window, kind == XCB_FOCUS_IN ? QStringLiteral("gets the keys")
                                                       : QStringLiteral("loses the keys"))
                     .arg(f->mode)
                     .arg(f->detail);
        return false;
    }

    bool eventFilter(QObject* to, QEvent* e) override {
        const QEvent::Type type = e->type();
        QString what;
        if (type == QEvent::ApplicationStateChange && to == qApp) {
            what = QStringLiteral("program %1")
                       .arg(static_cast<QApplicationStateChangeEvent*>(e)->applicationState() ==
                                    Qt::ApplicationActive
                                ? QStringLiteral("active")
                                : QStringLiteral("inactive"));
        } else if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && to->isWindowType()) {
            what = QStringLiteral("Qt: %1 %2 (reason %3)")
                       .arg(nameOf(static_cast<QWindow*>(to)),
                            type == QEvent::FocusIn ? QStringLiteral("gets the keys")
                                                    : QStringLiteral("loses the keys"))
                       .arg(static_cast<QFocusEvent*>(e)->reason());
        } else if ((type == QEvent::Show || type == QEvent::Hide) && to->isWidgetType() &&
                   to->objectName() == QLatin1String("dropDownList")) {
            what =
                QStringLiteral("list window %1")
                    .arg(type == QEvent::Show ? QStringLiteral("shown") : QStringLiteral("hidden"));
        } else if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) &&
                   to->isWindowType()) {
            what = QStringLiteral("%1 to %2")
                       .arg(type == QEvent::KeyPress
                                ? QStringLiteral("key %1").arg(static_cast<QKeyEvent*>(e)->key())
                                : QStringLiteral("press"),
                            nameOf(static_cast<QWindow*>(to)));
        }
        if (!what.isEmpty()) seen_ << QStringLiteral("%1 ms: %2").arg(clock_.elapsed()).arg(what);
        return false;
    }

  private:
    QElapsedTimer clock_;
    QStringList seen_;
};

// Whether the keyboard was grabbed since it was made: the server's word that
// the keys went to a window by a grab, or came back from one.
class KeysGrabbed : private QAbstractNativeEventFilter {
  public:
    KeysGrabbed() { qApp->installNativeEventFilter(this); }
    ~KeysGrabbed() override { qApp->removeNativeEventFilter(this); }
    int times() const { return times_; }

  private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const int kind = e->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT) return false;
        const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
        if (f->mode == XCB_NOTIFY_MODE_GRAB || f->mode == XCB_NOTIFY_MODE_UNGRAB) ++times_;
        return false;
    }

    int times_ = 0;
};

class CashBookDesktop : public desktoptest::DesktopScreen {
  protected:
    CashBookDesktop() : DesktopScreen("cashbook-desktop") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        // More income categories than the category tree has rows.
        data::gKakeiboPath = (tmp_ / "root/NubData5/kakeibo/kakeibo1/").string();
        categories::OpenHimoku(data::gKakeiboPath);
        for (int16_t c = 1; c <= kIncomeCategories; ++c) {
            categories::HimokuRec r = categories::HimokuKeyRec(0, 0, c, 0, 0);
            shell::StrToBytes("収入" + std::to_string(c), rt::Field(r.name), 20);
            shell::StrToBytes("", rt::Field(r.unit), 10);
            shell::StrToBytes("しゅうにゅう", rt::Field(r.yomi), 20);
            r.order = c;
            categories::SetHimokuKey(4, r);
            categories::WriteHimoku(r);
            ASSERT_EQ(data::gBtrStat, 0);
        }
        // Two names the width of the category column cuts to the same text.
        const char* const kLong[] = {"口座振替（出金）", "口座振替（入金）"};
        for (int16_t c = 0; c < 2; ++c) {
            categories::HimokuRec r = categories::HimokuKeyRec(1, 0, c + 1, 0, 0);
            shell::StrToBytes(kLong[c], rt::Field(r.name), 20);
            shell::StrToBytes("", rt::Field(r.unit), 10);
            shell::StrToBytes("こうざふりかえ", rt::Field(r.yomi), 20);
            r.order = c + 1;
            categories::SetHimokuKey(4, r);
            categories::WriteHimoku(r);
            ASSERT_EQ(data::gBtrStat, 0);
        }
        categories::CloseHimoku();
        // A second ledger whose name is wider than the ledger combo.
        data::KankyouRec other;
        other.kakeiNo = 2;
        other.name = kLongLedger;
        data::OpenKankyou();
        data::PackKankyou(other, data::gKankyouBlk.Rec);
        data::WriteKankyou();
        data::CloseKankyou();
        data::gFileState.reset();
        data::gKakeiboPath.clear();
        // Direct entry in the day view, amounts typed (no calculator).
        std::ofstream(tmp_ / "root/NubData5/kakeibo/kakeibo1/suitou.ini", std::ios::binary)
            << rt::toCp932("[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    }

    void start() {
        boxes_ = std::make_unique<qtui::testing::Boxes>();
        openOnDesktop();
        book_ = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
        ASSERT_NE(book_, nullptr);
        settled();
        witness_ = std::make_unique<ListWitness>();
    }
    // What the input so far set off, including the list a cell drops open by
    // its timer a moment after it is reached.
    void settled() {
        qtui::testing::pumpUntil(
            [&] { return !book_->TimCboInput.running() && !book_->TimCboInput2.running(); });
        qtui::testing::settle(0);
    }
    // A real click on a control's widget, through the window manager.
    void realClick(forms::Control& c, QPoint at) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        const QPoint global = w->mapToGlobal(at);
        desktop().clickAt(global.x(), global.y());
        settled();
    }
    void keys(const std::string& names) {
        desktop().keys(names);
        settled();
    }
    void type(const std::string& text) {
        desktop().typeLetters(text);
        settled();
    }
    void clickCell(int row, cashbook::Item item) {
        const forms::CellBox cell = book_->grdSuitou.cellRect(row, cashbook::ColOf(item));
        realClick(book_->grdSuitou, {(cell.left + cell.width / 2) / forms::kTwipsPerPixel,
                                     (cell.top + cell.height / 2) / forms::kTwipsPerPixel});
    }
    // Real presses of a pointer button (1 the left one, 5 the wheel towards
    // the user) over a point of a tree, times times; the tree's top row once
    // it has taken them all in. The window manager takes each press of the
    // left button first (it focuses and raises on it) and loses some of those
    // that reach the server within a millisecond or two of each other, so
    // each of those waits until the one before has been handled.
    int pressTimes(forms::TreeView& tree, QPoint at, int times, int button) {
        QWidget* w = viewOf(tree);
        if (w == nullptr) return -1;
        const QPoint global = w->mapToGlobal(at);
        const std::string move =
            "mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y());
        if (button == 1) {
            for (int i = 0; i < times; ++i) desktop().input(move + " click --delay 0 1");
        } else {
            desktop().input(move + " click --repeat " + std::to_string(times) + " --delay 0 " +
                            std::to_string(button));
        }
        return tree.topIndex();
    }
    int wheelDown(forms::TreeView& tree, int clicks) {
        return pressTimes(tree, viewOf(tree)->rect().center(), clicks, 5);
    }

    // The state of the cell's list and of the windows, and what the window
    // system did since the book opened: for a check of the list that fails.
    std::string listState() {
        QWidget* field = viewOf(book_->cboInput);
        const QWindow* focus = QGuiApplication::focusWindow();
        const QWidget* active = QApplication::activeWindow();
        std::string s =
            "list: shown " + std::to_string(book_->cboInput.visible()) + " (field on the screen " +
            std::to_string(field != nullptr && field->isVisible()) + "), enabled " +
            std::to_string(book_->cboInput.effectivelyEnabled()) + ", focused " +
            std::to_string(book_->cboInput.hasFocus()) + ", dropped " +
            std::to_string(book_->cboInput.dropped()) + "; its timer enabled " +
            std::to_string(book_->TimCboInput.enabled()) + ", running " +
            std::to_string(book_->TimCboInput.running()) + "; open list window " +
            std::to_string(qtui::testing::openList() != nullptr) + "; keys in " +
            ListWitness::nameOf(focus).toStdString() + ", active " +
            (active != nullptr ? active->objectName().toStdString() : "none") + ", program " +
            (QGuiApplication::applicationState() == Qt::ApplicationActive ? "active" : "inactive");
        if (witness_) s += "\n  " + witness_->seen();
        return s;
    }

    void TearDown() override {
        witness_.reset();
        if (boxes_) {
            EXPECT_TRUE(boxes_->seen().isEmpty()) << boxes_->seen().join("|").toStdString();
        }
        ProgramScreen::TearDown();
        boxes_.reset();
    }

    std::unique_ptr<qtui::testing::Boxes> boxes_;
    std::unique_ptr<ListWitness> witness_;
};

// The tree of the category list reaches its last category by the wheel and
// by the scroll bar; the one shown last can then be picked by the mouse.
TEST_F(CashBookDesktop, TheCategoryTreeScrollsByWheelAndBar) {
    start();
    const forms::CellBox cell =
        book_->grdSuitou.cellRect(1, cashbook::ColOf(cashbook::Item::Himoku));
    realClick(book_->grdSuitou, {(cell.left + cell.width / 2) / forms::kTwipsPerPixel,
                                 (cell.top + cell.height / 2) / forms::kTwipsPerPixel});
    clickControl(book_->imgEditF(5));
    categories::Himoku3& list = categories::theHimoku3();
    ASSERT_TRUE(list.visible());
    forms::TreeView& tree = list.treTekiyou;
    const int shown = static_cast<int>(tree.nodes().visibleNodes().size());
    ASSERT_GT(shown, tree.rowsPerPage());
    ASSERT_EQ(tree.topIndex(), 0);

    EXPECT_EQ(wheelDown(tree, 2), 6);
    EXPECT_EQ(wheelDown(tree, 20), shown - tree.rowsPerPage()) << "the last page stays full";

    QWidget* view = viewOf(tree);
    // Back to the top by the bar's upper arrow, a row a click, then a page
    // down below its thumb.
    EXPECT_EQ(pressTimes(tree, {view->width() - 10, 8}, tree.topIndex(), 1), 0);
    EXPECT_EQ(pressTimes(tree, {view->width() - 10, view->height() - 30}, 1, 1),
              tree.rowsPerPage());

    // The last category, out of reach before, is picked by the mouse.
    wheelDown(tree, 20);
    const auto nodes = tree.nodes().visibleNodes();
    forms::TreeNode* last = nodes.back();
    const int row = shown - 1 - tree.topIndex();
    const int x = (tree.imageLeft(last) + tree.imageWidthTwips() + 150) / forms::kTwipsPerPixel;
    const int y = (row * forms::TreeView::kRowTwips + 120) / forms::kTwipsPerPixel;
    realClick(tree, {x, y});
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, cashbook::ColOf(cashbook::Item::Himoku)),
              rt::Trim(last->text()));
}

// A list is as wide as its longest item, and a list of more items than rows
// scrolls to the last one, which can then be chosen by the mouse.
TEST_F(CashBookDesktop, DropDownListsFitTheirItemsAndScroll) {
    start();
    auto drop = [&](forms::ComboBox& combo) -> QWidget* {
        QWidget* field = viewOf(combo);
        if (field == nullptr) return nullptr;
        realClick(combo, {field->width() - 6, field->height() / 2});
        return qtui::testing::openList();
    };
    // The pick list of the category cell, narrowed to the two long names.
    const forms::CellBox cell =
        book_->grdSuitou.cellRect(1, cashbook::ColOf(cashbook::Item::Himoku));
    realClick(book_->grdSuitou, {(cell.left + cell.width / 2) / forms::kTwipsPerPixel,
                                 (cell.top + cell.height / 2) / forms::kTwipsPerPixel});
    ASSERT_TRUE(book_->cboInput.visible());
    for (const QChar ch : QStringLiteral("口座"))
        qtui::testing::typeCharInWindow(QGuiApplication::focusWindow(), ch);
    settled();
    ASSERT_GE(book_->cboInput.listCount(), 2);
    QWidget* list = qtui::testing::openList();
    ASSERT_NE(list, nullptr);
    const QFontMetrics metrics(qtui::qtFont(book_->cboInput.font()));
    int text = 0;
    for (int i = 0; i < book_->cboInput.listCount(); ++i)
        text = std::max(text,
                        metrics.horizontalAdvance(QString::fromStdString(book_->cboInput.list(i))));
    EXPECT_GE(text, metrics.horizontalAdvance(QStringLiteral("口座振替（出金）")));
    EXPECT_GE(list->width(), text + 6) << "the longest name is cut";
    keys("Escape");

    forms::ComboBox& days = book_->cboDate(1);
    ASSERT_EQ(days.listCount(), 31);
    list = drop(days);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list, nullptr);
    const QPoint middle = list->mapToGlobal(list->rect().center());
    desktop().input("mousemove " + std::to_string(middle.x() - 10) + " " +
                    std::to_string(middle.y()) + " click --repeat 12 --delay 0 5");
    const QPoint lastRow = list->mapToGlobal(QPoint(10, list->height() - 6));
    desktop().clickAt(lastRow.x(), lastRow.y());
    settled();
    EXPECT_EQ(days.listIndex(), days.listCount() - 1);
    EXPECT_EQ(qtui::testing::openList(), nullptr);
}

// The editor and list open in a cell belong to the day they were opened on:
// another day shows neither.
TEST_F(CashBookDesktop, TheCellEditorGoesWithItsDay) {
    start();
    const forms::CellBox cell =
        book_->grdSuitou.cellRect(1, cashbook::ColOf(cashbook::Item::Himoku));
    realClick(book_->grdSuitou, {(cell.left + cell.width / 2) / forms::kTwipsPerPixel,
                                 (cell.top + cell.height / 2) / forms::kTwipsPerPixel});
    ASSERT_TRUE(book_->cboInput.visible());
    QWidget* next = viewOf(book_->cmdDay(1));
    ASSERT_NE(next, nullptr);
    realClick(book_->cmdDay(1), next->rect().center());
    EXPECT_FALSE(book_->cboInput.visible());
    EXPECT_FALSE(viewOf(book_->cboInput)->isVisible());
    EXPECT_EQ(qtui::testing::openList(), nullptr);
}

// A day chosen in the open day list by the keyboard closes the list and
// shows that day.
TEST_F(CashBookDesktop, ADayChosenByKeyboardClosesTheDayList) {
    start();
    forms::ComboBox& days = book_->cboDate(1);
    QWidget* field = viewOf(days);
    ASSERT_NE(field, nullptr);
    realClick(days, {field->width() - 6, field->height() / 2});
    ASSERT_TRUE(days.dropped());
    ASSERT_NE(qtui::testing::openList(), nullptr);
    // The ledger's year begins today, so the month's last day is in it.
    keys("End");
    keys("Return");
    EXPECT_EQ(days.listIndex(), days.listCount() - 1);
    EXPECT_FALSE(days.dropped());
    EXPECT_EQ(qtui::testing::openList(), nullptr);
    EXPECT_EQ(rt::Day(data::gDate), days.listCount());
}

// With the category list set to open beside the category cell, the cell
// keeps the keys: the list is shown, not made the active window, and a pick
// in it still reaches the cell.
TEST_F(CashBookDesktop, TheCategoryListOpenedBesideTheCellLeavesItTheKeys) {
    std::ofstream(tmp_ / "root/NubData5/kakeibo/kakeibo1/suitou.ini", std::ios::binary)
        << rt::toCp932(
               "[出納帳]\r\n表示=1\r\n入力モード=0\r\n費目一覧の表示=1\r\n"
               "[電卓]\r\n使用=0\r\n");
    start();
    clickCell(1, cashbook::Item::Himoku);
    categories::Himoku3& list = categories::theHimoku3();
    ASSERT_TRUE(list.visible());
    type("x");
    EXPECT_EQ(book_->cboInput.text(), "x");
    EXPECT_EQ(QApplication::activeWindow(), backend_->windowOf(*shell::gFrmMain)->window());

    keys("BackSpace");
    forms::TreeView& tree = list.treTekiyou;
    const auto nodes = tree.nodes().visibleNodes();
    ASSERT_GE(nodes.size(), 2U);
    forms::TreeNode* first = nodes[1];
    const int x = (tree.imageLeft(first) + tree.imageWidthTwips() + 150) / forms::kTwipsPerPixel;
    const int y = (1 * forms::TreeView::kRowTwips + 120) / forms::kTwipsPerPixel;
    realClick(tree, {x, y});
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, cashbook::ColOf(cashbook::Item::Himoku)),
              rt::Trim(first->text()));
}

// A list that drops open on its own a moment after the cell is reached by
// the keyboard lets the next click through and shows the keys typed after it.
TEST_F(CashBookDesktop, AListDroppedByItsTimerLetsTheNextClickAndKeysThrough) {
    start();
    clickCell(1, cashbook::Item::Kounyu);
    type("2");
    keys("Right");
    ASSERT_EQ(book_->grdSuitou.col(), cashbook::ColOf(cashbook::Item::Tani));
    ASSERT_TRUE(book_->cboInput.dropped()) << "the unit list drops open by itself\n" << listState();
    ASSERT_NE(qtui::testing::openList(), nullptr) << listState();

    clickCell(1, cashbook::Item::Bikou);
    EXPECT_EQ(book_->grdSuitou.col(), cashbook::ColOf(cashbook::Item::Bikou));
    type("abc");
    EXPECT_EQ(book_->cboInput.text(), "abc");
    QWidget* field = viewOf(book_->cboInput);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    const forms::CellBox cell =
        book_->grdSuitou.cellRect(1, cashbook::ColOf(cashbook::Item::Bikou));
    const int cellX =
        viewOf(book_->grdSuitou)->mapToGlobal(QPoint(cell.left / forms::kTwipsPerPixel, 0)).x();
    EXPECT_NEAR(field->mapToGlobal(QPoint(0, 0)).x(), cellX, 3)
        << "the list box stands in the clicked cell";
}

// An open list leaves the keys with the window of its field: the server
// never moves them (a list that took them passed the keys by the input
// method, and on a loaded machine, where the server's word of the move came
// late, Qt took the program for inactive and closed the list), and the keys
// move the list's cursor and choose.
TEST_F(CashBookDesktop, AnOpenListLeavesTheKeysWithItsWindow) {
    start();
    forms::ComboBox& days = book_->cboDate(1);
    QWidget* field = viewOf(days);
    ASSERT_NE(field, nullptr);
    KeysGrabbed grabbed;
    realClick(days, {field->width() - 6, field->height() / 2});
    ASSERT_TRUE(days.dropped());
    ASSERT_NE(qtui::testing::openList(), nullptr) << listState();
    EXPECT_EQ(grabbed.times(), 0) << listState();
    EXPECT_EQ(QGuiApplication::focusWindow(), field->window()->windowHandle()) << listState();
    keys("End");
    keys("Return");
    EXPECT_EQ(days.listIndex(), days.listCount() - 1);
    EXPECT_FALSE(days.dropped());
    EXPECT_EQ(grabbed.times(), 0) << listState();
}

// A click on a caption while a cell's list is open is a click on the
// caption: the period view it asks for is shown, with no list box left over
// the line of the day view.
TEST_F(CashBookDesktop, ACaptionClickedWhileAListIsOpenTakesEffect) {
    start();
    ASSERT_EQ(book_->mViewMode, 1);
    clickCell(1, cashbook::Item::Bikou);
    ASSERT_TRUE(book_->cboInput.dropped()) << listState();
    ASSERT_NE(qtui::testing::openList(), nullptr) << listState();

    QWidget* caption = viewOf(book_->lblKikan(0));
    ASSERT_NE(caption, nullptr);
    realClick(book_->lblKikan(0), {10, caption->height() / 2});
    EXPECT_EQ(book_->mViewMode, 0);
    EXPECT_EQ(qtui::testing::openList(), nullptr);
    EXPECT_FALSE(book_->cboInput.visible());
    EXPECT_FALSE(viewOf(book_->cboInput)->isVisible());
}

// F1 opens the page the view's own help icon opens.
TEST_F(CashBookDesktop, F1OpensTheHelpOfTheActiveView) {
    start();
    QWidget* main = backend_->windowOf(*shell::gFrmMain)->window();
    const QRect frame = frameOnScreen(main);
    desktop().clickAt(frame.left() + 60, frame.top() + (main->y() - frame.top()) / 2);
    qtui::HelpWindow& help = backend_->helpWindow();
    ASSERT_EQ(help.window(), nullptr);
    keys("F1");
    ASSERT_NE(help.window(), nullptr);
    EXPECT_TRUE(help.window()->isVisible());
    const QString byKey = help.shownFile();
    EXPECT_FALSE(byKey.isEmpty());
    help.showIndex("", {});
    clickControl(book_->imgToolIcon(4));
    EXPECT_EQ(help.shownFile(), byKey);
}

}  // namespace
}  // namespace cashbookdesktoptest
