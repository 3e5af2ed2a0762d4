#include "platform/qt/ViewSupport.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/draw/Color.h"
#include "platform/qt/ControlView.h"

namespace qtui {

QString captionText(const std::string& s) {
    QString text = qs(s);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

namespace {

bool startsNoLine(QChar c) {
    static const QString kClosing = QStringLiteral(
        "。、，．・：；？！ー―‐～…‥゛゜ヽヾゝゞ々〻）］｝〕〉》」』】〙〗”’"
        "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
        "｡｣､･ｰﾞﾟｧｨｩｪｫｬｭｮｯ)]},.:;!?%");
    return kClosing.contains(c);
}

bool endsNoLine(QChar c) {
    static const QString kOpening = QStringLiteral("（［｛〔〈《「『【〘〖“‘｢([{");
    return kOpening.contains(c);
}

bool katakana(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC || (u >= 0xFF66 && u <= 0xFF9F);
}

bool latin(QChar c) {
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('\'') ||
                                  c == QLatin1Char('-') || c == QLatin1Char('_'));
}

// The ideographic space too: Japanese texts pad with it between phrases.
bool space(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000);
}

bool hiragana(QChar c) {
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309F;
}

bool kanji(QChar c) {
    return (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || c == QChar(0x3005);
}

// Between text[i - 1] and text[i] a line may end.
bool breakBefore(const QString& text, qsizetype i) {
    const QChar before = text[i - 1], at = text[i];
    if (space(at)) return false;
    if (space(before)) return true;
    if (startsNoLine(at) || endsNoLine(before)) return false;
    if (latin(before) && latin(at)) return false;
    if (katakana(before) && katakana(at)) return false;
    // A mnemonic marker stays with the letter it marks.
    return before != QLatin1Char('&');
}

// Trailing blanks take no room at a line's end.
bool fits(const QFontMetrics& metrics, QString text, int width) {
    while (!text.isEmpty() && space(text.back())) text.chop(1);
    return metrics.size(Qt::TextShowMnemonic, text).width() <= width;
}

bool blank(const QString& text) {
    return std::all_of(text.begin(), text.end(), space);
}

// How well a line ends between text[i - 1] and text[i], as a reader expects
// it: 2 after a blank, a full stop, a comma or a middle dot, after a closing
// bracket unless a particle follows it, before an opening bracket, after a
// particle before a word of kanji and before a katakana word; 1 where kanji
// and katakana meet; 0 inside a word ("くだ|さい").
int phraseBreak(const QString& text, qsizetype i) {
    const QChar before = text[i - 1], at = text[i];
    static const QString kStops = QStringLiteral("。、，．・！？｡､･!?");
    static const QString kClosing = QStringLiteral("）］｝〕〉》」』】〙〗”’｣)]}");
    static const QString kParticles = QStringLiteral("のはがをにへとでもやから");
    if (space(before) || kStops.contains(before) || endsNoLine(at)) return 2;
    if (kClosing.contains(before)) return hiragana(at) ? 0 : 2;
    if (hiragana(before) && katakana(at)) return 2;
    if (hiragana(before) && !hiragana(at)) return kParticles.contains(before) ? 2 : 0;
    return (kanji(before) && katakana(at)) || (katakana(before) && kanji(at)) ? 1 : 0;
}

int lineWidth(const QFontMetrics& metrics, QString text) {
    while (!text.isEmpty() && space(text.back())) text.chop(1);
    return metrics.size(Qt::TextShowMnemonic, text).width();
}

// Where the line that began at start and is full at i ends: at the best
// end between phrases that leaves the line at least half full, else at the
// best one that leaves it a quarter full (the latest of equals), and inside a
// word only where there is neither.
qsizetype lineEnd(const QString& text, qsizetype start, qsizetype i, const QFontMetrics& metrics,
                  int width) {
    qsizetype best = i;
    int bestRank = 0;
    for (qsizetype k = i; k > start; --k) {
        if (!breakBefore(text, k)) continue;
        const int strength = phraseBreak(text, k);
        if (strength == 0) continue;
        const int filled = lineWidth(metrics, text.mid(start, k - start));
        if (filled * 4 < width) break;
        const int rank = strength + (filled * 2 >= width ? 4 : 0);
        if (rank > bestRank) {
            best = k;
            bestRank = rank;
        }
    }
    return best;
}

void wrapParagraph(const QString& text, const QFontMetrics& metrics, int width, QStringList& out) {
    QString line;
    qsizetype start = 0;  // where the line begins in text
    qsizetype i = 0;
    while (i < text.size()) {
        // The next piece that no line may split.
        qsizetype end = i + 1;
        while (end < text.size() && !breakBefore(text, end)) ++end;
        const QString piece = text.mid(i, end - i);
        if (fits(metrics, line + piece, width)) {
            line += piece;
            i = end;
            continue;
        }
        if (!blank(line) && fits(metrics, piece, width)) {
            // The words after the line's end start the next line again.
            const qsizetype at = lineEnd(text, start, i, metrics, width);
            out << text.mid(start, at - start);
            line.clear();
            start = i = at;
            continue;
        }
        // A piece wider than a whole line is cut where the line is full,
        // still keeping a closing mark with the character before it.
        for (qsizetype k = i; k < end; ++k) {
            const QChar ch = text[k];
            if (!blank(line) && !fits(metrics, line + ch, width) && !startsNoLine(ch)) {
                out << line;
                line = ch;
                start = k;
            } else {
                line += ch;
            }
        }
        i = end;
    }
    out << line;
}

int widestPiece(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        qsizetype i = 0;
        while (i < paragraph.size()) {
            qsizetype end = i + 1;
            while (end < paragraph.size() && !breakBefore(paragraph, end)) ++end;
            QString piece = paragraph.mid(i, end - i);
            while (!piece.isEmpty() && space(piece.back())) piece.chop(1);
            widest = std::max(widest, metrics.size(Qt::TextShowMnemonic, piece).width());
            i = end;
        }
    }
    return widest;
}

// The width of the widest paragraph, trailing blanks left out: no piece of
// a paragraph is wider than the paragraph.
int widestParagraph(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        widest = std::max(widest, lineWidth(metrics, paragraph));
    return widest;
}

}  // namespace

