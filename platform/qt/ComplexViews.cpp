/*
 * Shows the grid, the tree, the tab control, the chart and the drive, folder and file lists as Qt
 * widgets. makeComplexView picks the view class by the control's dynamic type. Each view holds a
 * reference to its control and reads it again at every paint, keeping only display state of its
 * own such as a column drag, the caret or the first row shown. Mouse input is turned into calls on
 * the control, and alive() and acceptsInput are asked again after steps that can run other code,
 * because the control may be gone or blocked by then.
 */
#include "platform/qt/ComplexViews.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <vector>

#include "platform/forms/Chart.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Input.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/TreeView.h"
#include "platform/qt/ListPainter.h"
#include "platform/qt/ViewSupport.h"

namespace qtui {

namespace {

QColor systemQColor(int index) {
    return qtColor(draw::systemColor(index));
}

int pxOf(std::int32_t twips) {
    return toPx(twips);
}

// A vertical or horizontal scroll bar of the view's own, painted by the style.
QStyleOptionSlider scrollBarOption(const QWidget* w, Qt::Orientation o, QRect r, int max, int value,
                                   int page) {
    QStyleOptionSlider bar;
    bar.initFrom(w);
    // The bar's rectangle starts at the origin, not at its place in the view. Painting therefore
    // passes the top-left corner separately, and hit tests subtract it from the mouse position
    // first.
    bar.rect = QRect(QPoint(0, 0), r.size());
    bar.orientation = o;
    bar.minimum = 0;
    // The caller's maximum is negative when a page holds more than there is to scroll. Raising it
    // to 0 also keeps the clamp in the next line valid, since its upper bound may not lie below
    // its lower one.
    bar.maximum = std::max(0, max);
    bar.sliderPosition = bar.sliderValue = std::clamp(value, 0, bar.maximum);
    bar.singleStep = 1;
    bar.pageStep = std::max(1, page);
    bar.subControls = QStyle::SC_All;
    if (o == Qt::Horizontal) bar.state |= QStyle::State_Horizontal;
    return bar;
}

void paintBar(QPainter& p, const QWidget* w, const QStyleOptionSlider& bar, QRect at) {
    paintScrollBar(p, w, bar, at.topLeft());
}

// ---- Flex grid -----------------------------------------------------------------

// The grid drawn by itself: cells, fixed rows and columns, colours, check boxes,
// the selection, the in-place editor and the scroll bars. Clicks and keys go
// through the runtime, which moves the cursor and opens the editor; the user's
// scrolling and column resizing are the grid's own user actions.
class GridView : public ControlView {
  public:
    GridView(forms::FlexGrid& grid, QWidget* parent) : ControlView(grid, parent), grid_(grid) {}
    QRect caretRect() const override { return caret_; }
    // A grid that draws covers each of its pixels, so the window need not
    // draw its own ground and what lies below first; one whose drawing is off
    // shows what lies below, as before.
    void sync() override {
        if (alive()) setAttribute(Qt::WA_OpaquePaintEvent, grid_.redraw());
        ControlView::sync();
    }

