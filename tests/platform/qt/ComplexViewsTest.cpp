/*
 * Drives a demo form holding a grid, a tree, tabs, a chart, file lists and a common dialog through
 * real Qt events, and checks both the runtime model and the pixels drawn. The fixture prepares a
 * folder on disk, shows the form over it, and hands out views by control. Tests send a click, a
 * key or a property change to a view or to the window, then compare model state, the order of
 * events raised, or a grabbed picture. The model measures in twips and the views in pixels, so the
 * tests divide by 15 to go from one to the other. Menus and dialogs that block are answered by
 * callbacks set up before they open.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <set>
#include <string>
#include <vector>

#include "platform/forms/FileLists.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/demo/ComplexDemoForm.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace qtui {
namespace {

using namespace qtui::testing;

// Holds the scratch folder and the event log that the tests share. The log stays empty until a
// test calls logGrid, so a test can bring the grid into its starting state first without recording
// it.
class ComplexViews : public ShownFormTest<demo::ComplexDemoForm> {
  protected:
    // The folder is emptied for each test, so pictures saved by an earlier one, such as grid.png,
    // cannot turn up in the file list. The picture and the sub-folder must exist before the form
    // is made, because its constructor is handed both paths.
    void SetUp() override {
        app();
        dir =
            qEnvironmentVariable("LEDGRIX_TEST_TMP", QDir::tempPath()) + QStringLiteral("/complex");
        QDir(dir).removeRecursively();
        QDir().mkpath(dir + QStringLiteral("/月次"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(QColor(0, 128, 0));
        image.save(dir + QStringLiteral("/mark.png"));
        showForm([this] {
            return std::make_unique<demo::ComplexDemoForm>((dir + "/mark.png").toStdString(),
                                                           dir.toStdString());
        });
    }

    QWidget* view(forms::Control& c) { return window->viewOf(c); }
    // The middle of a grid cell, in the grid view's pixels.
    QPoint cellCentre(std::int32_t r, std::int32_t c) {
        // cellRect answers in twips. A cell at left 1200 that is 900 wide has its middle at (1200
        // + 450) / 15 = pixel 110.
        const forms::CellBox b = form->grdList.cellRect(r, c);
        return {(b.left + b.width / 2) / 15, (b.top + b.height / 2) / 15};
    }
    // Records the names of the grid's events in the order they are raised; only KeyPressEdit adds
    // its argument, the character code. The handlers change nothing, so the by-reference arguments
    // go back to the grid as they came.
    void logGrid() {
        auto& g = form->grdList;
        g.MouseDown.connect([this](auto, auto, auto, auto) { events.push_back("MouseDown"); });
        g.MouseUp.connect([this](auto, auto, auto, auto) { events.push_back("MouseUp"); });
        g.Click.connect([this] { events.push_back("Click"); });
        g.BeforeRowColChange.connect(
            [this](auto, auto, auto, auto, auto&) { events.push_back("BeforeRowColChange"); });
        g.RowColChange.connect([this] { events.push_back("RowColChange"); });
        g.BeforeEdit.connect([this](auto, auto, auto&) { events.push_back("BeforeEdit"); });
        g.KeyPressEdit.connect([this](auto, auto, std::int16_t& k) {
            events.push_back("KeyPressEdit " + std::to_string(k));
        });
        g.ValidateEdit.connect([this](auto, auto, auto&) { events.push_back("ValidateEdit"); });
        g.AfterEdit.connect([this](auto, auto) { events.push_back("AfterEdit"); });
    }

    QString dir;
    std::vector<std::string> events;
};

TEST_F(ComplexViews, TheGridDrawsItsCellsWhereTheModelPlacesThem) {
    const QImage image = view(form->grdList)->grab().toImage();
    image.save(dir + QStringLiteral("/grid.png"));
    // Cell (3, 2) has its own back colour (0x00C0FFFF: light yellow).
    const QPoint coloured = cellCentre(3, 2) - QPoint(20, 0);
    // The model keeps colours as blue, green, red from the high byte down: 0x00C0FFFF has FF for
    // red in its low byte, FF for green and C0 for blue.
    EXPECT_EQ(QColor(image.pixel(coloured)), QColor(0xFF, 0xFF, 0xC0));
    // The fixed row is drawn in the fixed colour, and its captions are there.
    EXPECT_EQ(QColor(image.pixel(cellCentre(0, 3) + QPoint(30, 0))),
              qtColor(form->grdList.backColorFixed()));
    // Counts dark pixels inside the header cell, leaving out two pixels along each side so that
    // the cell's border lines do not pass for text.
    int dark = 0;
    const forms::CellBox header = form->grdList.cellRect(0, 1);
    for (int y = header.top / 15 + 2; y < (header.top + header.height) / 15 - 2; ++y)
        for (int x = header.left / 15 + 2; x < (header.left + header.width) / 15 - 2; ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 10) << "the caption 費目 is not drawn";
}

// Cells written with the grid's drawing off are not drawn one by one; the
// view shows all of them once drawing is back on. What moves the view itself
// (its place, its tip) takes effect at once.
TEST_F(ComplexViews, AGridChangedWithItsDrawingOffShowsAllOfItWhenDrawingIsBackOn) {
    auto& g = form->grdList;
    QWidget* v = view(g);
    // Counts paint events on their way to the view. It returns false so that the view still
    // receives them and really paints.
    struct PaintCount : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    v->installEventFilter(&paints);
    const QPoint at = cellCentre(3, 2) - QPoint(20, 0);
    g.setRedraw(false);
    pump();
    paints.count = 0;
    g.setRows(g.rows() + 2);
    // Red sits in the low byte here, so 0x0000FF is red and not blue, as the last check of the
    // test confirms.
    g.setCell(forms::CellProp::BackColor, 3, 2, 3, 2, 0x0000FF);  // red
    for (std::int32_t r = 1; r < g.rows(); ++r) g.setTextMatrix(r, 1, "書き換え");
    g.setToolTipText("一覧");
    // 150 twips are 10 pixels. The move may repaint the view, which is why the count is set back
    // to zero after the next pump and before the silent changes are tried.
    g.move(g.left() + 150, g.top());
    EXPECT_EQ(v->toolTip(), QStringLiteral("一覧"));
    EXPECT_EQ(v->x(), g.left() / 15);
    pump(30);
    paints.count = 0;
    // A scroll and a row height set to the value it already has are both requests to draw; neither
    // may reach the view while drawing is off.
    g.setTopRow(1);
    g.setRowHeight(1, g.rowHeight(1));
    pump(30);
    EXPECT_EQ(paints.count, 0);
    g.setRedraw(true);
    pump(30);
    EXPECT_GT(paints.count, 0);
    // The sampled point is in the view's own pixels, so it still lies in cell (3, 2) although the
    // view has moved and rows were added below.
    EXPECT_EQ(QColor(v->grab().toImage().pixel(at)), QColor(Qt::red));
}

// A drawing grid covers its whole face; with its drawing off it draws
// nothing, and the window's own ground shows there instead of a stale grid.
TEST_F(ComplexViews, AGridWithItsDrawingOffShowsTheWindowsGroundWhereItLies) {
    auto& g = form->grdList;
    QWidget* v = view(g);
    // The point is mapped to the window because the whole window is grabbed: a picture of the view
    // alone would not show what the window draws at that place.
    const QPoint at = v->mapTo(window, cellCentre(3, 2) - QPoint(20, 0));
    const QColor yellow(0xFF, 0xFF, 0xC0);
    const QColor ground = qtColor(form->backColor());
    // With equal colours the checks below would pass whether the grid was drawn or not.
    ASSERT_NE(yellow, ground);
    const auto shown = [&] { return QColor(window->grab().toImage().pixel(at)); };
    EXPECT_EQ(shown(), yellow);
    g.setRedraw(false);
    pump();
    EXPECT_EQ(shown(), ground);
    g.setRedraw(true);
    pump();
    EXPECT_EQ(shown(), yellow);
}

TEST_F(ComplexViews, AClickOnACellMovesTheCursorInTheRuntimesOrder) {
    // Focus is given before the log is connected, so the list holds only what the click itself
    // raises. The cursor moves between MouseDown and MouseUp, and Click comes last.
    form->grdList.setFocus();
    logGrid();
    click(view(form->grdList), cellCentre(4, 2));
    EXPECT_EQ(form->grdList.row(), 4);
    EXPECT_EQ(form->grdList.col(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"MouseDown", "BeforeRowColChange", "RowColChange",
                                                "MouseUp", "Click"}));
}

TEST_F(ComplexViews, TypingInTheGridOpensTheEditorAndEnterCommitsIt) {
    form->grdList.setFocus();
    form->grdList.select(2, 3);
    logGrid();
    // The key both opens the editor and becomes its first character: the text is "5", and
    // KeyPressEdit reports 53, the code of that character.
    press(window, Qt::Key_5, QStringLiteral("5"));
    EXPECT_TRUE(form->grdList.isEditing());
    EXPECT_EQ(form->grdList.editText(), "5");
    press(window, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(form->grdList.isEditing());
    EXPECT_EQ(form->grdList.textMatrix(2, 3), "5");
    // Stops the test before it indexes a log that is too short. ValidateEdit and AfterEdit are
    // only looked for, not tied to a position.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "BeforeEdit");
    EXPECT_EQ(events[1], "KeyPressEdit 53");
    EXPECT_NE(std::find(events.begin(), events.end(), "ValidateEdit"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "AfterEdit"), events.end());
}

TEST_F(ComplexViews, CtrlHomeAndCtrlEndGoToTheFirstAndLastRow) {
    auto& g = form->grdList;
    g.setFocus();
    g.select(5, 2);
    // With Ctrl the cursor changes row and keeps its column; End alone, further down, goes to the
    // last column. Rows count from zero, so the last is rows() - 1, and Ctrl+Home stops at the
    // first row below the fixed ones.
    press(window, Qt::Key_End, {}, Qt::ControlModifier);
    EXPECT_EQ(g.row(), g.rows() - 1);
    EXPECT_EQ(g.col(), 2);
    press(window, Qt::Key_Home, {}, Qt::ControlModifier);
    EXPECT_EQ(g.row(), g.fixedRows());
    EXPECT_EQ(g.col(), 2);
    press(window, Qt::Key_End);
    EXPECT_EQ(g.col(), g.cols() - 1);
}

TEST_F(ComplexViews, DraggingAColumnBorderResizesTheColumnThroughTheGrid) {
    int before = 0, after = 0;
    form->grdList.BeforeUserResize.connect([&](auto, auto, auto&) { ++before; });
    form->grdList.AfterUserResize.connect([&](auto, auto) { ++after; });
    QWidget* grid = view(form->grdList);
    const forms::CellBox b = form->grdList.cellRect(0, 1);
    // The right border of column 1, at half the height of the header row, is where the drag takes
    // hold.
    const QPoint edge((b.left + b.width) / 15, (b.top + b.height / 2) / 15);
    mouse(grid, QEvent::MouseButtonPress, edge);
    mouse(grid, QEvent::MouseMove, edge + QPoint(20, 0), Qt::LeftButton);
    mouse(grid, QEvent::MouseButtonRelease, edge + QPoint(20, 0));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // The drag covers 20 pixels, which are 20 * 15 = 300 twips, so the column goes from 1200 to
    // 1500.
    EXPECT_EQ(form->grdList.colWidth(1), 1200 + 20 * 15);
}

// Where a cell's text is inked: its bounding box in the grid's picture.
QRect inkOf(const QImage& image, const forms::CellBox& b) {
    // Starts as a null rectangle; uniting it with the first dark pixel gives that pixel alone, and
    // later ones widen it. With no dark pixel it stays empty, which callers check before they use
    // its edges.
    QRect ink;
    for (int y = b.top / 15 + 1; y < (b.top + b.height) / 15 - 1; ++y)
        for (int x = b.left / 15; x < (b.left + b.width) / 15 - 1; ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}

// A figure is never cut on the left to fit its cell: it shrinks, and where
// even the smallest face is too wide the cell shows "#" instead.
TEST_F(ComplexViews, AFigureWiderThanItsCellIsShownWholeOrAsHashes) {
    auto& g = form->grdList;
    // 900 twips leave a column of 60 pixels. Row 9 holds a short figure that serves as the measure
    // for the text height of the longer ones.
    g.setColWidth(2, 900);
    g.setTextMatrix(6, 2, "123,456,789");
    g.setTextMatrix(7, 2, "-123,456,789");
    g.setTextMatrix(8, 2, "12,345,678,901,234,567");
    g.setTextMatrix(9, 2, "1,230");
    pump();
    const QImage image = view(g)->grab().toImage();
    image.save(dir + QStringLiteral("/grid-figures.png"));
    const QRect normal = inkOf(image, g.cellRect(9, 2));
    ASSERT_FALSE(normal.isEmpty());
    for (int r : {6, 7, 8}) {
        const forms::CellBox b = g.cellRect(r, 2);
        const QRect ink = inkOf(image, b);
        // An empty rectangle would make the margin check below meaningless.
        ASSERT_FALSE(ink.isEmpty()) << "row " << r;
        // A blank margin stays at the left: nothing ran past the cell's edge.
        EXPECT_GT(ink.left(), b.left / 15 + 2) << "row " << r;
    }
    // The nine digits, with or without their sign, are drawn in a smaller
    // face than the four.
    for (int r : {6, 7}) EXPECT_LT(inkOf(image, g.cellRect(r, 2)).height(), normal.height());
}

TEST_F(ComplexViews, TheScrollBarArrowScrollsTheGrid) {
    std::vector<std::int32_t> tops;
    form->grdList.AfterScroll.connect(
        [&](auto, auto, std::int32_t top, auto) { tops.push_back(top); });
    QWidget* grid = view(form->grdList);
    const int barRight = grid->width() - 3;
    const int bottom = grid->height() - 3;
    // Nine pixels in from the right and bottom edges lies the bar's lower arrow. One click brings
    // the top row to 2 and raises AfterScroll once, with that row.
    click(grid, {barRight - 6, bottom - 6});
    EXPECT_EQ(form->grdList.topRow(), 2);
    EXPECT_EQ(tops, (std::vector<std::int32_t>{2}));
}

TEST_F(ComplexViews, TreeClicksSelectNodesAndOpenThem) {
    std::vector<std::string> got;
    form->tvwItems.NodeClick.connect(
        [&](forms::TreeNode* n) { got.push_back("click " + n->key()); });
    form->tvwItems.Expand.connect([&](forms::TreeNode* n) { got.push_back("expand " + n->key()); });
    QWidget* tree = view(form->tvwItems);
    // Tree rows are of equal height, so the middle of row n, counted from zero, is at row * n +
    // row / 2.
    const int row = forms::TreeView::kRowTwips / 15;
    // Rows: 費目一覧, 食費, 主食, 副食, 住居費; the text follows the image.
    const int sideText =
        (form->tvwItems.imageLeft(form->tvwItems.node("side")) + form->tvwItems.imageWidthTwips()) /
            15 +
        10;
    click(tree, {sideText, row * 3 + row / 2});
    EXPECT_EQ(form->tvwItems.selectedItem(), form->tvwItems.node("side"));
    // The expander lies half an indentation to the left of the node's image. A click there opens
    // the node without a NodeClick, so the log has no "click home".
    const int homeExpander =
        (form->tvwItems.imageLeft(form->tvwItems.node("home")) - form->tvwItems.indentation() / 2) /
        15;
    click(tree, {homeExpander, row * 4 + row / 2});
    EXPECT_TRUE(form->tvwItems.node("home")->expanded());
    EXPECT_EQ(got, (std::vector<std::string>{"click side", "expand home"}));
}

TEST_F(ComplexViews, AClickOnATabChangesItAndReportsThePreviousOne) {
    std::vector<int> previous;
    form->tabPages.Click.connect([&](std::int16_t p) { previous.push_back(p); });
    QWidget* tabs = view(form->tabPages);
    QWidget* chart = view(form->chtMonth);
    EXPECT_EQ(chart->parentWidget(), tabs);
    EXPECT_TRUE(chart->isVisible());
    // Halfway across the strip lies the second tab. Click carries the tab that was left, 0, while
    // tab() already answers 1.
    click(tabs, {tabs->width() / 2, 8});
    EXPECT_EQ(form->tabPages.tab(), 1);
    EXPECT_EQ(previous, (std::vector<int>{0}));
    EXPECT_FALSE(chart->isVisible()) << "the chart is on the first tab's panel";
}

TEST_F(ComplexViews, TheChartIsPaintedFromItsDisplayList) {
    const QImage image = view(form->chtMonth)->grab().toImage();
    std::set<QRgb> saturated;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            // Every second pixel is sampled. Greys, white and black have little or no saturation,
            // so axes, text and ground drop out and the distinct strong colours remain.
            const QColor c(image.pixel(x, y));
            if (c.saturation() > 150) saturated.insert(c.rgb());
        }
    EXPECT_GE(saturated.size(), 4u) << "the four bars are not drawn in their colours";
}

TEST_F(ComplexViews, FileListsShowTheFolderAndItsFiles) {
    form->filFiles.setPattern("*.png");
    // SetUp wrote just one PNG, so the pattern must leave one entry; the click then falls within
    // the first row.
    ASSERT_EQ(form->filFiles.listCount(), 1);
    click(view(form->filFiles), {20, 2 + 6});
    EXPECT_EQ(form->filFiles.listIndex(), 0);
    EXPECT_EQ(form->filFiles.fileName(), "mark.png");
}

TEST_F(ComplexViews, TheDriveListDropsItsDrivesAndTheChoiceIsTheUsers) {
    const std::string root = dir.toStdString() + "/";
    const std::string month = root + "月次/";
    forms::setDriveRoots({root, month});
    // The drive is set before Change is connected, so the count covers only the user's choice.
    form->drvDrive.setDrive(root);
    int changes = 0;
    form->drvDrive.Change.connect([&] { ++changes; });
    QStringList offered;
    // The timer is started before the click so that it runs while the menu is up; the checks after
    // the click need its results.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (const QAction* action : menu->actions()) offered << action->text();
        // Entry 1 is the second root. Triggering an action does not close its menu, hence the
        // explicit close.
        menu->actions().at(1)->trigger();
        menu->close();
    });
    click(view(form->drvDrive));
    // The roots are shared by the whole program, so they are set back for the tests that follow.
    forms::setDriveRoots({});
    EXPECT_EQ(offered, (QStringList{QString::fromStdString(root), QString::fromStdString(month)}));
    EXPECT_EQ(form->drvDrive.drive(), month);
    EXPECT_EQ(changes, 1);
}

TEST_F(ComplexViews, TheOpenDialogAnswersTheCommonDialog) {
    form->cdlFile.setFilter("画像(*.png)|*.png|すべて(*.*)|*.*");
    form->cdlFile.setInitDir(dir.toStdString());
    QString title;
    QStringList filters;
    // The answer must be arranged first, because showOpen does not return until the dialog is
    // closed.
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        // Typed, as the folder's listing fills in behind the dialog's back.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("mark.png"));
        // done is protected in QFileDialog but public in QDialog, and virtual, so the call through
        // the base still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    EXPECT_EQ(form->cdlFile.showOpen(), 0);
    EXPECT_EQ(form->cdlFile.fileName(), (dir + QStringLiteral("/mark.png")).toStdString());
    EXPECT_EQ(title, QStringLiteral("ファイルを開く"));
    // Each "label|pattern" pair becomes Qt's "label (pattern)"; the label's own brackets are kept,
    // so the pattern shows twice.
    EXPECT_EQ(filters, (QStringList{QStringLiteral("画像(*.png) (*.png)"),
                                    QStringLiteral("すべて(*.*) (*.*)")}));

    // With this on, a cancelled dialog answers with an error number instead of zero.
    form->cdlFile.setCancelError(true);
    whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(form->cdlFile.showSave(), forms::kCancelErrorNumber);
}

}  // namespace
}  // namespace qtui
