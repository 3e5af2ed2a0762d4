// Every picture the windows ask the skin folder for is there after the build,
// loads, and has the pixel size of the control that shows it: a missing or
// mis-sized file shows as a blank or a smear, never as an error.
#include <gtest/gtest.h>
#include <QImage>
#include <QString>

#include <string>
#include <vector>

#include "platform/sys/Paths.h"
#include "shell/basSkinImages.h"

namespace {

struct Wanted {
    std::string name;  // file name in the skin folder
    int width;
    int height;
};

std::vector<Wanted> wantedPictures() {
    std::vector<Wanted> w = {
        // category tree
        {"treeclosed.png", 16, 16},
        {"treeopen.png", 16, 16},
        {"treeleaf.png", 16, 16},
        // cash book option strip
        {"opton.png", 16, 16},
        {"optoff.png", 16, 16},
        // cash book tool bar: left end, button, end of the buttons, filler, right end, face
        {"toolbase0.png", 34, 64},
        {"toolbase1.png", 56, 64},
        {"toolbase2.png", 20, 64},
        {"toolbase3.png", 64, 64},
        {"toolbase4.png", 21, 64},
        {"toolbase5.png", 8, 8},
        {"cmdbase.png", 161, 32},
        // account register
        {"kouzapic.png", 164, 142},
        // environmental aggregation: run, graph and print tools, and the strip's face
        {"envtool0.png", 56, 48},
        {"envtool1.png", 56, 48},
        {"envtool2.png", 56, 48},
        {"envtoolback.png", 70, 70},
    };
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        w.push_back({"backtile" + n + ".png", 70, 70});
        for (const char* face : {"", "hover", "down"}) {
            w.push_back({"toolicon" + n + face + ".png", 32, 48});
            w.push_back({"editon" + n + face + ".png", 26, 26});
            w.push_back({"editoff" + n + face + ".png", 26, 26});
        }
    }
    return w;
}

class SkinFiles : public ::testing::Test {
  protected:
    void SetUp() override { sys::setProgramFolder(LEDGRIX_PROGRAM_DIR); }
    void TearDown() override { sys::setProgramFolder(""); }

    static void expectPicture(const std::string& path, int width, int height) {
        const QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull()) << path;
        EXPECT_EQ(image.width(), width) << path;
        EXPECT_EQ(image.height(), height) << path;
    }
};

TEST_F(SkinFiles, MainWindowPartsExist) {
    using namespace shell;
    const struct {
        SkinPart part;
        int width, height;
    } parts[] = {{kSkinTopic, 84, 64},
                 {kSkinTopicSub, 56, 48},
                 {kSkinToolLeft, 12, 64},
                 {kSkinSidePiece, 96, 62},
                 {kSkinSideCap, 96, 11}};
    for (const auto& p : parts) expectPicture(SkinImage(p.part), p.width, p.height);
    for (std::int16_t i = 0; i < 6; ++i) {
        expectPicture(SkinTabStrip(i), 96, 381);
        expectPicture(SkinTabIcon(i), 56, 50);
    }
}

TEST_F(SkinFiles, ViewPicturesExist) {
    for (const Wanted& w : wantedPictures())
        expectPicture(shell::SkinFolder() + w.name, w.width, w.height);
}

// The three faces of a tool icon must tell apart, and the on and off pictures
// of the edit toolbar's two switches too, or hovering and switching show nothing.
TEST_F(SkinFiles, FacesDiffer) {
    const std::string dir = shell::SkinFolder();
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        const QImage normal(QString::fromStdString(dir + "toolicon" + n + ".png"));
        const QImage hover(QString::fromStdString(dir + "toolicon" + n + "hover.png"));
        const QImage down(QString::fromStdString(dir + "toolicon" + n + "down.png"));
        EXPECT_NE(normal, hover) << i;
        EXPECT_NE(hover, down) << i;
        EXPECT_NE(normal, down) << i;
    }
    for (const char* n : {"0", "5"}) {
        const QImage on(QString::fromStdString(dir + "editon" + n + ".png"));
        const QImage off(QString::fromStdString(dir + "editoff" + n + ".png"));
        EXPECT_NE(on, off) << n;
    }
    EXPECT_NE(QImage(QString::fromStdString(dir + "opton.png")),
              QImage(QString::fromStdString(dir + "optoff.png")));
}

}  // namespace
