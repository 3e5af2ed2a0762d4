/*
 * Test cases built on this fixture run the real category window against data files in a ledger
 * folder. Records are built, keyed and written straight to the file, the window is opened with a
 * recording form as its opener, and tree clicks are computed from the tree's own layout and sent
 * through the driver. What the window reports back piles up in the listener for the test to check.
 * File calls leave their result in the shared data::gBtrStat, so it has to be read before the next
 * file call.
 */
#pragma once
// A ledger folder with "Himoku.dat" open (holding its built-in items), the
// unit, card and cash-ledger files of the ledger, and helpers to seed
// categories and drive the category window's tree.
#include <string>
#include <vector>

#include "categories/CHimoku.h"
#include "categories/Himoku3.h"
#include "categories/basHimoku.h"
#include "categories/frmBikouSet.h"
#include "categories/tani_frm.h"
#include "data/basFile.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/basString.h"
#include "tests/data/LedgerFixture.h"

namespace cattest {

// Hears the category relay and records what it is told.
struct Heard {
    // TekiyouNotify fills these fields by position, so their order must match its brace list. The
    // code numbers shift by one: pCode0 lands in code1, pCode2 in code3.
    int16_t syori;
    std::string message;
    int16_t kind, code1, code2, code3;
    std::string tani;
    int16_t pack, days;
};

class Listener : public forms::Form,
                 public shell::IKeyget,
                 public shell::ITekiyouNotify,
                 public shell::ITaniNotify {
  public:
    explicit Listener(std::string name = "frmListener") : Form(std::move(name)) {}
    std::string Keyget() const override { return name(); }
    void TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                       int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                       int16_t& pPackCode, int16_t& pPullDays) override {
        heard.push_back(
            {pSyori, pMessage, pTekiyouFlg, pCode0, pCode1, pCode2, pTani, pPackCode, pPullDays});
    }
    struct Unit {
        std::string text;
        int16_t code, shori;
    };
    void TaniNotify(std::string& pMessage, int16_t& pTaniCode, int16_t& pShoriNo) override {
        units.push_back({pMessage, pTaniCode, pShoriNo});
    }
    // Entries stay in call order and are not cleared between actions, so a test that acts twice
    // finds both.
    std::vector<Heard> heard;
    std::vector<Unit> units;
};

class CategoryTest : public datatest::LedgerTest {
  protected:
    // gKakeiboPath must already be set by the base class and end in a separator, since the file
    // name is appended directly.
    CategoryTest() {
        shell::ResetNotify();
        shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
        categories::OpenHimoku(data::gKakeiboPath);
        data::OpenTani();
        data::OpenCredit();
        data::OpenSuitou();
        data::OpenBikou();
    }
    // The windows are shared between tests, so they are unloaded here, while the category file is
    // still open. The listener member outlives this body, which lets the relay be reset before it
    // is destroyed.
    ~CategoryTest() override {
        for (forms::Form* f : {static_cast<forms::Form*>(&categories::theHimoku3()),
                               static_cast<forms::Form*>(&categories::theTaniFrm()),
                               static_cast<forms::Form*>(&categories::theBikouSet()),
                               static_cast<forms::Form*>(&listener)}) {
            if (f->loaded()) f->unload();
        }
        categories::CloseHimoku();
        shell::ResetNotify();
    }

    static categories::HimokuRec rec(int16_t kind, int16_t level, int16_t c1, int16_t c2,
                                     int16_t c3, const std::string& name, int16_t order = 0,
                                     int16_t protect = 0) {
        categories::HimokuRec r;
        r.kind = kind;
        r.level = level;
        r.code1 = c1;
        r.code2 = c2;
        r.code3 = c3;
        shell::StrToBytes(name, rt::Field(r.name), 20);
        shell::StrToBytes("", rt::Field(r.unit), 10);
        shell::StrToBytes("", rt::Field(r.yomi), 20);
        r.order = order;
        r.protect = protect;
        return r;
    }
    // The key must be set before the write. A failed ASSERT leaves only this helper; the calling
    // test runs on.
    static void put(categories::HimokuRec r) {
        categories::SetHimokuKey(4, r);
        categories::WriteHimoku(r);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // The category with these codes, or nothing (status 4).
    static bool find(int16_t kind, int16_t level, int16_t c1, int16_t c2, int16_t c3,
                     categories::HimokuRec* out = nullptr) {
        categories::HimokuRec r = rec(kind, level, c1, c2, c3, "");
        categories::SetHimokuKey(4, r);
        categories::ReadEqHimoku(r);
        // Filled even when the lookup fails, so use it only after a true return.
        if (out) *out = r;
        return data::gBtrStat == 0;
    }

    // Opens the category window with the listener registered as its opener.
    categories::Himoku3& openWindow(int16_t hensyu, int16_t kind) {
        listener.ensureLoaded();
        // Dropping the old relay keeps a second call in one test from registering the listener
        // twice.
        shell::gHimokuNotify.reset();
        shell::gHimokuNotify->Add(listener);
        categories::Himoku3& w = categories::theHimoku3();
        w.setHensyu(hensyu);
        w.show();
        // The kind is changed by a click, as a user would, and only if the window didn't already
        // open on it.
        if (w.kind() != kind) driver.click(w.opt(kind));
        return w;
    }

    // Row position of a shown node, in twips from the tree's top.
    static float rowY(categories::Himoku3& w, forms::TreeNode* node) {
        // Counts shown rows only: with topIndex 1, the node at index 3 gets 2 * kRowTwips + 100. A
        // node scrolled off above gives a negative position, as nothing scrolls here.
        const auto shown = w.treTekiyou.nodes().visibleNodes();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == node)
                return static_cast<float>((static_cast<int>(i) - w.treTekiyou.topIndex()) *
                                              forms::TreeView::kRowTwips +
                                          100);
        }
        // The failure is not fatal, so the caller still clicks, at height 0.
        ADD_FAILURE() << "node not shown: " << node->key();
        return 0;
    }
    void clickText(categories::Himoku3& w, const std::string& key) {
        forms::TreeNode* node = w.treTekiyou.node(key);
        ASSERT_NE(node, nullptr) << key;
        // An image at 300 that is 240 wide puts this click at 640, past the icon; clickIcon would
        // use 350.
        const float x =
            static_cast<float>(w.treTekiyou.imageLeft(node) + w.treTekiyou.imageWidthTwips() + 100);
        driver.click(w.treTekiyou, x, rowY(w, node));
    }
    void clickIcon(categories::Himoku3& w, const std::string& key) {
        forms::TreeNode* node = w.treTekiyou.node(key);
        ASSERT_NE(node, nullptr) << key;
        const float x = static_cast<float>(w.treTekiyou.imageLeft(node) + 50);
        driver.click(w.treTekiyou, x, rowY(w, node));
    }
    static std::vector<std::string> listTexts(const forms::ListControl& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.listCount(); ++i) out.push_back(rt::Trim(list.list(i)));
        return out;
    }
    // Direct children only, trimmed so that they compare with plain literals.
    static std::vector<std::string> childTexts(forms::TreeNode* node) {
        std::vector<std::string> out;
        for (forms::TreeNode* c : node->children()) out.push_back(rt::Trim(c->text()));
        return out;
    }

    Listener listener;
};

}  // namespace cattest
