// Ledger-file workload through the record manager and through plain SQLite
// statements on an equivalent table with the same ten indexes:
//   insert 100,000 ledger lines in one transaction,
//   read them in key order on three keys (first + next),
//   1,000 get-equal look-ups on the unique (date, sequence) key.
// After the runs, the ratio record manager / plain SQLite of each phase.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/records/RecordManager.h"

namespace {

constexpr int kLines = 100000;
constexpr int kLookups = 1000;
constexpr int kRecordLength = 79;

// A ledger line, as the 79-byte record stores it.
struct Line {
    uint8_t kind;
    int16_t code3, code2, code1;
    int32_t date;
    int16_t card, account, seq, source;
    int32_t quantity;
    char unit[10];
    int32_t amount;
    uint8_t cash, accountFlag, automatic, salary, revolving;
    char remarks[30];
};

uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::vector<Line> makeLines() {
    std::vector<Line> lines(kLines);
    uint32_t r = 12345;
    std::map<int32_t, int16_t> seqOfDate;
    for (auto& l : lines) {
        std::memset(&l, 0, sizeof l);
        l.kind = static_cast<uint8_t>(nextRandom(r) % 3);
        l.code1 = static_cast<int16_t>(1 + nextRandom(r) % 20);
        l.code2 = static_cast<int16_t>(nextRandom(r) % 6);
        l.code3 = static_cast<int16_t>(nextRandom(r) % 4);
        l.date = static_cast<int32_t>(37257 + nextRandom(r) % 365);
        l.seq = ++seqOfDate[l.date];
        l.card = static_cast<int16_t>(nextRandom(r) % 6);
        l.account = static_cast<int16_t>(nextRandom(r) % 6);
        l.source = static_cast<int16_t>(nextRandom(r) % 4);
        l.quantity = static_cast<int32_t>(nextRandom(r) % 10);
        std::memcpy(l.unit, "piece     ", 10);
        l.amount = static_cast<int32_t>(nextRandom(r) % 100000);
        l.cash = static_cast<uint8_t>(nextRandom(r) % 2);
        l.accountFlag = static_cast<uint8_t>(nextRandom(r) % 2);
        l.automatic = static_cast<uint8_t>(nextRandom(r) % 8 == 0);
        l.salary = static_cast<uint8_t>(nextRandom(r) % 16 == 0);
        std::memset(l.remarks, ' ', 30);
        std::snprintf(l.remarks, 30, "line %d", l.amount);
    }
    return lines;
}

const std::vector<Line>& lines() {
    static const std::vector<Line> v = makeLines();
    return v;
}

template <class T>
void put(uint8_t* rec, int at, T v) {
    std::memcpy(rec + at, &v, sizeof v);
}

void pack(const Line& l, uint8_t* rec) {
    std::memset(rec, 0, kRecordLength);
    rec[0] = l.kind;
    put(rec, 1, l.code3);
    put(rec, 3, l.code2);
    put(rec, 5, l.code1);
    put(rec, 7, l.date);
    put(rec, 11, l.card);
    put(rec, 13, l.account);
    put(rec, 15, l.seq);
    put(rec, 17, l.source);
    put(rec, 19, l.quantity);
    std::memcpy(rec + 23, l.unit, 10);
    put(rec, 33, l.amount);
    rec[41] = l.cash;
    rec[42] = l.accountFlag;
    rec[43] = l.automatic;
    rec[44] = l.salary;
    rec[45] = l.revolving;
    std::memcpy(rec + 49, l.remarks, 30);
}

// The ledger file's ten keys: (position from 1, length, integer) per segment.
struct Seg {
    uint16_t pos, len;
    bool integer;
};
const std::vector<std::pair<std::vector<Seg>, bool>> kLedgerKeys = {
    {{{8, 4, true}}, true},
    {{{1, 1, false}, {6, 2, true}, {8, 4, true}}, true},
    {{{1, 1, false}, {4, 4, true}, {8, 4, true}}, true},
    {{{1, 1, false}, {2, 6, true}, {8, 4, true}}, true},
    {{{8, 6, true}}, true},
    {{{8, 4, true}, {16, 2, true}}, false},
    {{{44, 2, false}, {18, 2, true}, {8, 4, true}}, true},
    {{{42, 1, false}, {8, 4, true}}, true},
    {{{43, 1, false}, {8, 4, true}}, true},
    {{{44, 1, false}}, true},
};

std::string ledgerSpec() {
    std::string s(16, '\0');
    s[0] = kRecordLength;
    s[3] = 4;
    s[4] = static_cast<char>(kLedgerKeys.size());
    for (const auto& [segs, dup] : kLedgerKeys) {
        for (std::size_t i = 0; i < segs.size(); ++i) {
            uint16_t flags = dup ? 0x3 : 0x0;
            if (i + 1 < segs.size()) flags |= 0x10;
            if (segs[i].integer) flags |= 0x100;
            std::string seg(16, '\0');
            seg[0] = static_cast<char>(segs[i].pos);
            seg[2] = static_cast<char>(segs[i].len);
            seg[4] = static_cast<char>(flags & 0xFF);
            seg[5] = static_cast<char>(flags >> 8);
            seg[10] = segs[i].integer ? 1 : 0;
            s += seg;
        }
    }
    return s;
}

std::string workDir() {
    static std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "btrbenchXXXXXX").string();
        return std::string(::mkdtemp(t.data()));
    }();
    return dir;
}

