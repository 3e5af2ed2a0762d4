// The record manager beside plain SQLite doing the same work on an equivalent
// table with the same ten indexes, at 10,000, 100,000 and 1,000,000 ledger
// lines (or the sizes given as arguments):
//   fill       every line inserted in one transaction
//   key order  every line read in the order of one of the ten keys
//              (first, then next), a row per key, on lines filled in the
//              order a household enters them: each on its day or up to six
//              days late; plain SQLite walks each in one statement
//   get equal  5,000 look-ups on the unique (date, sequence) key
//   day scan   every day of the year: an equal get on the date, then next
//              while the date stays the day's, as a day's list reads it
//   commit     50 lines inserted, each in a transaction of its own, waiting
//              for the disk as the program does
// Each pair runs alternately first; every row is held to 1.3 times plain
// SQLite, judged on the median of the per-pair ratios. Look-ups go in batches of 100 as one
// input's reads do: the record manager ends its read run after each, plain SQLite wraps each in
// BEGIN and COMMIT, so both keep one read transaction per batch. A walk or a day's scan is one
// statement on the plain side, with its rows read in one transaction. Exits non-zero when a goal is
// missed or a result is wrong.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/records/ReadRuns.h"
#include "platform/records/RecordManager.h"

namespace {

constexpr int kLookups = 5000;
constexpr int kWalkRun = 500;  // rows the record manager reads in one read run
constexpr int kYearDays = 365;
constexpr int32_t kFirstDay = 37257;
constexpr int kBatch = 100;
constexpr int kCommits = 50;
constexpr int kRecordLength = 79;
constexpr double kGoal = 1.3;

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

std::vector<Line> makeLines(int count) {
    std::vector<Line> lines(static_cast<std::size_t>(count));
    uint32_t r = 12345;
    std::map<int32_t, int16_t> seqOfDate;
    for (auto& l : lines) {
        std::memset(&l, 0, sizeof l);
        l.kind = static_cast<uint8_t>(nextRandom(r) % 3);
        l.code1 = static_cast<int16_t>(1 + nextRandom(r) % 20);
        l.code2 = static_cast<int16_t>(nextRandom(r) % 6);
        l.code3 = static_cast<int16_t>(nextRandom(r) % 4);
        l.date = static_cast<int32_t>(kFirstDay + nextRandom(r) % kYearDays);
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
    // A household enters a line up to a week after its day, a few days'
    // receipts at a time: the lines come in mostly in date order, each
    // day's sequence numbers in the order they were entered.
    std::vector<std::pair<int32_t, std::size_t>> entered;
    entered.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        entered.emplace_back(lines[i].date + static_cast<int32_t>(nextRandom(r) % 7), i);
    std::stable_sort(entered.begin(), entered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Line> ordered;
    ordered.reserve(lines.size());
    seqOfDate.clear();
    for (const auto& [day, i] : entered) {
        ordered.push_back(lines[i]);
        ordered.back().seq = ++seqOfDate[ordered.back().date];
    }
    return ordered;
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

btr::KeyBuf pathKey(const std::string& path) {
    btr::KeyBuf k;
    std::memset(k.data(), ' ', btr::KeyBuf::kKeyBytes);
    std::memcpy(k.data(), path.data(), path.size());
    return k;
}

bool gWrong = false;
void check(bool ok, const char* what) {
    if (!ok && !gWrong) {
        bench::ReportWrong("records", what);
        gWrong = true;
    }
    if (!ok) std::exit(1);
}

// ---- record manager -------------------------------------------------------

class Program {
  public:
    explicit Program(const std::string& path) : path_(path) {}

    void fill(const std::vector<Line>& lines) {
        pos_ = btr::PosBlock();
        std::filesystem::remove(path_);
        std::string layout = ledgerSpec();
        uint32_t n = static_cast<uint32_t>(layout.size());
        btr::KeyBuf k = pathKey(path_);
        check(btr::BTRV(btr::kOpCreate, pos_, layout.data(), n, k, 254, -1) == 0, "create");
        open();
        check(btr::beginTransaction() == 0, "begin");
        for (const Line& l : lines) insert(l);
        check(btr::endTransaction() == 0, "end");
    }
    void open() {
        char owner[5] = "wirk";
        uint32_t n = 5;
        btr::KeyBuf k = pathKey(path_);
        check(btr::BTRV(btr::kOpOpen, pos_, owner, n, k, 0, 0) == 0, "open");
    }
    void insert(const Line& l) {
        pack(l, rec_);
        uint32_t len = kRecordLength;
        check(btr::BTRV(btr::kOpInsert, pos_, rec_, len, key_, 0, 0) == 0, "insert");
    }
    // The rows in the order of key keyNo: their count, and a sum that
    // depends on their order.
    std::pair<int, uint64_t> keyOrder(int16_t keyNo) {
        int count = 0;
        uint64_t order = 0;
        uint32_t len = kRecordLength;
        for (int16_t st = btr::BTRV(btr::kOpGetFirst, pos_, rec_, len, key_, 0, keyNo); st == 0;
             st = btr::BTRV(btr::kOpGetNext, pos_, rec_, len, key_, 0, keyNo)) {
            order = order * 31 + static_cast<uint32_t>(amountOf(rec_));
            if (++count % kWalkRun == 0) btr::endReadRun();
            len = kRecordLength;
        }
        btr::endReadRun();
        return {count, order};
    }
    int64_t getEqual(const std::vector<Line>& lines) {
        int64_t sum = 0;
        for (int i = 0; i < kLookups; ++i) {
            const Line& l = lines[static_cast<std::size_t>(i) * 97 % lines.size()];
            std::memcpy(key_.data(), &l.date, 4);
            std::memcpy(key_.data() + 4, &l.seq, 2);
            uint32_t len = kRecordLength;
            check(btr::BTRV(btr::kOpGetEqual, pos_, rec_, len, key_, 0, 5) == 0, "get equal");
            sum += amountOf(rec_);
            if ((i + 1) % kBatch == 0) btr::endReadRun();
        }
        return sum;
    }
    // Each day's lines in key 0's order: their count, and a sum that
    // depends on their order.
    std::pair<int, uint64_t> dayScans(const std::vector<int32_t>& days) {
        int count = 0;
        uint64_t order = 0;
        for (const int32_t day : days) {
            std::memcpy(key_.data(), &day, 4);
            uint32_t len = kRecordLength;
            for (int16_t st = btr::BTRV(btr::kOpGetEqual, pos_, rec_, len, key_, 0, 0);
                 st == 0 && dateOf(rec_) == day;
                 st = btr::BTRV(btr::kOpGetNext, pos_, rec_, len, key_, 0, 0)) {
                order = order * 31 + static_cast<uint32_t>(amountOf(rec_));
                ++count;
                len = kRecordLength;
            }
            btr::endReadRun();
        }
        return {count, order};
    }

  private:
    static int32_t dateOf(const uint8_t* rec) {
        int32_t v;
        std::memcpy(&v, rec + 7, 4);
        return v;
    }
    static int32_t amountOf(const uint8_t* rec) {
        int32_t v;
        std::memcpy(&v, rec + 33, 4);
        return v;
    }
    std::string path_;
    btr::PosBlock pos_;
    btr::KeyBuf key_;
    uint8_t rec_[kRecordLength];
};

// ---- plain SQLite ---------------------------------------------------------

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

// The columns of each index kN above, by their place in the table.
const std::vector<std::vector<int>> kKeyColumns = {
    {4},    {0, 3, 4},      {0, 3, 2, 4}, {0, 3, 2, 1, 4}, {5, 4},
    {4, 7}, {15, 16, 8, 4}, {13, 4},      {14, 4},         {15},
};
const char* const kColumnNames[] = {"kind",      "code3",   "code2",     "code1",  "date",
                                    "card",      "account", "seq",       "source", "quantity",
                                    "unit",      "amount",  "balance",   "cash",   "accountflag",
                                    "automatic", "salary",  "revolving", "remarks"};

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

class Plain {
  public:
    explicit Plain(const std::string& path) : path_(path) {}
    ~Plain() { close(); }

    void fill(const std::vector<Line>& lines) {
        close();
        std::filesystem::remove(path_);
        check(sqlite3_open(path_.c_str(), &db_) == SQLITE_OK, "plain open");
        // The record manager's page cache: the pair compares the layers, and
        // a larger cache on one side would compare their memory instead.
        const std::string cache = "PRAGMA cache_size = -" + std::to_string(btr::kPageCacheKiB);
        exec(cache.c_str());
        exec(kPlainSchema);
        prepare();
        exec("BEGIN");
        for (const Line& l : lines) insert(l);
        exec("COMMIT");
    }
    void insert(const Line& l) {
        const int64_t ints[] = {l.kind, l.code3,   l.code2, l.code1,  l.date,
                                l.card, l.account, l.seq,   l.source, l.quantity};
        for (int i = 0; i < 10; ++i) sqlite3_bind_int64(insert_, i + 1, ints[i]);
        sqlite3_bind_blob(insert_, 11, l.unit, 10, SQLITE_STATIC);
        sqlite3_bind_int64(insert_, 12, l.amount);
        const int64_t flags[] = {l.cash, l.accountFlag, l.automatic, l.salary, l.revolving};
        for (int i = 0; i < 5; ++i) sqlite3_bind_int64(insert_, 13 + i, flags[i]);
        sqlite3_bind_blob(insert_, 18, l.remarks, 30, SQLITE_STATIC);
        check(sqlite3_step(insert_) == SQLITE_DONE, "plain insert");
        sqlite3_reset(insert_);
    }
    // One statement for the whole walk. A restart after the last row's key
    // and rowid is no cheaper reference: SQLite seeks such a restart on the
    // key's columns alone and walks again every entry of that key value
    // before the restart point, so a key of few values made the reference
    // quadratic.
    std::pair<int, uint64_t> keyOrder(int16_t keyNo) {
        int count = 0;
        uint64_t order = 0;
        sqlite3_stmt* s = orderAll_[static_cast<std::size_t>(keyNo)];
        exec("BEGIN");
        while (sqlite3_step(s) == SQLITE_ROW) {
            readRow(s, row_);
            order = order * 31 + static_cast<uint32_t>(row_.amount);
            ++count;
        }
        sqlite3_reset(s);
        exec("COMMIT");
        return {count, order};
    }
    int64_t getEqual(const std::vector<Line>& lines) {
        int64_t sum = 0;
        exec("BEGIN");
        for (int i = 0; i < kLookups; ++i) {
            const Line& l = lines[static_cast<std::size_t>(i) * 97 % lines.size()];
            sqlite3_bind_int(equal_, 1, l.date);
            sqlite3_bind_int(equal_, 2, l.seq);
            check(sqlite3_step(equal_) == SQLITE_ROW, "plain get");
            readRow(equal_, row_);
            sum += row_.amount;
            sqlite3_reset(equal_);
            if ((i + 1) % kBatch == 0) {
                exec("COMMIT");
                exec("BEGIN");
            }
        }
        exec("COMMIT");
        return sum;
    }
    // Key 0 keeps a day's lines in the order they were entered: the rowid's.
    std::pair<int, uint64_t> dayScans(const std::vector<int32_t>& days) {
        int count = 0;
        uint64_t order = 0;
        for (const int32_t day : days) {
            exec("BEGIN");
            sqlite3_bind_int(scan_, 1, day);
            while (sqlite3_step(scan_) == SQLITE_ROW) {
                readRow(scan_, row_);
                order = order * 31 + static_cast<uint32_t>(row_.amount);
                ++count;
            }
            sqlite3_reset(scan_);
            exec("COMMIT");
        }
        return {count, order};
    }

  private:
    void exec(const char* sql) {
        check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
    }
    void prepare() {
        auto prep = [&](const char* sql, sqlite3_stmt*& s) {
            check(sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK, sql);
        };
        prep(
            "INSERT INTO suitou VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11,"
            " ?12, 0, ?13, ?14, ?15, ?16, ?17, ?18)",
            insert_);
        for (std::size_t k = 0; k < kKeyColumns.size(); ++k) {
            std::string cols, marks;
            for (std::size_t i = 0; i < kKeyColumns[k].size(); ++i) {
                cols += std::string(kColumnNames[kKeyColumns[k][i]]) + ", ";
                marks += "?" + std::to_string(i + 1) + ", ";
            }
            cols += "rowid";
            const std::string from = "SELECT *, rowid FROM suitou INDEXED BY k" + std::to_string(k);
            prep((from + " ORDER BY " + cols).c_str(), orderAll_[k]);
        }
        prep("SELECT * FROM suitou WHERE date = ?1 AND seq = ?2", equal_);
        prep("SELECT * FROM suitou INDEXED BY k0 WHERE date = ?1 ORDER BY rowid", scan_);
    }
    void close() {
        for (sqlite3_stmt* s : {insert_, equal_, scan_}) sqlite3_finalize(s);
        for (sqlite3_stmt*& s : orderAll_) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        insert_ = equal_ = scan_ = nullptr;
        if (db_ != nullptr) sqlite3_close(db_);
        db_ = nullptr;
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt *insert_ = nullptr, *equal_ = nullptr, *scan_ = nullptr;
    std::array<sqlite3_stmt*, 10> orderAll_{};
    Line row_{};
};

struct Rounds {
    int fill, order, reads, commits;
};
// As many pairs as a run of a few minutes allows, the most where a pair is
// quick (see bench::kSteadyPairs). Five fills at the largest size: three of
// the half-minute pairs left the row's verdict to one spell of the machine.
Rounds roundsFor(int lines) {
    if (lines <= 10000) return {11, bench::kSteadyPairs, bench::kSteadyPairs, 11};
    if (lines <= 100000) return {7, 11, bench::kSteadyPairs, 11};
    return {5, 3, 11, 5};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {10000, 100000, 1000000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    }
    // As the program's front end has them: reads share their transactions.
    btr::setReadRuns(true);
    std::string t = (std::filesystem::temp_directory_path() / "btrbenchXXXXXX").string();
    const std::string dir = ::mkdtemp(t.data());
    bool met = true;
    for (const int size : sizes) {
        const std::vector<Line> lines = makeLines(size);
        const std::string n = std::to_string(size);
        const Rounds rounds = roundsFor(size);
        Program program(dir + "/suitou02.dat");
        Plain plain(dir + "/plain.db");
        std::printf("\n== %d lines ==\n", size);

        met &= bench::Report("records fill " + n, "record manager", "plain SQLite",
                             bench::TimePairs(
                                 rounds.fill, size > 100000 ? 0 : kGoal,
                                 [&] { program.fill(lines); }, [&] { plain.fill(lines); }),
                             kGoal);

        // A row per key: a sum of the ten hid a slow one among fast ones.
        // Each walk's rows must come in the same order on both sides.
        for (int16_t k = 0; k < 10; ++k) {
            std::pair<int, uint64_t> walks[2];
            met &= bench::Report("records key " + std::to_string(k) + " order " + n,
                                 "record manager", "plain SQLite",
                                 bench::TimePairs(
                                     rounds.order, kGoal, [&] { walks[0] = program.keyOrder(k); },
                                     [&] { walks[1] = plain.keyOrder(k); }),
                                 kGoal);
            check(walks[0].first == size && walks[1].first == size, "key order count");
            check(walks[0].second == walks[1].second, "key order");
        }

        int64_t sums[2] = {0, 0};
        met &= bench::Report("records get equal " + n, "record manager", "plain SQLite",
                             bench::TimePairs(
                                 rounds.reads, kGoal, [&] { sums[0] = program.getEqual(lines); },
                                 [&] { sums[1] = plain.getEqual(lines); }),
                             kGoal);
        check(sums[0] == sums[1], "get equal sums");

        // Every day of the year once, in an order of no use to a read-ahead
        // across days.
        std::vector<int32_t> days(kYearDays);
        for (int d = 0; d < kYearDays; ++d)
            days[static_cast<std::size_t>(d)] = kFirstDay + (d * 97) % kYearDays;
        std::pair<int, uint64_t> scans[2];
        met &= bench::Report("records day scan " + n, "record manager", "plain SQLite",
                             bench::TimePairs(
                                 rounds.reads, kGoal, [&] { scans[0] = program.dayScans(days); },
                                 [&] { scans[1] = plain.dayScans(days); }),
                             kGoal);
        check(scans[0].first == size && scans[1].first == size, "day scan count");
        check(scans[0].second == scans[1].second, "day scan order");

        // New lines, each its own commit; both files grow alike.
        std::vector<Line> mine = makeLines(kCommits);
        for (auto& l : mine) l.seq = static_cast<int16_t>(l.seq + 20000);
        std::vector<Line> theirs = mine;
        auto insertEach = [](std::vector<Line>& more, auto& into) {
            for (const Line& l : more) into.insert(l);
            for (Line& l : more) l.seq = static_cast<int16_t>(l.seq + kCommits);
        };
        met &= bench::Report("records commit " + n, "record manager", "plain SQLite",
                             bench::TimePairs(
                                 rounds.commits, kGoal, [&] { insertEach(mine, program); },
                                 [&] { insertEach(theirs, plain); }),
                             kGoal);
    }
    std::filesystem::remove_all(dir);
    return met ? 0 : 1;
}
