#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/draw/Color.h"
#include "platform/qt/ControlView.h"
#include "platform/qt/ViewSupport.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace qtui {
namespace {

// Figures and dates are shrunk rather than cut in a grid cell; any other text
// is drawn as it is. The cases sit on each edge of what reads as a figure.
TEST(FigureText, AmountsAndDatesAreFiguresAndOtherTextsAreNot) {
    struct Case {
        const char16_t* text;
        bool figure;
    };
    const Case cases[] = {
        {u"0", true},
        {u"1,234,567", true},
        {u"  -103,738  ", true},
        {u"+5", true},
        {u"\u22121,000", true},
        {u"\u25B2 2,500", true},
        {u"\uFFE51,000", true},
        {u"\\980", true},
        {u"1,000\u5186", true},
        {u"1,000 \u5186 ", true},
        {u"3.14", true},
        {u"12\n", true},
        {u"\t7\r", true},
        {u"2024/4/1", true},
        {u" 4/10 ", true},
        {u"12/31/99", true},
        {u"", false},
        {u"   ", false},
        {u"-", false},
        {u"\u5186", false},
        {u",100", false},
        {u"3.", false},
        {u".5", false},
        {u"1.2.3", false},
        {u"--1", false},
        {u"1-", false},
        {u"1,000\u5186\u5186", false},
        {u"\u5186100", false},
        {u"12a", false},
        {u"\uFF11\uFF12", false},
        {u"\u300012", false},
        {u"\u00A012", false},
        {u"12345/1/1", false},
        {u"2024/123", false},
        {u"2024/1/123", false},
        {u"2024//1", false},
        {u"/1", false},
        {u"4/1/", false},
        {u"2024/4/1/1", false},
        {u"-4/1", false},
        {u"\u98DF\u8CBB", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(figureText(QString::fromUtf16(c.text)), c.figure)
            << QString::fromUtf16(c.text).toStdString();
}

// A general cell's text reads as a number as QString::toDouble reads it
// once the thousands commas and the blanks around it are gone. The cases sit
// on the edges of the texts told without the full reading: digits and commas
// with a minus, and texts that start with a letter of a name.
TEST(ReadsAsNumber, AsTheFullReadingOfTheTextWithoutCommas) {
    const QString manyDigits(400, QLatin1Char('9'));
    const QStringList numbers = {
        QStringLiteral("0"),
        QStringLiteral("1,234,567"),
        QStringLiteral("-103,738"),
        QStringLiteral(",12"),
        QStringLiteral(",-,1,2,"),
        QStringLiteral("007"),
        QStringLiteral("123456789012345"),
        QStringLiteral("-1234567890123456789"),
        QStringLiteral("  42  "),
        QStringLiteral("\t7\r"),
        QString::fromUtf16(u"\u30001"),
        QStringLiteral("3.14"),
        QStringLiteral("1e3"),
        QStringLiteral("+5"),
    };
    const QStringList others = {
        manyDigits,
        QStringLiteral("-") + manyDigits,
        QString(),
        QStringLiteral(","),
        QStringLiteral("-"),
        QStringLiteral("-,"),
        QStringLiteral("--1"),
        QStringLiteral("1 2"),
        QStringLiteral("1-2"),
        QStringLiteral("4/1"),
        QStringLiteral("12a"),
        QString::fromUtf16(u"\u8CBB\u76EE12"),
        QString::fromUtf16(u" \u30A2\u30D1\u30FC\u30C8"),
        QString::fromUtf16(u"12\u5186"),
        QString::fromUtf16(u"\uFF11\uFF12"),
    };
    for (const auto& [texts, number] : {std::pair(numbers, true), std::pair(others, false)})
        for (const QString& text : texts) {
            // The full reading stands beside each case, so that a case
            // mistaken about it is found rather than held against the program.
            bool full = false;
            QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&full);
            EXPECT_EQ(full, number) << "the case itself: " << text.toStdString();
            EXPECT_EQ(readsAsNumber(text), number) << text.toStdString();
        }
}

// A width is kept per font and text: the same text in another face, or
// another text in the same face, measures anew.
TEST(TextWidth, EachFontAndTextMeasuresAsTheFontsOwnMetrics) {
    testing::app();
    QFont normal;
    normal.setPixelSize(13);
    QFont smaller = normal;
    smaller.setPixelSize(10);
    QFont narrower = normal;
    narrower.setStretch(60);
    for (int round = 0; round < 2; ++round)  // the second from what was kept
        for (const QFont& font : {normal, smaller, narrower, normal})
            for (const QString& text : {QStringLiteral("123,456,789"), QStringLiteral("1,230"),
                                        QStringLiteral("#"), QStringLiteral("\u98df\u8cbb")})
                EXPECT_EQ(textWidth(font, text), QFontMetrics(font).horizontalAdvance(text))
                    << text.toStdString() << " at " << font.pixelSize() << "px, stretch "
                    << font.stretch() << ", round " << round;
}

// A ground of random colours, which no pixel of a bar drawn over it can pass
// for.
QImage noisyGround(QSize size, QImage::Format format, quint32 seed) {
    QImage ground(size, format);
    QRandomGenerator noise(seed);
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x)
            ground.setPixel(x, y, 0xff000000u | (noise.generate() & 0xffffffu));
    return ground;
}

// A widget in a Fusion style of its own, so that the pixels compared are
// that style's whatever the desktop's.
struct FusionOwner {
    FusionOwner() { owner.setStyle(style.get()); }
    int app = (testing::app(), 0);  // before the widget
    QWidget owner;
    std::unique_ptr<QStyle> style{QStyleFactory::create(QStringLiteral("Fusion"))};
};

constexpr QPoint kBarAt(5, 9);

// The bar as the style draws it in one go over the ground, at kBarAt.
QImage drawnByStyle(QImage ground, const QWidget& owner, const QStyleOptionSlider& bar) {
    QPainter p(&ground);
    p.translate(kBarAt);
    owner.style()->drawComplexControl(QStyle::CC_ScrollBar, &bar, &p, &owner);
    p.end();
    return ground;
}

// A tall bar is drawn in pieces; the pieces must give what the style draws
// in one go, over any background (the style shades past the bar's sides).
TEST(ScrollBarPainting, ATallBarIsTheStylesOwnToThePixel) {
    FusionOwner fusion;
    QWidget& owner = fusion.owner;
    struct Case {
        int height, value, maximum;
        bool enabled;
        QStyle::SubControl active;
    };
    const Case cases[] = {
        {60, 0, 50, true, QStyle::SC_None},    {95, 3, 50, true, QStyle::SC_None},
        {96, 0, 50, true, QStyle::SC_None},    {96, 0, 50, true, QStyle::SC_ScrollBarSlider},
        {191, 25, 50, false, QStyle::SC_None}, {260, 50, 50, true, QStyle::SC_ScrollBarAddLine},
        {260, 0, 0, true, QStyle::SC_None},    {433, 40, 50, true, QStyle::SC_ScrollBarSubPage},
    };
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const Case& c : cases) {
            QStyleOptionSlider bar;
            bar.initFrom(&owner);
            bar.rect = QRect(0, 0, 16, c.height);
            bar.orientation = Qt::Vertical;
            bar.maximum = c.maximum;
            bar.sliderPosition = bar.sliderValue = c.value;
            bar.pageStep = 10;
            bar.subControls = QStyle::SC_All;
            bar.activeSubControls = c.active;
            if (c.active != QStyle::SC_None) bar.state |= QStyle::State_Sunken;
            if (!c.enabled) bar.state &= ~QStyle::State_Enabled;
            const QImage ground =
                noisyGround({30, c.height + 20}, format, static_cast<quint32>(c.height));
            QImage pieces = ground.copy();
            {
                QPainter p(&pieces);
                paintScrollBar(p, &owner, bar, kBarAt);
            }
            EXPECT_TRUE(pieces == drawnByStyle(ground, owner, bar))
                << "height " << c.height << " format " << format;
        }
    }
}

