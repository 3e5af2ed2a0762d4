// Reads that share read transactions: what this process writes, and what
// another process writes, must still get through and be seen.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>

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

// Walks longer than one read-ahead go on from where the batch before
// stopped: whatever else reads or writes the file between two batches, each
// walk still meets every record once, in order, and the run's end still lets
// another process write.
TEST_F(ReadRuns, WalksAcrossBatchesMeetEveryRecordWhateverComesBetween) {
    const std::string path = dir.file("a.dat");
    ASSERT_EQ(createFile(path, kSpec), kOk);
    std::vector<std::string> records;  // in key order: value i / 4, then as written
    {
        Block w;
        ASSERT_EQ(w.open(path), kOk);
        ASSERT_EQ(beginTransaction(), kOk);
        for (int i = 0; i < 400; ++i) {
            records.push_back(rec(i / 4, std::to_string(i).c_str()));
            ASSERT_EQ(w.insert(records.back()), kOk);
        }
        ASSERT_EQ(endTransaction(), kOk);
    }
    const std::vector<std::string> backwards(records.rbegin(), records.rend());
    Block a, b, c;
    ASSERT_EQ(a.open(path), kOk);
    ASSERT_EQ(b.open(path), kOk);
    ASSERT_EQ(c.open(path), kOk);
    const auto walk = [](Block& blk, int16_t first, int16_t next, int steps,
                         std::vector<std::string>& seen) {
        for (int n = 0; n < steps; ++n) {
            const int16_t st = blk.get(seen.empty() ? first : next, 0);
            if (st != kOk) return st;
            seen.push_back(blk.data);
        }
        return kOk;
    };
    // Walks of the same key by turns, each taking the file's reads from the
    // others: two forward, one of them ahead, and one backward.
    for (const int stride : {1, 7, 50}) {
        std::vector<std::string> seenA, seenB, seenC;
        int16_t stA = walk(a, kOpGetFirst, kOpGetNext, 30, seenA), stB = kOk, stC = kOk;
        while (stA == kOk || stB == kOk || stC == kOk) {
            if (stA == kOk) stA = walk(a, kOpGetFirst, kOpGetNext, stride, seenA);
            if (stC == kOk) stC = walk(c, kOpGetFirst, kOpGetNext, stride, seenC);
            if (stB == kOk) stB = walk(b, kOpGetLast, kOpGetPrevious, stride, seenB);
        }
        EXPECT_EQ(seenA, records) << "stride " << stride;
        EXPECT_EQ(seenB, backwards) << "stride " << stride;
        EXPECT_EQ(seenC, records) << "stride " << stride;
    }
    // Equal values walked past their end, then on to the next value.
    std::vector<std::string> seen;
    ASSERT_EQ(a.get(kOpGetEqual, 0, le(30, 2)), kOk);
    seen.push_back(a.data);
    for (int n = 0; n < 6 && a.get(kOpGetNext, 0) == kOk; ++n) seen.push_back(a.data);
    EXPECT_EQ(seen, std::vector<std::string>(records.begin() + 120, records.begin() + 127));
    // A write between two batches: the walk meets the record written ahead of it.
    seen.clear();
    ASSERT_EQ(walk(a, kOpGetFirst, kOpGetNext, 150, seen), kOk);
    ASSERT_EQ(b.insert(rec(60, "new")), kOk);
    ASSERT_EQ(b.insert(rec(10, "old")), kOk);
    while (a.get(kOpGetNext, 0) == kOk) seen.push_back(a.data);
    std::vector<std::string> expected = records;
    expected.insert(expected.begin() + 244, rec(60, "new"));
    EXPECT_EQ(seen, expected);
    // The run's end ends a walk's reading too: a writer elsewhere goes through.
    seen.clear();
    ASSERT_EQ(walk(a, kOpGetFirst, kOpGetNext, 150, seen), kOk);
    ForeignWriter writer(path, rec(99, "last"), 1000);
    writer.go();
    endReadRun();
    EXPECT_EQ(writer.finish(), 0);
}

