/*
 * Paints the standard controls of a form and turns what the mouse does on them into calls on their
 * model controls. makeStandardView picks a view by the control's dynamic type, and the view then
 * reads its model at each paint instead of keeping a copy, apart from laid-out text, rendered
 * pixmaps and passing states such as a hovered row or a dragged thumb. Input goes to forms::input
 * or straight to the model. Handlers ask alive() before they touch a control that may have gone. A
 * combo box and its open list work as a pair: the model says whether the list is dropped, sync()
 * shows or hides it to match, and a list that closes by itself reports that back.
 */
#include "platform/qt/StandardViews.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/Canvas.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Input.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/TextFocus.h"
#include "platform/qt/ListPainter.h"
#include "platform/qt/ViewSupport.h"

namespace qtui {

namespace {

// Gives the horizontal flag alone, so callers add the vertical one themselves. An alignment not
// listed here reads as left.
int qtAlignment(int alignment) {
    switch (alignment) {
        case forms::kAlignRight:
            return Qt::AlignRight;
        case forms::kAlignCenter:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

// A whole number with thousands separators ("-103738" as "-103,738"); any
// other text as it is.
QString groupedFigure(const QString& text) {
    // The trimmed copy is used only once the text has proved to be a whole number; otherwise the
    // caller gets its text back with its blanks.
    const QString figure = text.trimmed();
    // The sign is kept as a length, 1 or 0: it says how many characters to skip here and how many
    // to put back at the end.
    const qsizetype sign = figure.startsWith(QLatin1Char('-')) ? 1 : 0;
    const QString digits = figure.mid(sign);
    // An empty field or a lone "-" has no digits and goes back unchanged, as does "1.5". Comparing
    // with 0 to 9 directly also leaves full-width digits ungrouped.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return text;
    QString grouped = digits;
    // Commas go in from the right, so the places still to come on the left do not shift. "1234567"
    // takes one at 4 and one at 1 and becomes "1,234,567"; "123" starts at 0 and takes none.
    for (qsizetype at = grouped.size() - 3; at > 0; at -= 3) grouped.insert(at, QLatin1Char(','));
    return figure.left(sign) + grouped;
}

// Paints what the program drew on a form or picture box. An AutoRedraw
// surface keeps its rendering until the list changes.
class SurfacePainter {
  public:
    // A null pixmap is the sign for the next cached paint to render the list again.
    void invalidate() { cache_ = QPixmap(); }
    // The point is where the surface's origin falls in the view, just inside its border. The size
    // counts in the cached case alone, as the size of the pixmap.
    void paint(QPainter& p, const forms::Canvas& surface, QSize size, bool cached, QPoint at) {
        const draw::DisplayList& items = surface.drawing();
        if (!cached) {
            p.save();
            p.translate(at);
            paintList(p, items, screenScale());
            p.restore();
            return;
        }
        // A resize makes the kept rendering useless just as a changed list does, so both lead to a
        // new one.
        if (cache_.isNull() || cache_.size() != size) {
            cache_ = QPixmap(size);
            // A new pixmap holds undefined pixels. Filling it with transparency also lets the
            // background colour and the picture show through where nothing was drawn.
            cache_.fill(Qt::transparent);
            // This painter ends with the block, before the pixmap is drawn below; a pixmap should
            // not be read while a painter is still active on it.
            QPainter cp(&cache_);
            paintList(cp, items, screenScale());
        }
        p.drawPixmap(at, cache_);
    }

  private:
    QPixmap cache_;
};

// ---- Label ---------------------------------------------------------------------

class LabelView : public ControlView {
  public:
    LabelView(forms::Label& c, QWidget* parent) : ControlView(c, parent), label_(c) {}
    bool lightweight() const override { return true; }
    // Taken from the layout, so lines that fell below the area are missing here as they are on the
    // screen.
    QStringList shownLines() const override { return text().lines; }
    // Works out again where paint() lets Qt place each line, with the same area, font and line
    // height. A change to the placing in one of the two must be made in the other.
    QList<QRect> inkBoxes() const override {
        const Text& t = text();
        const QFontMetrics metrics(t.font);
        QList<QRect> boxes;
        int top = t.area.top();
        for (const QString& line : t.lines) {
            // Measured with the mnemonic flag, as the line is drawn, so that the "&" marking an
            // access key adds no width. With an area 100 wide and a line of 40, the left edge
            // moves by 60 when aligned right and by 30 when centred.
            const int width = metrics.size(Qt::TextShowMnemonic, line).width();
            int left = t.area.left();
            if (label_.alignment() == forms::kAlignRight)
                left = t.area.left() + t.area.width() - width;
            else if (label_.alignment() == forms::kAlignCenter)
                left = t.area.left() + (t.area.width() - width) / 2;
            boxes << inkRuns(line, metrics, {left, top});
            top += metrics.height();
        }
        return boxes;
    }

  protected:
    void paint(QPainter& p) override {
        // With another back style the label fills nothing, and what lies behind it stays visible.
        if (label_.backStyle() == 1) p.fillRect(rect(), qtColor(label_.backColor()));
        if (label_.borderStyle() == 1) sunkenBorder(p, rect().adjusted(0, 0, -1, -1));
        const Text& t = text();
        p.setFont(t.font);
        p.setPen(textColor(label_, modelEnabled()));
        QRect line = t.area;
        // The rectangle is one line high and moves down by its own height, the same step that
        // text() used to decide which lines fit.
        line.setHeight(QFontMetrics(t.font).height());
        // The loop variable hides the method text() inside the loop; the layout was fetched before
        // it.
        for (const QString& text : t.lines) {
            p.drawText(line, qtAlignment(label_.alignment()) | Qt::AlignTop | Qt::TextShowMnemonic,
                       text);
            line.translate(0, line.height());
        }
    }

  private:
    // The lines drawn, in the font they are drawn with, within the area
    // inside the border; lines below the area are not drawn. Fitting and
    // wrapping measure the caption piece by piece: laid out again only when
    // the caption, its font or the area changed.
    struct Text {
        // Caption, model font and area are the key of the kept layout; the fitted font and the
        // lines are its result. Anything new that influences the layout must join the key, or a
        // stale layout is drawn.
        QString caption;
        QFont model;
        // The font after fitting to the width. Drawing and measuring both have to use this one and
        // not the model's.
        QFont font;
        QRect area;
        QStringList lines;
    };
    // Returns a reference into the cache, which holds until a later call finds the key changed and
    // lays the text out again.
    const Text& text() const {
        QRect area = rect();
        if (label_.borderStyle() == 1) area.adjust(2, 2, -2, -2);
        const QString caption = captionText(label_.caption());
        const QFont model = modelFont();
        if (laidOut_ && laidOut_->caption == caption && laidOut_->area == area &&
            laidOut_->model == model)
            return *laidOut_;
        // The braces fill the fields in the order they are declared, so reordering the struct
        // means reordering this line. The lines start empty and are added below.
        Text t{caption, model, fittedFont(caption, model, area.width()), area, {}};
        const QFontMetrics metrics(t.font);
        int top = t.area.top();
        for (const QString& line : wrappedLines(caption, metrics, t.area.width())) {
            // The test looks at the top of a line, so one that is cut off at the bottom still
            // counts. In an area 30 high with lines of 12, the tops 0, 12 and 24 stay and 36 is
            // dropped.
            if (top > t.area.bottom()) break;
            t.lines << line;
            top += metrics.height();
        }
        laidOut_ = std::move(t);
        return *laidOut_;
    }

    forms::Label& label_;
    // Empty until the first call of text(); mutable because the const methods for painting and
    // measuring fill it.
    mutable std::optional<Text> laidOut_;
};

// ---- Text box ------------------------------------------------------------------

class TextBoxView : public ControlView {
  public:
    TextBoxView(forms::TextBox& c, QWidget* parent) : ControlView(c, parent), box_(c) {
        setCursor(Qt::IBeamCursor);
    }
    // The place worked out by the last paint, hence an empty rectangle before the first one.
    QRect caretRect() const override { return caret_; }
    // Splits at the line ends in the text itself: a long line wrapped on the screen remains one
    // entry, and a composition in progress is not part of it.
    QStringList shownLines() const override { return shownText().split(QChar::LineSeparator); }

  protected:
    void paint(QPainter& p) override {
        QStyleOptionFrame opt;
        opt.initFrom(this);
        opt.rect = rect();
        opt.lineWidth = 1;
        opt.state |= QStyle::State_Sunken;
        // initFrom took focus and enabling from the widget; the model's own state is laid over
        // that here and in the next line.
        if (modelFocused()) opt.state |= QStyle::State_HasFocus;
        if (!modelEnabled()) opt.state &= ~QStyle::State_Enabled;
        opt.palette.setColor(QPalette::Base, qtColor(box_.backColor()));
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);

        Layout l = layout();
        // A text wider than the field is shifted to the side by layout(), and the clip keeps it
        // off the frame.
        p.setClipRect(inner());
        p.setPen(textColor(box_, modelEnabled()));
        QList<QTextLayout::FormatRange> ranges;
        // A selection is marked while the field has the focus; the model may hold one without it,
        // and that stays unseen.
        if (modelFocused() && box_.selLength() > 0) {
            QTextLayout::FormatRange sel;
            sel.start = box_.selStart();
            sel.length = box_.selLength();
            sel.format.setBackground(palette().color(QPalette::Highlight));
            sel.format.setForeground(palette().color(QPalette::HighlightedText));
            ranges.push_back(sel);
        }
        if (!preedit_.isEmpty()) {
            QTextLayout::FormatRange pre;
            // The composition starts where layout() inserted it, so the underline covers just the
            // characters still being composed.
            pre.start = caretIndex();
            pre.length = static_cast<int>(preedit_.size());
            pre.format.setFontUnderline(true);
            ranges.push_back(pre);
        }
        l.text->draw(&p, l.origin, ranges);
        // The caret stands behind the composition: with the model's caret at 3 and two characters
        // being composed, it is drawn at 5.
        const int caretPos = caretIndex() + static_cast<int>(preedit_.size());
        const QTextLine line = l.text->lineForTextPosition(caretPos);
        // Kept in view coordinates for caretRect(), and also when the field has no focus. Without
        // a valid line the former place stands.
        if (line.isValid()) {
            const qreal x = line.cursorToX(caretPos);
            caret_ =
                QRect(static_cast<int>(l.origin.x() + x), static_cast<int>(l.origin.y() + line.y()),
                      1, static_cast<int>(line.height()));
        }
        if (modelFocused() && modelEnabled()) l.text->drawCursor(&p, l.origin, caretPos, 1);
    }

    void mousePressEvent(QMouseEvent* e) override {
        // Asked before the base class handles the press, since afterwards the field may have the
        // focus already and the arrival could no longer be told.
        const bool arriving = !modelFocused() && forms::holdsNumber(box_);
        ControlView::mousePressEvent(e);
        // The base handler may have left the control gone or the focus elsewhere, so both are
        // asked again before the model is used.
        if (!alive() || !modelFocused() || e->button() != Qt::LeftButton) return;
        // The click that brings the focus to a figure leaves it chosen whole.
        if (arriving && box_.selLength() > 0) return;
        // The caret goes where the field was clicked.
        Layout l = layout();
        // Into the layout's own coordinates. The origin already contains any sideways shift, so a
        // click in a scrolled text hits the character seen there.
        const QPointF at = e->position() - l.origin;
        for (int i = 0; i < l.text->lineCount(); ++i) {
            const QTextLine line = l.text->lineAt(i);
            // A click above the text falls to the first line and one below it to the last, so some
            // line takes the click whenever there is one.
            if (at.y() < line.y() + line.height() || i + 1 == l.text->lineCount()) {
                // The layout can also hold a composition, which makes it longer than the model's
                // text; the limit keeps the position within the latter.
                const int pos = std::min(line.xToCursor(at.x()), textLength());
                box_.setSelLength(0);
                box_.setSelStart(pos);
                break;
            }
        }
        update();
    }

    // The desktop's menu of an edit field, in Qt's own words in Japanese; each
    // entry is the key it stands for, so the box's key filters and length
    // limits see a paste as they see typing.
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (!alive() || !modelEnabled()) return;
        // The entries act through the form's key handling, so the field must hold the focus first.
        // If it cannot get it, no menu opens.
        if (!modelFocused() && !forms::input::focus(box_)) return;
        // A field with a password character offers neither cut nor copy, as either would put its
        // plain text on the clipboard. Pasting and deleting stay possible.
        const bool secret = !box_.passwordChar().empty();
        const bool editable = !box_.locked();
        const bool chosen = box_.selLength() > 0;
        const QClipboard* clipboard = QGuiApplication::clipboard();
        QMenu menu(this);
        keepOpenWhileInactive(menu);
        // The texts are looked up among Qt's own translations for its line edit, so they must
        // match Qt's source strings to the letter, "&" included; a text not found there would
        // appear in English.
        const auto add = [&](const char* text, bool enabled, int key) {
            QAction* action = menu.addAction(QCoreApplication::translate("QLineEdit", text));
            action->setEnabled(enabled);
            // The entry carries its key, and so the code after the menu needs no case for each
            // entry.
            action->setData(key);
        };
        add("&Undo", box_.canUndo(), Qt::Key_Z);
        add("&Redo", box_.canRedo(), Qt::Key_Y);
        menu.addSeparator();
        add("Cu&t", editable && chosen && !secret, Qt::Key_X);
        add("&Copy", chosen && !secret, Qt::Key_C);
        add("&Paste", editable && !clipboard->text().isEmpty(), Qt::Key_V);
        add("Delete", editable && chosen, Qt::Key_Delete);
        menu.addSeparator();
        add("Select All", !box_.text().empty(), Qt::Key_A);
        // The menu runs an event loop of its own, in which the view or its control can go. Both
        // are asked about before anything else is done with the choice.
        const QPointer<TextBoxView> self(this);
        const QAction* picked = menu.exec(e->globalPos());
        if (picked == nullptr || self.isNull() || !alive()) return;
        const int key = picked->data().toInt();
        // Delete is sent bare and the other entries with Ctrl, so Copy arrives as Ctrl+C. The
        // event carries no text of its own.
        QKeyEvent press(QEvent::KeyPress, key,
                        key == Qt::Key_Delete ? Qt::NoModifier : Qt::ControlModifier);
        deliverKey(box_.form(), &press);
        update();
    }

  private:
    // A text laid out for one paint or one click. QTextLayout cannot be copied, so it is held by
    // pointer to let the struct be returned.
    struct Layout {
        std::unique_ptr<QTextLayout> text;
        // Where the layout's point (0, 0) falls in the view. It lies left of the field when a long
        // text has been shifted.
        QPointF origin;
    };
    QRect inner() const { return rect().adjusted(3, 2, -3, -2); }
    int textLength() const { return static_cast<int>(shownText().size()); }
    // The model's caret, held within the shown text so that it can be used as an index into it.
    int caretIndex() const { return std::min(box_.selStart(), textLength()); }

    // Positions count characters, so the shown text keeps one character per
    // character of the model: CR turns invisible and LF breaks the line.
    QString shownText() const {
        // Grouping adds characters ("-103738" has 7, "-103,738" has 8), so the model's positions
        // do not fit the grouped form. It is therefore left as soon as the field has the focus.
        QString text = qs(box_.text());
        // Figures are read grouped; while typed into they stay the digits
        // the caret moves through.
        if (box_.grouped() && !box_.multiLine() && !modelFocused()) return groupedFigure(text);
        // One mark for each character keeps caret and selection in step with the hidden text. Of a
        // longer password setting the first character is used.
        if (!box_.passwordChar().empty())
            return qs(box_.passwordChar()).left(1).repeated(static_cast<int>(text.size()));
        // The characters are replaced and not removed: "a", CR, LF, "b" stays four long, with "b"
        // at index 3 in both the model and the layout.
        text.replace(QLatin1Char('\r'), QChar(0x200B));
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        return text;
    }

    // Builds the text as it stands on the screen. Painting and clicking both go through here, so a
    // click is measured against the same lines that were drawn.
    Layout layout() {
        QString text = shownText();
        // The composition goes into this copy alone; the model does not contain it, which is why
        // positions are corrected elsewhere.
        if (!preedit_.isEmpty()) text.insert(caretIndex(), preedit_);
        Layout l{std::make_unique<QTextLayout>(text, modelFont()), {}};
        QTextOption option;
        option.setWrapMode(box_.multiLine() ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                            : QTextOption::NoWrap);
        l.text->setTextOption(option);
        const QRect in = inner();
        qreal y = 0;
        l.text->beginLayout();
        // createLine returns an invalid line once the text is used up, which ends the loop. Each
        // line is set below the one before it by that line's height.
        for (QTextLine line = l.text->createLine(); line.isValid(); line = l.text->createLine()) {
            // A single-line field gets a width far beyond any field, so its line keeps its natural
            // width and can be aligned and shifted below.
            line.setLineWidth(box_.multiLine() ? in.width() : 100000);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        l.text->endLayout();
        // Several lines start at the top left whatever the alignment is. The other test protects
        // lineAt(0) below from a layout without lines.
        if (box_.multiLine() || l.text->lineCount() == 0) {
            l.origin = in.topLeft();
            return l;
        }
        const QTextLine line = l.text->lineAt(0);
        qreal x = 0;
        const qreal natural = line.naturalTextWidth();
        // One pixel stays free at the right edge, so that the caret behind the last character is
        // still inside the field.
        if (box_.alignment() == forms::kAlignRight)
            x = in.width() - natural - 1;
        else if (box_.alignment() == forms::kAlignCenter)
            x = (in.width() - natural) / 2;
        // Keep the caret in sight.
        const qreal caretX = x + line.cursorToX(caretIndex() + static_cast<int>(preedit_.size()));
        // In a field 100 wide with the caret at 130, the text moves left by 31 and the caret
        // stands at 99, the last visible pixel.
        if (caretX > in.width() - 1) x -= caretX - (in.width() - 1);
        // Comes second and so wins: it looks at where the composition begins, not where it ends. A
        // composition wider than the field is therefore shown from its start.
        if (x + line.cursorToX(caretIndex()) < 0) x = -line.cursorToX(caretIndex());
        l.origin = QPointF(in.left() + x, in.top() + (in.height() - line.height()) / 2);
        return l;
    }

    forms::TextBox& box_;
    // Set by paint() and handed out by caretRect(); it includes the width of a composition.
    QRect caret_;
};

// ---- Combo box -----------------------------------------------------------------

class ComboBoxView;

// The open list of a combo box, below the field while the model says the list
// is dropped. Choosing an item is a user selection in the runtime.
//
// The list never takes the keys: they stay with the field's window, where an
// input method goes on composing into the field while the list follows the
// reading (a list that took them committed the composition as it stood and
// passed every later key by the input method), and where the runtime moves
// the list's cursor by them as before. So it is a window the window system
// never gives the keys to and that grabs nothing; a press anywhere else in the
// program closes it, and so does the keys going to another window.
class ComboPopup : public QWidget {
  public:
    explicit ComboPopup(ComboBoxView& owner);
    void showBelow(const QRect& field, int rows);
    // The list's place and height for the field and the items it holds now.
    void place(const QRect& field, int rows);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // The list index of the item at a point, or -1 where there is none: on the frame, the scroll
    // bar or the blank space below the last item.
    int rowAt(QPoint pos) const;
    int rowHeight() const;
    // Derived from the window's height, so place() must have run first. Eight rows of 16 give a
    // height of 130, and (130 - 2) / 16 is 8 again. At least 1, so that paging moves.
    int rows() const { return std::max(1, (height() - 2) / rowHeight()); }
    bool needsBar() const;
    QRect barRect() const;
    QStyleOptionSlider barOption() const;
    void scrollTo(int top);
    void pressedElsewhere(QWidget* at, QMouseEvent* e);
    ComboBoxView& owner_;
    // The item under the mouse, or -1. It changes what is painted and not the model's choice;
    // while it is set, it is marked in place of the current item.
    int hover_ = -1;
    // The index of the first item shown, between 0 and the number of items that do not fit.
    int top_ = 0;
    // The item last brought into sight: the list follows the current item
    // when it moves, and stays where the user scrolled it otherwise.
    int followed_ = -1;
    // The button of a press on the list's own field that closed the list:
    // its release is the field's no more than the press was.
    Qt::MouseButton swallowed_ = Qt::NoButton;
};

// The field of a combo box. It does not decide whether the list is open: clicks and keys change
// the model, and sync() then follows the model's dropped().
class ComboBoxView : public ControlView {
  public:
    ComboBoxView(forms::ComboBox& c, QWidget* parent) : ControlView(c, parent), combo_(c) {}
    // The list is a child widget and would be deleted by QWidget anyway, but only after this
    // class's members are gone, and it reaches back into them through its owner. A list that was
    // never opened is a null pointer, which delete accepts.
    ~ComboBoxView() override { delete popup_; }
    forms::ComboBox& combo() const { return combo_; }
    // True while sync() hides the list because the model closed it. hideEvent() then leaves the
    // model alone instead of reporting a closing the model already knows of.
    bool closingPopup = false;

    void sync() override {
        ControlView::sync();
        if (!alive()) return;
        // A dropped list still stays hidden while its field cannot be seen, for instance when the
        // control's container is hidden.
        const bool open = combo_.dropped() && combo_.effectivelyVisible() && isVisible();
        // In screen coordinates, because the list is a window of its own and not placed inside the
        // field.
        const QRect field(mapToGlobal(QPoint(0, 0)), size());
        // An empty list still shows one blank row, and 20 items show 8 rows with a scroll bar.
        const int rows = std::clamp(combo_.listCount(), 1, 8);
        // The list window is made at the first opening and kept for later ones; showBelow() resets
        // what the last opening left behind.
        if (open && (!popup_ || !popup_->isVisible())) {
            if (!popup_) popup_ = new ComboPopup(*this);
            popup_->showBelow(field, rows);
        } else if (!open && popup_ && popup_->isVisible()) {
            closingPopup = true;
            popup_->hide();
            closingPopup = false;
        } else if (popup_ && popup_->isVisible()) {
            // Refilled while open, as by the reading being composed.
            popup_->place(field, rows);
            popup_->update();
        }
    }
    // Where the caret stands: at the end of the text, which a text wider
    // than the field scrolls into view (a composition typed into a narrow
    // cell), so that the input method's candidates come up beside it.
    QRect caretRect() const override {
        const QRect field = editRect();
        const QRect inner = field.adjusted(2, 0, 0, 0);
        const int wide = QFontMetrics(modelFont()).horizontalAdvance(shownText());
        // With 100 pixels inside the field and a text of 130, the caret stands at offset 99.
        // drawEndInView in paint() shows the end of such a text, so the caret has to be at the
        // right edge.
        const int x = inner.left() + std::min(wide, std::max(0, inner.width() - 1));
        return QRect(x, field.top() + 3, 1, std::max(1, field.height() - 6));
    }

  protected:
    void paint(QPainter& p) override {
        QStyleOptionComboBox opt = option();
        p.setFont(modelFont());
        frame_.paint(p, this, opt);
        const QRect field = editRect();
        p.setPen(textColor(combo_, modelEnabled()));
        // Style 2, where the user only chooses, marks the whole field to show the focus; style 0
        // shows a caret instead, further down.
        const bool highlighted = modelFocused() && combo_.style() == 2;
        if (highlighted) {
            p.fillRect(field.adjusted(0, 1, 0, -1), palette().color(QPalette::Highlight));
            p.setPen(palette().color(QPalette::HighlightedText));
        }
        const QString text = shownText();
        const QRect inner = field.adjusted(2, 0, 0, 0);
        if (combo_.style() == 2) {
            // A list the user only chooses from has no caret to keep in
            // view: its choice reads from its start, as a name padded to its
            // record's width must ("太郎" and its blanks showed as "郎").
            p.save();
            p.setClipRect(inner);
            p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, text);
            p.restore();
        } else {
            drawEndInView(p, inner, modelFont(), text);
        }
        if (modelFocused() && combo_.style() == 0 && modelEnabled()) {
            const QRect caret = caretRect();
            p.drawLine(caret.left(), field.top() + 3, caret.left(), field.bottom() - 3);
        }
    }

    // In style 0 the arrow opens or closes the list right here. A click beside the arrow, or
    // anywhere in another style, is left to the base class.
    void leftClick(QPoint pos, std::int16_t shift) override {
        QStyleOptionComboBox opt = option();
        const QRect arrow =
            style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
        if (combo_.style() == 0 && arrow.contains(pos)) {
            combo_.showDropDown(!combo_.dropped());
            return;
        }
        ControlView::leftClick(pos, shift);
    }

    // Acts like one press of an arrow key, however many steps arrive. A field without the focus
    // ignores it, so a wheel passing over it changes no value.
    void wheel(int steps) override {
        if (combo_.dropped() || !modelFocused()) return;
        forms::input::key(combo_, steps > 0 ? forms::kKeyDown : forms::kKeyUp);
    }

  private:
    // The painting, the arrow's hit test and the text area all start from this option, so what is
    // seen and what reacts to a click agree.
    QStyleOptionComboBox option() const {
        QStyleOptionComboBox opt = dropDownFieldOption(this, combo_, modelEnabled());
        if (modelFocused()) opt.state |= QStyle::State_HasFocus;
        if (combo_.dropped()) opt.state |= QStyle::State_On;
        return opt;
    }
    // A composition is shown behind the text, which is also where caretRect() puts the caret.
    QString shownText() const { return qs(combo_.text()) + preedit_; }
    QRect editRect() const {
        QStyleOptionComboBox opt = option();
        return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField,
                                       this);
    }

