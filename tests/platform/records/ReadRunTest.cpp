// Reads that share read transactions: what this process writes, and what
// another process writes, must still get through and be seen.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RecordTestSupport.h"
#include "platform/records/ReadRuns.h"
#include "tests/support/ForeignWriter.h"

namespace readruntest {

using namespace btrtest;
using namespace btr;
using testsupport::ForeignWriter;

namespace {

const std::string kSpec = makeSpec(6, 0, {{{{1, 2, true}}}});

std::string rec(int n, const char* tag) {
    return le(n, 2) + pad(tag, 4);
}

class ReadRuns : public ::testing::Test {
  protected:
    void SetUp() override { setReadRuns(true); }
    void TearDown() override {
        setReadRuns(false);
        setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    }

    std::string seeded(const std::string& name, std::initializer_list<std::string> records) {
        const std::string path = dir.file(name);
        EXPECT_EQ(createFile(path, kSpec), kOk);
        Block b;
        EXPECT_EQ(b.open(path), kOk);
        for (const auto& r : records) EXPECT_EQ(b.insert(r), kOk);
        return path;
    }

    TempDir dir;
};

TEST_F(ReadRuns, AnotherProcesssWriteGoesThroughWhenTheRunEndsAndIsSeen) {
    const std::string path = seeded("a.dat", {rec(1, "old")});
    ForeignWriter writer(path, rec(1, "new"), 5000);
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    ASSERT_EQ(b.get(kOpGetEqual, 0, le(1, 2)), kOk);
    EXPECT_EQ(b.data, rec(1, "old"));
    writer.go();
    endReadRun();
    EXPECT_EQ(writer.finish(), 0);
    ASSERT_EQ(b.get(kOpGetEqual, 0, le(1, 2)), kOk);
    EXPECT_EQ(b.data, rec(1, "new"));
}

TEST_F(ReadRuns, RowsReadAheadInOneRunNeverHideAWriteMadeAfterIt) {
    const std::string path = seeded("a.dat", {rec(1, "a"), rec(2, "b"), rec(3, "c")});
    ForeignWriter writer(path, rec(3, "new"), 5000);
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    ASSERT_EQ(b.get(kOpGetEqual, 0, le(1, 2)), kOk);
    ASSERT_EQ(b.get(kOpGetNext, 0), kOk);  // reads the third record ahead
    endReadRun();
    writer.go();
    ASSERT_EQ(writer.finish(), 0);
    ::usleep(5000);  // past the window in which a look at the file stands
    ASSERT_EQ(b.get(kOpGetNext, 0), kOk);
    EXPECT_EQ(b.data, rec(3, "new"));
}

// A long job keeps reading without ever reaching the point where its run
// ends; another process's write still goes through within its wait.
TEST_F(ReadRuns, AWriterElsewhereWaitsLessThanItsTimeoutWhileReadsGoOn) {
    const std::string path = seeded("a.dat", {rec(1, "old"), rec(2, "x")});
    ForeignWriter writer(path, rec(1, "new"), 1000);
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    ASSERT_EQ(b.get(kOpGetFirst, 0), kOk);
    writer.go();
    int status = -1;
    for (int i = 0; i < 2000 && (status = writer.poll()) < 0; ++i) {
        ASSERT_EQ(b.get(kOpGetFirst, 0), kOk);
        ::usleep(2000);
    }
    EXPECT_EQ(status, 0) << "the writer gave up while this process was reading";
    ASSERT_EQ(b.get(kOpGetFirst, 0), kOk);
    EXPECT_EQ(b.data, rec(1, "new"));
}

// Each step would stall on this process's own read lock (and give up after
// the short busy timeout) if the run were kept across it.
TEST_F(ReadRuns, OwnWritesAndTransactionsGoThroughInsideARun) {
    const std::string pathA = seeded("a.dat", {rec(1, "a")});
    const std::string pathB = seeded("b.dat", {rec(1, "b")});
    setBusyTimeoutMs(200);
    Block a, b;
    ASSERT_EQ(a.open(pathA), kOk);
    ASSERT_EQ(b.open(pathB), kOk);
    ASSERT_EQ(a.get(kOpGetFirst, 0), kOk);
    ASSERT_EQ(b.get(kOpGetFirst, 0), kOk);

    ASSERT_EQ(a.insert(rec(2, "a2")), kOk);
    EXPECT_EQ(a.all(0), (std::vector<std::string>{rec(1, "a"), rec(2, "a2")}));

    ASSERT_EQ(beginTransaction(), kOk);
    ASSERT_EQ(b.get(kOpGetEqual, 0, le(1, 2)), kOk);
    ASSERT_EQ(b.update(rec(1, "b1")), kOk);
    ASSERT_EQ(a.get(kOpGetEqual, 0, le(1, 2)), kOk);
    ASSERT_EQ(a.update(rec(1, "a1")), kOk);
    ASSERT_EQ(endTransaction(), kOk);
    EXPECT_EQ(a.all(0), (std::vector<std::string>{rec(1, "a1"), rec(2, "a2")}));
    EXPECT_EQ(b.all(0), std::vector<std::string>{rec(1, "b1")});

    // A file closed while the run holds it leaves the run.
    ASSERT_EQ(a.get(kOpGetFirst, 0), kOk);
    ASSERT_EQ(a.close(), kOk);
    endReadRun();
    ForeignWriter writer(pathA, rec(1, "z"), 1000);
    writer.go();
    EXPECT_EQ(writer.finish(), 0);
}

// The read-ahead sized by earlier walks must still stop where the file ends
// and follow this process's own writes.
TEST_F(ReadRuns, ShortWalksReadAheadAndStillSeeEveryChange) {
    const std::string path = seeded("a.dat", {rec(1, "a"), rec(1, "b"), rec(2, "c"), rec(3, "d")});
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    auto walk = [&](int from) {
        std::vector<std::string> seen;
        for (int16_t st = b.get(kOpGetEqual, 0, le(from, 2)); st == kOk; st = b.get(kOpGetNext, 0))
            seen.push_back(b.data);
        return seen;
    };
    EXPECT_EQ(walk(1),
              (std::vector<std::string>{rec(1, "a"), rec(1, "b"), rec(2, "c"), rec(3, "d")}));
    EXPECT_EQ(walk(2), (std::vector<std::string>{rec(2, "c"), rec(3, "d")}));
    Block other;
    ASSERT_EQ(other.open(path), kOk);
    ASSERT_EQ(b.get(kOpGetEqual, 0, le(2, 2)), kOk);
    ASSERT_EQ(other.insert(rec(2, "c2")), kOk);
    ASSERT_EQ(other.insert(rec(4, "e")), kOk);
    std::vector<std::string> rest;
    while (b.get(kOpGetNext, 0) == kOk) rest.push_back(b.data);
    EXPECT_EQ(rest, (std::vector<std::string>{rec(2, "c2"), rec(3, "d"), rec(4, "e")}));
    // Backwards after a forward positioning reads its own way.
    ASSERT_EQ(b.get(kOpGetEqual, 0, le(3, 2)), kOk);
    ASSERT_EQ(b.get(kOpGetPrevious, 0), kOk);
    EXPECT_EQ(b.data, rec(2, "c2"));
}

}  // namespace
}  // namespace readruntest
