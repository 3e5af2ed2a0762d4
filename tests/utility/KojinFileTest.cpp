// The household register file: numbering, creation on the first member, the
// bytes that belong to the other programs, and names cut at 20 bytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Cp932.h"
#include "platform/records/RecordManager.h"
#include "tests/utility/UtilityFixture.h"

namespace {

using namespace utility;

class KojinFileTest : public utiltest::UtilityTest {
  protected:
    void add(const std::string& name) {
        const std::string no = NextKojinNo();
        gKojinNo = no;
        gKojinName = name;
        gKojinSex = "2";
        gKojinYear = 1980;
        gKojinMonth = 5;
        gKojinDay = 5;
        gKojinReki = "0";
        gKojinKey = no;
        gKojinKeyNo = 0;
        InsertKojinRec();
        ASSERT_EQ(data::gBtrStat, 0) << name;
    }
    void remove(const std::string& no) {
        gKojinKeyNo = 0;
        gKojinKey = no;
        ReadEqKojin();
        ASSERT_EQ(data::gBtrStat, 0) << no;
        DeleteKojinRec();
        ASSERT_EQ(data::gBtrStat, 0) << no;
    }
    std::vector<std::string> numbers() {
        std::vector<std::string> out;
        gKojinKeyNo = 0;
        gKojinKey = "";
        for (ReadFstKojin(); data::gBtrStat == 0; ReadNxtKojin()) out.push_back(gKojinNo);
        return out;
    }
    // The stored record as the other programs see it.
    std::array<std::uint8_t, kojin_rec::kLength> raw(const std::string& no) {
        btr::PosBlock pos;
        btr::KeyBuf key;
        key.clear();
        const std::string path = KojinFilePath();
        key.set(path.data(), path.size());
        std::uint32_t len = 5;
        std::uint8_t owner[6] = {'w', 'i', 'r', 'k', 0, 0};
        EXPECT_EQ(btr::BTRV(btr::kOpOpen, pos, owner, len, key, 0, 0), 0);
        std::array<std::uint8_t, kojin_rec::kLength> rec{};
        key.clear();
        key.set(no.data(), no.size());
        len = kojin_rec::kLength;
        EXPECT_EQ(btr::BTRV(btr::kOpGetEqual, pos, rec.data(), len, key, 0, 0), 0);
        return rec;
    }
};

TEST_F(KojinFileTest, AnAbsentRegisterReadsAsEmptyAndTheFirstMemberCreatesIt) {
    OpenKojin();
    EXPECT_EQ(gKojinState, data::kStateAbsent);
    ReadFstKojin();
    EXPECT_EQ(data::gBtrStat, btr::kEndOfFile);
    EXPECT_EQ(NextKojinNo(), "000001");
    EXPECT_FALSE(std::filesystem::exists(KojinFilePath()));
    add("山田太郎");
    EXPECT_EQ(gKojinState, data::kStateOpen);
    EXPECT_TRUE(std::filesystem::exists(KojinFilePath()));
    EXPECT_EQ(numbers(), std::vector<std::string>{"000001"});
}

TEST_F(KojinFileTest, OnlyTheLastNumberIsReusedAfterADeletion) {
    struct Case {
        const char* what;
        const char* deleted;
        const char* next;
    };
    const Case cases[] = {{"the last member", "000005", "000005"},
                          {"a member in the middle", "000003", "000006"}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(KojinFilePath());
        CloseKojin();
        gKojinState = 0;
        OpenKojin();
        for (int i = 1; i <= 5; ++i) add("人" + std::to_string(i));
        remove(c.deleted);
        EXPECT_EQ(NextKojinNo(), c.next) << c.what;
        CloseKojin();
    }
}

TEST_F(KojinFileTest, AFileMadeByAnotherProgramMeanwhileStillReceivesTheMember) {
    OpenKojin();
    ASSERT_EQ(gKojinState, data::kStateAbsent);
    // Another program of the suite creates the register while ours shows it empty.
    CreateKojinFile();
    ASSERT_EQ(data::gBtrStat, 0);
    gKojinState = data::kStateAbsent;
    add("佐藤花子");
    EXPECT_EQ(gKojinExists, -1);
    EXPECT_EQ(numbers(), std::vector<std::string>{"000001"});
    EXPECT_EQ(gKojinName, "佐藤花子");
}

// Every core kept busy by a spinning process while the object lives, as on
// a loaded machine, where the writers' turns at the lock come late and long.
class BusyCores {
  public:
    BusyCores() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that crashed
                volatile unsigned long spin = 0;
                for (;;) spin = spin + 1;
            }
            if (pid > 0) spinners_.push_back(pid);
        }
    }
    ~BusyCores() {
        for (const pid_t pid : spinners_) ::kill(pid, SIGKILL);
        for (const pid_t pid : spinners_) ::waitpid(pid, nullptr, 0);
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

  private:
    std::vector<pid_t> spinners_;
};

