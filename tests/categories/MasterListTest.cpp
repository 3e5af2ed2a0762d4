// The remarks list and the units list: their codes, their add, replace and
// delete, and what their audience hears.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "categories/basMaster.h"
#include "tests/categories/CategoryFixture.h"

namespace cattest {
namespace {

using namespace categories;

// Drives the remarks window and the units window through simulated clicks and checks three things
// after each step: the records on file, the window's own controls, and the notifications sent out.
// A test seeds records with the put helpers or starts without the file, opens a window through an
// open helper, clicks, then reads the file back in code order. Remarks report to the Owner form
// handed to the window, units to the fixture's listener through a shared relay. The file helpers
// work on the global record blocks, so each call overwrites the record and key held there.
struct Remark {
    std::string text;
    int16_t code, shori;
};

class Owner : public forms::Form, public IBikouNotify {
  public:
    Owner() : Form("frmOwner") {}
    // Copies the three references into a Remark, so later changes by the sender don't alter what
    // was heard. The order matters: code and shori have the same type, and swapping them would
    // still compile.
    void BikouNotify(std::string& sMessage, int16_t& Code, int16_t& shori) override {
        heard.push_back({sMessage, Code, shori});
    }
    std::vector<Remark> heard;
};

class MasterListTest : public CategoryTest {
  protected:
    // Only openRemarks loads the owner, so tests that never call it must skip the unload. It
    // happens here because the owner is destroyed right after this body, before the base fixture.
    ~MasterListTest() override {
        if (owner.loaded()) owner.unload();
    }
    // Writes a record directly, bypassing the window's code numbering, so a test can choose gaps,
    // repeated texts or the top code. A failed ASSERT leaves only this helper; the calling test
    // runs on.
    static void putRemark(int16_t code, const std::string& text) {
        auto& blk = data::gBikouBlk;
        blk.Rec.code = code;
        shell::StrToBytes(text, rt::Field(blk.Rec.text), 30);
        blk.KeyNo = 0;
        data::WriteBikou();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    static void putUnit(int16_t code, const std::string& text) {
        auto& blk = data::gTaniBlk;
        blk.Rec.code = code;
        shell::StrToBytes(text, rt::Field(blk.Rec.text), 10);
        blk.KeyNo = 0;
        data::WriteTani();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // The codes on file with their texts, in code order.
    static std::vector<std::pair<int16_t, std::string>> remarks() {
        std::vector<std::pair<int16_t, std::string>> out;
        data::gBikouBlk.KeyBuf.clear();
        data::gBikouBlk.KeyNo = 0;
        // Any nonzero status ends the walk, so a read error looks like a shorter list, and an
        // absent file gives an empty one.
        for (data::ReadFstBikou(); data::gBtrStat == 0; data::ReadNxtBikou())
            out.emplace_back(data::gBikouBlk.Rec.code, shell::BytesToStr(data::gBikouBlk.Rec.text));
        return out;
    }
    static std::vector<std::pair<int16_t, std::string>> units() {
        std::vector<std::pair<int16_t, std::string>> out;
        data::gTaniBlk.KeyBuf.clear();
        data::gTaniBlk.KeyNo = 0;
        for (data::ReadFstTani(); data::gBtrStat == 0; data::ReadNxtTani())
            out.emplace_back(data::gTaniBlk.Rec.code, shell::BytesToStr(data::gTaniBlk.Rec.text));
        return out;
    }
    // Mode and receiver are set before show. With hensyu 0 the list starts with a blank entry, so
    // the first remark is row 1; with 1 there is no blank and it is row 0.
    frmBikouSet& openRemarks(int16_t hensyu) {
        owner.ensureLoaded();
        frmBikouSet& w = theBikouSet();
        w.setHensyu(hensyu);
        w.SetForm(owner);
        w.show();
        return w;
    }
    // Unlike the remarks window, this one isn't given its receiver: the listener has to be on the
    // relay before the window sends anything.
    tani_frm& openUnits(int16_t hensyu) {
        listener.ensureLoaded();
        shell::gTaniNotify->Add(listener);
        tani_frm& w = theTaniFrm();
        w.setHensyu(hensyu);
        w.show();
        return w;
    }

    Owner owner;
};

TEST_F(MasterListTest, RemarksAddToAnAbsentFileAndReuseTheHighestCodeOnceDeleted) {
    EXPECT_EQ(data::gFileState[data::kFileBikou], data::kStateAbsent);
    frmBikouSet& w = openRemarks(0);
    EXPECT_EQ(listTexts(w.List1), (std::vector<std::string>{""}));
    for (const char* text : {"  スーパー  ", "薬局"}) {
        w.txtBikou.setText(text);
        driver.click(w.insert);
    }
    EXPECT_EQ(remarks(),
              (std::vector<std::pair<int16_t, std::string>>{{1, "スーパー"}, {2, "薬局"}}));
    EXPECT_EQ(w.txtBikou.text(), "");
    EXPECT_FALSE(w.update.enabled());
    // Row 0 is the blank entry, so row 2 is 薬局 with code 2. Deleting it leaves 1 as the highest
    // code, and the next add gets 1 + 1 = 2 again.
    driver.selectItem(w.List1, 2);
    driver.click(w.del);
    w.txtBikou.setText("病院");
    driver.click(w.insert);
    EXPECT_EQ(remarks(),
              (std::vector<std::pair<int16_t, std::string>>{{1, "スーパー"}, {2, "病院"}}));
    // Two adds, one delete and one more add make four. Here shori 2 marks an add and 1 a delete; a
    // delete reports code 0, not the code of the removed record.
    ASSERT_EQ(owner.heard.size(), 4u);
    EXPECT_EQ(owner.heard[0].text, "スーパー");
    EXPECT_EQ(owner.heard[0].shori, 2);
    EXPECT_EQ(owner.heard[2].text, "薬局");  // added while open: shown trimmed
    EXPECT_EQ(owner.heard[2].shori, 1);
    EXPECT_EQ(owner.heard[2].code, 0);
    // Closing with the blank entry selected reports no remark.
    driver.selectItem(w.List1, 0);
    driver.closeBox(w);
    ASSERT_EQ(owner.heard.size(), 5u);
    EXPECT_EQ(owner.heard[4].text, "");
    EXPECT_EQ(owner.heard[4].code, 0);
    EXPECT_EQ(owner.heard[4].shori, 4);
}

TEST_F(MasterListTest, RemarksReplaceAndDeleteTheFirstRecordOfTheText) {
    putRemark(1, "同じ");
    putRemark(2, "同じ");
    putRemark(3, "別");
    frmBikouSet& w = openRemarks(1);
    ASSERT_EQ(w.List1.listCount(), 3);
    // Text read from the file keeps its padding to the 30-byte field: 同じ takes 4 bytes, which
    // leaves 26 spaces.
    EXPECT_EQ(w.List1.list(0), "同じ" + std::string(26, ' '));
    driver.selectItem(w.List1, 1);  // the second 同じ
    EXPECT_TRUE(w.update.enabled());
    w.txtBikou.setText("新");
    driver.click(w.update);
    // The replace looks the record up by its old text, so selecting the row of code 2 changes code
    // 1, the first 同じ. The list still changes the selected row, so from here rows and records
    // disagree.
    EXPECT_EQ(remarks(),
              (std::vector<std::pair<int16_t, std::string>>{{1, "新"}, {2, "同じ"}, {3, "別"}}));
    EXPECT_EQ(w.List1.listIndex(), 1);
    driver.selectItem(w.List1, 2);
    driver.click(w.del);
    ASSERT_EQ(owner.heard.size(), 2u);
    EXPECT_EQ(owner.heard[0].shori, 3);
    EXPECT_EQ(owner.heard[0].text, "新");
    EXPECT_EQ(owner.heard[1].shori, 1);
    EXPECT_EQ(owner.heard[1].text, "別" + std::string(28, ' '))
        << "a remark read from the file is reported as shown";
    // Row 0 still shows 同じ with code 1, although record 1 now holds 新. Closing reports the row,
    // not the file.
    driver.selectItem(w.List1, 0);
    driver.closeBox(w);
    EXPECT_EQ(owner.heard.back().text, "同じ");
    EXPECT_EQ(owner.heard.back().code, 1) << "the list keeps the codes it read";
}

TEST_F(MasterListTest, NoCodeIsLeftPast32767) {
    // 32767 is the largest int16_t, so highest code plus one no longer fits. The add must refuse
    // with a box, write nothing and notify nobody; FncAddBikou also returns -1.
    putRemark(32767, "最後");
    frmBikouSet& w = openRemarks(1);
    w.txtBikou.setText("もう一つ");
    driver.expectBox(forms::kOK, "備考はこれ以上登録できません");
    driver.click(w.insert);
    EXPECT_EQ(remarks().size(), 1u);
    EXPECT_TRUE(owner.heard.empty());
    driver.expectBox(forms::kOK, "備考はこれ以上登録できません");
    EXPECT_EQ(FncAddBikou("もう一つ", 30), -1);

    putUnit(32767, "個");
    tani_frm& t = openUnits(1);
    t.Text1.setText("箱");
    driver.expectBox(forms::kOK, "単位はこれ以上登録できません");
    driver.click(t.cmdInsert);
    EXPECT_EQ(units().size(), 1u);
}

// The text isn't looked up before storing, so a caller adding the same remark twice gets two
// records.
TEST_F(MasterListTest, AddBikouStoresTheTextAgainUnderANewCode) {
    EXPECT_EQ(FncAddBikou("日用品", 30), 1);
    EXPECT_EQ(FncAddBikou("日用品", 30), 2);
    EXPECT_EQ(remarks(),
              (std::vector<std::pair<int16_t, std::string>>{{1, "日用品"}, {2, "日用品"}}));
}

TEST_F(MasterListTest, APlaceThatCannotBeKeptIsToldOnceAndTheWindowStillCloses) {
    const std::string kept = shell::gSuitouIni;
    std::ofstream(data::gKakeiboPath + "plain-file") << "x";
    // The explicit return type keeps these references to the real windows. Being lambdas, they
    // open each window inside the loop, while the settings path is still good.
    const std::function<forms::Form&()> opens[] = {[&]() -> forms::Form& { return openRemarks(1); },
                                                   [&]() -> forms::Form& { return openUnits(1); }};
    for (const auto& open : opens) {
        forms::Form& w = open();
        SCOPED_TRACE(w.name());
        // A plain file stands where the path needs a folder, so the settings can't be written. The
        // path is switched only after opening and restored before the next window.
        shell::gSuitouIni = data::gKakeiboPath + "plain-file/suitou.ini";
        driver.expectBox(forms::kOK, "画面の位置の設定を保存できませんでした。");
        w.unload();
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        EXPECT_FALSE(w.loaded());
        shell::gSuitouIni = kept;
    }
}

TEST_F(MasterListTest, UnitsPickerPicksTheBlankEntryAndHides) {
    tani_frm& w = openUnits(0);
    EXPECT_EQ(w.editMode(), 0);
    EXPECT_EQ(listTexts(w.List1), (std::vector<std::string>{""}));
    // In picking mode one selection is enough: it reports the entry with shori 0 and hides the
    // window, without a button.
    driver.selectItem(w.List1, 0);
    EXPECT_FALSE(w.visible());
    ASSERT_EQ(listener.units.size(), 1u);
    EXPECT_EQ(listener.units[0].text, "");
    EXPECT_EQ(listener.units[0].code, 0);
    EXPECT_EQ(listener.units[0].shori, 0);
}

TEST_F(MasterListTest, UnitsEditorTellsEveryChangeWithTheRecordsCode) {
    tani_frm& w = openUnits(1);
    EXPECT_EQ(w.btn1.caption(), "選択ﾓｰﾄﾞへ");
    EXPECT_FALSE(w.cmdUpdate.enabled());
    w.Text1.setText("kg");
    driver.click(w.cmdInsert);
    EXPECT_EQ(w.Text1.text(), "kg") << "the text stays after an add";
    EXPECT_EQ(w.List1.listIndex(), 0);
    w.Text1.setText("g");
    driver.click(w.cmdInsert);
    w.Text1.setText("g");
    driver.click(w.cmdInsert);  // texts may repeat
    // Replacing the second "g" finds it by its code.
    driver.selectItem(w.List1, 2);
    w.Text1.setText("mg");
    driver.click(w.cmdUpdate);
    EXPECT_EQ(units(),
              (std::vector<std::pair<int16_t, std::string>>{{1, "kg"}, {2, "g"}, {3, "mg"}}));
    driver.selectItem(w.List1, 1);
    driver.click(w.cmdDel);
    EXPECT_EQ(units(), (std::vector<std::pair<int16_t, std::string>>{{1, "kg"}, {3, "mg"}}));
    EXPECT_FALSE(w.cmdDel.enabled());
    driver.closeBox(w);
    std::vector<std::tuple<std::string, int16_t, int16_t>> heard;
    for (const auto& u : listener.units) heard.emplace_back(u.text, u.code, u.shori);
    // Each entry is text, code, shori: 2 for an add, 3 for a replace, 1 for a delete, 4 for
    // closing. Unlike remarks, a deleted unit reports its real code, and closing after the delete
    // reports an empty text with code 0.
    EXPECT_EQ(heard,
              (std::vector<std::tuple<std::string, int16_t, int16_t>>{
                  {"kg", 1, 2}, {"g", 2, 2}, {"g", 3, 2}, {"mg", 3, 3}, {"g", 2, 1}, {"", 0, 4}}));
}

// Delete goes by text even though replace goes by code: selecting the row of code 2 removes code
// 1, and the notification carries the code actually removed.
TEST_F(MasterListTest, UnitsDeleteTakesTheFirstRecordOfTheText) {
    putUnit(1, "本");
    putUnit(2, "本");
    tani_frm& w = openUnits(1);
    driver.selectItem(w.List1, 1);
    driver.click(w.cmdDel);
    EXPECT_EQ(units(), (std::vector<std::pair<int16_t, std::string>>{{2, "本"}}));
    EXPECT_EQ(listener.units.back().code, 1);
}

}  // namespace
}  // namespace cattest
