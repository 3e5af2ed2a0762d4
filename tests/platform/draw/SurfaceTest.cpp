/*
 * Drives a drawing surface that records its calls as a list of typed items instead of painting
 * them. Pen, font, fill and scale settings are state on the surface and apply to the calls that
 * follow, so the order of setters and drawing matters. Drawing also moves the current point, from
 * which the next print or lineTo starts. The tests read back the recorded items, the text metrics
 * and the colour and font lookups.
 */
#include <gtest/gtest.h>

#include "platform/draw/Color.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/Surface.h"

namespace draw {
namespace {

constexpr double kEps = 1e-9;

// Both lookups throw, on an index past the end or an item of another type, so a wrong recording
// fails the test instead of reading a wrong item. T must name the exact item type.
template <typename T>
const T& itemAt(const Surface& s, std::size_t i) {
    return std::get<T>(s.items().at(i));
}

// A byte is half the font size wide and a line is one font size high. At 9 pt, B is 4.5 pt or 90
// twips, with 20 twips to the point. Several lines take the width of the longest, and empty text
// still has the height of one line.
TEST(DrawMetrics, WidthsCountCodePage932BytesAndHeightsCountLines) {
    struct Case {
        const char* text;
        double sizePt;
        int scaleMode;
        double width;
        double height;
    };
    const Case cases[] = {
        {"B", 9, kTwips, 90, 180},     // one byte: half of 9 pt
        {"あ", 9, kTwips, 180, 180},   // double-byte: a full em
        {"ｱｲ", 10, kTwips, 200, 200},  // half-width katakana is one byte each
        {"ＡＢ", 10, kMillimetres, 20 * 25.4 / 72, 10 * 25.4 / 72},
        {"12\r\n1234", 8, kTwips, 320, 320},  // widest line, two lines
        {"", 7.5, kTwips, 0, 150},            // fractional sizes are kept
        {"Page : 3", 8, kPixels, 32 * 96.0 / 72, 8 * 96.0 / 72},
    };
    for (const auto& c : cases) {
        Surface s;
        s.setScaleMode(c.scaleMode);
        s.setFontSize(c.sizePt);
        EXPECT_NEAR(s.textWidth(c.text), c.width, kEps) << c.text;
        EXPECT_NEAR(s.textHeight(c.text), c.height, kEps) << c.text;
    }
}

// A line at 10 pt is 200 twips high, so y runs 100, 300, 500. The second text starts at x 0, not
// back at the 300 set for the first.
TEST(DrawPrint, PlacesTextAtTheCurrentPointThenStartsANewLine) {
    Surface s;
    s.setFontName("ＭＳ 明朝");
    s.setFontSize(10);
    s.setFontBold(true);
    s.setForeColor(QBColor(12));
    s.setCurrentX(300);
    s.setCurrentY(100);
    s.print("合計");
    s.print("x");  // bold stays until changed
    ASSERT_EQ(s.items().size(), 2u);
    const auto& first = itemAt<Text>(s, 0);
    EXPECT_EQ(first.text, "合計");
    EXPECT_DOUBLE_EQ(first.x, 300);
    EXPECT_DOUBLE_EQ(first.y, 100);
    EXPECT_EQ(first.font, (Font{"ＭＳ 明朝", 10, true}));
    EXPECT_EQ(first.color, RGB(255, 0, 0));
    const auto& second = itemAt<Text>(s, 1);
    EXPECT_DOUBLE_EQ(second.x, 0);
    EXPECT_DOUBLE_EQ(second.y, 300);
    EXPECT_TRUE(second.font.bold);
    EXPECT_DOUBLE_EQ(s.currentY(), 500);
}

TEST(DrawPrint, KeepsTheLineWhenAskedAndMovesDownForEmptyText) {
    Surface s;
    s.setFontSize(9);
    s.print("AB", false);
    EXPECT_DOUBLE_EQ(s.currentX(), 180);
    EXPECT_DOUBLE_EQ(s.currentY(), 0);
    // Ends the line left open by the previous call: x returns to 0 and y drops by the 180 twips of
    // a 9 pt line.
    s.print("");
    EXPECT_EQ(s.items().size(), 1u);  // an empty text records nothing
    EXPECT_DOUBLE_EQ(s.currentX(), 0);
    EXPECT_DOUBLE_EQ(s.currentY(), 180);
    // A line break splits the text into two items, 1 and 2, the second 180 twips below the first
    // at 360.
    s.print("a\r\nb");
    EXPECT_DOUBLE_EQ(itemAt<Text>(s, 2).y, 360);
    EXPECT_DOUBLE_EQ(s.currentY(), 540);
}

TEST(DrawLine, PlainBoxAndFilledBoxFollowPenAndFillState) {
    Surface s;
    s.setDrawWidth(3);
    s.setDrawStyle(kDot);
    s.setForeColor(QBColor(1));
    // Without a colour argument the line takes the fore colour.
    s.line(10, 20, 5, 8);
    EXPECT_DOUBLE_EQ(s.currentX(), 5);
    EXPECT_DOUBLE_EQ(s.currentY(), 8);
    const auto& plain = itemAt<Line>(s, 0);
    EXPECT_EQ(plain.p1, (Point{10, 20}));
    EXPECT_EQ(plain.p2, (Point{5, 8}));
    EXPECT_EQ(plain.color, RGB(0, 0, 128));
    EXPECT_EQ(plain.widthPx, 3);
    EXPECT_EQ(plain.style, kDot);

    s.line(10, 20, 5, 8, QBColor(2), BoxMode::Box);  // transparent fill by default
    const auto& hollow = itemAt<Box>(s, 1);
    // The corners were given bottom right first; the recorded rectangle is sorted into left, top,
    // right, bottom.
    EXPECT_EQ(hollow.rect, (Rect{5, 8, 10, 20}));
    EXPECT_EQ(hollow.color, RGB(0, 128, 0));
    EXPECT_FALSE(hollow.fill.has_value());

    s.setFillStyle(kFillSolid);
    s.setFillColor(QBColor(14));
    s.line(0, 0, 1, 1, std::nullopt, BoxMode::Box);
    EXPECT_EQ(itemAt<Box>(s, 2).fill, RGB(255, 255, 0));

    // Starts at (1, 1), where the previous box left the current point. A filled box is painted in
    // the colour of the call, so the yellow fill colour set above plays no part.
    s.lineTo(4, 4, QBColor(4), BoxMode::FilledBox);
    const auto& filled = itemAt<FilledBox>(s, 3);
    EXPECT_EQ(filled.rect, (Rect{1, 1, 4, 4}));
    EXPECT_EQ(filled.color, RGB(128, 0, 0));
}

TEST(DrawCircle, FillsByFillStyleAndMovesToTheCentre) {
    Surface s(ListUnit::Millimetres);
    s.setScaleMode(kMillimetres);
    s.circle(50, 60, 0.5, QBColor(9));
    auto c = itemAt<Circle>(s, 0);
    EXPECT_EQ(c.centre, (Point{50, 60}));
    EXPECT_DOUBLE_EQ(c.r, 0.5);
    EXPECT_EQ(c.color, RGB(0, 0, 255));
    EXPECT_FALSE(c.fill.has_value());
    EXPECT_DOUBLE_EQ(s.currentX(), 50);
    s.setFillStyle(kFillSolid);
    s.circle(1, 1, 1);
    // No fill colour was set, so the solid fill uses the default black.
    EXPECT_EQ(itemAt<Circle>(s, 1).fill, RGB(0, 0, 0));
}

TEST(DrawScale, RecordsInTheListUnitWhateverTheScale) {
    Surface paper(ListUnit::Millimetres);  // a printer starts in twips
    // 1440 twips are one inch, 25.4 mm, and 567 twips are 567 / 1440 * 25.4, just over 10 mm.
    paper.line(0, 0, 1440, 567);
    EXPECT_NEAR(itemAt<Line>(paper, 0).p2.x, 25.4, kEps);
    EXPECT_NEAR(itemAt<Line>(paper, 0).p2.y, 10.0012, 1e-4);
    paper.setScaleMode(kMillimetres);
    EXPECT_NEAR(paper.currentX(), 25.4, kEps);  // the point stays where it was
    paper.paintPicture("a.bmp", 10, 20, 30, std::nullopt);
    const auto& pic = itemAt<Picture>(paper, 1);
    EXPECT_DOUBLE_EQ(pic.x, 10);
    EXPECT_EQ(pic.width, 30.0);
    // An omitted height stays unset in the item instead of being filled in with a number.
    EXPECT_FALSE(pic.height.has_value());

    Surface screen;
    screen.setScaleMode(kPixels);
    screen.line(0, 0, 2, 3);
    // The screen list is kept in twips. At 96 pixels to the inch a pixel is 1440 / 96 = 15 twips,
    // so (2, 3) is recorded as (30, 45).
    EXPECT_EQ(itemAt<Line>(screen, 0).p2, (Point{30, 45}));
}

TEST(DrawCls, EmptiesTheListAndResetsThePoint) {
    Surface s;
    s.print("abc");
    s.line(1, 1, 2, 2);
    s.cls();
    // The list is not left empty: one Cls item takes the place of the earlier drawing.
    ASSERT_EQ(s.items().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Cls>(s.items()[0]));
    EXPECT_DOUBLE_EQ(s.currentX(), 0);
    EXPECT_DOUBLE_EQ(s.currentY(), 0);
}

TEST(DrawColor, PaletteSystemColoursAndFaces) {
    EXPECT_EQ(QBColor(0), 0);
    EXPECT_EQ(QBColor(3), RGB(0, 128, 128));
    EXPECT_EQ(QBColor(7), 0xC0C0C0);
    EXPECT_EQ(QBColor(13), RGB(255, 0, 255));
    EXPECT_EQ(QBColor(15), 0xFFFFFF);
    // Red sits in the lowest byte and blue in the third, the reverse of the usual web notation.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201);
    EXPECT_EQ(resolveColor(systemColor(kButtonFace)), RGB(192, 192, 192));
    EXPECT_EQ(resolveColor(systemColor(kWindowBackground)), RGB(255, 255, 255));
    // A raw value with the high bit set is looked up as a system colour, while plain RGB values
    // pass through unchanged.
    EXPECT_EQ(resolveColor(static_cast<Color>(0x8000000F)), RGB(192, 192, 192));
    EXPECT_EQ(resolveColor(RGB(9, 8, 7)), RGB(9, 8, 7));

    Surface s;
    s.setForeColor(systemColor(kWindowText));
    s.print("x");
    EXPECT_EQ(itemAt<Text>(s, 0).color, 0);  // lists hold concrete colours

    EXPECT_EQ(installedFace("ＭＳ ゴシック"), "IPAGothic");
    EXPECT_EQ(installedFace("ＭＳ 明朝"), "IPAMincho");
    EXPECT_EQ(installedFace("ＭＳ Ｐ明朝"), "IPAMincho");
    // A name that is not in the mapping falls back to the Gothic face.
    EXPECT_EQ(installedFace("Arial"), "IPAGothic");
}

}  // namespace
}  // namespace draw
