#include "platform/ini/FilesRead.h"
#include "platform/ini/Ini.h"
#include "platform/ini/LockWait.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "platform/base/Cp932.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class IniFile : public ::testing::Test {
  protected:
    testsupport::TempFolder temp{"ini"};
    fs::path dir = temp.dir();
    std::string file = (dir / "suitou.ini").string();

    // Writes raw bytes (already code page 932) as the file.
    void put(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    std::string bytes() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string read(const char* section, const char* key, const char* def = "DEF",
                     int size = 256) {
        return ini::ReadIniStr(section, key, def, size, file);
    }
};

TEST_F(IniFile, ReadingValuesAndDefaults) {
    put(
        rt::toCp932("[Top]\nA=1\n[ｵﾌﾟｼｮﾝ]\r\n電卓=0\r\n"
                    "  Key  =  spaced value  \r\nQ=\"quoted \"\r\nS=' x '\r\nE=\r\n"
                    "T=a=b\r\nbroken line\r\nU=\"only one\r\n[ﾃｽﾄ]\r\n電卓=9\r\n"
                    "[top]\r\nA=second\r\n"));
    const struct {
        const char* section;
        const char* key;
        const char* want;
    } cases[] = {
        {"Top", "A", "1"},
        {"TOP", "a", "1"},  // ASCII names ignore case; first section wins
        {"ｵﾌﾟｼｮﾝ", "電卓", "0"},
        {"ﾃｽﾄ", "電卓", "9"},
        {"ｵﾌﾟｼｮﾝ", "KEY", "spaced value"},
        {"ｵﾌﾟｼｮﾝ", "Q", "quoted "},  // one pair of quotes removed
        {"ｵﾌﾟｼｮﾝ", "S", " x "},
        {"ｵﾌﾟｼｮﾝ", "E", ""},  // empty value is not the default
        {"ｵﾌﾟｼｮﾝ", "T", "a=b"},
        {"ｵﾌﾟｼｮﾝ", "U", "\"only one"},
        {"ｵﾌﾟｼｮﾝ", "broken line", "DEF"},
        {"ｵﾌﾟｼｮﾝ", "A", "DEF"},     // key of another section
        {"ｵﾌﾟｼｮﾏ", "電卓", "DEF"},  // differs in one half-width katakana byte
        {"Missing", "A", "DEF"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.section, c.key), c.want) << c.section << c.key;
    EXPECT_EQ(ini::ReadIniStr("x", "y", "def  ", 256, (dir / "none.ini").string()), "def");
    EXPECT_EQ(ini::ReadIniStr("x", "y", "", 256, (dir / "none.ini").string()), "");
}

// ア (0x83 0x41) and ャ (0x83 0x61) differ only in a trail byte that looks like
// an ASCII letter: case folding must not make them equal.
TEST_F(IniFile, TrailBytesAreNeverCaseFolded) {
    put(rt::toCp932("[ア]\r\nk=1\r\n[ャ]\r\nk=2\r\n"));
    EXPECT_EQ(read("ャ", "k"), "2");
    EXPECT_EQ(read("ア", "K"), "1");
}

TEST_F(IniFile, ResultsAreCutToSizeMinusOneAtACharacterBoundary) {
    put("[s]\r\nlong=" + std::string(300, 'x') + "\r\n" + rt::toCp932("jp=家計簿\r\n"));
    EXPECT_EQ(read("s", "long", "", 256).size(), 255u);
    EXPECT_EQ(read("s", "jp", "", 7), "家計簿");
    EXPECT_EQ(read("s", "jp", "", 6), "家計");  // 5 bytes allowed: 計 is not split
    EXPECT_EQ(read("s", "jp", "", 1), "");
    EXPECT_EQ(read("s", "none", "家計簿", 4), "家");
}

TEST_F(IniFile, IntegersSkipBlanksAndClampTo16Bits) {
    put("[s]\r\na= 12\r\nb=-7x\r\nc=abc\r\nd=\r\ne=99999\r\nf=-99999\r\ng=\"42\"\r\n");
    const struct {
        const char* key;
        int want;
    } cases[] = {{"a", 12},    {"b", -7},     {"c", 0},  {"d", 0},
                 {"e", 32767}, {"f", -32768}, {"g", 42}, {"missing", 5}};
    for (const auto& c : cases) EXPECT_EQ(ini::ReadIniInt("s", c.key, 5, file), c.want) << c.key;
    EXPECT_EQ(ini::ReadIniInt("s", "missing", 70000, file), 32767);
}

