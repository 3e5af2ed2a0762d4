// The category window, the units and remarks lists and the category list
// printout as the user gets them in the started program on the Qt backend
// (offscreen): the windows are grabbed into PNG files for a look and checked
// where their texts lie, the printout is read back from its PDF.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "categories/Himoku3.h"
#include "categories/basHimoku.h"
#include "categories/basMaster.h"
#include "categories/frmBikouSet.h"
#include "categories/tani_frm.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basSkinImages.h"
#include "shell/basString.h"
#include "tests/platform/qt/TreeInput.h"
#include "tests/platform/records/FaultVfs.h"
#include "tests/support/ProgramScreen.h"

namespace {

// Long enough for the windows to settle after a show or an input.
void pump() {
    qtui::testing::settle(50);
}

class MasterWindows : public testsupport::ProgramScreen {
  protected:
    MasterWindows() : ProgramScreen("master-screens") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        keepShotsIn("master-shots");
        inLedger([this] { seed(); });
        openFromLedgerChoice();
    }
    // The category window on its expense tab, picking (0) or editing (1), and
    // its Qt window.
    qtui::FormWindow* showExpenses(categories::Himoku3& w, int16_t hensyu) {
        w.setHensyu(hensyu);
        w.show();
        w.opt(1).setValue(true);
        pump();
        return backend_->windowOf(w);
    }
    void TearDown() override {
        for (forms::Form* f : {static_cast<forms::Form*>(&categories::theHimoku3()),
                               static_cast<forms::Form*>(&categories::theTaniFrm()),
                               static_cast<forms::Form*>(&categories::theBikouSet())}) {
            if (f->loaded()) f->unload();
        }
        ProgramScreen::TearDown();
    }

    static void putCategory(int16_t kind, int16_t level, int16_t c1, int16_t c2, int16_t c3,
                            const std::string& name, const std::string& unit = "") {
        categories::HimokuRec r = categories::HimokuKeyRec(kind, level, c1, c2, c3);
        shell::StrToBytes(name, rt::Field(r.name), 20);
        shell::StrToBytes(unit, rt::Field(r.unit), 10);
        shell::StrToBytes("", rt::Field(r.yomi), 20);
        categories::SetHimokuKey(4, r);
        categories::WriteHimoku(r);
        ASSERT_EQ(data::gBtrStat, 0) << name;
    }
    static void putUnit(int16_t code, const std::string& text) {
        auto& blk = data::gTaniBlk;
        blk.Rec.code = code;
        shell::StrToBytes(text, rt::Field(blk.Rec.text), 10);
        blk.KeyBuf.clear();
        rt::putInt16LE(rt::Field(blk.KeyBuf.data(), 2), code);
        blk.KeyNo = 0;
        data::WriteTani();
        ASSERT_EQ(data::gBtrStat, 0) << text;
    }

    // A small household, written into the ledger before the program opens
    // it: food with its details, housing and utilities as expenses, two
    // incomes, five units and three remarks.
    void seed() {
        categories::OpenHimoku(data::gKakeiboPath);
        putCategory(1, 0, 1, 0, 0, "食費");
        putCategory(1, 1, 1, 1, 0, "主食", "kg");
        putCategory(1, 1, 1, 2, 0, "副食");
        putCategory(1, 2, 1, 2, 1, "肉類", "g");
        putCategory(1, 2, 1, 2, 2, "魚介類", "g");
        putCategory(1, 1, 1, 3, 0, "外食");
        putCategory(1, 0, 2, 0, 0, "住居費");
        putCategory(1, 1, 2, 1, 0, "家賃");
        putCategory(1, 0, 3, 0, 0, "水道・光熱費");
        putCategory(1, 1, 3, 1, 0, "電気代", "kWh");
        putCategory(1, 1, 3, 2, 0, "ガス代");
        putCategory(1, 1, 3, 3, 0, "水道代");
        putCategory(0, 0, 1, 0, 0, "給与");
        putCategory(0, 1, 1, 1, 0, "基本給");
        putCategory(0, 0, 2, 0, 0, "臨時収入");
        categories::CloseHimoku();
        data::OpenTani();
        putUnit(1, "kg");
        putUnit(2, "g");
        putUnit(3, "本");
        putUnit(4, "ﾊﾟｯｸ");
        putUnit(5, "kWh");
        data::CloseTani();
        data::OpenBikou();
        for (const char* remark : {"特売品", "お歳暮のお返し", "ポイント払い"})
            categories::FncAddBikou(remark, 30);
        data::CloseBikou();
    }

    QImage grab(forms::Form& form, const std::string& file) { return shot(form, file); }