btr::KeyBuf pathKey(const std::string& path) {
    btr::KeyBuf k;
    std::memset(k.data(), ' ', btr::KeyBuf::kKeyBytes);
    std::memcpy(k.data(), path.data(), path.size());
    return k;
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "benchmark failed: %s\n", what);
        std::exit(1);
    }
}

// ---- record manager -------------------------------------------------------

std::string btrPath() {
    return workDir() + "/suitou02.dat";
}

void btrOpen(btr::PosBlock& pos, const std::string& path) {
    char owner[5] = "wirk";
    uint32_t n = 5;
    btr::KeyBuf k = pathKey(path);
    check(btr::BTRV(btr::kOpOpen, pos, owner, n, k, 0, 0) == 0, "open");
}

void btrFill(const std::string& path) {
    std::filesystem::remove(path);
    std::string layout = ledgerSpec();
    uint32_t n = static_cast<uint32_t>(layout.size());
    btr::PosBlock pos;
    btr::KeyBuf k = pathKey(path);
    check(btr::BTRV(btr::kOpCreate, pos, layout.data(), n, k, 254, -1) == 0, "create");
    btrOpen(pos, path);
    check(btr::beginTransaction() == 0, "begin");
    uint8_t rec[kRecordLength];
    btr::KeyBuf key;
    for (const Line& l : lines()) {
        pack(l, rec);
        uint32_t len = kRecordLength;
        check(btr::BTRV(btr::kOpInsert, pos, rec, len, key, 0, 0) == 0, "insert");
    }
    check(btr::endTransaction() == 0, "end");
}

void BM_Insert_RecordManager(benchmark::State& state) {
    for (auto _ : state) btrFill(btrPath());
}

void BM_KeyOrder_RecordManager(benchmark::State& state) {
    static bool filled = (btrFill(btrPath()), true);
    (void)filled;
    const auto keyNo = static_cast<int16_t>(state.range(0));
    btr::PosBlock pos;
    btrOpen(pos, btrPath());
    uint8_t rec[kRecordLength];
    btr::KeyBuf key;
    for (auto _ : state) {
        int count = 0;
        uint32_t len = kRecordLength;
        int16_t st = btr::BTRV(btr::kOpGetFirst, pos, rec, len, key, 0, keyNo);
        while (st == 0) {
            ++count;
            len = kRecordLength;
            st = btr::BTRV(btr::kOpGetNext, pos, rec, len, key, 0, keyNo);
        }
        check(count == kLines, "key order count");
        benchmark::DoNotOptimize(rec);
    }
}