  protected:
    void paint(QPainter& p) override {
        if (!grid_.redraw()) return;
        const QColor ground = qtColor(grid_.backColor());
        p.fillRect(rect(), ground);
        p.setFont(modelFont());
        const QRect client = clientRect();
        p.save();
        // The clip keeps a cell that runs past the client area off the scroll bars and the border.
        // The editor and the drag line are drawn under the same clip, the bars and the border
        // after it is lifted.
        p.setClipRect(client);
        // With no scrolled row or column under the fixed ones the cells tile
        // the client once each, so a cell of the ground's colour stands on
        // the ground already: filling it again wrote every pixel of the grid
        // twice.
        const bool tiled =
            grid_.topRow() >= grid_.fixedRows() && grid_.leftCol() >= grid_.fixedCols();
        for (std::int32_t r : shownRows())
            for (std::int32_t c : shownCols()) paintCell(p, r, c, tiled ? &ground : nullptr);
        paintEditor(p);
        if (dragColumn_ >= 0) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawLine(dragX_, client.top(), dragX_, client.bottom());
        }
        p.restore();
        if (vertical())
            verticalBarDrawn_.paint(p, this, verticalBar(), verticalBarRect().topLeft());
        if (horizontal())
            horizontalBarDrawn_.paint(p, this, horizontalBar(), horizontalBarRect().topLeft());
        sunkenBorder(p, rect().adjusted(0, 0, -1, -1));
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (!alive()) return;
        const QPoint pos = e->position().toPoint();
        if (e->button() == Qt::LeftButton && (onBar(pos) || resizeEdge(pos) >= 0)) {
            // A press on a bar or a column edge moves the focus to the grid first, as a press on a
            // cell would. When the focus is refused and the grid does not have it already, the
            // press does nothing.
            if (!forms::input::focus(grid_) && !grid_.hasFocus()) return;
            // The place is looked up again because moving the focus can change the grid. If the
            // point is now on neither a bar nor an edge, resizeEdge gives -1, which means no drag.
            if (onBar(pos))
                scrollBarPress(pos);
            else {
                dragColumn_ = resizeEdge(pos);
                dragX_ = pos.x();
            }
            inputDelivered();
            return;
        }
        ControlView::mousePressEvent(e);
    }
    // Quick presses on a scroll bar each scroll; none is a double click on
    // the grid, which would start an entry on its current cell.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (alive() && e->button() == Qt::LeftButton && onBar(e->position().toPoint())) {
            mousePressEvent(e);
            return;
        }
        ControlView::mouseDoubleClickEvent(e);
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        if (!alive()) return;
        const QPoint pos = e->position().toPoint();
        if (dragColumn_ >= 0) {
            // During a drag only the dotted line follows the mouse. The column keeps its width
            // until the button is released, so the cells are not laid out again at each move.
            dragX_ = pos.x();
            update();
            return;
        }
        if (resizeEdge(pos) >= 0)
            setCursor(Qt::SplitHCursor);
        else
            unsetCursor();
        ControlView::mouseMoveEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!alive()) return;
        if (dragColumn_ >= 0) {
            // The drag ends before the grid is told, so a repaint or an event caused by the new
            // width finds no drag in progress.
            const std::int32_t c = dragColumn_;
            dragColumn_ = -1;
            const forms::CellBox box = grid_.cellRect(0, c);
            // The new width runs from the column's left edge to the line. With the edge at pixel
            // 40 and the line at 100 it is 60 pixels, turned into twips; a line left of the edge
            // gives 0, never a negative width.
            const int left = pxOf(box.left);
            if (forms::runtime().acceptsInput(grid_))
                grid_.userResizeColumn(c, std::max(0, dragX_ - left) * kTwipsPerPixel);
            update();
            inputDelivered();
            return;
        }
        ControlView::mouseReleaseEvent(e);
    }

    void wheel(int steps) override {
        // Each step moves three rows, and the first scrolled row never goes above the fixed ones.
        // With one fixed row, top row 10 and -4 steps, 10 - 12 = -2 becomes 1.
        grid_.userScroll(std::max(grid_.fixedRows(), grid_.topRow() + steps * 3), grid_.leftCol());
    }

  private:
    int border() const { return pxOf(forms::FlexGrid::kBorderTwips); }
    int barPx() const { return pxOf(forms::FlexGrid::kScrollBarTwips); }
    std::int32_t totalWidth() const {
        std::int32_t w = 0;
        // Sums every column, scrolled out of view or not, because horizontal() must know whether
        // the whole grid fits. It must not depend on leftCol, or the bar would come and go while
        // scrolling.
        for (std::int32_t c = 0; c < grid_.cols(); ++c) w += grid_.model().colWidth(c);
        return w;
    }
    std::int64_t totalHeight() const { return grid_.model().totalRowHeight(); }
    // The same rule as the grid's own client size.
    bool vertical() const {
        // Each bar is decided from the full size inside the border, without taking off the other
        // bar's thickness. Neither answer depends on the other or on clientRect, which itself
        // calls both; using clientRect here would recurse without end.
        return (grid_.scrollBars() & forms::kScrollVertical) &&
               totalHeight() > grid_.height() - 2 * forms::FlexGrid::kBorderTwips;
    }
    bool horizontal() const {
        return (grid_.scrollBars() & forms::kScrollHorizontal) &&
               totalWidth() > grid_.width() - 2 * forms::FlexGrid::kBorderTwips;
    }
    QRect clientRect() const {
        return rect().adjusted(border(), border(), -border() - (vertical() ? barPx() : 0),
                               -border() - (horizontal() ? barPx() : 0));
    }
    QRect verticalBarRect() const {
        const QRect c = clientRect();
        // QRect's right() is the last pixel inside the client area, so the bar starts one pixel
        // further on. The horizontal bar does the same with bottom(). Both bars are as long as the
        // client area, which leaves the corner between them free.
        return {c.right() + 1, c.top(), barPx(), c.height()};
    }
    QRect horizontalBarRect() const {
        const QRect c = clientRect();
        return {c.left(), c.bottom() + 1, c.width(), barPx()};
    }
    QStyleOptionSlider verticalBar() const {
        // The bar counts scrolled rows only. With 101 rows, one of them fixed, and rows 11 to 30
        // in view, there are 100 rows to scroll and a page of 20, so the bar runs from 0 to 80 and
        // stands at 10.
        const int scrollable = grid_.rows() - grid_.fixedRows();
        const int page = std::max(1, grid_.bottomRow() - grid_.topRow() + 1);
        return scrollBarOption(this, Qt::Vertical, verticalBarRect(), scrollable - page,
                               grid_.topRow() - grid_.fixedRows(), page);
    }
    QStyleOptionSlider horizontalBar() const {
        // Counts columns as verticalBar counts rows, whatever their widths: a wide column moves
        // the handle as far as a narrow one.
        const int scrollable = grid_.cols() - grid_.fixedCols();
        const int page = std::max(1, grid_.rightCol() - grid_.leftCol() + 1);
        return scrollBarOption(this, Qt::Horizontal, horizontalBarRect(), scrollable - page,
                               grid_.leftCol() - grid_.fixedCols(), page);
    }
    bool onBar(QPoint pos) const {
        return (vertical() && verticalBarRect().contains(pos)) ||
               (horizontal() && horizontalBarRect().contains(pos));
    }
    void scrollBarPress(QPoint pos) {
        const bool v = vertical() && verticalBarRect().contains(pos);
        const QRect at = v ? verticalBarRect() : horizontalBarRect();
        QStyleOptionSlider bar = v ? verticalBar() : horizontalBar();
        // The style decides which part lies under the point, using the same option the bar is
        // painted from, so arrows and page areas match what is seen. A press on the handle itself
        // gives no step and leaves the grid where it is.
        const auto part =
            style()->hitTestComplexControl(QStyle::CC_ScrollBar, &bar, pos - at.topLeft(), this);
        int step = 0;
        if (part == QStyle::SC_ScrollBarSubLine) step = -1;
        if (part == QStyle::SC_ScrollBarAddLine) step = 1;
        if (part == QStyle::SC_ScrollBarSubPage) step = -bar.pageStep;
        if (part == QStyle::SC_ScrollBarAddPage) step = bar.pageStep;
        if (step == 0) return;
        // The upper bound is at least the number of fixed rows or columns. In a grid with one row
        // that is fixed, rows - 1 is 0 and lies below the lower bound 1, and std::clamp requires
        // its bounds in order.
        if (v)
            grid_.userScroll(std::clamp(grid_.topRow() + step, grid_.fixedRows(),
                                        std::max(grid_.fixedRows(), grid_.rows() - 1)),
                             grid_.leftCol());
        else
            grid_.userScroll(grid_.topRow(),
                             std::clamp(grid_.leftCol() + step, grid_.fixedCols(),
                                        std::max(grid_.fixedCols(), grid_.cols() - 1)));
    }
    // The column whose right border is under a point of the fixed rows, when
    // the user may resize columns; -1 otherwise.
    std::int32_t resizeEdge(QPoint pos) const {
        if (!(grid_.allowUserResizing() & forms::kResizeColumns)) return -1;
        const float y = toTwips(pos.y());
        const std::int32_t r = grid_.rowAt(y);
        if (r < 0 || r >= grid_.fixedRows()) return -1;
        for (std::int32_t c : shownCols()) {
            const forms::CellBox box = grid_.cellRect(r, c);
            // A column of no width is passed over, since its right edge lies on that of the column
            // before it. The drag then goes to the column the user can see.
            if (box.width <= 0) continue;
            // Two pixels to either side of the edge count, so the target is five pixels wide.
            // Where the edges of narrow columns lie closer than that, the first in drawing order
            // is taken.
            if (std::abs(pxOf(box.left + box.width) - pos.x()) <= 2) return c;
        }
        return -1;
    }

    std::vector<std::int32_t> shownRows() const {
        std::vector<std::int32_t> rows;
        // Fixed rows come first whatever the scroll position, then the rows from topRow on. A top
        // row that lies inside the fixed ones is listed twice; paint checks for this before it
        // lets cells skip their fill.
        for (std::int32_t r = 0; r < grid_.fixedRows() && r < grid_.rows(); ++r) rows.push_back(r);
        const int bottom = clientRect().bottom();
        for (std::int32_t r = grid_.topRow(); r < grid_.rows(); ++r) {
            // The test is on the row's top edge, so a row that is only partly in view is still
            // drawn and cut by the clip. The loop stops at the first row below the client area and
            // does not visit the rest of a long grid.
            if (pxOf(grid_.cellRect(r, 0).top) > bottom) break;
            rows.push_back(r);
        }
        return rows;
    }
    std::vector<std::int32_t> shownCols() const {
        std::vector<std::int32_t> cols;
        for (std::int32_t c = 0; c < grid_.fixedCols() && c < grid_.cols(); ++c) cols.push_back(c);
        const int right = clientRect().right();
        // Works as shownRows does, with row 0 standing for the whole column, because only the left
        // edge matters here.
        for (std::int32_t c = grid_.leftCol(); c < grid_.cols(); ++c) {
            if (pxOf(grid_.cellRect(0, c).left) > right) break;
            cols.push_back(c);
        }
        return cols;
    }

    QRect cellPx(std::int32_t r, std::int32_t c) const {
        const forms::CellBox b = grid_.cellRect(r, c);
        // Both edges are converted to pixels and the size is their difference. Converting the
        // width by itself could round differently from the next cell's left edge and leave a gap
        // or an overlap between neighbours.
        const int x0 = pxOf(b.left), y0 = pxOf(b.top);
        int x1 = pxOf(b.left + b.width), y1 = pxOf(b.top + b.height);
        // The last column is stretched to the client's right edge when the grid asks for it. The
        // maximum means it can only grow, so a column that already runs past the edge keeps its
        // width.
        if (grid_.extendLastCol() && c == grid_.cols() - 1)
            x1 = std::max(x1, clientRect().right() + 1);
        return {x0, y0, x1 - x0, y1 - y0};
    }

    bool highlighted(std::int32_t r, std::int32_t c) const {
        const int mode = grid_.highLight();
        if (mode == forms::kHighLightNever) return false;
        if (mode == forms::kHighLightWithFocus && !modelFocused()) return false;
        const int sel = grid_.selectionMode();
        // The current cell keeps the cell colours inside a selection, so it
        // shows where typing goes (with the focus mark while the grid has the
        // keys); a whole-row selection highlights the row as one.
        const bool current = r == grid_.row() && c == grid_.col();
        // In list-box mode rows are chosen one by one, so the grid is asked about each row and the
        // range between row and rowSel is not used.
        if (sel == forms::kSelListBox) return grid_.isSelected(r) && !current;
        // The selection may run upwards or to the left, so the ends are put in order first. With
        // the cursor at row 5, column 2 and the other end at row 3, column 1, the cells of rows 3
        // to 5 in columns 1 and 2 are highlighted, except the cursor's own.
        const std::int32_t r1 = std::min(grid_.row(), grid_.rowSel());
        const std::int32_t r2 = std::max(grid_.row(), grid_.rowSel());
        if (r < r1 || r > r2) return false;
        if (sel == forms::kSelByRow) return true;
        const std::int32_t c1 = std::min(grid_.col(), grid_.colSel());
        const std::int32_t c2 = std::max(grid_.col(), grid_.colSel());
        if (c < c1 || c > c2) return false;
        return !current;
    }

    int alignmentOf(std::int32_t r, std::int32_t c, const QString& text) const {
        switch (grid_.model().effectiveAlignment(r, c, grid_.fixedRows(), grid_.fixedCols())) {
            case forms::kGridAlignLeft:
                return Qt::AlignLeft;
            case forms::kGridAlignCenter:
                return Qt::AlignHCenter;
            case forms::kGridAlignRight:
                return Qt::AlignRight;
            default:
                // General: numbers to the right, words to the left.
                return readsAsNumber(text) ? Qt::AlignRight : Qt::AlignLeft;
        }
    }

    // ground: the colour the cell's box already shows, if it shows only that.
    void paintCell(QPainter& p, std::int32_t r, std::int32_t c, const QColor* ground) {
        const QRect box = cellPx(r, c);
        // A hidden row or column has no size. Returning here also keeps its text and grid lines
        // from being drawn over its neighbour.
        if (box.width() <= 0 || box.height() <= 0) return;
        const bool fixed = r < grid_.fixedRows() || c < grid_.fixedCols();
        const forms::CellFormat& format = grid_.model().format(r, c);
        // Later choices override earlier ones: the grid's colours, then the cell's own format,
        // then the highlight. A disabled grid changes only the text colour, whatever was picked
        // before. Fixed cells take no highlight, even when they lie in the selected range.
        QColor back = fixed ? qtColor(grid_.backColorFixed()) : qtColor(grid_.backColor());
        QColor fore = fixed ? systemQColor(draw::kButtonText) : qtColor(grid_.foreColor());
        if (format.backColor) back = qtColor(format.backColor);
        if (format.foreColor) fore = qtColor(format.foreColor);
        if (!fixed && highlighted(r, c)) {
            back = palette().color(QPalette::Highlight);
            fore = palette().color(QPalette::HighlightedText);
        }
        if (!modelEnabled()) fore = systemQColor(draw::kGrayText);
        // The fill is left out only for an opaque colour equal to the ground. A translucent one
        // has to be painted, because another layer of it changes the result.
        if (ground == nullptr || back != *ground || back.alpha() != 255) p.fillRect(box, back);
        if (grid_.gridLines() != 0) {
            // The right and bottom edges' pixels, as a one-pixel pen drew
            // them from corner to corner, without stroking a line.
            const QColor line =
                fixed ? systemQColor(draw::kButtonShadow) : QColor(0xC0, 0xC0, 0xC0);
            p.fillRect(QRect(box.right(), box.top(), 1, box.height()), line);
            p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), line);
        }
        // The right side gives up one pixel more than the left, for the grid line drawn on the
        // cell's last pixel column.
        QRect textBox = box.adjusted(2, 0, -3, 0);
        if (format.checked == forms::kCellChecked || format.checked == forms::kCellUnchecked) {
            const int side = 13;
            const int boxWidth = pxOf(forms::FlexGrid::kCheckBoxTwips);
            QStyleOptionButton check;
            check.initFrom(this);
            // The mark is centred in the check box area and in the row's height. In a row 19
            // pixels high, (19 - 13) / 2 leaves 3 pixels above it.
            check.rect = QRect(box.left() + (boxWidth - side) / 2,
                               box.top() + (box.height() - side) / 2, side, side);
            check.state &= ~(QStyle::State_On | QStyle::State_Off);
            check.state |=
                format.checked == forms::kCellChecked ? QStyle::State_On : QStyle::State_Off;
            if (!modelEnabled()) check.state &= ~QStyle::State_Enabled;
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, &p, this);
            // The text of a cell with a check box starts after the box area, so the two never
            // overlap, and a figure is fitted to the narrower space that is left.
            textBox.setLeft(box.left() + boxWidth + 2);
        }
        const QString text = qs(grid_.model().text(r, c));
        if (!text.isEmpty()) {
            p.setPen(fore);
            if (figureText(text)) {
                paintFigure(p, textBox, alignmentOf(r, c, text), text);
            } else {
                drawLineText(p, textBox, alignmentOf(r, c, text) | Qt::AlignVCenter, text);
            }
        }
        // The mark is left out while the grid is editing, because the editor is drawn over this
        // same cell afterwards and has a frame and a caret of its own.
        if (!fixed && r == grid_.row() && c == grid_.col() && modelFocused() &&
            !grid_.isEditing()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The runtime moves the focus, so Qt never learns that keys did and
            // the style would leave the frame out.
            focus.state |= QStyle::State_KeyboardFocusChange;
            focus.rect = box.adjusted(1, 1, -1, -1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }

    // A figure is never shown cut: one wider than its cell is drawn whole in a
    // smaller, then also a narrower face, and when even the narrowest is too
    // wide the cell shows a fill of "#", as a spreadsheet does; a shorter
    // number would read as a different amount.
    void paintFigure(QPainter& p, const QRect& box, int alignment, const QString& text) {
        const QFont normal = p.font();
        QFont font = normal;
        int wide = textWidth(font, text);
        const auto tryFace = [&] { wide = textWidth(font, text); };
        // The size may fall to three fifths of the normal one but not below 6. From 12 pixels, 12
        // * 3 / 5 gives 7, so the sizes 11 down to 7 are tried, each measured again.
        const int smallest = std::max(6, font.pixelSize() * 3 / 5);
        while (wide > box.width() && font.pixelSize() > smallest) {
            font.setPixelSize(font.pixelSize() - 1);
            tryFace();
        }
        // Narrowing starts only if the smallest size is still too wide, and keeps that size. It
        // goes from 95 to 60 percent in steps of 5 and stops at the first width that fits.
        for (int stretch = 95; wide > box.width() && stretch >= 60; stretch -= 5) {
            font.setStretch(stretch);
            tryFace();
        }
        QString shown = text;
        if (wide > box.width()) {
            // The fill is drawn in the normal face, not the shrunken one. A box 40 pixels wide
            // with a "#" of 7 gives 5 of them; at least one is drawn however narrow the box, so
            // the cell does not look empty.
            font = normal;
            const int hash = std::max(1, textWidth(font, QStringLiteral("#")));
            shown = QString(std::max(1, box.width() / hash), QLatin1Char('#'));
        }
        p.setFont(font);
        drawLineText(p, box, alignment | Qt::AlignVCenter, shown);
        // The painter is shared by all cells, and the next one expects the normal font.
        p.setFont(normal);
    }

    void paintEditor(QPainter& p) {
        // Cleared before the test, so that caretRect() gives an empty rectangle once editing has
        // ended and not the last place of the caret.
        caret_ = {};
        if (!grid_.isEditing()) return;
        const QRect box = cellPx(grid_.row(), grid_.col());
        p.fillRect(box, systemQColor(draw::kWindowBackground));
        p.setPen(systemQColor(draw::kWindowFrame));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        // Text still being composed is shown at the end of the entry although the grid does not
        // hold it yet. While there is some, the entry is not drawn as chosen.
        const QString text = qs(grid_.editText()) + preedit_;
        const QRect inner = box.adjusted(2, 0, -2, 0);
        p.setPen(qtColor(grid_.foreColor()));
        // Text the next key replaces is shown chosen, in the highlight a
        // line edit gives its selection while it has the keys.
        if (grid_.editTextSelected() && modelFocused() && preedit_.isEmpty() && !text.isEmpty()) {
            // The text's end is kept in view, as drawEndInView draws it.
            const int wide = QFontMetrics(modelFont()).horizontalAdvance(text);
            p.fillRect(QRect(inner.left(), box.top() + 2, std::min(wide, inner.width() - 1),
                             box.height() - 4),
                       palette().color(QPalette::Highlight));
            p.setPen(palette().color(QPalette::HighlightedText));
        }
        const int x = drawEndInView(p, inner, modelFont(), text);
        // The pen may still have the highlighted text's colour from above, which could vanish
        // against the editor's ground. The caret is drawn in the normal text colour, at the place
        // where the text ended.
        p.setPen(qtColor(grid_.foreColor()));
        caret_ = QRect(x, box.top() + 2, 1, box.height() - 4);
        p.drawLine(caret_.topLeft(), caret_.bottomLeft());
    }

    forms::FlexGrid& grid_;
    KeptScrollBar verticalBarDrawn_;
    KeptScrollBar horizontalBarDrawn_;
    // Set by each paint and read by caretRect(), so it tells where the caret was last drawn, not
    // where it will be after a change that has not been painted.
    QRect caret_;
    // The column being resized, or -1 when there is no drag; dragX_ has a meaning only during one.
    std::int32_t dragColumn_ = -1;
    int dragX_ = 0;
};

