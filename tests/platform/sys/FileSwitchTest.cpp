#include "platform/sys/FileSwitch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/TempFolder.h"

namespace fileswitchtest {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using Tree = std::map<std::string, std::string>;

// Every file under root by relative path, folders as "/".
Tree tree(const std::string& root) {
    Tree t;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        if (e.is_directory()) {
            t[rel] = "/";
        } else {
            t[rel] = testsupport::ReadWhole(e.path().string());
        }
    }
    return t;
}

// Runs job in a child killed at its n-th change (0 = never); returns how
// many changes the child made.
int runKilledAt(int n, const std::function<void()>& job, const std::string& countFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        static int seen = 0;
        static int killAt = 0;
        killAt = n;
        sys::setChangeHook([] {
            if (++seen == killAt) ::raise(SIGKILL);
        });
        job();
        std::ofstream(countFile) << seen;
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ifstream in(countFile);
    int count = -1;
    in >> count;
    fs::remove(countFile);
    return count;
}

struct Job {
    const char* what;
    std::function<void(const TempFolder&)> run;
};

// A forward switch (files and a folder put, a file dropped, a copy beside
// its final name outside the work folder) and an in-place change of a kept
// folder, each killed at every change it makes, then settled as the next
// start settles them: the data is all old or all new, and nothing of the
// switch is left.
TEST(FileSwitch, AKilledSwitchIsSettledOldOrNewByTheNextStart) {
    const Job jobs[] = {
        {"forward",
         [](const TempFolder& t) {
             sys::FileSwitch sw(t / "root/switch-job");
             const std::string part = t / "data/out.bin.part";
             if (!sw.begin({part})) ::_exit(3);
             fs::create_directories(sw.staging("book"));
             std::ofstream(sw.staging("a.dat")) << "new a";
             std::ofstream(sw.staging("book") + "/x.dat") << "new x";
             std::ofstream(part) << "new out";
             sw.put(sw.staging("a.dat"), t / "data/a.dat");
             sw.put(sw.staging("c.dat"), t / "data/c.dat");  // nothing staged: not touched
             sw.put(sw.staging("book"), t / "data/book");
             sw.put(part, t / "data/out.bin");
             sw.drop(t / "data/b.dat");
             std::ofstream(sw.staging("c.dat")) << "new c";
             if (!sw.commit()) ::_exit(4);
         }},
        {"in place",
         [](const TempFolder& t) {
             sys::FileSwitch sw(t / "root/switch-job");
             if (!sw.begin() || !sw.keepFolder(t / "data")) ::_exit(3);
             std::ofstream(t / "data/a.dat") << "new a";
             fs::remove(t / "data/b.dat");
             std::ofstream(t / "data/c.dat") << "new c";
             std::ofstream(t / "data/c.dat-journal") << "hot";
             if (!sw.commit()) ::_exit(4);
         }},
    };
    for (const Job& job : jobs) {
        TempFolder t("switch");
        auto reset = [&] {
            fs::remove_all(t / "data");
            fs::remove_all(t / "root");
            t.write("data/a.dat", "old a");
            t.write("data/b.dat", "old b");
            t.write("data/book/x.dat", "old x");
            t.write("data/out.bin", "old out");
            fs::create_directories(t / "root");
        };
        reset();
        const Tree before = tree(t / "data");
        const int changes = runKilledAt(
            0, [&] { job.run(t); }, t / "count");
        ASSERT_GT(changes, 3) << job.what;
        const Tree after = tree(t / "data");
        ASSERT_NE(after, before);
        EXPECT_TRUE(fs::is_empty(t / "root")) << job.what;
        int old = 0, made = 0;
        for (int n = 1; n <= changes; ++n) {
            SCOPED_TRACE(std::string(job.what) + ", killed at change " + std::to_string(n));
            reset();
            runKilledAt(
                n, [&] { job.run(t); }, t / "count");
            sys::recoverSwitches(t / "root");
            const Tree now = tree(t / "data");
            if (now == before) {
                ++old;
            } else {
                EXPECT_EQ(now, after);
                ++made;
            }
            EXPECT_TRUE(fs::is_empty(t / "root"));
            // A second start finds nothing more to do.
            EXPECT_EQ(sys::recoverSwitches(t / "root"), 0);
        }
        EXPECT_GT(old, 0) << job.what;
        EXPECT_GT(made, 0) << job.what;
    }
}