    forms::ComboBox& combo_;
    // Null until the list is first opened; deleted by the destructor.
    ComboPopup* popup_ = nullptr;
    KeptDropDownFrame frame_;
};

ComboPopup::ComboPopup(ComboBoxView& owner)
    : QWidget(&owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      owner_(owner) {
    setObjectName(QStringLiteral("dropDownList"));
    // Without tracking, Qt reports moves only while a button is held, and the item under the mouse
    // would not be marked.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Installed on the application, so presses anywhere in the program pass through eventFilter().
    // Qt drops the filter when this object is destroyed.
    qApp->installEventFilter(this);
    // The window is null when another program takes the keys; that closes the list just as another
    // window of this program does.
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (isVisible() && (now == nullptr || now != owner_.window()->windowHandle())) hide();
    });
}

// From the combo's own font, with two pixels to spare. place(), rows(), rowAt() and the painting
// depend on this one value agreeing.
int ComboPopup::rowHeight() const {
    return QFontMetrics(qtFont(owner_.combo().font())).height() + 2;
}

// As wide as the longest item (a scroll bar beside it when not all rows
// fit), never narrower than the field, and on the screen.
void ComboPopup::place(const QRect& field, int rows) {
    const forms::ComboBox& combo = owner_.combo();
    const QFontMetrics metrics(qtFont(combo.font()));
    int widest = 0;
    // The whole list is measured and not just the visible rows, so the window does not have to
    // change its width while scrolling.
    for (int i = 0; i < combo.listCount(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(qs(combo.list(i))));
    // Judged by the rows asked for, since the window does not have its new height yet. The result
    // matches needsBar() once the geometry is set.
    const int bar = combo.listCount() > rows ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    int w = std::max(field.width(), widest + 10 + bar);
    QRect area(0, 0, w, rows * rowHeight() + 2);
    if (QScreen* screen = QGuiApplication::screenAt(field.center()))
        area = screen->availableGeometry();
    w = std::min(w, area.width());
    // A list that would pass the right edge moves left: 300 wide on a screen of 1920 with its
    // field at 1800, it starts at 1620. The inner max keeps the upper bound from falling below the
    // lower one, which clamp requires.
    const int x =
        std::clamp(field.left(), area.left(), std::max(area.left(), area.right() + 1 - w));
    const QRect at(x, field.bottom() + 1, w, rows * rowHeight() + 2);
    // Runs at each sync() while the list is open, so a window already in place is left as it is.
    if (at != geometry()) setGeometry(at);
}

// The place comes first, because rows() reads the height it sets, and the window is shown last
// with its state already reset.
void ComboPopup::showBelow(const QRect& field, int rows) {
    place(field, rows);
    hover_ = -1;
    top_ = 0;
    // Forgetting the item last followed makes the first paint treat the current one as moved and
    // scroll it into view.
    followed_ = -1;
    show();
}

bool ComboPopup::needsBar() const {
    return owner_.combo().listCount() > rows();
}

// Just inside the one-pixel frame, at the right edge.
QRect ComboPopup::barRect() const {
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return {width() - 1 - w, 1, w, height() - 2};
}

// Describes the bar with its corner at (0, 0); painting passes the real corner separately, and the
// hit test subtracts it from the mouse position.
QStyleOptionSlider ComboPopup::barOption() const {
    QStyleOptionSlider bar;
    bar.initFrom(this);
    bar.rect = QRect(QPoint(0, 0), barRect().size());
    bar.orientation = Qt::Vertical;
    bar.minimum = 0;
    // The greatest value the first visible row can have: 20 items in 8 rows give 12.
    bar.maximum = std::max(0, owner_.combo().listCount() - rows());
    bar.sliderPosition = bar.sliderValue = top_;
    bar.singleStep = 1;
    bar.pageStep = rows();
    bar.subControls = QStyle::SC_All;
    return bar;
}

// Limits any wish to the valid range, so callers can add or subtract steps and pages without
// checking the ends.
void ComboPopup::scrollTo(int top) {
    top_ = std::clamp(top, 0, std::max(0, owner_.combo().listCount() - rows()));
    update();
}

int ComboPopup::rowAt(QPoint pos) const {
    if (needsBar() && pos.x() >= barRect().left()) return -1;
    // While a button is held, the mouse is reported outside the window too, so the edges are
    // tested as well as the frame.
    if (pos.y() < 1 || pos.y() >= height() - 1 || pos.x() < 0 || pos.x() >= width()) return -1;
    // With rows of 16 and item 5 on top, a point at 40 gives (40 - 1) / 16 = 2 and therefore item
    // 7.
    const int row = top_ + (pos.y() - 1) / rowHeight();
    return row < owner_.combo().listCount() ? row : -1;
}

// Besides painting, settles which item is on top: a changed current item is followed here, at the
// moment the number of rows is known.
void ComboPopup::paintEvent(QPaintEvent*) {
    if (!owner_.alive()) return;
    const forms::ComboBox& combo = owner_.combo();
    QPainter p(this);
    p.fillRect(rect(), qtColor(combo.backColor()));
    p.setPen(qtColor(draw::systemColor(draw::kWindowFrame)));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(qtFont(combo.font()));
    const int h = rowHeight();
    const int rows = this->rows();
    const int current = combo.listIndex();
    // Compared with the item last followed and not just with the visible range; otherwise each
    // repaint would pull a list the user had scrolled back to its current item.
    if (current != followed_) {
        followed_ = current;
        if (current >= 0 && current < top_) top_ = current;
        // Scrolls just far enough: with 8 rows and item 10 now current, item 3 goes to the top and
        // 10 is in the last row.
        if (current >= top_ + rows) top_ = current - rows + 1;
    }
    // The list may have been refilled with fewer items since the last paint, which can leave the
    // old top beyond its end.
    top_ = std::clamp(top_, 0, std::max(0, combo.listCount() - rows));
    const bool bar = needsBar();
    const int textWidth = (bar ? barRect().left() : width() - 1) - 1;
    for (int i = 0; i < rows && top_ + i < combo.listCount(); ++i) {
        const int row = top_ + i;
        const QRect r(1, 1 + i * h, textWidth, h);
        // At most one row is marked. The mouse has precedence until a key or a fresh opening sets
        // the hovered row back to -1.
        const bool marked = hover_ >= 0 ? row == hover_ : row == current;
        if (marked) p.fillRect(r, palette().color(QPalette::Highlight));
        p.setPen(marked ? palette().color(QPalette::HighlightedText) : qtColor(combo.foreColor()));
        p.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, qs(combo.list(row)));
    }
    if (bar) paintScrollBar(p, this, barOption(), barRect().topLeft());
}

