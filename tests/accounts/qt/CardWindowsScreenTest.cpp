// The card register, the revolving terms window and the transfer picker as
// the household gets them on the Qt backend (offscreen), started through the
// program's own registrations and driven by Qt mouse and key events; the card
// list is read back from its PDF.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "accounts/Bunkatu_frm.h"
#include "accounts/Seam.h"
#include "accounts/SetCredit_frm.h"
#include "accounts/basRevoFile.h"
#include "accounts/frmCreditRevoList.h"
#include "accounts/frmRevo.h"
#include "accounts/itiran3_frm.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "lifecycle/frmNavi.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/base/Bytes.h"
#include "shell/frmCal.h"
#include "tests/support/ProgramScreen.h"

namespace {

using namespace qtui::testing;

class CardWindows : public testsupport::ProgramScreen {
  protected:
    CardWindows() : ProgramScreen("card-screens") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        // The pictures stay for a look after the run.
        keepShotsIn("card-shots");
        // Direct entry in the day view, amounts typed (no calculator).
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
        // Two accounts the cards can be debited from, one of them closed.
        seedAccounts(
            {{0, 1, "みずほ", "", "", "", 0, 0, ""}, {0, 2, "旧口座", "", "", "", 0, 1, ""}});
        seedFood();
    }
    void TearDown() override {
        for (forms::Form* f : std::initializer_list<forms::Form*>{
                 &accounts::theSetCredit(), &accounts::theRevo(), &accounts::theItiran3()})
            if (f->loaded()) f->unload();
        ProgramScreen::TearDown();
    }

    void startLedger() {
        openFromLedgerChoice();
        ASSERT_TRUE(shell::gFrmMain->visible());
    }

    // Card 1, debited from account 1 on the 10th of the month after next,
    // stored before the program starts; revolving on the terms when given.
    void storeCard(const char* name, const accounts::RevoTerms* terms = nullptr, int16_t code = 1) {
        inLedger([&] {
            data::OpenCredit();
            if (terms != nullptr) accounts::OpenCredit2();
            accounts::CreditRec card;
            card.code = code;
            card.name = name;
            card.kouza = 1;
            card.payDay = 10;
            card.payMonth = 2;
            card.simeDay = 15;
            card.revo = terms != nullptr ? 1 : 0;
            ASSERT_EQ(accounts::seam::creditInsert(card), 0);
            if (terms != nullptr) {
                accounts::SetCredit2Vars(*terms);
                accounts::WriteCredit2();
                EXPECT_EQ(data::gBtrStat, 0);
                accounts::CloseCredit2();
            }
            data::CloseCredit();
        });
    }
    // The program started on the cash book, whose first line the user fills
    // with the mouse and keys: 食費, the amount and the card that pays it.
    void buyWithCard(const QString& amount, const std::string& card) {
        startLedger();
        book = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
        ASSERT_NE(book, nullptr);
        settle(100);
        clickCell(*book, 1, cashbook::Item::Himoku);
        typeText("食費");
        keyReturn();
        typeText(amount);
        keyReturn();
        clickCell(*book, 1, cashbook::Item::Kouza);
        ASSERT_TRUE(book->cboInput.visible());
        typeText(QString::fromStdString(card));
        keyReturn();
        ASSERT_EQ(book->grdSuitou.textMatrix(1, cashbook::ColOf(cashbook::Item::Kouza)), card);
    }
    // A limit of 500,000 yen at 15.00 %, paid 5,000 yen a month.
    static accounts::RevoTerms revolvingTerms() {
        accounts::RevoTerms terms;
        terms.Code = 1;
        terms.Limit = 500000;
        terms.Rate = 1500;
        terms.Upto[1] = 500000;
        terms.Pay[1] = 5000;
        return terms;
    }
    // A click on the card cell of a line paid by card opens its payment plan.
    void reopenCardCell() {
        clickCell(*book, 1, cashbook::Item::Kouza);
        settle(50);
    }