    // The colour most of the skin's picture of that name is painted in.
    static QRgb mainColourOf(const char* picture) {
        const QImage image(QString::fromStdString(shell::SkinFolder() + picture + ".png"));
        EXPECT_FALSE(image.isNull()) << picture;
        std::map<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255) ++counts[image.pixel(x, y) & 0xFFFFFF];
        QRgb best = 0;
        int most = 0;
        for (const auto& [colour, n] : counts)
            if (n > most) best = colour, most = n;
        return best;
    }
};

// Pixels of the picture's colour in the image column of a shown node.
int imagePixels(const QImage& shot, categories::Himoku3& w, const std::string& key, QRgb colour) {
    forms::TreeNode* node = w.treTekiyou.node(key);
    if (node == nullptr) return -1;
    const auto shown = w.treTekiyou.nodes().visibleNodes();
    const auto row = std::find(shown.begin(), shown.end(), node) - shown.begin();
    const int left = (w.treTekiyou.left() + w.treTekiyou.imageLeft(node)) / 15;
    const int top = (w.treTekiyou.top() +
                     static_cast<int>(row - w.treTekiyou.topIndex()) * forms::TreeView::kRowTwips) /
                    15;
    int found = 0;
    for (int y = top; y < top + 24 && y < shot.height(); ++y)
        for (int x = left; x < left + 24 && x < shot.width(); ++x)
            found += (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return found;
}

TEST_F(MasterWindows, CategoryEditorShowsTheTreeTheSiblingsAndTheEditFrame) {
    categories::Himoku3& w = categories::theHimoku3();
    w.setHensyu(1);
    w.show();
    w.opt(1).setValue(true);
    forms::TreeNode* food = w.treTekiyou.node("a11");
    ASSERT_NE(food, nullptr);
    w.treTekiyou.setExpanded(food, true);
    w.treTekiyou.setExpanded(w.treTekiyou.node("a11b2"), true);
    w.lstEdit.setListIndex(1);
    EXPECT_EQ(rt::Trim(w.txtTekiyou.text()), "魚介類");
    const QImage edit = grab(w, "himoku3-edit.png");
    ASSERT_FALSE(edit.isNull());
    // Open branches, closed ones and items without children show their pictures.
    const QRgb open = mainColourOf("treeopen");
    const QRgb closed = mainColourOf("treeclosed");
    const QRgb leaf = mainColourOf("treeleaf");
    ASSERT_TRUE(open != closed && closed != leaf && leaf != open);
    EXPECT_GT(imagePixels(edit, w, "a11", open), 20);
    EXPECT_EQ(imagePixels(edit, w, "a11", closed), 0);
    EXPECT_GT(imagePixels(edit, w, "a12", closed), 20);
    EXPECT_EQ(imagePixels(edit, w, "a12", open), 0);
    EXPECT_GT(imagePixels(edit, w, "a11b1", leaf), 20);

    w.btn(0).press();
    EXPECT_EQ(w.editMode(), 0);
    const QImage select = grab(w, "himoku3-select.png");
    ASSERT_FALSE(select.isNull());
    // Select mode cuts the window below the tree.
    EXPECT_LT(select.height(), edit.height());

    w.opt(2).setValue(true);
    grab(w, "himoku3-transfer.png");
}

// Hears the category relay.
class Opener : public forms::Form, public shell::IKeyget, public shell::ITekiyouNotify {
  public:
    Opener() : Form("frmOpener") {}
    std::string Keyget() const override { return name(); }
    void TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                       int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                       int16_t&, int16_t&) override {
        heard.push_back({pSyori, pTekiyouFlg, pCode0, pCode1, pCode2});
        names.push_back(rt::Trim(pMessage));
        units.push_back(pTani);
    }
    std::vector<std::vector<int16_t>> heard;
    std::vector<std::string> names;
    std::vector<std::string> units;
};

// A mouse click on a shown node of the tree's own window: on its picture
// (the branch opens or closes) or on its name.
void clickNode(qtui::FormWindow& window, categories::Himoku3& w, const std::string& key,
               bool onName) {
    forms::TreeNode* node = w.treTekiyou.node(key);
    ASSERT_NE(node, nullptr) << key;
    QWidget* view = window.viewOf(w.treTekiyou);
    ASSERT_NE(view, nullptr);
    qtui::testing::click(view, qtui::testing::treeNodePoint(w.treTekiyou, node, onName));
    pump();
}