void ComboPopup::wheelEvent(QWheelEvent* e) {
    // Qt reports one notch of a common wheel as 120, which moves three rows. Turning the wheel
    // away gives a positive figure and goes towards the first item.
    scrollTo(top_ - e->angleDelta().y() / 120 * 3);
}

void ComboPopup::mouseMoveEvent(QMouseEvent* e) {
    hover_ = rowAt(e->position().toPoint());
    update();
}

// A press acts on the scroll bar alone; items are chosen by the release, so the mouse can be moved
// to another row while the button is down.
void ComboPopup::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (!needsBar() || !barRect().contains(at)) return;
    QStyleOptionSlider bar = barOption();
    const auto part =
        style()->hitTestComplexControl(QStyle::CC_ScrollBar, &bar, at - barRect().topLeft(), this);
    if (part == QStyle::SC_ScrollBarSubLine) scrollTo(top_ - 1);
    if (part == QStyle::SC_ScrollBarAddLine) scrollTo(top_ + 1);
    if (part == QStyle::SC_ScrollBarSubPage) scrollTo(top_ - rows());
    if (part == QStyle::SC_ScrollBarAddPage) scrollTo(top_ + rows());
}

// Hands the choice to the runtime and does not hide the list itself. That happens in sync(), once
// the model says the list is no longer dropped.
void ComboPopup::mouseReleaseEvent(QMouseEvent* e) {
    if (!owner_.alive()) return;
    const int row = rowAt(e->position().toPoint());
    if (row < 0) return;
    forms::input::selectItem(owner_.combo(), row);
    inputDelivered();
}

