// Draws the skin of the ledger's ledger into PNG files:
//   ledgrix_skin <folder>
// The pictures are made here, from shapes and text, at the pixel sizes the
// main window's image controls have (15 twips per pixel).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>

#include "resources/skin/SkinTools.h"

namespace {

using namespace skin;

// The size is set in pixels, not points, so text keeps its place in the fixed-size pictures
// whatever the screen resolution. If IPAGothic is not installed, Qt substitutes another family and
// the text widths may change.
QFont gothic(int pixels, bool bold = false) {
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Runs the gradient from the left edge of r to its right edge, light to dark. Pictures of the same
// width get the same colour in the same column, so the 96-pixel side pieces and tab strips match
// when stacked.
void fillBar(QPainter& p, const QRect& r) {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, kBarLight);
    g.setColorAt(1, kBarDark);
    p.fillRect(r, g);
}

QImage topic() {
    QImage image = canvas(84, 64);
    QPainter p(&image);
    fillBar(p, image.rect());
    p.setPen(QColor(255, 255, 255, 60));
    // Eight faint lines, at y = 6, 14 and so on to 62. The pen's alpha of 60 lets the gradient
    // show through.
    for (int y = 6; y < 64; y += 8) p.drawLine(0, y, 84, y);
    return image;
}

// The emblem: an open account book with a coin.
QImage topicSub() {
    QImage image = canvas(56, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(250, 248, 236));
    QPainterPath book;
    // The outline runs clockwise from the top left. Both pages dip to the spine at x = 28, from y
    // = 13 to 39, which is where the straight line after the path is drawn.
    book.moveTo(6, 12);
    book.quadTo(17, 8, 28, 13);
    book.quadTo(39, 8, 50, 12);
    book.lineTo(50, 38);
    book.quadTo(39, 34, 28, 39);
    book.quadTo(17, 34, 6, 38);
    book.closeSubpath();
    p.drawPath(book);
    p.drawLine(28, 13, 28, 39);
    p.setPen(QPen(QColor(120, 140, 120), 1));
    // Four rulings a page, at y = 18, 22, 26 and 30, each rising one pixel towards the spine to
    // follow the curve of the paper.
    for (int y = 18; y <= 30; y += 4) {
        p.drawLine(10, y, 24, y - 1);
        p.drawLine(32, y - 1, 46, y);
    }
    p.setPen(QPen(QColor(150, 110, 20), 1.5));
    p.setBrush(QColor(236, 196, 72));
    // Centre (44, 38) with radius 8 fills the square from (36, 30) to (52, 46), the same square
    // the yen sign is centred in. Move both together.
    p.drawEllipse(QPointF(44, 38), 8, 8);
    p.setFont(gothic(9, true));
    p.drawText(QRectF(36, 30, 16, 16), Qt::AlignCenter, QStringLiteral("¥"));
    return image;
}

// Starts from kBarDark, the colour fillBar ends with on its right side, and fades to the shade of
// the unselected tabs.
QImage toolLeft() {
    QImage image = canvas(12, 64);
    QPainter p(&image);
    QLinearGradient g(0, 0, 12, 0);
    g.setColorAt(0, kBarDark);
    g.setColorAt(1, kTabShade);
    p.fillRect(image.rect(), g);
    return image;
}

// The sidebar below the tabs: the same bar as behind the tabs.
QImage sidePiece() {
    QImage image = canvas(96, 62);
    QPainter p(&image);
    fillBar(p, image.rect());
    p.setPen(QColor(255, 255, 255, 40));
    // Row 61 is the last row of this 62-pixel picture.
    p.drawLine(0, 61, 96, 61);
    return image;
}

// Same width as sidePiece and tabStrip, so the bar's gradient carries on through it; the top row
// is a darker edge.
QImage sideCap() {
    QImage image = canvas(96, 11);
    QPainter p(&image);
    fillBar(p, image.rect());
    p.setPen(kBarDark.darker(130));
    p.drawLine(0, 0, 96, 0);
    return image;
}

// Sizes kIconTop and kNames and bounds the loop in main. Raising it needs a new entry in both
// arrays, because missing ones would compile as zero or null, and a new case in tabIcon.
constexpr int kTabs = 6;
// Tops of the icons inside a strip (the strip starts at 960 twips).
constexpr int kIconTop[kTabs] = {12, 76, 140, 200, 264, 324};

// Strip `selected`: six tabs down the bar, the selected one joined to the
// view on the right.
QImage tabStrip(int selected) {
    QImage image = canvas(96, 381);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    fillBar(p, image.rect());
    // Tabs are painted from the top down. Where two tops are only 60 pixels apart, the later tab
    // covers the last two pixels of the 62-pixel tab above it.
    for (int i = 0; i < kTabs; ++i) {
        // The tab starts 6 pixels above its icon and ends 6 below it: icon 0 covers 12 to 62, so
        // its tab covers 6 to 68. The last tab ends at 380, just inside the 381-pixel strip.
        const QRectF tab(10, kIconTop[i] - 6, 86, 62);
        QPainterPath shape;
        // Widening by 12 puts the right edge at 108, beyond the 96-pixel picture. The right-hand
        // round corners are cut off and the tab runs straight out of the edge.
        shape.addRoundedRect(tab.adjusted(0, 0, 12, 0), 9, 9);
        if (i == selected) {
            p.fillPath(shape, kTabFace);
            p.setPen(QPen(QColor(255, 255, 255), 1));
            p.drawPath(shape);
        } else {
            p.fillPath(shape, kTabShade);
            p.setPen(QPen(kBarDark, 1));
            p.drawPath(shape);
        }
    }
    return image;
}

// Three overlapping coins, each 5 pixels right of and 3 above the one before. The gold pen stays
// set on return, so the note drawn next in tabIcon is outlined with it too.
void drawCoins(QPainter& p) {
    p.setBrush(QColor(236, 196, 72));
    p.setPen(QPen(QColor(150, 110, 20), 1.2));
    for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(8 + i * 5, 14 - i * 3, 20, 10));
}