TEST_F(IniFile, WritingCreatesFileSectionAndKeyInCp932WithCrLf) {
    ASSERT_TRUE(ini::WriteIniStr("ｵﾌﾟｼｮﾝ", "電卓", "1", file));
    ASSERT_TRUE(ini::WriteIniStr("ｵﾌﾟｼｮﾝ", "税率", "5", file));
    ASSERT_TRUE(ini::WriteIniStr("出納帳", "表示", "0", file));
    EXPECT_EQ(bytes(), rt::toCp932("[ｵﾌﾟｼｮﾝ]\r\n電卓=1\r\n税率=5\r\n[出納帳]\r\n表示=0\r\n"));
    EXPECT_EQ(read("ｵﾌﾟｼｮﾝ", "電卓"), "1");
}

TEST_F(IniFile, RewriteReplacesInPlaceAndKeepsOtherLines) {
    put("; comment\n[A]\nx=1\ny=2\n\n[B]\nz=3\nodd line\n");
    ASSERT_TRUE(ini::WriteIniStr("a", "X", "one", file));
    ASSERT_TRUE(ini::WriteIniStr("A", "w", "new", file));
    ASSERT_TRUE(ini::WriteIniStr("B", "z", "", file));
    EXPECT_EQ(bytes(),
              "; comment\r\n[A]\r\nx=one\r\ny=2\r\nw=new\r\n\r\n[B]\r\nz=\r\nodd line\r\n");
    EXPECT_EQ(read("B", "z"), "");
    // nothing but the file itself is left in the folder
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
}

// Every write replaces the file by a new one, so its inode tells whether a
// write that changes no byte left the file alone.
TEST_F(IniFile, OnlyAWriteThatChangesTheBytesReplacesTheFile) {
    const struct {
        const char* what;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        bool replaced;
    } cases[] = {
        {"same value", "[s]\r\nk=1\r\n", "s", "k", "1", false},
        {"same value, names in other case", "[s]\r\nk=1\r\n", "S", "K", "1", false},
        {"new value", "[s]\r\nk=1\r\n", "s", "k", "2", true},
        {"new key", "[s]\r\nk=1\r\n", "s", "j", "1", true},
        {"same value, blank before it", "[s]\r\nk= 1\r\n", "s", "k", "1", true},
        {"same value, bare line feeds", "[s]\nk=1\n", "s", "k", "1", true},
    };
    for (const auto& c : cases) {
        put(c.before);
        struct ::stat old {};
        ASSERT_EQ(::stat(file.c_str(), &old), 0);
        ASSERT_TRUE(ini::WriteIniStr(c.section, c.key, c.value, file)) << c.what;
        struct ::stat now {};
        ASSERT_EQ(::stat(file.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino != old.st_ino, c.replaced) << c.what;
        EXPECT_EQ(read(c.section, c.key), c.value) << c.what;
    }
}

// A window writes back the options it has just read on every load and close;
// while another program is writing in the folder, such a write must not wait
// for it, and a write that changes the file still does.
TEST_F(IniFile, AWriteOfWhatTheFileHoldsWaitsForNoOtherWriter) {
    put("[s]\r\nk=1\r\n");
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);  // the other program's turn
    auto same =
        std::async(std::launch::async, [&] { return ini::WriteIniStr("s", "K", "1", file); });
    auto changed =
        std::async(std::launch::async, [&] { return ini::WriteIniStr("s", "k", "2", file); });
    const std::future_status sameEnded = same.wait_for(std::chrono::seconds(60));
    const std::future_status changedEnded = changed.wait_for(std::chrono::milliseconds(0));
    ::close(folder);  // the other program is done
    EXPECT_EQ(sameEnded, std::future_status::ready);
    EXPECT_EQ(changedEnded, std::future_status::timeout);
    EXPECT_TRUE(same.get());
    EXPECT_TRUE(changed.get());
    EXPECT_EQ(read("s", "k"), "2");
}

// Another program that holds the folder's writer lock until the pipe it reads
// is closed; its pid and that pipe's end.
std::pair<pid_t, int> HoldFolderLock(const fs::path& dir) {
    int held[2], done[2];
    if (::pipe(held) != 0 || ::pipe(done) != 0) return {-1, -1};
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(held[0]);
        ::close(done[1]);
        const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (folder < 0 || ::flock(folder, LOCK_EX) != 0) ::_exit(1);
        char c = 'h';
        if (::write(held[1], &c, 1) != 1) ::_exit(1);
        while (::read(done[0], &c, 1) > 0) {
        }
        ::_exit(0);  // the lock goes with the process
    }
    ::close(held[1]);
    ::close(done[0]);
    char c = 0;
    const bool took = holder > 0 && ::read(held[0], &c, 1) == 1;
    ::close(held[0]);
    if (!took) {
        ::close(done[1]);
        return {-1, -1};
    }
    return {holder, done[1]};
}