// A press outside the open list closes it and is also the press on whatever
// lies there (another cell, a button, a caption), as on the desktop; a press
// on the list's own field only closes it, so the field does not open it
// again.
void ComboPopup::pressedElsewhere(QWidget* at, QMouseEvent* e) {
    // Settled before hide(), because hideEvent() passes the closing on to the model and ends the
    // input there.
    const bool ownField = at == &owner_ || owner_.isAncestorOf(at);
    hide();
    // Set for the list's own field alone. eventFilter() reads it to withhold this press, and later
    // the release that belongs to it.
    if (ownField) swallowed_ = e->button();
}

bool ComboPopup::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    // Stands before the visibility test on purpose: the press has already hidden the list by the
    // time its release arrives.
    if (type == QEvent::MouseButtonRelease && swallowed_ != Qt::NoButton &&
        watched->isWidgetType()) {
        // The release of another button does not belong to the withheld press and goes on to its
        // widget.
        if (static_cast<QMouseEvent*>(e)->button() != swallowed_) return false;
        swallowed_ = Qt::NoButton;
        return true;
    }
    // Qt also sends mouse events to its window objects, which are not widgets. They are passed
    // over, so that a press is handled when it reaches the widget it is meant for.
    if (!isVisible() || !watched->isWidgetType()) return false;
    if (type == QEvent::KeyPress) {
        hover_ = -1;  // the keys move the list's own cursor
        update();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
    auto* at = static_cast<QWidget*>(watched);
    // Presses inside the list belong to its own handlers and must not close it.
    if (at == this || isAncestorOf(at)) return false;
    pressedElsewhere(at, static_cast<QMouseEvent*>(e));
    // True only after a press on the list's own field, which ends there. Any other press goes on
    // to the widget under the mouse, with the list already closed.
    return swallowed_ != Qt::NoButton;
}

