// The year-end carry-over of a ledger with a year of 20,000 lines over 30
// accounts, 500 card instalments, 3 revolving cards and 20 automatic entries,
// beside the least the same work takes with plain SQLite: the accounts'
// balances at the year's end read from a plain copy of the year (made
// untimed, bench/PlainLedger.h) by an index of its own on the account lines
// and held against the program's sums of those lines, the instalments read
// by due date from those debited in the year on (their debits held against
// the balances carried, their count due in the next year against the
// instalments carried), then the next year's files and the year pointer
// naming it written anew as the carry-over leaves them, each file in one
// transaction and synced once, and switched into place whole or not at all
// behind a synced intent record, as a carry-over that a kill must not leave
// half made has to; last the new year's start and opening balances read from
// the files switched in, as the switch opens the year, and held against the
// program's. "As the carry-over leaves them" means the same header, the
// file's own row and the same records, read untimed from the files of a
// first carry-over, with what the record layer's indexes hold: plain SQLite
// keeps each key's image and sequence in columns of the record's row, made
// from the record as it is written, under a unique index per key. A plain
// table of records would leave out the indexes that every later read of
// those files needs, and with them a good part of the writing. The revolving
// lines and the automatic entries are not in the plain copy: the reference
// does not read them. As the program's switch to the new year closes the
// open year's files, the reference closes its copy of the year once the new
// year is read. Each round puts the ledger back on the open year (untimed)
// before the carry-over runs again, its files closed and opened anew, and
// opens the reference's copy anew likewise.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "aggregation/basSyukei.h"
#include "bench/BenchSupport.h"
#include "bench/PlainLedger.h"
#include "bench/PlainText.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "lifecycle/basKurikosi.h"
#include "platform/base/Date.h"
#include "platform/records/KeySpec.h"
#include "platform/records/ReadRuns.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/Paths.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

constexpr int kLines = 20000;
constexpr int16_t kAccounts = 30;
constexpr int kInstalments = 500;
constexpr int16_t kRevoCards = 3;
constexpr int16_t kJidou = 20;
// A run over many lines is held tighter than a window's switch: plain code
// over the same files sets its pace, and 1.3 leaves room only for the layer.
constexpr double kGoal = 1.3;
constexpr int kRounds = bench::kSteadyPairs;

void writeMasters() {
    data::OpenZandaka();
    for (int16_t k = 1; k <= kAccounts; ++k) {
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.code = k;
        data::gKouzaBlk.Rec.closed = k % 10 == 0 ? 1 : 0;
        data::WriteKouza();
        data::PackZan(k, 100000 * k, data::gZanBlk.Rec);
        data::WriteZandaka();
    }
    data::CloseZandaka();
    for (int16_t c = 1; c <= kRevoCards + 1; ++c) {
        data::gCreditBlk.Rec = data::CreditRec{};
        data::gCreditBlk.Rec.code = c;
        data::gCreditBlk.Rec.kouza = c;
        data::gCreditBlk.Rec.payDay = 10;
        data::gCreditBlk.Rec.payMonth = 2;
        data::gCreditBlk.Rec.simeDay = 15;
        data::gCreditBlk.Rec.revoFlg = c <= kRevoCards ? 1 : 0;
        data::WriteCredit();
    }
    for (int16_t j = 1; j <= kJidou; ++j) {
        data::gJidouBlk.Rec = data::JidouRec{};
        data::JidouRec& r = data::gJidouBlk.Rec;
        r.code = j;
        r.b0 = static_cast<int16_t>(j % 2);
        r.w5 = 3;
        r.d31 = 1000 * j;
        r.w7 = static_cast<int16_t>(j % 3 == 0 ? 1 + j % kAccounts : 0);
        r.b39 = static_cast<int16_t>(1 + j % 28);
        r.b40 = 4;
        data::WriteJidou();
    }
}