    // Mouse and keys through the desktop window, as the window system sends
    // them, so open lists and modal windows have their say.
    static void clickAt(QWidget* w, QPoint at) {
        ASSERT_NE(w, nullptr);
        QWindow* win = w->window()->windowHandle();
        ASSERT_NE(win, nullptr);
        const QPoint p = win->mapFromGlobal(w->mapToGlobal(at));
        QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, p);
        settle(20);
        QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, p);
        settle(30);
    }
    void clickCell(cashbook::frmSuitouG& book, int32_t row, cashbook::Item item) {
        const forms::CellBox box = book.grdSuitou.cellRect(row, cashbook::ColOf(item));
        clickAt(view(book.grdSuitou), {(box.left + box.width / 2) / forms::kTwipsPerPixel,
                                       (box.top + box.height / 2) / forms::kTwipsPerPixel});
    }
    // The window with the keyboard; once a modal window has closed the
    // offscreen platform activates none, as the user's click on the main
    // window would, so the main window takes the keys then.
    QWindow* keyWindow() {
        if (QWindow* w = QGuiApplication::focusWindow()) return w;
        if (QWidget* active = QApplication::activeWindow()) return active->windowHandle();
        qtui::FormWindow* main = backend_->windowOf(*shell::gFrmMain);
        return main != nullptr ? main->window()->windowHandle() : nullptr;
    }
    void keyReturn() {
        QWindow* w = keyWindow();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Return);
        settle(30);
    }
    void typeText(const QString& text) {
        for (const QChar ch : text) {
            QWindow* w = keyWindow();
            ASSERT_NE(w, nullptr);
            const Qt::Key k =
                ch.isDigit() ? static_cast<Qt::Key>(Qt::Key_0 + ch.digitValue()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, w, k, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, k, QString(ch), Qt::NoModifier);
            settle(10);
        }
        settle(30);
    }
    // The names the card cell offers.
    std::vector<std::string> cardsOffered(cashbook::frmSuitouG& book) {
        clickCell(book, 1, cashbook::Item::Kouza);
        std::vector<std::string> out;
        for (int i = 0; i < book.cboInput.listCount(); ++i) out.push_back(book.cboInput.list(i));
        return out;
    }

    QWidget* view(forms::Control& c) {
        QWidget* w = viewOf(c);
        EXPECT_NE(w, nullptr) << c.name();
        return w;
    }
    void clickOn(forms::Control& c) {
        click(view(c));
        settle(10);
    }
    // Opens a combo's list with a click and clicks the row in the list.
    void pick(forms::ComboBox& combo, int row) {
        QWidget* field = view(combo);
        click(field);
        settle(10);
        QWidget* popup = nullptr;
        for (QWidget* w : field->findChildren<QWidget*>())
            if (w->isWindow() && w->isVisible()) popup = w;
        ASSERT_NE(popup, nullptr) << combo.name();
        const int rows = std::clamp(combo.listCount(), 1, 8);
        if (row < rows) {
            const int h = (popup->height() - 2) / rows;
            click(popup, QPoint(10, 1 + row * h + h / 2));
        } else {
            // Below the first page the arrow keys walk the open list, as a
            // user's would; a click there would land outside the list.
            for (int i = 0; i < combo.listCount() && combo.listIndex() != row; ++i)
                press(popup, combo.listIndex() < row ? Qt::Key_Down : Qt::Key_Up);
            press(popup, Qt::Key_Return);
        }
        settle(10);
        EXPECT_EQ(combo.listIndex(), row) << combo.name();
    }
    // Clears the box the way a user would and types plain characters.
    void retype(forms::TextBox& box, const std::string& text) {
        QWidget* w = view(box);
        click(w);
        press(w, Qt::Key_End);
        for (int i = 0; i < 12; ++i) press(w, Qt::Key_Backspace);
        for (char c : text) {
            const int key = c >= 'a' && c <= 'z'   ? Qt::Key_A + (c - 'a')
                            : c >= 'A' && c <= 'Z' ? Qt::Key_A + (c - 'A')
                            : c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0')
                                                   : Qt::Key_Period;
            press(w, key, QString(QChar(c)));
        }
        settle(10);
        EXPECT_EQ(box.text(), text) << box.name();
    }
    // Presses the n-th button from the left of the next message box. A box
    // awaited that never comes must not answer a later test's box.
    void answerNextBox(std::size_t n) {
        auto* timer = new QTimer(&boxWatches_);
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this, timer, n] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            ++boxesAnswered_;
            const auto buttons = box->buttons();
            std::vector<QAbstractButton*> ordered(buttons.begin(), buttons.end());
            std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            ASSERT_LT(n, ordered.size());
            ordered[n]->click();
        });
        timer->start();
    }
    QObject boxWatches_;
    int boxesAnswered_ = 0;
    // Every filled cell lies inside the grid's view and is wide enough for
    // its text in the view's font.
    void expectFiguresWhole(forms::FlexGrid& grid) {
        QWidget* w = view(grid);
        ASSERT_NE(w, nullptr);
        const QFontMetrics metrics(w->font());
        for (int32_t r = 0; r < grid.rows(); ++r)
            for (int32_t c = 0; c < grid.cols(); ++c) {
                const QString text = QString::fromStdString(grid.textMatrix(r, c));
                if (text.isEmpty()) continue;
                const forms::CellBox box = grid.cellRect(r, c);
                const int right = (box.left + box.width) / forms::kTwipsPerPixel;
                EXPECT_LE(right, w->width()) << grid.name() << " " << r << "," << c;
                EXPECT_LE(metrics.horizontalAdvance(text), box.width / forms::kTwipsPerPixel)
                    << grid.name() << " " << r << "," << c << " " << text.toStdString();
            }
    }

    cashbook::frmSuitouG* book = nullptr;
};