// Several programs adding members at the same moment on a machine with
// every core busy, round after round: every member is kept, each under a
// number of its own, with the fields it was given.
TEST_F(KojinFileTest, MembersAddedByManyProgramsAtOnceAreAllKept) {
    constexpr int kPrograms = 8, kEach = 100, kRounds = 3;
    const BusyCores busy;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove(KojinFilePath());
        gKojinState = data::kStateClosed;
        OpenKojin();
        add("最初");
        CloseKojin();  // a forked program must not share this one's connection
        std::vector<pid_t> programs;
        for (int p = 0; p < kPrograms; ++p) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                gKojinState = data::kStateClosed;
                OpenKojin();
                for (int i = 0; i < kEach; ++i) {
                    // Programs come and go while the others write: each
                    // opening settles what it finds beside the register.
                    if (i % 10 == 5) {
                        CloseKojin();
                        OpenKojin();
                    }
                    gKojinName = "人" + std::to_string(p) + "-" + std::to_string(i);
                    gKojinSex = "1";
                    gKojinYear = 1970;
                    gKojinMonth = 1;
                    gKojinDay = 2;
                    gKojinReki = "0";
                    AddKojinRec();
                    // The status that stopped it, for the report below.
                    if (data::gBtrStat != 0) ::_exit(data::gBtrStat);
                }
                CloseKojin();
                ::_exit(0);
            }
            programs.push_back(pid);
        }
        for (const pid_t pid : programs) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the status of a failed add";
        }
        gKojinState = data::kStateClosed;
        OpenKojin();
        const std::vector<std::string> stored = numbers();
        ASSERT_EQ(stored.size(), std::size_t{1 + kPrograms * kEach});
        EXPECT_EQ(stored.back(), KojinNumberText(1 + kPrograms * kEach));
        std::set<std::string> names;
        gKojinKeyNo = 0;
        gKojinKey = "";
        for (ReadFstKojin(); data::gBtrStat == 0; ReadNxtKojin()) {
            names.insert(gKojinName);
            EXPECT_EQ(gKojinSex, gKojinName == "最初" ? "2" : "1") << gKojinNo;
        }
        EXPECT_EQ(names.size(), std::size_t{1 + kPrograms * kEach});
        CloseKojin();
        // Nothing of a writer's was taken for a stray journal and moved away.
        for (const auto& entry : std::filesystem::directory_iterator(gDataPath + gComPath))
            EXPECT_EQ(entry.path().filename().string().find("stray"), std::string::npos)
                << entry.path();
    }
}

// Another program writing the register for longer than a moment: an add
// waits until it is done and numbers its member after the other's.
TEST_F(KojinFileTest, AnAddWaitsForAnotherProgramsLongWrite) {
    OpenKojin();
    add("最初");
    CloseKojin();
    utiltest::RegisterHolder other(/*holdMs=*/4000);
    gKojinState = data::kStateClosed;
    OpenKojin();
    ASSERT_TRUE(other.lock());
    gKojinName = "後から";
    AddKojinRec();
    EXPECT_EQ(data::gBtrStat, 0);
    EXPECT_EQ(gKojinNo, "500001");
    EXPECT_EQ(other.finish(), 0);
    EXPECT_EQ(numbers(), (std::vector<std::string>{"000001", "500000", "500001"}));
}

TEST_F(KojinFileTest, AnUpdateKeepsTheBytesOfTheOtherPrograms) {
    OpenKojin();
    add("山田太郎");
    {
        // The cooking program keeps its own data behind the fields.
        btr::PosBlock pos;
        btr::KeyBuf key;
        const std::string path = KojinFilePath();
        key.set(path.data(), path.size());
        std::uint32_t len = 5;
        std::uint8_t owner[6] = {'w', 'i', 'r', 'k', 0, 0};
        ASSERT_EQ(btr::BTRV(btr::kOpOpen, pos, owner, len, key, 0, 0), 0);
        std::array<std::uint8_t, kojin_rec::kLength> rec{};
        key.clear();
        key.set("000001", 6);
        len = kojin_rec::kLength;
        ASSERT_EQ(btr::BTRV(btr::kOpGetEqual, pos, rec.data(), len, key, 0, 0), 0);
        for (int i = kojin_rec::kReserved; i < kojin_rec::kLength; ++i) rec[i] = 0x5A;
        ASSERT_EQ(btr::BTRV(btr::kOpUpdate, pos, rec.data(), len, key, 0, 0), 0);
    }
    gKojinKeyNo = 0;
    gKojinKey = "000001";
    ReadEqKojin();
    ASSERT_EQ(data::gBtrStat, 0);
    gKojinName = "山田次郎";
    gKojinKeyNo = 0;
    UpdateKojinRec();
    ASSERT_EQ(data::gBtrStat, 0);
    const auto rec = raw("000001");
    for (int i = kojin_rec::kReserved; i < kojin_rec::kLength; ++i) EXPECT_EQ(rec[i], 0x5A) << i;
    const auto* name = reinterpret_cast<const char*>(rec.data()) + kojin_rec::kName;
    EXPECT_EQ(rt::fromCp932(std::string(name, kojin_rec::kNameLen)), "山田次郎            ");
}

TEST_F(KojinFileTest, ANameIsCutAtTwentyBytesOnACharacterBoundary) {
    struct Case {
        const char* what;
        std::string typed;
        std::string stored;
    };
    const Case cases[] = {
        {"eleven double-byte characters", "あいうえおかきくけこさ", "あいうえおかきくけこ"},
        {"a cut through the tenth character", "Aあいうえおかきくけこ", "Aあいうえおかきくけ"},
        {"exactly twenty bytes", "12345678901234567890", "12345678901234567890"},
    };
    OpenKojin();
    for (const Case& c : cases) add(c.typed);
    const std::vector<std::string> nos = numbers();
    ASSERT_EQ(nos.size(), 3u);
    for (std::size_t i = 0; i < nos.size(); ++i) {
        gKojinKeyNo = 0;
        gKojinKey = nos[i];
        ReadEqKojin();
        EXPECT_EQ(gKojinName, cases[i].stored) << cases[i].what;
    }
}

}  // namespace