// ---- Tree view -----------------------------------------------------------------

class TreeViewView : public ControlView {
  public:
    TreeViewView(forms::TreeView& tree, QWidget* parent) : ControlView(tree, parent), tree_(tree) {}

  protected:
    void paint(QPainter& p) override {
        p.fillRect(rect(), qtColor(tree_.backColor()));
        p.setFont(modelFont());
        const int row = pxOf(forms::TreeView::kRowTwips);
        const std::vector<forms::TreeNode*> shown = tree_.nodes().visibleNodes();
        const bool bar = needsBar();
        p.save();
        // The clip leaves out the two-pixel border and, when there is one, the bar, so that a long
        // node text does not run under it.
        p.setClipRect(rect().adjusted(2, 2, bar ? -2 - barWidth() : -2, -2));
        for (std::size_t i = static_cast<std::size_t>(std::max(0, tree_.topIndex()));
             i < shown.size(); ++i) {
            // A node's place depends only on its distance from the top index, since all rows are
            // equally high. Nodes above the top are skipped by the loop's start, and the first one
            // below the view ends it.
            const int y = static_cast<int>(i - static_cast<std::size_t>(tree_.topIndex())) * row;
            if (y > height()) break;
            paintNode(p, *shown[i], QRect(0, y, width(), row));
        }
        p.restore();
        if (bar) paintBar(p, this, treeBar(), barRect());
        sunkenBorder(p, rect().adjusted(0, 0, -1, -1));
        // A chosen node shows the focus in its highlight; with none chosen
        // the tree itself is framed, or the keys would be in it unseen.
        if (modelFocused() && tree_.selectedItem() == nullptr) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.state |= QStyle::State_KeyboardFocusChange;
            focus.rect = rect().adjusted(3, 3, bar ? -4 - barWidth() : -4, -4);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (alive() && needsBar() && barRect().contains(e->position().toPoint())) {
            // A press on the bar never reaches the base class, so it cannot choose the node beside
            // it. It is swallowed even while the tree accepts no input; only the scrolling is left
            // out then.
            if (forms::runtime().acceptsInput(tree_)) scrollBarPress(e->position().toPoint());
            inputDelivered();
            return;
        }
        ControlView::mousePressEvent(e);
    }
    // Quick presses on the bar each scroll; none is a double click on a node.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (alive() && needsBar() && barRect().contains(e->position().toPoint())) {
            mousePressEvent(e);
            return;
        }
        ControlView::mouseDoubleClickEvent(e);
    }

    void wheel(int steps) override { tree_.userScroll(tree_.topIndex() + steps * 3); }

  private:
    int barWidth() const { return 16; }
    int shownCount() const { return static_cast<int>(tree_.nodes().visibleNodes().size()); }
    bool needsBar() const { return shownCount() > tree_.rowsPerPage(); }
    QRect barRect() const { return {width() - 2 - barWidth(), 2, barWidth(), height() - 4}; }
    QStyleOptionSlider treeBar() const {
        const int page = tree_.rowsPerPage();
        // The last position is the one that shows a full last page. With 30 nodes shown and 12
        // rows to a page the bar runs from 0 to 18. needsBar() holds only when this maximum is
        // above 0.
        return scrollBarOption(this, Qt::Vertical, barRect(), shownCount() - page, tree_.topIndex(),
                               page);
    }
    void scrollBarPress(QPoint pos) {
        // The parts are found as in the grid, and a press on the handle matches none of the four
        // tests. A page step is the number of rows the tree shows, the same value the bar's page
        // is drawn with.
        QStyleOptionSlider bar = treeBar();
        const auto part = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &bar,
                                                         pos - barRect().topLeft(), this);
        const int page = tree_.rowsPerPage();
        if (part == QStyle::SC_ScrollBarSubLine) tree_.userScroll(tree_.topIndex() - 1);
        if (part == QStyle::SC_ScrollBarAddLine) tree_.userScroll(tree_.topIndex() + 1);
        if (part == QStyle::SC_ScrollBarSubPage) tree_.userScroll(tree_.topIndex() - page);
        if (part == QStyle::SC_ScrollBarAddPage) tree_.userScroll(tree_.topIndex() + page);
    }

    void paintNode(QPainter& p, const forms::TreeNode& node, QRect line) {
        const int imageLeft = pxOf(tree_.imageLeft(&node));
        const int indent = pxOf(tree_.indentation());
        if (node.childCount() > 0 && node.depth() > 0) {
            // The expander sits in the last indent column before the image.
            const int side = 9;
            // The box is centred in the indent column that ends at the image. With an indent of 19
            // pixels, (19 - 9) / 2 = 5, so it starts 14 pixels left of the image. Nodes at depth 0
            // get no box.
            const QRect box(imageLeft - indent + (indent - side) / 2,
                            line.top() + (line.height() - side) / 2, side, side);
            p.setPen(systemQColor(draw::kButtonShadow));
            p.setBrush(systemQColor(draw::kWindowBackground));
            p.drawRect(box);
            p.setPen(systemQColor(draw::kWindowText));
            p.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
            // The horizontal stroke alone reads as a minus; the vertical one added for a closed
            // node makes it a plus.
            if (!node.expanded())
                p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        }
        int textLeft = imageLeft;
        if (forms::ImageList* images = tree_.imageList()) {
            const int w = images->imageWidth();
            if (const auto* image = images->listImage(node.shownImage())) {
                const QPixmap pixmap = loadPicture(image->picture);
                if (!pixmap.isNull())
                    p.drawPixmap(QRect(imageLeft, line.top() + (line.height() - w) / 2, w, w),
                                 pixmap);
            }
            // The text moves right by the image width even when this node has no picture or it
            // fails to load, so the texts of one level stay in line.
            textLeft += w;
        }
        const QString text = qs(node.text());
        // The extra 4 pixels leave 2 on each side of the text inside the highlight, which covers
        // the text only and not the whole row.
        const int textWidth = QFontMetrics(modelFont()).horizontalAdvance(text) + 4;
        const QRect textBox(textLeft + 2, line.top(), textWidth, line.height());
        QColor fore = textColor(tree_, modelEnabled());
        if (tree_.isSelected(&node)) {
            const bool focused = modelFocused();
            // Without the focus the chosen node stays marked on a grey ground, and its text keeps
            // the normal colour, because the highlighted text's colour is meant for the highlight.
            p.fillRect(textBox, focused ? palette().color(QPalette::Highlight)
                                        : systemQColor(draw::kButtonFace));
            if (focused) fore = palette().color(QPalette::HighlightedText);
        }
        p.setPen(fore);
        p.drawText(textBox.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }

    forms::TreeView& tree_;
};