// From the cash book's card cell: the household types a card the book does
// not know, adds it with its revolving terms in the register that opens,
// renames it, and later cancels it; the cell's list follows each time.
TEST_F(CardWindows, AddRenameAndCancelARevolvingCardFromTheCashBook) {
    startLedger();
    auto* book = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
    ASSERT_NE(book, nullptr);
    settle(100);
    clickCell(*book, 1, cashbook::Item::Himoku);
    ASSERT_TRUE(book->cboInput.visible());
    typeText("食費");
    ASSERT_EQ(book->cboInput.text(), "食費");
    ASSERT_EQ(book->cboInput.listCount(), 1);
    keyReturn();
    typeText("1500");
    keyReturn();
    clickCell(*book, 1, cashbook::Item::Kouza);
    ASSERT_TRUE(book->cboInput.visible())
        << book->grdSuitou.textMatrix(1, cashbook::ColOf(cashbook::Item::Himoku)) << "|"
        << book->grdSuitou.textMatrix(1, cashbook::ColOf(cashbook::Item::Sisyutu)) << "|"
        << book->grdSuitou.colWidth(cashbook::ColOf(cashbook::Item::Kouza)) << "|"
        << book->grdSuitou.row() << "," << book->grdSuitou.col();
    typeText("VISA");

    accounts::SetCredit_frm& reg = accounts::theSetCredit();
    accounts::frmRevo& terms = accounts::theRevo();
    bool done = false;
    whenShown(reg, [&] {
        EXPECT_TRUE(backend_->windowOf(reg)->isModal());
        EXPECT_EQ(reg.txt.text(), "VISA");  // the cell's text
        pick(reg.cmb1, 0);
        pick(reg.cmb2(0), 24);
        pick(reg.cmb2(1), 1);
        pick(reg.cmb2(2), 9);
        clickOn(reg.Check1);
        whenShown(terms, [&] {
            shot(terms, "revo-terms.png");
            retype(terms.txtLimit, "300000");
            retype(terms.txtRate, "15");
            retype(terms.Text4(0), "100000");
            retype(terms.Text5(0), "5000");
            clickOn(terms.cmdClose);
        });
        clickOn(reg.cmdRevo);
        EXPECT_FALSE(terms.loaded());
        clickOn(reg.Btn(2));
        EXPECT_EQ(reg.List.listCount(), 1);

        clickOn(reg.List);
        EXPECT_EQ(reg.txt.text(), "VISA");
        retype(reg.txt, "JCB");
        clickOn(reg.Btn(2));
        EXPECT_EQ(reg.List.list(0), "JCB");
        shot(reg, "card-register.png");
        clickOn(reg.Btn(3));
        done = true;
    });
    keyReturn();
    ASSERT_TRUE(done);
    EXPECT_FALSE(reg.loaded());
    const std::vector<std::string> offered = cardsOffered(*book);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "JCB"), offered.end());

    // Cancelled from the register, the card leaves the cell's list.
    typeText("X");
    done = false;
    whenShown(reg, [&] {
        clickOn(reg.List);
        answerNextBox(0);  // OK
        clickOn(reg.Btn(0));
        EXPECT_EQ(reg.List.list(0), "解約済：JCB");
        clickOn(reg.Btn(3));
        done = true;
    });
    keyReturn();
    ASSERT_TRUE(done);
    EXPECT_EQ(boxesAnswered_, 1) << "the cancellation's question never came";
    const std::vector<std::string> after = cardsOffered(*book);
    EXPECT_EQ(std::find(after.begin(), after.end(), "JCB"), after.end());

    data::CreditRec card;
    ASSERT_TRUE(data::FncGetCredit(card, 1));
    EXPECT_EQ(card.kouza, 1);
    EXPECT_EQ(card.simeDay, 25);
    EXPECT_EQ(card.payMonth, 2);
    EXPECT_EQ(card.payDay, 10);
    EXPECT_EQ(card.revoFlg, 1);
    EXPECT_EQ(card.kaiyakuFlg, 1);
    ASSERT_EQ(data::gCreditTbl.size(), 1u);
    EXPECT_EQ(rt::Trim(data::gCreditTbl[0].name), "JCB");
    EXPECT_EQ(rt::Trim(data::gCreditTbl[0].payHimokuName), "JCB支払");
    EXPECT_EQ(data::gCreditTbl[0].cancelFlg, 1);
    accounts::Credit2Key.clear();
    accounts::PutKeyI16(accounts::Credit2Key, 0, 1);
    accounts::Credit2Key.setStoredKeyNumber(0);
    accounts::ReadEqCredit2();
    EXPECT_EQ(accounts::CurRevoTerms.Rate, 1500);
    EXPECT_EQ(accounts::CurRevoTerms.Limit, 300000);
}