// A walk that starts at a value and stops after the last value of its range
// (a category's lines) reads ahead as far as the walk before it went, on the
// same block even when it was opened on another file since (the same file
// of another year): walks longer, shorter and as long as the one before, one
// running into the file's end, and steps back against a walk's way, each
// meet exactly their records, in a read run and outside one.
TEST_F(ReadRuns, WalksOfChangingLengthsMeetExactlyTheirRecords) {
    // Files of count records in key order: value i / 4, then as written.
    const auto filled = [&](const char* name, int count, std::vector<std::string>& records) {
        const std::string path = dir.file(name);
        EXPECT_EQ(createFile(path, kSpec), kOk);
        Block w;
        EXPECT_EQ(w.open(path), kOk);
        EXPECT_EQ(beginTransaction(), kOk);
        for (int i = 0; i < count; ++i) {
            records.push_back(rec(i / 4, std::to_string(i).c_str()));
            EXPECT_EQ(w.insert(records.back()), kOk);
        }
        EXPECT_EQ(endTransaction(), kOk);
        return path;
    };
    std::vector<std::string> large, small;
    const std::string largePath = filled("a.dat", 2000, large);
    const std::string smallPath = filled("b.dat", 120, small);
    struct Range {
        int from, to;  // values, both included
    };
    struct Walks {
        const std::string& path;
        const std::vector<std::string>& records;
        std::vector<Range> ranges;
    };
    // Longer than a read-ahead batch of these records (over 300) and shorter,
    // then the block opened on the small file and on the large one again.
    const Walks files[] = {
        {largePath,
         large,
         {{0, 119},
          {120, 239},
          {240, 359},
          {5, 14},
          {360, 449},
          {20, 199},
          {200, 200},
          {201, 201},
          {30, 149},
          {60, 60},
          {400, 520},
          {0, 0},
          {5, 499},
          {499, 499},
          {70, 189},
          {190, 309},
          {1, 120}}},
        {smallPath, small, {{0, 29}, {2, 4}, {3, 6}, {10, 40}, {0, 0}}},
        {largePath, large, {{100, 219}, {0, 2}, {300, 419}}},
    };
    for (const bool runs : {true, false}) {
        setReadRuns(runs);
        Block b;
        for (const Walks& file : files) {
            if (b.pos.isOpen()) {
                ASSERT_EQ(b.close(), kOk);
            }
            ASSERT_EQ(b.open(file.path), kOk);
            const std::vector<std::string>& records = file.records;
            for (const Range& r : file.ranges) {
                std::vector<std::string> seen;
                for (int16_t st = b.get(kOpGetGreaterOrEqual, 0, le(r.from, 2)); st == kOk;
                     st = b.get(kOpGetNext, 0)) {
                    const int value =
                        static_cast<uint8_t>(b.data[0]) | static_cast<uint8_t>(b.data[1]) << 8;
                    if (value > r.to) break;
                    seen.push_back(b.data);
                }
                const auto first = static_cast<std::size_t>(4 * r.from);
                const auto last = std::min<std::size_t>(records.size(), 4 * (r.to + 1));
                EXPECT_EQ(seen,
                          std::vector<std::string>(records.begin() + first, records.begin() + last))
                    << "values " << r.from << " to " << r.to << " of " << records.size()
                    << (runs ? " in a run" : "");
                // Back from the record the walk stopped on: the walk's last one.
                if (last < records.size()) {
                    ASSERT_EQ(b.get(kOpGetPrevious, 0), kOk) << "back from " << r.to;
                    EXPECT_EQ(b.data, records[last - 1]) << "back from " << r.to;
                }
            }
        }
        endReadRun();
    }
}

}  // namespace
// A walk that takes its records where they were read must see and leave
// exactly what the steps one by one would: the same records, the same last
// status, the same data buffer, length and key buffer, and the position the
// next step goes on from, wherever it ends (a declined record, the file's
// end, a record longer than the buffer), within a read-ahead batch or across
// many, in a run or outside one, in a file of fixed or variable records.
TEST(Walks, SeeAndLeaveWhatTheStepsOneByOneWould) {
    struct Case {
        const char* name;
        bool variable;
        bool readRuns;
        int take;       // records taken before one is declined; -1: all
        uint32_t room;  // the data buffer's length
    };
    const Case cases[] = {
        {"declines the first", false, false, 0, 6},
        {"declines within a batch", false, true, 3, 6},
        {"declines after many batches", false, true, 250, 6},
        {"declines after many batches, no run", false, false, 250, 6},
        {"to the end", false, true, -1, 6},
        {"room beyond the record", false, true, 120, 40},
        {"variable, blanks behind", true, true, 120, 40},
        {"variable, to the end outside a run", true, false, -1, 40},
        {"variable, a record longer than the room", true, true, -1, 9},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setReadRuns(c.readRuns);
        const std::string path = dir.file(std::string(c.variable ? "v" : "f") + ".dat");
        if (!std::filesystem::exists(path)) {
            ASSERT_EQ(createFile(path, makeSpec(6, c.variable ? 1 : 0, {{{{1, 2, true}}}})), kOk);
            Block w;
            ASSERT_EQ(w.open(path), kOk);
            ASSERT_EQ(beginTransaction(), kOk);
            for (int i = 0; i < 400; ++i) {
                // Some variable records run past 9 bytes, the shortest room.
                std::string r = rec(i / 3, std::to_string(i).c_str());
                if (c.variable && i % 5 == 0)
                    r += std::string(static_cast<std::size_t>(i % 7), 'x');
                ASSERT_EQ(w.insert(r), kOk);
            }
            ASSERT_EQ(endTransaction(), kOk);
        }
        Block stepped, walked;
        ASSERT_EQ(stepped.open(path), kOk);
        ASSERT_EQ(walked.open(path), kOk);
        ASSERT_EQ(stepped.get(kOpGetEqual, 0, le(2, 2), c.room), kOk);
        ASSERT_EQ(walked.get(kOpGetEqual, 0, le(2, 2), c.room), kOk);

        std::vector<std::string> seenStepped, seenWalked;
        std::string bufStepped(c.room, '#'), bufWalked(c.room, '#');
        uint32_t lenStepped = 0, lenWalked = c.room;
        int16_t stStepped = kOk;
        for (;;) {
            lenStepped = c.room;
            stStepped =
                BTRV(kOpGetNext, stepped.pos, bufStepped.data(), lenStepped, stepped.key, 0, 0);
            if (stStepped != kOk) break;
            if (c.take >= 0 && static_cast<int>(seenStepped.size()) == c.take) break;
            seenStepped.push_back(bufStepped);
        }
        struct Seen {
            std::vector<std::string>* out;
            int take;
            uint32_t room;
        } seen{&seenWalked, c.take, c.room};
        const auto visit = [](void* s, const uint8_t* record, std::size_t) {
            auto& v = *static_cast<Seen*>(s);
            if (v.take >= 0 && static_cast<int>(v.out->size()) == v.take) return false;
            v.out->emplace_back(reinterpret_cast<const char*>(record), v.room);
            return true;
        };
        const int16_t stWalked =
            walkNext(walked.pos, bufWalked.data(), lenWalked, walked.key, 0, visit, &seen);

        EXPECT_EQ(seenWalked, seenStepped);
        EXPECT_EQ(stWalked, stStepped);
        EXPECT_EQ(failedFilePath(stWalked), failedFilePath(stStepped));
        EXPECT_EQ(bufWalked, bufStepped);
        EXPECT_EQ(lenWalked, lenStepped);
        EXPECT_EQ(walked.keyValue(2), stepped.keyValue(2));
        // Both go on from the same place, either way.
        for (const int16_t op : {kOpGetNext, kOpGetPrevious, kOpGetPrevious}) {
            const int16_t a = stepped.get(op, 0, nullptr, 64);
            EXPECT_EQ(walked.get(op, 0, nullptr, 64), a) << "op " << op;
            EXPECT_EQ(walked.data, stepped.data) << "op " << op;
            if (a != kOk) break;
        }
        endReadRun();
    }
    setReadRuns(false);
}

}  // namespace readruntest
