// The register editor driven as the user does: additions with their checks,
// the same-name question, a replacement and a deletion, read back from the file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/WindowProtocol.h"
#include "tests/support/PlantedSql.h"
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
        testsupport::PlantedSql planted(KojinFilePath(),
                                        "CREATE TRIGGER refuse BEFORE INSERT ON btr_rec"
                                        " BEGIN INSERT INTO gone VALUES (1); END");
        ASSERT_TRUE(planted.planted());
        fill(f, "花子", "西暦", "1985", "2", "28");
        driver.expectBox(1, "Kojin.dat」は壊れているか");
        driver.click(f.cmdInsert);
        EXPECT_FALSE(f.loaded());
        EXPECT_EQ(gKojinState, data::kStateClosed);
        ASSERT_TRUE(planted.run(KojinFilePath(), "DROP TRIGGER refuse"));
    }
    EXPECT_EQ(stored().size(), 1u);

    // A register that is no record file fails at the open: the editor closes
    // as soon as it is up.
    CloseKojin();
    gKojinState = 0;
    std::ofstream(KojinFilePath(), std::ios::binary | std::ios::trunc) << std::string(512, 'x');
    frmKojin f;
    f.hensyu(1);
    driver.expectBox(1, "Kojin.dat」は壊れているか");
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

// Another program writes the register past the wait while the editor reads
// it: the read is told once as not done, and the action it was for is not
// done either, even when the register is free again by the time the message
// is answered. An editor that cannot read the whole list closes.
TEST_F(KojinEditorTest, AReadThatMeetsABusyRegisterStopsWhatItWasFor) {
    enum class At { Load, Add, Replace };
    struct Case {
        const char* what;
        At at;
    };
    btr::setBusyTimeoutMs(300);
    struct Restore {
        ~Restore() { btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs); }
    } restore;
    for (const Case& c : {Case{"the list", At::Load}, Case{"an addition", At::Add},
                          Case{"a replacement", At::Replace}}) {
        SCOPED_TRACE(c.what);
        CloseKojin();
        gKojinState = 0;
        std::filesystem::remove(KojinFilePath());
        OpenKojin();
        gKojinName = "最初";
        gKojinSex = "2";
        gKojinReki = "0";
        gKojinYear = 1970;
        gKojinMonth = 1;
        gKojinDay = 1;
        ASSERT_FALSE(AddKojinRec().failed());
        CloseKojin();

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(KojinFilePath().c_str(), &db), SQLITE_OK);
        const auto hold = [db] {
            ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        };
        const auto letGo = [db] {
            EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        };
        const std::size_t boxesBefore = driver.shownBoxes().size();
        frmKojin f;
        f.hensyu(1);
        if (c.at == At::Load) {
            hold();
            driver.expectBox(1, "他のプログラムが使用中", letGo);
            f.show();
            EXPECT_FALSE(f.loaded()) << "a list without its members is not shown as the register";
        } else {
            f.show();
            ASSERT_EQ(f.List1.listCount(), 1);
            if (c.at == At::Replace) {
                driver.selectItem(f.List1, 0);
                f.Text1.setText("");
                for (std::int16_t i = 0; i < 3; ++i) f.TxtBirth(i).setText("");
            }
            fill(f, "太郎", "西暦", "1980", "5", "5");
            hold();
            driver.expectBox(1, "他のプログラムが使用中", letGo);
            driver.click(c.at == At::Add ? f.cmdInsert : f.cmdUpdate);
            ASSERT_TRUE(f.loaded());
            EXPECT_EQ(f.List1.listCount(), 1);
            EXPECT_EQ(f.List1.list(0), "最初");
            EXPECT_EQ(f.Text1.text(), "太郎") << "what was typed is kept for another try";
            driver.click(f.btn2);
        }
        sqlite3_close(db);
        EXPECT_EQ(driver.shownBoxes().size(), boxesBefore + 1) << "told once";
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        const std::vector<Member> members = stored();
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].name, "最初");
    }
}

// A digit refused while typing is said, and what is left of the date
// (1993/2/3 of 1993/2/30) is no date the user gave: the next 追加 refuses it
// too, until the box is typed again.
TEST_F(KojinEditorTest, WhatIsLeftOfARefusedDateIsNotStored) {
    struct Case {
        const char* what;
        const char* era;
        const char* typed[3];
        int refusedBox;
        const char* again;
        int stored[3];
    };
    const Case cases[] = {
        {"day 30 of February", "西暦", {"1993", "2", "30"}, 2, "3", {1993, 2, 3}},
        {"year 65 of 昭和", "昭和", {"65", "5", "5"}, 0, "6", {1931, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseKojin();
        gKojinState = 0;
        std::filesystem::remove(KojinFilePath());
        frmKojin f;
        f.hensyu(1);
        f.show();
        driver.type(f.Text1, "太郎");
        driver.selectItem(f.reki_cmb, f.reki_cmb.findItem(c.era));
        for (std::int16_t i = 0; i < 3; ++i) {
            if (i == c.refusedBox) driver.expectBox(1, "生年月日を入力して下さい");
            driver.type(f.TxtBirth(i), c.typed[i]);
        }
        EXPECT_EQ(f.TxtBirth(static_cast<std::int16_t>(c.refusedBox)).text(), c.again);
        driver.expectBox(1, "生年月日を入力して下さい");
        driver.click(f.cmdInsert);
        EXPECT_EQ(f.List1.listCount(), 0);
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        // Typed again, the same date is the user's.
        f.TxtBirth(static_cast<std::int16_t>(c.refusedBox)).setText("");
        driver.type(f.TxtBirth(static_cast<std::int16_t>(c.refusedBox)), c.again);
        driver.click(f.cmdInsert);
        EXPECT_EQ(f.List1.listCount(), 1);
        driver.click(f.btn2);
        const std::vector<Member> members = stored();
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].y, c.stored[0]);
        EXPECT_EQ(members[0].m, c.stored[1]);
        EXPECT_EQ(members[0].d, c.stored[2]);
    }
}

}  // namespace