void BM_GetEqual_RecordManager(benchmark::State& state) {
    static bool filled = (btrFill(btrPath()), true);
    (void)filled;
    btr::PosBlock pos;
    btrOpen(pos, btrPath());
    uint8_t rec[kRecordLength];
    btr::KeyBuf key;
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i) {
            const Line& l = lines()[static_cast<std::size_t>(i * 97 % kLines)];
            std::memcpy(key.data(), &l.date, 4);
            std::memcpy(key.data() + 4, &l.seq, 2);
            uint32_t len = kRecordLength;
            check(btr::BTRV(btr::kOpGetEqual, pos, rec, len, key, 0, 5) == 0, "get equal");
        }
        benchmark::DoNotOptimize(rec);
    }
}

// ---- plain SQLite ---------------------------------------------------------

std::string plainPath() {
    return workDir() + "/plain.db";
}

const char* kPlainSchema =
    "CREATE TABLE suitou(kind INTEGER, code3 INTEGER, code2 INTEGER, code1 INTEGER,"
    " date INTEGER, card INTEGER, account INTEGER, seq INTEGER, source INTEGER,"
    " quantity INTEGER, unit BLOB, amount INTEGER, balance INTEGER, cash INTEGER,"
    " accountflag INTEGER, automatic INTEGER, salary INTEGER, revolving INTEGER,"
    " remarks BLOB);"
    "CREATE INDEX k0 ON suitou(date);"
    "CREATE INDEX k1 ON suitou(kind, code1, date);"
    "CREATE INDEX k2 ON suitou(kind, code1, code2, date);"
    "CREATE INDEX k3 ON suitou(kind, code1, code2, code3, date);"
    "CREATE INDEX k4 ON suitou(card, date);"
    "CREATE UNIQUE INDEX k5 ON suitou(date, seq);"
    "CREATE INDEX k6 ON suitou(automatic, salary, source, date);"
    "CREATE INDEX k7 ON suitou(cash, date);"
    "CREATE INDEX k8 ON suitou(accountflag, date);"
    "CREATE INDEX k9 ON suitou(automatic);";

sqlite3* plainOpen() {
    sqlite3* db = nullptr;
    check(sqlite3_open(plainPath().c_str(), &db) == SQLITE_OK, "plain open");
    sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    return db;
}

void plainFill() {
    std::filesystem::remove(plainPath());
    sqlite3* db = plainOpen();
    check(sqlite3_exec(db, kPlainSchema, nullptr, nullptr, nullptr) == SQLITE_OK, "schema");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO suitou VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11,"
                       " ?12, 0, ?13, ?14, ?15, ?16, ?17, ?18)",
                       -1, &s, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const Line& l : lines()) {
        const int64_t ints[] = {l.kind, l.code3,   l.code2, l.code1,  l.date,
                                l.card, l.account, l.seq,   l.source, l.quantity};
        for (int i = 0; i < 10; ++i) sqlite3_bind_int64(s, i + 1, ints[i]);
        sqlite3_bind_blob(s, 11, l.unit, 10, SQLITE_STATIC);
        sqlite3_bind_int64(s, 12, l.amount);
        const int64_t flags[] = {l.cash, l.accountFlag, l.automatic, l.salary, l.revolving};
        for (int i = 0; i < 5; ++i) sqlite3_bind_int64(s, 13 + i, flags[i]);
        sqlite3_bind_blob(s, 18, l.remarks, 30, SQLITE_STATIC);
        check(sqlite3_step(s) == SQLITE_DONE, "plain insert");
        sqlite3_reset(s);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "plain commit");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

