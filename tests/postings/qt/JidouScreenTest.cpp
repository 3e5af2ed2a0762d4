// The automatic-entry window as the household gets it on the Qt backend
// (offscreen), started through the program's own registrations and driven by
// Qt mouse and key events: from the settings hub, as the wizard's step 5, and
// its list read back from its PDF.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "cashbook/frmSuitouG.h"
#include "categories/Himoku3.h"
#include "data/RecBytes.h"
#include "data/basSuitou.h"
#include "entry/frmSuitouSet.h"
#include "lifecycle/frmNavi.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "postings/frmJidou.h"
#include "tests/platform/qt/TreeInput.h"
#include "tests/postings/JidouLines.h"
#include "tests/support/ProgramScreen.h"

namespace {

using namespace qtui::testing;
using jidoutest::linesOf;

class JidouScreens : public testsupport::ProgramScreen {
  protected:
    JidouScreens() : ProgramScreen("jidou-screens") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        ledger = scratch() + "root/NubData5/kakeibo/kakeibo1/";
        // The pictures stay for a look after the run.
        keepShotsIn("jidou-shots");
        seedAccounts({{0, 1, "みずほ", "", "", "", 0, 0, ""}});
        seedCategories({{1, 0, 1, 0, 0, 1, "家賃", "やちん"}});
    }
    void TearDown() override {
        for (forms::Form* f : std::initializer_list<forms::Form*>{
                 &postings::theJidou(), &categories::theHimoku3(), &entry::theSuitouSet(),
                 &accounts_page(), &lifecycle::theSyokiSet(), &lifecycle::theNavi()})
            if (f != nullptr && f->loaded()) f->unload();
        ProgramScreen::TearDown();
    }
    // The page the wizard shows before this one, when it is up.
    static forms::Form& accounts_page() {
        forms::Form* f = forms::runtime().findForm("SetCredit_frm");
        return f != nullptr ? *f : postings::theJidou();
    }

    cashbook::frmSuitouG& startLedger() {
        openFromLedgerChoice();
        auto* book = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
        EXPECT_NE(book, nullptr);
        settle(100);
        return *book;
    }

    QWidget* view(forms::Control& c) {
        QWidget* w = viewOf(c);
        EXPECT_NE(w, nullptr) << c.name();
        return w;
    }
    void clickOn(forms::Control& c) {
        QWidget* w = view(c);
        ASSERT_NE(w, nullptr) << c.name();
        click(w, w->rect().center());
        settle(10);
    }
    // Clicks the combo, closes its list and walks to the row with the arrow
    // key, as a user does on a long list.
    void pick(forms::ComboBox& combo, int row) {
        QWidget* field = view(combo);
        ASSERT_NE(field, nullptr);
        click(field);
        settle(10);
        for (QWidget* w : field->findChildren<QWidget*>())
            if (w->isWindow() && w->isVisible()) press(w, Qt::Key_Escape);
        settle(10);
        for (int i = combo.listIndex(); i < row; ++i) press(field, Qt::Key_Down);
        settle(10);
        EXPECT_EQ(combo.listIndex(), row) << combo.name();
    }
    void typeInto(forms::TextBox& box, const std::string& digits) {
        QWidget* w = view(box);
        ASSERT_NE(w, nullptr);
        click(w);
        for (char c : digits) press(w, Qt::Key_0 + (c - '0'), QString(QChar(c)));
        settle(10);
    }
    // Clicks the name of a category in the picker's tree.
    void clickNode(categories::Himoku3& w, const std::string& key) {
        forms::TreeNode* node = w.treTekiyou.node(key);
        ASSERT_NE(node, nullptr) << key;
        QWidget* tree = view(w.treTekiyou);
        ASSERT_NE(tree, nullptr);
        click(tree, qtui::testing::treeNodePoint(w.treTekiyou, node));
        pump();
    }

    std::string ledger;
};

// From the cash book's settings hub the household adds its rent as an
// automatic entry with the mouse; the year's cash book gets its lines and the
// hub is usable again when the window closes.
TEST_F(JidouScreens, TheHubOpensTheWindowAndTheRentReachesTheCashBook) {
    cashbook::frmSuitouG& book = startLedger();
    cashbook::suitouHooks().showSetteiHub(book);
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    clickOn(hub.Btn(3));
    postings::frmJidou& w = postings::theJidou();
    ASSERT_TRUE(w.visible());
    EXPECT_FALSE(hub.enabled());
    shot(w, "jidou-window.png");

    clickOn(w.lblHimoku);
    categories::Himoku3& picker = categories::theHimoku3();
    ASSERT_TRUE(picker.visible());
    clickOn(picker.opt(1));
    clickNode(picker, "a11");
    EXPECT_EQ(w.lblHimoku.caption(), "家賃");
    pick(w.cmb(0), 26);
    typeInto(w.txtKingaku, "85000");
    pick(w.Combo1, 1);
    clickOn(w.Btn(2));
    ASSERT_EQ(w.List1.listCount(), 1);
    EXPECT_EQ(w.List1.list(0), "家賃");

    const std::vector<int32_t> lines = linesOf(1);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_GE(rt::Day(lines[0]), 27);  // a payment from an account moves to a business day

    clickOn(w.Btn(3));
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(hub.enabled());
}