// Keys that reach this window all the same are passed to the form, which treats them as if the
// field's window had received them.
void ComboPopup::keyPressEvent(QKeyEvent* e) {
    if (!owner_.alive()) return;
    hover_ = -1;
    deliverKey(owner_.combo().form(), e);
}

// Tells the model of a closing it did not ask for. Without this it would still say dropped, and
// the next sync() would open the list again.
void ComboPopup::hideEvent(QHideEvent*) {
    // Closed by a click elsewhere: the list is no longer dropped.
    if (owner_.closingPopup || !owner_.alive() || !owner_.combo().form().loaded()) return;
    if (owner_.combo().dropped()) owner_.combo().showDropDown(false);
    inputDelivered();
}

// ---- List box ------------------------------------------------------------------

class ListBoxView : public ControlView {
  public:
    ListBoxView(forms::ListBox& c, QWidget* parent) : ControlView(c, parent), list_(c) {}

    void propertyChanged(std::string_view property) override {
        // Scrolls when the choice changes and not at each paint, so a list the user scrolled away
        // from its choice stays there.
        if (property == "ListIndex" && alive()) keepCurrentInSight();
        ControlView::propertyChanged(property);
    }

  protected:
    void paint(QPainter& p) override {
        p.fillRect(rect(), qtColor(list_.backColor()));
        sunkenBorder(p, rect().adjusted(0, 0, -1, -1));
        p.setFont(modelFont());
        const QRect in = itemArea();
        p.setClipRect(in);
        const int h = rowHeight();
        // One row more than fits whole is drawn, so a partly visible item fills the space at the
        // bottom; the clip cuts it off.
        for (int i = 0; i < visibleRows() + 1 && list_.topIndex() + i < list_.listCount(); ++i) {
            const int row = list_.topIndex() + i;
            const QRect r(in.left(), in.top() + i * h, in.width(), h);
            const bool selected = row == list_.listIndex();
            if (selected) p.fillRect(r, palette().color(QPalette::Highlight));
            p.setPen(selected ? palette().color(QPalette::HighlightedText)
                              : textColor(list_, modelEnabled()));
            p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       qs(list_.list(row)));
            if (selected && modelFocused()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                // The runtime moves the focus, so Qt never learns that keys did and
                // the style would leave the frame out.
                focus.state |= QStyle::State_KeyboardFocusChange;
                focus.rect = r;
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
            }
        }
        // The scroll bar lies outside the item area and would be cut away by the clip.
        p.setClipping(false);
        if (needsBar()) paintScrollBar(p, this, barOption(), barRect().topLeft());
    }

    void mousePressEvent(QMouseEvent* e) override {
        // A press on the bar goes no further, so the base handler does not take it for a click on
        // the list.
        if (alive() && needsBar() && barRect().contains(e->position().toPoint())) {
            scrollBarPress(e->position().toPoint());
            return;
        }
        ControlView::mousePressEvent(e);
    }

    void leftClick(QPoint pos, std::int16_t) override {
        if (needsBar() && barRect().contains(pos)) return;
        // The division rounds towards zero, so a click on the top border, (0 - 2) / 17 = 0, still
        // counts as the first visible row. One below the last item gives an index past the end,
        // and the next line drops it.
        const int row = list_.topIndex() + (pos.y() - itemArea().top()) / rowHeight();
        if (row >= 0 && row < list_.listCount()) forms::input::selectItem(list_, row);
    }

    void wheel(int steps) override { scrollTo(list_.topIndex() + steps * 3); }

  private:
    int rowHeight() const { return QFontMetrics(modelFont()).height() + 1; }
    // The bar's width is taken off when there is one. needsBar() goes by the view's height and not
    // by this area, so the two do not depend on each other in a circle.
    QRect itemArea() const { return rect().adjusted(2, 2, needsBar() ? -2 - barWidth() : -2, -2); }
    int barWidth() const { return 16; }
    // Counts whole rows between the borders: a height of 100 with rows of 17 gives 96 / 17 = 5. At
    // least 1, even for a box lower than a row.
    int visibleRows() const { return std::max(1, (height() - 4) / rowHeight()); }
    bool needsBar() const { return list_.listCount() > visibleRows(); }
    QRect barRect() const { return {width() - 2 - barWidth(), 2, barWidth(), height() - 4}; }
    int maxTop() const { return std::max(0, list_.listCount() - visibleRows()); }
    // Wheel, bar and current item all scroll through here. The model holds the position, and it is
    // set only when it really changes.
    void scrollTo(int top) {
        top = std::clamp(top, 0, maxTop());
        if (top != list_.topIndex()) list_.setTopIndex(top);
    }
    // Moves the least that is needed: with 5 rows from item 0, a choice of item 7 puts item 3 on
    // top. With no choice, which is a negative index, nothing moves.
    void keepCurrentInSight() {
        const int current = list_.listIndex();
        if (current < 0) return;
        if (current < list_.topIndex())
            scrollTo(current);
        else if (current >= list_.topIndex() + visibleRows())
            scrollTo(current - visibleRows() + 1);
    }
    QStyleOptionSlider barOption() const {
        QStyleOptionSlider bar;
        bar.initFrom(this);
        bar.rect = QRect(QPoint(0, 0), barRect().size());
        bar.orientation = Qt::Vertical;
        bar.minimum = 0;
        bar.maximum = maxTop();
        bar.sliderPosition = bar.sliderValue = list_.topIndex();
        bar.singleStep = 1;
        bar.pageStep = visibleRows();
        bar.subControls = QStyle::SC_All;
        return bar;
    }
    void scrollBarPress(QPoint pos) {
        // The press came here without the base handler, so whether the list may take input at all
        // has to be asked at this point.
        if (!forms::runtime().acceptsInput(list_)) return;
        QStyleOptionSlider bar = barOption();
        const auto part = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &bar,
                                                         pos - barRect().topLeft(), this);
        if (part == QStyle::SC_ScrollBarSubLine) scrollTo(list_.topIndex() - 1);
        if (part == QStyle::SC_ScrollBarAddLine) scrollTo(list_.topIndex() + 1);
        if (part == QStyle::SC_ScrollBarSubPage) scrollTo(list_.topIndex() - visibleRows());
        if (part == QStyle::SC_ScrollBarAddPage) scrollTo(list_.topIndex() + visibleRows());
        inputDelivered();
    }

    forms::ListBox& list_;
};

