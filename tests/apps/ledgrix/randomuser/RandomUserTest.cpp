// A random user at the real windows, under a window manager with the X
// server's own keys and clicks: seeded, so that a walk is reproducible, with
// the pauses a hand leaves between keys (5 to 300 ms, most of them short).
// In both books the user adds lines by keys (the day, the category by its
// reading or by arrows in the list its first letter opens, or typed and left
// by a click on the empty amount cell; the amount in the calculator closed
// with Return or typed into the cell after its Escape, or typed straight in
// with the calculator switched off), retypes amounts and days, deletes lines
// and changes lines on the entry card, opened once or again after it was
// closed untouched (amount and date, and in the cash book the card, to
// another of the same kind, the revolving one or cash), saving it or closing
// it on the question; in the cash book it
// pays purchases by a card from the card list and sets their instalments in
// the plan window; it switches books, months and the calculator, and saves. The
// message boxes met on the way (a day the month does not have, a category
// that is not registered, the entry card's close question) are answered by
// Return, Escape, the button's letter or a click, as the walk draws. A model
// keeps what the user typed and confirmed; after every save the lines on file
// (date, category, amount, account, card, number of instalments, remark) are
// the model's and the ledger checker finds the files whole. With the input
// method running (LEDGRIX_TEST_INPUT_METHOD=1) the user also types lines'
// remarks in Japanese on the entry card: romaji, space, Return; or the
// composition cut by a click on 金額 or by Escape. A failure prints the
// seed, the steps that led to it and where the screen was kept.
//
//   LEDGRIX_RANDOM_STEPS=2000 LEDGRIX_RANDOM_SEED=n  (defaults: 30 steps, seed
//   7, which meets both books, the entry card, the card list, the plan window,
//   boxes answered by Return and by a click, and clicks on empty amount cells,
//   one of whose calculators is closed by Escape);
//   LEDGRIX_RANDOM_PAUSE=ms the longest pause (300); LEDGRIX_RANDOM_TRACE=1
//   tells each step as it is taken. scripts/soak-user walks long ones.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "accounts/Bunkatu_frm.h"
#include "accounts/basRevoFile.h"
#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouBook.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "entry/frmSuitouDialog.h"
#include "platform/base/Date.h"
#include "shell/basKakeiOpen.h"
#include "shell/basString.h"
#include "shell/frmCal.h"
#include "shell/frmNumpad.h"
#include "tests/accounts/RevoValues.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "tests/support/LedgerCheck.h"

namespace randomuser {
namespace {

using cashbook::ColOf;
using cashbook::Item;
// What an input sets off is waited for, never a time: the bound is reached
// only when something is wrong (a loaded machine under the sanitizers takes
// seconds for what takes milliseconds).
template <class Done>
bool until(Done done) {
    return qtui::testing::pumpUntil(done, testsupport::WindowManagerSession::kAnswerMs);
}

constexpr int16_t kAccount = 1;
constexpr int kDefaultSteps = 30;
constexpr unsigned kDefaultSeed = 7;

// The categories the user types by their readings (names the X server's
// keys can type); three share their first letter, so that the list that
// letter opens has them to walk by arrows.
struct Kind {
    int16_t code;
    const char* reading;
};
constexpr Kind kCategories[] = {{1, "rice"}, {2, "bread"}, {3, "milk"}, {4, "beer"}, {5, "beef"}};

// The cards, each debited from the account: two of the same kind with
// cycles of their own, and one that can also pay by revolving.
struct Card {
    int16_t code;
    const char* name;
    int16_t closing, payMonth, payDay;
    bool revolving;
};
constexpr Card kCards[] = {
    {1, "card", 15, 2, 27, false}, {2, "visa", 5, 2, 10, false}, {3, "revo", 20, 2, 5, true}};
const char* cardName(int16_t code) {
    for (const Card& c : kCards)
        if (c.code == code) return c.name;
    return "cash";
}

// A line as the user confirmed it.
struct Line {
    int32_t date = 0;
    int16_t code1 = 0;
    int32_t amount = 0;
    int16_t kouza = 0;  // the bank book's account; 0 in the cash book
    int16_t card = 0;
    int16_t payments = 0;  // a card purchase's instalments: 1 when paid at once
    std::string remark;    // 備考
    bool operator<(const Line& o) const {
        return std::tie(date, code1, amount, kouza, card, payments, remark) <
               std::tie(o.date, o.code1, o.amount, o.kouza, o.card, o.payments, o.remark);
    }
    bool operator==(const Line& o) const {
        return std::tie(date, code1, amount, kouza, card, payments, remark) ==
               std::tie(o.date, o.code1, o.amount, o.kouza, o.card, o.payments, o.remark);
    }
};

// The remarks typed in Japanese through the input method: the romaji and
// the kana the preedit shows. What space converts them to is the engine's
// first candidate, which its dictionary and learning decide: the remark
// expected is what it committed.
struct Word {
    const char* romaji;
    const char* kana;
};
constexpr Word kWords[] = {
    {"kaimono", "かいもの"}, {"shokuhi", "しょくひ"}, {"gaishoku", "がいしょく"}};

std::string describe(const Line& l) {
    std::ostringstream out;
    out << rt::Year(l.date) << "-" << rt::Month(l.date) << "-" << rt::Day(l.date) << " category "
        << l.code1 << " " << l.amount << " yen";
    if (l.kouza != 0) out << " account " << l.kouza;
    if (l.card != 0) out << " card " << l.card << " in " << l.payments << " payment(s)";
    if (!l.remark.empty()) out << " 「" << l.remark << "」";
    return out.str();
}

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

// Answers every message box with real input once the window manager has
// given it the keys: the key or click is drawn at random among those that
// press the button the walk wants (any of them when it wants none). What the
// box said and which button the input pressed are kept.
class BoxHand {
  public:
    BoxHand(testsupport::WindowManagerSession& desktop, std::mt19937& random,
            std::function<void(const std::string&)> note)
        : desktop_(desktop), random_(random), note_(std::move(note)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(20);
    }
    // The button the next box is to be answered with ("いいえ"); empty for
    // any.
    void want(const QString& button) { wanted_ = button; }
    // Whether a window other than a box may come up.
    void allowWindows(bool allow) { windowsWanted_ = allow; }
    const QStringList& seen() const { return seen_; }
    // The buttons the boxes were answered with, in turn.
    const QStringList& pressed() const { return pressed_; }
    int faults() const { return faults_; }
    void forget() {
        seen_.clear();
        pressed_.clear();
    }

