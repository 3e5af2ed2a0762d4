// The safe keeper's holdings and the password gate in front of them, on
// files the tests write in the suite's shared folder as the safe-deposit
// register program would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "accounts/basKinkoban.h"
#include "accounts/basNuberaPass.h"
#include "data/basFileCreate.h"
#include "platform/base/Bytes.h"
#include "shell/basMain.h"
#include "shell/basString.h"
#include "shell/frmPassword.h"
#include "tests/accounts/SafeKeeperFiles.h"
#include "tests/data/LedgerFixture.h"
#include "tests/support/sys/RecordingBus.h"

namespace {

using namespace accounts;

class KinkobanTest : public datatest::LedgerTest {
  protected:
    // The base fixture has already made root_, so the folder behind gNubPath can be created inside
    // it. Tests write there through shared(), while the code under test reaches the same folder
    // through gNubPath.
    KinkobanTest() {
        sys::setBus(&bus);
        shell::gNubPath = "nub\\";
        std::filesystem::create_directories(root_ + "/nub");
    }
    // Closes both files whatever state the test left them in, then puts back the lock timeout that
    // the busy test sets to 0. The bus is detached here because the member it points to is
    // destroyed right after this body.
    ~KinkobanTest() override {
        CloseKabu();
        CloseMina();
        btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
        sys::setBus(nullptr);
    }

    std::string shared(const std::string& name) const { return root_ + "/nub/" + name; }

    static void writeFile(std::string name, uint16_t length,
                          const std::vector<std::vector<uint8_t>>& records) {
        safekeeper::writeFile(name, length, records);
    }
    static std::vector<uint8_t> holding(int16_t key, const std::string& name, int32_t a,
                                        int32_t b) {
        return safekeeper::holding(key, name, a, b);
    }
    static void writeMina(const std::string& pass, char flag) { safekeeper::writeMina(pass, flag); }
    // Plain text instead of a record file: opening it must give kNotOurFile rather than an empty
    // list of records.
    void writeForeign(const std::string& name) {
        std::ofstream(shared(name), std::ios::binary) << "an older record manager's pages";
    }