// The same bar kept in a view through a run of paintings: every painting
// must give the style's own pixels, the kept drawing only while nothing the
// style draws from has changed since. Short and horizontal bars too.
TEST(ScrollBarPainting, AKeptBarIsDrawnAnewWhenItsLookChanges) {
    FusionOwner fusion;
    QWidget& owner = fusion.owner;
    // A bar wider than high lies across.
    struct Step {
        const char* what;
        QSize size;
        int value, maximum, page;
        bool enabled = true;
        QStyle::SubControl active = QStyle::SC_None;
        QColor button = {};  // the palette's, when valid
    };
    const Step steps[] = {
        {"tall", {16, 279}, 2979, 2985, 15},
        {"painted again", {16, 279}, 2979, 2985, 15},
        {"moved", {16, 279}, 0, 2985, 15},
        {"longer range", {16, 279}, 0, 3100, 15},
        {"larger page", {16, 279}, 0, 3100, 900},
        {"pressed", {16, 279}, 0, 3100, 900, true, QStyle::SC_ScrollBarAddLine},
        {"disabled", {16, 279}, 0, 3100, 900, false},
        {"another palette", {16, 279}, 0, 3100, 900, true, QStyle::SC_None, {0xC0, 0x40, 0x40}},
        {"shorter", {16, 190}, 0, 3100, 900},
        {"short", {16, 60}, 5, 50, 10},
        {"band high", {16, 95}, 5, 50, 10},
        {"horizontal", {300, 16}, 5, 50, 10},
        {"horizontal moved", {300, 16}, 50, 50, 10},
        {"back to the first", {16, 279}, 2979, 2985, 15},
    };
    const QPalette plain = owner.palette();
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        KeptScrollBar kept;
        for (const Step& step : steps) {
            QPalette palette = plain;
            if (step.button.isValid()) palette.setColor(QPalette::Button, step.button);
            owner.setPalette(palette);
            QStyleOptionSlider bar;
            bar.initFrom(&owner);
            bar.rect = QRect(QPoint(0, 0), step.size);
            bar.orientation =
                step.size.width() > step.size.height() ? Qt::Horizontal : Qt::Vertical;
            if (bar.orientation == Qt::Horizontal) bar.state |= QStyle::State_Horizontal;
            bar.maximum = step.maximum;
            bar.sliderPosition = bar.sliderValue = step.value;
            bar.pageStep = step.page;
            bar.subControls = QStyle::SC_All;
            bar.activeSubControls = step.active;
            if (step.active != QStyle::SC_None) bar.state |= QStyle::State_Sunken;
            if (!step.enabled) bar.state &= ~QStyle::State_Enabled;
            const QImage ground =
                noisyGround(step.size + QSize(14, 20), format,
                            static_cast<quint32>(step.size.height() + step.value));
            QImage drawn = ground.copy();
            {
                QPainter p(&drawn);
                kept.paint(p, &owner, bar, kBarAt);
            }
            EXPECT_TRUE(drawn == drawnByStyle(ground, owner, bar))
                << step.what << ", format " << format;
        }
    }
}