TEST_F(CardWindows, TheCardListPrintsAsAnA4Pdf) {
    startLedger();
    for (const char* name : {"VISA", "MASTER"}) {
        accounts::CreditRec rec;
        rec.name = name;
        rec.kouza = 1;
        rec.simeDay = 25;
        rec.payMonth = 2;
        rec.payDay = 1;
        ASSERT_EQ(accounts::AddCredit(rec, false), 0);
    }
    accounts::SetCredit_frm& reg = accounts::theSetCredit();
    reg.setHensyu(1);
    reg.show();
    shot(reg, "card-register-list.png");
    reg.PRStart(0);
    const auto files = printedPdfs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string(), "クレジット一覧-1.pdf");
    const std::string text = pdfText(files[0], 1);
    for (const char* expected : {"クレジット一覧", "Page : 1", "わが家の家計簿", "VISA", "MASTER",
                                 "みずほ", "25日", "1日"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_LT(text.find("VISA"), text.find("MASTER"));  // code order
}

// The new-ledger wizard shows the card register as its step 4 and moves on
// when the page's buttons are pressed.
TEST_F(CardWindows, TheWizardShowsTheCardRegisterAsStepFour) {
    startLedger();
    lifecycle::frmNavi& wizard = lifecycle::theNavi();
    wizard.show(forms::kModeless, shell::gFrmMain);
    wizard.setUMode(4);
    accounts::SetCredit_frm& page = accounts::theSetCredit();
    ASSERT_TRUE(page.visible());
    EXPECT_EQ(page.owner(), &wizard);
    EXPECT_EQ(page.uMode(), 4);
    EXPECT_EQ(wizard.uMode(), 4);
    const QImage picture = shot(page, "card-register-wizard.png");
    EXPECT_GE(picture.height(), 5600 / 15);
    EXPECT_FALSE(view(page.btnPrint)->isVisible());
    clickOn(page.BtnNavi(0));
    EXPECT_FALSE(page.loaded());
    EXPECT_LT(wizard.uMode(), 4);
    for (forms::Form* f : std::initializer_list<forms::Form*>{&lifecycle::theSyokiSet(), &wizard})
        if (f->loaded()) f->unload();
}

TEST_F(CardWindows, TheTransferPickerInARealWindow) {
    startLedger();
    class Owner : public forms::Form, public shell::IKouza2Notify {
      public:
        Owner() : Form("frmOwner") {}
        void Kouza2Notify(std::string& a, std::string& b, int16_t& c1, int16_t& c2) override {
            got = {a, b, std::to_string(c1), std::to_string(c2)};
        }
        std::vector<std::string> got;
    } owner;
    owner.show();
    accounts::itiran3_frm& picker = accounts::theItiran3();
    int16_t mode = 0, code = 5, own = 1, counter = 2;
    picker.SetForm(owner);
    picker.SetMode(mode, code, own, counter);
    whenShown(picker, [&] {
        EXPECT_TRUE(picker.lblKaiyaku2.visible());
        shot(picker, "transfer-picker.png");
        clickOn(picker.Btn(0));
    });
    picker.show(forms::kModal, &owner);
    EXPECT_EQ(owner.got.size(), 4u);
    if (owner.got.size() == 4) {
        EXPECT_EQ(rt::Trim(owner.got[0]), "みずほ");
        EXPECT_EQ(owner.got[1], "");
        EXPECT_EQ(owner.got[2], "1");
    }
    owner.unload();
}

// A card purchase in the cash book gets an instalment plan: the card cell,
// clicked again, opens the payment plan; three instalments typed and OK
// give the line a plan that adds up to the purchase.
TEST_F(CardWindows, ACardPurchaseGetsAnInstalmentPlan) {
    storeCard("VISA");
    buyWithCard("9000", "VISA");
    if (HasFatalFailure()) return;

    accounts::Bunkatu_frm& plan = accounts::theBunkatu();
    bool done = false;
    whenShown(plan, [&] {
        EXPECT_TRUE(backend_->windowOf(plan)->isModal());
        EXPECT_EQ(plan.cboCredit.text(), "VISA");
        retype(plan.Txt1(0), "3");
        press(view(plan.Txt1(0)), Qt::Key_Return);
        settle(20);
        EXPECT_EQ(plan.grdList.rows(), 4);
        EXPECT_EQ(plan.grdList.textMatrix(1, accounts::kColAmount), "3,000");
        shot(plan, "payment-plan.png");
        clickOn(plan.btn1(1));
        done = true;
    });
    reopenCardCell();
    ASSERT_TRUE(done);
    EXPECT_FALSE(plan.visible());
    const int16_t planNo = book->mLines.at(1).bunkatuNo;
    ASSERT_GT(planNo, 0);
    const cashbook::BunkatuSchedule& kept = book->mBunkatuTbl.at(static_cast<size_t>(planNo));
    EXPECT_EQ(kept.count, 3);
    EXPECT_EQ(kept.amounts.at(0) + kept.amounts.at(1) + kept.amounts.at(2), 9000);
    EXPECT_EQ(book->grdSuitou.textMatrix(1, cashbook::ColOf(cashbook::Item::Kouza)), "VISA");
}

// On a revolving card the same purchase becomes revolving: the schedule is
// shown, the list of uses names the purchase, and OK marks the line.
TEST_F(CardWindows, ACardPurchaseBecomesRevolving) {
    const accounts::RevoTerms terms = revolvingTerms();
    storeCard("JCB", &terms);
    buyWithCard("12000", "JCB");
    if (HasFatalFailure()) return;

    accounts::Bunkatu_frm& plan = accounts::theBunkatu();
    accounts::frmCreditRevoList& uses = accounts::theCreditRevoList();
    bool done = false;
    whenShown(plan, [&] {
        ASSERT_TRUE(plan.optRevo.enabled());
        clickOn(plan.optRevo);
        EXPECT_TRUE(plan.cmdRevo.visible());
        EXPECT_EQ(plan.grdList.textMatrix(1, 1), "5,000");
        EXPECT_EQ(plan.lblPayflag1.caption(), "定額方式");
        EXPECT_EQ(plan.grdTotal.textMatrix(0, 1), "12,000");
        expectFiguresWhole(plan.grdList);
        expectFiguresWhole(plan.grdTotal);
        whenShown(uses, [&] {
            EXPECT_EQ(uses.vsFlexArray1.rows(), 2);
            EXPECT_EQ(uses.vsFlexArray1.textMatrix(1, 2), "12000");
            shot(uses, "revo-uses.png");
            clickOn(uses.Command1);
        });
        clickOn(plan.cmdRevo);
        shot(plan, "payment-plan-revo.png");
        clickOn(plan.btn1(1));
        done = true;
    });
    reopenCardCell();
    ASSERT_TRUE(done);
    EXPECT_EQ(book->mLines.at(1).revoFlg, 1);
}

// A revolving purchase moved in its plan window to a card that takes no
// revolving payments gets the plan chosen there, three instalments, and no
// notice: the window reports its plan right after the card.
TEST_F(CardWindows, ARevolvingPurchaseMovedToAnotherCardInItsPlanWindowTakesThePlanChosenThere) {
    const accounts::RevoTerms terms = revolvingTerms();
    storeCard("JCB", &terms);
    storeCard("VISA", nullptr, 2);
    answerEveryBox();
    buyWithCard("12000", "JCB");
    if (HasFatalFailure()) return;
    accounts::Bunkatu_frm& plan = accounts::theBunkatu();
    whenShown(plan, [&] {
        clickOn(plan.optRevo);
        clickOn(plan.btn1(1));
    });
    reopenCardCell();
    ASSERT_EQ(book->mLines.at(1).revoFlg, 1);
    // Another cell first: a click on the card cell it is in opens no plan.
    clickCell(*book, 1, cashbook::Item::Bikou);

    bool done = false;
    whenShown(plan, [&] {
        int visa = -1;
        for (int i = 0; i < plan.cboCredit.listCount(); ++i)
            if (plan.cboCredit.itemData(i) == 2) visa = i;
        ASSERT_GE(visa, 0);
        pick(plan.cboCredit, visa);
        EXPECT_FALSE(plan.optRevo.enabled());
        retype(plan.Txt1(0), "3");
        press(view(plan.Txt1(0)), Qt::Key_Return);
        settle(20);
        clickOn(plan.btn1(1));
        done = true;
    });
    reopenCardCell();
    ASSERT_TRUE(done);
    EXPECT_FALSE(plan.visible());
    const data::SuitouLine& line = book->mLines.at(1);
    EXPECT_EQ(line.creditCode, 2);
    EXPECT_EQ(line.revoFlg, 0);
    ASSERT_GT(line.bunkatuNo, 0);
    const cashbook::BunkatuSchedule& kept =
        book->mBunkatuTbl.at(static_cast<size_t>(line.bunkatuNo));
    EXPECT_EQ(kept.count, 3);
    EXPECT_EQ(kept.amounts.at(0) + kept.amounts.at(1) + kept.amounts.at(2), 12000);
    EXPECT_TRUE(boxTexts_.isEmpty()) << boxTexts_.join("|").toStdString();
}

// A revolving card with no revolving purchase yet takes an ordinary purchase:
// the month button saves it and shows the other month, no box comes up, and
// the purchase is there with its card when the user comes back.
TEST_F(CardWindows, AnOrdinaryPurchaseOnARevolvingCardSavesAndTheMonthCanBeLeft) {
    const accounts::RevoTerms terms = revolvingTerms();
    storeCard("JCB", &terms);
    answerEveryBox();
    buyWithCard("7000", "JCB");
    if (HasFatalFailure()) return;
    ASSERT_EQ(book->mLines.at(1).revoFlg, 0);
    ASSERT_EQ(book->mChanged, 1);

    const int32_t shown = data::gDate;
    // Towards the middle of the year, so both moves stay inside it.
    const int16_t away = shown - 40 < data::gStartDate ? 1 : 0;
    clickOn(book->cmdMonth(away));
    settle(50);
    EXPECT_TRUE(boxTexts_.isEmpty()) << boxTexts_.join("|").toStdString();
    EXPECT_EQ(book->mChanged, 0) << "the purchase was not saved";
    EXPECT_NE(data::gDate, shown) << "the month button did nothing";
    EXPECT_EQ(book->grdSuitou.textMatrix(1, cashbook::ColOf(cashbook::Item::Himoku)), "");

    clickOn(book->cmdMonth(1 - away));
    settle(50);
    EXPECT_EQ(data::gDate, shown);
    const auto line = static_cast<std::size_t>(book->grdSuitou.rowData(1));
    ASSERT_GT(line, 0u);
    EXPECT_EQ(book->mLines.at(line).amount, 7000);
    EXPECT_EQ(book->mLines.at(line).creditCode, 1);
    EXPECT_GT(book->mLines.at(line).seqNo, 0) << "the purchase was not stored";
    EXPECT_EQ(book->grdSuitou.textMatrix(1, cashbook::ColOf(cashbook::Item::Kouza)), "JCB");
    EXPECT_TRUE(boxTexts_.isEmpty()) << boxTexts_.join("|").toStdString();
}

// A refused number of instalments keeps the keys in its box: left with Tab
// or with Return, after the message the box still has them.
TEST_F(CardWindows, ARefusedInstalmentCountKeepsTheKeys) {
    storeCard("VISA");
    buyWithCard("9000", "VISA");
    if (HasFatalFailure()) return;
    answerEveryBox();
    accounts::Bunkatu_frm& plan = accounts::theBunkatu();
    bool done = false;
    whenShown(plan, [&] {
        for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
            const int told = static_cast<int>(boxTexts_.size());
            retype(plan.Txt1(0), "121");
            press(view(plan.Txt1(0)), leave);
            settle(30);
            EXPECT_EQ(static_cast<int>(boxTexts_.size()), told + 1) << leave;
            EXPECT_EQ(plan.activeControl(), &plan.Txt1(0)) << leave << ": the keys left the box";
        }
        retype(plan.Txt1(0), "3");
        press(view(plan.Txt1(0)), Qt::Key_Return);
        clickOn(plan.btn1(1));
        done = true;
    });
    reopenCardCell();
    ASSERT_TRUE(done);
    EXPECT_FALSE(plan.visible());
}

