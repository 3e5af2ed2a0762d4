// How the program's windows are laid out as a user reads them under a window
// manager: no control lies on another or on the words of a caption, captions
// leave their fields room, Japanese lines end where a reader expects, and
// amounts in entry boxes are read grouped by thousands.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "accounts/KouzaBook.h"
#include "accounts/SetCredit_frm.h"
#include "accounts/SetKouza_Frm.h"
#include "accounts/frmRevo.h"
#include "entry/frmSuitouSet.h"
#include "environment/frmKankyo.h"
#include "environment/frmKankyoSet.h"
#include "environment/frmPullDateChk.h"
#include "environment/frmPullDateChkSet.h"
#include "envreports/frmKankyoSyukei.h"
#include "lifecycle/frmNavi.h"
#include "lifecycle/frmNaviStart.h"
#include "lifecycle/frmNendSime.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/qt/ControlView.h"
#include "postings/frmJidou.h"
#include "shell/frmCal.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace layouttest {
namespace {

using qtui::ControlView;
using qtui::testing::pumpUntil;

// Kinds that only decorate: a line or a shape may cross anything.
bool decoration(const ControlView& v) {
    const std::string_view kind = v.control().typeName();
    return kind == "Line" || kind == "Shape";
}
// Kinds whose caption is all they show: what counts is where its words are.
// A label drawn as a box of its own (a border, a colour apart from what lies
// behind it) is seen as that box.
bool captionOnly(const ControlView& v) {
    const forms::Control& c = v.control();
    if (const auto* label = dynamic_cast<const forms::Label*>(&c)) {
        const forms::Color behind =
            c.container() != nullptr ? c.container()->backColor() : c.form().backColor();
        return label->borderStyle() != 1 && (label->backStyle() != 1 || c.backColor() == behind);
    }
    return c.typeName() == "OptionButton" || c.typeName() == "CheckBox";
}
// Kinds that other controls may lie in front of: a frame, a picture, a
// strip, a label without words that draws a box.
bool backdrop(const ControlView& v) {
    const std::string_view kind = v.control().typeName();
    return kind == "Frame" || kind == "PictureBox" || kind == "Image" ||
           (kind == "Label" && v.inkBoxes().isEmpty());
}

std::string text(QRect r) {
    return "[" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height()) + "]";
}

std::string nameOf(const ControlView& v) {
    const forms::Control& c = v.control();
    std::string name = c.name();
    if (c.index() != forms::kNoIndex) name += "(" + std::to_string(c.index()) + ")";
    return name;
}

// The part of the view a user sees, in the window: its ancestors clip it.
QRect seen(const ControlView& v, const QWidget* window, QRect r) {
    r.translate(v.mapTo(window, QPoint(0, 0)));
    for (const QWidget* w = v.parentWidget(); w != nullptr && w != window; w = w->parentWidget())
        r &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return r;
}