// Icon of tab i: a small picture and the tab's name.
QImage tabIcon(int i) {
    static const char* const kNames[kTabs] = {"現金出納", "口座出納",   "給与明細",
                                              "予算集計", "環境家計簿", "資産表"};
    QImage image = canvas(56, 50);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.3));
    // Each case draws in the upper part of the picture, above the name that starts at y = 32. The
    // ink pen set above holds until a case changes it.
    switch (i) {
        case 0:  // cash: coins
            drawCoins(p);
            p.setBrush(QColor(120, 170, 110));
            p.drawRect(QRectF(30, 10, 18, 14));
            break;
        case 1:  // bank book
            p.setBrush(QColor(90, 130, 190));
            p.drawRoundedRect(QRectF(14, 4, 28, 24), 3, 3);
            p.setPen(QPen(Qt::white, 1));
            p.drawLine(QPointF(18, 12), QPointF(38, 12));
            p.drawLine(QPointF(18, 18), QPointF(34, 18));
            break;
        case 2:  // salary slip
            p.setBrush(QColor(252, 250, 240));
            p.drawRect(QRectF(16, 3, 24, 26));
            p.drawLine(QPointF(20, 10), QPointF(36, 10));
            p.drawLine(QPointF(20, 16), QPointF(36, 16));
            p.drawLine(QPointF(20, 22), QPointF(30, 22));
            break;
        case 3:  // bar chart
            p.setBrush(QColor(220, 120, 80));
            p.drawRect(QRectF(14, 16, 7, 12));
            p.setBrush(QColor(90, 150, 200));
            p.drawRect(QRectF(24, 8, 7, 20));
            p.setBrush(QColor(120, 180, 100));
            p.drawRect(QRectF(34, 12, 7, 16));
            break;
        // The braces are needed: without them the default label would jump past the initialisation
        // of leaf, which C++ does not allow.
        case 4: {  // leaf
            QPainterPath leaf;
            leaf.moveTo(16, 28);
            leaf.cubicTo(14, 10, 30, 2, 42, 4);
            leaf.cubicTo(42, 18, 32, 30, 16, 28);
            p.setBrush(QColor(110, 180, 90));
            p.drawPath(leaf);
            p.drawLine(QPointF(16, 28), QPointF(36, 10));
            break;
        }
        default:  // assets: a safe
            p.setBrush(QColor(150, 150, 160));
            p.drawRoundedRect(QRectF(14, 4, 28, 24), 2, 2);
            p.setBrush(QColor(210, 210, 215));
            p.drawEllipse(QPointF(28, 16), 6, 6);
            break;
    }
    // Sets the pen again, since some cases leave a white or gold one behind.
    p.setPen(kInk);
    // Tab 4 has a five-character name. At 10 pixels a character it takes about 50 of the 56
    // pixels; at 11 it would nearly touch the sides.
    p.setFont(gothic(i == 4 ? 10 : 11, true));
    p.drawText(QRectF(0, 32, 56, 16), Qt::AlignCenter, QString::fromUtf8(kNames[i]));
    return image;
}