void writeYear(uint32_t seed) {
    btr::beginTransaction();
    const int32_t first = rt::DateSerial(2002, 4, 1);
    bench::WriteSpreadLines(first, 365, kLines, seed, [](data::SuitouLine& l, uint32_t r) {
        l.kind = static_cast<int16_t>(r % 2);
        l.code1 = static_cast<int16_t>(1 + r / 3 % 10);
        l.amount = static_cast<int32_t>(100 + r % 50000);
        if (r % 3 == 0) {
            l.kouzaFlg = 1;
            l.kouzaCode = static_cast<int16_t>(1 + r % kAccounts);
        } else {
            l.cashFlg = 1;
        }
    });
    for (int i = 0; i < kInstalments; ++i) {
        data::BunkatRec b;
        b.kind = 1;
        b.code1 = 3;
        b.card = kRevoCards + 1;
        b.useDate = first + i / 10;
        b.useSeqNo = 1;
        b.no = static_cast<int16_t>(1 + i % 10);
        b.count = 10;
        b.dueDate = rt::DateSerial(2002, 5 + i / 10 % 12 + b.no, 10);
        b.amount = 1000;
        data::PackBunkat(b, data::gBunkatBlk.Rec);
        data::WriteBunkatu();
    }
    for (int16_t c = 1; c <= kRevoCards; ++c) {
        for (int m = 0; m < 24; ++m) {
            accounts::RevoLine pay{c, rt::DateSerial(2002, 5 + m, 10), 0, 0, 5000, 0};
            accounts::WriteRevo(pay);
            accounts::RevoLine fee{c, rt::DateSerial(2002, 5 + m, 10), 1, 0, 80, 0};
            accounts::WriteRevo(fee);
        }
    }
    btr::endTransaction();
}

// The records of one of the next year's files, in key order, as the record
// layer gives them back: what tells two rounds apart.
std::vector<std::string> recordsOf(const std::string& base) {
    std::vector<std::string> out;
    btr::PosBlock pos;
    if (lifecycle::FncNendoFileOpen(base, data::gKakeiboPath, 2003, pos) != 0) return out;
    btr::KeyBuf key;
    std::string buf(1024, '\0');
    uint32_t len = static_cast<uint32_t>(buf.size());
    for (int16_t st = btr::BTRV(btr::kOpGetFirst, pos, buf.data(), len, key, 0, 0); st == 0;
         st = btr::BTRV(btr::kOpGetNext, pos, buf.data(), len, key, 0, 0)) {
        out.push_back(buf.substr(0, len));
        len = static_cast<uint32_t>(buf.size());
    }
    uint32_t none = 0;
    btr::BTRV(btr::kOpClose, pos, nullptr, none, key, 0, 0);
    return out;
}

constexpr const char* kMadeBases[] = {"start", "bunkat", "zan", "revo", "suirev", "suitou"};

std::vector<std::vector<std::string>> madeRecords() {
    std::vector<std::vector<std::string>> files;
    for (const char* base : kMadeBases) files.push_back(recordsOf(base));
    return files;
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "reference: %s failed\n", what);
    std::exit(1);
}

// One stored value of any SQLite type.
struct Value {
    int type = SQLITE_NULL;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;
};

struct Table {
    std::string name;
    std::vector<std::vector<Value>> rows;
};

// A record with, per key, the sequence it holds in that key (0 in a unique one).
struct Record {
    int64_t id = 0;
    std::string data;
    std::vector<int64_t> seqs;
};

// A file as the carry-over leaves it: its header fields, its own row (kept
// as stored, with the table that holds it), its key definitions and its
// records.
// A key's segment as the reference makes its image: read once, untimed,
// from the file's definition.
struct PlainSegment {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool integer = false;
};

struct StoredFile {
    std::string name;
    int64_t applicationId = 0;
    int64_t userVersion = 0;
    std::string fileTableSql;
    Table fileTable;
    btr::FileSpec spec;
    std::vector<std::vector<PlainSegment>> keys;  // per key, its segments
    std::vector<Record> records;
};

// The image of a record's key that orders as the key does, in plain code:
// an integer segment (signed, little-endian) big-endian with its sign bit
// flipped, a byte segment as it is, bytes past the record as zero.
void plainImage(const std::vector<PlainSegment>& key, const std::string& record,
                std::string& image) {
    image.clear();
    for (const PlainSegment& seg : key) {
        const std::size_t at = image.size();
        for (std::size_t i = 0; i < seg.length; ++i) {
            const std::size_t from = seg.integer ? seg.offset + seg.length - 1 - i : seg.offset + i;
            image += from < record.size() ? record[from] : '\0';
        }
        if (seg.integer && seg.length > 0) image[at] = static_cast<char>(image[at] ^ '\x80');
    }
}