// A drop-down field's frame kept through a run of paintings: every painting
// must give the style's own pixels over what lies below it, the kept drawing
// only while neither the field's look nor the pixels below it changed.
TEST(DropDownFramePainting, AKeptFrameIsDrawnAnewWhenItsLookOrGroundChanges) {
    FusionOwner fusion;
    QWidget& owner = fusion.owner;
    struct Step {
        const char* what;
        quint32 ground;  // the seed of what lies below
        QPoint at = {6, 4};
        QSize size = {100, 22};
        QStyle::State add = QStyle::State_None;
        bool enabled = true;
        QColor base = {};  // the field's colour, when valid
    };
    const Step steps[] = {
        {"first", 1},
        {"painted again", 1},
        {"another ground", 2},
        {"focused", 2, {6, 4}, {100, 22}, QStyle::State_HasFocus},
        {"dropped", 2, {6, 4}, {100, 22}, QStyle::State_On},
        {"disabled", 2, {6, 4}, {100, 22}, QStyle::State_None, false},
        {"another colour", 2, {6, 4}, {100, 22}, QStyle::State_None, true, {0xFF, 0xFF, 0xC0}},
        {"moved", 2, {9, 5}},
        {"wider", 2, {9, 5}, {140, 22}},
        {"back to the first", 1},
        {"and again", 1},
    };
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        KeptDropDownFrame kept;
        for (const Step& step : steps) {
            QStyleOptionComboBox field;
            field.initFrom(&owner);
            field.rect = QRect(QPoint(0, 0), step.size);
            field.editable = true;
            field.frame = true;
            field.state |= step.add;
            if (!step.enabled) field.state &= ~QStyle::State_Enabled;
            if (step.base.isValid()) field.palette.setColor(QPalette::Base, step.base);
            const QImage ground = noisyGround(QSize(160, 32), format, step.ground);
            QImage drawn = ground.copy();
            {
                QPainter p(&drawn);
                p.translate(step.at);
                kept.paint(p, &owner, field);
            }
            QImage byStyle = ground.copy();
            {
                QPainter p(&byStyle);
                p.translate(step.at);
                owner.style()->drawComplexControl(QStyle::CC_ComboBox, &field, &p, &owner);
            }
            EXPECT_TRUE(drawn == byStyle) << step.what << ", format " << format;
        }
    }
}