// Every fault of layout among the controls a user sees in the window:
// - a control on the words of a caption, or closer to them than two pixels at
//   their side, unless the words lie wholly on a frame, a picture or a strip
//   behind them;
// - two controls on one another by more than the three pixels of a shared
//   border, unless one lies inside the other as in its container, or one is
//   a frame, a picture or a strip that others may lie in front of.
std::vector<std::string> layoutFaults(QWidget* window) {
    std::vector<ControlView*> views;
    // The views are no Qt objects of their own kind: findChildren cannot tell them.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* v = dynamic_cast<ControlView*>(w);
        if (v != nullptr && v->alive() && v->isVisibleTo(window) && !decoration(*v))
            views.push_back(v);
    }
    const auto ink = [&](const ControlView& v) {
        QList<QRect> boxes;
        for (const QRect& r : v.inkBoxes())
            if (const QRect s = seen(v, window, r); !s.isEmpty()) boxes << s;
        return boxes;
    };
    // The caption's words against the other control's words when it is a
    // caption too, else against its box.
    const auto wordsTouch = [&](const ControlView& caption, const ControlView& other, QRect box) {
        const QList<QRect> others = captionOnly(other) ? ink(other) : QList<QRect>{box};
        for (const QRect& word : ink(caption)) {
            if (backdrop(other) && box.contains(word)) continue;
            for (const QRect& near : others)
                if (word.adjusted(-2, 0, 2, 0).intersects(near)) return true;
        }
        return false;
    };
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < views.size(); ++i) {
        for (std::size_t j = i + 1; j < views.size(); ++j) {
            const ControlView& a = *views[i];
            const ControlView& b = *views[j];
            if (a.isAncestorOf(&b) || b.isAncestorOf(&a)) continue;
            const QRect ra = seen(a, window, a.rect());
            const QRect rb = seen(b, window, b.rect());
            if (!ra.intersects(rb.adjusted(-2, 0, 2, 0))) continue;
            const std::string pair =
                nameOf(a) + " " + text(ra) + " / " + nameOf(b) + " " + text(rb);
            if ((captionOnly(a) && !backdrop(a)) || (captionOnly(b) && !backdrop(b))) {
                const bool touch = (captionOnly(a) && wordsTouch(a, b, rb)) ||
                                   (captionOnly(b) && wordsTouch(b, a, ra));
                if (touch) faults.push_back(pair + ": a caption's words are covered or touched");
                continue;
            }
            const QRect both = ra & rb;
            if (both.width() <= 3 || both.height() <= 3 || backdrop(a) || backdrop(b)) continue;
            faults.push_back(pair + ": one lies on the other");
        }
    }
    return faults;
}

class Layout : public desktoptest::DesktopScreen {
  protected:
    Layout() : DesktopScreen("layout") {}

    // A click of the X server's pointer on the control, in its middle when
    // no point is given.
    void clickInBox(forms::Control& c, QPoint at = {}) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        const QPoint global = w->mapToGlobal(at.isNull() ? w->rect().center() : at);
        desktop().clickAt(global.x(), global.y());
        qtui::testing::settle(20);
    }
    // The text of the control as its view draws it, its lines joined by "|".
    std::string shown(forms::Control& c) {
        auto* v = dynamic_cast<ControlView*>(viewOf(c));
        return v != nullptr ? v->shownLines().join(QLatin1Char('|')).toStdString() : "";
    }
    // The settings hub, from the tool strip of the cash book the program
    // starts on.
    entry::frmSuitouSet& openHub() {
        openOnDesktop();
        auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
        EXPECT_NE(book, nullptr);
        if (book != nullptr) clickControl(book->imgToolIcon(2));
        entry::frmSuitouSet& hub = entry::theSuitouSet();
        EXPECT_TRUE(hub.visible());
        return hub;
    }
    // The use-by settings, from the cash book's use-by list, handed to check
    // while they wait for the user; both windows are closed afterwards.
    void onUseBySettings(const std::function<void(environment::frmPullDateChkSet&)>& check) {
        auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
        ASSERT_NE(book, nullptr);
        bool checked = false;
        qtui::testing::whenShown("frmPullDateChk", [&](forms::Form&) {
            environment::frmPullDateChk& list = environment::thePullDateChk();
            expectLaidOut(list);
            qtui::testing::whenShown("frmPullDateChkSet", [&](forms::Form&) {
                check(environment::thePullDateChkSet());
                environment::thePullDateChkSet().unload();
                checked = true;
            });
            clickControl(list.cmdSettei);
            list.unload();
        });
        clickControl(book->imgToolIcon(3));
        EXPECT_TRUE(checked);
    }
    void expectLaidOut(forms::Form& form) {
        QWidget* window = top(form);
        ASSERT_NE(window, nullptr) << form.name();
        qtui::testing::settle(0);
        for (const std::string& fault : layoutFaults(window))
            ADD_FAILURE() << form.name() << " 「" << form.caption() << "」 " << fault;
        if (!form.mdiChild()) expectWholeTitle(form);
    }
    // A window of its own is at least as wide as its title needs beside the
    // frame's buttons, so the window manager does not cut the title; the
    // measure is the message boxes'.
    void expectWholeTitle(forms::Form& form) {
        QWidget* window = top(form);
        ASSERT_NE(window, nullptr) << form.name();
        const QString title = window->windowTitle();
        if (title.isEmpty() || form.borderStyle() == 0) return;
        const int needed = QFontMetrics(QApplication::font()).horizontalAdvance(title) + 100;
        EXPECT_GE(window->width(), needed) << form.name() << " 「" << form.caption() << "」";
        EXPECT_GE(form.scaleWidth() / forms::kTwipsPerPixel, needed)
            << form.name() << ": the form does not know its width";
    }
};