// Escape on the use-by calendar of a card purchase moves on to the card cell
// and keeps it: the payment plan opens only when the cell is clicked.
TEST_F(CardWindows, EscapeOnTheUseByCalendarKeepsTheCardCell) {
    storeCard("VISA");
    buyWithCard("9000", "VISA");
    if (HasFatalFailure()) return;
    accounts::Bunkatu_frm& plan = accounts::theBunkatu();
    bool planOpened = false;
    // A plan that opens is cancelled, so that its loop ends; the watch ends
    // with the test.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (planOpened || !plan.loaded() || !plan.visible()) return;
        planOpened = true;
        clickOn(plan.btn1(2));
    });
    watch.start(20);
    clickCell(*book, 1, cashbook::Item::Kigen);
    shell::frmCal& calendar = shell::theCal();
    ASSERT_TRUE(calendar.loaded() && calendar.visible()) << "no use-by calendar";
    QWindow* w = backend_->windowOf(calendar)->window()->windowHandle();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_Escape);
    settle(50);
    EXPECT_FALSE(calendar.loaded() && calendar.visible());
    EXPECT_EQ(book->grdSuitou.col(), cashbook::ColOf(cashbook::Item::Kouza));
    EXPECT_FALSE(planOpened) << "the payment plan opened by itself";
}

}  // namespace
