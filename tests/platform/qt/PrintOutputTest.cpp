/*
 * Prints jobs through prn::Printer into PDF files and checks the results with the poppler command
 * line tools, then checks the list painter by pixels and the printer set-up dialog by driving its
 * widgets. The fixture joins one PrintBackend to the printer as both its device list and its
 * output, and LEDGRIX_PRINT_DIR sends the files to a temporary folder. A job is title and page
 * settings, drawing calls, then endDoc, after which backend.lastPdf() names the file to inspect.
 * Painter tests skip the printer and paint display lists straight onto images.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/print/Printer.h"
#include "platform/qt/ListPainter.h"
#include "platform/qt/PrintBackend.h"
#include "platform/qt/PrinterSetupDialog.h"
#include "tests/platform/print/PageInit.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace qtui {
namespace {

using qtui::testing::app;

class PrintOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(dir.isValid());
        // The variable belongs to the whole process, so TearDown has to clear it or later tests
        // would print into a folder that is already gone.
        qputenv("LEDGRIX_PRINT_DIR", dir.path().toUtf8());
        printer.setDevices(&backend);
        printer.setOutput(&backend);
    }
    void TearDown() override { qunsetenv("LEDGRIX_PRINT_DIR"); }

    void pageInit() { prn::testing::pageInit(printer); }

    QTemporaryDir dir;
    // Declared before printer, which is handed its address in SetUp: members are destroyed in
    // reverse order, so the backend outlives the printer that points to it.
    PrintBackend backend;
    prn::Printer printer;
};

TEST_F(PrintOutputTest, WritesATwoPageJapaneseJobAsAnA4PdfWithEmbeddedFonts) {
    printer.setJobTitle("口座一覧");
    pageInit();
    printer.setFontName("ＭＳ 明朝");
    printer.setCurrentX(10);
    printer.setCurrentY(10);
    printer.print("口座一覧表　一頁目");
    printer.line(10, 20, 190, 20);
    printer.setDrawWidth(3);
    printer.line(10, 25, 190, 25, std::nullopt, draw::BoxMode::Box);
    printer.newPage();
    pageInit();
    printer.setCurrentX(10);
    printer.setCurrentY(10);
    printer.print("二頁目 Page : 2");
    ASSERT_TRUE(printer.endDoc()) << printer.lastError().value_or("");

    const QString pdf = dir.filePath("口座一覧-1.pdf");
    ASSERT_EQ(backend.lastPdf(), pdf);
    const QString info = qtui::testing::runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
    // A4 is 210 by 297 mm, which at 72 points to 25.4 mm is 595 by 842 points.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595 x 842 pts \\(A4\\)")))
        << info.toStdString();

    const QString text = qtui::testing::runTool("pdftotext", {"-layout", pdf, "-"});
    const QStringList pages = text.split(QChar('\f'));
    // pdftotext ends every page with a form feed, so two pages split into three pieces, the last
    // one empty; at least two are needed for the indexing below.
    ASSERT_GE(pages.size(), 2);
    // The ideographic space comes back as a plain blank.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("口座一覧表\\s+一頁目")))
        << text.toStdString();
    EXPECT_TRUE(pages[1].contains("二頁目 Page : 2")) << text.toStdString();

    const QString fonts = qtui::testing::runTool("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains("IPAMincho")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("IPAGothic")) << fonts.toStdString();
    // The first two lines of pdffonts are the column heads and a rule. The pattern is anchored at
    // the line's end because font names and types may hold blanks: the "yes" it demands is the
    // embedded column, followed by the subset and Unicode columns and the two numbers of the
    // object ID.
    for (const QString& line : fonts.split('\n').mid(2)) {
        if (line.trimmed().isEmpty()) continue;
        EXPECT_TRUE(line.contains(
            QRegularExpression("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$")))
            << "not embedded: " << line.toStdString();
    }
}

TEST_F(PrintOutputTest, PlacesTextFromTheFiveMillimetreOrigin) {
    printer.setJobTitle("位置");
    pageInit();
    printer.setCurrentX(10);
    printer.setCurrentY(20);
    printer.print("ABC");
    ASSERT_TRUE(printer.endDoc());
    // -bbox gives positions in points from the paper's corner.
    const QString html = qtui::testing::runTool("pdftotext", {"-bbox", backend.lastPdf(), "-"});
    // Only the first word on the page is matched; the captures are its left, top and right edges,
    // in that order.
    const QRegularExpression word("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\"");
    const auto m = word.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    const double mmPerPt = 25.4 / 72;
    // The origin lies 5 mm inside the paper's corner, so x = 10 lands at 15 mm and y = 20 at 25
    // mm. Three advances of 5 pt make 15 pt, or about 5.3 mm, which puts the right edge near 20.3
    // mm.
    EXPECT_NEAR(m.captured(1).toDouble() * mmPerPt, 15, 0.3);
    EXPECT_NEAR(m.captured(3).toDouble() * mmPerPt, 15 + 3 * 5 * mmPerPt, 0.3);  // 3 x 5 pt
    EXPECT_NEAR(m.captured(2).toDouble() * mmPerPt, 25, 1.0);
}

// The slash in the title cannot stand in a file name and becomes an underscore. The second job
// sets neither title nor orientation: it keeps the title, so its number goes up to 2, but it comes
// out upright, so landscape holds for one job only.
TEST_F(PrintOutputTest, LandscapeJobsAndNumberedFileNames) {
    printer.setJobTitle("推移/グラフ");
    printer.setOrientation(prn::kLandscape);
    pageInit();
    printer.print("横");
    ASSERT_TRUE(printer.endDoc());
    pageInit();
    printer.print("縦");
    ASSERT_TRUE(printer.endDoc());
    const QString first = dir.filePath("推移_グラフ-1.pdf");
    const QString second = dir.filePath("推移_グラフ-2.pdf");
    ASSERT_TRUE(QFile::exists(first));
    ASSERT_TRUE(QFile::exists(second));
    EXPECT_TRUE(qtui::testing::runTool("pdfinfo", {first})
                    .contains(QRegularExpression("Page size:\\s+842 x 595")));
    EXPECT_TRUE(qtui::testing::runTool("pdfinfo", {second})
                    .contains(QRegularExpression("Page size:\\s+595 x 842")));
}

TEST_F(PrintOutputTest, AnUnwritableFolderIsReportedAsAFailure) {
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a plain file can never be made into a folder, whatever rights the user running
    // the test has, so the failure does not depend on file permissions.
    qputenv("LEDGRIX_PRINT_DIR", dir.filePath("file/sub").toUtf8());
    pageInit();
    EXPECT_FALSE(printer.endDoc());
    EXPECT_TRUE(printer.lastError().has_value());
}

TEST(ListPainterTest, PaperPensAreTenthsOfAMillimetreFromTheOrigin) {
    app();
    QImage image(300, 300, QImage::Format_RGB32);  // 254 dpi: 10 px per mm
    image.fill(Qt::white);
    // At 10 px per mm the 5 mm origin is pixel 50. The 2 mm box therefore covers 50 to 70 on both
    // axes, with 45 before it and 72 past it. The line runs from x = 50 to 250 around y = 150, and
    // its width of 10 tenths makes it 10 px thick.
    draw::DisplayList list{
        draw::FilledBox{{0, 0, 2, 2}, draw::RGB(255, 0, 0)},
        draw::Line{{0, 10}, {20, 10}, 0, 10, draw::kDash},  // 1 mm wide, drawn solid
    };
    QPainter painter(&image);
    paintList(painter, list, paperScale(254));
    painter.end();
    EXPECT_EQ(image.pixelColor(45, 55), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(72, 60), QColor(Qt::white));
    for (int x = 60; x < 240; x += 7) {
        EXPECT_EQ(image.pixelColor(x, 150), QColor(Qt::black)) << x;  // no dash gaps
    }
    EXPECT_EQ(image.pixelColor(120, 143), QColor(Qt::white));  // 1 mm: 145 to 155
}

// The rightmost inked column of an image, or -1 when it is blank.
int rightmostInk(const QImage& image) {
    // Columns are scanned from the right, so the first hit is the answer. Pixels of grey 128 or
    // lighter, such as the faint edge of a smoothed glyph, do not count as ink.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) return x;
    return -1;
}

QImage paintOnScreen(const draw::DisplayList& list) {
    QImage image(600, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintList(painter, list, screenScale());
    painter.end();
    return image;
}

// Sizes whose pixel size the font engine rounds make the face's advances
// drift from the code page 932 cells; a run must still end where its cells do.
TEST(ListPainterTest, ARunEndsWhereItsCellsDoWhateverTheFaceAdvances) {
    app();
    struct Case {
        const char* font;
        double sizePt;
        bool bold;
        std::string before;  // what precedes the closing mark in the run
    };
    const Case cases[] = {
        {"ＭＳ ゴシック", 6.4, false, std::string(40, ' ')},
        {"ＭＳ 明朝", 6.4, false, "あいうえおかきくけこさしすせそ"},
        {"ＭＳ ゴシック", 7.3, true, "ｱｲｳｴｵ 12,345円 合　計 :"},
        {"ＭＳ 明朝", 9, false, "Page : 12 口座一覧表"},
    };
    for (const Case& c : cases) {
        const draw::Font font{c.font, c.sizePt, c.bold};
        const std::string mark = "■";
        const double x0 = 150;  // twips
        // The mark's place is worked out from the cell widths alone, without asking the font; it
        // is where the mark must also land when it is drawn at the end of the run.
        const double markX = x0 + draw::textWidthPt(c.before, c.sizePt) * draw::kTwipsPerPoint;
        const QImage run = paintOnScreen({draw::Text{x0, 150, c.before + mark, font}});
        const QImage alone = paintOnScreen({draw::Text{markX, 150, mark, font}});
        // Without this check a mark that fell outside the image would give -1 on both sides, and
        // the comparison below would pass without proving anything.
        ASSERT_GE(rightmostInk(alone), 0) << c.before;
        EXPECT_EQ(rightmostInk(run), rightmostInk(alone))
            << c.font << " " << c.sizePt << " " << c.before;
    }
}

// A picture file drawn again after it was written anew shows its new content,
// whether it was rewritten in place or replaced by another file; one that is
// gone draws nothing.
TEST(ListPainterTest, APictureFileChangedOnDiskIsDrawnAsItIsNow) {
    app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("skin.png");
    const auto writePicture = [&](const QString& to, QColor colour) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(to, "PNG"));
    };
    // Each call paints on a fresh white surface, so a picture that is not drawn reads as white.
    // The picture is 8 units wide at 0.5 px per unit, which covers pixels 0 to 3, and the sampled
    // pixel (1, 1) lies inside it.
    const auto drawn = [&] {
        QImage surface(8, 8, QImage::Format_RGB32);
        surface.fill(Qt::white);
        QPainter painter(&surface);
        // Two list units per pixel: the picture covers 4 by 4 pixels.
        paintList(painter, {draw::Picture{path.toStdString(), 0, 0, 8.0, 8.0, std::nullopt}},
                  PaintScale{0.5, 1, {}, 20, std::nullopt});
        painter.end();
        return surface.pixelColor(1, 1);
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        QColor expected;
    };
    // The steps build on one another: each starts from the file the step before left behind, so
    // their order matters.
    const std::vector<Change> changes{
        {"first drawing", [&] { writePicture(path, Qt::red); }, Qt::red},
        {"drawn again unchanged", [] {}, Qt::red},
        {"rewritten in place", [&] { writePicture(path, Qt::blue); }, Qt::blue},
        {"replaced by a renamed file",
         [&] {
             writePicture(dir.filePath("other.png"), Qt::green);
             // QFile::rename does not overwrite an existing file, so the old picture has to go
             // first.
             QFile::remove(path);
             QFile::rename(dir.filePath("other.png"), path);
         },
         Qt::green},
        {"removed", [&] { QFile::remove(path); }, Qt::white},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_EQ(drawn(), c.expected) << c.what;
    }
}

// Answers the set-up window once it is up: picks a row, paper and orientation
// by their captions, or cancels (-1).
void answerSetup(int row, const QString& paper = "A4", const QString& orientation = "縦") {
    // This has to be called before choose(), which blocks until the dialog closes: the timer fires
    // inside the dialog's own event loop. The arguments are captured by value because this
    // function has returned by then.
    QTimer::singleShot(0, [row, paper, orientation] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        // These two checks tie the helper to callers that offer two printers with the second one
        // as the current choice.
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 1);  // the current printer is selected
        if (row < 0) {
            dialog->reject();
            return;
        }
        list->setCurrentRow(row);
        for (const char* name : {"paper", "orientation"}) {
            auto* box = dialog->findChild<QComboBox*>(name);
            ASSERT_NE(box, nullptr) << name;
            const QString& wanted = std::string_view(name) == "paper" ? paper : orientation;
            // Only the start of the caption has to match, so an entry may carry more text after
            // the paper's or orientation's name.
            const int index = box->findText(wanted, Qt::MatchStartsWith);
            ASSERT_GE(index, 0) << wanted.toStdString();
            box->setCurrentIndex(index);
        }
        dialog->accept();
    });
}

TEST(PrinterSetupDialogTest, ReturnsTheChosenDevicePaperAndOrientationOrNothingOnCancel) {
    app();
    const std::vector<prn::PrinterInfo> printers{{"PDF", "PDF", "FILE:"}, {"Laser", "cups", ""}};
    PrinterSetupDialog setup;
    const prn::PrinterChoice current{"Laser", prn::kPaperA4, prn::kPortrait};
    // The current printer is row 1, so picking row 0 shows that the result comes from the dialog
    // and not from the choice passed in.
    answerSetup(0);
    EXPECT_EQ(setup.choose(printers, current),
              (prn::PrinterChoice{"PDF", prn::kPaperA4, prn::kPortrait}));
    answerSetup(0, "B5", "横");
    EXPECT_EQ(setup.choose(printers, current),
              (prn::PrinterChoice{"PDF", prn::kPaperB5, prn::kLandscape}));
    answerSetup(-1);
    EXPECT_FALSE(setup.choose(printers, current).has_value());
}

// Where no print service runs the list holds the PDF writer alone: the
// set-up says that there is no printer and names the folder the PDF files go
// to; with a printer it says nothing of the kind.
TEST(PrinterSetupDialogTest, WithoutSystemPrintersItSaysSoAndWherePrintoutsGo) {
    app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("LEDGRIX_PRINT_DIR", dir.path().toUtf8());
    struct Case {
        std::vector<prn::PrinterInfo> printers;
        bool told;
    };
    // A list with only the PDF writer and an empty list both bring up the notice; one system
    // printer beside the PDF writer is enough to keep it away.
    const std::vector<Case> cases{
        {{{"PDF", "PDF", "FILE:"}}, true},
        {{}, true},
        {{{"PDF", "PDF", "FILE:"}, {"Laser", "cups", ""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printers.size());
        QString told;
        bool shown = false;
        // The locals can be captured by reference because choose() runs this callback before it
        // returns, while they are still alive.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // A label that is missing and one that exists but is hidden both count as not shown.
            // Its visibility is read before reject(), since a closed dialog has no visible
            // children.
            if (auto* label = dialog->findChild<QLabel*>("noPrinters")) {
                told = label->text();
                shown = label->isVisible();
            }
            dialog->reject();
        });
        PrinterSetupDialog setup;
        EXPECT_FALSE(setup.choose(c.printers, {"PDF", prn::kPaperA4, prn::kPortrait}).has_value());
        EXPECT_EQ(shown, c.told) << told.toStdString();
        if (c.told) {
            EXPECT_TRUE(told.contains("プリンタがありません")) << told.toStdString();
            EXPECT_TRUE(told.contains("PDF")) << told.toStdString();
            EXPECT_TRUE(told.contains(QDir::cleanPath(dir.path()))) << told.toStdString();
        }
    }
    // This test has no fixture to clear the variable for it, so it does so itself.
    qunsetenv("LEDGRIX_PRINT_DIR");
}

// A job on other paper than A4 comes out on that paper, its A4 layout fitted
// to the sheet.
TEST_F(PrintOutputTest, TheChosenPaperAndOrientationReachThePdf) {
    printer.setPaper(prn::kPaperB5, prn::kLandscape);
    printer.setJobTitle("用紙");
    pageInit();
    printer.setCurrentX(10);
    printer.setCurrentY(20);
    printer.print("ABC");
    ASSERT_TRUE(printer.endDoc());
    const QString info = qtui::testing::runTool("pdfinfo", {backend.lastPdf()});
    // The B5 meant here is the Japanese size, 182 by 257 mm, or 516 by 729 points; ISO B5 would be
    // smaller. Landscape puts the longer side first.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+729 x 516"))) << info.toStdString();
    const QString html = qtui::testing::runTool("pdftotext", {"-bbox", backend.lastPdf(), "-"});
    const QRegularExpression word("xMin=\"([\\d.]+)\"");
    // A layout left at its A4 size would start at 15 mm. Fitted to the sheet it starts at about 13
    // mm, so the tolerance of 0.3 mm tells the two apart.
    const auto m = word.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    // 15 mm from the corner on A4 becomes 15 x 182/210 mm on B5.
    EXPECT_NEAR(m.captured(1).toDouble() * 25.4 / 72, 15 * 182.0 / 210.0, 0.3);
}

}  // namespace
}  // namespace qtui