// Every window of the settings hub, and the hub itself.
TEST_F(Layout, NoControlLiesOnAnotherInTheSettingsWindows) {
    qtui::testing::Boxes boxes;
    entry::frmSuitouSet& hub = openHub();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    expectLaidOut(hub);
    const auto opened = [&]() -> forms::Form* {
        const auto& loaded = forms::runtime().forms();
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
            if (*it != &hub && *it != book && *it != shell::gFrmMain && (*it)->visible() &&
                !(*it)->mdiChild() && top(**it) != nullptr && top(**it)->isVisible())
                return *it;
        return nullptr;
    };
    for (std::int16_t button = 0; button <= 14; ++button) {
        ASSERT_TRUE(hub.visible()) << button;
        bool checked = false;
        qtui::testing::whenReady([&] { return opened() != nullptr; },
                                 [&] {
                                     forms::Form& w = *opened();
                                     expectLaidOut(w);
                                     w.unload();
                                     checked = true;
                                 });
        clickControl(hub.Btn(button));
        EXPECT_TRUE(pumpUntil([&] { return checked; })) << "button " << button;
        qtui::testing::settle(20);
        if (!hub.enabled()) hub.setEnabled(true);
    }
    hub.unload();
}

// The main window with each of its views, the garbage diary's settings and
// the windows they open, the environmental aggregation with each kind, and
// the use-by list with its settings.
TEST_F(Layout, NoControlLiesOnAnotherInTheViewsAndTheEnvironmentWindows) {
    qtui::testing::Boxes boxes;
    openOnDesktop();
    for (std::int16_t tab : {0, 1, 2, 3, 5, 4}) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        clickControl(shell::gFrmMain->ImgMainTabIcon(tab));
        qtui::testing::settle(50);
        expectLaidOut(*shell::gFrmMain);
    }
    auto* diary = dynamic_cast<environment::frmKankyo*>(shell::gFrmMain->view(4));
    ASSERT_NE(diary, nullptr);
    clickControl(diary->imgToolIcon(2));
    environment::frmKankyoSet& settings = environment::theKankyoSet();
    ASSERT_TRUE(settings.visible());
    expectLaidOut(settings);
    for (std::int16_t button : {0, 1, 2}) {
        const auto before = forms::runtime().forms().size();
        bool checked = false;
        qtui::testing::whenReady(
            [&] {
                const auto& loaded = forms::runtime().forms();
                return loaded.size() > before && loaded.back()->visible();
            },
            [&] {
                forms::Form& w = *forms::runtime().forms().back();
                expectLaidOut(w);
                w.unload();
                checked = true;
            });
        clickControl(settings.Cmd(button));
        EXPECT_TRUE(pumpUntil([&] { return checked; })) << "button " << button;
        qtui::testing::settle(20);
        if (!settings.enabled()) settings.setEnabled(true);
    }
    settings.unload();

    clickControl(diary->imgToolIcon(0));
    auto* sums = findForm<envreports::frmKankyoSyukei>("frmKankyoSyukei");
    ASSERT_NE(sums, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return sums->visible(); }));
    for (std::int16_t kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        clickControl(sums->opt(kind));
        expectLaidOut(*sums);
    }
    sums->unload();

    clickControl(shell::gFrmMain->ImgMainTabIcon(0));
    onUseBySettings([&](environment::frmPullDateChkSet& set) { expectLaidOut(set); });
}