// ---- Tab control ---------------------------------------------------------------

class TabView : public ControlView {
  public:
    TabView(forms::TabStrip& tabs, QWidget* parent) : ControlView(tabs, parent), tabs_(tabs) {}

  protected:
    void paint(QPainter& p) override {
        const int tabHeight = pxOf(forms::TabStrip::kTabHeightTwips);
        p.fillRect(rect(), qtColor(tabs_.backColor()));
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        // The frame starts on the last pixel row of the tabs, so that the selected tab joins the
        // page without a line between them.
        frame.rect = rect().adjusted(0, tabHeight - 1, 0, 0);
        frame.shape = QTabBar::RoundedNorth;
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
        // The style lightens the page; the controls on it are drawn in the
        // tab control's colour, and a caption would stand on a darker box.
        p.fillRect(frame.rect.adjusted(2, 2, -2, -2), qtColor(tabs_.backColor()));
        p.setFont(modelFont());
        const int n = std::max(1, tabs_.tabs());
        for (int i = 0; i < tabs_.tabs(); ++i) {
            QStyleOptionTab tab;
            tab.initFrom(this);
            // Both edges come from the same formula, so the tabs meet exactly and the last one
            // ends at the full width. At 100 pixels and 3 tabs the edges are 0, 33, 66 and 100;
            // adding up a rounded width would leave a pixel over.
            const int x0 = width() * i / n, x1 = width() * (i + 1) / n;
            tab.rect = QRect(x0, 0, x1 - x0, tabHeight);
            tab.text = captionText(tabs_.tabCaption(i));
            tab.shape = QTabBar::RoundedNorth;
            tab.position = n == 1                  ? QStyleOptionTab::OnlyOneTab
                           : i == 0                ? QStyleOptionTab::Beginning
                           : i == tabs_.tabs() - 1 ? QStyleOptionTab::End
                                                   : QStyleOptionTab::Middle;
            tab.state &= ~QStyle::State_Selected;
            if (i == tabs_.tab()) tab.state |= QStyle::State_Selected;
            // Only the selected tab can show the focus, as the keys belong to the control and not
            // to a single tab.
            if (i == tabs_.tab() && modelFocused()) tab.state |= QStyle::State_HasFocus;
            if (!modelEnabled()) tab.state &= ~QStyle::State_Enabled;
            tab.fontMetrics = QFontMetrics(modelFont());
            style()->drawControl(QStyle::CE_TabBarTab, &tab, &p, this);
        }
    }