// The account register's picture: a bank book with two bank cards before it.
QImage kouzaPicture() {
    QImage image = canvas(164, 142);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(70, 110, 170));
    p.drawRoundedRect(QRectF(14, 8, 92, 118), 5, 5);
    p.setPen(QPen(QColor(230, 236, 246), 1.2));
    p.drawRect(QRectF(24, 20, 72, 22));
    p.setFont(gothic(13, true));
    p.drawText(QRectF(24, 20, 72, 22), Qt::AlignCenter, QStringLiteral("通帳"));
    // Seven ruled lines, at y = 56, 65 and so on to 110.
    for (int y = 56; y <= 110; y += 9) p.drawLine(QPointF(26, y), QPointF(94, y));
    const QColor cards[2] = {QColor(226, 178, 62), QColor(96, 160, 112)};
    for (int i = 0; i < 2; ++i) {
        // The cards start at (70, 60) and (80, 86). The second is painted over the first and
        // reaches x = 164, the right edge of the picture, so there is no room to shift it further.
        const QRectF card(70 + i * 10, 60 + i * 26, 84, 52);
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(cards[i]);
        p.drawRoundedRect(card, 6, 6);
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(card.left(), card.top() + 10, card.width(), 8));
        p.setBrush(QColor(240, 220, 150));
        p.drawRoundedRect(QRectF(card.left() + 10, card.top() + 26, 16, 12), 2, 2);
    }
    return image;
}

}  // namespace

// Draws and saves each picture in turn, first this file's own and then those of paintViewPictures.
// The result is 0 when all were written, 2 for a wrong argument count and 1 when the folder or a
// picture could not be written.
int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform when it is constructed. With
    // offscreen the tool runs without a display, yet still has the fonts that drawing text needs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object is built, because Qt takes its own options out of argc
    // and argv first.
    if (argc != 2) {
        std::fprintf(stderr, "usage: ledgrix_skin <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too, and succeeds if the folder is already there.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "ledgrix_skin: cannot create %s\n", argv[1]);
        return 1;
    }
    // The && chain stops at the first failed save, so later pictures are neither drawn nor
    // written. Those already written stay in the folder.
    bool ok = save(topic(), folder, QStringLiteral("topic")) &&
              save(topicSub(), folder, QStringLiteral("topicsub")) &&
              save(toolLeft(), folder, QStringLiteral("toolleft")) &&
              save(sidePiece(), folder, QStringLiteral("sidepiece")) &&
              save(sideCap(), folder, QStringLiteral("sidecap"));
    // Writes maintab0 to maintab5 and tabicon0 to tabicon5; the number is the tab's index in
    // kIconTop and kNames.
    for (int i = 0; i < kTabs && ok; ++i) {
        ok = save(tabStrip(i), folder, QStringLiteral("maintab%1").arg(i)) &&
             save(tabIcon(i), folder, QStringLiteral("tabicon%1").arg(i));
    }
    ok = ok && save(kouzaPicture(), folder, QStringLiteral("kouzapic"));
    ok = ok && skin::paintViewPictures(folder);
    return ok ? 0 : 1;
}