// The windows the views' tool strips open: searches, print dialogs, the
// salary settings and list, the graph and the options of the aggregation.
TEST_F(Layout, NoControlLiesOnAnotherInTheWindowsOfTheToolStrips) {
    qtui::testing::Boxes boxes;
    openOnDesktop();
    const struct {
        std::int16_t tab;
        std::vector<std::int16_t> icons;
    } views[] = {{0, {0, 1}}, {1, {0, 1}}, {2, {2}}, {3, {2}}, {4, {1}}, {5, {0}}};
    for (const auto& v : views) {
        clickControl(shell::gFrmMain->ImgMainTabIcon(v.tab));
        forms::Form* view = shell::gFrmMain->view(v.tab);
        ASSERT_NE(view, nullptr) << "tab " << v.tab;
        for (std::int16_t icon : v.icons) {
            SCOPED_TRACE("tab " + std::to_string(v.tab) + " icon " + std::to_string(icon));
            forms::Control* tool = nullptr;
            for (forms::Control* c : view->controls())
                if (c->name() == "imgToolIcon" && c->index() == icon) tool = c;
            ASSERT_NE(tool, nullptr);
            std::set<forms::Form*> before;
            for (forms::Form* f : forms::runtime().forms())
                if (f->visible()) before.insert(f);
            const auto opened = [&]() -> forms::Form* {
                for (forms::Form* f : forms::runtime().forms())
                    if (f->visible() && !f->mdiChild() && !before.count(f) && top(*f) != nullptr &&
                        top(*f)->isVisible())
                        return f;
                return nullptr;
            };
            bool checked = false;
            qtui::testing::whenReady([&] { return opened() != nullptr; },
                                     [&] {
                                         forms::Form& w = *opened();
                                         expectLaidOut(w);
                                         w.unload();
                                         checked = true;
                                     });
            clickControl(*tool);
            EXPECT_TRUE(pumpUntil([&] { return checked; })) << boxes.seen().join("|").toStdString();
            qtui::testing::settle(20);
        }
    }
}

// The side windows: the calendar a use-by date is picked in, and the
// new-ledger wizard's list of steps beside its first page; both narrower than
// their titles as designed. The page keeps clear of the list.
TEST_F(Layout, TheSideWindowsShowTheirWholeTitles) {
    qtui::testing::Boxes boxes;
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    shell::ShowCal(*book, 0, shell::gFrmMain);
    shell::frmCal& cal = shell::theCal();
    ASSERT_TRUE(pumpUntil([&] { return cal.visible() && top(cal)->isVisible(); }));
    expectLaidOut(cal);
    cal.unload();

    // The list's last entry makes a new ledger.
    book->cmbKSel.setListIndex(book->cmbKSel.listCount() - 1);
    lifecycle::frmNaviStart* start = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        start = findForm<lifecycle::frmNaviStart>("frmNaviStart");
        return start != nullptr && start->visible();
    }));
    lifecycle::frmNavi& navi = lifecycle::theNavi();
    ASSERT_TRUE(pumpUntil([&] { return navi.visible() && top(navi)->isVisible(); }));
    expectLaidOut(navi);
    expectLaidOut(*start);
    // The page stands beside the list of steps, however wide its title made it.
    QRect list, page;
    EXPECT_TRUE(pumpUntil(
        [&] {
            list = frameOnScreen(top(navi));
            page = frameOnScreen(top(*start));
            return !list.isEmpty() && !page.isEmpty() && !list.intersects(page);
        },
        20000))
        << "the page at x " << page.x() << " covers the list of steps up to x " << list.right();
    clickControl(start->BtnNavi(3));
}