TEST_F(MasterWindows, ThePickerOpensBranchesOnTheirPicturesAndPicksANameWithTheMouse) {
    Opener opener;
    opener.ensureLoaded();
    shell::gHimokuNotify.reset();
    shell::gHimokuNotify->Add(opener);
    categories::Himoku3& w = categories::theHimoku3();
    qtui::FormWindow* window = showExpenses(w, 0);
    ASSERT_NE(window, nullptr);

    clickNode(*window, w, "a13", false);
    EXPECT_TRUE(w.treTekiyou.node("a13")->expanded());
    EXPECT_TRUE(opener.heard.empty());
    EXPECT_TRUE(w.visible());
    grab(w, "himoku3-picker.png");

    clickNode(*window, w, "a13b1", true);
    ASSERT_EQ(opener.heard.size(), 1u);
    EXPECT_EQ(opener.heard[0], (std::vector<int16_t>{0, 1, 3, 1, 0}));
    EXPECT_EQ(opener.names[0], "電気代");
    EXPECT_EQ(opener.units[0], "kWh       ");
    EXPECT_FALSE(w.visible());
    shell::gHimokuNotify.reset();
    opener.unload();
}

void clickButton(qtui::FormWindow& window, forms::Control& button) {
    QWidget* view = window.viewOf(button);
    ASSERT_NE(view, nullptr);
    qtui::testing::click(view, view->rect().center());
    pump();
}

TEST_F(MasterWindows, TheEditorAddsAnItemUnderTheBranchOpenedWithTheMouse) {
    categories::Himoku3& w = categories::theHimoku3();
    qtui::FormWindow* window = showExpenses(w, 1);
    ASSERT_NE(window, nullptr);
    clickNode(*window, w, "a12", false);
    ASSERT_TRUE(w.treTekiyou.node("a12")->expanded());
    EXPECT_EQ(w.lblTekiyou.caption(), "住居費-(内訳)");
    w.txtTekiyou.setText("修繕費");
    clickButton(*window, w.cmdEdit(0));
    categories::HimokuRec added;
    categories::ReadHimokuByCodes(1, 1, 2, 2, 0, added);
    ASSERT_EQ(data::gBtrStat, 0);
    EXPECT_EQ(categories::HimokuName(added), "修繕費");
    ASSERT_NE(w.treTekiyou.node("a12b2"), nullptr);
    ASSERT_EQ(w.lstEdit.listCount(), 2);
    EXPECT_EQ(rt::Trim(w.lstEdit.list(1)), "修繕費");
    EXPECT_EQ(w.txtTekiyou.text(), "");
    grab(w, "himoku3-added.png");
}

TEST_F(MasterWindows, TheDockedEditorKeepsItsButtonsClearOfTheEditFrame) {
    // The cash book keeps the picker loaded; the card closes the windows
    // beside it before it docks the editor, so that the editor loads docked.
    shell::gSubForms->AllClose("");
    categories::Himoku3& w = categories::theHimoku3();
    ASSERT_FALSE(w.loaded());
    w.setProDialogMode(1);
    w.setProWindowTop(300);
    w.setProWindowLeft(300);
    w.setHensyu(1);
    w.show();
    w.opt(1).setValue(true);
    const QImage docked = grab(w, "himoku3-docked.png");
    ASSERT_FALSE(docked.isNull());
    // The labels beside their texts show the docked colour, like the frames.
    const QRgb green = qRgb(230, 253, 181);
    const int adviceRight = (w.lblAdvice(0).left() + w.lblAdvice(0).width()) / 15 - 4;
    EXPECT_EQ(docked.pixel(adviceRight, (w.lblAdvice(0).top() + 125) / 15) & 0xFFFFFF,
              green & 0xFFFFFF);
    const int locationRight =
        (w.fraEdit.left() + w.lblTekiyou.left() + w.lblTekiyou.width()) / 15 - 4;
    EXPECT_EQ(
        docked.pixel(locationRight, (w.fraEdit.top() + w.lblTekiyou.top() + 125) / 15) & 0xFFFFFF,
        green & 0xFFFFFF);
    const auto box = [](const forms::Control& c) {
        return QRect(c.left(), c.top(), c.width(), c.height());
    };
    const QRect frame = box(w.fraEdit);
    for (forms::Control* c :
         {static_cast<forms::Control*>(&w.btnPrint), static_cast<forms::Control*>(&w.btn(0)),
          static_cast<forms::Control*>(&w.btn(2))}) {
        EXPECT_FALSE(box(*c).intersects(frame)) << c->name();
        EXPECT_LE(c->top() + c->height(), w.scaleHeight()) << c->name();
    }
}

