#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FaultVfs.h"
#include "RecordTestSupport.h"
#include "platform/records/RecordStore.h"
#include "platform/records/StoreShared.h"
#include "tests/support/FileSizeCap.h"

namespace fs = std::filesystem;

namespace newfiletest {

using namespace btrtest;
using namespace btr;

namespace {

uint32_t be32At(const std::string& bytes, std::size_t at) {
    return detail::be32(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}

std::string firstRow(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::string value = "(no row)";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        if (const auto* text = sqlite3_column_text(s, 0))
            value = reinterpret_cast<const char*>(text);
    sqlite3_finalize(s);
    return value;
}

}  // namespace

// A new file is a file as SQLite leaves it after one commit: its header
// counts that commit and tells its own size (else SQLite and the program's
// change checks take its size from elsewhere or miss the next commit), and
// its tables and indexes pass SQLite's own check, for one key or several,
// unique or with duplicates.
TEST(NewFiles, HoldOneCommitAndASoundLayout) {
    struct Case {
        const char* name;
        uint16_t recordLength;
        std::string spec;
    };
    const std::vector<Case> cases = {
        {"unique", 6, makeSpec(6, 0, {{{{1, 2, true}}, false, true}})},
        {"duplicates", 8, makeSpec(8, 0, {{{{1, 4, true}}, true, true}})},
        {"three keys", 12,
         makeSpec(12, 0,
                  {{{{1, 2, true}}, false, true},
                   {{{3, 4, false}, {7, 2, true}}, true, true},
                   {{{9, 4, true}}, true, false}})},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".dat");
        ASSERT_EQ(createFile(path, c.spec), kOk);
        const std::string bytes = readAll(path);
        ASSERT_GE(bytes.size(), 100u);
        const uint32_t pageSize = (be32At(bytes, 16) >> 16) == 1 ? 65536 : be32At(bytes, 16) >> 16;
        EXPECT_EQ(be32At(bytes, 24), 1u) << "commit counter";
        EXPECT_EQ(be32At(bytes, 92), be32At(bytes, 24)) << "the size's commit";
        EXPECT_EQ(std::size_t{be32At(bytes, 28)} * pageSize, bytes.size()) << "pages in the header";
        EXPECT_EQ(be32At(bytes, 68), detail::kApplicationId);
        EXPECT_EQ(bytes.substr(18, 2), std::string("\1\1", 2)) << "a rollback journal's format";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        detail::registerKeyFunction(db);
        EXPECT_EQ(firstRow(db, "PRAGMA integrity_check"), "ok");
        sqlite3_close(db);
        Block b;
        ASSERT_EQ(b.open(path), kOk);
        ASSERT_EQ(b.insert(std::string(c.recordLength, '\1')), kOk);
        ASSERT_EQ(b.close(), kOk);
        EXPECT_GT(be32At(readAll(path), 24), 1u) << "a later commit is counted";
    }
}

// A disk that cannot take the new file's pages refuses the create as full and
// leaves neither the file nor its temporary name behind: a file system that
// answers "full" (its writes go through SQLite's file system made the
// default), and a process that may write no more (the program's own).
TEST(NewFiles, ADiskWithoutRoomLeavesNothing) {
    for (const bool faultVfs : {true, false}) {
        SCOPED_TRACE(faultVfs ? "the file system is full" : "the process may write no more");
        TempDir dir;
        const std::string path = dir.file("full.dat");
        const int code = exitOfChild([&] {
            if (faultVfs) installFaultVfs({0, 0});
            const testsupport::FileSizeCap cap(faultVfs ? RLIM_INFINITY : 4096);
            return static_cast<int>(
                createFile(path, makeSpec(6, 0, {{{{1, 2, true}}, false, true}})));
        });
        EXPECT_EQ(code, kDiskFull);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.path()))
            left.push_back(e.path().filename());
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

}  // namespace newfiletest