void readRow(sqlite3_stmt* s, Line& l) {
    l.kind = static_cast<uint8_t>(sqlite3_column_int(s, 0));
    l.code3 = static_cast<int16_t>(sqlite3_column_int(s, 1));
    l.code2 = static_cast<int16_t>(sqlite3_column_int(s, 2));
    l.code1 = static_cast<int16_t>(sqlite3_column_int(s, 3));
    l.date = sqlite3_column_int(s, 4);
    l.card = static_cast<int16_t>(sqlite3_column_int(s, 5));
    l.account = static_cast<int16_t>(sqlite3_column_int(s, 6));
    l.seq = static_cast<int16_t>(sqlite3_column_int(s, 7));
    l.source = static_cast<int16_t>(sqlite3_column_int(s, 8));
    l.quantity = sqlite3_column_int(s, 9);
    std::memcpy(l.unit, sqlite3_column_blob(s, 10), 10);
    l.amount = sqlite3_column_int(s, 11);
    l.cash = static_cast<uint8_t>(sqlite3_column_int(s, 13));
    l.accountFlag = static_cast<uint8_t>(sqlite3_column_int(s, 14));
    l.automatic = static_cast<uint8_t>(sqlite3_column_int(s, 15));
    l.salary = static_cast<uint8_t>(sqlite3_column_int(s, 16));
    l.revolving = static_cast<uint8_t>(sqlite3_column_int(s, 17));
    std::memcpy(l.remarks, sqlite3_column_blob(s, 18), 30);
}

void BM_Insert_PlainSQLite(benchmark::State& state) {
    for (auto _ : state) plainFill();
}

void BM_KeyOrder_PlainSQLite(benchmark::State& state) {
    static bool filled = (plainFill(), true);
    (void)filled;
    static const char* orders[] = {"date", "", "", "kind, code1, code2, code3, date",
                                   "",     "", "", "cash, date"};
    sqlite3* db = plainOpen();
    const std::string sql =
        std::string("SELECT * FROM suitou ORDER BY ") + orders[state.range(0)] + ", rowid";
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK, "plain order");
    Line l;
    for (auto _ : state) {
        int count = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            readRow(s, l);
            ++count;
        }
        sqlite3_reset(s);
        check(count == kLines, "plain count");
        benchmark::DoNotOptimize(l);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

void BM_GetEqual_PlainSQLite(benchmark::State& state) {
    static bool filled = (plainFill(), true);
    (void)filled;
    sqlite3* db = plainOpen();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM suitou WHERE date = ?1 AND seq = ?2", -1, &s, nullptr);
    Line row;
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i) {
            const Line& l = lines()[static_cast<std::size_t>(i * 97 % kLines)];
            sqlite3_bind_int(s, 1, l.date);
            sqlite3_bind_int(s, 2, l.seq);
            check(sqlite3_step(s) == SQLITE_ROW, "plain get");
            readRow(s, row);
            sqlite3_reset(s);
        }
        benchmark::DoNotOptimize(row);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

BENCHMARK(BM_Insert_RecordManager)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Insert_PlainSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeyOrder_RecordManager)->Arg(0)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyOrder_PlainSQLite)->Arg(0)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetEqual_RecordManager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetEqual_PlainSQLite)->Unit(benchmark::kMillisecond);

// Collects the real time per run so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        std::printf("\nrecord manager / plain SQLite (goal: inserts <= 2, key-order reads <= 3)\n");
        for (const auto& [name, t] : times_) {
            const auto at = name.find("_RecordManager");
            if (at == std::string::npos) continue;
            std::string plain = name;
            plain.replace(at, 14, "_PlainSQLite");
            const auto p = times_.find(plain);
            if (p == times_.end() || p->second <= 0) continue;
            std::printf("  %-28s %8.2f ms  %8.2f ms  x%.2f\n",
                        name.substr(3, at - 3).append(name.substr(at + 14)).c_str(), t, p->second,
                        t / p->second);
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    std::filesystem::remove_all(workDir());
    return 0;
}