bool LetGo(std::pair<pid_t, int> holder) {
    ::close(holder.second);
    int status = 0;
    return ::waitpid(holder.first, &status, 0) == holder.first && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Another program (a backup tool, a copy of the suite's program that hangs)
// holds the folder's writer lock. A write waits for it only so long, then
// fails and leaves the file as it was; the writes after it fail without a
// wait of their own while the lock stays held, and go ahead once it is let go.
// A lock let go during the wait is taken.
TEST_F(IniFile, AWriterLockHeldByAnotherProgramFailsTheWriteAfterTheWait) {
    put("[s]\r\nk=1\r\n");
    const auto holder = HoldFolderLock(dir);
    ASSERT_GT(holder.first, 0) << "the other program never took the lock";
    ini::setLockWaitMs(50);
    EXPECT_FALSE(ini::WriteIniStr("s", "k", "2", file));
    EXPECT_EQ(bytes(), "[s]\r\nk=1\r\n");
    EXPECT_TRUE(ini::WriteIniStr("s", "k", "1", file)) << "a write of what the file holds";
    ini::setLockWaitMs(ini::kDefaultLockWaitMs);
    auto again =
        std::async(std::launch::async, [&] { return ini::WriteIniStr("s", "j", "2", file); });
    EXPECT_EQ(again.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "a second full wait for a lock already waited out";
    EXPECT_FALSE(again.get());
    EXPECT_TRUE(LetGo(holder));
    EXPECT_TRUE(ini::WriteIniStr("s", "k", "3", file));
    EXPECT_EQ(read("s", "k"), "3");

    const auto second = HoldFolderLock(dir);
    ASSERT_GT(second.first, 0);
    auto write =
        std::async(std::launch::async, [&] { return ini::WriteIniStr("s", "k", "4", file); });
    EXPECT_TRUE(LetGo(second));
    EXPECT_TRUE(write.get());
    EXPECT_EQ(read("s", "k"), "4");
}

TEST_F(IniFile, NamesAndPathsIgnoreLetterCaseAndBackslashes) {
    put("[s]\r\nk=v\r\n");
    std::string other = (dir / "SUITOU.INI").string();
    EXPECT_EQ(ini::ReadIniStr("s", "k", "", 256, other), "v");
    std::string backslashed = file;
    backslashed.replace(backslashed.rfind('/'), 1, "\\");
    ASSERT_TRUE(ini::WriteIniStr("s", "k", "w", backslashed));
    EXPECT_EQ(read("s", "k"), "w");
}

TEST_F(IniFile, ValuesCannotForgeLines) {
    ASSERT_TRUE(ini::WriteIniStr("s", "k", "a\r\n[t]\r\nj=1", file));
    EXPECT_EQ(read("t", "j"), "DEF");
}

TEST_F(IniFile, BytesOutsideTheCodePageNeverCrash) {
    put("[s]\r\nk=\x81\r\nj=\xFF\xFE ok\r\n[\x82]\r\n");
    EXPECT_EQ(read("s", "k"), "");
    EXPECT_NO_FATAL_FAILURE(read("s", "j"));
    ASSERT_TRUE(ini::WriteIniStr("s", "n", "1", file));
    EXPECT_EQ(read("s", "n"), "1");
}

TEST_F(IniFile, FailedWritesAreReported) {
    EXPECT_FALSE(ini::WriteIniStr("s", "k", "v", (dir / "no" / "such" / "x.ini").string()));
    put("[s]\r\nk=1\r\n");
    if (::geteuid() != 0) {  // permissions do not bind the superuser
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(ini::WriteIniStr("s", "k", "2", file));
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_EQ(read("s", "k"), "1");
    }
}

// The ledger program and the utility program write one file at the same time:
// each write reads, changes and replaces the file, and none may drop the
// other's keys.
TEST_F(IniFile, TwoProgramsWritingAtOnceKeepEveryKey) {
    constexpr int kKeys = 150;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "w" + std::to_string(w) + "_" + std::to_string(k);
                if (!ini::WriteIniStr("共有", key, std::to_string(k), file)) ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int kept = 0;
    for (int w = 0; w < 2; ++w) {
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "w" + std::to_string(w) + "_" + std::to_string(k);
            kept += ini::ReadIniStr("共有", key, "", 256, file) == std::to_string(k);
        }
    }
    EXPECT_EQ(kept, 2 * kKeys);
}

// A writer killed between its temporary file and the rename leaves the file
// behind; the next write clears it and leaves other names alone.
TEST_F(IniFile, TemporaryFilesOfAKilledWriterGoWithTheNextWrite) {
    put("[s]\r\nk=1\r\n");
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"suitou.ini.tmp4242_0", true},
        {"suitou.ini.tmp17_12", true},
        {"suitou.ini.tmpnote", false},  // not a name our writes make
        {"suitou.ini.tmp12_", false},
        {"other.ini.tmp4242_0", false},  // another file's, removed by its own writes
        {"suitou.ini.bak", false},
    };
    for (const auto& c : cases) std::ofstream(dir / c.name) << "[s]\r\nk=half";
    ASSERT_TRUE(ini::WriteIniStr("s", "k", "2", file));
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_EQ(read("s", "k"), "2");
}