// ---- Buttons -------------------------------------------------------------------

class CommandButtonView : public ControlView {
  public:
    CommandButtonView(forms::CommandButton& c, QWidget* parent)
        : ControlView(c, parent), button_(c) {}
    // The picture is prepared before it is first painted, and only for style 1, the one style in
    // which paint() shows it.
    void sync() override {
        ControlView::sync();
        if (alive() && button_.style() == 1) decodePictureAhead(button_.picture(), button_);
    }

  protected:
    void paint(QPainter& p) override {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = rect();
        if (!modelEnabled()) opt.state &= ~QStyle::State_Enabled;
        if (modelFocused()) opt.state |= QStyle::State_HasFocus;
        // A held button springs back while the pointer is outside it and goes down again when it
        // returns.
        if (leftPressed_ && underMouse()) opt.state |= QStyle::State_Sunken;
        if (button_.isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        const bool graphical = button_.style() == 1;
        if (graphical) opt.palette.setColor(QPalette::Button, qtColor(button_.backColor()));
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
        p.setFont(modelFont());
        p.setPen(textColor(button_, modelEnabled()));
        const QString text = captionText(button_.caption());
        const QPixmap picture = graphical ? loadPicture(button_.picture()) : QPixmap();
        QRect area = rect().adjusted(3, 3, -3, -3);
        // Text and picture move with the bevel by one pixel, so the pressed button looks pushed in
        // as a whole.
        if (opt.state & QStyle::State_Sunken) area.translate(1, 1);
        if (!picture.isNull()) {
            // Picture and caption are centred together. In an area 50 high, a picture of 24 and a
            // text of 12 leave 14, so the picture starts 7 below the top. A picture too tall for
            // that starts at the top edge.
            const int textHeight = text.isEmpty() ? 0 : QFontMetrics(modelFont()).height();
            const QPoint at(
                area.center().x() - picture.width() / 2,
                area.top() + std::max(0, (area.height() - textHeight - picture.height()) / 2));
            p.drawPixmap(at, picture);
            // The caption is centred in what is left below the picture.
            area.setTop(at.y() + picture.height());
        }
        const QFont font = fittedFont(text, modelFont(), area.width());
        p.setFont(font);
        p.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic,
                   wrappedLines(text, QFontMetrics(font), area.width()).join(QLatin1Char('\n')));
        if (modelFocused()) {
            // Inside the bevel, yet never so far in that a small button (外税
            // beside a cell) has no frame left to show its focus.
            const int inset = std::clamp((std::min(width(), height()) - 8) / 3, 1, 4);
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The runtime moves the focus, so Qt never learns that keys did and
            // the style would leave the frame out.
            focus.state |= QStyle::State_KeyboardFocusChange;
            // The inset comes from the shorter side: 22 gives (22 - 8) / 3 = 4, 14 gives 2, and 10
            // would give 0 but is held at 1.
            focus.rect = rect().adjusted(inset, inset, -inset, -inset);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }

  private:
    forms::CommandButton& button_;
};

// Option buttons and check boxes: the mark, then the caption beside it.
class ToggleView : public ControlView {
  public:
    ToggleView(forms::Control& c, QWidget* parent, bool radio)
        : ControlView(c, parent), radio_(radio) {}

    QStringList shownLines() const override { return {captionText(caption())}; }
    // Asks the style where the caption goes, as the style also draws it, and centres one line in
    // that space. Parts outside the view are cut off, and runs with nothing left are dropped.
    QList<QRect> inkBoxes() const override {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = rect();
        opt.text = captionText(caption());
        const QRect contents = style()->subElementRect(
            radio_ ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, this);
        const QFontMetrics metrics(modelFont());
        const int top = contents.top() + (contents.height() - metrics.height()) / 2;
        QList<QRect> boxes;
        for (const QRect& run : inkRuns(opt.text, metrics, {contents.left(), top}))
            if (const QRect shown = run.intersected(rect()); !shown.isEmpty()) boxes << shown;
        return boxes;
    }

  protected:
    void paint(QPainter& p) override {
        const forms::Control& c = control();
        p.fillRect(rect(), qtColor(c.backColor()));
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = rect();
        opt.text = captionText(caption());
        // The three marks exclude one another, so whatever initFrom set is cleared before exactly
        // one is put in.
        opt.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
        const int v = value();
        opt.state |= v == forms::kChecked  ? QStyle::State_On
                     : v == forms::kGrayed ? QStyle::State_NoChange
                                           : QStyle::State_Off;
        const bool enabled = modelEnabled();
        if (!enabled) opt.state &= ~QStyle::State_Enabled;
        // The runtime moves the focus, so Qt never learns that keys did and
        // the style would leave the frame round the caption out.
        if (modelFocused()) opt.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        if (leftPressed_ && underMouse()) opt.state |= QStyle::State_Sunken;
        // The style draws from the widget's palette group, and the widget
        // itself stays enabled: the model's state picks the group.
        opt.palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
        // Set after the colour group was chosen, because a colour set without naming a group goes
        // to the current one or to several, and the style reads it from there.
        opt.palette.setColor(QPalette::WindowText, textColor(c, enabled));
        opt.palette.setColor(QPalette::Window, qtColor(c.backColor()));
        p.setFont(modelFont());
        // The style measures with the option's metrics, so they must belong to the font the
        // painter has.
        opt.fontMetrics = QFontMetrics(modelFont());
        style()->drawControl(radio_ ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &opt, &p, this);
    }

