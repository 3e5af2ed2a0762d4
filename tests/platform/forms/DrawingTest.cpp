// Forms and picture boxes as drawing surfaces.
#include <gtest/gtest.h>

#include <variant>

#include "tests/platform/forms/SampleForm.h"
#include "tests/support/forms/TestFixture.h"

namespace forms::testing {
namespace {

class Drawing : public FormsTest {};

TEST_F(Drawing, PictureBoxDrawsWithItsFontAndColour) {
    SampleForm f;
    f.show();
    Font big;
    big.size = 12;
    big.bold = true;
    f.picDraw.setFont(big);
    f.picDraw.setForeColor(0x0000FF);
    f.picDraw.setCurrentX(100);
    // Printing starts at the current X, 100, and ends the line: X returns to 0 and Y goes down by
    // the line height, 12 pt * 20 twips = 240.
    f.picDraw.print("合計");
    EXPECT_EQ(f.picDraw.currentX(), 0);
    EXPECT_EQ(f.picDraw.currentY(), 240);  // 12 pt
    // Each of the two full-width characters counts as two half-width columns of 6 pt, so 4 * 6 pt
    // * 20 twips = 480.
    EXPECT_EQ(f.picDraw.textWidth("合計"), 4 * 6 * 20);
    ASSERT_EQ(f.picDraw.drawing().size(), 1u);
    const auto& text = std::get<draw::Text>(f.picDraw.drawing()[0]);
    EXPECT_EQ(text.x, 100);
    EXPECT_EQ(text.text, "合計");
    EXPECT_EQ(text.font.sizePt, 12);
    EXPECT_TRUE(text.font.bold);
    EXPECT_EQ(text.color, 0x0000FF);
}

TEST_F(Drawing, FormDrawsAndClsClears) {
    SampleForm f;
    f.show();
    f.line(0, 0, 1500, 300, 0x00FF00, draw::BoxMode::Box);
    EXPECT_EQ(f.currentX(), 1500);
    EXPECT_EQ(f.drawing().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<draw::Box>(f.drawing()[0]));
    f.cls();
    EXPECT_EQ(f.currentX(), 0);
    // Clearing leaves a single Cls entry that replaces the earlier box, so the list is not empty
    // afterwards.
    ASSERT_EQ(f.drawing().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<draw::Cls>(f.drawing()[0]));
}

TEST_F(Drawing, UnloadForgetsTheDrawingAndTheStyleGoesBackToTheDesign) {
    SampleForm f;
    f.show();
    f.picDraw.setFontSize(20);
    f.picDraw.print("x");
    f.print("y");
    f.unload();
    f.show();
    EXPECT_TRUE(f.picDraw.drawing().empty());
    EXPECT_TRUE(f.drawing().empty());
    // The size of 20 set by code is gone after the reload: the height is that of 9 pt again, 9 *
    // 20 = 180 twips.
    EXPECT_EQ(f.picDraw.textHeight("x"), 9 * 20);
}

}  // namespace
}  // namespace forms::testing