    sys::RecordingBus bus;
};

// The records are written with keys 2, 1, 3 and must come back as 1, 2, 3. Each value is the
// product of the two numbers, such as 3000 × 200 = 600000.
TEST_F(KinkobanTest, HoldingsComeInKeyOrderWithTheirValues) {
    writeFile("kabu.dat", kabu_rec::kLength,
              {holding(2, "東京電力", 1200, 100), holding(1, "トヨタ自動車", 3000, 200),
               holding(3, "大きすぎる銘柄", 70000, 70000)});
    const std::vector<KabuHolding> h = ReadKabuHoldings();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(rt::Trim(h[0].name), "トヨタ自動車");
    // The name keeps the padding of its 40-byte field. Its six characters take 12 bytes there, so
    // 28 blanks follow the trimmed text.
    EXPECT_EQ(h[0].name.size(), rt::Trim(h[0].name).size() + 40 - 12);
    EXPECT_EQ(h[0].value, 600000);
    EXPECT_EQ(rt::Trim(h[1].name), "東京電力");
    EXPECT_EQ(h[1].value, 120000);
    // 70000 × 70000 is 4,900,000,000, which is held at the largest 32-bit value instead of
    // wrapping.
    EXPECT_EQ(h[2].value, 2147483647) << "a product beyond 32 bits";
    EXPECT_EQ(data::gFileState[data::kFileMinaKabu], data::kStateClosed);
}

// The cases build on each other without cleanup. The missing folder has to come last, because
// gNubPath stays changed until the next test's constructor sets it again.
TEST_F(KinkobanTest, NoHoldingsWithoutAReadableFile) {
    const struct {
        const char* what;
        std::function<void()> make;
        int16_t openStatus;
    } cases[] = {
        {"no file", [] {}, btr::kFileNotFound},
        {"another manager's file", [this] { writeForeign("kabu.dat"); }, btr::kNotOurFile},
        {"no folder", [] { shell::gNubPath = "gone\\"; }, btr::kFolderNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        OpenKabu();
        EXPECT_EQ(data::gBtrStat, c.openStatus);
        // A read after the failed open must report an error too, not leave a status of 0 that
        // would pass for a record.
        ReadFstKabu();
        EXPECT_NE(data::gBtrStat, 0);
        CloseKabu();
        EXPECT_EQ(data::gFileState[data::kFileMinaKabu], data::kStateClosed);
        EXPECT_TRUE(ReadKabuHoldings().empty());
    }
}

TEST_F(KinkobanTest, GateAsksOnlyWhenTheFlagIsSet) {
    const struct {
        const char* what;
        std::function<void()> make;
        bool asks;
    } cases[] = {
        {"no shared file", [] {}, false},
        {"flag 0", [this] { writeMina("abcd", '0'); }, false},
        {"flag blank", [this] { writeMina("abcd", ' '); }, false},
        {"no record", [this] { writeFile("Mina.dat", mina_rec::kLength, {}); }, false},
        {"another manager's file", [this] { writeForeign("Mina.dat"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts without the file; removing one that does not exist is no error.
        std::filesystem::remove(shared("Mina.dat"));
        c.make();
        // A result of 0 lets the caller through. The file must also be closed again on each of
        // these paths, including the one where it could not be read.
        EXPECT_EQ(FncKinkobanPass(), 0);
        EXPECT_FALSE(shell::PasswordPrompt().loaded());
        EXPECT_EQ(data::gFileState[data::kFileMinaKabu], data::kStateClosed);
    }
    EXPECT_TRUE(driver.shownBoxes().empty());
}

TEST_F(KinkobanTest, TheRightPasswordOpensAndCancelKeepsLocked) {
    writeMina("ab", '1');  // padded with blanks
    const struct {
        const char* what;
        std::function<void(forms::Form&)> answer;
        int16_t result;
    } cases[] = {
        {"right password",
         [this](forms::Form&) {
             shell::frmPassword& p = shell::PasswordPrompt();
             EXPECT_EQ(p.NameLbl(1).caption(), "「roz」");
             driver.type(p.Text1, "ab");
             driver.click(p.btn_ok);
         },
         0},
        {"cancelled", [this](forms::Form&) { driver.click(shell::PasswordPrompt().btn_cancel); },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The message and the answer are queued before the call, since FncKinkobanPass returns
        // only after the modal prompt has been answered.
        driver.expectBox(forms::kOK, "rozにパスワードが設定されています。");
        driver.onModal(shell::PasswordPrompt(), c.answer);
        EXPECT_EQ(FncKinkobanPass(), c.result);
        EXPECT_FALSE(shell::PasswordPrompt().loaded());
        EXPECT_EQ(data::gFileState[data::kFileMinaKabu], data::kStateClosed);
    }
}

TEST_F(KinkobanTest, ABusyManagerIsAskedAGivenNumberOfTimes) {
    writeMina("abcd", '1');
    // With no waiting time each attempt on the locked file fails at once, so the test does not sit
    // through the default timeout.
    btr::setBusyTimeoutMs(0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(shared("Mina.dat").c_str(), &other), SQLITE_OK);
    // A second connection holds the file exclusively, which makes OpenMina see kBusy until its
    // attempts run out and the program ends with code 1.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    driver.expectBox(forms::kOK, "Open  ぬべら");
    EXPECT_EQ(driver.endsProgram([] { OpenMina(); }), 1);
    EXPECT_EQ(data::gBtrStat, btr::kBusy);
    EXPECT_NE(data::gFileState[data::kFileMinaKabu], data::kStateOpen);
    // The lock is released before the fixture's destructor closes the files.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

}  // namespace
