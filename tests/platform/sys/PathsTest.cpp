#include "platform/sys/FileStamp.h"
#include "platform/sys/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "TempFolder.h"

// Every fsync of this test program passes here on its way to the system, so
// that a test can tell which files were brought to the disk, and whole.
namespace pathstest {
struct Synced {
    std::string path;
    off_t size = 0;
};
std::mutex gSyncedMutex;
std::vector<Synced> gSynced;
}  // namespace pathstest

extern "C" int fsync(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target);
    struct stat st {};
    if (n > 0 && ::fstat(fd, &st) == 0) {
        std::lock_guard lock(pathstest::gSyncedMutex);
        pathstest::gSynced.push_back(
            {std::string(target, static_cast<std::size_t>(n)), st.st_size});
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace pathstest {
namespace {

using systest::RootOverride;
using systest::TempFolder;

TEST(SysRoots, DataRootFollowsLedgrixRootElseHome) {
    {
        RootOverride root("/srv/ledger\\data");
        EXPECT_EQ(sys::dataRoot(), "/srv/ledger/data/");
    }
    RootOverride none("");
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(sys::dataRoot(), sys::withTrailingSlash(home));
}

TEST(SysRoots, ProgramFolderIsTheExecutablesUnlessOverridden) {
    char exe[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    EXPECT_EQ(sys::programFolder(), sys::folderPart(exe));
    sys::setProgramFolder("/opt/ledgrix");
    EXPECT_EQ(sys::programFolder(), "/opt/ledgrix/");
    sys::setProgramFolder("");
    EXPECT_EQ(sys::programFolder(), sys::folderPart(exe));
}

// An installed program finds its files in <prefix>/share/ledgrix wherever the
// prefix lies; one run from the build tree finds them beside itself.
TEST(SysRoots, ProgramFolderOfAnInstalledOrABuildTreeExecutable) {
    TempFolder tmp;
    tmp.write("usr/share/ledgrix/DirName.ini");
    tmp.write("usr/bin/ledgrix");
    tmp.write("build/apps/ledgrix/ledgrix");
    tmp.write("odd/share/ledgrix", "a file, not the folder");
    tmp.write("odd/bin/ledgrix");
    struct Case {
        std::string executableFolder;
        std::string expected;
    };
    const Case cases[] = {
        {tmp / "usr/bin/", tmp / "usr/share/ledgrix/"},
        {tmp / "usr/bin", tmp / "usr/share/ledgrix/"},
        {tmp / "usr/./bin/", tmp / "usr/share/ledgrix/"},
        {tmp / "build/apps/ledgrix/", tmp / "build/apps/ledgrix/"},
        {tmp / "odd/bin/", tmp / "odd/bin/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::programFolderOf(c.executableFolder), c.expected) << c.executableFolder;
    }
}

TEST(SysPathText, SeparatorsAndParts) {
    EXPECT_EQ(sys::toSlashes("kakeibo\\\\001\\Start03.dat"), "kakeibo/001/Start03.dat");
    EXPECT_EQ(sys::withTrailingSlash("a\\b"), "a/b/");
    EXPECT_EQ(sys::withTrailingSlash("a/b/"), "a/b/");
    EXPECT_EQ(sys::fileNamePart("a\\b\\suitou.ini"), "suitou.ini");
    EXPECT_EQ(sys::folderPart("a\\b\\suitou.ini"), "a/b/");
    EXPECT_EQ(sys::folderPart("suitou.ini"), "");
    EXPECT_EQ(sys::joinPath("a/", "\\b"), "a/b");
    EXPECT_TRUE(sys::endsWithSeparator("a\\"));
}

TEST(SysNames, GlobsIgnoreCaseAndFollowTheOriginalsRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"Start??.dat", "start03.DAT", true},
        {"Start??.dat", "Start3.dat", false},
        {"suitou*.*", "SUITOU.INI", true},
        {"suitou*.*", "suitou", true},  // ".*" also takes no extension
        {"*.*", "kakei", true},
        {"*.dat", "kakei.ini", false},
        {"Kyuyo*.dat", "kyuyo02.dat", true},
        {"ｋａｋｅｉ.ini", "ＫＡＫＥＩ.INI", true},  // full-width letters fold too
        {"家計*.txt", "家計簿.txt", true},
        {"家計?.txt", "家計簿.txt", true},  // "?" is one character, not one byte
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::matchesGlob(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
    }
    EXPECT_TRUE(sys::sameNameIgnoringCase("Himoku1.dat", "HIMOKU1.DAT"));
    EXPECT_FALSE(sys::sameNameIgnoringCase("費目", "費用"));
}

TEST(SysResolve, ExistingEntriesAnyCaseNewEntriesAsGiven) {
    TempFolder tmp;
    tmp.write("NubData5/kakeibo/001/Start03.dat");
    const std::string base = tmp.path();
    EXPECT_EQ(sys::resolvePath(base + "nubdata5\\KAKEIBO\\001\\start03.DAT"),
              base + "NubData5/kakeibo/001/Start03.dat");
    // The missing tail keeps its spelling below the resolved head.
    EXPECT_EQ(sys::resolvePath(base + "NUBDATA5/Kakeibo/002/Bunkat03.dat"),
              base + "NubData5/kakeibo/002/Bunkat03.dat");
    EXPECT_EQ(sys::resolvePath(base + "nubdata5/"), base + "NubData5/");
    // One name in a folder already resolved, with or without its separator.
    EXPECT_EQ(sys::resolveInFolder(base + "NubData5/kakeibo/001", "START03.dat"),
              base + "NubData5/kakeibo/001/Start03.dat");
    EXPECT_EQ(sys::resolveInFolder(base + "NubData5/kakeibo/001/", "Bunkat03.dat"),
              base + "NubData5/kakeibo/001/Bunkat03.dat");
    EXPECT_TRUE(sys::fileExists(base + "NUBDATA5/KAKEIBO/001/START03.DAT"));
    EXPECT_FALSE(sys::fileExists(base + "NubData5/kakeibo"));
    EXPECT_TRUE(sys::dirExists(base + "nubdata5\\kakeibo\\"));
    EXPECT_EQ(sys::shortPath(base + "nubdata5/kakeibo/001"), base + "NubData5/kakeibo/001");
    EXPECT_EQ(sys::shortPath(base + "nubdata5/missing"), "");
}

TEST(SysResolve, TwoSpellingsOnDiskResolveToTheSameOneEveryTime) {
    TempFolder tmp;
    tmp.write("suisub.dat", "lower");
    tmp.write("SuiSub.dat", "mixed");
    EXPECT_EQ(sys::resolvePath(tmp / "SUISUB.DAT"), tmp / "SuiSub.dat");
    EXPECT_EQ(sys::resolvePath(tmp / "suisub.dat"), tmp / "suisub.dat");  // exact wins
    EXPECT_EQ(sys::resolveInFolder(tmp.path(), "SUISUB.DAT"), tmp / "SuiSub.dat");
    EXPECT_EQ(sys::resolveInFolder(tmp.path(), "suisub.dat"), tmp / "suisub.dat");
}

// The names of a folder looked up once are kept until the folder changes:
// another program that makes, removes or renames a file in it between two
// looks is seen at the second.
TEST(SysResolve, AFolderChangedBetweenTwoLooksIsReadAnew) {
    TempFolder tmp;
    const std::string dir = tmp.path();
    const auto settle = [&] {
        // Until its last change lies a tick of the clock behind, a folder is
        // read at every look, and the keeping is not what is tested.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            const timespec before = sys::clockBeforeStat();
            struct ::stat st {};
            ASSERT_EQ(::stat(dir.c_str(), &st), 0);
            if (sys::stampSettled(st, before)) break;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    tmp.write("Kouza.dat");
    const struct {
        const char* what;
        std::function<void()> change;
        const char* look;
        const char* before;
        const char* after;
    } cases[] = {
        {"made", [&] { std::ofstream(tmp / "Bikou.dat") << "x"; }, "BIKOU.DAT", "BIKOU.DAT",
         "Bikou.dat"},
        {"renamed", [&] { std::filesystem::rename(tmp / "Bikou.dat", tmp / "Tani.dat"); },
         "TANI.DAT", "TANI.DAT", "Tani.dat"},
        {"removed", [&] { std::filesystem::remove(tmp / "Tani.dat"); }, "TANI.DAT", "Tani.dat",
         "TANI.DAT"},
    };
    for (const auto& c : cases) {
        settle();
        EXPECT_EQ(sys::resolveInFolder(dir, "KOUZA.DAT"), tmp / "Kouza.dat") << c.what;
        EXPECT_EQ(sys::resolveInFolder(dir, c.look), tmp / c.before) << c.what;
        c.change();
        EXPECT_EQ(sys::resolveInFolder(dir, c.look), tmp / c.after) << c.what;
        EXPECT_EQ(sys::resolvePath(tmp / c.look), tmp / c.after) << c.what;
    }
}

TEST(SysList, SortedFilteredByAttributes) {
    TempFolder tmp;
    tmp.write("b.dat");
    tmp.write("A.dat");
    tmp.write("c.DAT");
    tmp.write(".hidden.dat");
    tmp.write("sub.dat/inner.txt");
    tmp.write("other.ini");
    // Links count as what they lead to; one that leads nowhere is no file.
    std::filesystem::create_symlink("A.dat", tmp / "d.dat");
    std::filesystem::create_directory_symlink("sub.dat", tmp / "e.dat");
    std::filesystem::create_symlink("gone.txt", tmp / "f.dat");
    ASSERT_TRUE(sys::setReadOnly(tmp / "b.dat", true));
    const std::vector<std::string> plain = {"A.dat", "b.dat", "c.DAT", "d.dat"};
    EXPECT_EQ(sys::listNames(tmp.path() + "*.dat"), plain);
    EXPECT_EQ(sys::listNames(tmp.path() + "*.dat", sys::kAttrDirectory | sys::kAttrHidden),
              (std::vector<std::string>{".hidden.dat", "A.dat", "b.dat", "c.DAT", "d.dat", "e.dat",
                                        "sub.dat"}));
    EXPECT_EQ(sys::listNames(tmp.path() + "OTHER.INI"), std::vector<std::string>{"other.ini"});
    EXPECT_TRUE(sys::listNames(tmp.path() + "missing/*.*").empty());
}

TEST(SysAttributes, ReadOnlyDirectoryHidden) {
    TempFolder tmp;
    tmp.write("plain.txt");
    tmp.write(".dot");
    tmp.write("dir/x");
    EXPECT_EQ(sys::attributes(tmp / "PLAIN.TXT"), sys::kAttrNormal);
    ASSERT_TRUE(sys::setReadOnly(tmp / "plain.txt", true));
    EXPECT_EQ(sys::attributes(tmp / "plain.txt"), sys::kAttrReadOnly);
    EXPECT_EQ(sys::attributes(tmp / ".dot"), sys::kAttrHidden);
    EXPECT_EQ(sys::attributes(tmp / "dir"), sys::kAttrDirectory);
    EXPECT_EQ(sys::attributes(tmp / "none"), std::nullopt);
    EXPECT_FALSE(sys::setReadOnly(tmp / "none", true));
}

// A shared backup folder may hold a link planted where a copy would stage its
// bytes: the copy never writes through it.
TEST(SysFiles, CopyNeverWritesThroughAPlantedLink) {
    TempFolder tmp;
    tmp.write("Kojin.dat", "household");
    tmp.write("victim", "untouched");
    tmp.write("backup/old", "");
    // The old fixed name, and the first names this process would take.
    std::vector<std::string> names{"Kojin.dat.lgx-copy"};
    for (int n = 1; n <= 40; ++n)
        names.push_back("Kojin.dat.lgx-copy-" + std::to_string(::getpid()) + "-" +
                        std::to_string(n));
    for (const std::string& name : names)
        ASSERT_EQ(::symlink((tmp / "victim").c_str(), (tmp / ("backup/" + name)).c_str()), 0);
    ASSERT_TRUE(sys::copyFile(tmp / "Kojin.dat", tmp / "backup/Kojin.dat"));
    EXPECT_EQ(tmp.read("victim"), "untouched");
    EXPECT_EQ(tmp.read("backup/Kojin.dat"), "household");
}

// A file of this process's own is renamed over the user's file by its caller
// (the CSV exports): its bytes are on the disk before the caller hears of it.
TEST(SysFiles, AnOwnFileIsSyncedWholeBeforeItIsReportedWritten) {
    TempFolder tmp;
    const std::string path = tmp / "export.csv.lgx-csv";
    const std::string bytes(70000, 'x');
    {
        std::lock_guard lock(gSyncedMutex);
        gSynced.clear();
    }
    ASSERT_EQ(sys::writeOwnFile(path, bytes), sys::OwnFileWrite::Written);
    const std::string real = std::filesystem::canonical(path).string();
    std::lock_guard lock(gSyncedMutex);
    EXPECT_TRUE(std::any_of(gSynced.begin(), gSynced.end(),
                            [&](const Synced& s) {
                                return s.path == real && s.size == static_cast<off_t>(bytes.size());
                            }))
        << path << " was not synced with its bytes";
}

TEST(SysFiles, CopyReplacesRenameRefusesAnExistingTarget) {
    TempFolder tmp;
    tmp.write("Kojin.dat", "new");
    tmp.write("backup/KOJIN.DAT", "old");
    ASSERT_TRUE(sys::copyFile(tmp / "kojin.dat", tmp / "Backup\\kojin.dat"));
    // The existing file is replaced under its own spelling.
    EXPECT_EQ(sys::listNames(tmp / "backup/*.*"), std::vector<std::string>{"KOJIN.DAT"});
    EXPECT_EQ(sys::listNames(tmp / "backup/*.lgx-copy*"), std::vector<std::string>{});
    EXPECT_FALSE(sys::copyFile(tmp / "missing", tmp / "x"));
    EXPECT_FALSE(sys::copyFile(tmp / "Kojin.dat", tmp / "backup"));

    EXPECT_FALSE(sys::renamePath(tmp / "kojin.dat", tmp / "BACKUP/kojin.dat"));
    EXPECT_TRUE(sys::renamePath(tmp / "kojin.dat", tmp / "kojin.dat"));  // case change only
    EXPECT_TRUE(sys::fileExists(tmp / "kojin.dat"));
    EXPECT_EQ(sys::listNames(tmp / "koj*"), std::vector<std::string>{"kojin.dat"});
    EXPECT_TRUE(sys::renamePath(tmp / "KOJIN.DAT", tmp / "Kojin2.dat"));
    EXPECT_EQ(sys::listNames(tmp / "koj*"), std::vector<std::string>{"Kojin2.dat"});
    EXPECT_FALSE(sys::renamePath(tmp / "nothing", tmp / "n2"));
}

TEST(SysFiles, DeleteByPatternStopsAtAReadOnlyFile) {
    TempFolder tmp;
    tmp.write("Start01.dat");
    tmp.write("start02.dat");
    tmp.write("Start03.dat");
    tmp.write("Start03.ini");
    ASSERT_TRUE(sys::setReadOnly(tmp / "start02.dat", true));
    EXPECT_FALSE(sys::deleteFiles(tmp / "START??.DAT"));
    // In name order: the first went, the read-only one stopped the rest.
    EXPECT_EQ(sys::listNames(tmp / "*.*"),
              (std::vector<std::string>{"start02.dat", "Start03.dat", "Start03.ini"}));
    ASSERT_TRUE(sys::setReadOnly(tmp / "start02.dat", false));
    EXPECT_TRUE(sys::deleteFiles(tmp / "start??.dat"));
    EXPECT_TRUE(sys::deleteFiles(tmp / "START03.INI"));
    EXPECT_FALSE(sys::deleteFiles(tmp / "*.*"));  // nothing left to match
}

TEST(SysFolders, MakeRemoveAndWritability) {
    TempFolder tmp;
    EXPECT_TRUE(sys::makeDir(tmp / "Kakeibo"));
    EXPECT_FALSE(sys::makeDir(tmp / "KAKEIBO"));  // exists whatever its case
    EXPECT_FALSE(sys::makeDir(tmp / "a/b"));      // the parent must exist
    EXPECT_TRUE(sys::makeDirs(tmp / "kakeibo\\001\\Sub"));
    EXPECT_EQ(sys::listNames(tmp / "KAKEIBO/*", sys::kAttrDirectory),
              std::vector<std::string>{"001"});
    EXPECT_TRUE(sys::isWritableFolder(tmp / "kakeibo/001"));
    EXPECT_EQ(sys::listNames(tmp / "kakeibo/001/*", sys::kAttrHidden | sys::kAttrDirectory),
              std::vector<std::string>{"Sub"});         // the probe file is gone
    EXPECT_FALSE(sys::removeDir(tmp / "kakeibo/001"));  // not empty
    EXPECT_TRUE(sys::removeDir(tmp / "KAKEIBO/001/SUB"));
    tmp.write("file");
    EXPECT_FALSE(sys::makeDirs(tmp / "file/sub"));
    EXPECT_FALSE(sys::isWritableFolder(tmp / "file"));
    EXPECT_FALSE(sys::isWritableFolder(tmp / "missing"));
}

}  // namespace
}  // namespace pathstest
