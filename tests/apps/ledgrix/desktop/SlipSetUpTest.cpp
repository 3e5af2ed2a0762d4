// The salary set-up opened from a slip with amounts not yet saved, under a
// window manager and driven by the X server's pointer and keys: the earner is
// turned to transfers and 登録 pressed. The slip's question about its amounts
// comes up over the slip once the set-up is gone, never over the set-up, and
// the slip is posted by transfer into the account the set-up chose, read
// back from the ledger's files.
#include <gtest/gtest.h>
#include <QMessageBox>
#include <QTimer>

#include <fstream>
#include <string>
#include <vector>

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "postings/KyuyoNameBook.h"
#include "postings/frmKyuyo.h"
#include "postings/frmKyuyoSet.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace slipsetuptest {
namespace {

namespace k = data::kyuyo_rec;
using qtui::testing::pumpUntil;

// A message box as it came up: its text, and the window it stood over.
struct SeenBox {
    std::string text;
    QWidget* over = nullptr;
    bool setUpUp = false;
};

class SlipSetUp : public desktoptest::DesktopScreen,
                  public ::testing::WithParamInterface<const char*> {
  protected:
    SlipSetUp() : DesktopScreen("slip-set-up") {}
    void TearDown() override {
        if (postings::theKyuyoSet().loaded()) postings::theKyuyoSet().unload();
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        DesktopScreen::TearDown();
    }

    // One earner, paid in cash, with one income item; the account 給与口座
    // the set-up will turn the pay to. The calculator is off: amounts are
    // typed into the cell.
    void seedEarner() {
        std::ofstream(ledger() / "suitou.ini", std::ios::binary)
            << rt::toCp932("[出納帳]\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
        accounts::KouzaRec pay;
        pay.code = 7;
        pay.name = "給与口座";
        seedAccounts({pay});
        inLedger([] {
            data::OpenKyuyo();
            data::KyuyoBuf rec{};
            data::putI16(rec.data(), k::kNameCode, 1);
            shell::StrToBytes("花子", rt::Field(rec.data() + k::kName, k::kTextLen), k::kTextLen);
            data::gKyuyoBlk.KeyNo = 0;
            data::WriteKyuyo(rec);
            data::KyuyoBuf item{};
            data::putI16(item.data(), k::kKind, 1);
            data::putI16(item.data(), k::kNameCode, 1);
            data::putI16(item.data(), k::kItemNo, 1);
            data::putI16(item.data(), k::kCode1, 1);
            data::WriteKyuyo(item);
            data::CloseKyuyo();
        });
        seedCategories({{0, 0, 1, 0, 0, 1, "給与", "きゅうよ"}});
    }

    void clickOn(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        const QPoint at = w->mapToGlobal(w->rect().center());
        desktop().clickAt(at.x(), at.y());
    }

    // Every box is noted with the window it stands over, and answered with
    // the button whose text starts with the next answer given (Escape's
    // button when none is left).
    void watchBoxes() {
        QObject::connect(&boxTimer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            QWidget* setUp = top(postings::theKyuyoSet());
            boxes_.push_back(
                {box->text().toStdString(),
                 box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr,
                 setUp != nullptr && setUp->isVisible()});
            QAbstractButton* chosen = box->escapeButton();
            if (!answers_.empty()) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text().startsWith(answers_.front())) chosen = b;
                answers_.erase(answers_.begin());
            }
            if (chosen == nullptr) chosen = box->buttons().value(0);
            chosen->click();
        });
        boxTimer_.start(20);
    }

    QTimer boxTimer_;
    std::vector<SeenBox> boxes_;
    std::vector<QString> answers_;
};

constexpr const char* kAskSave = "変更が登録されていません。登録しますか？";

