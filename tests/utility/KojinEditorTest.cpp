// The register editor driven as the user does: additions with their checks,
// the same-name question, a replacement and a deletion, read back from the file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "shell/WindowProtocol.h"
#include "tests/utility/UtilityFixture.h"
#include "utility/cKojin.h"
#include "utility/frmKojin.h"

namespace {

using namespace utility;

class KojinEditorTest : public utiltest::UtilityTest {
  protected:
    void fill(frmKojin& f, const std::string& name, const char* era, const std::string& y,
              const std::string& m, const std::string& d) {
        driver.type(f.Text1, name);
        driver.selectItem(f.reki_cmb, f.reki_cmb.findItem(era));
        driver.type(f.TxtBirth(0), y);
        driver.type(f.TxtBirth(1), m);
        driver.type(f.TxtBirth(2), d);
    }
    struct Member {
        std::string no, name, sex, reki;
        int y, m, d;
    };
    std::vector<Member> stored() {
        std::vector<Member> out;
        OpenKojin();
        gKojinKeyNo = 0;
        gKojinKey = "";
        for (ReadFstKojin(); data::gBtrStat == 0; ReadNxtKojin())
            out.push_back(
                {gKojinNo, gKojinName, gKojinSex, gKojinReki, gKojinYear, gKojinMonth, gKojinDay});
        CloseKojin();
        return out;
    }
};

TEST_F(KojinEditorTest, MembersAreAddedReplacedAndDeleted) {
    {
        frmKojin f;
        f.hensyu(1);
        f.show();
        EXPECT_EQ(f.List1.listCount(), 0);
        EXPECT_FALSE(f.btn1.enabled());

        driver.expectBox(1, "名前を入力して下さい");
        driver.click(f.cmdInsert);
        driver.type(f.Text1, "太郎");
        driver.expectBox(1, "生年月日を入力して下さい");
        driver.click(f.cmdInsert);

        fill(f, "", "平成", "12", "3", "4");
        driver.click(f.cmdInsert);
        ASSERT_EQ(f.List1.listCount(), 1);
        EXPECT_EQ(f.Text1.text(), "") << "the fields are cleared for the next member";

        // The day typed before the month: 31 with February is no date.
        driver.type(f.Text1, "花子");
        driver.type(f.TxtBirth(0), "1985");
        driver.type(f.TxtBirth(2), "31");
        driver.type(f.TxtBirth(1), "2");
        driver.click(f.Opt(1));
        driver.expectBox(1, "生年月日を入力して下さい");
        driver.click(f.cmdInsert);
        f.TxtBirth(2).setText("28");
        driver.click(f.cmdInsert);
        ASSERT_EQ(f.List1.listCount(), 2);

        fill(f, "太郎", "西暦", "1990", "1", "1");
        driver.expectBox(7, "同じ名前で既に登録されていますが、宜しいですか？");
        driver.click(f.cmdInsert);
        EXPECT_EQ(f.List1.listCount(), 2) << "No leaves the register as it was";

        // Replacing 太郎 keeping his name asks nothing; the era date comes back.
        driver.selectItem(f.List1, 0);
        EXPECT_EQ(f.reki_cmb.text(), "平成");
        EXPECT_EQ(f.TxtBirth(0).text(), "12");
        ASSERT_TRUE(f.cmdUpdate.enabled());
        f.TxtBirth(2).setText("");
        driver.type(f.TxtBirth(2), "5");
        driver.click(f.cmdUpdate);
        EXPECT_FALSE(f.cmdUpdate.enabled());

        driver.selectItem(f.List1, 1);
        driver.click(f.cmdDel);
        EXPECT_EQ(f.List1.listCount(), 1);
        driver.click(f.btn2);
    }
    const std::vector<Member> members = stored();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].no, "000001");
    EXPECT_EQ(members[0].name, "太郎");
    EXPECT_EQ(members[0].sex, "2");
    EXPECT_EQ(members[0].reki, "1");
    EXPECT_EQ(members[0].y, 2000);
    EXPECT_EQ(members[0].m, 3);
    EXPECT_EQ(members[0].d, 5);
}

TEST_F(KojinEditorTest, ReplacingWithAnotherMembersNameAsksFirst) {
    frmKojin f;
    f.hensyu(1);
    f.show();
    fill(f, "太郎", "西暦", "1980", "5", "5");
    driver.click(f.cmdInsert);
    fill(f, "花子", "西暦", "1985", "2", "28");
    driver.click(f.cmdInsert);
    for (std::int16_t answer : {7, 6}) {
        driver.selectItem(f.List1, 1);
        f.Text1.setText("");
        driver.type(f.Text1, "太郎");
        driver.expectBox(answer, "同じ名前で既に登録されていますが、宜しいですか？");
        driver.click(f.cmdUpdate);
    }
    driver.click(f.btn2);
    const std::vector<Member> members = stored();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1].name, "太郎") << "Yes replaces it";
    EXPECT_EQ(members[1].y, 1985);
}

