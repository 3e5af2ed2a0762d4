#include "platform/qt/ViewSupport.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QWindow>
#include <algorithm>
#include <memory>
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

bool readsAsNumber(const QString& text) {
    // Asked for every general cell at every painting: the copy, the commas'
    // removal and the full number reading cost more than the rest of the
    // cell's choices. Most such cells hold digits between commas (an amount,
    // a day) or start with a letter of a name, and are told here; anything
    // else goes the full way.
    constexpr qsizetype kSureDigits = 15;  // a double holds them exactly
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && (text[i] == u',' || asciiBlank(text[i]))) ++i;
    if (i < size) {
        const char16_t first = text[i].unicode();
        const bool kana = first >= u'\u3041' && first <= u'\u30FF';
        const bool ideograph = (first >= u'\u3400' && first <= u'\u4DBF') ||
                               (first >= u'\u4E00' && first <= u'\u9FFF');
        if (kana || ideograph) return false;
    }
    i = 0;
    while (i < size && text[i] == u',') ++i;
    if (i < size && text[i] == u'-') ++i;
    qsizetype digits = 0;
    for (; i < size; ++i) {
        if (digit(text[i]))
            ++digits;
        else if (text[i] != u',')
            break;
    }
    if (i == size && digits > 0 && digits <= kSureDigits) return true;
    bool number = false;
    QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&number);
    return number;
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
namespace {

constexpr int kBandRows = 95;
constexpr int kBandMargin = 4;

// A painter the bands cannot stand in for: scaled, turned or on a
// high-density device, where an image would be resampled.
bool drawsBarDirectly(QPainter& p, QSize size) {
    return p.device() == nullptr || p.device()->devicePixelRatioF() != 1.0 ||
           p.worldTransform().type() > QTransform::TxTranslate || size.width() <= 0 ||
           size.height() <= 0;
}

void drawBarDirectly(QPainter& p, const QWidget* w, const QStyleOptionSlider& bar, QPoint at) {
    p.save();
    p.translate(at);
    w->style()->drawComplexControl(QStyle::CC_ScrollBar, &bar, &p, w);
    p.restore();
}

void drawBand(QImage& band, const QWidget* w, const QStyleOptionSlider& bar, int top) {
    band.fill(Qt::transparent);
    QPainter bp(&band);
    bp.translate(kBandMargin, -top);
    w->style()->drawComplexControl(QStyle::CC_ScrollBar, &bar, &bp, w);
}

void layBand(QPainter& p, const QImage& band, QPoint at, int top, int barHeight) {
    const int rows = std::min(kBandRows, barHeight - top);
    p.drawImage(at + QPoint(-kBandMargin, top), band, QRect(0, 0, band.width(), rows));
}

QImage newBand(QSize bar) {
    return {bar.width() + 2 * kBandMargin, kBandRows, QImage::Format_ARGB32_Premultiplied};
}

}  // namespace

void paintScrollBar(QPainter& p, const QWidget* w, const QStyleOptionSlider& bar, QPoint at) {
    const QSize size = bar.rect.size();
    if (size.height() <= kBandRows || drawsBarDirectly(p, size)) {
        drawBarDirectly(p, w, bar, at);
        return;
    }
    QImage band = newBand(size);
    for (int top = 0; top < size.height(); top += kBandRows) {
        drawBand(band, w, bar, top);
        layBand(p, band, at, top, size.height());
    }
}

bool KeptScrollBar::sameLook(const QWidget* w, const QStyleOptionSlider& bar) const {
    const QStyleOptionSlider& kept = bar_;
    return style_ == w->style() && palette_ == bar.palette.cacheKey() &&
           kept.rect.size() == bar.rect.size() && kept.state == bar.state &&
           kept.direction == bar.direction && kept.fontMetrics == bar.fontMetrics &&
           kept.styleObject == bar.styleObject && kept.subControls == bar.subControls &&
           kept.activeSubControls == bar.activeSubControls && kept.orientation == bar.orientation &&
           kept.minimum == bar.minimum && kept.maximum == bar.maximum &&
           kept.sliderPosition == bar.sliderPosition && kept.sliderValue == bar.sliderValue &&
           kept.singleStep == bar.singleStep && kept.pageStep == bar.pageStep &&
           kept.upsideDown == bar.upsideDown && kept.tickPosition == bar.tickPosition &&
           kept.tickInterval == bar.tickInterval && kept.notchTarget == bar.notchTarget &&
           kept.dialWrapping == bar.dialWrapping && kept.keyboardModifiers == bar.keyboardModifiers;
}