  private:
    // The casts are not checked at run time: the flag must tell the control's real type, as
    // makeStandardView sees to.
    std::string caption() const {
        if (radio_) return static_cast<const forms::OptionButton&>(control()).caption();
        return static_cast<const forms::CheckBox&>(control()).caption();
    }
    int value() const {
        if (radio_)
            return static_cast<const forms::OptionButton&>(control()).value() ? forms::kChecked : 0;
        return static_cast<const forms::CheckBox&>(control()).value();
    }
    // True for an option button, false for a check box. It settles both the drawing and the type
    // used in the casts above.
    bool radio_;
};

// ---- Frame ---------------------------------------------------------------------

class FrameView : public ControlView {
  public:
    FrameView(forms::Frame& c, QWidget* parent) : ControlView(c, parent), frame_(c) {}

  protected:
    void paint(QPainter& p) override {
        p.fillRect(rect(), qtColor(frame_.backColor()));
        if (frame_.borderStyle() == 0) return;
        p.setFont(modelFont());
        const QFontMetrics fm(modelFont());
        const QString caption = captionText(frame_.caption());
        // With a caption, the upper edge runs through the middle of the text: a font 12 high puts
        // it at 6. Without one, it is at the top.
        const int lineY = caption.isEmpty() ? 0 : fm.height() / 2;
        // Two pixels are left at the right and bottom: one because drawRect reaches one pixel past
        // the rectangle's size, the other for the light copy shifted by one, which makes the line
        // look etched.
        const QRect box = rect().adjusted(0, lineY, -2, -2);
        p.setPen(qtColor(draw::systemColor(draw::kButtonShadow)));
        p.drawRect(box);
        p.setPen(qtColor(draw::systemColor(draw::kButtonHighlight)));
        p.drawRect(box.translated(1, 1));
        if (caption.isEmpty()) return;
        const QRect text(7, 0, fm.horizontalAdvance(caption) + 4, fm.height());
        // Wipes out the edge behind the caption, so it must come after both rectangles and before
        // the text.
        p.fillRect(text, qtColor(frame_.backColor()));
        p.setPen(textColor(frame_, modelEnabled()));
        p.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }

  private:
    forms::Frame& frame_;
};

// ---- Picture box and image -----------------------------------------------------

class PictureBoxView : public ControlView {
  public:
    PictureBoxView(forms::PictureBox& c, QWidget* parent) : ControlView(c, parent), box_(c) {}
    void sync() override {
        ControlView::sync();
        if (alive()) decodePictureAhead(box_.picture(), box_);
    }
    // The kept rendering is dropped before the base class hears of the change, so that a repaint
    // it leads to does not show the old drawing.
    void propertyChanged(std::string_view property) override {
        if (property == "Drawing") {
            surfacePainter_.invalidate();
            decodeDrawnPictures(box_.surface());
        }
        ControlView::propertyChanged(property);
    }

  protected:
    void paint(QPainter& p) override {
        p.fillRect(rect(), qtColor(box_.backColor()));
        const int border = box_.borderStyle() ? 2 : 0;
        const QPixmap picture = loadPicture(box_.picture());
        if (!picture.isNull()) p.drawPixmap(border, border, picture);
        // The order sets what covers what: background, picture, the program's drawing and finally
        // the border.
        if (const auto* surface = dynamic_cast<const forms::Canvas*>(&box_)) {
            p.save();
            p.setClipRect(rect().adjusted(border, border, -border, -border));
            // With AutoRedraw the rendering is kept between paints; otherwise the list is drawn
            // anew each time.
            surfacePainter_.paint(p, *surface, size(), box_.autoRedraw(), QPoint(border, border));
            p.restore();
        }
        if (border) sunkenBorder(p, rect().adjusted(0, 0, -1, -1));
    }

  private:
    forms::PictureBox& box_;
    SurfacePainter surfacePainter_;
};

class ImageView : public ControlView {
  public:
    ImageView(forms::Image& c, QWidget* parent) : ControlView(c, parent), image_(c) {}
    bool lightweight() const override { return true; }
    void sync() override {
        ControlView::sync();
        if (alive()) decodePictureAhead(image_.picture(), image_);
    }

  protected:
    void paint(QPainter& p) override {
        const QPixmap picture = loadPicture(image_.picture());
        if (picture.isNull()) return;
        // Stretched, the picture fills the view without regard to its proportions; otherwise it
        // keeps its size at the top left.
        if (image_.stretch())
            p.drawPixmap(rect(), picture);
        else
            p.drawPixmap(0, 0, picture);
    }