// A window of another part that lists members hears each change.
class Listener : public forms::Form, public IKojinNotify, public shell::IKeyget {
  public:
    Listener() : Form("frmListener") {}
    std::string Keyget() const override { return name(); }
    void KojinNotify(std::int16_t& Shori, std::string& Namae, std::string& No) override {
        heard.push_back(std::to_string(Shori) + " " + Namae + " " + No);
    }
    std::vector<std::string> heard;
};

TEST_F(KojinEditorTest, EachChangeIsHeardWithTheNameAndNumberItConcerns) {
    Listener listener;
    listener.show();
    gKojinNotify().Add(listener);
    {
        frmKojin f;
        f.hensyu(1);
        f.show();
        fill(f, "太郎", "令和", "2", "5", "1");
        driver.click(f.cmdInsert);
        fill(f, "花子", "西暦", "1985", "2", "28");
        driver.click(f.cmdInsert);
        driver.selectItem(f.List1, 0);
        EXPECT_EQ(f.reki_cmb.text(), "令和");
        f.Text1.setText("");
        driver.type(f.Text1, "次郎");
        driver.click(f.cmdUpdate);
        driver.selectItem(f.List1, 1);
        driver.click(f.cmdDel);
        driver.click(f.btn2);
    }
    gKojinNotify().Remove(listener.Keyget());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"2 太郎 000001", "2 花子 000002",
                                                        "3 次郎 000001", "4 花子 000002"}));
}

// After a failure the user has been told of, the register is closed and the
// editor goes with it instead of working on without its file.
TEST_F(KojinEditorTest, AFailureThatClosesTheRegisterClosesTheEditor) {
    {
        frmKojin f;
        f.hensyu(1);
        f.show();
        fill(f, "太郎", "西暦", "1980", "5", "5");
        driver.click(f.cmdInsert);
        driver.click(f.btn2);
    }
    {
        frmKojin f;
        f.hensyu(1);
        f.show();
        // The file breaks while the editor is open: its next write fails
        // with no key at fault.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(KojinFilePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refuse BEFORE INSERT ON btr_rec"
                               " BEGIN INSERT INTO gone VALUES (1); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        fill(f, "花子", "西暦", "1985", "2", "28");
        driver.expectBox(1, "Write");
        driver.click(f.cmdInsert);
        EXPECT_FALSE(f.loaded());
        EXPECT_EQ(gKojinState, data::kStateClosed);
    }
    EXPECT_EQ(stored().size(), 1u);

    // A register that is no record file fails at the open: the editor closes
    // as soon as it is up.
    CloseKojin();
    gKojinState = 0;
    std::ofstream(KojinFilePath(), std::ios::binary | std::ios::trunc) << std::string(512, 'x');
    frmKojin f;
    f.hensyu(1);
    driver.expectBox(1, "Open");
    f.show();
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(gKojinState, data::kStateClosed);
}

// Another program keeps the register locked past the long wait: the add
// is refused with one message, the editor stays, and once that program is
// done the same add goes through.
TEST_F(KojinEditorTest, ARegisterLockedElsewhereIsToldOnceAndTheEditorStays) {
    OpenKojin();
    gKojinName = "最初";
    AddKojinRec();
    ASSERT_EQ(data::gBtrStat, 0);
    CloseKojin();
    utiltest::RegisterHolder other;
    btr::setBusyTimeoutMs(300);
    struct Restore {
        ~Restore() { btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs); }
    } restore;
    frmKojin f;
    f.hensyu(1);
    f.show();
    ASSERT_EQ(f.List1.listCount(), 1);
    ASSERT_TRUE(other.lock());
    fill(f, "太郎", "西暦", "1980", "5", "5");
    driver.expectBox(1, "他のプログラムが使用中");
    driver.click(f.cmdInsert);
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    ASSERT_TRUE(f.loaded());
    EXPECT_EQ(gKojinState, data::kStateOpen);
    EXPECT_EQ(f.List1.listCount(), 1);
    EXPECT_EQ(f.Text1.text(), "太郎") << "what was typed is kept for another try";

    ASSERT_TRUE(other.release());
    EXPECT_EQ(other.finish(), 0);
    driver.click(f.cmdInsert);
    EXPECT_EQ(f.List1.listCount(), 2);
    driver.click(f.btn2);
    const std::vector<Member> members = stored();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members.back().no, "500001");
    EXPECT_EQ(members.back().name, "太郎");
}

}  // namespace