QFont fittedFont(const QString& text, const QFont& font, int width) {
    // Most captions fit whole, and then so does every piece of them: one
    // measure per paragraph instead of one per piece at each stretch.
    if (widestParagraph(text, QFontMetrics(font)) <= width) return font;
    QFont fitted = font;
    for (int stretch = 95; stretch >= 80 && widestPiece(text, QFontMetrics(fitted)) > width;
         stretch -= 5)
        fitted.setStretch(stretch);
    return fitted;
}

int textWidth(const QFont& font, const QString& text) {
    // A width depends on the font and the text alone, so a kept one never goes
    // stale; the bound keeps a long session's texts from piling up.
    constexpr qsizetype kMostKept = 4096;
    static QHash<std::pair<QFont, QString>, int> kept;
    const std::pair<QFont, QString> key(font, text);
    if (const auto it = kept.constFind(key); it != kept.cend()) return *it;
    if (kept.size() >= kMostKept) kept.clear();
    const int wide = QFontMetrics(font).horizontalAdvance(text);
    kept.insert(key, wide);
    return wide;
}

int titleBarWidth(const QString& title) {
    // Room a title bar keeps for its icon and its buttons, in pixels.
    constexpr int kTitleBarButtons = 110;
    const int words = QFontMetrics(QGuiApplication::font()).horizontalAdvance(title);
    return words * 5 / 4 + kTitleBarButtons;
}

QRect keptInside(QRect outer, const QRect& area) {
    if (area.isEmpty()) return outer;
    outer.setSize(outer.size().boundedTo(area.size()));
    outer.moveLeft(std::clamp(outer.x(), area.left(), area.right() + 1 - outer.width()));
    outer.moveTop(std::clamp(outer.y(), area.top(), area.bottom() + 1 - outer.height()));
    return outer;
}

void putFrame(QWindow& window, QRect outer) {
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (screen == nullptr) screen = window.screen();
    if (screen != nullptr) outer = keptInside(outer, screen->availableGeometry());
    const QMargins frame = window.frameMargins();
    const QPoint client = outer.topLeft() + QPoint(frame.left(), frame.top());
    if (client != window.position()) window.setPosition(client);
}