// A minus pasted after the rent's digits (Ctrl+V, as from another program)
// leaves no number: it is refused with the message, the digits stay, the keys
// stay in the box and the rent is posted as typed, not as 0.
TEST_F(JidouScreens, APastedMinusAfterTheDigitsIsRefusedAndTheRentStays) {
    answerEveryBox();
    cashbook::frmSuitouG& book = startLedger();
    cashbook::suitouHooks().showSetteiHub(book);
    clickOn(entry::theSuitouSet().Btn(3));
    postings::frmJidou& w = postings::theJidou();
    ASSERT_TRUE(w.visible());
    clickOn(w.lblHimoku);
    categories::Himoku3& picker = categories::theHimoku3();
    clickOn(picker.opt(1));
    clickNode(picker, "a11");
    pick(w.cmb(0), 26);
    typeInto(w.txtKingaku, "85000");
    QGuiApplication::clipboard()->setText(QStringLiteral("-"));
    press(view(w.txtKingaku), Qt::Key_V, {}, Qt::ControlModifier);
    settle(30);
    EXPECT_EQ(boxTexts_, QStringList{QStringLiteral("正しい数字を入力してください。")});
    EXPECT_EQ(w.txtKingaku.text(), "85000");
    EXPECT_EQ(w.activeControl(), &w.txtKingaku);
    pick(w.Combo1, 1);
    clickOn(w.Btn(2));
    ASSERT_EQ(w.List1.listCount(), 1);
    const std::vector<int32_t> amounts = jidoutest::amountsOf(1);
    ASSERT_EQ(amounts.size(), 12u);
    for (const int32_t amount : amounts) EXPECT_EQ(amount, 85000);
    clickOn(w.Btn(3));
}

// The wizard shows the window as its step 5, with the wizard's buttons.
TEST_F(JidouScreens, TheWizardShowsTheWindowAsStepFive) {
    startLedger();
    lifecycle::frmNavi& wizard = lifecycle::theNavi();
    wizard.show(forms::kModeless, shell::gFrmMain);
    wizard.setUMode(5);
    postings::frmJidou& page = postings::theJidou();
    ASSERT_TRUE(page.visible());
    EXPECT_EQ(page.owner(), &wizard);
    EXPECT_EQ(page.uMode(), 5);
    const QImage picture = shot(page, "jidou-wizard.png");
    EXPECT_GE(picture.height(), 5600 / 15);
    EXPECT_FALSE(view(page.btnPrint)->isVisible());
    EXPECT_TRUE(view(page.BtnNavi(1))->isVisible());
    clickOn(page.BtnNavi(0));
    EXPECT_FALSE(page.loaded());
    EXPECT_EQ(wizard.uMode(), 4);
}

// 48 entries print on two A4 pages in code order.
TEST_F(JidouScreens, TheListPrintsAsATwoPagePdf) {
    startLedger();
    postings::frmJidou& w = postings::theJidou();
    w.ensureLoaded();
    for (int16_t code = 1; code <= 48; ++code) {
        data::JidouRec& e = data::gJidouBlk.Rec;
        e = data::JidouRec{};
        e.code = code;
        e.b0 = 1;
        e.w5 = 1;
        e.w7 = code == 48 ? 1 : 0;
        e.b39 = 27;
        e.b40 = 1;
        e.d31 = 1000 + code;
        e.unit.fill(' ');
        e.bikou.fill(' ');
        data::WriteJidou();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    w.PRStart(0);
    const auto files = printedPdfs();
    ASSERT_EQ(files.size(), 1u);
    const std::string text = pdfText(files[0], 2);
    for (const char* expected : {"自動記入一覧", "Page : 1", "Page : 2", "わが家の家計簿", "家賃",
                                 "1,001円", "1,048円", "みずほ"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_LT(text.find("1,001円"), text.find("1,047円"));
    EXPECT_LT(text.find("Page : 2"), text.find("1,048円"));
    w.unload();
}

}  // namespace