// A short bar is drawn in one band too: laid over the painter, a band gives
// the style's own pixels whatever the bar's height.
void KeptScrollBar::paint(QPainter& p, const QWidget* w, const QStyleOptionSlider& bar, QPoint at) {
    const QSize size = bar.rect.size();
    if (drawsBarDirectly(p, size)) {
        bands_.clear();
        drawBarDirectly(p, w, bar, at);
        return;
    }
    // A horizontal bar is one band reaching past its ends and its edges.
    const bool across = bar.orientation == Qt::Horizontal;
    if (bands_.isEmpty() || !sameLook(w, bar)) {
        bands_.clear();
        if (across) {
            QImage band(size.grownBy({kBandMargin, kBandMargin, kBandMargin, kBandMargin}),
                        QImage::Format_ARGB32_Premultiplied);
            band.fill(Qt::transparent);
            QPainter bp(&band);
            bp.translate(kBandMargin, kBandMargin);
            w->style()->drawComplexControl(QStyle::CC_ScrollBar, &bar, &bp, w);
            bp.end();
            bands_.append(std::move(band));
        }
        for (int top = 0; !across && top < size.height(); top += kBandRows) {
            QImage band = newBand(size);
            drawBand(band, w, bar, top);
            bands_.append(std::move(band));
        }
        bar_ = bar;
        style_ = w->style();
        palette_ = bar.palette.cacheKey();
    }
    if (across) {
        p.drawImage(at - QPoint(kBandMargin, kBandMargin), bands_.front());
        return;
    }
    for (qsizetype i = 0; i < bands_.size(); ++i)
        layBand(p, bands_[i], at, static_cast<int>(i) * kBandRows, size.height());
}

bool KeptDropDownFrame::sameLook(const QPainter& p, const QWidget* w,
                                 const QStyleOptionComboBox& field) const {
    const QStyleOptionComboBox& kept = field_;
    // The field's option carries a palette made for it at each painting (its
    // own BackColor set in it): a new cache key each time, so its colours are
    // compared.
    return style_ == w->style() && kept.palette == field.palette &&
           hints_ == static_cast<int>(p.renderHints()) && kept.rect == field.rect &&
           kept.state == field.state && kept.direction == field.direction &&
           kept.fontMetrics == field.fontMetrics && kept.styleObject == field.styleObject &&
           kept.subControls == field.subControls &&
           kept.activeSubControls == field.activeSubControls && kept.editable == field.editable &&
           kept.frame == field.frame && kept.currentText == field.currentText &&
           kept.currentIcon.cacheKey() == field.currentIcon.cacheKey() &&
           kept.iconSize == field.iconSize && kept.popupRect == field.popupRect &&
           kept.textAlignment == field.textAlignment;
}

void KeptDropDownFrame::paint(QPainter& p, const QWidget* w, const QStyleOptionComboBox& field) {
    // What lies below is read from the image the painter draws on, at the
    // field's place in it; the field must lie whole inside what this painting
    // may draw, or pixels outside it would be taken for what lies below.
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    auto* image = device != nullptr && device->devType() == QInternal::Image
                      ? static_cast<QImage*>(device)
                      : nullptr;
    const QRect at = p.deviceTransform().mapRect(field.rect);
    const QRegion open = engine != nullptr ? engine->systemClip() : QRegion();
    if (image == nullptr || image->devicePixelRatio() != 1.0 ||
        p.deviceTransform().type() > QTransform::TxTranslate || p.hasClipping() ||
        p.opacity() != 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver ||
        !image->rect().contains(at) || (!open.isEmpty() && !(QRegion(at) - open).isEmpty())) {
        drawn_ = QImage();
        w->style()->drawComplexControl(QStyle::CC_ComboBox, &field, &p, w);
        return;
    }
    QImage below = image->copy(at);
    if (!drawn_.isNull() && at == at_ && sameLook(p, w, field) && below == below_) {
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(field.rect.topLeft(), drawn_);
        p.restore();
        return;
    }
    w->style()->drawComplexControl(QStyle::CC_ComboBox, &field, &p, w);
    drawn_ = image->copy(at);
    below_ = std::move(below);
    at_ = at;
    field_ = field;
    style_ = w->style();
    hints_ = static_cast<int>(p.renderHints());
}