namespace {

class CentredWhenFramed : public QObject {
  public:
    explicit CentredWhenFramed(QWidget& dialog) : QObject(&dialog), dialog_(dialog) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &dialog_ && e->type() == QEvent::Show && dialog_.windowHandle())
            dialog_.windowHandle()->installEventFilter(this);
        else if (watched == dialog_.windowHandle() && e->type() == QEvent::Expose)
            centre();
        return false;
    }

  private:
    // The frame as the window manager has put it round the window (Qt's own
    // frameGeometry() may keep a frame it guessed).
    static QRect frameOf(const QWidget& w) {
        return w.geometry().marginsAdded(w.windowHandle()->frameMargins());
    }

    void centre() {
        QWindow* handle = dialog_.windowHandle();
        const QMargins frame = handle->frameMargins();
        if (frame.isNull()) return;
        handle->removeEventFilter(this);
        dialog_.removeEventFilter(this);
        const QWidget* parent = dialog_.parentWidget() ? dialog_.parentWidget()->window() : nullptr;
        if (parent == nullptr || !parent->isVisible() || parent->windowHandle() == nullptr) return;
        QRect outer = frameOf(dialog_);
        outer.moveCenter(frameOf(*parent).center());
        putFrame(*handle, outer);
    }

    QWidget& dialog_;
};

class OpenWhileInactive : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Close || watched != parent() ||
            QGuiApplication::applicationState() == Qt::ApplicationActive)
            return false;
        e->ignore();
        return true;
    }
};

}  // namespace

void keepOpenWhileInactive(QWidget& popup) {
    popup.installEventFilter(new OpenWhileInactive(&popup));
}

void centreWhenFramed(QWidget& dialog) {
    new CentredWhenFramed(dialog);
}

QStringList wrappedLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // A paragraph that fits whole is its own line, as the wrapping
        // would leave it: every line it could begin fits too.
        QStringList wrapped;
        if (lineWidth(metrics, paragraph) <= std::max(1, width))
            wrapped << paragraph;
        else
            wrapParagraph(paragraph, metrics, std::max(1, width), wrapped);
        for (QString& l : wrapped) {
            while (!l.isEmpty() && space(l.back())) l.chop(1);
            lines << l;
        }
    }
    return lines;
}