// Undone before its commit, an in-place change leaves the folder as it was;
// a switch object that goes out of scope uncommitted does the same.
TEST(FileSwitch, UndoPutsAKeptFolderBack) {
    TempFolder t("switch");
    t.write("data/a.dat", "old a");
    t.write("data/b.dat", "old b");
    const Tree before = tree(t / "data");
    {
        sys::FileSwitch sw(t / "switch-job");
        ASSERT_TRUE(sw.begin());
        ASSERT_TRUE(sw.keepFolder(t / "data"));
        t.write("data/a.dat", "changed");
        fs::remove(t / "data/b.dat");
        t.write("data/new.dat", "new");
    }
    EXPECT_EQ(tree(t / "data"), before);
    EXPECT_FALSE(fs::exists(t / "switch-job"));
}

// What a switch relies on is on the disk before it counts: every staged file
// and each folder that names one before the record that makes them final
// exists, and each folder a rename changed once all of them are done and
// before the record goes. Each sync is heard with the state of that moment.
TEST(FileSwitch, WhatTheRecordReliesOnIsSyncedBeforeIt) {
    TempFolder t("switch");
    t.write("data/a.dat", "old a");
    t.write("data/b.dat", "old b");
    const std::string work = t / "root/switch-job";
    const std::string record = work + "/intent";
    const auto switched = [&] {
        return t.read("data/a.dat") == "new a" && fs::exists(t / "data/book/x.dat") &&
               !fs::exists(t / "data/b.dat");
    };
    struct Heard {
        bool recorded = false;  // a record existed
        bool switched = false;  // every rename was done
    };
    std::multimap<std::string, Heard> heard;
    // The hook goes with the test, also when an assertion ends it early.
    struct Unhook {
        ~Unhook() { sys::setSyncHook({}); }
    } unhook;
    sys::setSyncHook([&](const std::string& path) {
        heard.emplace(fs::path(path).lexically_normal().string(),
                      Heard{fs::exists(record), switched()});
        return true;
    });
    {
        sys::FileSwitch sw(work);
        ASSERT_TRUE(sw.begin());
        fs::create_directories(sw.staging("book"));
        std::ofstream(sw.staging("a.dat")) << "new a";
        std::ofstream(sw.staging("book/x.dat")) << "new x";
        sw.put(sw.staging("a.dat"), t / "data/a.dat");
        sw.put(sw.staging("book"), t / "data/book");
        sw.drop(t / "data/b.dat");
        ASSERT_TRUE(sw.commit());
    }
    ASSERT_TRUE(switched());
    const auto syncedWhen = [&](const std::string& path, auto&& when) {
        const auto [from, to] = heard.equal_range(fs::path(path).lexically_normal().string());
        for (auto it = from; it != to; ++it)
            if (when(it->second)) return true;
        return false;
    };
    for (const char* staged : {"new/a.dat", "new/book/x.dat", "new/book", "new"})
        EXPECT_TRUE(syncedWhen(work + "/" + staged, [](const Heard& h) { return !h.recorded; }))
            << staged << " is not synced before the record";
    EXPECT_TRUE(syncedWhen(t / "root", [](const Heard& h) { return h.recorded && !h.switched; }))
        << "the work folder's name is not synced before the renames";
    EXPECT_TRUE(syncedWhen(t / "data", [](const Heard& h) { return h.recorded && h.switched; }))
        << "the switched folder is not synced before the record goes";
}

// A copy made anew never writes through a link planted in its place.
TEST(FileSwitch, CopyNewFileReplacesAPlantedLinkAndIsPrivate) {
    TempFolder t("switch");
    t.write("src", "bytes");
    t.write("victim", "keep");
    fs::create_symlink(t / "victim", t / "out.part");
    ASSERT_TRUE(sys::copyNewFile(t / "src", t / "out.part"));
    EXPECT_EQ(t.read("victim"), "keep");
    EXPECT_FALSE(fs::is_symlink(t / "out.part"));
    EXPECT_EQ(t.read("out.part"), "bytes");
    EXPECT_EQ(fs::status(t / "out.part").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(sys::copyNewFile(t / "missing", t / "out2"));
    EXPECT_FALSE(fs::exists(t / "out2"));
}

}  // namespace
}  // namespace fileswitchtest
