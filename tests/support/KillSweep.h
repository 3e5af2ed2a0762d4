#pragma once
// A job that writes several files, killed at each change it makes to a file
// (a write, sync or deletion of a record file, a copy, rename or deletion of
// the file layer), then the next start's recovery: the data must be as it
// was before the job or as a complete run leaves it, never in between.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/basFile.h"
#include "platform/records/StoreShared.h"
#include "platform/sys/FileSwitch.h"
#include "shell/basKakeiOpen.h"
#include "tests/platform/records/FaultVfs.h"
#include "tests/support/HeldFile.h"
#include "tests/support/QuickWrites.h"
#include "tests/support/TempFolder.h"
#include "tests/support/forms/TestDriver.h"

namespace killtest {

using Tree = std::map<std::string, std::string>;

// Every file and folder under root by relative path (folders as "/"),
// except the scratch folders named skip.
inline Tree tree(const std::string& root, const std::string& skip = "tmp") {
    namespace fs = std::filesystem;
    Tree t;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_directory()) {
            if (it->path().filename() == skip) {
                it.disable_recursion_pending();
                continue;
            }
            t[rel] = "/";
        } else {
            t[rel] = testsupport::ReadWhole(it->path().string());
        }
    }
    return t;
}

// Runs job in a child killed at its n-th change (0 = never) and returns the
// number of changes the child made before it ended. The child commits as the
// program does (a commit over several record files goes through a
// super-journal); the shim skips SQLite's syncs, as a kill loses nothing they
// would keep.
inline long runKilledAt(long n, const std::function<void()>& job, const std::string& countFile) {
    std::filesystem::remove(countFile);
    const pid_t child = ::fork();
    if (child == 0) {
        const testsupport::ProgramWrites writes;
        btrtest::installFaultVfs({n, -1, true});
        sys::setChangeHook([] { btrtest::countFaultOperation(); }, false);
        // Whatever the job throws (the test driver's end of the program
        // among it) ends the child here: it must never run on into the tests.
        try {
            job();
        } catch (...) {
        }
        std::ofstream(countFile) << btrtest::faultOperationsSeen();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    long count = -1;
    std::ifstream(countFile) >> count;
    return count;
}

// Which of a sweep's kill points one test takes: every count-th from index,
// so that a long sweep can run as several tests side by side. Every slice
// also kills at the last change, where the job's result becomes final.
struct Slice {
    int index = 0;
    int count = 1;
};

struct Tally {
    int old = 0;
    int made = 0;
    int half = 0;
    std::string firstHalf;  // the first kill point that left neither
};

// reset puts the data as it was before the job; state reads what counts.
// Kills at every step-th change of a complete run and at each of its last
// `tail` changes (where the switch is), each followed by the start-up
// recovery of the data root; slice picks a share of those kill points. With LEDGRIX_SOAK_KILLS=n in
// the environment (scripts/soak-kills) it kills at n random changes instead and prints the counts
// under the name what.
inline Tally sweep(const std::string& what, const std::function<void()>& reset,
                   const std::function<void()>& job, const std::function<Tree()>& state,
                   long step = 1, long tail = 0, Slice slice = {}) {
    const testsupport::TempFolder scratch("sweep");
    const std::string countFile = scratch / "count";
    Tally t;
    sys::setChangeHook({}, false);
    reset();
    const Tree before = state();
    const long changes = runKilledAt(0, job, countFile);
    sys::recoverSwitches(data::gDataPath);
    const Tree after = state();
    if (changes <= 0 || after == before) {
        t.half = -1;
        t.firstHalf = "the complete run made no change";
        return t;
    }
    std::vector<long> points;
    const char* soak = std::getenv("LEDGRIX_SOAK_KILLS");
    if (soak != nullptr && std::atol(soak) > 0) {
        std::mt19937 rng(std::random_device{}());
        std::uniform_int_distribution<long> pick(1, changes);
        for (long i = std::atol(soak); i > 0; --i)
            if (i % slice.count == slice.index) points.push_back(pick(rng));
    } else {
        long chosen = 0;
        for (long n = 1; n <= changes; ++n)
            if ((n % step == 0 || n > changes - tail) &&
                (chosen++ % slice.count == slice.index || n == changes))
                points.push_back(n);
    }
    for (const long n : points) {
        reset();
        runKilledAt(n, job, countFile);
        sys::recoverSwitches(data::gDataPath);
        const Tree now = state();
        if (now == before) {
            ++t.old;
        } else if (now == after) {
            ++t.made;
        } else {
            if (t.half++ == 0) {
                t.firstHalf = "killed at change " + std::to_string(n) + " of " +
                              std::to_string(changes) + ":";
                for (const auto& [k, v] : now)
                    if (!after.count(k) || !before.count(k) ||
                        (after.at(k) != v && before.at(k) != v))
                        t.firstHalf += " " + k;
                for (const auto& [k, v] : before)
                    if (!now.count(k)) t.firstHalf += " -" + k;
                for (const auto& [k, v] : after)
                    if (!now.count(k) && !before.count(k)) t.firstHalf += " (not made) " + k;
            }
        }
    }
    sys::setChangeHook({});
    if (soak != nullptr)
        std::printf("%-36s kills %5zu  old %5d  new %5d  half %5d  (of %ld changes)\n",
                    what.c_str(), points.size(), t.old, t.made, t.half, changes);
    return t;
}

// A job that refuses (another program holds a file it would replace) is
// killed at each change it makes on the way to its refusal, each followed by
// the start-up recovery: the data must be as before every time, as after the
// refusal itself. changes: how many changes the refusal made; failure: the
// first run that left the data otherwise ("" when none did).
struct Refusal {
    long changes = 0;
    std::string failure;
};
inline Refusal sweepRefusal(const std::function<void()>& reset, const std::function<void()>& job,
                            const std::function<Tree()>& state) {
    const testsupport::TempFolder scratch("refusal");
    const std::string countFile = scratch / "count";
    Refusal r;
    sys::setChangeHook({}, false);
    reset();
    const Tree before = state();
    r.changes = runKilledAt(0, job, countFile);
    sys::recoverSwitches(data::gDataPath);
    if (state() != before) r.failure = "the refusal itself changed the data";
    for (long n = 1; n <= r.changes && r.failure.empty(); ++n) {
        reset();
        runKilledAt(n, job, countFile);
        sys::recoverSwitches(data::gDataPath);
        if (state() != before)
            r.failure =
                "killed at change " + std::to_string(n) + " of " + std::to_string(r.changes);
    }
    sys::setChangeHook({});
    return r;
}

// Another program that, as the job comes to its n-th change (a write, sync or
// deletion of a record file, a copy, rename or deletion of the file layer),
// takes every record file under root that it can (the record files, not what
// only bears their name) and keeps them past the record layer's wait, until
// the job's process has ended: the job's process stops at the change while
// the test's own takes them. Every hold point runs in a child; after it the
// next start's recovery runs. Each must end with the data as before the job
// or as a complete run leaves them, never between; a job that failed must
// have told it in one box (questions asked on the way are not counted: boxes
// is how many boxes that only tell something the job has shown so far), and
// one that ended the program after it was done, its own last box besides.
// After the fatal box the program must be gone at once: it must end its
// process, and open, read or write no record file between the box and its
// end, so it can meet no second wait there. (Counted, not timed: a loaded
// machine makes any clock bound either loose or flaky.)
// job gets endHere, which the code under test must call where the program
// ends its process (the test driver's onProcessEnd): the child ends there, as
// the program would, with nothing of the code under test run after it; job
// returns the code the program ended with (-1 when it did not end). Holds at
// every step-th change and each of the last tail ones (where the switch is).
using EndHere = std::function<void(int code)>;
struct HeldTally {
    long changes = 0;
    int points = 0;
    int ended = 0;        // hold points where the program ended at the fatal box
    std::string failure;  // the first hold point that went wrong, and how
};

inline HeldTally sweepHeld(const std::string& root, const std::function<void()>& reset,
                           const std::function<int(const EndHere&)>& job,
                           const std::function<std::size_t()>& boxes,
                           const std::function<Tree()>& state, long step = 1, long tail = 0) {
    namespace fs = std::filesystem;
    const testsupport::TempFolder scratch("held");
    const std::string reportFile = scratch / "report";
    // What the child tells: its changes, its end code and its boxes.
    const auto runHeldAt = [&](long n) {
        fs::remove(reportFile);
        // The child gives a file the test holds up soon.
        btr::setBusyTimeoutMs(30);
        const pid_t child = ::fork();
        if (child == 0) {
            const testsupport::ProgramWrites writes;
            btrtest::installFaultVfs({0, -1, true, n, SIGSTOP});
            sys::setChangeHook([] { btrtest::countFaultOperation(); }, false);
            // How often the program opened or locked a record file since the
            // last box it told: after the fatal box, any such use is work
            // going on (a shut-down reading the ledger, a second wait on the
            // held file) where the program should be gone.
            std::size_t boxesSeen = 0;
            long usesSinceBox = 0;
            btrtest::setFileUseHook([&] {
                const std::size_t told = boxes();
                if (told != boxesSeen) usesSinceBox = 0;
                boxesSeen = told;
                ++usesSinceBox;
            });
            const auto report = [&](int code) {
                btrtest::setFileUseHook({});
                if (boxes() != boxesSeen) usesSinceBox = 0;
                std::ofstream(reportFile)
                    << btrtest::faultOperationsSeen() << ' ' << code << ' ' << boxes() << ' '
                    << (boxes() > 0 ? usesSinceBox : 0) << ' ' << data::FatalEnded();
            };
            int code = -1;
            try {
                code = job([&](int end) {
                    report(end);
                    ::_exit(0);
                });
            } catch (...) {
            }
            report(code);
            ::_exit(0);
        }
        std::vector<std::unique_ptr<testsupport::HeldFile>> held;
        int status = 0;
        while (::waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status)) {
            std::error_code ec;
            for (auto it = fs::recursive_directory_iterator(root, ec);
                 it != fs::recursive_directory_iterator(); it.increment(ec))
                if (it->path().extension() == ".dat" && it->is_regular_file() &&
                    testsupport::ReadWhole(it->path().string()).starts_with("SQLite format 3"))
                    held.push_back(
                        std::make_unique<testsupport::HeldFile>(it->path().string(), true));
            ::kill(child, SIGCONT);
        }
        held.clear();
        btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
        long report[5] = {-1, -1, -1, -1, -1};
        std::ifstream in(reportFile);
        for (long& r : report) in >> r;
        return std::vector<long>(std::begin(report), std::end(report));
    };
    HeldTally t;
    sys::setChangeHook({}, false);
    reset();
    const Tree before = state();
    const std::vector<long> whole = runHeldAt(0);
    t.changes = whole[0];
    sys::recoverSwitches(data::gDataPath);
    const Tree after = state();
    if (t.changes <= 0 || after == before) {
        t.failure = "the complete run made no change";
        return t;
    }
    for (long n = 1; n <= t.changes && t.failure.empty(); ++n) {
        if (n % step != 0 && n <= t.changes - tail) continue;
        ++t.points;
        reset();
        const std::vector<long> r = runHeldAt(n);
        sys::recoverSwitches(data::gDataPath);
        const Tree now = state();
        const std::string at = "held at change " + std::to_string(n) + " of " +
                               std::to_string(t.changes) + " (end code " + std::to_string(r[1]) +
                               ", " + std::to_string(r[2]) + " boxes): ";
        if (r[0] < 0) {
            t.failure = at + "the job's process died";
        } else if (now != before && now != after) {
            t.failure = at + "the data were left half changed:";
            for (const auto& [k, v] : now)
                if (!after.count(k) || !before.count(k) || (after.at(k) != v && before.at(k) != v))
                    t.failure += " " + k;
            for (const auto& [k, v] : before)
                if (!now.count(k)) t.failure += " -" + k;
            for (const auto& [k, v] : after)
                if (!now.count(k) && !before.count(k)) t.failure += " (not made) " + k;
        } else if (r[4] == 1 && r[1] != 1) {
            t.failure = at + "the program went on after the fatal box";
        } else if (r[1] == 1 && r[3] > 0) {
            t.failure = at + "the program used its files " + std::to_string(r[3]) +
                        " times after the fatal box before it ended";
        } else if (now == before && r[2] != 1) {
            t.failure = at + "the job failed with " + std::to_string(r[2]) + " boxes";
        } else if (now == after && r[1] == 1 && r[2] > whole[2] + 1) {
            t.failure = at + "more boxes than the job's and the fatal one";
        }
        t.ended += r[1] == 1;
    }
    sys::setChangeHook({});
    return t;
}