sqlite3_stmt* prepared(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK, "prepare");
    return s;
}

int64_t pragmaOf(sqlite3* db, const char* pragma) {
    sqlite3_stmt* s = prepared(db, std::string("PRAGMA ") + pragma);
    check(sqlite3_step(s) == SQLITE_ROW, pragma);
    const int64_t v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
}

std::string blobOf(sqlite3_stmt* s, int column) {
    const void* p = sqlite3_column_blob(s, column);
    return p != nullptr ? std::string(static_cast<const char*>(p),
                                      static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                        : std::string();
}

StoredFile readStored(const std::filesystem::path& path) {
    StoredFile f;
    f.name = path.filename().string();
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
          "open made file");
    f.applicationId = pragmaOf(db, "application_id");
    f.userVersion = pragmaOf(db, "user_version");
    sqlite3_stmt* s = prepared(db, "SELECT sql FROM sqlite_master WHERE name = 'btr_file'");
    check(sqlite3_step(s) == SQLITE_ROW, "read file table");
    f.fileTableSql = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    f.fileTable.name = "btr_file";
    s = prepared(db, "SELECT * FROM btr_file ORDER BY rowid");
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::vector<Value>& row = f.fileTable.rows.emplace_back(sqlite3_column_count(s));
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            Value& v = row[static_cast<std::size_t>(c)];
            v.type = sqlite3_column_type(s, c);
            v.integer = sqlite3_column_int64(s, c);
            v.real = sqlite3_column_double(s, c);
            v.bytes = blobOf(s, c);
        }
    }
    sqlite3_finalize(s);
    s = prepared(db, "SELECT spec FROM btr_file WHERE id = 1");
    check(sqlite3_step(s) == SQLITE_ROW, "read spec");
    const std::string spec = blobOf(s, 0);
    sqlite3_finalize(s);
    check(btr::parseFileSpec(reinterpret_cast<const uint8_t*>(spec.data()),
                             static_cast<uint32_t>(spec.size()), f.spec) == btr::kOk,
          "parse spec");
    for (const btr::KeyDef& key : f.spec.keys) {
        std::vector<PlainSegment>& segments = f.keys.emplace_back();
        for (const btr::KeySegment& seg : key.segments)
            segments.push_back({seg.offset, seg.length, seg.integer});
    }
    std::string columns = "id, data";
    for (std::size_t k = 0; k < f.spec.keys.size(); ++k)
        columns +=
            f.spec.keys[k].duplicates ? ", coalesce(s" + std::to_string(k) + ", seq)" : ", 0";
    s = prepared(db, "SELECT " + columns + " FROM btr_rec ORDER BY id");
    while (sqlite3_step(s) == SQLITE_ROW) {
        Record& r = f.records.emplace_back();
        r.id = sqlite3_column_int64(s, 0);
        r.data = blobOf(s, 1);
        for (std::size_t k = 0; k < f.spec.keys.size(); ++k)
            r.seqs.push_back(sqlite3_column_int64(s, static_cast<int>(2 + k)));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return f;
}

void syncPath(const std::filesystem::path& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    check(fd >= 0 && ::fsync(fd) == 0, "sync");
    ::close(fd);
}

