#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <memory>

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

// A tall bar is drawn in pieces; the pieces must give what the style draws
// in one go, over any background (the style shades past the bar's sides).
TEST(ScrollBarPainting, ATallBarIsTheStylesOwnToThePixel) {
    testing::app();
    QWidget owner;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    owner.setStyle(fusion.get());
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
            QImage whole(30, c.height + 20, format);
            QRandomGenerator noise(static_cast<quint32>(c.height));
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x)
                    whole.setPixel(x, y, 0xff000000u | (noise.generate() & 0xffffffu));
            QImage pieces = whole.copy();
            {
                QPainter p(&whole);
                p.translate(5, 9);
                owner.style()->drawComplexControl(QStyle::CC_ScrollBar, &bar, &p, &owner);
            }
            {
                QPainter p(&pieces);
                paintScrollBar(p, &owner, bar, {5, 9});
            }
            EXPECT_TRUE(pieces == whole) << "height " << c.height << " format " << format;
        }
    }
}

}  // namespace
}  // namespace qtui