  private:
    forms::TabStrip& tabs_;
};

// ---- Chart ---------------------------------------------------------------------

class ChartView : public ControlView {
  public:
    ChartView(forms::Chart& chart, QWidget* parent) : ControlView(chart, parent), chart_(chart) {}

  protected:
    void paint(QPainter& p) override {
        // The ground is white whatever the control's back colour. The chart's own display list is
        // then drawn at the screen's scale, with no layout done here.
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing, false);
        paintList(p, chart_.displayList(), screenScale());
    }

  private:
    forms::Chart& chart_;
};

// ---- Drive, folder and file lists ----------------------------------------------

// The three file-system lists look alike: items in rows, the current one
// marked. A click chooses (drive, file); a double click opens a folder.
class FileSystemListView : public ControlView {
  public:
    using ControlView::ControlView;

  protected:
    virtual int count() const = 0;
    virtual QString item(int i) const = 0;
    virtual int current() const = 0;
    // Choosing and opening do nothing unless a list overrides them, so a click on a folder only
    // reaches the base class and a double click on a file opens nothing here.
    virtual void choose(int) {}
    virtual void open(int) {}

    int rowHeight() const { return QFontMetrics(modelFont()).height() + 1; }
    // The first two pixels are the border. With top_ 5, rows of 16 pixels and y at 40, 38 / 16 = 2
    // gives item 7. The result may lie past the last item, so callers compare it with count().
    int rowAt(QPoint pos) const { return top_ + (pos.y() - 2) / rowHeight(); }