void bindValue(sqlite3_stmt* s, int at, const Value& v) {
    switch (v.type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(s, at, v.integer);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(s, at, v.real);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(s, at, v.bytes.data(), static_cast<int>(v.bytes.size()),
                              SQLITE_STATIC);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(s, at, v.bytes.data(), static_cast<int>(v.bytes.size()),
                              SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_null(s, at);
    }
}

// Each file made in staging with plain SQLite: one transaction, no journal
// (a new file has nothing to roll back to), synced once at its commit. The
// records go into a plain table with each key's image and sequence in
// columns of their own, made here from the record as the record layer makes
// them, and a unique index per key on those columns.
void writePlainFile(const std::filesystem::path& path, const StoredFile& file) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "open");
    const std::size_t keys = file.spec.keys.size();
    std::string ddl =
        "PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL; BEGIN;"
        " PRAGMA application_id = " +
        std::to_string(file.applicationId) +
        "; PRAGMA user_version = " + std::to_string(file.userVersion) + "; " + file.fileTableSql +
        "; CREATE TABLE rec(id INTEGER PRIMARY KEY, data BLOB NOT NULL";
    std::string insertSql = "INSERT INTO rec VALUES(?1, ?2";
    for (std::size_t k = 0; k < keys; ++k) {
        const std::string n = std::to_string(k);
        ddl += ", k" + n + " BLOB NOT NULL, s" + n + " INTEGER NOT NULL";
        insertSql += ", ?" + std::to_string(3 + 2 * k) + ", ?" + std::to_string(4 + 2 * k);
    }
    ddl += ");";
    for (std::size_t k = 0; k < keys; ++k) {
        const std::string n = std::to_string(k);
        ddl += " CREATE UNIQUE INDEX rec_k" + n + " ON rec(k" + n +
               (file.spec.keys[k].duplicates ? ", s" + n : std::string()) + ");";
    }
    check(sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, "create");
    const Table& t = file.fileTable;
    if (!t.rows.empty()) {
        std::string sql = "INSERT INTO \"" + t.name + "\" VALUES(?";
        for (std::size_t c = 1; c < t.rows.front().size(); ++c) sql += ", ?";
        sqlite3_stmt* insert = prepared(db, sql + ")");
        for (const std::vector<Value>& row : t.rows) {
            for (std::size_t c = 0; c < row.size(); ++c)
                bindValue(insert, static_cast<int>(c + 1), row[c]);
            check(sqlite3_step(insert) == SQLITE_DONE, "insert");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_stmt* insert = prepared(db, insertSql + ")");
    std::vector<std::string> images(keys);
    for (const Record& r : file.records) {
        sqlite3_bind_int64(insert, 1, r.id);
        sqlite3_bind_blob(insert, 2, r.data.data(), static_cast<int>(r.data.size()), SQLITE_STATIC);
        for (std::size_t k = 0; k < keys; ++k) {
            plainImage(file.keys[k], r.data, images[k]);
            sqlite3_bind_blob(insert, static_cast<int>(3 + 2 * k), images[k].data(),
                              static_cast<int>(images[k].size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, static_cast<int>(4 + 2 * k), r.seqs[k]);
        }
        check(sqlite3_step(insert) == SQLITE_DONE, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    sqlite3_close(db);
}

void writeSynced(const std::filesystem::path& path, const std::string& text, const char* what) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              ::fsync(fd) == 0,
          what);
    ::close(fd);
}

// The name of the year pointer, which the carry-over rewrites to name the new year.
constexpr const char* kYearPointer = "nendo.ini";

// The files and the year pointer naming the new year staged and synced, an
// intent record naming them synced with its folder and that folder's, the
// files renamed into their folder, the folder synced, the record removed.
int32_t writeReference(const std::filesystem::path& root, const std::vector<StoredFile>& files) {
    namespace fs = std::filesystem;
    const fs::path staging = root / "reference-staging";
    const fs::path target = root / "reference";
    fs::create_directories(staging);
    fs::create_directories(target);
    int32_t written = 0;
    std::string intent;
    for (const StoredFile& f : files) {
        writePlainFile(staging / f.name, f);
        written += static_cast<int32_t>(f.fileTable.rows.size() + f.records.size());
        intent += f.name + "\n";
    }
    writeSynced(staging / kYearPointer, "[年度]\r\n年度=2003\r\n", "year pointer");
    intent += std::string(kYearPointer) + "\n";
    const fs::path record = staging / "intent";
    writeSynced(record, intent, "intent");
    // The staging folder is made anew each run, as the carry-over makes its
    // work folder: the record holds after a power cut only with the folder
    // that holds it on the disk.
    syncPath(staging, true);
    syncPath(root, true);
    for (const StoredFile& f : files) fs::rename(staging / f.name, target / f.name);
    fs::rename(staging / kYearPointer, target / kYearPointer);
    syncPath(target, true);
    fs::remove(record);
    syncPath(staging, true);
    return written;
}

// The new year as the switch opens it: its start and its opening balances
// (the cash under code 0), read from the files just switched into place.
struct NewYear {
    int32_t start = 0;
    std::map<int, int32_t> balances;
    bool operator==(const NewYear&) const = default;
};

int16_t i16At(const uint8_t* record, std::size_t at) {
    int16_t v = 0;
    std::memcpy(&v, record + at, sizeof v);
    return v;
}

int32_t i32At(const uint8_t* record, std::size_t at) {
    int32_t v = 0;
    std::memcpy(&v, record + at, sizeof v);
    return v;
}

NewYear readNewYear(const std::filesystem::path& root) {
    NewYear year;
    const auto each = [&](const char* name, const auto& take) {
        sqlite3* db = nullptr;
        check(sqlite3_open_v2((root / "reference" / name).c_str(), &db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK,
              "open new year");
        sqlite3_stmt* s = prepared(db, "SELECT data FROM rec ORDER BY k0");
        while (sqlite3_step(s) == SQLITE_ROW)
            take(static_cast<const uint8_t*>(sqlite3_column_blob(s, 0)),
                 sqlite3_column_bytes(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
    };
    each("start03.dat", [&](const uint8_t* r, int n) {
        if (n >= 8 && year.start == 0)
            year.start = bench::plain::SerialOf(i16At(r, 2), i16At(r, 4), i16At(r, 6));
    });
    each("Zan03.dat", [&](const uint8_t* r, int n) {
        if (n >= 6) year.balances[i16At(r, 0)] = i32At(r, 2);
    });
    return year;
}

void openLedger() {
    categories::OpenHimoku(data::gKakeiboPath);
    data::OpenKouza();
    data::OpenCredit();
    data::OpenJidou();
    data::OpenSuitou();
    data::OpenBunkatu();
    accounts::OpenRevo();
    accounts::OpenSuiRev();
    accounts::OpenCredit2();
    environment::OpenSuiSub();
}

void closeLedger() {
    categories::CloseHimoku();
    accounts::CloseRevo();
    accounts::CloseSuiRev();
    accounts::CloseCredit2();
    environment::CloseSuiSub();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseKouza();
    data::CloseCredit();
    data::CloseJidou();
}

// The open year as before the first carry-over: the next year's files and
// the year pointer gone, the working date back in June.
void backToOpenYear(const std::filesystem::path& root) {
    closeLedger();
    shell::CloseAllFiles();
    for (const auto& e : std::filesystem::directory_iterator(data::gKakeiboPath)) {
        const std::string name = e.path().filename().string();
        if (name == "nendo.ini" || name.ends_with("03.dat")) std::filesystem::remove(e.path());
    }
    std::filesystem::remove_all(root / "reference");
    std::filesystem::remove_all(root / "reference-staging");
    data::gNendo = 2002;
    data::gMonth = 6;
    data::gDay = 1;
    data::SetStartGlobals(2002, 4, 1);
    openLedger();
    data::CloseJidou();
    data::ReadCreditTbl(data::gCreditTbl, data::gCreditCnt);
}

// The accounts with their opening balances, as the ledger keeps them.
void readAccounts() {
    data::OpenZandaka();
    data::ReadKouzaTbl(data::gKouzaTbl, data::gKouzaCnt, 0);
    data::CloseZandaka();
}

// The year's copy for the reference, with its own index on the account lines.
constexpr const char* kAccountIndex = "CREATE INDEX line_account ON line(account, date);";

// How far before the year's first day an instalment's due date may lie and
// still be debited inside the year, as the carry-over's balances take them.
constexpr int32_t kDueLookBack = 10;

// The reference's reading of the year: the accounts' balances at its end,
// from their opening balances and their lines read by the account index,
// and the card instalments by due date from those debited in the year on:
// what each card's instalments debited in the year and how many fall due in
// the next (the carry-over copies those). The due dates (the 10th) stay
// inside the year when moved to a business day.
struct PlainBalances : bench::plain::Db {
    sqlite3_stmt* opening = prepare("SELECT code, balance FROM opening ORDER BY code");
    sqlite3_stmt* lines = prepare(
        "SELECT kind, code1, amount, account_code FROM line WHERE account = 1"
        " AND date BETWEEN ?1 AND ?2 ORDER BY date");
    sqlite3_stmt* instalments =
        prepare("SELECT due, card, amount FROM instalment WHERE due >= ?1 ORDER BY due");
    std::map<int, int64_t> debits;  // by card
    int32_t dueLater = 0;

    explicit PlainBalances(const std::filesystem::path& path) : bench::plain::Db(path) {}

    // Each account's movement over the year, by code, beside its opening
    // balance; false when the reading failed.
    bool read(int32_t first, int32_t last, std::map<int, int32_t>& openingBalance,
              std::map<int, int32_t>& balance) {
        bool ok = bench::plain::Exec(db(), "BEGIN");
        debits.clear();
        dueLater = 0;
        sqlite3_bind_int(instalments, 1, first - kDueLookBack);
        while (sqlite3_step(instalments) == SQLITE_ROW) {
            const int32_t due = sqlite3_column_int(instalments, 0);
            if (due <= last)
                debits[sqlite3_column_int(instalments, 1)] += sqlite3_column_int(instalments, 2);
            else
                ++dueLater;
        }
        sqlite3_reset(instalments);
        openingBalance.clear();
        while (sqlite3_step(opening) == SQLITE_ROW)
            openingBalance[sqlite3_column_int(opening, 0)] = sqlite3_column_int(opening, 1);
        sqlite3_reset(opening);
        balance = openingBalance;
        sqlite3_bind_int(lines, 1, first);
        sqlite3_bind_int(lines, 2, last);
        while (sqlite3_step(lines) == SQLITE_ROW) {
            const int sign = bench::plain::AccountSign(sqlite3_column_int(lines, 0),
                                                       sqlite3_column_int(lines, 1));
            const auto found = balance.find(sqlite3_column_int(lines, 3));
            if (sign == 0 || found == balance.end()) continue;
            const auto amount = static_cast<int32_t>(sqlite3_column_int64(lines, 2));
            // A sum that leaves the 32-bit range stops at its top, as the
            // program's balances do.
            const int64_t exact = int64_t{found->second} + (sign > 0 ? amount : -int64_t{amount});
            found->second =
                exact > INT32_MAX || exact < INT32_MIN ? INT32_MAX : static_cast<int32_t>(exact);
        }
        sqlite3_reset(lines);
        return bench::plain::Exec(db(), "COMMIT") && ok;
    }
};

// The reference's movements against the program's own sums of the account
// lines over the open year, as the carry-over's balances start from them.
bool sameMovements(const std::map<int, int32_t>& openingBalance,
                   const std::map<int, int32_t>& balance) {
    std::vector<int32_t> program;
    aggregation::SyukeiKouzaZandaka(data::gEndDate, data::gKouzaTbl, data::gKouzaCnt, program);
    if (data::gKouzaCnt != kAccounts || balance.size() != static_cast<std::size_t>(kAccounts)) {
        std::printf("%d accounts, %zu plain balances\n", data::gKouzaCnt, balance.size());
        return false;
    }
    for (int16_t p = 0; p < data::gKouzaCnt; ++p) {
        const data::KouzaEntry& e = data::gKouzaTbl[static_cast<std::size_t>(p)];
        const auto found = balance.find(e.code);
        if (found == balance.end() ||
            int64_t{found->second} - openingBalance.at(e.code) !=
                int64_t{program[static_cast<std::size_t>(p)]} - e.zandaka) {
            std::printf("account %d: plain %d from %d, program %d from %d\n", e.code,
                        found == balance.end() ? 0 : found->second,
                        found == balance.end() ? 0 : openingBalance.at(e.code),
                        program[static_cast<std::size_t>(p)], e.zandaka);
            return false;
        }
    }
    return true;
}

// What the reference's reading of the year found of the instalments.
struct PlainDebits {
    std::map<int, int64_t> debits;  // by card
    int32_t dueLater = 0;
};

// The reference's instalments against what the carry-over made of them: as
// many copied as it found due in the next year, and each account that no
// revolving card debits carried with its balance less its cards' instalments.
bool sameDebits(const PlainDebits& plain, const std::map<int, int32_t>& balance,
                const StoredFile& bunkat, const StoredFile& zan) {
    if (plain.dueLater != static_cast<int32_t>(bunkat.records.size())) {
        std::printf("%d instalments due later, %zu carried\n", plain.dueLater,
                    bunkat.records.size());
        return false;
    }
    std::map<int, int64_t> debited;  // by account
    std::map<int, bool> revolving;
    for (int16_t j = 0; j < data::gCreditCnt; ++j) {
        const data::CreditEntry& card = data::gCreditTbl[static_cast<std::size_t>(j)];
        if (card.revoFlg == 1) revolving[card.kouzaCode] = true;
        const auto found = plain.debits.find(card.code);
        if (found != plain.debits.end()) debited[card.kouzaCode] += found->second;
    }
    int checked = 0;
    for (const Record& r : zan.records) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(r.data.data());
        const int code = data::getI16(bytes, 0);
        if (code == 0 || revolving[code]) continue;
        const auto found = balance.find(code);
        if (found == balance.end() ||
            int64_t{found->second} - debited[code] != data::getI32(bytes, 2)) {
            std::printf("account %d: plain %lld, carried %d\n", code,
                        found == balance.end()
                            ? 0LL
                            : static_cast<long long>(found->second - debited[code]),
                        data::getI32(bytes, 2));
            return false;
        }
        ++checked;
    }
    return checked > 0 && !plain.debits.empty();
}

// The reference's key images against the record layer's for every record
// of every file: the indexes it wrote order as the program's.
bool sameImages(const std::vector<StoredFile>& files) {
    std::string plain, program;
    for (const StoredFile& f : files)
        for (const Record& r : f.records)
            for (std::size_t k = 0; k < f.keys.size(); ++k) {
                plainImage(f.keys[k], r.data, plain);
                btr::recordImageOf(f.spec.keys[k], reinterpret_cast<const uint8_t*>(r.data.data()),
                                   r.data.size(), program);
                if (plain != program) {
                    std::printf("%s key %zu: the images differ\n", f.name.c_str(), k);
                    return false;
                }
            }
    return true;
}

// The records of the files the reference switched in, in the order of their
// first key, against those the program's last carry-over made.
bool sameWritten(const std::filesystem::path& root, const std::vector<StoredFile>& files,
                 const std::vector<std::vector<std::string>>& program) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<std::string> records;
        sqlite3* db = nullptr;
        check(sqlite3_open_v2((root / "reference" / files[i].name).c_str(), &db,
                              SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
              "open written file");
        sqlite3_stmt* s =
            prepared(db, files[i].keys.empty() ? "SELECT data FROM rec ORDER BY id"
                                               : "SELECT data FROM rec ORDER BY k0, s0");
        while (sqlite3_step(s) == SQLITE_ROW) records.push_back(blobOf(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
        if (i >= program.size() || records != program[i]) {
            std::printf("%s: %zu records written, the program's differ\n", files[i].name.c_str(),
                        records.size());
            return false;
        }
    }
    return true;
}

void runCarryOver() {
    lifecycle::RunKurikosi(0, 2003, 4, 1, "10000", nullptr, nullptr);
}

}  // namespace

int main() {
    forms::TestDriver driver;
    // The program's front end shares the reads of one input in read runs.
    btr::setReadRuns(true);
    const std::filesystem::path root = bench::MakeLedgerRoot("yearend-bench-");
    data::gNendo = 2002;
    data::gMonth = 6;
    data::gDay = 1;
    data::SetStartGlobals(2002, 4, 1);
    openLedger();
    writeMasters();
    writeYear(2024);
    data::CloseJidou();
    data::ReadCreditTbl(data::gCreditTbl, data::gCreditCnt);

    readAccounts();
    const std::filesystem::path plainPath = root / "plain-year.db";
    const bool copied =
        bench::plain::WriteYear(2002, plainPath, true, kAccountIndex, data::gStartDate);
    const int32_t yearFirst = data::gStartDate;
    const int32_t yearLast = data::gEndDate;
    // The copy went through the year's files: the ledger is opened afresh.
    backToOpenYear(root);
    std::optional<PlainBalances> plainYear(std::in_place, plainPath);
    std::map<int, int32_t> openingBalance, balance;
    bool plainOk = copied && plainYear->ok();
    PlainDebits plainDebits;

    // A first carry-over, untimed, tells what the reference is to write.
    runCarryOver();
    const std::vector<std::vector<std::string>> made = madeRecords();
    std::vector<StoredFile> stored;
    for (const char* base : kMadeBases)
        stored.push_back(
            readStored(sys::resolvePath(data::gKakeiboPath + data::NendoDatName(base, 2003))));
    int32_t written = 0;
    NewYear referenceYear;
    bench::Pairs pairs;
    for (int round = 0;
         round < kRounds || (round < bench::kMostPairs * kRounds && bench::Unsteady(pairs, kGoal));
         ++round) {
        backToOpenYear(root);
        // The copy is opened afresh as the program's ledger just was: each
        // side's run starts with its own pages read from the system anew.
        plainYear.emplace(plainPath);
        plainOk = plainYear->ok() && plainOk;
        const auto referenceRun = [&] {
            plainOk = plainYear->read(yearFirst, yearLast, openingBalance, balance) && plainOk;
            plainDebits = {plainYear->debits, plainYear->dueLater};
            written = writeReference(root, stored);
            referenceYear = readNewYear(root);
            plainYear.reset();
        };
        bench::Sample program, reference;
        if (round % 2 == 0) {
            program = bench::Measure(runCarryOver);
            reference = bench::Measure(referenceRun);
        } else {
            reference = bench::Measure(referenceRun);
            program = bench::Measure(runCarryOver);
        }
        pairs.add(program, reference);
    }

    // The year the program's switch opened, as the last round (the program's
    // first) left it.
    NewYear programYear{data::gStartDate, {{0, data::gStartZan}}};
    for (int16_t p = 0; p < data::gKouzaCnt; ++p)
        programYear.balances[data::gKouzaTbl[static_cast<std::size_t>(p)].code] =
            data::gKouzaTbl[static_cast<std::size_t>(p)].zandaka;
    const bool sameNewYear = programYear == referenceYear && programYear.start == yearLast + 1;
    const std::vector<std::vector<std::string>> last = madeRecords();
    const bool sameFiles = sameImages(stored) && sameWritten(root, stored, last);
    const int16_t yearAfter = data::gNendo;
    // The program's sums are taken on the open year again.
    backToOpenYear(root);
    readAccounts();
    const bool sameBalances = plainOk && sameMovements(openingBalance, balance) &&
                              sameDebits(plainDebits, balance, stored[1], stored[2]);
    const int32_t postings = static_cast<int32_t>(last[5].size());
    const int32_t balances = static_cast<int32_t>(last[2].size());
    const int32_t carried = static_cast<int32_t>(last[4].size());
    const bool same = last == made;
    const bool met = bench::Report(
        "year-end carry-over", "carry-over",
        "the balances read, then the same files written durably with plain SQLite", pairs, kGoal);
    closeLedger();
    std::filesystem::remove_all(root);
    // Every record, and each file's own row.
    int32_t expected = static_cast<int32_t>(made.size());
    for (const std::vector<std::string>& records : made)
        expected += static_cast<int32_t>(records.size());
    if (!sameBalances || !sameNewYear || !sameFiles || postings != kJidou * 12 ||
        balances != kAccounts + 1 || carried != kRevoCards || yearAfter != 2003 || !same ||
        written != expected) {
        bench::ReportWrong(
            "year-end carry-over",
            std::string(sameBalances ? "" : "the plain balances differ, ") +
                (sameNewYear ? "" : "the new year read differs, ") +
                (sameFiles ? "" : "the files written differ, ") + std::to_string(postings) +
                " postings, " + std::to_string(balances) + " balances, " + std::to_string(carried) +
                " carried, year " + std::to_string(yearAfter) + (same ? "" : ", rounds differ") +
                ", " + std::to_string(written) + " rows written of " + std::to_string(expected));
        return 1;
    }
    return met ? 0 : 1;
}