TEST_F(MasterWindows, TheEditItemOfTheUnitBoxOpensTheUnitsWindowModally) {
    categories::Himoku3& w = categories::theHimoku3();
    w.setHensyu(1);
    w.show();
    w.opt(1).setValue(true);
    w.cboTani.setListIndex(2);  // "g"
    categories::tani_frm& units = categories::theTaniFrm();
    // While the units window is up: add a unit, look at it, close it.
    bool seen = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!units.visible() || seen) return;
        seen = true;
        EXPECT_EQ(units.editMode(), 1);
        units.Text1.setText("箱");
        units.cmdInsert.press();
        grab(units, "tani-from-category.png");
        units.btn2.press();
    });
    timer.start();
    w.cboTani.setListIndex(w.cboTani.listCount() - 1);
    timer.stop();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(units.loaded());
    // The new unit took the place of "<<編集>>" and is the one selected.
    ASSERT_GE(w.cboTani.listIndex(), 0);
    EXPECT_EQ(w.cboTani.list(w.cboTani.listIndex()), "箱");
    EXPECT_EQ(w.cboTani.list(w.cboTani.listCount() - 1), "<<編集>>");
}

TEST_F(MasterWindows, TheRemarkBoxTakesFifteenFullWidthCharactersFromTheKeyboard) {
    categories::frmBikouSet& remarks = categories::theBikouSet();
    remarks.setHensyu(0);
    remarks.show();
    pump();
    qtui::FormWindow* window = backend_->windowOf(remarks);
    ASSERT_NE(window, nullptr);
    QWidget* box = window->viewOf(remarks.txtBikou);
    ASSERT_NE(box, nullptr);
    remarks.txtBikou.setFocus();
    pump();
    for (int i = 0; i < 16; ++i) qtui::testing::press(box, 0, QString::fromUtf8("あ"));
    pump();
    std::string fifteen;
    for (int i = 0; i < 15; ++i) fifteen += "あ";
    EXPECT_EQ(remarks.txtBikou.text(), fifteen);
}

TEST_F(MasterWindows, UnitsListInBothModes) {
    categories::tani_frm& units = categories::theTaniFrm();
    units.setHensyu(0);
    units.show();
    EXPECT_EQ(units.List1.listCount(), 6);
    const QImage select = grab(units, "tani-select.png");
    units.btn1.press();
    units.List1.setListIndex(3);
    EXPECT_EQ(units.Text1.text(), "本");
    const QImage edit = grab(units, "tani-edit.png");
    ASSERT_FALSE(select.isNull());
    ASSERT_FALSE(edit.isNull());
    EXPECT_LT(select.height(), edit.height());
}

TEST_F(MasterWindows, RemarksListWithItsEditButtons) {
    categories::frmBikouSet& remarks = categories::theBikouSet();
    remarks.setHensyu(0);
    remarks.show();
    EXPECT_EQ(remarks.List1.listCount(), 4);
    remarks.List1.setListIndex(2);
    EXPECT_EQ(remarks.txtBikou.text(), "お歳暮のお返し");
    const QImage image = grab(remarks, "bikou.png");
    ASSERT_FALSE(image.isNull());
}

TEST_F(MasterWindows, CategoryListPrintsAsAnA4PdfInCodeOrder) {
    categories::Himoku3& w = categories::theHimoku3();
    w.setHensyu(1);
    w.show();
    w.PRStart(0);
    const auto files = printedPdfs();
    ASSERT_EQ(files.size(), 1u);
    // The file is named after the job.
    EXPECT_EQ(files[0].filename().string().rfind("費目一覧-", 0), 0u) << files[0];
    const QString pdf = QString::fromStdString(files[0].string());
    const QString info = qtui::testing::runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();

    const QString text = qtui::testing::runTool("pdftotext", {"-layout", pdf, "-"});
    const std::string s = text.toStdString();
    for (const char* expected :
         {"費目(費目・内訳・内訳２)", "Page : 1", "わが家の家計簿", "口座入出", "食費", "魚介類",
          "水道・光熱費", "カード借入金", "基本給"})
        EXPECT_NE(s.find(expected), std::string::npos) << expected << "\n" << s;
    // Kinds in order 収入, 支出, 口座入出; within a kind the code order.
    const auto at = [&s](const char* word) { return s.find(word); };
    EXPECT_LT(at("基本給"), at("食費"));
    EXPECT_LT(at("主食"), at("副食"));
    EXPECT_LT(at("肉類"), at("外食"));
    EXPECT_LT(at("家賃"), at("口座預入れ"));
    qtui::testing::runTool(
        "pdftoppm", {"-png", "-r", "60", pdf, QString::fromStdString(shots_ + "himoku-list")});
}

