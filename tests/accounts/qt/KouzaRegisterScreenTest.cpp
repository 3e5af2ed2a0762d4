// The account register as the user gets it on the Qt backend (offscreen),
// opened from the cash book through the program's own registrations: an
// account typed and registered with the keyboard and the mouse, and the list
// printed as an A4 PDF.
#include <gtest/gtest.h>

#include "accounts/KouzaBook.h"
#include "accounts/SetKouza_Frm.h"
#include "data/basBtrv.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "shell/frmPRSELECT.h"
#include "tests/support/ProgramScreen.h"

namespace {

using namespace qtui::testing;

class KouzaScreens : public testsupport::ProgramScreen {
  protected:
    KouzaScreens() : ProgramScreen("kouza-screens") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        openFromLedgerChoice();
        book = forms::runtime().findForm("frmSuitouG");
        ASSERT_NE(book, nullptr);
    }
    void TearDown() override {
        if (accounts::theSetKouzaFrm().loaded()) accounts::theSetKouzaFrm().unload();
        ProgramScreen::TearDown();
    }

    void clickOn(forms::Control& control) {
        QWidget* view = viewOf(control);
        ASSERT_NE(view, nullptr) << control.name();
        click(view, view->rect().center());
        settle(20);
    }
    void typeText(forms::Control& control, const QString& text) {
        clickOn(control);
        QWidget* view = viewOf(control);
        for (const QChar c : text) press(view, 0, QString(c));
        settle(20);
    }

    forms::Form* book = nullptr;
};

// The cash book's "<<追加>>" of an account cell opens the register modally;
// the user types a name and a balance and clicks 登録, then 閉じる.
TEST_F(KouzaScreens, AnAccountIsAddedInTheRegistersWindow) {
    accounts::SetKouza_Frm& w = accounts::theSetKouzaFrm();
    bool ran = false;
    whenModal<QWidget>([&](QWidget*) {
        ran = true;
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(w.caption(), "口座設定");
        typeText(w.txt(0), QStringLiteral("みずほ"));
        typeText(w.txt(4), QStringLiteral("12x34"));  // the letter is refused
        EXPECT_EQ(w.txt(4).text(), "1234");
        clickOn(w.Btn(3));
        EXPECT_EQ(w.List.listCount(), 1);
        clickOn(w.Btn(1));
    });
    cashbook::suitouHooks().showRegister(*book, cashbook::RegisterKind::Kouza, "");
    EXPECT_TRUE(ran);
    EXPECT_FALSE(w.loaded());
    accounts::KouzaRec rec;
    data::OpenZandaka();
    ASSERT_TRUE(accounts::ReadKouzaByCode(1, rec));
    EXPECT_EQ(rec.name, "みずほ");
    int32_t balance = 0;
    EXPECT_TRUE(accounts::ReadOpeningBalance(1, balance));
    EXPECT_EQ(balance, 1234);
    data::CloseZandaka();
    ASSERT_EQ(data::gKouzaCnt, 1);
    EXPECT_EQ(rt::Trim(data::gKouzaTbl[0].name), "みずほ");
}

TEST_F(KouzaScreens, TheListPrintsAsAnA4Pdf) {
    accounts::KouzaInput in{"みずほ", "本店", "山田太郎", "1234567", "-1234", ""};
    int16_t code = 0;
    data::OpenZandaka();
    ASSERT_EQ(accounts::AddKouza(0, in, code), accounts::KouzaResult::Done);
    in.name = "定期";
    in.balance = "";
    ASSERT_EQ(accounts::AddKouza(1, in, code), accounts::KouzaResult::Done);
    data::CloseZandaka();
    accounts::KouzaRegisterOpening how;
    how.hensyu = 1;
    accounts::OpenKouzaRegister(how, nullptr, forms::kModeless);
    clickOn(accounts::theSetKouzaFrm().btnPrint);
    shell::frmPRSELECT& dialog = shell::thePRSELECT();
    ASSERT_TRUE(dialog.visible());
    clickOn(dialog.cmdPR(0));
    settle(50);
    if (dialog.loaded()) dialog.unload();
    const auto files = printedPdfs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string(), "口座一覧-1.pdf");  // the job's title names it
    const std::string text = pdfText(files[0], 1);
    for (const char* expected : {"口座一覧", "Page : 1", "わが家の家計簿", "口座名", "開始残高",
                                 "山田太郎", "-1,234円", "0円", "通", "資"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_LT(text.find("みずほ"), text.find("定期"));
}

}  // namespace