  private:
    void look() {
        if (busy_) return;
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (modal != nullptr && box == nullptr && modal->isVisible() && !windowsWanted_) {
            // A window the walk never opens (a register window opened by a
            // question answered wrongly) would wait for good.
            ADD_FAILURE() << "a window came up: " << modal->windowTitle().toStdString();
            ++faults_;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->close();
            return;
        }
        if (box == nullptr || !box->isVisible() || !box->isActiveWindow() || box == answering_)
            return;
        busy_ = true;
        answering_ = box;
        seen_ << box->text();
        // Every way of answering that presses a wanted button.
        struct Way {
            std::string what;
            QAbstractButton* button;
        };
        std::vector<Way> ways;
        // Unasked, the box is answered as the user who did not expect it
        // answers: no to a question.
        const QString wanted = !wanted_.isEmpty()               ? wanted_
                               : box->escapeButton() != nullptr ? box->escapeButton()->text()
                                                                : QString();
        if (wanted_.isEmpty()) note_("  a box the walk did not ask for:");
        const auto fits = [&](QAbstractButton* b) {
            return b != nullptr && (wanted.isEmpty() || b->text().startsWith(wanted));
        };
        QAbstractButton* byReturn = box->defaultButton();
        if (byReturn == nullptr && box->buttons().size() == 1) byReturn = box->buttons().front();
        if (fits(byReturn)) ways.push_back({"Return", byReturn});
        if (fits(box->escapeButton())) ways.push_back({"Escape", box->escapeButton()});
        for (QAbstractButton* b : box->buttons()) {
            if (!fits(b)) continue;
            // The button's letter, 「いいえ(&N)」's n.
            const QString t = b->text();
            const qsizetype amp = t.indexOf(QStringLiteral("(&"));
            if (amp >= 0 && amp + 2 < t.size() && t.at(amp + 2).isLetter())
                ways.push_back(
                    {std::string(1, static_cast<char>(t.at(amp + 2).toLower().unicode())), b});
            ways.push_back({"click", b});
        }
        if (ways.empty()) {
            ADD_FAILURE() << "no way to press 「" << wanted_.toStdString() << "」 on the box 「"
                          << box->text().toStdString() << "」";
            ++faults_;
            box->done(0);
            busy_ = false;
            return;
        }
        const Way way =
            ways[std::uniform_int_distribution<std::size_t>(0, ways.size() - 1)(random_)];
        note_("  box 「" + box->text().toStdString() + "」 answered by " + way.what + " for 「" +
              way.button->text().toStdString() + "」");
        QPointer<QAbstractButton> meant(way.button);
        QObject::connect(box, &QMessageBox::buttonClicked, box, [this, meant](QAbstractButton* b) {
            pressed_ << b->text();
            if (b != meant) {
                ADD_FAILURE() << "the box's answer went to 「" << b->text().toStdString()
                              << "」, not to 「"
                              << (meant ? meant->text().toStdString() : std::string("?")) << "」";
                ++faults_;
            }
        });
        wanted_.clear();
        if (way.what == "click") {
            const QPoint at = way.button->mapToGlobal(way.button->rect().center());
            desktop_.run("xdotool mousemove " + std::to_string(at.x()) + " " +
                         std::to_string(at.y()) + " click 1");
        } else {
            desktop_.run("xdotool key " + way.what);
        }
        busy_ = false;
    }

    testsupport::WindowManagerSession& desktop_;
    std::mt19937& random_;
    std::function<void(const std::string&)> note_;
    QTimer timer_;
    QString wanted_;
    QStringList seen_;
    QStringList pressed_;
    QPointer<QMessageBox> answering_;
    bool busy_ = false;
    bool windowsWanted_ = false;
    int faults_ = 0;
};

class RandomUser : public desktoptest::DesktopScreen {
  protected:
    RandomUser() : DesktopScreen("random-user") {}

    void SetUp() override {
        DesktopScreen::SetUp();
        seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"},
                        {1, 0, 2, 0, 0, 2, "bread", "bread"},
                        {1, 0, 3, 0, 0, 3, "milk", "milk"},
                        {1, 0, 4, 0, 0, 4, "beer", "beer"},
                        {1, 0, 5, 0, 0, 5, "beef", "beef"}});
        seedAccounts({{0, kAccount, "bank", "", "", "", 0, 0, ""}});
        inLedger([] {
            data::OpenCredit();
            accounts::OpenCredit2();
            for (const Card& card : kCards) {
                data::CreditRec& c = data::gCreditBlk.Rec;
                c = data::CreditRec{};
                c.code = card.code;
                shell::StrToBytes(card.name, rt::Field(c.name), 20);
                c.kouza = kAccount;
                c.simeDay = card.closing;
                c.payMonth = card.payMonth;
                c.payDay = card.payDay;
                c.revoFlg = card.revolving ? 1 : 0;
                data::gCreditBlk.KeyNo = 0;
                ASSERT_FALSE(data::WriteCredit().failed());
                if (!card.revolving) continue;
                // The revolving terms the card register keeps beside it.
                accounts::RevoTerms terms = accounts::testing::tierTerms();
                terms.Code = card.code;
                accounts::SetCredit2Vars(terms);
                accounts::Credit2Key.clear();
                accounts::PutKeyI16(accounts::Credit2Key, 0, card.code);
                accounts::Credit2Key.setStoredKeyNumber(0);
                ASSERT_FALSE(accounts::WriteCredit2().failed());
            }
            accounts::CloseCredit2();
            data::CloseCredit();
        });
        // The month view, direct entry, the calculator on.
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=0\r\n入力モード=0\r\n[電卓]\r\n使用=1\r\n");
    }
    void TearDown() override {
        hand_.reset();
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        DesktopScreen::TearDown();
    }