TEST_F(MasterWindows, ALongListRepeatsTheHeadingBandOnEveryPage) {
    // 150 more incomes fill the three columns of the first page.
    for (int16_t c = 3; c < 153; ++c) putCategory(0, 0, c, 0, 0, "収入" + std::to_string(c));
    categories::Himoku3& w = categories::theHimoku3();
    w.setHensyu(1);
    w.show();
    w.PRStart(0);
    const auto files = printedPdfs();
    ASSERT_EQ(files.size(), 1u);
    const QString pdf = QString::fromStdString(files[0].string());
    const QStringList pages =
        qtui::testing::runTool("pdftotext", {"-layout", pdf, "-"}).split(QChar('\f'));
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const std::string page = pages[i].toStdString();
        EXPECT_NE(page.find("費目(費目・内訳・内訳２)"), std::string::npos) << page;
        EXPECT_NE(page.find("わが家の家計簿"), std::string::npos) << page;
        EXPECT_NE(page.find("Page : " + std::to_string(i + 1)), std::string::npos) << page;
    }
    // The first page ends within the incomes; the expenses follow on the second.
    EXPECT_EQ(pages[0].toStdString().find("食費"), std::string::npos);
    EXPECT_NE(pages[1].toStdString().find("食費"), std::string::npos);
    qtui::testing::runTool(
        "pdftoppm", {"-png", "-r", "60", pdf, QString::fromStdString(shots_ + "himoku-list-long")});
}

// The category window on a disk that is full: every file the program opens
// goes through the shim that can refuse writes.
class MasterWindowsOnAFullDisk : public MasterWindows {
  protected:
    static void SetUpTestSuite() { btrtest::installFaultVfs({}); }
    static void TearDownTestSuite() { btrtest::uninstallFaultVfs(); }
    void TearDown() override {
        btrtest::setFaultBytesBudget(-1);
        MasterWindows::TearDown();
    }
};

// An add or a replace that cannot be stored is told once, by the full disk's
// question, answered "go on"; the typed name stays in its box, the tree and
// the list show what is on file, and the same click stores it once there is
// room again.
TEST_F(MasterWindowsOnAFullDisk, AnEditThatCannotBeStoredKeepsTheTypedName) {
    struct Case {
        const char* what;
        int16_t button;    // 0 追加, 1 変更
        int row;           // the list row clicked first; -1: none
        const char* name;  // typed
        int16_t code2;     // the item under 住居費 it is stored as
    };
    const Case cases[] = {
        {"add", 0, -1, "修繕費", 2},
        {"replace", 1, 0, "地代", 1},
    };
    categories::Himoku3& w = categories::theHimoku3();
    qtui::FormWindow* window = showExpenses(w, 1);
    ASSERT_NE(window, nullptr);
    clickNode(*window, w, "a12", false);
    ASSERT_TRUE(w.treTekiyou.node("a12")->expanded());
    qtui::testing::Boxes boxes;
    const auto stored = [](int16_t code2) {
        categories::HimokuRec r;
        categories::ReadHimokuByCodes(1, 1, 2, code2, 0, r);
        return data::gBtrStat == 0 ? rt::Trim(categories::HimokuName(r)) : std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = stored(c.code2);
        const int rows = w.lstEdit.listCount();
        if (c.row >= 0) {
            QWidget* list = window->viewOf(w.lstEdit);
            ASSERT_NE(list, nullptr);
            const int h = QFontMetrics(list->font()).height() + 1;
            qtui::testing::click(list, QPoint(10, 2 + c.row * h + h / 2));
            pump();
            ASSERT_EQ(w.lstEdit.listIndex(), c.row);
        }
        w.txtTekiyou.setText(c.name);
        const qsizetype told = boxes.seen().size();
        boxes.expect("いいえ");
        btrtest::setFaultBytesBudget(0);
        clickButton(*window, w.cmdEdit(c.button));
        btrtest::setFaultBytesBudget(-1);
        ASSERT_EQ(boxes.seen().size(), told + 1) << "told once";
        EXPECT_TRUE(boxes.seen().back().startsWith("ディスクが一杯のため"))
            << boxes.seen().back().toStdString();
        EXPECT_FALSE(data::FatalEnded());
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(w.txtTekiyou.text(), c.name);
        EXPECT_EQ(stored(c.code2), before);
        EXPECT_EQ(w.lstEdit.listCount(), rows);
        if (c.row >= 0) {
            EXPECT_EQ(rt::Trim(w.lstEdit.list(c.row)), before);
        }

        clickButton(*window, w.cmdEdit(c.button));
        EXPECT_EQ(boxes.seen().size(), told + 1);
        EXPECT_EQ(stored(c.code2), c.name);
        EXPECT_EQ(w.txtTekiyou.text(), "");
    }
}

}  // namespace