QList<QRect> inkRuns(const QString& line, const QFontMetrics& metrics, QPoint at) {
    QList<QRect> runs;
    qsizetype i = 0;
    while (i < line.size()) {
        if (space(line[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < line.size() && !space(line[end])) ++end;
        const int left = metrics.size(Qt::TextShowMnemonic, line.left(i)).width();
        const int right = metrics.size(Qt::TextShowMnemonic, line.left(end)).width();
        runs << QRect(at.x() + left, at.y(), right - left, metrics.height());
        i = end;
    }
    return runs;
}

namespace {

// The blanks a figure may stand between in its cell.
bool asciiBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool digit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

qsizetype skipBlanks(const QString& text, qsizetype i) {
    while (i < text.size() && asciiBlank(text[i])) ++i;
    return i;
}

// Up to most digits from i (none past the end); how many there were.
qsizetype digitsAt(const QString& text, qsizetype& i, qsizetype most) {
    qsizetype n = 0;
    while (i < text.size() && n < most && digit(text[i])) ++i, ++n;
    return n;
}

bool amount(const QString& text) {
    qsizetype i = skipBlanks(text, 0);
    static constexpr char16_t kSigns[] = {u'-', u'+', u'\u2212', u'\u25B2', u'\uFFE5', u'\\'};
    if (i < text.size() &&
        std::find(std::begin(kSigns), std::end(kSigns), text[i].unicode()) != std::end(kSigns))
        ++i;
    i = skipBlanks(text, i);
    if (i >= text.size() || !digit(text[i])) return false;
    while (i < text.size() && (digit(text[i]) || text[i] == u',')) ++i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (digitsAt(text, i, text.size()) == 0) return false;
    }
    i = skipBlanks(text, i);
    if (i < text.size() && text[i] == u'\u5186') i = skipBlanks(text, i + 1);
    return i == text.size();
}

bool date(const QString& text) {
    qsizetype i = skipBlanks(text, 0);
    if (digitsAt(text, i, 4) == 0 || i >= text.size() || text[i] != u'/') return false;
    ++i;
    if (digitsAt(text, i, 2) == 0) return false;
    if (i < text.size() && text[i] == u'/') {
        ++i;
        if (digitsAt(text, i, 2) == 0) return false;
    }
    return skipBlanks(text, i) == text.size();
}

}  // namespace

// Read for every cell of every grid repaint; a pattern match cost more than the
// drawing of the cell, and its first use compiled the patterns inside the
// first paint of the window.
bool figureText(const QString& text) {
    return amount(text) || date(text);
}

QColor textColor(const forms::Control& c, bool enabled) {
    return enabled ? qtColor(c.foreColor()) : qtColor(draw::systemColor(draw::kGrayText));
}

QStyleOptionComboBox dropDownFieldOption(const QWidget* view, const forms::Control& c,
                                         bool enabled) {
    QStyleOptionComboBox opt;
    opt.initFrom(view);
    opt.rect = view->rect();
    opt.editable = true;
    opt.frame = true;
    if (!enabled) opt.state &= ~QStyle::State_Enabled;
    opt.palette.setColor(QPalette::Base, qtColor(c.backColor()));
    return opt;
}

// The style fills a scroll bar's groove with a gradient, and the raster engine
// hands a gradient fill of 96 rows or more out to Qt's GUI thread pool in
// pieces and waits for them: the first such fill starts the pool's threads
// (inside the first paint of a window), and on a busy machine every one waits
// for those threads to be scheduled. A bar that tall is drawn in bands of
// fewer rows, each on a transparent image of its own laid over the painter:
// the style's clip would undo a clip of the painter's. The image reaches past
// the bar's sides, where the style draws a shadow.
void paintScrollBar(QPainter& p, const QWidget* w, const QStyleOptionSlider& bar, QPoint at) {
    constexpr int kBandRows = 95;
    constexpr int kMargin = 4;
    const QSize size = bar.rect.size();
    const bool plain = p.device() == nullptr || p.device()->devicePixelRatioF() != 1.0 ||
                       p.worldTransform().type() > QTransform::TxTranslate;
    if (size.height() <= kBandRows || size.width() <= 0 || plain) {
        p.save();
        p.translate(at);
        w->style()->drawComplexControl(QStyle::CC_ScrollBar, &bar, &p, w);
        p.restore();
        return;
    }
    QImage band(size.width() + 2 * kMargin, kBandRows, QImage::Format_ARGB32_Premultiplied);
    for (int top = 0; top < size.height(); top += kBandRows) {
        band.fill(Qt::transparent);
        {
            QPainter bp(&band);
            bp.translate(kMargin, -top);
            w->style()->drawComplexControl(QStyle::CC_ScrollBar, &bar, &bp, w);
        }
        const int rows = std::min(kBandRows, size.height() - top);
        p.drawImage(at + QPoint(-kMargin, top), band, QRect(0, 0, band.width(), rows));
    }
}

void sunkenBorder(QPainter& p, const QRect& r) {
    const QColor shadow = qtColor(draw::systemColor(draw::kButtonShadow));
    const QColor dark = qtColor(draw::systemColor(draw::k3DDKShadow));
    const QColor light = qtColor(draw::systemColor(draw::kButtonHighlight));
    const QColor face = qtColor(draw::systemColor(draw::kButtonFace));
    p.setPen(shadow);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect in = r.adjusted(1, 1, -1, -1);
    p.setPen(dark);
    p.drawLine(in.topLeft(), in.topRight());
    p.drawLine(in.topLeft(), in.bottomLeft());
    p.setPen(face);
    p.drawLine(in.bottomLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomRight());
}

int drawEndInView(QPainter& p, const QRect& inner, const QFont& font, const QString& text) {
    const int wide = QFontMetrics(font).horizontalAdvance(text);
    const int shift = std::max(0, wide - (inner.width() - 1));
    p.save();
    p.setClipRect(inner);
    p.drawText(
        QRect(inner.left() - shift, inner.top(), std::max(inner.width(), wide + 1), inner.height()),
        Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
    return inner.left() + wide - shift;
}

}  // namespace qtui
