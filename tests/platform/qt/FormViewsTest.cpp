/*
 * Shows a demo form in a real Qt window and checks that the runtime's controls and Qt agree in
 * both directions. Property changes on the model must appear in geometry, flags and pixels, while
 * mouse, key and input method events sent to Qt must come back as runtime events in the right
 * order. Further tests cover windows, modal loops, MDI children, message boxes, timers, the
 * message bus and controls made at run time. Input reaches the runtime through the form's window
 * or a control's view, and posted work is carried out by pumping the event loop before results are
 * read. The last tests need no form: they check caption wrapping and key code mapping directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/draw/Color.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Input.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/ControlView.h"
#include "platform/qt/KeyMap.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/ViewSupport.h"
#include "platform/qt/demo/DemoForm.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Ime.h"
#include "platform/sys/WindowFlags.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace qtui {
namespace {

using namespace qtui::testing;

// Keeps one event log for all controls of a test. Entries are prefixed with the control's name, so
// the order across controls, such as a focus change, can be checked as well.
class FormViews : public ShownFormTest<demo::DemoForm> {
  protected:
    // The picture is written anew for each test, so a test that overwrites mark.png does not
    // affect the next one.
    void SetUp() override {
        showForm([] { return std::make_unique<demo::DemoForm>(picturePath()); });
    }

    static std::string picturePath() {
        const QString dir = qEnvironmentVariable("LEDGRIX_TEST_TMP", QDir::tempPath());
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/mark.png");
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(QColor(0, 0, 255));
        image.save(path);
        return path.toStdString();
    }

    // Gives null for a control that has no view; loops over all controls must allow for that.
    ControlView* view(forms::Control& c) { return window->viewOf(c); }

    // Connects a control's focus, mouse and key events to the log. The prefix is captured by value
    // because the handlers outlive this call. Call it after the starting state is set, or the
    // preparation is logged too.
    void log(forms::Control& c) {
        const std::string n = c.name() + ".";
        c.GotFocus.connect([this, n] { events.push_back(n + "GotFocus"); });
        c.LostFocus.connect([this, n] { events.push_back(n + "LostFocus"); });
        c.MouseDown.connect(
            [this, n](auto, auto, auto, auto) { events.push_back(n + "MouseDown"); });
        c.MouseUp.connect([this, n](auto, auto, auto, auto) { events.push_back(n + "MouseUp"); });
        c.Click.connect([this, n] { events.push_back(n + "Click"); });
        c.KeyDown.connect([this, n](std::int16_t& k, std::int16_t) {
            events.push_back(n + "KeyDown " + std::to_string(k));
        });
        c.KeyPress.connect(
            [this, n](std::int16_t& k) { events.push_back(n + "KeyPress " + std::to_string(k)); });
        c.KeyUp.connect([this, n](std::int16_t& k, std::int16_t) {
            events.push_back(n + "KeyUp " + std::to_string(k));
        });
    }

    // Keys are sent to the form's window and not to a view: the runtime decides which control has
    // the focus and gets them.
    void press(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        testing::press(window, key, text, mods);
    }

    std::vector<std::string> events;
};

// ---- Rendering -----------------------------------------------------------------

TEST_F(FormViews, RendersEveryControlAtItsTwipPosition) {
    const QImage image = window->grab().toImage();
    const QString file = qEnvironmentVariable("LEDGRIX_TEST_TMP", QDir::tempPath()) +
                         QStringLiteral("/demo-form.png");
    EXPECT_TRUE(image.save(file));
    ASSERT_EQ(image.size(), QSize(600, 360));  // 9000 x 5400 twips

    // Samples every third pixel both ways; a window without its controls would give only a few
    // distinct colours.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << "the window looks blank";

    for (forms::Control* c : form->controls()) {
        ControlView* v = view(*c);
        if (!v || c->typeName() == "Line") continue;
        const QPoint at = v->mapTo(window, QPoint(0, 0));
        // Positions are relative to the container, so the container's own place is added. Each
        // part is divided by 15 separately, as each view is placed in whole pixels within its
        // parent.
        QPoint expected(c->left() / 15, c->top() / 15);
        if (c->container())
            expected += QPoint(c->container()->left() / 15, c->container()->top() / 15);
        EXPECT_EQ(at, expected) << c->name();
        EXPECT_EQ(v->size(), QSize(c->width() / 15, c->height() / 15)) << c->name();
    }

    // The filled circle inside the picture box, at its twips.
    const QPoint sun((5040 + 300 + 450) / 15, (200 + 300 + 450) / 15);
    // The centre comes to (5790 / 15, 950 / 15) = (386, 63), the picture box's place plus the
    // circle's corner plus its radius.
    EXPECT_EQ(QColor(image.pixel(sun)), QColor(0xFF, 0xC0, 0x00));
    // The image stretched in the picture box shows the picture's blue.
    EXPECT_EQ(QColor(image.pixel((5040 + 1500 + 300) / 15, (200 + 300 + 300) / 15)),
              QColor(0, 0, 255));
    // The Japanese text of the name field is drawn (dark pixels in the field).
    int dark = 0;
    // Rows 16 to 31 are scanned: 200 / 15 is 13 and 530 / 15 is 35, each drawn in by 3 pixels to
    // keep the field's border out of the count.
    for (int y = 200 / 15 + 3; y < (200 + 330) / 15 - 3; ++y)
        for (int x = 1260 / 15 + 4; x < (1260 + 2640) / 15 - 4; ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 30);
}

// A picture file written again is read again at the next paint, and a
// picture given while the window is up shows at once.
TEST_F(FormViews, APictureFollowsItsFile) {
    const QPoint inImage((5040 + 1500 + 300) / 15, (200 + 300 + 300) / 15);
    // This first grab also makes the view read the file, so the change below is tested against a
    // picture already in use.
    EXPECT_EQ(QColor(window->grab().toImage().pixel(inImage)), QColor(0, 0, 255));
    const QString dir = qEnvironmentVariable("LEDGRIX_TEST_TMP", QDir::tempPath());
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(dir + QStringLiteral("/mark.png")));
    EXPECT_EQ(QColor(window->grab().toImage().pixel(inImage)), QColor(255, 0, 0));

    QImage green(16, 16, QImage::Format_RGB32);
    green.fill(QColor(0, 160, 0));
    const QString other = dir + QStringLiteral("/mark-green.png");
    // Clears away a file left by an earlier run before the new one is saved.
    QFile::remove(other);
    ASSERT_TRUE(green.save(other));
    form->imgMark.setPicture({other.toStdString()});
    EXPECT_EQ(QColor(window->grab().toImage().pixel(inImage)), QColor(0, 160, 0));
}

// A picture named by its path or by a name below the program's folder shows
// its file as it is at the next paint: rewritten in place, replaced by a
// rename (another file at once, never no file), or gone.
TEST_F(FormViews, APictureShowsItsFileAsItIsNowWhereverItIsNamed) {
    const QPoint inImage((5040 + 1500 + 300) / 15, (200 + 300 + 300) / 15);
    const auto shown = [&] { return QColor(window->grab().toImage().pixel(inImage)); };
    // Without a picture the point shows what lies behind the control; that colour is what a
    // removed file must give later.
    form->imgMark.setPicture({});
    const QColor none = shown();
    const QString dir = qEnvironmentVariable("LEDGRIX_TEST_TMP", QDir::tempPath()) +
                        QStringLiteral("/named-pictures");
    ASSERT_TRUE(QDir(dir).removeRecursively() && QDir().mkpath(dir + QStringLiteral("/skin")));
    const std::string programFolder = forms::runtime().app().path;
    // Relative names are looked up below the program's folder. It is part of the shared runtime,
    // so the old value is kept and put back at the end.
    forms::runtime().app().path = dir.toStdString();
    const QString file = dir + QStringLiteral("/skin/tile.png");
    const auto write = [](const QString& to, QColor colour) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(colour);
        // The assertion leaves only this function, not the test, so the folder is still restored
        // below when a save fails.
        ASSERT_TRUE(image.save(to, "PNG"));
    };
    // One step in the life of the file: what is done to it, and the colour the control must show
    // at the next paint.
    struct Change {
        const char* what;
        std::function<void()> make;
        QColor expected;
    };
    // The steps build on each other and must run in this order: the rename needs a file to
    // replace, and the removal comes last.
    const std::vector<Change> changes{
        {"written", [&] { write(file, QColor(255, 0, 0)); }, QColor(255, 0, 0)},
        {"shown again unchanged", [] {}, QColor(255, 0, 0)},
        {"rewritten in place", [&] { write(file, QColor(0, 0, 255)); }, QColor(0, 0, 255)},
        {"replaced by a rename",
         [&] {
             const QString next = dir + QStringLiteral("/skin/next.png");
             write(next, QColor(0, 160, 0));
             // Renaming onto an existing name swaps the file in one step, so the name never stands
             // for nothing in between.
             std::filesystem::rename(next.toStdString(), file.toStdString());
         },
         QColor(0, 160, 0)},
        {"removed", [&] { QFile::remove(file); }, none},
    };
    for (const std::string& name : {file.toStdString(), std::string("skin/tile.png")}) {
        // The name is given to the control while no such file exists, so the first step also shows
        // that a file appearing later is picked up.
        QFile::remove(file);
        form->imgMark.setPicture({name});
        for (const Change& c : changes) {
            c.make();
            EXPECT_EQ(shown(), c.expected) << name << ": " << c.what;
        }
    }
    forms::runtime().app().path = programFolder;
}

TEST_F(FormViews, FontsMapToTheInstalledIpaFaces) {
    forms::Font gothic;
    EXPECT_EQ(QFontInfo(qtFont(gothic)).family(), QStringLiteral("IPAGothic"));
    forms::Font mincho;
    // The name is written with full-width letters, as Japanese font names are; it must still lead
    // to the Mincho face and not to the default.
    mincho.name = "ＭＳ 明朝";
    mincho.size = 10.5;
    const QFont f = qtFont(mincho);
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(f.pixelSize(), 14);  // 10.5 pt = 210 twips = 14 pixels
}

// Qt's own widgets (a view's sub-window title, the boxes) draw in the
// controls' default font, falling back as the controls do for a character
// the face lacks; measuring a title then loads no font of its own.
TEST_F(FormViews, QtsOwnWidgetsTakeTheControlsFont) {
    EXPECT_EQ(QApplication::font(), qtFont(forms::Font{}));
    EXPECT_EQ(QApplication::font().styleHint(), qtFont(forms::Font{}).styleHint());
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("IPAGothic"));
}

TEST_F(FormViews, PropertyChangesAreMirrored) {
    form->txtName.move(300, 3000, 1500, 450);
    form->lblTotal.setVisible(false);
    form->setCaption("別の題名");
    // In pixels: 300 / 15 = 20, 3000 / 15 = 200, 1500 / 15 = 100 and 450 / 15 = 30.
    EXPECT_EQ(view(form->txtName)->geometry(), QRect(20, 200, 100, 30));
    EXPECT_FALSE(view(form->lblTotal)->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("別の題名"));
    // The form grows by 1500 twips, or 100 pixels, from 600 to 700.
    form->move(1500, 1500, form->width() + 1500, form->height());
    EXPECT_EQ(window->width(), 700);
}

// A label is laid out again when its caption, its size or its font changes.
TEST_F(FormViews, ALabelFollowsItsCaptionSizeAndFont) {
    auto& label = form->lblKind;
    // Asks the view for its lines as they are now laid out, so a layout that was not renewed after
    // a change would show up here.
    const auto shown = [&] { return view(label)->shownLines(); };
    EXPECT_EQ(shown(), QStringList{QStringLiteral("費目")});
    label.setCaption("交際費");
    EXPECT_EQ(shown(), QStringList{QStringLiteral("交際費")});
    // 400 twips are 26 pixels, room for two characters to a line in the label's present font. At
    // 18 points, which are 360 twips or 24 pixels, only one fits, so the same caption then takes
    // three lines.
    label.move(240, 640, 400, 1600);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("交際"), QStringLiteral("費")}));
    forms::Font large = label.font();
    large.size = 18;
    label.setFont(large);
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("交"), QStringLiteral("際"), QStringLiteral("費")}));
}

TEST_F(FormViews, DrawingsOnFormsAndPictureBoxesArePaintedAndRepainted) {
    // With AutoRedraw the box keeps its drawings on a surface of its own, so later drawings and
    // cls must renew that surface as well as the screen.
    form->picChart.setAutoRedraw(true);
    form->picChart.line(150, 1800, 1500, 1950, 0x000000FF, draw::BoxMode::FilledBox);
    form->line(7500, 3900, 8700, 4350, 0x00FF0000, draw::BoxMode::FilledBox);
    QImage image = window->grab().toImage();
    // The box starts at 5040 / 15 = 336 and 200 / 15 = 13, its border takes 2 pixels, and the
    // bar's middle is at 1875 / 15 = 125 down: the point is (388, 140).
    const QPoint inBox(5040 / 15 + 2 + 50, 200 / 15 + 2 + 1875 / 15);
    EXPECT_EQ(QColor(image.pixel(inBox)), QColor(255, 0, 0));
    // The form's bar spans pixels 500 to 580 by 260 to 290, and this is its middle. 0x00FF0000 is
    // blue, as red is in the low byte.
    EXPECT_EQ(QColor(image.pixel(540, 275)), QColor(0, 0, 255));

    // A later drawing shows on the cached AutoRedraw surface too.
    form->picChart.line(1650, 1800, 3000, 1950, 0x0000FF00, draw::BoxMode::FilledBox);
    image = window->grab().toImage();
    // The second bar runs from 1650 to 3000 twips, pixels 110 to 200 in the box, so 100 pixels to
    // the right of the first point lies inside it.
    EXPECT_EQ(QColor(image.pixel(inBox + QPoint(100, 0))), QColor(0, 255, 0));
    form->picChart.cls();
    image = window->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(inBox)), QColor(255, 255, 255));
}

// Disabled option buttons and check boxes draw their captions in grey, as
// their enabled neighbours do not: no ink as dark as enabled text.
TEST_F(FormViews, DisabledTogglesLookDisabled) {
    // Gives the grey level of the darkest pixel in the right three quarters of the view. The left
    // quarter is left out because the button or box is drawn there and is not part of the caption.
    const auto darkest = [&](forms::Control& c) {
        const QImage image = view(c)->grab().toImage();
        int least = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() / 4; x < image.width(); ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&form->optCard, &form->chkReceipt}) {
        EXPECT_LT(darkest(*c), 60) << c->name();
        c->setEnabled(false);
        pump();
        EXPECT_GT(darkest(*c), 100) << c->name();
    }
}

// A control's Enabled draws it again with what lies in it, and a refresh of
// the form its ground, and nothing else of the form: a grid disabled while a
// month fills it, and the form refreshed at its cursor move, had every
// control of its window drawn anew at each switch.
TEST_F(FormViews, AChangeDrawsAgainOnlyWhatItChanges) {
    // Lists the controls that must be painted after the change and those that must not. A frame's
    // own controls belong to the first list, since they lie in it and are disabled with it.
    struct Case {
        std::string what;
        std::function<void(bool)> change;
        std::vector<forms::Control*> drawn;
        std::vector<forms::Control*> left;
    };
    const std::vector<Case> cases = {
        {"lstMonths Enabled",
         [&](bool on) { form->lstMonths.setEnabled(on); },
         {&form->lstMonths},
         {&form->optCash, &form->cmdOK, &form->txtNote}},
        {"fraPay Enabled",
         [&](bool on) { form->fraPay.setEnabled(on); },
         {&form->fraPay, &form->optCash, &form->optCard, &form->chkReceipt},
         {&form->lstMonths, &form->cmdOK, &form->txtNote}},
        {"form Refresh",
         [&](bool) { form->refresh(); },
         {},
         {&form->lstMonths, &form->optCash, &form->cmdOK, &form->txtNote}},
    };
    // Counts paint events by the object they are sent to, so one filter can serve the window and
    // all its views. It lets them through unchanged.
    class Paints : public QObject {
      public:
        std::map<const QObject*, int> count;
        bool eventFilter(QObject* to, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count[to];
            return false;
        }
    };
    for (const Case& c : cases) {
        // Switching off and switching on are checked separately; the refresh ignores the value and
        // simply runs twice.
        for (bool on : {false, true}) {
            // Paints still waiting from the step before are carried out first, so that they are
            // not counted against this change.
            pump();
            // A new filter for each pass starts from zero, and Qt drops the old one from the views
            // when it is destroyed.
            Paints paints;
            window->installEventFilter(&paints);
            for (forms::Control* control : form->controls())
                if (QWidget* v = view(*control)) v->installEventFilter(&paints);
            c.change(on);
            pump();
            for (forms::Control* d : c.drawn)
                EXPECT_GT(paints.count[view(*d)], 0) << c.what << ": " << d->name();
            // A view that was never painted has no entry yet; looking it up creates one with zero,
            // which is the value wanted.
            for (forms::Control* l : c.left)
                EXPECT_EQ(paints.count[view(*l)], 0) << c.what << ": " << l->name();
            // The window is painted in all three cases, because the ground under the changed
            // control belongs to it.
            EXPECT_GT(paints.count[window], 0) << c.what;
        }
    }
}

// A part of a picture is given in the surface's twips: a 4-pixel picture
// shown whole in 60 twips fills them, not a fifteenth of them.
TEST_F(FormViews, APictureShownInPartFillsItsPlace) {
    const QString file =
        qEnvironmentVariable("LEDGRIX_TEST_TMP", QDir::tempPath()) + QStringLiteral("/tile.png");
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(QColor(255, 0, 0));
    ASSERT_TRUE(tile.save(file));
    form->picChart.cls();
    // The target is 600 twips, or 40 pixels, square. The source of 60 by 60 twips is 4 by 4
    // pixels, the whole tile.
    form->picChart.paintPicture(file.toStdString(), 0, 0, 600, 600, draw::Rect{0, 0, 60, 60});
    const QImage image = view(form->picChart)->grab().toImage();
    const QPoint origin(2, 2);  // inside the picture box's border
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) red += QColor(image.pixel(origin + QPoint(x, y))) == Qt::red;
    // The full square would be 1600 red pixels. The limit of 900 allows for edges softened by
    // scaling but not for a tile that fills only a part.
    EXPECT_GT(red, 30 * 30);
}

// ---- Mouse ---------------------------------------------------------------------

TEST_F(FormViews, AClickMovesTheFocusThenRaisesTheMouseEventsAndClick) {
    // The expected order starts with txtName losing the focus, so it must have it to begin with.
    ASSERT_EQ(form->activeControl(), &form->txtName);
    log(form->txtName);
    log(form->chkReceipt);
    click(view(form->chkReceipt));
    // The focus has already moved when MouseDown is raised, so a handler there finds the clicked
    // control active.
    EXPECT_EQ(events, (std::vector<std::string>{"txtName.LostFocus", "chkReceipt.GotFocus",
                                                "chkReceipt.MouseDown", "chkReceipt.MouseUp",
                                                "chkReceipt.Click"}));
    EXPECT_EQ(form->chkReceipt.value(), forms::kUnchecked);
}

TEST_F(FormViews, MouseCoordinatesAreTheControlsTwipsWithButtonAndShift) {
    std::vector<std::tuple<int, int, float, float>> downs;
    form->picChart.MouseDown.connect(
        [&](std::int16_t b, std::int16_t s, float x, float y) { downs.emplace_back(b, s, x, y); });
    QWidget* v = view(form->picChart);
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(10, 4), QPointF(v->mapToGlobal(QPoint(10, 4))),
                  Qt::RightButton, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    QApplication::sendEvent(v, &e);
    ASSERT_EQ(downs.size(), 1u);
    // The right button is 2, Shift and Ctrl add up to 1 + 2 = 3, and pixel (10, 4) is (150, 60) in
    // twips.
    EXPECT_EQ(downs[0], std::make_tuple(2, 3, 150.0f, 60.0f));
}

TEST_F(FormViews, ADoubleClickGivesClickThenDblClick) {
    log(form->lblTotal);
    form->lblTotal.DblClick.connect([this] { events.push_back("lblTotal.DblClick"); });
    QWidget* v = view(form->lblTotal);
    click(v);
    // Qt sends a double-click event in place of the second press. It raises DblClick but no second
    // MouseDown, and the release after it gives MouseUp without another Click.
    mouse(v, QEvent::MouseButtonDblClick, {5, 5});
    mouse(v, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(events,
              (std::vector<std::string>{"lblTotal.MouseDown", "lblTotal.MouseUp", "lblTotal.Click",
                                        "lblTotal.DblClick", "lblTotal.MouseUp"}));
}

TEST_F(FormViews, ListsAndDropDownsChooseThroughTheRuntime) {
    int clicks = 0;
    form->lstMonths.Click.connect([&] { ++clicks; });
    QWidget* list = view(form->lstMonths);
    // A list row is one pixel taller than the font. The click goes 2 pixels past the top edge,
    // over five rows and half of the sixth, which is index 5.
    const int row = QFontMetrics(qtFont(form->lstMonths.font())).height() + 1;
    click(list, {20, 2 + row * 5 + row / 2});
    EXPECT_EQ(form->lstMonths.listIndex(), 5);
    EXPECT_EQ(clicks, 1);

    int comboClicks = 0, dropDowns = 0;
    form->cboKind.Click.connect([&] { ++comboClicks; });
    form->cboKind.DropDown.connect([&] { ++dropDowns; });
    click(view(form->cboKind));
    ASSERT_TRUE(form->cboKind.dropped());
    EXPECT_EQ(dropDowns, 1);
    // The open list is a window of its own, so it is found separately and not through the combo
    // box's view.
    QWidget* popup = qtui::testing::openList();
    ASSERT_NE(popup, nullptr);
    // Rows in the drop-down are two pixels taller than the font. The release falls in the middle
    // of the third row, index 2, and is enough to choose it.
    const int item = QFontMetrics(qtFont(form->cboKind.font())).height() + 2;
    mouse(popup, QEvent::MouseButtonRelease, {10, 1 + item * 2 + item / 2});
    EXPECT_EQ(form->cboKind.listIndex(), 2);
    EXPECT_EQ(form->cboKind.text(), "光熱費");
    EXPECT_EQ(comboClicks, 1);
    EXPECT_FALSE(form->cboKind.dropped());
    EXPECT_FALSE(popup->isVisible());

    // A window that unloads with its list open takes the list with it.
    click(view(form->cboKind));
    ASSERT_TRUE(form->cboKind.dropped());
    // Unloads the form while its list is still open; after the pump no list may be left and the
    // backend must have counted no fault.
    form->unload();
    pump();
    EXPECT_EQ(qtui::testing::openList(), nullptr);
    EXPECT_EQ(backend->faults(), 0);
}

TEST_F(FormViews, ScrollBarArrowsStepAndRaiseChange) {
    int changes = 0;
    form->vsbAmount.Change.connect([&] { ++changes; });
    QWidget* bar = view(form->vsbAmount);
    // Four pixels above the lower end lies the bar's down arrow. Press and release together make
    // one step and one Change, and the bar takes the focus.
    mouse(bar, QEvent::MouseButtonPress, {8, bar->height() - 4});
    mouse(bar, QEvent::MouseButtonRelease, {8, bar->height() - 4});
    EXPECT_EQ(form->vsbAmount.value(), 31);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(form->activeControl(), &form->vsbAmount);
}

// ---- Keyboard and input method -------------------------------------------------

TEST_F(FormViews, TypingRaisesKeyDownKeyPressChangeKeyUp) {
    // The field is emptied before the handlers are connected, so this change is not in the log.
    form->txtName.setText("");
    log(form->txtName);
    form->txtName.Change.connect([this] { events.push_back("txtName.Change"); });
    press(Qt::Key_A, QStringLiteral("a"));
    press(Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    // KeyDown and KeyUp carry the code of the key, 65 for both, while KeyPress carries the
    // character: 97 for "a" and 65 for "A". Change comes after KeyPress, once the character is in
    // the text.
    EXPECT_EQ(events, (std::vector<std::string>{"txtName.KeyDown 65", "txtName.KeyPress 97",
                                                "txtName.Change", "txtName.KeyUp 65",
                                                "txtName.KeyDown 65", "txtName.KeyPress 65",
                                                "txtName.Change", "txtName.KeyUp 65"}));
    EXPECT_EQ(form->txtName.text(), "aA");
}

TEST_F(FormViews, PastingTypesTheClipboardSoKeyFiltersSeeIt) {
    form->txtName.setText("");
    std::string pressed;
    // The code is passed by reference, and setting it to zero drops the character. This is how a
    // program's own filter gets its say over pasted text.
    form->txtName.KeyPress.connect([&](std::int16_t& k) {
        if (k >= '0' && k <= '9')
            pressed += static_cast<char>(k);
        else
            k = 0;  // a field that takes digits only
    });
    QGuiApplication::clipboard()->setText(QStringLiteral("12a3\r\n45"));
    press(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    // The "a" is refused by the filter, and the paste ends at the line break: had it gone on, 4
    // and 5 would have passed the filter and been in both strings.
    EXPECT_EQ(form->txtName.text(), "123");
    EXPECT_EQ(pressed, "123");

    // Selects two characters from position 1, the "23" of "123". Cutting moves them to the
    // clipboard and leaves "1".
    form->txtName.setSelStart(1);
    form->txtName.setSelLength(2);
    press(Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("23"));
    EXPECT_EQ(form->txtName.text(), "1");
}

TEST_F(FormViews, KeysGoToTheControlTheRuntimeFocused) {
    // Tab moves the runtime's focus; Qt's own focus chain never sees it.
    press(Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(form->activeControl(), &form->cboKind);
    std::vector<std::int16_t> codes;
    form->cboKind.KeyDown.connect([&](std::int16_t& k, std::int16_t) { codes.push_back(k); });
    // The key changes the choice without opening the list. F4 opens it, and a second F4 closes it
    // again.
    press(Qt::Key_Down);
    press(Qt::Key_F4);
    EXPECT_EQ(codes, (std::vector<std::int16_t>{forms::kKeyDown, forms::kKeyF4}));
    EXPECT_EQ(form->cboKind.listIndex(), 1);
    EXPECT_TRUE(form->cboKind.dropped());
    press(Qt::Key_F4);
    EXPECT_FALSE(form->cboKind.dropped());
}

TEST_F(FormViews, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    int ok = 0, cancel = 0;
    form->cmdOK.Click.connect([&] { ++ok; });
    form->cmdCancel.Click.connect([&] { ++cancel; });
    // Neither button has the focus. Both keys go to the window, which passes them on to the
    // default and the cancel button.
    press(Qt::Key_Return, QStringLiteral("\r"));
    press(Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 1);

    // An open list takes Escape itself and closes.
    click(view(form->cboKind));
    QWidget* popup = qtui::testing::openList();
    ASSERT_NE(popup, nullptr);
    // The key is sent to the list's window, which is the one that takes keys while it is open. The
    // cancel count must stay at 1.
    qtui::testing::press(popup, Qt::Key_Escape, QStringLiteral("\x1b"));
    pump();
    EXPECT_FALSE(form->cboKind.dropped());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(cancel, 1);
}

TEST_F(FormViews, AnInputMethodCommitBecomesKeyPressesAndKeepsItsReading) {
    form->txtName.setText("");
    log(form->txtName);
    int changes = 0;
    form->txtName.Change.connect([&] { ++changes; });
    {
        QInputMethodEvent preedit(QStringLiteral("やまだ"), {});
        QApplication::sendEvent(window, &preedit);
    }
    // Text still being composed belongs to the input method and raises nothing; the runtime hears
    // of it only once it is committed.
    EXPECT_TRUE(events.empty());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("山田"));
    QApplication::sendEvent(window, &commit);
    // Works out the expected code with the runtime's own function, as a Japanese character's code
    // does not fit in one byte.
    const auto code = [](const char* ch) { return std::to_string(forms::input::asciiOf(ch)); };
    // A commit of two characters gives two KeyPress events and two Changes, with no KeyDown or
    // KeyUp, since no key belongs to them.
    EXPECT_EQ(events, (std::vector<std::string>{"txtName.KeyPress " + code("山"),
                                                "txtName.KeyPress " + code("田")}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(form->txtName.text(), "山田");
    // The reading is taken from the composition that came before the commit: the committed text
    // alone no longer tells how it was typed.
    EXPECT_EQ(sys::imeLastReading(static_cast<sys::WindowHandle>(form->txtName.hWnd())), "やまだ");
}

// A field the program switched the input method off for (a number field)
// tells Qt so, and what an input method commits there all the same is read
// as the keys typed: full-width figures are figures, which the field's own
// check takes. A field it is on for keeps the text as committed.
TEST_F(FormViews, AFieldWithTheInputMethodOffTakesFullWidthFiguresAsFigures) {
    // The input method's state is kept by window handle, so switching it needs the field's handle
    // and not the control itself.
    const auto handle = static_cast<sys::WindowHandle>(form->txtName.hWnd());
    form->txtName.KeyPress.connect([](std::int16_t& ascii) {
        // Lets through backspace (8), the figures and the minus sign, as a number field's check
        // would, and drops all else.
        if (ascii != 8 && (ascii < '0' || ascii > '9') && ascii != '-') ascii = 0;
    });
    const auto commit = [&](const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(window, &e);
    };
    const auto imEnabled = [&] {
        // Asks as Qt's input method does. The window answers for the control that has the focus.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(window, &query);
        return query.value(Qt::ImEnabled).toBool();
    };
    ASSERT_EQ(form->activeControl(), &form->txtName);
    EXPECT_TRUE(imEnabled());

    sys::setImeOpen(handle, false);
    EXPECT_FALSE(imEnabled());
    form->txtName.setText("");
    commit(QStringLiteral("１２００"));
    EXPECT_EQ(form->txtName.text(), "1200");
    form->txtName.setText("");
    // The long vowel mark is what a Japanese keyboard gives for the minus key in this mode, so it
    // is read as "-" here.
    commit(QStringLiteral("ー５０"));
    EXPECT_EQ(form->txtName.text(), "-50");

    sys::setImeOpen(handle, true);
    EXPECT_TRUE(imEnabled());
    form->txtName.setText("");
    // With the input method on, the full-width figure stays full-width. The filter knows only "0"
    // to "9", so it refuses both characters and the field stays empty.
    commit(QStringLiteral("山１"));
    EXPECT_EQ(form->txtName.text(), "") << "a field for text gets the text as committed";
}

// A composition wider than a narrow box scrolls with its end in view: the
// caret, where the input method puts its candidates, stays inside the box
// at the end of the text, not at the box's start.
TEST_F(FormViews, ACompositionWiderThanItsBoxKeepsTheCaretInView) {
    // Style 0 is the combo box with a field to type in; 900 twips make it only 60 pixels wide.
    form->cboKind.setStyle(0);
    form->cboKind.setText("");
    form->cboKind.setWidth(900);
    ASSERT_TRUE(forms::input::focus(form->cboKind));
    pump();
    // Reads the rectangle the window reports to the input method, which is in the window's
    // coordinates.
    const auto caret = [&] {
        QInputMethodQueryEvent query(Qt::ImCursorRectangle);
        QApplication::sendEvent(window, &query);
        return query.value(Qt::ImCursorRectangle).toRect();
    };
    QWidget* box = view(form->cboKind);
    ASSERT_NE(box, nullptr);
    // The box is mapped to the window so that it can be compared with the caret's rectangle.
    const QRect field = QRect(box->mapTo(window, QPoint(0, 0)), box->size());
    QInputMethodEvent shortText(QStringLiteral("か"), {});
    QApplication::sendEvent(window, &shortText);
    // The caret after one character is the lower bound for the long text: a caret put back to the
    // start of the box would stand to the left of it.
    const int afterOne = caret().x();
    EXPECT_GT(afterOne, field.left()) << "the caret stands after the one character";
    QInputMethodEvent longText(QStringLiteral("かいものにいきましたがなにもかいませんでした"), {});
    QApplication::sendEvent(window, &longText);
    const QRect atEnd = caret();
    EXPECT_GT(atEnd.x(), afterOne);
    EXPECT_TRUE(field.contains(atEnd.topLeft())) << atEnd.x() << " beyond " << field.right();
    // An empty event ends the composition, so none is left open when the form goes away.
    QInputMethodEvent none;
    QApplication::sendEvent(window, &none);
}

// A drop-down list the user only chooses from reads from its start: a name
// padded to its record's width showed only the end of the name.
TEST_F(FormViews, ADropDownListShowsItsChoiceFromItsStart) {
    form->cboKind.setStyle(2);
    form->cboKind.setWidth(1500);
    form->cboKind.clear();
    form->cboKind.addItem("太郎");
    // The same name with 16 blanks after it. Drawn from its start it must give the very picture of
    // the name without blanks, so the two grabs are compared whole.
    form->cboKind.addItem("太郎" + std::string(16, ' '));
    QWidget* box = view(form->cboKind);
    ASSERT_NE(box, nullptr);
    const auto shown = [&](int index) {
        form->cboKind.setListIndex(index);
        pump();
        return box->grab().toImage();
    };
    const QImage plain = shown(0);
    EXPECT_EQ(shown(1), plain);
}

// ---- Windows -------------------------------------------------------------------

TEST_F(FormViews, TheCloseBoxUnloadsWithModeZeroUnlessCancelled) {
    std::vector<int> modes;
    bool keep = true;
    // Refuses to unload as long as keep is set: true becomes 1, and a value other than zero
    // cancels. The modes are noted to show how often and why the form was asked.
    form->QueryUnload.connect([&](std::int16_t& cancel, std::int16_t mode) {
        modes.push_back(mode);
        cancel = keep;
    });
    QCloseEvent first;
    QApplication::sendEvent(window, &first);
    EXPECT_TRUE(form->loaded());
    EXPECT_TRUE(window->isVisible());

    // With the close item removed from the system menu, the box does nothing.
    const auto handle = static_cast<sys::WindowHandle>(form->hWnd());
    // Position 6 is the close item. With it gone the window loses its close button, and a close
    // event no longer reaches QueryUnload, so the count stays at 1.
    sys::removeSystemMenuItem(handle, 6);
    QCloseEvent blocked;
    QApplication::sendEvent(window, &blocked);
    EXPECT_EQ(modes.size(), 1u);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    // Putting the item back gives the window its close button again, and the next close event is
    // answered as before.
    sys::insertSystemMenuItem(handle, 6, sys::kMfByPosition, sys::kScClose, "閉じる(&C)");
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);

    keep = false;
    QCloseEvent second;
    QApplication::sendEvent(window, &second);
    // Two entries for three close events: the blocked one never asked the form.
    EXPECT_EQ(modes, (std::vector<int>{forms::kFormControlMenu, forms::kFormControlMenu}));
    EXPECT_FALSE(form->loaded());
    EXPECT_EQ(backend->windowOf(*form), nullptr);
    // The form is already unloaded and has no window, so it is let go here and the test does not
    // touch the window again.
    form.reset();
}

TEST_F(FormViews, TopmostSetsTheStaysOnTopHint) {
    const auto handle = static_cast<sys::WindowHandle>(form->hWnd());
    sys::setTopMost(handle, true, false);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags are changed, so it has to be shown again; this check would
    // fail without that.
    EXPECT_TRUE(window->isVisible());
    sys::setTopMost(handle, false, false);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

// A fixed dialog with one button that hides the form without unloading it. Hiding is enough to end
// a modal show, and the form's state can still be read afterwards.
class SmallDialog : public forms::Form {
  public:
    SmallDialog() : Form("frmSmall") {
        setCaption("確認");
        setBorderStyle(3);
        setClientSize(3000, 1500);
        cmdClose.move(900, 600, 1200, 450);
        cmdClose.setCaption("閉じる");
        cmdClose.Click.connect([this] { hide(); });
    }
    // Members are constructed before the constructor's body runs, so the body can already place
    // the button and connect to it.
    forms::CommandButton cmdClose{*this, nullptr, "cmdClose"};
};

TEST_F(FormViews, AModalFormRunsANestedLoopThatBlocksTheOtherWindows) {
    SmallDialog dialog;
    int otherClicks = 0;
    form->cmdOK.Click.connect([&] { ++otherClicks; });
    bool sawModal = false;
    // The steps are put on a timer because show does not return while the dialog is modal; they
    // run inside its nested loop.
    QTimer::singleShot(50, [&] {
        FormWindow* w = backend->windowOf(dialog);
        sawModal = w && w->isVisible() && w->isModal();
        click(view(form->cmdOK));  // the window below takes no input
        // Hides the dialog, which ends the nested loop and lets show return.
        click(w->viewOf(dialog.cmdClose));
    });
    dialog.show(forms::kModal, form.get());
    EXPECT_TRUE(sawModal);
    EXPECT_EQ(otherClicks, 0);
    // Hidden is not unloaded: the dialog is still loaded, and the form beneath is active again. It
    // is unloaded explicitly before it goes out of scope.
    EXPECT_TRUE(dialog.loaded());
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(forms::runtime().activeForm(), form.get());
    dialog.unload();
}

// An MDI parent with a tool bar aligned to its top. The bar is 450 twips, or 30 pixels, high, and
// the area for the children begins below it.
class MainWindow : public forms::Form {
  public:
    MainWindow() : Form("frmMain") {
        setCaption("家計簿");
        setMdiParent(true);
        setClientSize(9000, 6000);
        picTool.move(0, 0, 9000, 450);
        picTool.setAlign(1);
    }
    forms::PictureBox picTool{*this, nullptr, "picTool"};
};

// An MDI child that asks for a place and a size of its own, 4500 by 3000 twips, which the test
// expects to be overruled by the size of the client area.
class ChildWindow : public forms::Form {
  public:
    ChildWindow() : Form("frmChild") {
        setCaption("出納帳");
        setMdiChild(true);
        move(300, 300, 4500, 3000);
        txtMemo.move(120, 120, 2000, 330);
    }
    forms::TextBox txtMemo{*this, nullptr, "txtMemo"};
};

TEST_F(FormViews, MdiChildrenLiveInTheMainWindowsClientArea) {
    MainWindow main;
    ChildWindow child;
    std::vector<std::string> order;
    child.QueryUnload.connect([&](std::int16_t& cancel, std::int16_t mode) {
        order.push_back("child QueryUnload " + std::to_string(mode));
        // Only a close by the box is refused. The same handler lets the later unload by the main
        // window pass.
        cancel = mode == forms::kFormControlMenu;  // the close box is refused once
    });
    child.Unload.connect([&](std::int16_t&) { order.push_back("child Unload"); });
    main.QueryUnload.connect([&](std::int16_t&, std::int16_t mode) {
        order.push_back("main QueryUnload " + std::to_string(mode));
    });
    main.Unload.connect([&](std::int16_t&) { order.push_back("main Unload"); });
    main.show();
    child.show();
    pump();
    FormWindow* mainWindow = backend->windowOf(main);
    FormWindow* childWindow = backend->windowOf(child);
    ASSERT_NE(mainWindow->mdiArea(), nullptr);
    ASSERT_NE(childWindow->subWindow(), nullptr);
    EXPECT_EQ(childWindow->subWindow()->mdiArea(), mainWindow->mdiArea());
    // The aligned tool bar takes the top; the client area the rest.
    EXPECT_EQ(mainWindow->mdiArea()->geometry().top(), 30);
    // A view fills the client area without a frame of its own, whatever size
    // it asked for, follows the main window's size, and its form knows it.
    QMdiSubWindow* sub = childWindow->subWindow();
    EXPECT_TRUE(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), mainWindow->mdiArea()->viewport()->size()));
    // The main window is 9000 by 6000 twips, or 600 by 400 pixels. Less the 30 pixels of the tool
    // bar, 600 by 370 are left for the child.
    EXPECT_EQ(child.width(), 600 * 15);
    EXPECT_EQ(child.height(), 370 * 15);
    main.setClientSize(12000, 7500);
    pump();
    EXPECT_TRUE(sub->isMaximized());
    // 12000 by 7500 twips are 800 by 500 pixels, and 500 - 30 = 470. The child follows without
    // being resized itself.
    EXPECT_EQ(sub->geometry(), QRect(0, 0, 800, 470));
    EXPECT_EQ(child.width(), 800 * 15);
    EXPECT_EQ(child.height(), 470 * 15);
    EXPECT_EQ(forms::runtime().activeForm(), &child);

    QCloseEvent close;
    QApplication::sendEvent(childWindow->subWindow(), &close);
    EXPECT_TRUE(child.loaded());
    main.unload();
    EXPECT_FALSE(child.loaded());
    // The mode tells who asks: 0 for the close box, 1 for the program's own unload, 4 for the MDI
    // parent. The parent is asked before its child, but the child is unloaded first.
    EXPECT_EQ(order,
              (std::vector<std::string>{"child QueryUnload 0", "main QueryUnload 1",
                                        "child QueryUnload 4", "child Unload", "main Unload"}));
}

TEST_F(FormViews, MessageBoxesHaveJapaneseButtonsAndAnswerTheRuntimeCodes) {
    // One box: the style given, the button captions from left to right, which one is pressed, and
    // the code and icon expected.
    struct Case {
        std::int32_t style;
        QStringList buttons;
        int press;  // index of the button pressed, -1 for the close box
        std::int16_t answer;
        QMessageBox::Icon icon;
    };
    const std::vector<Case> cases = {
        {forms::kOKOnly, {"OK"}, 0, forms::kOK, QMessageBox::NoIcon},
        {forms::kOKCancel | forms::kExclamation,
         {"OK", "キャンセル"},
         1,
         forms::kCancel,
         QMessageBox::Warning},
        {forms::kYesNoCancel | forms::kQuestion,
         {"はい(&Y)", "いいえ(&N)", "キャンセル"},
         1,
         forms::kNo,
         QMessageBox::Question},
        {forms::kYesNo | forms::kCritical,
         {"はい(&Y)", "いいえ(&N)"},
         0,
         forms::kYes,
         QMessageBox::Critical},
        {forms::kYesNoCancel | forms::kInformation,
         {"はい(&Y)", "いいえ(&N)", "キャンセル"},
         -1,
         forms::kCancel,
         QMessageBox::Information},
    };
    for (const Case& c : cases) {
        QStringList shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Must be set up before MsgBox is called, as that returns only when the box is closed.
        whenModal<QMessageBox>([&](QMessageBox* box) {
            icon = box->icon();
            const auto buttons = box->buttons();
            std::vector<QAbstractButton*> ordered(buttons.begin(), buttons.end());
            // The list Qt gives is not in the order shown on the screen, so the buttons are sorted
            // by their place from left to right; the index to press counts in that order.
            std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            for (auto* b : ordered) shown << b->text();
            // Rejecting stands for the close box, which here answers the same as the cancel
            // button.
            if (c.press < 0)
                box->reject();
            else
                ordered[static_cast<std::size_t>(c.press)]->click();
        });
        EXPECT_EQ(forms::MsgBox("よろしいですか。", c.style, "家計簿"), c.answer) << c.style;
        EXPECT_EQ(shown, c.buttons) << c.style;
        EXPECT_EQ(icon, c.icon) << c.style;
    }
}

// Two ticks, no sooner than two intervals, and none once the timer is off.
// A loaded machine may be late with either: the wait for them has no bound
// but the test's own.
TEST_F(FormViews, TimersTickFromTheMessageLoopOnRealTime) {
    int ticks = 0;
    form->tmrClock.Tick.connect([&] {
        // The timer switches itself off at its second tick, from within its own handler.
        if (++ticks == 2) form->tmrClock.setEnabled(false);
    });
    form->tmrClock.setInterval(40);
    QElapsedTimer clock;
    // The clock starts before the timer is switched on, so the time measured cannot be shorter
    // than the two intervals.
    clock.start();
    form->tmrClock.setEnabled(true);
    ASSERT_TRUE(waitEvents([&] { return ticks == 2; }, 30000)) << ticks << " ticks";
    // A timer may run out up to a twentieth of its interval early.
    EXPECT_GE(clock.elapsed(), 76);
    // Waits longer than two further intervals, in which a timer still running would tick again.
    pump(100);
    EXPECT_EQ(ticks, 2);
}

TEST_F(FormViews, DoEventsRunsPendingInputAndTheHourglassFollowsTheScreen) {
    bool posted = false;
    // A timer of zero runs at the next turn of the event loop, so the flag shows that DoEvents
    // really turned it.
    QTimer::singleShot(0, [&] { posted = true; });
    forms::DoEvents();
    EXPECT_TRUE(posted);
    // Pointer 11 is the hourglass. Setting it changes only a value; the cursor follows at the next
    // DoEvents, and 0 takes it away again.
    forms::Screen().mousePointer = 11;
    forms::DoEvents();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    forms::Screen().mousePointer = 0;
    forms::DoEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FormViews, BusMessagesArriveThroughTheMessageLoop) {
    const std::string folder =
        (qEnvironmentVariable("LEDGRIX_TEST_TMP", QDir::tempPath()) + "/bus/").toStdString();
    // Removes what an earlier run may have left in the bus folder before listening there.
    QDir(QString::fromStdString(folder)).removeRecursively();
    sys::SocketBus listening(folder);
    std::vector<std::int32_t> received;
    ASSERT_TRUE(listening.listen([&](const sys::BusMessage& m) { received.push_back(m.wParam); }));
    // Ties the bus to Qt's event loop, so messages are handled while the test pumps.
    backend->watchBus(listening);
    // Another program broadcasts and waits until we have handled it.
    std::atomic<bool> sent = false;
    // The sender needs a thread of its own: broadcast waits for the listeners to answer, and this
    // thread must go on pumping in order to do so.
    std::thread other([&] {
        sys::SocketBus sender(folder);
        sender.broadcast(42, 3, 0);
        sent = true;
    });
    QElapsedTimer t;
    t.start();
    while (!sent && t.elapsed() < 5000) pump(10);
    // The thread uses variables of this test, so it must have ended before they go out of scope.
    other.join();
    EXPECT_EQ(received, (std::vector<std::int32_t>{3}));
    EXPECT_LT(t.elapsed(), 1500) << "the sender waited for its time-out";
}

TEST_F(FormViews, ElementsLoadedAtRunTimeGetViewsAndLoseThemWhenUnloaded) {
    forms::ControlArray<forms::Label> extra{*form, "lblExtra"};
    forms::Label& label = extra.add(1);
    label.move(240, 4700, 1200, 255);
    label.setCaption("追加");
    label.setVisible(true);
    // The element was added while the form was already shown, so its view must have been made at
    // that moment.
    ControlView* v = window->viewOf(label);
    ASSERT_NE(v, nullptr);
    // 240 / 15 = 16, 4700 / 15 = 313 with the rest dropped, 1200 / 15 = 80 and 255 / 15 = 17.
    EXPECT_EQ(v->geometry(), QRect(16, 313, 80, 17));
    EXPECT_TRUE(v->isVisible());
    // A guarded pointer turns null when the view is deleted, so the test can follow it past the
    // removal.
    QPointer<ControlView> guard(v);
    extra.remove(1);
    EXPECT_FALSE(guard->isVisible());
    // The view is hidden at once but deleted later. Deferred deletions are carried out here by
    // name, since otherwise they wait for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// ---- Key codes -----------------------------------------------------------------

// A katakana word a little wider than its button or label is set narrower
// to fit, never cut; a word far too wide stays as it is.
TEST(CaptionWrap, AWordSlightlyTooWideIsSetNarrower) {
    app();
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    const QString word = QStringLiteral("バックアップ");
    const int natural = QFontMetrics(font).horizontalAdvance(word);
    // Nine tenths of the natural width: too narrow as it stands, but near enough to be fitted by
    // setting the letters closer.
    const int width = natural * 9 / 10;
    const QFont fitted = fittedFont(QStringLiteral("バックアップ\nリカバリ"), font, width);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(word), width);
    // The fitted word must also stay on one line when it is wrapped, so the two functions have to
    // agree on the width.
    EXPECT_EQ(wrappedLines(word, QFontMetrics(fitted), width), QStringList{word});
    EXPECT_EQ(fittedFont(word, font, natural).stretch(), font.stretch());
    // At half the width the word cannot fit, and the face is not squeezed below 80 per cent for
    // it.
    EXPECT_GE(fittedFont(word, font, natural / 2).stretch(), 80);
}

// Captions wrap as Japanese is set: the pieces no line may split, and where
// a piece wider than a line is cut. A line ends between phrases (after a
// stop, a comma, a blank or a closing particle, where kanji and katakana
// meet) rather than inside a word, as long as a third of it is filled.
TEST(CaptionWrap, JapaneseLineBreakingRules) {
    app();
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    // One full-width character is the unit for the widths in the table, so the cases do not depend
    // on the pixel size.
    const int wide = metrics.horizontalAdvance(QStringLiteral("あ"));
    ASSERT_GT(wide, 0);
    // In the first case the stop may not begin a line, so it takes the character before it along
    // and leaves "で" alone. In "の見てくださいませんか" a break after "の" would fill 1 of 8 characters, less
    // than a third, so the line is cut at its full width.
    struct Case {
        const char* text;
        int chars;  // the width, in full-width characters
        QStringList lines;
    } cases[] = {
        {"です。ます", 2, {"で", "す。", "ます"}},
        // A caption that fits whole stays whole, its trailing blanks left out.
        {"です。ます", 5, {"です。ます"}},
        {"ます　\n収入 ", 2, {"ます", "収入"}},
        {"指定してください。", 8, {"指定してくださ", "い。"}},
        {"バックアップ／リカバリ", 7, {"バックアップ／", "リカバリ"}},
        {"ここでバックアップ", 6, {"ここで", "バックアップ"}},
        {"データファイル", 4, {"データファ", "イル"}},
        {"コーヒーとケーキ", 3, {"コーヒー", "と", "ケーキ"}},
        {"（税込）価格", 3, {"（税", "込）", "価格"}},
        {"ちょっと待って", 2, {"ちょっ", "と", "待っ", "て"}},
        {"「家計簿」を開く", 4, {"「家計", "簿」を", "開く"}},
        {"Backup data", 4, {"Backup", "data"}},
        {"一行目\n二行目", 10, {"一行目", "二行目"}},
        {"日付を指定してください。", 9, {"日付を", "指定してください。"}},
        {"入力し[登録]ボタンをクリックしてください。",
         12,
         {"入力し[登録]ボタンを", "クリックしてください。"}},
        {"必要が　ありますので", 6, {"必要が", "ありますので"}},
        {"設定エリアの口座名", 4, {"設定", "エリアの", "口座名"}},
        {"あいうえおかきくけこ", 6, {"あいうえおか", "きくけこ"}},
        {"ここを見る", 4, {"ここを", "見る"}},
        {"の見てくださいませんか", 8, {"の見てくださいま", "せんか"}},
        {"家計簿で使用する通常口座と資産口座の設定を行います。設定エリアの口座名・支店名などを入力"
         "し[登録]ボタンをクリックしてください。",
         14,
         {"家計簿で使用する通常口座と", "資産口座の設定を行います。", "設定エリアの口座名・",
          "支店名などを入力し[登録]", "ボタンを", "クリックしてください。"}},
        {"家計簿で使用するクレジットカードの設定を行います。　設定エリアのカード名",
         14,
         {"家計簿で使用する", "クレジットカードの設定を", "行います。　設定エリアの", "カード名"}},
        {"支出(光熱費や家賃など)の設定を行います。",
         12,
         {"支出(光熱費や家賃など)の", "設定を行います。"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrappedLines(QString::fromUtf8(c.text), metrics, c.chars * wide), c.lines)
            << c.text;
}

TEST(QtKeyMap, QtKeysBecomeTheOriginalKeyCodes) {
    // The modifiers are part of a case because the same Qt key can have two codes: 5 is 53 in the
    // main row and 101 on the keypad, and minus is 189 or 109. A key without a code gives 0.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        std::int16_t code;
    };
    const std::vector<Case> cases = {
        {Qt::Key_A, Qt::NoModifier, 65},         {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_5, Qt::NoModifier, 53},         {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Return, Qt::NoModifier, 13},    {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_F1, Qt::NoModifier, 112},       {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_Delete, Qt::NoModifier, 46},    {Qt::Key_PageDown, Qt::NoModifier, 34},
        {Qt::Key_Minus, Qt::NoModifier, 189},    {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9}, {Qt::Key_Shift, Qt::ShiftModifier, 16},
        {Qt::Key_Muhenkan, Qt::NoModifier, 29},  {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(keyCodeOf(c.key, c.mods), c.code) << c.key;
    // Shift counts 1, Ctrl 2 and Alt 4, so Shift with Alt is 5. The buttons add up in the same
    // way, left 1 and middle 4.
    EXPECT_EQ(shiftOf(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(buttonsOf(Qt::LeftButton | Qt::MiddleButton), 5);
}

}  // namespace
}  // namespace qtui
