// SQLite's own shell, with the key function loaded as the README says,
// checks, changes, rebuilds, compacts and dumps a record file the
// program made, and the program reads what it leaves, every key in its order.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "RecordTestSupport.h"

namespace stocktoolstest {

using namespace btrtest;
using namespace btr;

namespace {

// Key 0: a unique integer; key 1: an 8-byte name with duplicates; key 2: a
// one-byte group with duplicates.
const std::string kSpec = makeSpec(16, 0, {{{{1, 4, true}}, false, true}, {{{5, 8}}}, {{{13, 1}}}});

std::string rec(int n, const char* name, int group) {
    return le(n, 4) + pad(name, 8) + le(group, 1) + std::string(3, '\0');
}

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex = "x'";
    for (const char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex + "'";
}

struct Shell {
    int status = -1;
    std::string out;
};

// The shell on file with the extension loaded, sql on its input.
Shell shell(const TempDir& dir, const std::string& file, const std::string& sql) {
    const std::string input = dir.file("input.sql");
    writeAll(input, sql);
    const std::string command = std::string(LGX_SQLITE3_SHELL) + " -bail -cmd '.load " +
                                LGX_KEYS_EXTENSION + "' '" + file + "' < '" + input + "' 2>&1";
    Shell result;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(p);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void expectOrders(const std::string& path, const std::vector<std::vector<std::string>>& orders) {
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    for (int16_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("key " + std::to_string(k));
        std::vector<std::string> expected = orders[static_cast<std::size_t>(k)];
        EXPECT_EQ(b.all(k), expected);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(b.all(k, /*backwards=*/true), expected);
    }
    EXPECT_EQ(b.close(), kOk);
}

const std::string r1 = rec(1, "pear", 1), r2 = rec(2, "apple", 2), r3 = rec(3, "pear", 1),
                  r4 = rec(4, "fig", 2), r5 = rec(-7, "fig", 1);
const std::vector<std::vector<std::string>> kOrders = {
    {r5, r1, r2, r3, r4}, {r2, r4, r5, r1, r3}, {r1, r3, r5, r2, r4}};

}  // namespace

class StockTools : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = dir_.file("S.dat");
        Block b;
        ASSERT_EQ(b.create(path_, kSpec), kOk);
        ASSERT_EQ(b.open(path_), kOk);
        for (const std::string& r : {r1, r2, r3, r4, r5}) ASSERT_EQ(b.insert(r), kOk);
        ASSERT_EQ(b.close(), kOk);
    }
    Shell run(const std::string& sql) { return shell(dir_, path_, sql); }
    Shell runOn(const std::string& file, const std::string& sql) { return shell(dir_, file, sql); }

    TempDir dir_;
    std::string path_;
};

TEST_F(StockTools, ChecksChangesRebuildsAndCompactsAFile) {
    Shell s = run("PRAGMA integrity_check;");
    EXPECT_EQ(s.out, "ok\n");
    EXPECT_EQ(s.status, 0);

    // The third record renamed, the second deleted, a new one with the
    // file's next sequence.
    s =
        run("BEGIN;"
            " UPDATE btr_rec SET data = " +
            hexOf(rec(3, "plum", 2)) +
            " WHERE id = 3;"
            " DELETE FROM btr_rec WHERE id = 2;"
            " INSERT INTO btr_rec(data, seq) SELECT " +
            hexOf(rec(9, "apple", 1)) +
            ", next_seq FROM btr_file;"
            " UPDATE btr_file SET next_seq = next_seq + 1;"
            " COMMIT; VACUUM; REINDEX; PRAGMA integrity_check;");
    EXPECT_EQ(s.out, "ok\n");
    EXPECT_EQ(s.status, 0);
    const std::string r3b = rec(3, "plum", 2), r9 = rec(9, "apple", 1);
    expectOrders(path_, {{r5, r1, r3b, r4, r9}, {r9, r4, r5, r1, r3b}, {r1, r5, r9, r3b, r4}});

    // The program writes on where the shell left off.
    Block b;
    ASSERT_EQ(b.open(path_), kOk);
    ASSERT_EQ(b.insert(rec(6, "apple", 1)), kOk);
    EXPECT_EQ(b.insert(rec(9, "kiwi", 1)), kDuplicateKey);
    ASSERT_EQ(b.close(), kOk);
    expectOrders(path_, {{r5, r1, r3b, r4, rec(6, "apple", 1), r9},
                         {r9, rec(6, "apple", 1), r4, r5, r1, r3b},
                         {r1, r5, r9, rec(6, "apple", 1), r3b, r4}});
    EXPECT_EQ(run("PRAGMA integrity_check;").out, "ok\n");
}

// A dump, read into a new file by the shell and given back the file's
// identifier (which a dump does not keep), is the file again with every
// index. (The shell's .recover needs SQLite's page table, which Debian's
// library is built without: it fails there on any file.)
TEST_F(StockTools, ADumpRestoresTheFileWithItsIndexes) {
    const Shell dump = run(".dump\n");
    ASSERT_EQ(dump.status, 0) << dump.out;
    const std::string restored = dir_.file("R.dat");
    Shell s = runOn(restored, dump.out + "\nPRAGMA application_id = 1279744066;\n");
    ASSERT_EQ(s.status, 0) << s.out;
    s = runOn(restored,
              "SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND sql LIKE '%btr_key(%';");
    EXPECT_EQ(s.out, "3\n");
    expectOrders(restored, kOrders);
    Block b;
    ASSERT_EQ(b.open(restored), kOk);
    EXPECT_EQ(b.insert(rec(-7, "kiwi", 1)), kDuplicateKey);
    ASSERT_EQ(b.insert(rec(8, "kiwi", 1)), kOk);
    ASSERT_EQ(b.close(), kOk);
    EXPECT_EQ(runOn(restored, "PRAGMA integrity_check;").out, "ok\n");
}

}  // namespace stocktoolstest
