/*
 * Checks how a Block moves through a keyed record file: which record is current after each get,
 * insert, update or delete, and which status each call answers. One test replays tables of steps,
 * each table on a freshly seeded file, with every step starting from the place the one before it
 * left. The other tests cover what a table cannot hold: the key buffer, two Blocks on one file, a
 * key that may not change, commits from a child process and the file's version. The helpers for
 * records and keys build the same bytes, so a key value given to a get matches the field inside
 * the stored record.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <optional>
#include <vector>

#include "RecordTestSupport.h"

namespace currencytest {

using namespace btrtest;
using namespace btr;

namespace {

// Records of 6 bytes: a group number (key 0: 1:2i, duplicates) and a tag
// (key 1: 3:4s, unique, modifiable).
std::string rec(int group, const char* tag) {
    return le(group, 2) + pad(tag, 4);
}
std::string k0(int group) {
    return le(group, 2);
}
std::string k1(const char* tag) {
    return pad(tag, 4);
}

// The groups are interleaved, so the two keys give different orders: key 0 reads a, c, e, b, d,
// with duplicates in the order they were inserted, while key 1 reads a, b, c, d, e. A walk along
// the wrong key therefore shows at once.
const std::vector<std::string> kSeed = {rec(1, "a"), rec(2, "b"), rec(1, "c"), rec(2, "d"),
                                        rec(1, "e")};

// A step with a record is a write, an insert or else an update; value and buffer are used by gets
// alone. The status is checked on every step, expect and order only when they are set.
struct Step {
    int16_t op;
    int16_t keyNo;
    std::optional<std::string> value;   // key buffer before a get
    std::optional<std::string> record;  // sent by insert and update
    int16_t status;
    std::optional<std::string> expect;  // record read, or key order after the step
    uint32_t buffer = 64;
    // Empty means no check, so a step cannot demand an empty file this way.
    std::vector<std::string> order = {};  // key-0 order after the step, when given
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Among the statuses, 9 answers a move past the last record, 8 a step that needs a current record
// when there is none, 7 a next by another key than the one the position belongs to, 6 a key number
// the file lacks, and 5 a second use of a unique value.
std::vector<Scenario> scenarios() {
    const auto none = std::nullopt;
    // The seed by key 0. Refused writes are checked against it, so that a write which fails on key
    // 1 is known to have left key 0 alone too.
    const std::vector<std::string> seedOrder = {rec(1, "a"), rec(1, "c"), rec(1, "e"), rec(2, "b"),
                                                rec(2, "d")};
    // Take the update that changes a key: record a goes from group 1 to group 2 and lands behind b
    // and d, giving c, e, b, d, a. It stays current at its new place, so next answers 9 and
    // previous gives d. After the failed equal get, the 64 '#' signs, as long as the default
    // buffer, show that no record was delivered, not even the one read before.
    return {
        {"equal finds the first duplicate; next and previous walk them",
         {{kOpGetEqual, 0, k0(2), none, 0, rec(2, "b")},
          {kOpGetNext, 0, none, none, 0, rec(2, "d")},
          {kOpGetNext, 0, none, none, 9, none},
          {kOpGetPrevious, 0, none, none, 0, rec(2, "b")},
          {kOpGetPrevious, 0, none, none, 0, rec(1, "e")}}},
        {"less-than and less-or-equal find the last duplicate",
         {{kOpGetLessOrEqual, 0, k0(1), none, 0, rec(1, "e")},
          {kOpGetLess, 0, k0(2), none, 0, rec(1, "e")},
          {kOpGetPrevious, 0, none, none, 0, rec(1, "c")},
          {kOpGetGreater, 0, k0(1), none, 0, rec(2, "b")}}},
        {"a failed positioning get leaves no current record",
         {{kOpGetEqual, 0, k0(1), none, 0, rec(1, "a")},
          {kOpGetEqual, 0, k0(3), none, 4, std::string(64, '#')},
          {kOpGetNext, 0, none, none, 8, none},
          {kOpUpdate, 0, none, rec(1, "x"), 8, none},
          {kOpDelete, 0, none, none, 8, none},
          {kOpGetGreater, 0, k0(2), none, 9, none},
          {kOpGetPrevious, 0, none, none, 8, none}}},
        {"next at the end keeps the current record",
         {{kOpGetLast, 0, none, none, 0, rec(2, "d")},
          {kOpGetNext, 0, none, none, 9, none},
          {kOpUpdate, 0, none, rec(2, "z"), 0, none},
          {kOpGetLast, 1, none, none, 0, rec(2, "z")}}},
        {"after a delete, next and previous go on from its place",
         {{kOpGetEqual, 0, k0(1), none, 0, rec(1, "a")},
          {kOpGetNext, 0, none, none, 0, rec(1, "c")},
          {kOpDelete, 0, none, none, 0, none},
          {kOpGetNext, 0, none, none, 0, rec(1, "e")},
          {kOpGetEqual, 1, k1("b"), none, 0, rec(2, "b")},
          {kOpDelete, 1, none, none, 0, none},
          {kOpGetPrevious, 1, none, none, 0, rec(1, "a")},
          {kOpDelete, 1, none, none, 0, none},
          {kOpDelete, 1, none, none, 8, none},
          {kOpGetNext, 1, none, none, 0, rec(2, "d")}}},
        {"an update that changes a key moves the record after its new duplicates",
         {{kOpGetEqual, 1, k1("a"), none, 0, rec(1, "a")},
          {kOpUpdate,
           0,
           none,
           rec(2, "a"),
           0,
           none,
           64,
           {rec(1, "c"), rec(1, "e"), rec(2, "b"), rec(2, "d"), rec(2, "a")}},
          {kOpGetNext, 0, none, none, 9, none},
          {kOpGetPrevious, 0, none, none, 0, rec(2, "d")}}},
        {"an update that keeps the key keeps the place",
         {{kOpGetEqual, 1, k1("c"), none, 0, rec(1, "c")},
          {kOpUpdate,
           0,
           none,
           rec(1, "q"),
           0,
           none,
           64,
           {rec(1, "a"), rec(1, "q"), rec(1, "e"), rec(2, "b"), rec(2, "d")}},
          {kOpGetNext, 0, none, none, 0, rec(1, "e")}}},
        {"read by one key, update by another",
         {{kOpGetEqual, 0, k0(2), none, 0, rec(2, "b")},
          {kOpUpdate, 1, none, rec(2, "bb"), 0, none},
          {kOpGetNext, 1, none, none, 0, rec(1, "c")},
          {kOpGetNext, 0, none, none, 7, none}}},
        {"a duplicate unique value changes nothing",
         {{kOpInsert, 0, none, rec(9, "a"), 5, none, 64, seedOrder},
          {kOpGetEqual, 1, k1("b"), none, 0, rec(2, "b")},
          {kOpUpdate, 0, none, rec(2, "c"), 5, none, 64, seedOrder},
          {kOpGetEqual, 1, k1("b"), none, 0, rec(2, "b")}}},
        {"an insert becomes the current record of its key",
         {{kOpInsert, 0, none, rec(1, "f"), 0, none},
          {kOpGetNext, 0, none, none, 0, rec(2, "b")},
          {kOpInsert, 1, none, rec(0, "bb"), 0, none},
          {kOpGetNext, 1, none, none, 0, rec(1, "c")}}},
        {"a short buffer answers 22 and still moves",
         {{kOpGetFirst, 0, none, none, 22, rec(1, "a").substr(0, 3), 3},
          {kOpGetNext, 0, none, none, 0, rec(1, "c")}}},
        {"bad key numbers",
         {{kOpGetFirst, 2, none, none, 6, none},
          {kOpGetFirst, -1, none, none, 6, none},
          {kOpGetFirst, 0, none, none, 0, rec(1, "a")},
          {kOpGetNext, 1, none, none, 7, none},
          {kOpInsert, 5, none, rec(3, "g"), 6, none}}},
        {"step first returns the first record inserted",
         {{kOpGetLast, 1, none, none, 0, rec(1, "e")},
          {kOpStepFirst, 0, none, none, 0, rec(1, "a")},
          {kOpDelete, 0, none, none, 0, none},
          {kOpStepFirst, 0, none, none, 0, rec(2, "b")}}},
        {"an operation code outside the set",
         {{15, 0, none, none, 1, none}, {kOpGetFirst, 0, none, none, 0, rec(1, "a")}}},
    };
}

// Each scenario has a directory and file of its own, so they can be added or reordered freely. A
// wrong status ends the whole test, since later steps would start from the wrong place; a wrong
// record is only noted and the steps go on.
TEST(Currency, ScenariosOnSeededFile) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        TempDir dir;
        const std::string path = dir.file("cur.dat");
        // Positions count from 1: key 0 takes bytes 1 and 2, key 1 bytes 3 to 6. The two flags
        // after key 1's segment refuse duplicates and allow changes.
        ASSERT_EQ(createFile(path, makeSpec(6, 0, {{{{1, 2, true}}}, {{{3, 4}}, false, true}})),
                  kOk);
        Block b;
        ASSERT_EQ(b.open(path), kOk);
        // The seeding uses the same Block as the steps. No scenario begins with a step that needs
        // a current record, so the place the last insert leaves does not matter.
        for (const auto& r : kSeed) ASSERT_EQ(b.insert(r), kOk);
        int n = 0;
        for (const Step& st : s.steps) {
            SCOPED_TRACE("step " + std::to_string(n++));
            int16_t got;
            if (st.record) {
                got = st.op == kOpInsert ? b.insert(*st.record, st.keyNo)
                                         : b.update(*st.record, st.keyNo);
            } else if (st.op == kOpDelete) {
                got = b.remove(st.keyNo);
            } else {
                // A step without a value passes a null pointer, and the buffer length goes along
                // so that a step can ask for too little room, as the one with 3 bytes does.
                got = b.get(st.op, st.keyNo, st.value ? &*st.value : nullptr, st.buffer);
            }
            ASSERT_EQ(got, st.status);
            if (st.expect) {
                EXPECT_EQ(b.data, *st.expect);
            }
            if (!st.order.empty()) {
                // The listing goes through a second Block, because the next step still depends on
                // the position held by b.
                Block reader;
                ASSERT_EQ(reader.open(path), kOk);
                EXPECT_EQ(reader.all(0), st.order);
            }
        }
    }
}

TEST(Currency, KeyBufferAfterGetsAndWrites) {
    TempDir dir;
    const std::string path = dir.file("kb.dat");
    ASSERT_EQ(createFile(path, makeSpec(6, 0, {{{{1, 2, true}}}, {{{3, 4}}, false, true}})), kOk);
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    for (const auto& r : kSeed) ASSERT_EQ(b.insert(r), kOk);
    // A mark set before any call and looked for at the end, after gets, an update and a failed get
    // have all used the buffer.
    b.key.setStoredKeyNumber(0x1234);
    ASSERT_EQ(b.get(kOpGetFirst, 1), kOk);
    EXPECT_EQ(b.keyValue(4), k1("a"));
    ASSERT_EQ(b.get(kOpGetNext, 1), kOk);
    EXPECT_EQ(b.keyValue(4), k1("b"));
    // The position came from key 1, but the update names key 0, so the buffer must now hold the
    // new group, 7, in key 0's two bytes.
    ASSERT_EQ(b.update(rec(7, "b"), 0), kOk);
    EXPECT_EQ(b.keyValue(2), k0(7));
    // A failed get leaves the key buffer as the caller set it.
    EXPECT_EQ(b.get(kOpGetEqual, 1, k1("zz")), kKeyNotFound);
    EXPECT_EQ(b.keyValue(4), k1("zz"));
    // Bytes 254-255 belong to the caller.
    EXPECT_EQ(b.key.storedKeyNumber(), 0x1234);
}

TEST(Currency, BlocksOnOneFileKeepTheirOwnPositions) {
    TempDir dir;
    const std::string path = dir.file("two.dat");
    ASSERT_EQ(createFile(path, makeSpec(6, 0, {{{{1, 2, true}}}, {{{3, 4}}, false, true}})), kOk);
    Block a, b;
    ASSERT_EQ(a.open(path), kOk);
    ASSERT_EQ(b.open(path), kOk);
    for (const auto& r : kSeed) ASSERT_EQ(a.insert(r), kOk);
    // By key 0 a stands on record a and b on record d. The next of a must then give c, whatever b
    // has read in between.
    ASSERT_EQ(a.get(kOpGetFirst, 0), kOk);
    ASSERT_EQ(b.get(kOpGetLast, 0), kOk);
    ASSERT_EQ(a.get(kOpGetNext, 0), kOk);
    EXPECT_EQ(a.data, rec(1, "c"));
    // b deletes the record a would read next; a goes past it.
    ASSERT_EQ(b.get(kOpGetEqual, 1, k1("e")), kOk);
    ASSERT_EQ(b.remove(), kOk);
    ASSERT_EQ(a.get(kOpGetNext, 0), kOk);
    EXPECT_EQ(a.data, rec(2, "b"));
    // A record b inserts ahead of a's position is seen by a's next read.
    ASSERT_EQ(b.insert(rec(2, "c2")), kOk);
    // The order is now a, c, b, d, c2 and a stands on b, so the first next gives d and the second
    // the new record.
    ASSERT_EQ(a.get(kOpGetNext, 0), kOk);
    ASSERT_EQ(a.get(kOpGetNext, 0), kOk);
    EXPECT_EQ(a.data, rec(2, "c2"));
}

TEST(Currency, NonModifiableKeyRefusesChangeButAllowsOtherFields) {
    TempDir dir;
    const std::string path = dir.file("nm.dat");
    ASSERT_EQ(createFile(path, makeSpec(6, 0, {{{{1, 2, true}}, false, false}})), kOk);
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    ASSERT_EQ(b.insert(rec(1, "a")), kOk);
    ASSERT_EQ(b.get(kOpGetEqual, 0, k0(1)), kOk);
    EXPECT_EQ(b.update(rec(2, "a")), kKeyNotModifiable);
    // No get comes between the two updates: the refused one must leave the record current, or this
    // one would fail.
    EXPECT_EQ(b.update(rec(1, "b")), kOk);
    EXPECT_EQ(b.all(0), std::vector<std::string>{rec(1, "b")});
}

// Another process's commit between two next calls is seen by the second.
TEST(Currency, ReadAheadNeverHidesAnotherProcesssCommit) {
    TempDir dir;
    const std::string path = dir.file("shared.dat");
    ASSERT_EQ(createFile(path, makeSpec(6, 0, {{{{1, 2, true}}}})), kOk);
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    for (int v : {10, 20, 30, 40}) ASSERT_EQ(b.insert(rec(v, "x")), kOk);
    ASSERT_EQ(b.get(kOpGetFirst, 0), kOk);
    ASSERT_EQ(b.get(kOpGetNext, 0), kOk);
    // The new 25 falls between 20, where b stands, and 30. If b answered from records fetched
    // before the commit, it would give 30.
    ASSERT_EQ(exitOfChild([&] {
                  Block other;
                  return other.open(path) == kOk && other.insert(rec(25, "y")) == kOk ? 0 : 1;
              }),
              0);
    ::usleep(5000);  // past the window in which a look at the file stands
    ASSERT_EQ(b.get(kOpGetNext, 0), kOk);
    EXPECT_EQ(b.data, rec(25, "y"));
}

// A file's version stays while the file is only read, and moves with every
// change a reader could see, a new opening of a file not yet written
// through included.
TEST(Currency, AFilesVersionMovesWithEveryChangeAReaderCouldSee) {
    TempDir dir;
    const std::string path = dir.file("versioned.dat");
    ASSERT_EQ(createFile(path, makeSpec(6, 0, {{{{1, 2, true}}}})), kOk);
    {
        // Seeding through a Block that is gone before b opens means b has written nothing when the
        // first change closes and reopens it.
        Block seed;
        ASSERT_EQ(seed.open(path), kOk);
        ASSERT_EQ(seed.insert(rec(10, "a")), kOk);
    }
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    const auto version = [&] {
        FileVersion v;
        // ASSERT needs a function that returns nothing, so a lambda that returns the version can
        // only use EXPECT.
        EXPECT_TRUE(fileVersion(b.pos, v));
        return v;
    };
    struct Change {
        const char* what;
        // Returning nothing lets the changes use ASSERT, but a failure there leaves only the
        // lambda, and the loop goes on to the next change.
        std::function<void()> make;
        bool moves;
    };
    // The order matters: the update and the delete look for the 20 that the insert added.
    const std::vector<Change> changes{
        {"closed and opened again",
         [&] {
             ASSERT_EQ(b.close(), kOk);
             ASSERT_EQ(b.open(path), kOk);
         },
         true},
        {"reads", [&] { b.all(0); }, false},
        {"insert", [&] { ASSERT_EQ(b.insert(rec(20, "b")), kOk); }, true},
        {"update",
         [&] {
             ASSERT_EQ(b.get(kOpGetEqual, 0, k0(20)), kOk);
             ASSERT_EQ(b.update(rec(20, "c")), kOk);
         },
         true},
        {"delete",
         [&] {
             ASSERT_EQ(b.get(kOpGetEqual, 0, k0(20)), kOk);
             ASSERT_EQ(b.remove(), kOk);
         },
         true},
        {"undone insert",
         [&] {
             ASSERT_EQ(beginTransaction(), kOk);
             ASSERT_EQ(b.insert(rec(30, "d")), kOk);
             // The records are as they were before the transaction, yet the version must differ.
             ASSERT_EQ(abortTransaction(), kOk);
         },
         true},
        {"another process's insert",
         [&] {
             ASSERT_EQ(exitOfChild([&] {
                           Block other;
                           return other.open(path) == kOk && other.insert(rec(40, "e")) == kOk ? 0
                                                                                               : 1;
                       }),
                       0);
         },
         true},
    };
    for (const Change& c : changes) {
        // Taken anew before each change, so each is judged alone. Only inequality is tested, not
        // by how much or in which direction the version moves.
        const FileVersion before = version();
        c.make();
        EXPECT_EQ(version() != before, c.moves) << c.what;
    }
    // A Block that was never opened has no file to tell a version of, so the call must answer
    // false.
    Block closed;
    FileVersion none;
    EXPECT_FALSE(fileVersion(closed.pos, none));
}

}  // namespace
}  // namespace currencytest
