#include "platform/qt/MessageText.h"

#include <QGridLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/qt/ViewSupport.h"

namespace qtui {

namespace {

// A message line is at most this many full-width characters long, the
// measure a reader takes in at a glance; longer ones are broken.
constexpr int kMeasureChars = 32;

bool blank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000);
}

// Where a paragraph pads with a run of blanks before its last words, as the
// choices of a question do ("… 場合　　　　→ [はい]"): the run's first blank
// and the first character after it.
std::optional<std::pair<qsizetype, qsizetype>> padding(const QString& paragraph) {
    qsizetype end = paragraph.size();
    while (end > 0 && blank(paragraph[end - 1])) --end;
    for (qsizetype i = end; i > 0; --i) {
        if (!blank(paragraph[i - 1])) continue;
        qsizetype j = i - 1;
        while (j > 0 && blank(paragraph[j - 1])) --j;
        if (i - j >= 2) return std::make_pair(j, i);
        i = j + 1;
    }
    return std::nullopt;
}

QString trimmedEnd(QString text) {
    while (!text.isEmpty() && blank(text.back())) text.chop(1);
    return text;
}

// The wrapping measures "&" as a mnemonic marker; a message's "&" is text.
QStringList wrapped(const QString& paragraph, const QFontMetrics& metrics, int width) {
    QString escaped = paragraph;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    QStringList lines = wrappedLines(escaped, metrics, width);
    for (QString& l : lines) l.replace(QLatin1String("&&"), QLatin1String("&"));
    return lines;
}

}  // namespace

MessageText::MessageText(const QString& message, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("lgx_message_text"));
    setTextFormat(Qt::PlainText);
    setText(message);
    // Height for width, as a wrapping label has.
    setWordWrap(true);
}

QList<MessageText::Run> MessageText::layoutRuns(int width) const {
    const QFontMetrics metrics = fontMetrics();
    const QStringList paragraphs = text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));

    // Padded paragraphs of one message line up their last words in one
    // column, the blanks' own widths aside: what the padding was meant to do.
    std::vector<std::optional<std::pair<qsizetype, qsizetype>>> pads;
    int padded = 0;
    int leadWidth = -1;
    int tailWidth = 0;
    for (const QString& p : paragraphs) {
        pads.push_back(padding(p));
        if (!pads.back()) continue;
        ++padded;
        const QString lead = trimmedEnd(p.left(pads.back()->first));
        if (!lead.isEmpty()) leadWidth = std::max(leadWidth, metrics.horizontalAdvance(lead));
        tailWidth =
            std::max(tailWidth, metrics.horizontalAdvance(trimmedEnd(p.mid(pads.back()->second))));
    }
    const int column = leadWidth + metrics.horizontalAdvance(QChar(0x3000));
    const bool columns = padded >= 2 && leadWidth >= 0 && column + tailWidth <= width;

    QList<Run> runs;
    int y = 0;
    for (qsizetype k = 0; k < paragraphs.size(); ++k) {
        const QString& p = paragraphs[k];
        const int paragraph = static_cast<int>(k);
        if (columns && pads[k]) {
            const QString lead = trimmedEnd(p.left(pads[k]->first));
            if (!lead.isEmpty()) runs.push_back({lead, QPoint(0, y), paragraph});
            runs.push_back({trimmedEnd(p.mid(pads[k]->second)), QPoint(column, y), paragraph});
            y += metrics.lineSpacing();
            continue;
        }
        for (const QString& line : wrapped(p, metrics, width)) {
            if (!line.isEmpty()) runs.push_back({line, QPoint(0, y), paragraph});
            y += metrics.lineSpacing();
        }
    }
    return runs;
}

namespace {

int linesHeight(const QList<MessageText::Run>& runs, const QFontMetrics& metrics,
                qsizetype paragraphs) {
    // Blank lines draw no run but take their line.
    int bottom = 0;
    for (const MessageText::Run& r : runs) bottom = std::max(bottom, r.at.y());
    const int drawn = runs.isEmpty() ? 0 : bottom + metrics.lineSpacing();
    return std::max<int>(drawn, static_cast<int>(paragraphs) * metrics.lineSpacing());
}

}  // namespace

int MessageText::measure() const {
    const QFontMetrics metrics = fontMetrics();
    int natural = 0;
    for (const Run& r : layoutRuns(INT_MAX / 4))
        natural = std::max(natural, r.at.x() + metrics.horizontalAdvance(r.text));
    return std::min(natural, kMeasureChars * metrics.horizontalAdvance(QChar(0x3000)));
}

int MessageText::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int inner = std::max(1, width - m.left() - m.right());
    const qsizetype paragraphs =
        text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).size();
    return linesHeight(layoutRuns(inner), fontMetrics(), paragraphs) + m.top() + m.bottom();
}

QSize MessageText::sizeHint() const {
    const QMargins m = contentsMargins();
    const int width = measure() + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize MessageText::minimumSizeHint() const {
    return sizeHint();
}

QList<MessageText::Run> MessageText::drawnRuns() const {
    const QRect area = contentsRect();
    QList<Run> runs = layoutRuns(std::max(1, area.width()));
    const qsizetype paragraphs =
        text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).size();
    // Centred beside the icon, as the box sets its own text.
    const int height = linesHeight(runs, fontMetrics(), paragraphs);
    const QPoint offset(area.left(), area.top() + std::max(0, (area.height() - height) / 2));
    for (Run& r : runs) r.at += offset;
    return runs;
}

void MessageText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    for (const Run& r : drawnRuns()) {
        const QRect box(r.at, QSize(metrics.horizontalAdvance(r.text), metrics.height()));
        style()->drawItemText(&painter, box, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(),
                              r.text, foregroundRole());
    }
}

void setMessageText(QWidget* box, const QString& message) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    auto* own = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (grid == nullptr || own == nullptr) return;
    auto* text = new MessageText(message, box);
    delete grid->replaceWidget(own, text);
    // Kept, hidden: the box reads its text back from it.
    own->hide();
}

}  // namespace qtui
