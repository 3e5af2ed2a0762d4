// The packaging-kinds window: codes given to new kinds, changes and deletions
// of exactly the selected kind, the coefficient's texts, and what the opener
// hears.
#include <gtest/gtest.h>

#include <tuple>

#include "environment/Pack_frm.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "shell/WindowProtocol.h"
#include "tests/environment/DiaryFixture.h"

namespace diarytest {
namespace packtest {
namespace {

using namespace environment;

using Heard = std::tuple<std::string, int16_t, int16_t, std::string, float>;

// The window that opened the packaging kinds, recording what it hears.
class Opener : public forms::Form, public shell::IPackNotify {
  public:
    Opener() : Form("PackOpener") {}
    void PackNotify(std::string& pMessage, int16_t& pPackCode, int16_t& pShoriNo,
                    std::string& pTani, float& pCO2) override {
        heard.emplace_back(pMessage, pPackCode, pShoriNo, pTani, pCO2);
    }
    std::vector<Heard> heard;
};

class PackTest : public DiaryTest {
  protected:
    PackTest() {
        data::OpenTani();
        opener.show();
    }
    ~PackTest() override {
        if (thePackFrm().loaded()) thePackFrm().unload();
        if (opener.loaded()) opener.unload();
        data::CloseTani();
    }
    // Opens the window modally and runs the steps inside it.
    void edit(const std::function<void(Pack_frm&)>& steps) {
        driver.onModal(thePackFrm(), [&](forms::Form&) {
            steps(thePackFrm());
            driver.click(thePackFrm().Btn(3));
        });
        ShowPackEditor(opener);
    }
    void add(Pack_frm& w, const std::string& name, const std::string& co2 = "") {
        driver.click(w.Btn(1));
        w.Text1.setText(name);
        w.Text2.setText(co2);
        driver.click(w.Btn(2));
    }
    static std::vector<std::pair<int16_t, std::string>> stored(int16_t type) {
        std::vector<std::pair<int16_t, std::string>> out;
        OpenPack();
        gPackKey.clear();
        data::putI16(gPackKey.data(), 0, type);
        gPackKey.setStoredKeyNumber(2);
        for (ReadEqPack(); data::gBtrStat == 0 && gPackType == type; ReadNxtPack())
            out.emplace_back(gPackCode, rt::Trim(gPackName));
        data::gBtrStat = 0;
        return out;
    }

    Opener opener;
};

// A second point is refused as it is typed, so the coefficient is the one
// typed and not the figure before that point (".7.5" would be 0.7); a point
// typed over the selected "0.00" is the number's only one.
TEST_F(PackTest, TheCoefficientTakesOnePoint) {
    edit([&](Pack_frm& w) {
        add(w, "缶");
        ASSERT_EQ(w.Text2.text(), "0.00");
        driver.focus(w.Text2);
        w.Text2.setSelStart(0);
        w.Text2.setSelLength(4);
        driver.type(w.Text2, ".7.5");
        EXPECT_EQ(w.Text2.text(), ".75");
        driver.click(w.Btn(2));
    });
    ASSERT_FALSE(opener.heard.empty());
    EXPECT_FLOAT_EQ(std::get<4>(opener.heard.back()), 0.75f);
}

TEST_F(PackTest, NewKindsTakeTheNextCodeAndTheOpenerHearsEachChange) {
    edit([&](Pack_frm& w) {
        EXPECT_EQ(w.List1.listCount(), 0);
        add(w, "ペットボトル", "0.5");
        EXPECT_EQ(w.List1.listIndex(), 0) << "the new kind is selected";
        EXPECT_TRUE(w.Btn(0).enabled());
        EXPECT_EQ(w.Text2.text(), "0.5000");
        add(w, "缶");
        EXPECT_EQ(w.Text2.text(), "0.00") << "a blank coefficient is 0";
        add(w, "  ");  // a blank name does nothing
        EXPECT_EQ(w.List1.listCount(), 2);
        w.List1.setListIndex(0);
        w.Text1.setText("ペットボトル大");
        driver.click(w.Btn(2));
        EXPECT_EQ(w.List1.list(0), "ペットボトル大");
        w.List1.setListIndex(1);
        driver.click(w.Btn(0));  // the highest code goes and is given again
        add(w, "トレー");
    });
    EXPECT_EQ(stored(kPackKind),
              (std::vector<std::pair<int16_t, std::string>>{{1, "ペットボトル大"}, {2, "トレー"}}));
    const std::vector<Heard> expected = {
        {"ペットボトル", 1, 2, "", 0.5f},   {"缶", 2, 2, "", 0.f},
        {"ペットボトル大", 1, 3, "", 0.5f}, {"缶", 2, 1, "", 0.f},
        {"トレー", 2, 2, "", 0.f},          {"トレー", 2, 4, "", 0.f},
    };
    EXPECT_EQ(opener.heard, expected);
}

TEST_F(PackTest, DeletingRemovesTheSelectedKindOnly) {
    // Names that share their first 10 bytes with the kind: another kind, a
    // raw-garbage setting and a purchase item.
    addKind(kPackRawSetting, 1, "ペットボトル(大)");
    addKind(kPackPurchase, 1, "ペットボトル飲料");
    addKind(kPackKind, 1, "ペットボトル小");
    addKind(kPackKind, 2, "ペットボトル");
    edit([&](Pack_frm& w) {
        ASSERT_EQ(w.List1.listCount(), 2);
        w.List1.setListIndex(1);
        driver.click(w.Btn(0));
        EXPECT_EQ(w.List1.listCount(), 1);
        EXPECT_FALSE(w.Btn(0).enabled());
    });
    EXPECT_EQ(stored(kPackKind),
              (std::vector<std::pair<int16_t, std::string>>{{1, "ペットボトル小"}}));
    EXPECT_EQ(stored(kPackRawSetting).size(), 1u);
    EXPECT_EQ(stored(kPackPurchase).size(), 1u);
    ASSERT_EQ(opener.heard.size(), 2u);
    EXPECT_EQ(opener.heard[0], (Heard{"ペットボトル", 2, 1, "", 0.f}));
    EXPECT_EQ(opener.heard[1], (Heard{"", 0, 4, "", 0.f})) << "closed with nothing selected";
}

TEST_F(PackTest, NoCodePastTheLargest) {
    addKind(kPackKind, 32767, "最後の種類");
    edit([&](Pack_frm& w) {
        driver.expectBox(forms::kOK, "これ以上登録できません。");
        add(w, "もう一つ");
        EXPECT_EQ(w.List1.listCount(), 1);
    });
    EXPECT_EQ(stored(kPackKind).size(), 1u);
}

TEST_F(PackTest, TheDiaryFollowsTheKindsChangedFromIt) {
    addKinds();
    frmKankyo& diary = open(day(6, 10));
    driver.onModal(thePackFrm(), [&](forms::Form&) {
        Pack_frm& w = thePackFrm();
        add(w, "トレー");
        w.List1.setListIndex(0);
        driver.click(w.Btn(0));
        driver.click(w.Btn(3));
    });
    ShowPackEditor(diary);
    EXPECT_EQ(diary.PackCount(), 3);
    EXPECT_EQ(diary.vsGrid(0).textMatrix(3, 0), "トレー");
    EXPECT_EQ(diary.vsGrid(0).rowData(3), 3);
    EXPECT_EQ(diary.vsGrid(0).rowData(1), 0) << "the deleted kind's row stays without its code";
}

}  // namespace
}  // namespace packtest
}  // namespace diarytest