// The border's rings: shadow above and left of light outside, dark above
// and left of the button face inside, each lower or right side taking the
// corner it shares with an upper or left one.
TEST(SunkenBorder, TwoRingsOfTheSystemColours) {
    testing::app();
    const QColor shadow = qtColor(draw::systemColor(draw::kButtonShadow));
    const QColor dark = qtColor(draw::systemColor(draw::k3DDKShadow));
    const QColor light = qtColor(draw::systemColor(draw::kButtonHighlight));
    const QColor face = qtColor(draw::systemColor(draw::kButtonFace));
    const QColor ground(0x12, 0x34, 0x56);
    for (const QRect& r : {QRect(0, 0, 402, 280), QRect(3, 2, 5, 4), QRect(1, 1, 3, 3)}) {
        QImage image(r.right() + 4, r.bottom() + 4, QImage::Format_RGB32);
        image.fill(ground);
        {
            QPainter p(&image);
            sunkenBorder(p, r);
        }
        const auto expected = [&](int x, int y) -> QColor {
            for (const auto& [at, upper, lower] :
                 {std::tuple(r, shadow, light), std::tuple(r.adjusted(1, 1, -1, -1), dark, face)}) {
                const bool inside = at.contains(x, y);
                if (!inside) continue;
                if (x == at.right() || y == at.bottom()) return lower;
                if (x == at.left() || y == at.top()) return upper;
            }
            return ground;
        };
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(QColor(image.pixel(x, y)), expected(x, y))
                    << "at " << x << "," << y << " of a box of " << r.width() << "x" << r.height();
    }
}

// A cell's text comes out as drawText draws it, to the pixel, drawn fresh or
// from the kept layout, whatever its alignment, its box (taller, shorter or
// narrower than the text, odd or even), its face and the painter's direction.
// Texts drawText lays out otherwise are its own drawing too.
TEST(LineText, EveryCellTextIsDrawTextsOwnToThePixel) {
    testing::app();
    QFont gothic(QStringLiteral("IPAGothic"));
    gothic.setPixelSize(16);
    QFont small = gothic;
    small.setPixelSize(11);
    QFont narrow = gothic;
    narrow.setStretch(70);
    QFont bold = gothic;
    bold.setBold(true);
    QFont underlined = gothic;
    underlined.setUnderline(true);
    const QString texts[] = {
        QStringLiteral("123,456"),
        QStringLiteral("-1,234,567円"),
        QStringLiteral("10/31"),
        QStringLiteral("\u98df\u8cbb"),
        QStringLiteral("\u53e3\u5ea71"),
        QStringLiteral("Wy, fig. 7"),
        QStringLiteral(" lead"),
        QStringLiteral("trail "),
        QStringLiteral("tab\there"),
        QStringLiteral("two\nlines"),
        QStringLiteral("A&B"),
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd 12"),
        QStringLiteral("i"),
    };
    const QRect boxes[] = {
        {2, 0, 95, 18}, {3, 1, 96, 19}, {0, 2, 30, 17}, {1, 0, 12, 9}, {4, 3, 140, 40}};
    const int alignments[] = {
        Qt::AlignLeft | Qt::AlignVCenter,    Qt::AlignRight | Qt::AlignVCenter,
        Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignTop,
        Qt::AlignLeft | Qt::AlignBottom,     Qt::AlignLeft};
    int compared = 0;
    for (int round = 0; round < 2; ++round)  // the second from the kept layouts
        for (Qt::LayoutDirection direction :
             {Qt::LayoutDirectionAuto, Qt::LeftToRight, Qt::RightToLeft})
            for (const QFont& font : {gothic, small, narrow, bold, underlined})
                for (const QString& text : texts)
                    for (const QRect& box : boxes)
                        for (int flags : alignments) {
                            QImage expected(150, 48, QImage::Format_RGB32);
                            expected.fill(QColor(0xFF, 0xFF, 0xC0));
                            QImage drawn = expected.copy();
                            for (auto [image, ours] :
                                 {std::pair(&expected, false), std::pair(&drawn, true)}) {
                                QPainter p(image);
                                p.setLayoutDirection(direction);
                                p.setFont(font);
                                p.setPen(QColor(0x20, 0x30, 0x90));
                                if (ours)
                                    drawLineText(p, box, flags, text);
                                else
                                    p.drawText(box, flags, text);
                            }
                            ASSERT_TRUE(drawn == expected)
                                << text.toStdString() << " in " << box.width() << "x"
                                << box.height() << " at " << box.x() << "," << box.y() << ", flags "
                                << flags << ", " << font.pixelSize() << "px, stretch "
                                << font.stretch() << (font.bold() ? ", bold" : "")
                                << (font.underline() ? ", underlined" : "") << ", direction "
                                << direction << ", round " << round;
                            ++compared;
                        }
    EXPECT_EQ(compared, 2 * 3 * 5 * 13 * 5 * 6);
}

}  // namespace
}  // namespace qtui
