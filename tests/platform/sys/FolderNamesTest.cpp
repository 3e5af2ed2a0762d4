#include "platform/sys/FolderNames.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace fs = std::filesystem;
using systest::TempFolder;
using Names = std::vector<std::string>;

namespace {

Names namesIn(const std::string& folder) {
    Names names;
    EXPECT_TRUE(sys::folderNames(folder, names)) << folder;
    return names;
}

}  // namespace

// The names kept of a folder follow each change made there, looked at at once
// after it: well within the file system clock's tick, where the folder's
// times alone would not tell the change.
TEST(SysFolderNames, EveryChangeIsSeenAtTheNextLook) {
    TempFolder tmp;
    TempFolder elsewhere;
    const std::string dir = tmp.dir();
    tmp.write("Kouza.dat");
    elsewhere.write("Moved.dat");
    ASSERT_EQ(namesIn(dir), (Names{"Kouza.dat"}));
    const struct {
        const char* what;
        std::function<void()> change;
        Names after;
    } steps[] = {
        {"made", [&] { tmp.write("Bikou.dat"); }, {"Bikou.dat", "Kouza.dat"}},
        {"renamed",
         [&] { fs::rename(tmp / "Bikou.dat", tmp / "Tani.dat"); },
         {"Kouza.dat", "Tani.dat"}},
        {"moved in",
         [&] { fs::rename(elsewhere / "Moved.dat", tmp / "Moved.dat"); },
         {"Kouza.dat", "Moved.dat", "Tani.dat"}},
        {"moved out",
         [&] { fs::rename(tmp / "Moved.dat", elsewhere / "Moved.dat"); },
         {"Kouza.dat", "Tani.dat"}},
        {"linked",
         [&] { fs::create_hard_link(tmp / "Kouza.dat", tmp / "KOUZA.DAT"); },
         {"KOUZA.DAT", "Kouza.dat", "Tani.dat"}},
        {"made and removed",
         [&] {
             tmp.write("Temp.dat");
             fs::remove(tmp / "Temp.dat");
         },
         {"KOUZA.DAT", "Kouza.dat", "Tani.dat"}},
        {"removed", [&] { fs::remove(tmp / "Tani.dat"); }, {"KOUZA.DAT", "Kouza.dat"}},
        {"replaced by a folder",
         [&] {
             fs::remove(tmp / "KOUZA.DAT");
             fs::create_directory(tmp / "KOUZA.DAT");
         },
         {"KOUZA.DAT", "Kouza.dat"}},
    };
    for (const auto& s : steps) {
        s.change();
        EXPECT_EQ(namesIn(dir), s.after) << s.what;
        EXPECT_EQ(namesIn(tmp.path()), s.after) << s.what << ", spelled with its separator";
    }
}

// A folder moved away, with a new one made under its name, is the new one's
// names at the next look; the moved one keeps its own under its new name.
TEST(SysFolderNames, AFolderReplacedUnderItsNameIsTheNewOne) {
    TempFolder tmp;
    tmp.write("Ledger/Old.dat");
    ASSERT_EQ(namesIn(tmp / "Ledger"), (Names{"Old.dat"}));
    fs::rename(tmp / "Ledger", tmp / "Moved");
    tmp.write("Ledger/New.dat");
    EXPECT_EQ(namesIn(tmp / "Ledger"), (Names{"New.dat"}));
    tmp.write("Moved/Later.dat");
    EXPECT_EQ(namesIn(tmp / "Moved"), (Names{"Later.dat", "Old.dat"}));
    fs::remove_all(tmp / "Moved");
    Names none;
    EXPECT_FALSE(sys::folderNames(tmp / "Moved", none));
}

// A child of fork that looks at the same folder must leave the parent's news
// of it to the parent: what the child read would be lost to the parent.
TEST(SysFolderNames, AForkedChildTakesNothingFromItsParent) {
    TempFolder tmp;
    tmp.write("Kouza.dat");
    ASSERT_EQ(namesIn(tmp.dir()), (Names{"Kouza.dat"}));
    tmp.write("Bikou.dat");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Names seen;
        const bool read = sys::folderNames(tmp.dir(), seen);
        ::_exit(read && seen == Names{"Bikou.dat", "Kouza.dat"} ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(namesIn(tmp.dir()), (Names{"Bikou.dat", "Kouza.dat"}));
    tmp.write("Tani.dat");
    EXPECT_EQ(namesIn(tmp.dir()), (Names{"Bikou.dat", "Kouza.dat", "Tani.dat"}));
}