    void paint(QPainter& p) override {
        p.fillRect(rect(), qtColor(control().backColor()));
        p.setFont(modelFont());
        const int h = rowHeight();
        const int rows = std::max(1, (height() - 4) / h);
        const int cur = current();
        // The first row shown is adjusted at paint time to keep the current item in view. At a
        // height of 100 and rows of 16, six rows fit; with item 10 current and top_ at 0, top_
        // becomes 5 and items 5 to 10 are shown.
        if (cur >= 0 && cur < top_) top_ = cur;
        if (cur >= top_ + rows) top_ = cur - rows + 1;
        p.save();
        p.setClipRect(rect().adjusted(2, 2, -2, -2));
        // One row more than fits is drawn, so the space left at the bottom shows part of the next
        // item, cut by the clip.
        for (int i = 0; i < rows + 1 && top_ + i < count(); ++i) {
            const QRect r(2, 2 + i * h, width() - 4, h);
            const bool marked = top_ + i == cur;
            if (marked)
                p.fillRect(r, modelFocused() ? palette().color(QPalette::Highlight)
                                             : systemQColor(draw::kButtonFace));
            p.setPen(marked && modelFocused() ? palette().color(QPalette::HighlightedText)
                                              : textColor(control(), modelEnabled()));
            p.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, item(top_ + i));
        }
        p.restore();
        sunkenBorder(p, rect().adjusted(0, 0, -1, -1));
    }

    void leftClick(QPoint pos, std::int16_t shift) override {
        const int i = rowAt(pos);
        // The item is chosen before the base class handles the click, so whatever the click sets
        // off finds the new index. A point below the last item chooses nothing but still counts as
        // a click.
        if (i >= 0 && i < count()) choose(i);
        if (alive() && forms::runtime().acceptsInput(control())) ControlView::leftClick(pos, shift);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // The row is worked out before the base class runs, because a repaint or a change of the
        // list during the call could move top_ and put another item under the same point.
        const int i = rowAt(e->position().toPoint());
        ControlView::mouseDoubleClickEvent(e);
        if (alive() && i >= 0 && i < count() && forms::runtime().acceptsInput(control())) open(i);
    }
    void wheel(int steps) override {
        top_ = std::clamp(top_ + steps * 3, 0, std::max(0, count() - 1));
        update();
    }

    int top_ = 0;
};