  private:
    forms::Image& image_;
};

// ---- Shape and line ------------------------------------------------------------

Qt::PenStyle penStyleOf(int borderStyle) {
    // Maps the model's border style to a Qt pen. Zero draws no line, and 1 as well as unlisted
    // values give a solid one.
    switch (borderStyle) {
        case 0:
            return Qt::NoPen;
        case 2:
            return Qt::DashLine;
        case 3:
            return Qt::DotLine;
        case 4:
            return Qt::DashDotLine;
        case 5:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}

// Maps the model's fill style to a Qt brush. Zero is the solid fill, while 1 and unlisted values
// leave the inside empty.
Qt::BrushStyle brushStyleOf(int fillStyle) {
    switch (fillStyle) {
        case 0:
            return Qt::SolidPattern;
        case 2:
            return Qt::HorPattern;
        case 3:
            return Qt::VerPattern;
        case 4:
            return Qt::FDiagPattern;
        case 5:
            return Qt::BDiagPattern;
        case 6:
            return Qt::CrossPattern;
        case 7:
            return Qt::DiagCrossPattern;
        default:
            return Qt::NoBrush;
    }
}

class ShapeView : public ControlView {
  public:
    ShapeView(forms::Shape& c, QWidget* parent) : ControlView(c, parent), shape_(c) {
        // The mouse goes through to whatever lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool lightweight() const override { return true; }

  protected:
    void paint(QPainter& p) override {
        // Kinds from 2 on have curves and are smoothed; the rectangle and square keep hard edges.
        p.setRenderHint(QPainter::Antialiasing, shape_.shape() >= 2);
        const int w = std::max(1, shape_.borderWidth());
        QPen pen(qtColor(shape_.borderColor()), w, penStyleOf(shape_.borderStyle()));
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(QBrush(qtColor(shape_.fillColor()), brushStyleOf(shape_.fillStyle())));
        // A pen is centred on its outline, so half its width is kept free on all sides. In a view
        // 100 wide with a border of 4, the outline runs from 2 to 97.5 and the ink ends at 99.5.
        QRectF r = QRectF(rect()).adjusted(w / 2.0, w / 2.0, -w / 2.0 - 0.5, -w / 2.0 - 0.5);
        const int kind = shape_.shape();
        // The odd kinds are the regular ones: square, circle and rounded square. They take the
        // largest centred square, so a space of 60 by 40 gives 40 by 40 set in by 10.
        if (kind == 1 || kind == 3 || kind == 5) {
            const qreal side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        if (kind == 2 || kind == 3)
            p.drawEllipse(r);
        else if (kind == 4 || kind == 5)
            p.drawRoundedRect(r, r.width() / 8, r.height() / 8);
        else
            p.drawRect(r);
    }

  private:
    forms::Shape& shape_;
};

class LineView : public ControlView {
  public:
    LineView(forms::Line& c, QWidget* parent) : ControlView(c, parent), line_(c) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool lightweight() const override { return true; }

  protected:
    // Computed from the two end points, which may come in any order. The padding gives a level or
    // upright line some extent and leaves room for half the pen's width.
    QRect modelGeometry() const override {
        const int pad = std::max(1, line_.borderWidth());
        const QRect ends = QRect(QPoint(toPx(line_.x1()), toPx(line_.y1())),
                                 QPoint(toPx(line_.x2()), toPx(line_.y2())))
                               .normalized();
        return ends.adjusted(-pad, -pad, pad, pad);
    }
    void paint(QPainter& p) override {
        // Taking off the same corner turns the model's coordinates into the view's, so the drawing
        // depends on modelGeometry() being what placed the view.
        const QRect g = modelGeometry();
        p.setPen(QPen(qtColor(line_.borderColor()), std::max(1, line_.borderWidth()),
                      penStyleOf(line_.borderStyle())));
        p.drawLine(QPoint(toPx(line_.x1()), toPx(line_.y1())) - g.topLeft(),
                   QPoint(toPx(line_.x2()), toPx(line_.y2())) - g.topLeft());
    }

  private:
    forms::Line& line_;
};

// ---- Scroll bar ----------------------------------------------------------------

// Min is always at the top, even when it is greater than Max.
class ScrollBarView : public ControlView {
  public:
    ScrollBarView(forms::VScrollBar& c, QWidget* parent) : ControlView(c, parent), bar_(c) {}

  protected:
    void paint(QPainter& p) override {
        const QStyleOptionSlider opt = option();
        paintScrollBar(p, this, opt, {0, 0});
        if (!modelFocused()) return;
        // A bar reached by Tab takes the arrow keys: its thumb is framed so
        // that the keys are not in it unseen.
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.rect =
            style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
        // The style may report no thumb, for instance when there is no room for one; the whole bar
        // is framed then.
        if (focus.rect.isEmpty()) focus.rect = rect();
        focus.rect.adjust(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (!alive() || e->button() != Qt::LeftButton) return;
        // If the focus cannot be had and the bar does not have it already, the press moves
        // nothing, but the input is still brought to its end.
        if (!forms::input::focus(bar_) && !bar_.hasFocus()) {
            inputDelivered();
            return;
        }
        QStyleOptionSlider opt = option();
        const QPoint pos = e->position().toPoint();
        // Remembered until the release, so that moves count as dragging only when the press was on
        // the thumb.
        part_ = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, pos, this);
        if (part_ == QStyle::SC_ScrollBarSubLine) bar_.step(-1);
        if (part_ == QStyle::SC_ScrollBarAddLine) bar_.step(+1);
        if (part_ == QStyle::SC_ScrollBarSubPage) bar_.step(-1, true);
        if (part_ == QStyle::SC_ScrollBarAddPage) bar_.step(+1, true);
        inputDelivered();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!alive() || part_ != QStyle::SC_ScrollBarSlider || !(e->buttons() & Qt::LeftButton))
            return;
        if (!forms::runtime().acceptsInput(bar_)) return;
        QStyleOptionSlider opt = option();
        const QRect groove =
            style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, this);
        const QRect slider =
            style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
        const int span = groove.height() - slider.height();
        // Keeps the middle of the thumb under the pointer. With a groove from 16, 168 long, and a
        // thumb of 20, the pointer at 100 gives 74 of a span of 148, which is half the range.
        const int offset = QStyle::sliderValueFromPosition(
            0, range(), static_cast<int>(e->position().y()) - groove.top() - slider.height() / 2,
            span);
        // The offset counts from the top, where Min is. With Min 100 and Max 0, an offset of 30
        // gives 70.
        const int value = bar_.min() <= bar_.max() ? bar_.min() + offset : bar_.min() - offset;
        if (value != bar_.value()) bar_.setValue(value);
        inputDelivered();
    }
    void mouseReleaseEvent(QMouseEvent*) override { part_ = QStyle::SC_None; }
    // One small step for each call, however far the wheel was turned.
    void wheel(int steps) override { bar_.step(steps > 0 ? +1 : -1); }

  private:
    int range() const { return std::abs(bar_.max() - bar_.min()); }
    // Describes the bar to the style as running from 0 upwards, whichever of Min and Max is
    // greater. With Min 100, Max 0 and a value of 70, the thumb is at 30 of 100. Painting,
    // pressing and dragging share this scale.
    QStyleOptionSlider option() const {
        QStyleOptionSlider opt;
        opt.initFrom(this);
        opt.rect = rect();
        opt.orientation = Qt::Vertical;
        opt.minimum = 0;
        opt.maximum = range();
        opt.sliderPosition = opt.sliderValue = std::abs(bar_.value() - bar_.min());
        opt.singleStep = std::max(1, bar_.smallChange());
        opt.pageStep = std::max(1, bar_.largeChange());
        opt.subControls = QStyle::SC_All;
        if (!modelEnabled()) opt.state &= ~QStyle::State_Enabled;
        return opt;
    }

    forms::VScrollBar& bar_;
    // The part of the bar the mouse was pressed on, or none between presses.
    QStyle::SubControl part_ = QStyle::SC_None;
};

// ---- Anything else -------------------------------------------------------------

class PanelView : public ControlView {
  public:
    using ControlView::ControlView;

  protected:
    void paint(QPainter& p) override {
        p.fillRect(rect(), qtColor(control().backColor()));
        sunkenBorder(p, rect().adjusted(0, 0, -1, -1));
        if (const auto* surface = dynamic_cast<const forms::Canvas*>(&control())) {
            p.setClipRect(rect().adjusted(2, 2, -2, -2));
            // Asks for no caching, so the list is drawn at each paint and nothing has to be
            // invalidated when it changes.
            surfacePainter_.paint(p, *surface, size(), false, QPoint(2, 2));
        }
    }

  private:
    SurfacePainter surfacePainter_;
};

// Makes the view if the control is of that kind and gives null otherwise, so the caller can try
// one kind after another. The new widget belongs to its parent, as usual in Qt.
template <class Kind, class View>
ControlView* standardViewIf(forms::Control& c, QWidget* parent) {
    if (auto* kind = dynamic_cast<Kind*>(&c)) return new View(*kind, parent);
    return nullptr;
}

}  // namespace

// The first matching kind wins. If one kind derives from another, it must be tried before its
// base, or it would get the base's view.
ControlView* makeStandardView(forms::Control& c, QWidget* parent) {
    // A timer has nothing to show, so the caller must be ready for a null result.
    if (dynamic_cast<forms::Timer*>(&c)) return nullptr;
    if (auto* v = standardViewIf<forms::Label, LabelView>(c, parent)) return v;
    if (auto* v = standardViewIf<forms::TextBox, TextBoxView>(c, parent)) return v;
    if (auto* v = standardViewIf<forms::ComboBox, ComboBoxView>(c, parent)) return v;
    if (auto* v = standardViewIf<forms::ListBox, ListBoxView>(c, parent)) return v;
    if (auto* v = standardViewIf<forms::CommandButton, CommandButtonView>(c, parent)) return v;
    if (dynamic_cast<forms::OptionButton*>(&c)) return new ToggleView(c, parent, true);
    if (dynamic_cast<forms::CheckBox*>(&c)) return new ToggleView(c, parent, false);
    if (auto* v = standardViewIf<forms::Frame, FrameView>(c, parent)) return v;
    if (auto* v = standardViewIf<forms::PictureBox, PictureBoxView>(c, parent)) return v;
    if (auto* v = standardViewIf<forms::Image, ImageView>(c, parent)) return v;
    if (auto* v = standardViewIf<forms::Shape, ShapeView>(c, parent)) return v;
    if (auto* v = standardViewIf<forms::Line, LineView>(c, parent)) return v;
    if (auto* v = standardViewIf<forms::VScrollBar, ScrollBarView>(c, parent)) return v;
    // A control of no kind listed above still gets a sunken panel, with its drawing on it if it is
    // a canvas.
    return new PanelView(c, parent);
}

}  // namespace qtui