// A job that writes several files, as the sweeps of a table of jobs take it:
// run does it in the job's process from every file closed, opening what it
// needs as the program does. Killed and held at every step-th change and
// each of the last tail ones: a long job is sampled so that its sweeps stay
// within a test shard's few minutes under the sanitizers on a loaded machine.
struct Job {
    std::string what;
    std::function<void()> run;
    long step = 1;
    long tail = 0;
};

// The data root as the test left it, put back before each run of a job with
// every record file closed, and both sweeps of a job over it. Each returns
// "" or what went wrong first.
class JobSweeps {
  public:
    explicit JobSweeps(forms::TestDriver& driver, std::string root = data::gDataPath)
        : driver_(driver), root_(std::move(root)) {
        shell::CloseAllFiles();
        std::filesystem::copy(root_, pristine_.dir(), std::filesystem::copy_options::recursive);
    }
    void reset() const {
        shell::CloseAllFiles();
        std::filesystem::remove_all(root_);
        std::filesystem::copy(pristine_.dir(), root_, std::filesystem::copy_options::recursive);
    }
    // The files as the next start finds them: what a killed process left in
    // a folder (a commit cut short, a file half made) is settled, as the
    // first open of a file there settles it.
    Tree state() const {
        std::vector<std::string> folders{root_};
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory()) folders.push_back(it->path().string());
        for (std::string folder : folders) {
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            btr::detail::settleFolder(folder);
        }
        return tree(root_);
    }

    // Both sweeps of every job of a test's table, a failure named by its job.
    template <class Jobs>
    void expectEach(const Jobs& jobs) const {
        for (const Job& job : jobs) {
            EXPECT_EQ(killed(job), "") << job.what;
            EXPECT_EQ(held(job), "") << job.what;
        }
    }
    std::string killed(const Job& job) const {
        const Tally t = sweep(
            job.what, [this] { reset(); }, job.run, [this] { return state(); }, job.step, job.tail);
        if (t.half != 0) return t.firstHalf;
        if (t.old + t.made == 0) return "no kill point";
        return "";
    }
    std::string held(const Job& job) const {
        const HeldTally t = sweepHeld(
            root_, [this] { reset(); },
            [&](const EndHere& endHere) { return driver_.endsProgramHeld(endHere, job.run); },
            [this] { return driver_.toldBoxes(); }, [this] { return state(); }, job.step, job.tail);
        if (!t.failure.empty()) return t.failure;
        if (t.points == 0) return "no file was ever taken";
        return "";
    }

  private:
    forms::TestDriver& driver_;
    std::string root_;
    testsupport::TempFolder pristine_{"pristine"};
};

}  // namespace killtest