// The use-by settings set their three day counts in combos that stand in the
// gaps of the captions around them: each combo keeps the same room to the
// words before it and to the words after it as the others.
TEST_F(Layout, TheUseBySettingsCombosStandApartFromTheirWordsAlike) {
    openOnDesktop();
    onUseBySettings([&](environment::frmPullDateChkSet& set) {
        QWidget* window = top(set);
        const auto seenBoxes = [&](forms::Control& c, bool words) {
            auto* v = dynamic_cast<ControlView*>(viewOf(c));
            QList<QRect> boxes;
            if (v == nullptr) return boxes;
            for (const QRect& r : words ? v->inkBoxes() : QList<QRect>{v->rect()})
                boxes << seen(*v, window, r);
            return boxes;
        };
        forms::Control* captions[] = {&set.optKikan(0), &set.optKikan(1), &set.lblNote(1)};
        std::vector<int> before, after;
        for (std::int16_t i = 0; i < 3; ++i) {
            const QList<QRect> words = seenBoxes(*captions[i], true);
            ASSERT_GE(words.size(), 2) << captions[i]->name() << i;
            const QRect combo = seenBoxes(set.cboKikan(i), false).value(0);
            before.push_back(combo.left() - (words[0].right() + 1));
            after.push_back(words[1].left() - (combo.right() + 1));
            EXPECT_GE(before.back(), 3) << "combo " << i;
            EXPECT_GE(after.back(), 3) << "combo " << i;
        }
        const auto spread = [](const std::vector<int>& gaps) {
            return *std::max_element(gaps.begin(), gaps.end()) -
                   *std::min_element(gaps.begin(), gaps.end());
        };
        EXPECT_LE(spread(before), 2);
        EXPECT_LE(spread(after), 2);
    });
}

// The initial settings' advice is set in lines that end where a reader
// expects a line to end: after a full stop, a comma or a blank, or between
// phrases, never inside a word such as 「ください」; the words are the
// window's own.
TEST_F(Layout, TheInitialSettingsAdviceBreaksBetweenPhrases) {
    entry::frmSuitouSet& hub = openHub();
    clickControl(hub.Btn(10));
    auto* settings = findForm<lifecycle::frmSyokiSet>("frmSyokiSet");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return settings->visible(); }));
    auto* view = dynamic_cast<ControlView*>(viewOf(settings->lbl));
    ASSERT_NE(view, nullptr);
    const QStringList lines = view->shownLines();
    ASSERT_GE(lines.size(), 2);
    QString joined = lines.join(QString());
    QString caption = QString::fromStdString(settings->lbl.caption());
    caption.remove(QChar(0x3000));
    joined.remove(QChar(0x3000));
    EXPECT_EQ(joined.toStdString(), caption.toStdString()) << "every word is shown";
    // Where each line ends in the caption: after a stop or a comma, at a
    // blank, or after a particle that closes a phrase before a word that is
    // not kana.
    const QString stops = QStringLiteral("。、");
    const QString particles = QStringLiteral("はがをにへとでものら");
    const auto blank = [](QChar c) { return c == QChar(0x3000) || c == QLatin1Char(' '); };
    const QString whole = QString::fromStdString(settings->lbl.caption());
    qsizetype at = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        at = whole.indexOf(lines[i], at);
        ASSERT_GE(at, 0) << lines[i].toStdString();
        at += lines[i].size();
        const QChar last = whole[at - 1];
        const QChar next = whole[at];
        const bool kana = next.unicode() >= 0x3041 && next.unicode() <= 0x309F;
        EXPECT_TRUE(stops.contains(last) || blank(next) || (particles.contains(last) && !kana))
            << lines.join(QLatin1Char('/')).toStdString();
    }
    settings->unload();
    hub.unload();
}