// A drive list is a drop-down: the current drive in a field, the drives in a
// menu below it. Choosing one is the user's selection in the runtime.
class DriveListView : public ControlView {
  public:
    DriveListView(forms::DriveListBox& list, QWidget* parent)
        : ControlView(list, parent), list_(list) {}

  protected:
    void paint(QPainter& p) override {
        QStyleOptionComboBox opt = option();
        p.setFont(modelFont());
        style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        p.setPen(textColor(list_, modelEnabled()));
        if (modelFocused()) {
            p.fillRect(field.adjusted(0, 1, 0, -1), palette().color(QPalette::Highlight));
            p.setPen(palette().color(QPalette::HighlightedText));
        }
        p.drawText(field.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, qs(list_.drive()));
    }

    void leftClick(QPoint pos, std::int16_t shift) override {
        ControlView::leftClick(pos, shift);
        // Asked after the base class has handled the click, which may have removed or blocked the
        // control; the menu is opened only if it can still be used.
        if (!alive() || !forms::runtime().acceptsInput(list_)) return;
        QMenu menu(this);
        keepOpenWhileInactive(menu);
        menu.setFont(modelFont());
        for (int i = 0; i < list_.listCount(); ++i) {
            QAction* action = menu.addAction(qs(list_.list(i)));
            // The index travels with the action, so the choice does not depend on the text shown.
            action->setData(i);
            if (i == list_.listIndex()) menu.setActiveAction(action);
        }
        menu.setMinimumWidth(width());
        // Stays -1 when the menu is closed without a choice. The signal only records the index;
        // the selection is made after the menu has closed, not from inside its event handling.
        int chosen = -1;
        QObject::connect(&menu, &QMenu::triggered,
                         [&chosen](const QAction* action) { chosen = action->data().toInt(); });
        menu.exec(mapToGlobal(rect().bottomLeft()));
        // The menu runs an event loop of its own, in which timers and other events go on. The
        // control may be gone or blocked when it returns, so both are asked again.
        if (chosen >= 0 && alive() && forms::runtime().acceptsInput(list_))
            list_.userSelect(chosen);
        inputDelivered();
    }