// Another program, a second copy or the user's editor changes the file between
// two reads; the second read must see the change, however little of the
// file's stamp it moved.
TEST_F(IniFile, AFileChangedBetweenTwoReadsIsReadAnew) {
    const auto stampOfFile = [&] {
        struct ::stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        return st;
    };
    // Same length, same inode, the modification time set back as it was.
    const auto rewriteInPlace = [&](const std::string& bytes) {
        const struct ::stat old = stampOfFile();
        put(bytes);
        const timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    const struct {
        const char* what;
        bool settled;  // the file's last change lies behind the first read
        std::function<void()> change;
        const char* want;
    } cases[] = {
        {"rewritten in place, time set back", true, [&] { rewriteInPlace("[s]\r\nk=2\r\n"); }, "2"},
        {"replaced by another file of the same length", true,
         [&] {
             const std::string other = file + ".new";
             std::ofstream(other, std::ios::binary) << "[s]\r\nk=3\r\n";
             fs::rename(other, file);
         },
         "3"},
        {"removed", true, [&] { fs::remove(file); }, "DEF"},
        {"written by this program", true, [&] { ini::WriteIniStr("s", "k", "4", file); }, "4"},
        // Changed again within the clock tick of its last change, which then
        // leaves every time as it was.
        {"rewritten at once", false, [&] { put("[s]\r\nk=5\r\n"); }, "5"},
    };
    for (const auto& c : cases) {
        put("[s]\r\nk=1\r\n");
        if (c.settled) {
            // Once the file's last change lies far enough behind, a read
            // comes from what the reads before it parsed.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (;;) {
                ASSERT_EQ(read("s", "k"), "1") << c.what;
                const std::uint64_t before = ini::filesRead();
                ASSERT_EQ(read("s", "k"), "1") << c.what;
                if (ini::filesRead() == before) break;
                ASSERT_LT(std::chrono::steady_clock::now(), deadline) << c.what;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } else {
            ASSERT_EQ(read("s", "k"), "1") << c.what;
        }
        c.change();
        EXPECT_EQ(read("s", "k"), c.want) << c.what;
        EXPECT_EQ(ini::ReadIniInt("S", "K", -1, file),
                  c.want == std::string("DEF") ? -1 : std::stoi(c.want))
            << c.what;
    }
}

// The keys of one setting read under one look come from one version of the
// file, however the other program changes it meanwhile; this program's own
// writes are still seen, and after the look every change is.
TEST_F(IniFile, ReadsUnderOneLookSeeOneVersionOfTheFile) {
    const std::string other = (dir / "other.ini").string();
    const struct {
        const char* what;
        std::function<void()> change;
        const char* underTheLook;
        const char* after;
    } cases[] = {
        {"replaced by the other program",
         [&] {
             std::ofstream(file + ".new", std::ios::binary) << "[s]\r\nk=2\r\nj=2\r\n";
             fs::rename(file + ".new", file);
         },
         "1", "2"},
        {"removed by the other program", [&] { fs::remove(file); }, "1", "DEF"},
        {"written by this program", [&] { ini::WriteIniStr("s", "k", "3", file); }, "3", "3"},
        {"another file written by this program", [&] { ini::WriteIniStr("s", "k", "4", other); },
         "1", "1"},
    };
    for (const auto& c : cases) {
        put("[s]\r\nk=1\r\nj=1\r\n");
        {
            const ini::OneLook look(file);
            ASSERT_EQ(read("s", "j"), "1") << c.what;
            c.change();
            EXPECT_EQ(read("s", "k"), c.underTheLook) << c.what;
            EXPECT_EQ(ini::ReadIniStr("s", "k", "DEF", 256, other), fs::exists(other) ? "4" : "DEF")
                << c.what;
        }
        EXPECT_EQ(read("s", "k"), c.after) << c.what;
        fs::remove(other);
    }
}

TEST_F(IniFile, WinIniStandIn) {
    ini::setWinIniPath((dir / "WIN.INI").string());
    EXPECT_EQ(ini::ReadWinIniStr("Btrieve", "Options", "none", 256), "none");
    EXPECT_TRUE(ini::WriteWinIniStr("Btrieve", "Options", "/m:64"));
    EXPECT_EQ(ini::ReadWinIniStr("btrieve", "options", "none", 256), "/m:64");
    ini::setWinIniPath("");
    EXPECT_NE(ini::winIniPath(), (dir / "WIN.INI").string());
}

}  // namespace