// The opening balance of an account typed with its minus sign: shown as the
// plain digits while it is typed into, grouped once the focus leaves, and
// stored as typed; loaded again it is shown grouped, and the digits come back
// when the user clicks into it.
TEST_F(Layout, AnOpeningBalanceIsReadGroupedAndTypedAsDigits) {
    entry::frmSuitouSet& hub = openHub();
    clickControl(hub.Btn(1));
    accounts::SetKouza_Frm& accountsWindow = accounts::theSetKouzaFrm();
    ASSERT_TRUE(accountsWindow.visible());
    QWidget* window = top(accountsWindow);
    ASSERT_TRUE(desktop().activates(window));
    forms::TextBox& balance = accountsWindow.txt(4);
    clickInBox(accountsWindow.txt(0));
    desktop().type("ABC");
    clickInBox(balance);
    desktop().type("-103738");
    EXPECT_EQ(shown(balance), "-103738");
    desktop().keys("Tab");
    ASSERT_FALSE(balance.hasFocus());
    EXPECT_EQ(shown(balance), "-103,738");
    EXPECT_EQ(balance.text(), "-103738");
    clickInBox(accountsWindow.Btn(3));  // 登録
    ASSERT_EQ(accountsWindow.List.listCount(), 1);
    EXPECT_EQ(balance.text(), "");
    int32_t stored = 0;
    ASSERT_TRUE(accounts::ReadOpeningBalance(1, stored));
    EXPECT_EQ(stored, -103738);

    clickInBox(accountsWindow.List, {20, 8});  // the account's row
    EXPECT_EQ(balance.text(), "-103738");
    EXPECT_EQ(shown(balance), "-103,738");
    clickInBox(balance);
    ASSERT_TRUE(balance.hasFocus());
    EXPECT_EQ(shown(balance), "-103738");
    clickInBox(accountsWindow.Btn(1));  // 閉じる
    EXPECT_FALSE(accountsWindow.loaded());
    hub.unload();
}

// Every box of amounts in the program: a figure typed is shown grouped once
// the focus leaves it and as the digits typed while the focus is back in it.
TEST_F(Layout, EveryAmountBoxShowsGroupedFiguresOutsideEditing) {
    qtui::testing::Boxes boxes;
    entry::frmSuitouSet& hub = openHub();
    // The card register opened from the hub, which opens the revolving
    // terms; a card left unregistered is not kept when the register closes.
    accounts::SetCredit_frm& cards = accounts::theSetCredit();
    const auto openTerms = [&] {
        clickControl(hub.Btn(2));
        ASSERT_TRUE(cards.visible());
        clickControl(cards.Check1);
        clickControl(cards.cmdRevo);
        boxes.expect("いいえ");
        clickControl(cards.Btn(3));
    };
    const auto button = [&](std::int16_t index) {
        return [&, index] { clickControl(hub.Btn(index)); };
    };
    const struct {
        std::function<void()> open;
        const char* form;
        std::function<forms::TextBox&()> box;
    } cases[] = {
        {button(10), "frmSyokiSet",
         []() -> forms::TextBox& { return lifecycle::theSyokiSet().txtZandaka; }},
        {button(12), "frmNendSime",
         []() -> forms::TextBox& { return lifecycle::theNendSime().txtData(3); }},
        {button(3), "frmJidou",
         []() -> forms::TextBox& { return postings::theJidou().txtKingaku; }},
        {openTerms, "frmRevo", []() -> forms::TextBox& { return accounts::theRevo().txtLimit; }},
        {openTerms, "frmRevo", []() -> forms::TextBox& { return accounts::theRevo().Text5(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        bool checked = false;
        qtui::testing::whenShown(c.form, [&](forms::Form& form) {
            QWidget* window = top(form);
            ASSERT_TRUE(desktop().activates(window));
            forms::TextBox& box = c.box();
            clickInBox(box);
            ASSERT_TRUE(box.hasFocus());
            desktop().keys("ctrl+a");
            desktop().type("1234567");
            EXPECT_EQ(shown(box), "1234567");
            desktop().keys("Tab");
            EXPECT_FALSE(box.hasFocus());
            EXPECT_EQ(box.text(), "1234567");
            EXPECT_EQ(shown(box), "1,234,567");
            clickInBox(box);
            EXPECT_EQ(shown(box), "1234567");
            form.unload();
            checked = true;
        });
        c.open();
        EXPECT_TRUE(pumpUntil([&] { return checked; }));
        qtui::testing::settle(20);
        if (!hub.enabled()) hub.setEnabled(true);
    }
    hub.unload();
}

}  // namespace
}  // namespace layouttest
