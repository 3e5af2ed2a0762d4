// A second measure of the record manager against plain SQLite, written apart
// from bench_records (its own lines, its own timing, nothing of
// BenchSupport.h) to check that bench's figures: every key walked first to
// last, and a day's list read for every day of a year, on ledger lines
// entered as a household enters them. Plain SQLite has the same ten indexes
// and the same page cache, and runs each walk or day as one statement in
// autocommit. Each pair runs A,B then B,A in turn; the figure is the median
// of the pairs' ratios. Usage: records_check [lines [pairs]].
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/records/ReadRuns.h"
#include "platform/records/RecordManager.h"

namespace {

// The remarks, 30 bytes from offset 49, end exactly at 79. The same constant goes into
// createSpec's header as a single byte.
constexpr int kRecordBytes = 79;
// Dates run from 40000 to 40364. The day scan walks the same 365 numbers, which is why its row
// count can be held against the full number of lines.
constexpr int32_t kYearStart = 40000;

// Balance and revolving have no field: recordOf leaves their bytes zero and the plain insert
// writes a literal 0, so both sides store the same row.
struct Entry {
    int kind, code1, code2, code3, card, account, seq, source, quantity, amount;
    int32_t date;
    int cash, accountFlag, automatic, salary;
};

// The monotonic clock has no fixed origin and does not jump when the wall clock is set, so only
// differences between two calls mean anything.
double now() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values:
// of four ratios, the third smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Lines dated over a year, each entered on its day or up to six days late;
// a day's sequence numbers follow the order of entry.
std::vector<Entry> entries(int count) {
    // A fixed seed gives the same lines on every run. It must not be zero, since the shifts and
    // xors below would then yield zero for ever.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    // Returns 0 to below - 1, so below must be positive. Each call advances the shared state;
    // adding or reordering draws changes all the lines that follow.
    auto draw = [&state](int below) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<int>(state % static_cast<uint64_t>(below));
    };
    std::vector<std::pair<int32_t, Entry>> typed;
    for (int i = 0; i < count; ++i) {
        Entry e{};
        e.kind = draw(3);
        e.code1 = 1 + draw(20);
        e.code2 = draw(6);
        e.code3 = draw(4);
        e.card = draw(6);
        e.account = draw(6);
        e.source = draw(4);
        e.quantity = draw(10);
        e.amount = draw(100000);
        e.date = kYearStart + draw(365);
        e.cash = draw(2);
        e.accountFlag = draw(2);
        e.automatic = draw(8) == 0;
        e.salary = draw(16) == 0;
        typed.emplace_back(e.date + draw(7), e);
    }
    // Sorting by day of entry has to be stable: lines entered on the same day keep the order they
    // were drawn in, which fixes the insertion order and so the numbering below.
    std::stable_sort(typed.begin(), typed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::map<int32_t, int> seqOf;
    std::vector<Entry> out;
    for (auto& [day, e] : typed) {
        // Numbered after the sort, so a date's numbers rise in insertion order and (date, seq)
        // stays unique, as key 5 demands. At 100,000 lines a date gets about 274 of them.
        e.seq = ++seqOf[e.date];
        out.push_back(e);
    }
    return out;
}

// Writes the low byte first: 40000, which is 0x9C40, becomes 40 9C 00 00 in four bytes. fieldOf
// reads it back by plain copy, so the two agree on a little-endian machine.
void store(uint8_t* at, int64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The ledger record: offsets as the program's ledger file has them.
void recordOf(const Entry& e, uint8_t* r) {
    std::memset(r, 0, kRecordBytes);
    store(r + 0, e.kind, 1);
    store(r + 1, e.code3, 2);
    store(r + 3, e.code2, 2);
    store(r + 5, e.code1, 2);
    store(r + 7, e.date, 4);
    store(r + 11, e.card, 2);
    store(r + 13, e.account, 2);
    store(r + 15, e.seq, 2);
    store(r + 17, e.source, 2);
    store(r + 19, e.quantity, 4);
    std::memcpy(r + 23, "piece     ", 10);
    store(r + 33, e.amount, 4);
    r[41] = static_cast<uint8_t>(e.cash);
    r[42] = static_cast<uint8_t>(e.accountFlag);
    r[43] = static_cast<uint8_t>(e.automatic);
    r[44] = static_cast<uint8_t>(e.salary);
    std::memset(r + 49, ' ', 30);
}

// The ledger's ten keys as the create operation takes them: per segment its
// position from 1, its length, whether an integer; duplicates on all but 5.
std::string createSpec() {
    struct S {
        int pos, len;
        bool integer;
    };
    // Position 8 is offset 7, the date. Neighbouring codes are joined into one integer: {4, 4}
    // spans code2 then code1, and with the low byte first code1 weighs more. Code1 5 and code2 2
    // give 5 * 65536 + 2 = 327682, so the order is code1, then code2, as in plain index i2. Key 4
    // names card and date as two segments where RecordBench.cpp has one six-byte integer; the
    // order is the same.
    const std::vector<std::vector<S>> keys = {
        {{8, 4, true}},
        {{1, 1, false}, {6, 2, true}, {8, 4, true}},
        {{1, 1, false}, {4, 4, true}, {8, 4, true}},
        {{1, 1, false}, {2, 6, true}, {8, 4, true}},
        {{12, 2, true}, {8, 4, true}},
        {{8, 4, true}, {16, 2, true}},
        {{44, 2, false}, {18, 2, true}, {8, 4, true}},
        {{42, 1, false}, {8, 4, true}},
        {{43, 1, false}, {8, 4, true}},
        {{44, 1, false}},
    };
    // A 16-byte header, then 16 bytes per segment: the 22 segments above make 368 bytes in all.
    // Bytes not set stay zero.
    std::string spec(16, '\0');
    spec[0] = kRecordBytes;
    spec[3] = 4;
    spec[4] = static_cast<char>(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        for (std::size_t i = 0; i < keys[k].size(); ++i) {
            const S& s = keys[k][i];
            unsigned flags = k == 5 ? 0 : 3;
            // Set on each segment but a key's last, to join it to the one after. Key 1 gets 0x13
            // for kind, 0x113 for code1 and 0x103 for the date; the low and high bytes are stored
            // apart below.
            if (i + 1 < keys[k].size()) flags |= 0x10;
            if (s.integer) flags |= 0x100;
            std::string seg(16, '\0');
            seg[0] = static_cast<char>(s.pos);
            seg[2] = static_cast<char>(s.len);
            seg[4] = static_cast<char>(flags & 0xFF);
            seg[5] = static_cast<char>(flags >> 8);
            seg[10] = s.integer ? 1 : 0;
            spec += seg;
        }
    }
    return spec;
}

// The path is padded with blanks to the full key buffer and must be no longer than kKeyBytes.
btr::KeyBuf pathBuffer(const std::string& path) {
    btr::KeyBuf k;
    std::memset(k.data(), ' ', btr::KeyBuf::kKeyBytes);
    std::memcpy(k.data(), path.data(), path.size());
    return k;
}

// Copied rather than cast, because the offsets used, 7 and 33, are not aligned for a four-byte
// integer.
int32_t fieldOf(const uint8_t* r, int at) {
    int32_t v;
    std::memcpy(&v, r + at, 4);
    return v;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "records_check: %s failed\n", what);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int pairs = argc > 2 ? std::atoi(argv[2]) : 7;
    const std::vector<Entry> all = entries(lines);
    std::string t = (std::filesystem::temp_directory_path() / "btrcheckXXXXXX").string();
    // mkdtemp overwrites the X's in t itself, so t cannot be const.
    const std::string dir = ::mkdtemp(t.data());
    const std::string mine = dir + "/ledger.dat", plainPath = dir + "/plain.db";
    btr::setReadRuns(true);

    btr::PosBlock pos;
    // One buffer serves twice: it carries the path for create and open, then the key values of the
    // inserts and reads.
    btr::KeyBuf key = pathBuffer(mine);
    std::string spec = createSpec();
    uint32_t len = static_cast<uint32_t>(spec.size());
    if (btr::BTRV(btr::kOpCreate, pos, spec.data(), len, key, 254, -1) != 0) fail("create");
    char owner[5] = "wirk";
    len = 5;
    if (btr::BTRV(btr::kOpOpen, pos, owner, len, key, 0, 0) != 0) fail("open");
    uint8_t rec[kRecordBytes];
    // One transaction for the whole fill, as on the plain side, spares a commit per line. The fill
    // is not timed.
    if (btr::beginTransaction() != 0) fail("begin");
    for (const Entry& e : all) {
        recordOf(e, rec);
        len = kRecordBytes;
        if (btr::BTRV(btr::kOpInsert, pos, rec, len, key, 0, 0) != 0) fail("insert");
    }
    if (btr::endTransaction() != 0) fail("end");

    sqlite3* db = nullptr;
    if (sqlite3_open(plainPath.c_str(), &db) != SQLITE_OK) fail("plain open");
    // A negative cache_size counts KiB, which matches the record manager's cache. The closing
    // BEGIN opens the transaction that the COMMIT after the inserts ends.
    const std::string setup =
        "PRAGMA cache_size = -" + std::to_string(btr::kPageCacheKiB) +
        "; CREATE TABLE line(kind, code3, code2, code1, date, card, account, seq, source,"
        " quantity, unit, amount, balance, cash, accountflag, automatic, salary, revolving,"
        " remarks);"
        "CREATE INDEX i0 ON line(date); CREATE INDEX i1 ON line(kind, code1, date);"
        "CREATE INDEX i2 ON line(kind, code1, code2, date);"
        "CREATE INDEX i3 ON line(kind, code1, code2, code3, date);"
        "CREATE INDEX i4 ON line(card, date); CREATE UNIQUE INDEX i5 ON line(date, seq);"
        "CREATE INDEX i6 ON line(automatic, salary, source, date);"
        "CREATE INDEX i7 ON line(cash, date); CREATE INDEX i8 ON line(accountflag, date);"
        "CREATE INDEX i9 ON line(automatic); BEGIN;";
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail("schema");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO line VALUES(?,?,?,?,?,?,?,?,?,?,'piece     ',?,0,?,?,?,?,0,"
                       "'                              ')",
                       -1, &ins, nullptr);
    for (const Entry& e : all) {
        // The order must follow the question marks: ten leading columns, then amount and the four
        // flags. Unit, balance, revolving and remarks are literals in the statement and take no
        // place here.
        const int v[] = {e.kind,   e.code3,   e.code2,       e.code1,     e.date,
                         e.card,   e.account, e.seq,         e.source,    e.quantity,
                         e.amount, e.cash,    e.accountFlag, e.automatic, e.salary};
        for (int i = 0; i < 15; ++i) sqlite3_bind_int(ins, i + 1, v[i]);
        if (sqlite3_step(ins) != SQLITE_DONE) fail("plain insert");
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

    // The columns each plain index orders, the rowid last: the record
    // manager keeps duplicates in the order they were entered.
    const char* const order[] = {"date",
                                 "kind, code1, date",
                                 "kind, code1, code2, date",
                                 "kind, code1, code2, code3, date",
                                 "card, date",
                                 "date, seq",
                                 "automatic, salary, source, date",
                                 "cash, date",
                                 "accountflag, date",
                                 "automatic"};
    // Collects something from every row read on either side, and its last digit is printed at the
    // end, so the compiler cannot drop the reads as unused.
    int64_t sink = 0;
    auto plainRows = [&](sqlite3_stmt* s) {
        int n = 0;
        // Every field of the row, as the record manager hands over the
        // whole record.
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < 19; ++c) {
                if (c == 10 || c == 18)
                    sink += sqlite3_column_bytes(s, c) + (sqlite3_column_blob(s, c) != nullptr);
                else
                    sink += sqlite3_column_int64(s, c);
            }
            ++n;
        }
        // Ends the statement's read transaction under autocommit and makes it ready to run again,
        // as the day scan does 365 times a pass.
        sqlite3_reset(s);
        return n;
    };
    auto measure = [&](const std::string& name, const std::function<int()>& a,
                       const std::function<int()>& b) {
        std::vector<double> ratios;
        for (int p = 0; p < pairs; ++p) {
            double ta = 0, tb = 0;
            int na = 0, nb = 0;
            for (int side = 0; side < 2; ++side) {
                // True when this turn belongs to a, the record manager. Pair 0 runs a then b, pair
                // 1 b then a, so neither side always gains from going second.
                const bool first = (side == 0) == (p % 2 == 0);
                const double t0 = now();
                (first ? na : nb) = (first ? a : b)();
                (first ? ta : tb) = now() - t0;
            }
            // A walk stops at any non-zero status, an error as well as the end, so the row count
            // is what tells a full walk from a broken one.
            if (na != lines || nb != lines) fail(name.c_str());
            // Above 1 the record manager was slower: 1.2 s against 1.0 s gives 1.20.
            ratios.push_back(ta / tb);
        }
        std::printf("check\t%s %d\t%.2f\n", name.c_str(), lines, median(ratios));
        std::fflush(stdout);
    };

