#pragma once
// Small helpers shared by the control views: texts, the colours of entry
// fields and the classic sunken border.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QWidget>
#include <QWindow>
#include <string>

#include "platform/forms/Control.h"

namespace qtui {

inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A window's outer rectangle (its frame included) inside the area: no larger
// than the area, and moved in from every edge it runs past.
QRect keptInside(QRect outer, const QRect& area);

// Puts a framed window's frame at the outer rectangle, kept inside the work
// area of the screen it lies on. Qt's own placing moves the client area, and
// its frameGeometry() may keep a frame it guessed before the window manager
// framed the window.
void putFrame(QWindow& window, QRect outer);

// The client width a window needs for its whole title in the title bar
// beside the window manager's icon and buttons: the manager cuts a longer
// title to "ユー...ティ". Its font is the bar's, wider than the program's.
int titleBarWidth(const QString& title);

// Qt centres a dialog on its parent before the window manager has framed it,
// and then places the dialog's client area where its frame was meant to go:
// the dialog's frame is centred on the parent's, inside the work area, when
// the dialog first shows with its frame.
void centreWhenFramed(QWidget& dialog);

// Qt closes every open pop-up (a list, a menu) when it takes the program for
// inactive. On a loaded machine it does so as the pop-up opens: the server
// tells that the window below lost the keys to the pop-up's grab, and Qt, not
// hearing in time that the pop-up has them, takes the keys for gone. While it
// is open a pop-up holds the keys and the pointer itself, so it closes by its
// own means (a click elsewhere, Escape, a choice) and not by that guess.
void keepOpenWhileInactive(QWidget& popup);

// Captions keep their CR LF line breaks as plain new lines.
QString captionText(const std::string& s);

// The lines of a caption wrapped into width pixels as Japanese text is set:
// no line begins with closing brackets, 。、ー or a small kana, none ends with
// an opening bracket, and a word of Latin letters or of katakana moves whole to
// the next line unless it is wider than a line. A mnemonic "&" takes no room.
QStringList wrappedLines(const QString& text, const QFontMetrics& metrics, int width);

// The boxes of the runs of characters between blanks of one line of text
// drawn with its top-left corner at at.
QList<QRect> inkRuns(const QString& line, const QFontMetrics& metrics, QPoint at);

// The font narrowed, down to four fifths of its width, until no piece of the
// caption that a line may not split (a katakana word) is wider than width.
QFont fittedFont(const QString& text, const QFont& font, int width);

// The width of text drawn in font, as QFontMetrics measures it, remembered
// per font and text: each measure shapes the text anew, and a grid measures
// every figure it draws at each painting.
int textWidth(const QFont& font, const QString& text);

// An amount or count as the program writes it (digits with thousands
// commas, a sign or the minus mark in front, a unit of yen behind) or a date
// ("2024/4/1", "4/1"): texts that read as a different value when cut.
bool figureText(const QString& text);

// Whether a cell of general alignment reads as a number (shown to the right):
// its text without thousands commas and surrounding blanks is a number as
// QString::toDouble reads one.
bool readsAsNumber(const QString& text);

// The control's text colour, or the grey text of a disabled control.
QColor textColor(const forms::Control& c, bool enabled);

// The frame of a drop-down field in the control's BackColor, greyed when the
// model is disabled; the views paint the text themselves, so that a drop-down
// list shows it in a field too rather than on a button face.
QStyleOptionComboBox dropDownFieldOption(const QWidget* view, const forms::Control& c,
                                         bool enabled);

// A scroll bar drawn by the widget's style with its option's rect (placed at
// 0,0) moved to at. Same pixels as the style's own drawing, without waking
// other threads (see the definition).
void paintScrollBar(QPainter& p, const QWidget* w, const QStyleOptionSlider& bar, QPoint at);

// One scroll bar of a view that draws its own: the style's drawing of it is
// kept and laid down again while the bar looks the same (its size, range,
// position, state and palette), as it does at most paintings of a grid whose
// cells changed. Same pixels as paintScrollBar.
class KeptScrollBar {
  public:
    void paint(QPainter& p, const QWidget* w, const QStyleOptionSlider& bar, QPoint at);

  private:
    bool sameLook(const QWidget* w, const QStyleOptionSlider& bar) const;

    QStyleOptionSlider bar_;
    const QStyle* style_ = nullptr;
    qint64 palette_ = 0;
    // Strips of the bar, each on a transparent image reaching past its sides.
    QList<QImage> bands_;
};

// The frame of a drop-down field as the style draws it, kept and laid down
// again while the field looks the same and what lies below it (the pixels
// the style blends its rounded corners into) is the same: a field is drawn
// anew at each change of its text, and its frame cost more than the rest.
// Drawn by the style whenever the painter cannot show what lies below.
class KeptDropDownFrame {
  public:
    void paint(QPainter& p, const QWidget* w, const QStyleOptionComboBox& field);

  private:
    bool sameLook(const QPainter& p, const QWidget* w, const QStyleOptionComboBox& field) const;

    QStyleOptionComboBox field_;
    const QStyle* style_ = nullptr;
    int hints_ = 0;
    QRect at_;      // in the device's pixels
    QImage below_;  // what lay there before the frame was drawn
    QImage drawn_;  // the same pixels with the frame drawn over them
};

// A sunken border of two pixels: the look of fixed-single boxes.
void sunkenBorder(QPainter& p, const QRect& r);

// Draws a text of one line in box as p.drawText(box, flags, text) does, to the
// pixel, from a layout kept per font and text: drawText shapes the text anew
// at every call, and a grid draws every shown cell's text at each painting.
// Flags are an alignment; texts that drawText would lay out otherwise (line
// breaks, tabs, decorated fonts, right-to-left painters) go to drawText.
void drawLineText(QPainter& p, const QRect& box, int flags, const QString& text);

// Draws a one-line text left in inner, clipped to it; a text wider than inner
// is moved left so that its end, where the caret stands, stays in view.
// Returns the x just past the text's end as drawn.
int drawEndInView(QPainter& p, const QRect& inner, const QFont& font, const QString& text);

}  // namespace qtui