// Each side a run of whole pixels, as the lines of a one-pixel pen from end
// to end covered them (the later line taking the corner they share), without
// the pen's stroking at each line.
void sunkenBorder(QPainter& p, const QRect& r) {
    const QColor shadow = qtColor(draw::systemColor(draw::kButtonShadow));
    const QColor dark = qtColor(draw::systemColor(draw::k3DDKShadow));
    const QColor light = qtColor(draw::systemColor(draw::kButtonHighlight));
    const QColor face = qtColor(draw::systemColor(draw::kButtonFace));
    const auto ring = [&p](const QRect& at, const QColor& topLeft, const QColor& bottomRight) {
        if (at.width() < 1 || at.height() < 1) {
            // A box too small for this ring: its lines run backwards, over
            // the outer ring, as a pen draws them.
            p.setPen(topLeft);
            p.drawLine(at.topLeft(), at.topRight());
            p.drawLine(at.topLeft(), at.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(at.bottomLeft(), at.bottomRight());
            p.drawLine(at.topRight(), at.bottomRight());
            return;
        }
        p.fillRect(QRect(at.left(), at.top(), at.width(), 1), topLeft);
        p.fillRect(QRect(at.left(), at.top(), 1, at.height()), topLeft);
        p.fillRect(QRect(at.left(), at.bottom(), at.width(), 1), bottomRight);
        p.fillRect(QRect(at.right(), at.top(), 1, at.height()), bottomRight);
    };
    ring(r, shadow, light);
    ring(r.adjusted(1, 1, -1, -1), dark, face);
}

namespace {

// A text drawText lays out otherwise than as one plain line: it turns
// returns, new lines and tabs into breaks or spaces, and splits length
// variants.
bool oneLine(const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar ch) {
        const char16_t u = ch.unicode();
        return u < 0x20 || u == 0x9C || u == 0x2028 || u == 0x2029;
    });
}

struct LaidTextKey {
    QFont font;
    QString text;
    int dpi;
    Qt::LayoutDirection direction;
    bool operator==(const LaidTextKey&) const = default;
};

size_t qHash(const LaidTextKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.font, key.text, key.dpi, key.direction);
}

// The text laid out as drawText lays out a line it does not wrap: in the
// painter's direction, its line as wide as any text.
std::shared_ptr<QTextLayout> laidText(const QFont& font, const QString& text, int dpi,
                                      Qt::LayoutDirection direction) {
    // Enough for the texts of several screens of grids; a layout depends on
    // the font and the text alone, so a kept one never goes stale.
    constexpr qsizetype kMostKept = 1024;
    static QHash<LaidTextKey, std::shared_ptr<QTextLayout>> kept;
    LaidTextKey key{font, text, dpi, direction};
    if (const auto it = kept.constFind(key); it != kept.cend()) return *it;
    if (kept.size() >= kMostKept) kept.clear();
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option = layout->textOption();
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    kept.insert(std::move(key), layout);
    return layout;
}

}  // namespace

void drawLineText(QPainter& p, const QRect& box, int flags, const QString& text) {
    constexpr int kAlignments = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop |
                                Qt::AlignBottom | Qt::AlignVCenter;
    const QFont& font = p.font();
    // A painter's direction is left to right, or taken from the text, which
    // must then read left to right.
    const Qt::LayoutDirection direction = p.layoutDirection();
    if (text.isEmpty() || (flags & ~kAlignments) != 0 || direction == Qt::RightToLeft ||
        text.isRightToLeft() || p.device() == nullptr || font.underline() || font.overline() ||
        font.strikeOut() || !oneLine(text) || text.back().isSpace()) {
        p.drawText(box, flags, text);
        return;
    }
    if (p.pen().style() == Qt::NoPen) return;
    const std::shared_ptr<QTextLayout> layout =
        laidText(font, text, p.device()->logicalDpiY(), direction);
    const QTextLine line = layout->lineAt(0);
    // Placed as drawText places its one line: the box's height less the
    // line's (unrounded) height shared above and below, the width less the
    // text's on the left for a right or centred text.
    const QRectF r(box);
    const qreal height = line.ascent() + line.descent();
    const qreal width = line.naturalTextWidth();
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    qreal xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - width) / 2;
    const bool clipped = !r.contains(QRectF(r.x() + xoff, r.y() + yoff, width, height));
    if (clipped) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    const qreal advance = line.horizontalAdvance();
    xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - advance;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - advance) / 2;
    line.draw(&p, QPointF(r.x() + xoff, r.y() + yoff));
    if (clipped) p.restore();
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
