// Pictures read from files: whatever a file's name says, the picture in it
// is read; and the pictures of a start (the skin's, the title bar's menu
// icon) are read without loading any image plugin; while a start holds the
// decoding ahead, naming pictures begins no thread and loses none of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/qt/ApplicationStyle.h"
#include "platform/qt/ImageFiles.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace qtui {
namespace {

QImage sample() {
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 30, y * 40, 90));
    return image;
}

// A picture of two by two pixels, as a PNG file holds it: written without the
// library, whose writer may load the plugins itself.
constexpr unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
    0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xc0, 0x00, 0xc2, 0x0c, 0xff, 0x81, 0x00, 0x00, 0x1f, 0xee, 0x05, 0xfb, 0x0b,
    0xd9, 0x68, 0x8b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(ImageFiles, APictureIsReadWhateverItsNameSays) {
    testing::app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        const char* format;
    } cases[] = {
        {"plain.png", "PNG"}, {"upper.PNG", "PNG"},  {"named-bmp.bmp", "PNG"},
        {"no-suffix", "PNG"}, {"bitmap.bmp", "BMP"}, {"named-png.png", "BMP"},
    };
    for (const auto& c : cases) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(sample().save(path, c.format)) << c.name;
        const QImage read = imageFromFile(path);
        ASSERT_FALSE(read.isNull()) << c.name;
        EXPECT_TRUE(read.convertToFormat(QImage::Format_RGB32) == sample()) << c.name;
    }
    EXPECT_TRUE(imageFromFile(QDir(dir.path()).filePath(QStringLiteral("missing.png"))).isNull());
}

TEST(ImageFiles, AStartsPicturesLoadNoImagePlugin) {
    // In a program of its own: any other test may have loaded the plugins.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testing::app();
            QTemporaryDir dir;
            const QString path = QDir(dir.path()).filePath(QStringLiteral("skin.png"));
            std::ofstream(path.toStdString(), std::ios::binary)
                .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
            if (imageFromFile(path).size() != QSize(2, 2)) std::exit(2);
            const std::unique_ptr<QStyle> style(makeApplicationStyle());
            const QIcon menu = style->standardIcon(QStyle::SP_TitleBarMenuButton);
            if (menu.pixmap(16, 16).isNull()) std::exit(3);
            std::exit(testing::mapped("/imageformats/") ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

std::size_t threadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST(ImageFiles, PicturesNamedWhileHeldWaitWithoutAThread) {
    // In a program of its own: another test's decoding thread may still run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testing::app();
            QTemporaryDir dir;
            QString paths[2];
            for (int i = 0; i < 2; ++i) {
                paths[i] = QDir(dir.path()).filePath(QStringLiteral("p%1.png").arg(i));
                std::ofstream(paths[i].toStdString(), std::ios::binary)
                    .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
            }
            holdDecodingAhead(true);
            const std::size_t before = threadCount();
            decodeAhead(paths[0]);
            decodeAhead(paths[1], Need::Later);
            if (threadCount() != before) std::exit(1);
            if (imageFromFile(paths[0]).size() != QSize(2, 2)) std::exit(2);
            holdDecodingAhead(false);
            if (imageFromFile(paths[1]).size() != QSize(2, 2)) std::exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qtui