    // ---- The hand ----------------------------------------------------------------------

    // A pause between two keys: 5 to 300 ms, most of them short.
    int pause() {
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
        return 5 + static_cast<int>(std::lround(u * u * u * (maxPauseMs_ - 5)));
    }
    // One key, then the pause before the next; the program goes on with what
    // the key set off meanwhile.
    void key(const std::string& name) {
        desktop().run("xdotool key " + name);
        qtui::testing::pump(pause());
    }
    // Keys that may open or close a window: the next input waits until the
    // program has handled them.
    void keyAndLook(const std::string& name) {
        key(name);
        desktop().quiet();
    }
    void typeDigits(int32_t value) {
        for (char c : std::to_string(value)) key(std::string(1, c));
    }
    void typeText(const std::string& text) {
        for (char c : text) key(std::string(1, c));
    }
    void clickAt(QPoint at) {
        desktop().clickAt(at.x(), at.y());
        desktop().quiet();
    }
    void clickOn(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        clickAt(w->mapToGlobal(w->rect().center()));
    }
    QPoint cellAt(forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        return viewOf(grid)->mapToGlobal(
            QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
    }
    void clickCell(forms::FlexGrid& grid, int32_t row, int32_t col) {
        clickAt(cellAt(grid, row, col));
    }
    int draw(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }

    void note(const std::string& what) {
        log_.push_back(what);
        if (trace_) std::fprintf(stderr, "%s\n", what.c_str());
    }
    std::string walk() {
        std::ostringstream out;
        // The screen as the fault left it, for a look after the run.
        const std::string shot = (tmp_ / "screen.png").string();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(QString::fromStdString(shot));
        out << "(the screen in " << shot << ")\n";
        out << "seed " << seed_ << ", the walk:\n";
        for (const std::string& s : log_) out << "  " << s << "\n";
        return out.str();
    }

    // ---- The books ---------------------------------------------------------------------

    void start() {
        openOnDesktop();
        book_ = findForm<cashbook::frmSuitouG>("frmSuitouG");
        ASSERT_NE(book_, nullptr);
    }

    // The grid's row of the first line still to be written, in the book shown.
    int32_t newRow(forms::FlexGrid& grid, const std::vector<data::SuitouLine>& lines) {
        for (int32_t r = 1; r < grid.rows(); ++r) {
            const int32_t i = grid.rowData(r);
            if (i <= 0 || static_cast<std::size_t>(i) >= lines.size() || lines[i].code1 == 0)
                return r;
        }
        return 0;
    }

    // The book the user is in: its grid, lines, period and columns.
    struct View {
        forms::FlexGrid* grid;
        const std::vector<data::SuitouLine>* lines;
        int32_t from, to;
        int32_t day, himoku, amount, kouza;
        int16_t account;  // the bank book's; 0 in the cash book
    };
    View view() {
        if (bank_ != nullptr && inBank_)
            return {&bank_->grdSuitou,
                    &bank_->mLines,
                    bank_->mKikanFrom,
                    bank_->mKikanTo,
                    bankbook::ColOf(bankbook::Col::Hiduke),
                    bankbook::ColOf(bankbook::Col::Himoku),
                    bankbook::ColOf(bankbook::Col::Sisyutu),
                    bankbook::ColOf(bankbook::Col::Kouza),
                    kAccount};
        return {&book_->grdSuitou,    &book_->mLines,      book_->mFromDate,
                book_->mToDate,       ColOf(Item::Hiduke), ColOf(Item::Himoku),
                ColOf(Item::Sisyutu), ColOf(Item::Kouza),  0};
    }
    const char* bookName() const { return inBank_ ? "bank book" : "cash book"; }

    // The grid row that shows the model's line, or 0.
    int32_t rowOf(const View& v, const Line& l) {
        for (int32_t r = 1; r < v.grid->rows(); ++r) {
            const int32_t i = v.grid->rowData(r);
            if (i <= 0 || static_cast<std::size_t>(i) >= v.lines->size()) continue;
            const data::SuitouLine& s = (*v.lines)[static_cast<std::size_t>(i)];
            if (s.date == l.date && s.code1 == l.code1 && s.amount == l.amount &&
                s.creditCode == l.card)
                return r;
        }
        return 0;
    }
    // A line of the model the book shows, at random; -1 when it shows none.
    int shownLine(const View& v, bool cashOnly = false) {
        std::vector<int> shown;
        for (std::size_t i = 0; i < model_.size(); ++i) {
            const Line& l = model_[i];
            if (l.date < v.from || l.date > v.to || l.kouza != v.account) continue;
            if (cashOnly && l.card != 0) continue;
            if (rowOf(v, l) > 0) shown.push_back(static_cast<int>(i));
        }
        if (shown.empty()) return -1;
        return shown[static_cast<std::size_t>(draw(0, static_cast<int>(shown.size()) - 1))];
    }

    // The date of the day typed into a day cell: the day of that number in
    // the month shown (a month may run from a day of one calendar month into
    // the next); 0 when it has none.
    int32_t dateOfDay(int day) {
        const View v = view();
        for (int32_t d = v.from; d <= v.to; ++d)
            if (rt::Day(d) == day) return d;
        return 0;
    }

    // The category by its reading, then Return: the list narrowed to it
    // chooses it; or the reading's first letter, and the list it opens
    // walked by arrows to the category, then Return.
    void typeCategory(const Kind& c) {
        forms::ComboBox& list = inBank_ ? bank_->cboInput : book_->cboInput;
        // Latin letters where the input method comes on: the user switches
        // it off first.
        desktop().lettersNext();
        if (chance(0.3)) {
            note("  the category by arrows in the list of its first letter");
            key(std::string(1, c.reading[0]));
            ASSERT_TRUE(until([&] {
                for (int i = 0; i < list.listCount(); ++i)
                    if (rt::Trim(list.list(i)) == c.reading) return list.visible();
                return false;
            })) << "no list with the category\n"
                << walk();
            arrowTo(list, c.reading);
        } else {
            typeText(c.reading);
        }
        keyAndLook("Return");
    }

    // The amount once the calculator is up on it: figures typed into the
    // calculator and Return, or Escape and the figures typed into the cell.
    void typeAmount(int32_t amount) {
        shell::frmNumpad& pad = shell::theNumpad();
        if (shell::gCalcFlg == 0) {
            note("  no calculator: " + std::to_string(amount) + " Return in the cell");
            typeDigits(amount);
            keyAndLook("Return");
            return;
        }
        ASSERT_TRUE(until([&] { return pad.loaded() && pad.visible(); }))
            << "no calculator on the amount\n"
            << walk();
        ASSERT_TRUE(desktop().activates(top(pad))) << walk();
        if (chance(0.5)) {
            note("  the calculator: " + std::to_string(amount) + " Return");
            typeDigits(amount);
            keyAndLook("Return");
        } else {
            note("  the calculator closed by Escape, " + std::to_string(amount) +
                 " Return in the cell");
            // Escape clears a figure the calculator shows first, and
            // closes it once there is none: the user presses it again.
            keyAndLook("Escape");
            if (pad.loaded() && pad.visible()) {
                note("  Escape once more");
                keyAndLook("Escape");
            }
            ASSERT_TRUE(until([&] { return !pad.loaded() || !pad.visible(); }))
                << "the calculator stayed up after Escape\n"
                << walk();
            typeDigits(amount);
            keyAndLook("Return");
        }
        ASSERT_TRUE(until([&] { return !pad.loaded() || !pad.visible(); }))
            << "the calculator stayed up\n"
            << walk();
        // The amount confirmed in the calculator moves on to the use-by
        // date, whose calendar opens: the user closes it, the line keeping
        // no such date.
        shell::frmCal& calendar = shell::theCal();
        if (calendar.loaded() && calendar.visible()) {
            ASSERT_TRUE(desktop().activates(top(calendar))) << walk();
            if (chance(0.5)) {
                note("  the use-by calendar closed by Escape");
                keyAndLook("Escape");
            } else {
                note("  the use-by calendar closed by 閉じる");
                clickOn(calendar.cmdClose);
            }
            ASSERT_TRUE(until([&] { return !calendar.loaded() || !calendar.visible(); }))
                << "the calendar stayed up\n"
                << walk();
        }
    }

    // A new line in the book shown: the day's cell clicked, the day, the
    // category, the amount. Now and then a day the month does not have comes
    // first, refused by a box.
    void addLine() {
        const View v = view();
        const int32_t row = newRow(*v.grid, *v.lines);
        if (row <= 0 || row > 14) return;  // kept on the first screen of lines
        int day = draw(1, 31);
        while (dateOfDay(day) == 0) --day;
        const Kind& c = kCategories[draw(0, 4)];
        const int32_t amount = draw(1, 5) == 1 ? draw(1, 999) : draw(100, 999999);
        const Line line{dateOfDay(day), c.code, amount, v.account, 0, 0, {}};
        note(std::string(bookName()) + ": add " + describe(line) + ", typed as the day " +
             std::to_string(day));
        clickCell(*v.grid, row, v.day);
        if (chance(0.15)) {
            const int bad = draw(32, 99);
            note("  first the day " + std::to_string(bad));
            hand_->want("OK");
            const int boxes = static_cast<int>(hand_->seen().size());
            typeDigits(bad);
            keyAndLook("Return");
            ASSERT_TRUE(until([&] { return hand_->seen().size() > boxes; }))
                << "the day " << bad << " was not refused\n"
                << walk();
            ASSERT_TRUE(until([] { return QApplication::activeModalWidget() == nullptr; }))
                << walk();
            desktop().quiet();
            note("  keys then in column " + std::to_string(v.grid->col()));
            // The user looks where the cursor went and types the day there.
            clickCell(*v.grid, row, v.day);
        }
        typeDigits(day);
        keyAndLook("Return");
        ASSERT_TRUE(until([&] { return v.grid->col() == v.himoku; }))
            << "Return on the day did not move on to the category\n"
            << walk();
        if (chance(0.1)) {
            ASSERT_NO_FATAL_FAILURE(typeUnregistered());
        }
        if (chance(0.25)) {
            // The category's reading typed, and the cell left by a click on
            // the line's amount, empty still, instead of by Return.
            note("  the category typed, then a click on the empty amount");
            forms::ComboBox& list = inBank_ ? bank_->cboInput : book_->cboInput;
            desktop().lettersNext();
            typeText(c.reading);
            // The user sees the letters in the cell before the click.
            ASSERT_TRUE(until([&] { return rt::Trim(list.text()) == c.reading; }))
                << "the cell shows 「" << list.text() << "」\n"
                << walk();
            clickCell(*v.grid, row, v.amount);
            ASSERT_TRUE(until([&] {
                return v.grid->row() == row && v.grid->col() == v.amount &&
                       (shell::gCalcFlg == 0 || shell::theNumpad().visible());
            })) << "the click did not reach the amount (the cursor at "
                << v.grid->row() << "," << v.grid->col() << ")\n"
                << walk();
        } else {
            ASSERT_NO_FATAL_FAILURE(typeCategory(c));
        }
        ASSERT_NO_FATAL_FAILURE(typeAmount(amount));
        model_.push_back(line);
    }

    // An amount of a line typed again: its cell clicked, the calculator.
    void retypeAmount() {
        const View v = view();
        const int i = shownLine(v);
        if (i < 0) return;
        Line& l = model_[static_cast<std::size_t>(i)];
        const int32_t amount = draw(1, 999999);
        note(std::string(bookName()) + ": the amount of " + describe(l) + " typed again as " +
             std::to_string(amount));
        clickCell(*v.grid, rowOf(v, l), v.amount);
        ASSERT_NO_FATAL_FAILURE(typeAmount(amount));
        l.amount = amount;
    }

    // A line's day typed again in its day cell, Return; the keys move on to
    // the category, whose list is left by Escape or by the next step's
    // click. A card purchase keeps its card and plan.
    void retypeDay() {
        const View v = view();
        const int i = shownLine(v);
        if (i < 0) return;
        Line& l = model_[static_cast<std::size_t>(i)];
        int day = draw(1, 31);
        while (dateOfDay(day) == 0) --day;
        note(std::string(bookName()) + ": the day of " + describe(l) + " typed again as " +
             std::to_string(day));
        clickCell(*v.grid, rowOf(v, l), v.day);
        typeDigits(day);
        keyAndLook("Return");
        ASSERT_TRUE(until([&] { return v.grid->col() == v.himoku; }))
            << "Return on the day did not move on to the category\n"
            << walk();
        if (chance(0.5)) {
            note("  Escape on the category");
            keyAndLook("Escape");
        }
        l.date = dateOfDay(day);
    }

    // A line deleted: its row chosen by its head, Delete.
    void deleteLine() {
        const View v = view();
        const int i = shownLine(v);
        if (i < 0) return;
        const Line l = model_[static_cast<std::size_t>(i)];
        note(std::string(bookName()) + ": delete " + describe(l));
        const int32_t row = rowOf(v, l);
        clickCell(*v.grid, row, 0);
        keyAndLook("Delete");
        ASSERT_TRUE(until([&] { return rowOf(v, l) == 0; })) << "the line is still shown\n"
                                                             << walk();
        model_.erase(model_.begin() + i);
    }

    // Down or Up in a pick list until the user sees the item of that name
    // chosen (the keys stay with the field while its list is open).
    void arrowTo(forms::ComboBox& list, const std::string& name) {
        const auto shown = [&] {
            const int i = list.listIndex();
            return i >= 0 && rt::Trim(list.list(i)) == name;
        };
        int wanted = -1;
        for (int i = 0; i < list.listCount(); ++i)
            if (rt::Trim(list.list(i)) == name) wanted = i;
        std::string pressed;
        for (int presses = 0; presses <= list.listCount() + 1 && !shown(); ++presses) {
            const char* arrow = list.listIndex() < wanted ? "Down" : "Up";
            pressed += std::string(" ") + arrow;
            key(arrow);
            desktop().quiet();
        }
        note("   " + (pressed.empty() ? std::string(" none: it is chosen") : pressed));
    }

    // A cash purchase paid by a card instead: its card cell clicked, the
    // card chosen from the list that opens, by its name typed or by arrows.
    void payByCard() {
        const View v = view();
        const int i = shownLine(v, true);
        if (i < 0) return;
        Line& l = model_[static_cast<std::size_t>(i)];
        const Card& card = kCards[draw(0, 2)];
        note("cash book: " + describe(l) + " paid by the card " + card.name);
        const bool listUp = book_->cboInput.visible();
        const int32_t wasRow = v.grid->row(), wasCol = v.grid->col();
        const int32_t row = rowOf(v, l);
        clickCell(*v.grid, row, v.kouza);
        // The list of cards on that cell, opened by the one click: a list
        // left up on another cell is no answer to it.
        ASSERT_TRUE(until([&] {
            return book_->cboInput.visible() && v.grid->row() == row && v.grid->col() == v.kouza;
        })) << "no list of cards (the cursor at "
            << v.grid->row() << "," << v.grid->col() << ", the line's row " << row
            << "; before the click at " << wasRow << "," << wasCol
            << (listUp ? " with a list up" : "") << ")\n"
            << walk();
        if (chance(0.5)) {
            note("  the card's name typed, Return");
            desktop().lettersNext();
            typeText(card.name);
        } else {
            note("  arrows to the card, Return");
            arrowTo(book_->cboInput, card.name);
        }
        keyAndLook("Return");
        l.card = card.code;
        l.payments = 1;
        ASSERT_TRUE(until([&] { return rowOf(v, l) > 0; })) << "the line does not show the card\n"
                                                            << walk();
        desktop().quiet();
    }

    // A card purchase's plan in the plan window, opened by a click on the
    // line's card cell: a number of instalments typed, then OK (or 決定
    // first), or ｷｬﾝｾﾙ, which leaves the plan as it was.
    void changePlan() {
        const View v = view();
        std::vector<int> cards;
        for (std::size_t i = 0; i < model_.size(); ++i) {
            const Line& l = model_[i];
            if (l.card != 0 && l.kouza == 0 && l.date >= v.from && l.date <= v.to &&
                rowOf(v, l) > 0)
                cards.push_back(static_cast<int>(i));
        }
        if (cards.empty()) return;
        Line& l = model_[static_cast<std::size_t>(
            cards[static_cast<std::size_t>(draw(0, static_cast<int>(cards.size()) - 1))])];
        const int16_t count = static_cast<int16_t>(draw(1, 6));
        const int how = draw(0, 3);  // 0 ｷｬﾝｾﾙ, 1 決定 then OK, else OK
        note("cash book: the plan of " + describe(l) + (how == 0 ? " left by ｷｬﾝｾﾙ" : " set to ") +
             (how == 0 ? std::string() : std::to_string(count) + " instalment(s)"));
        bool done = false;
        qtui::testing::whenShown("Bunkatu_frm", [&](forms::Form& shown) {
            auto& plan = dynamic_cast<accounts::Bunkatu_frm&>(shown);
            const auto finish = qScopeGuard([&] { done = true; });
            ASSERT_TRUE(desktop().activates(top(plan))) << walk();
            desktop().quiet();
            if (how != 0) {
                // The count's box, its text chosen whole and typed over.
                clickOn(plan.Txt1(0));
                keyAndLook("ctrl+a");
                typeDigits(count);
                if (how == 1) {
                    note("  決定");
                    clickOn(plan.cmdKettei);
                }
                note("  OK");
                clickOn(plan.btn1(1));
            } else {
                clickOn(plan.btn1(2));
            }
        });
        hand_->allowWindows(true);
        const auto allowNoMore = qScopeGuard([&] { hand_->allowWindows(false); });
        const int32_t row = rowOf(v, l);
        clickCell(*v.grid, row, v.kouza);
        // The cell may open the window from the book's input timers: the walk
        // falls back on a double click only once they have run, or the
        // double click's second click opens it again after its answer.
        until([&] {
            return done || forms::runtime().findForm("Bunkatu_frm") != nullptr ||
                   book_ == nullptr ||
                   (!book_->TimCboInput.running() && !book_->TimCboInput2.running());
        });
        desktop().quiet();
        if (!done && forms::runtime().findForm("Bunkatu_frm") == nullptr) {
            // The cursor on the cell already: a click moves nothing.
            note("  no plan window: a double click on the card cell");
            doubleClickCell(*v.grid, row, v.kouza);
        }
        ASSERT_TRUE(until([&] { return done; })) << "no plan window\n" << walk();
        ASSERT_TRUE(until([&] {
            forms::Form* f = forms::runtime().findForm("Bunkatu_frm");
            return f == nullptr || !f->visible();
        })) << "the plan window stayed up\n"
            << walk();
        desktop().quiet();
        if (how != 0) l.payments = count;
    }

    // A category typed that is not registered: the question whether to
    // register it is answered no, the cell is emptied, and the right one is
    // typed then.
    void typeUnregistered() {
        note("  first the category zzz, not registered");
        hand_->want("いいえ");
        const qsizetype boxes = hand_->seen().size();
        // Latin letters: the input method off first, as in typeCategory.
        desktop().lettersNext();
        typeText("zzz");
        keyAndLook("Return");
        ASSERT_TRUE(until([&] { return hand_->seen().size() > boxes; }))
            << "no question for a category not registered\n"
            << walk();
        ASSERT_TRUE(until([] { return QApplication::activeModalWidget() == nullptr; })) << walk();
        desktop().quiet();
    }

    // A line changed on the entry card, in either book: card-style entry
    // chosen, a double click on the line's amount, then its amount typed
    // again over the whole text, or its date moved a day by the card's
    // arrows, or both; or, for a purchase in the cash book, its card (取扱)
    // changed from the list: to cash, to a card from cash (paid at once),
    // or to another card, of the same kind or the revolving one, the plan
    // going with it. Then 上書き保存; or 閉じる, whose question is answered
    // はい, and nothing changes, or いいえ, and the card stays for 上書き保存.
    // Back to direct entry at the end.
    void editOnCard() {
        const View v = view();
        const int i = shownLine(v);
        if (i < 0) return;
        Line& l = model_[static_cast<std::size_t>(i)];
        const int32_t amount = draw(1, 999999);
        const int what = draw(0, inBank_ ? 2 : 3);  // 0 amount, 1 date, 2 both, 3 the card
        int step = draw(0, 1) == 0 ? -1 : 1;
        if (l.date + step < v.from || l.date + step > v.to) step = -step;
        const bool retype = what == 0 || what == 2;
        const bool move = what == 1 || what == 2;
        int16_t toCard = l.card;
        if (what == 3)
            while (toCard == l.card) toCard = static_cast<int16_t>(draw(0, 3));
        const int close = draw(0, 5);  // 0 閉じる and はい, 1 閉じる and いいえ, else 上書き保存
        note(std::string(bookName()) + ", the entry card on " + describe(l) + ":" +
             (retype ? " the amount typed again as " + std::to_string(amount) : std::string()) +
             (move ? std::string(" moved a day ") + (step < 0 ? "back" : "on") : std::string()) +
             (what == 3 ? std::string(" paid by ") + cardName(toCard) : std::string()));
        forms::ControlArray<forms::PictureBox>& mode =
            inBank_ ? bank_->optInputMode : book_->optInputMode;
        const auto modeNow = [&] { return inBank_ ? bank_->inputMode() : book_->inputMode(); };
        clickOn(mode(1));
        ASSERT_TRUE(until([&] { return modeNow() == 1; })) << walk();
        entry::frmSuitouDialog& card = entry::theSuitouDialog();
        ASSERT_NO_FATAL_FAILURE(openCard(v, l, chance(0.3)));
        if (move) clickOn(card.cmdDate(step < 0 ? 0 : 1));
        if (retype) {
            // The amount the card opens on is chosen whole in 金額, which
            // has the keys: figures typed replace it.
            if (!move && card.activeControl() == &card.txtKingaku && chance(0.5)) {
                note("  the figures typed over the amount the card chose");
            } else {
                clickOn(card.txtKingaku);
                keyAndLook("ctrl+a");
            }
            typeDigits(amount);
        }
        if (what == 3) {
            // The list opened by a click; the card by its first letter or
            // by arrows, cash by arrows; Return.
            clickOn(card.cboCredit);
            ASSERT_TRUE(until([] { return qtui::testing::openList() != nullptr; }))
                << "the list of cards did not open\n"
                << walk();
            const std::string name = toCard == 0 ? "現金" : cardName(toCard);
            if (toCard != 0 && chance(0.5)) {
                note("  the card's first letter");
                key(std::string(1, name.front()));
            } else {
                note("  arrows to " + name);
                arrowTo(card.cboCredit, name);
            }
            keyAndLook("Return");
            ASSERT_TRUE(until([&] {
                const int at = card.cboCredit.listIndex();
                return qtui::testing::openList() == nullptr && at >= 0 &&
                       rt::Trim(card.cboCredit.list(at)) == name;
            })) << "the card shows 「"
                << card.cboCredit.text() << "」, not " << name << "\n"
                << walk();
        }
        bool kept = true;
        if (close <= 1) {
            note(close == 0 ? "  閉じる, はい: the edit left" : "  閉じる, いいえ: the card stays");
            hand_->want(close == 0 ? "はい" : "いいえ");
            const qsizetype boxes = hand_->seen().size();
            clickOn(card.cmdEdit(2));
            ASSERT_TRUE(until([&] { return hand_->seen().size() > boxes; }))
                << "no question on 閉じる\n"
                << walk();
            ASSERT_TRUE(until([] { return QApplication::activeModalWidget() == nullptr; }))
                << walk();
            desktop().quiet();
            kept = close != 0;
            if (kept) {
                ASSERT_TRUE(card.visible()) << "the card closed on いいえ\n" << walk();
                ASSERT_TRUE(desktop().activates(top(card))) << walk();
            }
        }
        if (kept) clickOn(card.cmdEdit(0));
        ASSERT_TRUE(until([&] { return !card.visible(); })) << "the card stayed up\n" << walk();
        clickOn(mode(0));
        ASSERT_TRUE(until([&] { return modeNow() == 0; })) << walk();
        if (!kept) return;
        if (retype) l.amount = amount;
        if (move) l.date += step;
        if (what == 3) {
            // A plan is the user's: it follows the purchase to another card;
            // cash has none, and a card from cash pays at once.
            l.payments = toCard == 0 ? 0 : l.card == 0 ? 1 : l.payments;
            l.card = toCard;
        }
    }

    // The entry card on the line, by a double click on its amount; when
    // again, first opened and closed untouched by Escape with the keys in
    // 金額, as it opens.
    void openCard(const View& v, const Line& l, bool again) {
        entry::frmSuitouDialog& card = entry::theSuitouDialog();
        for (int opening = again ? 0 : 1; opening <= 1; ++opening) {
            doubleClickCell(*v.grid, rowOf(v, l), v.amount);
            ASSERT_TRUE(until([&] { return card.visible(); })) << "no entry card\n" << walk();
            ASSERT_TRUE(desktop().activates(top(card))) << walk();
            desktop().quiet();
            if (opening == 1) break;
            note("  the card opened, closed by Escape, opened again");
            keyAndLook("Escape");
            ASSERT_TRUE(until([&] { return !card.visible(); })) << "Escape left the card up\n"
                                                                << walk();
        }
    }

    // A line's remark typed in Japanese on the entry card: the remark's
    // text chosen and cleared, the input method switched on, the romaji
    // typed, converted by space and committed by Return, the input method
    // off again; then 上書き保存. The remark on file is the committed word.
    void typeRemark() {
        const View v = view();
        const int i = shownLine(v);
        if (i < 0) return;
        Line& l = model_[static_cast<std::size_t>(i)];
        const Word& w = kWords[draw(0, static_cast<int>(std::size(kWords)) - 1)];
        note(std::string(bookName()) + ", the entry card on " + describe(l) +
             ": the remark typed as " + w.romaji);
        forms::ControlArray<forms::PictureBox>& mode =
            inBank_ ? bank_->optInputMode : book_->optInputMode;
        const auto modeNow = [&] { return inBank_ ? bank_->inputMode() : book_->inputMode(); };
        clickOn(mode(1));
        ASSERT_TRUE(until([&] { return modeNow() == 1; })) << walk();
        entry::frmSuitouDialog& card = entry::theSuitouDialog();
        ASSERT_NO_FATAL_FAILURE(openCard(v, l, false));
        clickOn(card.cboBikou);
        keyAndLook("ctrl+a");
        keyAndLook("BackSpace");
        desktop().switchInputMethod(true);
        desktop().typeRomaji(w.romaji, QString::fromUtf8(w.kana));
        // The composition ended by Return after space, or cut: by a click
        // on 金額, which keeps what the preedit shows (converted or not), or
        // by Escape before a conversion, which drops it.
        const int end = draw(0, 3);  // 0 a click, 1 Escape, else space and Return
        QString shown = QString::fromUtf8(w.kana);
        QString converted;
        std::string word;
        if (end == 1) {
            note("  the composition cut by Escape");
            desktop().keys("Escape");
            until([&] { return desktop().preedit().isEmpty(); });
            desktop().quiet();
        } else {
            if (end == 2 || end == 3 || chance(0.5)) shown = converted = desktop().convert();
            if (end == 0) {
                note("  the composition 「" + shown.toStdString() + "」 cut by a click on 金額");
                clickOn(card.txtKingaku);
                word = shown.toStdString();
            } else {
                const QString committed = desktop().commitComposition();
                word = committed.toStdString();
                if (converted.isEmpty() || committed != converted) shown.clear();
            }
        }
        if (card.activeControl() == &card.cboBikou) desktop().switchInputMethod(false);
        if (!desktop().preedit().isEmpty() || shown.isEmpty() || card.cboBikou.text() != word) {
            ADD_FAILURE() << w.romaji << " shown as 「" << shown.toStdString() << "」, the preedit "
                          << "left 「" << desktop().preedit().toStdString() << "」, the remark "
                          << "reads 「" << card.cboBikou.text() << "」, not 「" << word << "」\n"
                          << walk();
            failed_ = true;
            return;
        }
        if (HasFailure()) {
            failed_ = true;
            return;
        }
        clickOn(card.cmdEdit(0));
        ASSERT_TRUE(until([&] { return !card.visible(); })) << "the card stayed up\n" << walk();
        clickOn(mode(0));
        ASSERT_TRUE(until([&] { return modeNow() == 0; })) << walk();
        l.remark = word;
    }

    // The calculator switched on or off by its icon in the book's strip (a
    // switch of the input mode switches it off too).
    void toggleCalculator() {
        forms::ControlArray<forms::Image>& on = inBank_ ? bank_->imgEditT : book_->imgEditT;
        forms::ControlArray<forms::Image>& off = inBank_ ? bank_->imgEditF : book_->imgEditF;
        const bool wasOn = shell::gCalcFlg != 0;
        note(std::string(bookName()) + ": the calculator switched " + (wasOn ? "off" : "on"));
        clickOn(wasOn ? on(0) : off(0));
        ASSERT_TRUE(until([&] { return (shell::gCalcFlg != 0) != wasOn; }))
            << "the calculator's icon did nothing\n"
            << walk();
    }

    // The other book's tab: the book left is saved.
    void switchBook() {
        inBank_ = !inBank_;
        note(std::string("to the ") + bookName());
        clickOn(shell::gFrmMain->ImgMainTabIcon(inBank_ ? 1 : 0));
        if (inBank_) {
            ASSERT_TRUE(until([&] {
                bank_ = findForm<bankbook::frmSuitouK>("frmSuitouK");
                return bank_ != nullptr && bank_->visible();
            })) << walk();
            // The bank book shows every account at first: the user picks
            // the one the lines are for from its list.
            forms::ComboBox& accounts = bank_->cboKouza;
            int wanted = -1;
            for (int i = 0; i < accounts.listCount(); ++i)
                if (accounts.itemData(i) == kAccount) wanted = i;
            ASSERT_GE(wanted, 0) << walk();
            if (accounts.listIndex() != wanted) {
                note("  the account chosen from its list");
                clickOn(accounts);
                ASSERT_TRUE(until([] { return qtui::testing::openList() != nullptr; }))
                    << "the list of accounts did not open\n"
                    << walk();
                for (int i = accounts.listIndex(); i < wanted; ++i) key("Down");
                for (int i = accounts.listIndex(); i > wanted; --i) key("Up");
                keyAndLook("Return");
                ASSERT_TRUE(until([&] { return accounts.listIndex() == wanted; }))
                    << "the account was not chosen\n"
                    << walk();
            }
        } else {
            // Each book is made again when its tab is chosen.
            ASSERT_TRUE(until([&] {
                book_ = findForm<cashbook::frmSuitouG>("frmSuitouG");
                return book_ != nullptr && book_->visible();
            })) << walk();
        }
        desktop().quiet();
        compare();
    }

    // Saved by 再表示, or by a switch to another month and back.
    void save() {
        if (inBank_) {
            note("bank book: 再表示");
            clickOn(bank_->cmdSuitouRedraw);
            ASSERT_TRUE(until([&] { return bank_->mHenkouFlg == 0; })) << "not saved\n" << walk();
            compare();
            return;
        }
        if (chance(0.5)) {
            note("cash book: 再表示");
            clickOn(book_->cmdSuitouRedraw);
        } else {
            // Within the year the ledger keeps.
            const int period = book_->cboDate(0).listIndex();
            const int back = period <= 0 ? 1 : period >= 11 ? 0 : draw(0, 1);
            note(std::string("cash book: to the ") + (back == 0 ? "previous" : "next") +
                 " month and back");
            clickOn(book_->cmdMonth(back));
            clickOn(book_->cmdMonth(1 - back));
        }
        ASSERT_TRUE(until([&] { return book_->mChanged == 0; })) << "not saved\n" << walk();
        compare();
    }

    // The lines on file are the model's, and the ledger is whole.
    void compare() {
        const testsupport::LedgerContents onFile = testsupport::ReadLedgerContents();
        std::vector<Line> stored;
        for (const data::SuitouLine& l : onFile.lines) {
            if (l.code1 == 0 || testsupport::IsCardBill(l)) continue;
            int16_t payments = 0;
            for (const data::BunkatRec& r : onFile.instalments)
                if (r.useDate == l.date && r.useSeqNo == l.seqNo) ++payments;
            stored.push_back(Line{l.date, l.code1, l.amount,
                                  static_cast<int16_t>(l.kouzaFlg != 0 ? l.kouzaCode : 0),
                                  l.creditCode, payments, rt::Trim(l.bikou)});
        }
        std::vector<Line> want = model_;
        std::sort(stored.begin(), stored.end());
        std::sort(want.begin(), want.end());
        if (stored != want) {
            std::ostringstream out;
            for (const Line& l : want)
                if (std::find(stored.begin(), stored.end(), l) == stored.end())
                    out << "  missing: " << describe(l) << "\n";
            for (const Line& l : stored)
                if (std::find(want.begin(), want.end(), l) == want.end())
                    out << "  not typed: " << describe(l) << "\n";
            ADD_FAILURE() << "the lines on file are not what the user typed:\n"
                          << out.str() << walk();
            failed_ = true;
        }
        const auto problems = testsupport::CheckLedger(onFile);
        if (!problems.empty()) {
            ADD_FAILURE() << testsupport::Joined(problems) << "\n" << walk();
            failed_ = true;
        }
    }

    void run(unsigned seed, int steps) {
        seed_ = seed;
        random_.seed(seed);
        log_.clear();
        model_.clear();
        ASSERT_NO_FATAL_FAILURE(start());
        hand_ = std::make_unique<BoxHand>(desktop(), random_,
                                          [this](const std::string& s) { note(s); });
        for (int step = 0; step < steps && !failed_ && !HasFatalFailure(); ++step) {
            // Drawn only with the input method running, so that a walk
            // without it takes the steps its seed always took.
            if (desktop().inputMethod() && chance(0.15)) {
                typeRemark();
                if (hand_->faults() > 0) failed_ = true;
                continue;
            }
            const int what = draw(0, 23);
            if (what < 8) {
                addLine();
            } else if (what < 11) {
                retypeAmount();
            } else if (what < 12) {
                retypeDay();
            } else if (what < 14) {
                deleteLine();
            } else if (what < 15 && !inBank_) {
                payByCard();
            } else if (what < 16 && !inBank_) {
                changePlan();
            } else if (what < 18) {
                editOnCard();
            } else if (what < 19) {
                switchBook();
            } else if (what < 20) {
                toggleCalculator();
            } else {
                save();
            }
            if (hand_->faults() > 0) failed_ = true;
        }
        if (!failed_ && !HasFatalFailure()) save();
    }

    std::mt19937 random_;
    unsigned seed_ = 0;
    int maxPauseMs_ = envInt("LEDGRIX_RANDOM_PAUSE", 300);
    std::vector<std::string> log_;
    std::vector<Line> model_;
    std::unique_ptr<BoxHand> hand_;
    bankbook::frmSuitouK* bank_ = nullptr;
    bool inBank_ = false;
    bool failed_ = false;
    // LEDGRIX_RANDOM_TRACE=1: each step told as it is taken.
    bool trace_ = envInt("LEDGRIX_RANDOM_TRACE", 0) != 0;
};

TEST_F(RandomUser, WhatTheUserConfirmedIsOnFile) {
    const auto seed = static_cast<unsigned>(envInt("LEDGRIX_RANDOM_SEED", kDefaultSeed));
    run(seed, envInt("LEDGRIX_RANDOM_STEPS", kDefaultSteps));
}

}  // namespace
}  // namespace randomuser