    for (int16_t k = 0; k < 10; ++k) {
        sqlite3_stmt* s = nullptr;
        // INDEXED BY makes the prepare fail rather than fall back on another plan. Index entries
        // end in the rowid, so this order needs no sort.
        const std::string sql = std::string("SELECT * FROM line INDEXED BY i") + std::to_string(k) +
                                " ORDER BY " + order[k] + ", rowid";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) fail("prepare");
        measure(
            "key " + std::to_string(k) + " order",
            [&] {
                int n = 0;
                len = kRecordBytes;
                for (int16_t st = btr::BTRV(btr::kOpGetFirst, pos, rec, len, key, 0, k); st == 0;
                     st = btr::BTRV(btr::kOpGetNext, pos, rec, len, key, 0, k)) {
                    sink += fieldOf(rec, 33);
                    len = kRecordBytes;
                    // Ends the shared read transaction every 500 rows: 100,000 lines take 200
                    // runs. The call after the loop closes a last, shorter one.
                    if (++n % 500 == 0) btr::endReadRun();
                }
                btr::endReadRun();
                return n;
            },
            [&] { return plainRows(s); });
        sqlite3_finalize(s);
    }

    sqlite3_stmt* day = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM line INDEXED BY i0 WHERE date = ?1 ORDER BY rowid", -1,
                       &day, nullptr);
    measure(
        "day scan",
        [&] {
            int n = 0;
            for (int d = 0; d < 365; ++d) {
                // 211 shares no factor with 365, so each day comes up once, in scattered order:
                // offsets 0, 211, 57 and so on.
                const int32_t date = kYearStart + (d * 211) % 365;
                std::memcpy(key.data(), &date, 4);
                len = kRecordBytes;
                // The equal get lands on the day's first line and next follows key 0. The first
                // row of a later date is read but not counted; a day without lines ends at once.
                for (int16_t st = btr::BTRV(btr::kOpGetEqual, pos, rec, len, key, 0, 0);
                     st == 0 && fieldOf(rec, 7) == date;
                     st = btr::BTRV(btr::kOpGetNext, pos, rec, len, key, 0, 0)) {
                    sink += fieldOf(rec, 33);
                    len = kRecordBytes;
                    ++n;
                }
                btr::endReadRun();
            }
            return n;
        },
        [&] {
            int n = 0;
            for (int d = 0; d < 365; ++d) {
                sqlite3_bind_int(day, 1, kYearStart + (d * 211) % 365);
                n += plainRows(day);
            }
            return n;
        });
    sqlite3_finalize(day);
    // Each statement has been finalized by now; sqlite3_close refuses while one is still open.
    sqlite3_close(db);
    btr::BTRV(btr::kOpClose, pos, rec, len, key, 0, 0);
    std::filesystem::remove_all(dir);
    std::printf("(%lld)\n", static_cast<long long>(sink % 10));
    return 0;
}