  private:
    QStyleOptionComboBox option() const { return dropDownFieldOption(this, list_, modelEnabled()); }

    forms::DriveListBox& list_;
};

class DirListView : public FileSystemListView {
  public:
    DirListView(forms::DirListBox& list, QWidget* parent)
        : FileSystemListView(list, parent), list_(list) {}

  protected:
    // The parent folder first, as "..", then the subfolders by name.
    int count() const override { return list_.listCount() + 1; }
    // Row 0 shows the list's own path and row i the entry i - 1, cut to the part after its last
    // slash and indented: "/data/backup" is shown as "backup". open() uses the same shift by one,
    // and row 0 opens the parent.
    QString item(int i) const override {
        if (i == 0) return qs(list_.path());
        const QString path = qs(list_.list(i - 1));
        return QStringLiteral("    ") + path.section(QLatin1Char('/'), -1);
    }
    int current() const override { return 0; }
    void open(int i) override {
        if (i == 0)
            list_.userOpenParent();
        else
            list_.userOpen(i - 1);
    }

  private:
    forms::DirListBox& list_;
};

class FileListView : public FileSystemListView {
  public:
    FileListView(forms::FileListBox& list, QWidget* parent)
        : FileSystemListView(list, parent), list_(list) {}

  protected:
    int count() const override { return list_.listCount(); }
    QString item(int i) const override { return qs(list_.list(i)); }
    int current() const override { return list_.listIndex(); }
    // Makes the clicked file the list's current index, which the next paint reads back through
    // current() to mark the row.
    void choose(int i) override { list_.setListIndex(i); }

  private:
    forms::FileListBox& list_;
};

// Makes a View when the control is a Kind or derived from it, and leaves out untouched otherwise.
// The new widget gets parent as its Qt parent, which deletes it with itself.
template <class Kind, class View>
bool complexViewIf(forms::Control& c, QWidget* parent, ControlView*& out) {
    auto* kind = dynamic_cast<Kind*>(&c);
    if (!kind) return false;
    out = new View(*kind, parent);
    return true;
}

}  // namespace

// True means the kind of control is handled here, and out may still be null for one that has no
// view, so callers must test both. False with a null out means the control is none of these kinds.
// The chain stops at the first match, so one call makes at most one view.
bool makeComplexView(forms::Control& c, QWidget* parent, ControlView*& out) {
    out = nullptr;
    // Never seen while the program runs.
    if (dynamic_cast<forms::CommonDialog*>(&c) || dynamic_cast<forms::ImageList*>(&c)) return true;
    return complexViewIf<forms::FlexGrid, GridView>(c, parent, out) ||
           complexViewIf<forms::TreeView, TreeViewView>(c, parent, out) ||
           complexViewIf<forms::TabStrip, TabView>(c, parent, out) ||
           complexViewIf<forms::Chart, ChartView>(c, parent, out) ||
           complexViewIf<forms::DriveListBox, DriveListView>(c, parent, out) ||
           complexViewIf<forms::DirListBox, DirListView>(c, parent, out) ||
           complexViewIf<forms::FileListBox, FileListView>(c, parent, out);
}

}  // namespace qtui