// The slip's question answered はい (the amounts saved before the slip is
// read again) or キャンセル (the amounts kept, saved with 登録 afterwards).
TEST_P(SlipSetUp, TheSlipAsksOverItselfOnceTheSetUpIsGoneAndPostsByTransfer) {
    const QString answer = QString::fromUtf8(GetParam());
    seedEarner();
    openOnDesktop();
    postings::SetKyuyoHimoku("花子", "花子");
    watchBoxes();
    clickOn(shell::gFrmMain->ImgMainTabIcon(2));
    auto* slip = findForm<postings::frmKyuyo>("frmKyuyo");
    ASSERT_NE(slip, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return slip->visible(); }));
    EXPECT_EQ(slip->lbl(0).caption(), "現金支給");
    slip->cboDate(1).setListIndex(24);
    forms::FlexGrid& incomes = slip->grdKyuyo(0);
    ASSERT_EQ(incomes.textMatrix(1, 0), "給与");
    // The cell is the grid's current one already: a double click edits it.
    doubleClickCell(incomes, 1, 1);
    ASSERT_TRUE(pumpUntil([&] { return incomes.isEditing(); })) << "the cell took no figures";
    desktop().type("25000");
    desktop().keys("Return");
    ASSERT_TRUE(pumpUntil([&] { return incomes.textMatrix(1, 1) == "25,000"; }))
        << incomes.textMatrix(1, 1);
    ASSERT_EQ(slip->HenkouFlg(), 1);

    answers_ = {"いいえ"};  // the tool's question: open the set-up unsaved
    clickOn(slip->imgToolIcon(2));
    postings::frmKyuyoSet& set = postings::theKyuyoSet();
    ASSERT_TRUE(pumpUntil([&] { return set.visible() && desktop().activates(top(set)); }));
    int account = -1;
    std::string listed;
    for (int i = 0; i < set.cmbKouza.listCount(); ++i) {
        listed += "「" + set.cmbKouza.list(i) + "」";
        if (rt::Trim(set.cmbKouza.list(i)) == "給与口座") account = i;
    }
    ASSERT_GE(account, 0) << listed;
    set.cmbKouza.setListIndex(account);
    ASSERT_TRUE(set.optSikyu2.value());
    answers_ = {"OK", answer};
    const std::size_t before = boxes_.size();
    clickOn(set.btnHozon);
    ASSERT_TRUE(pumpUntil([&] { return boxes_.size() > before; }));
    EXPECT_EQ(boxes_[before].text, "給与明細の設定を登録しました。");
    clickOn(set.btnClose);
    ASSERT_TRUE(pumpUntil([&] { return !set.loaded() && boxes_.size() > before + 1; }))
        << "the slip never asked about its amounts";
    ASSERT_EQ(boxes_.size(), before + 2);
    const SeenBox& asked = boxes_.back();
    EXPECT_EQ(asked.text, kAskSave);
    EXPECT_FALSE(asked.setUpUp) << "the slip asked over the set-up";
    EXPECT_EQ(asked.over, top(*shell::gFrmMain)) << "the question stood over another window";
    EXPECT_EQ(slip->lbl(0).caption(), "給与口座振込み");

    if (slip->HenkouFlg() == 1) clickOn(slip->cmdDsk);
    ASSERT_TRUE(pumpUntil([&] { return slip->HenkouFlg() == 0 && slip->cmdSuitou.enabled(); }));
    clickOn(slip->cmdSuitou);
    std::vector<desktoptest::StoredLine> posted;
    pumpUntil([&] {
        posted.clear();
        for (const desktoptest::StoredLine& l : storedLines())
            if (l.amount == 25000) posted.push_back(l);
        return !posted.empty();
    });
    ASSERT_EQ(posted.size(), 1u) << "the slip was not posted";
    EXPECT_EQ(posted[0].kouza, 7);
    EXPECT_TRUE(posted[0].account) << "posted as cash";
    EXPECT_FALSE(posted[0].cash) << "posted as cash";
}

INSTANTIATE_TEST_SUITE_P(Answers, SlipSetUp, ::testing::Values("はい", "キャンセル"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "Yes" : "Cancel");
                         });

}  // namespace
}  // namespace slipsetuptest
