#include "platform/records/RecordStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/records/KeyFunction.h"
#include "platform/records/StoreShared.h"
#include "platform/sys/FileStamp.h"
#include "platform/sys/Paths.h"

// Layout of a record file:
//   btr_file(id = 1, spec, owner, next_seq)  the create specification as given
//   btr_rec(id, data, seq, s0, s1, ...)      one row per record; id is the
//                                            insertion order, seq the
//                                            duplicate sequence the record
//                                            took when inserted, sN that of
//                                            key N where it differs (else NULL)
//   UNIQUE INDEX btr_keyN ON btr_rec(btr_key(data, segments of key N,
//                                            coalesce(sN, seq)))  duplicates
//   UNIQUE INDEX btr_keyN ON btr_rec(btr_key(data, segments of key N))
// btr_key makes the image of a key value, whose bytes sort as the key does,
// with the sequence appended where it is given.
// A unique key has sequence 0, and its index refuses a second value; a
// duplicate key takes the file's next sequence number whenever it acquires a
// value, so duplicates come back in the order they acquired it. A record
// takes one number for all its keys when it is inserted, and a key keeps a
// number of its own only once an update moved it.
//
// Files written before kept each key's image and sequence in columns kN and
// sN of every row: a row three times the record's size, so that a walk in
// any order but the insertion order read most of its rows from the disk
// where the page cache held a plain table whole. Such a file is rewritten in
// the layout above when it opens, in one transaction; one that cannot be
// written is read and written in its own layout.
//
// The header's user_version names the key encoding the indexes were built
// with (kKeyEncoding). SQLite's own shell checks, changes and restores a file
// once the same function is loaded into it (KeyExtension.cpp).
namespace btr::detail {

namespace {

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<uint8_t>(c) >> 4];
        hex += digits[static_cast<uint8_t>(c) & 0xF];
    }
    return hex;
}

// What SQL reads of one key in one layout: what the key's index orders, and
// the record's sequence in the key. The current layout orders a duplicate
// key by its image with the sequence appended (see appendSequence), one
// value: SQLite seeks a range of one indexed expression, where it scanned the
// whole index for a pair of them compared as a row, and sorted the rows of
// an equal value again.
struct KeyColumns {
    std::string order;
    std::string seq;
};

KeyColumns keyColumns(const FileSpec& spec, std::size_t key, bool legacy) {
    if (legacy) return {col('k', key), col('s', key)};
    const KeyDef& def = spec.keys[key];
    const std::string segments = "data, x'" + hexOf(segmentsBlob(def)) + "'";
    if (!def.duplicates) return {std::string(kKeyFunctionName) + "(" + segments + ")", "0"};
    const std::string seq = "coalesce(" + col('s', key) + ", seq)";
    return {std::string(kKeyFunctionName) + "(" + segments + ", " + seq + ")", seq};
}

// The current layout's table under schema (empty: the default).
std::string layoutDdl(const FileSpec& spec, const std::string& schema, const char* table) {
    const std::string prefix = schema.empty() ? "" : "\"" + schema + "\".";
    std::string ddl = "CREATE TABLE " + prefix + table +
                      "(id INTEGER PRIMARY KEY, data BLOB NOT NULL, seq INTEGER NOT NULL";
    for (std::size_t k = 0; k < spec.keys.size(); ++k) ddl += ", " + col('s', k) + " INTEGER";
    ddl += ");";
    return ddl;
}

constexpr const char* kFileTableDdl =
    "CREATE TABLE btr_file(id INTEGER PRIMARY KEY, spec BLOB NOT NULL, owner BLOB NOT NULL,"
    " next_seq INTEGER NOT NULL)";

std::string indexDdl(const FileSpec& spec, const std::string& schema) {
    const std::string prefix = schema.empty() ? "" : "\"" + schema + "\".";
    std::string ddl;
    for (std::size_t k = 0; k < spec.keys.size(); ++k)
        ddl += " CREATE UNIQUE INDEX " + prefix + "btr_key" + std::to_string(k) + " ON btr_rec(" +
               keyColumns(spec, k, false).order + ");";
    return ddl;
}

// One entry of a file's schema: type, name, table and the statement.
using SchemaEntry = std::array<std::string, 4>;

// The schema the program makes of spec, in the layout of files written
// before (legacy) or in the current one, as SQLite keeps it. A file
// converted from the earlier layout has its table renamed into place, which
// SQLite keeps with its new name quoted.
std::vector<SchemaEntry> madeSchema(const FileSpec& spec, bool legacy, bool renamed) {
    std::vector<SchemaEntry> made{{"table", "btr_file", "btr_file", kFileTableDdl}};
    std::string table;
    if (legacy) {
        table = "CREATE TABLE btr_rec(id INTEGER PRIMARY KEY, data BLOB NOT NULL";
        for (std::size_t k = 0; k < spec.keys.size(); ++k)
            table += ", " + col('k', k) + " BLOB NOT NULL, " + col('s', k) + " INTEGER NOT NULL";
        table += ")";
    } else {
        table = layoutDdl(spec, "", renamed ? "\"btr_rec\"" : "btr_rec");
        table.pop_back();  // SQLite keeps the statement without its ";"
    }
    made.push_back({"table", "btr_rec", "btr_rec", table});
    for (std::size_t k = 0; k < spec.keys.size(); ++k) {
        const std::string name = "btr_key" + std::to_string(k);
        const std::string on =
            legacy ? col('k', k) + ", " + col('s', k) : keyColumns(spec, k, false).order;
        made.push_back(
            {"index", name, "btr_rec", "CREATE UNIQUE INDEX " + name + " ON btr_rec(" + on + ")"});
    }
    std::sort(made.begin(), made.end());
    return made;
}

// A record file holds the tables and indexes the program makes, as it makes
// them, and nothing else: a file from elsewhere (a restored archive, an old
// version's data taken over) may carry SQL of its own, a trigger or a view,
// that would run inside a later write, or indexes that would answer in
// another order. Every file the program opens is looked at here before
// anything is read from its tables (FileHandle::loadSpec); a write finds the
// file still the one opened (checkStillNamed). The application id is the
// header's (checkHeaderOf).
int16_t readSchema(sqlite3* db, const std::string& schema, std::vector<SchemaEntry>& have) {
    const std::string sql =
        "SELECT type, name, tbl_name, sql FROM \"" + schema + "\".sqlite_schema";
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    have.clear();
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(s)) != SQLITE_ROW) break;
        SchemaEntry& e = have.emplace_back();
        for (int c = 0; c < 4; ++c)
            if (const auto* text = sqlite3_column_text(s, c))
                e[static_cast<std::size_t>(c)] = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return statusOf(rc, db);
    std::sort(have.begin(), have.end());
    return kOk;
}

// Whether the description table is the one made: reading it runs nothing.
bool fileTableMade(const std::vector<SchemaEntry>& have) {
    const SchemaEntry made{"table", "btr_file", "btr_file", kFileTableDdl};
    return std::find(have.begin(), have.end(), made) != have.end();
}

// kOk when have is the whole schema made of spec; legacy then tells its layout.
int16_t matchSchema(const std::vector<SchemaEntry>& have, const FileSpec& spec, bool& legacy) {
    for (const bool earlier : {false, true}) {
        for (const bool renamed : {false, true}) {
            if (earlier && renamed) continue;
            if (have == madeSchema(spec, earlier, renamed)) {
                legacy = earlier;
                return kOk;
            }
        }
    }
    return kNotOurFile;
}

// The current layout's scans compare the ordered value with bounds made by
// the caller (see FileHandle::scan): ?1, and ?2 as the upper bound of an
// equal value.
std::string currentScanSql(const std::string& table, const KeyColumns& c, Scan how) {
    const std::string& k = c.order;
    std::string where;
    bool descending = false;
    switch (how) {
        case Scan::First:
            break;
        case Scan::Ge:
            where = k + " >= ?1";
            break;
        case Scan::Gt:
        case Scan::After:
            where = k + " > ?1";
            break;
        case Scan::Last:
            descending = true;
            break;
        case Scan::Le:
            where = k + " <= ?1";
            descending = true;
            break;
        case Scan::Lt:
        case Scan::Before:
            where = k + " < ?1";
            descending = true;
            break;
        case Scan::Equal:
            where = k + " >= ?1 AND " + k + " < ?2";
            break;
        case Scan::Within:
            where = k + " > ?1 AND " + k + " < ?2";
            break;
    }
    // The image is made again from the record: cheaper than a call of the
    // SQL function for each row.
    std::string sql = "SELECT id, data, " + c.seq + " FROM " + table;
    if (!where.empty()) sql += " WHERE " + where;
    sql += " ORDER BY " + k + (descending ? " DESC" : "") + " LIMIT ?3";
    return sql;
}

std::string legacyScanSql(const std::string& table, const KeyColumns& c, Scan how) {
    const std::string& k = c.order;
    const std::string& s = c.seq;
    std::string where;
    bool descending = false;
    switch (how) {
        case Scan::First:
            break;
        case Scan::Ge:
            where = k + " >= ?1";
            break;
        case Scan::Gt:
            where = k + " > ?1";
            break;
        case Scan::After:
            where = "(" + k + ", " + s + ") > (?1, ?2)";
            break;
        case Scan::Last:
            descending = true;
            break;
        case Scan::Le:
            where = k + " <= ?1";
            descending = true;
            break;
        case Scan::Lt:
            where = k + " < ?1";
            descending = true;
            break;
        case Scan::Before:
            where = "(" + k + ", " + s + ") < (?1, ?2)";
            descending = true;
            break;
        case Scan::Equal:
            where = k + " = ?1";
            break;
        case Scan::Within:
            where = k + " = ?1 AND " + s + " > ?2";
            break;
    }
    const char* dir = descending ? " DESC" : "";
    std::string sql = "SELECT id, data, " + s + ", " + k + " FROM " + table;
    if (!where.empty()) sql += " WHERE " + where;
    sql += " ORDER BY " + k + dir + ", " + s + dir + " LIMIT ?3";
    return sql;
}

bool scanUsesImage(Scan how) {
    return how != Scan::First && how != Scan::Last;
}
bool scanUsesSeq(Scan how) {
    return how == Scan::After || how == Scan::Before || how == Scan::Within;
}

void assignBlob(std::string& to, sqlite3_stmt* s, int column) {
    const void* p = sqlite3_column_blob(s, column);
    to.assign(p != nullptr ? static_cast<const char*>(p) : "",
              static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

std::string blobOf(sqlite3_stmt* s, int column) {
    const void* p = sqlite3_column_blob(s, column);
    const int n = sqlite3_column_bytes(s, column);
    return p != nullptr ? std::string(static_cast<const char*>(p), n) : std::string();
}

}  // namespace

// Prepared statements of one file on one connection, under one schema name
// ("main" on the file's own connection, "tN" when attached to another).
enum GlobalStmt {
    kStmtInsert,
    kStmtUpdate,
    kStmtSelectForUpdate,
    kStmtDelete,
    kStmtStepFirst,
    kStmtAllRows,
    kStmtGetSeq,
    kStmtSetSeq,
    kStmtSetOwner,
    kStmtBeginRead,
    kStmtEndRead,
    kGlobalStmtCount
};
constexpr int kScanKinds = 10;

class Statements {
  public:
    Statements(sqlite3* db, std::string schema, const FileSpec& spec, bool legacy)
        : db_(db),
          schema_(std::move(schema)),
          spec_(spec),
          legacy_(legacy),
          global_(kGlobalStmtCount, nullptr),
          scans_(spec.keys.size() * kScanKinds, nullptr),
          ids_(spec.keys.size(), nullptr) {}
    ~Statements() {
        for (auto* s : global_) sqlite3_finalize(s);
        for (auto* s : scans_) sqlite3_finalize(s);
        for (auto* s : ids_) sqlite3_finalize(s);
    }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;

    sqlite3* db() const { return db_; }
    const std::string& schema() const { return schema_; }

    // A scan left running where its batch ended, inside a read run: the
    // walk's next batch steps on from there instead of binding, seeking from
    // the root, halting and resetting a statement again, each batch's
    // statement start and end having cost about as many instruction-cache
    // misses as its rows. It goes on only from the row it stopped at, on the
    // same key, the same way, with the file unchanged; anything else run on
    // these statements resets it first.
    struct Running {
        sqlite3_stmt* stmt = nullptr;
        std::size_t key = 0;
        bool forward = true;
        bool withinValue = false;  // bounded above by valueImage's top
        std::string valueImage;
        int64_t lastId = 0;  // the row it stopped at
        uint64_t generation = 0;
    };
    Running& running() { return running_; }
    void settleRunning() {
        if (running_.stmt == nullptr) return;
        sqlite3_reset(running_.stmt);
        running_.stmt = nullptr;
    }

    sqlite3_stmt* global(GlobalStmt id, int& rc) {
        settleRunning();
        if (global_[id] == nullptr) rc = prepare(globalSql(id), global_[id]);
        return global_[id];
    }
    sqlite3_stmt* scan(std::size_t key, Scan how, int& rc) {
        settleRunning();
        sqlite3_stmt*& slot = scans_[key * kScanKinds + static_cast<int>(how)];
        if (slot == nullptr) {
            const KeyColumns c = keyColumns(spec_, key, legacy_);
            rc = prepare(legacy_ ? legacyScanSql(table("btr_rec"), c, how)
                                 : currentScanSql(table("btr_rec"), c, how),
                         slot);
        }
        return slot;
    }

    // The ids of a key's rows over a range of images, in the key's order.
    // Nothing but the id is read, which SQLite takes from the index entry:
    // the row itself is never looked up in the table.
    sqlite3_stmt* keyIds(std::size_t key, int& rc) {
        settleRunning();
        sqlite3_stmt*& slot = ids_[key];
        if (slot == nullptr) {
            const KeyColumns c = keyColumns(spec_, key, legacy_);
            const std::string from = "SELECT id FROM " + table("btr_rec") + " WHERE ";
            rc = prepare(
                legacy_ ? from + c.order + " >= ?1 AND " + c.order + " <= ?2 ORDER BY " + c.order +
                              ", " + c.seq
                        : from + c.order + " >= ?1 AND " + c.order + " < ?2 ORDER BY " + c.order,
                slot);
        }
        return slot;
    }

  private:
    std::string table(const char* name) const { return "\"" + schema_ + "\"." + name; }

    int prepare(const std::string& sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr);
    }

    std::string globalSql(GlobalStmt id) const {
        const std::size_t n = spec_.keys.size();
        if (!legacy_) {
            switch (id) {
                case kStmtInsert:
                    return "INSERT INTO " + table("btr_rec") + "(data, seq) VALUES(?1, ?2)";
                case kStmtUpdate: {
                    std::string sets = "data = ?1, seq = ?2";
                    for (std::size_t k = 0; k < n; ++k)
                        sets += ", " + col('s', k) + " = ?" + std::to_string(3 + k);
                    return "UPDATE " + table("btr_rec") + " SET " + sets + " WHERE id = ?" +
                           std::to_string(3 + n);
                }
                case kStmtSelectForUpdate: {
                    std::string cols = "data, seq";
                    for (std::size_t k = 0; k < n; ++k) cols += ", " + col('s', k);
                    return "SELECT " + cols + " FROM " + table("btr_rec") + " WHERE id = ?1";
                }
                default:
                    break;
            }
        }
        switch (id) {
            case kStmtInsert: {
                std::string cols = "data", vals = "?1";
                for (std::size_t k = 0; k < n; ++k) {
                    cols += ", " + col('k', k) + ", " + col('s', k);
                    vals += ", ?" + std::to_string(2 + 2 * k) + ", ?" + std::to_string(3 + 2 * k);
                }
                return "INSERT INTO " + table("btr_rec") + "(" + cols + ") VALUES(" + vals + ")";
            }
            case kStmtUpdate: {
                std::string sets = "data = ?1";
                for (std::size_t k = 0; k < n; ++k) {
                    sets += ", " + col('k', k) + " = ?" + std::to_string(2 + 2 * k) + ", " +
                            col('s', k) + " = ?" + std::to_string(3 + 2 * k);
                }
                return "UPDATE " + table("btr_rec") + " SET " + sets + " WHERE id = ?" +
                       std::to_string(2 + 2 * n);
            }
            case kStmtSelectForUpdate: {
                std::string cols = "data";
                for (std::size_t k = 0; k < n; ++k) cols += ", " + col('s', k);
                return "SELECT " + cols + " FROM " + table("btr_rec") + " WHERE id = ?1";
            }
            case kStmtDelete:
                return "DELETE FROM " + table("btr_rec") + " WHERE id = ?1";
            case kStmtStepFirst:
                return "SELECT id, data FROM " + table("btr_rec") + " ORDER BY id LIMIT 1";
            case kStmtAllRows:
                return "SELECT data FROM " + table("btr_rec");
            case kStmtGetSeq:
                return "SELECT next_seq FROM " + table("btr_file") + " WHERE id = 1";
            case kStmtSetSeq:
                return "UPDATE " + table("btr_file") + " SET next_seq = ?1 WHERE id = 1";
            case kStmtSetOwner:
                return "UPDATE " + table("btr_file") + " SET owner = ?1 WHERE id = 1";
            // A read run's transaction begins and ends at every user action:
            // made through sqlite3_exec, each was parsed and prepared again,
            // and the parser's code, cold by then, was most of its cost.
            case kStmtBeginRead:
                return "BEGIN";
            case kStmtEndRead:
                return "COMMIT";
            case kGlobalStmtCount:
                break;
        }
        return {};
    }

    sqlite3* db_;
    std::string schema_;
    const FileSpec& spec_;
    bool legacy_;
    std::vector<sqlite3_stmt*> global_;
    std::vector<sqlite3_stmt*> scans_;
    std::vector<sqlite3_stmt*> ids_;
    Running running_;
};

namespace {

void bindBlob(sqlite3_stmt* s, int index, const std::string& bytes) {
    sqlite3_bind_blob(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

// One run of one of a file's prepared statements: fetching it, binding,
// stepping and turning a failure into a status are written here once. The
// statement is reset when the run ends, so that none keeps a lock. A
// statement that could not be prepared binds nothing, and its steps fail
// with the status of the preparation.
class StatementRun {
  public:
    StatementRun(Statements& st, GlobalStmt id) : db_(st.db()) { s_ = st.global(id, rc_); }
    StatementRun(Statements& st, std::size_t key, Scan how) : db_(st.db()) {
        s_ = st.scan(key, how, rc_);
    }
    struct KeyIdsOf {
        std::size_t key;
    };
    StatementRun(Statements& st, KeyIdsOf ids) : db_(st.db()) { s_ = st.keyIds(ids.key, rc_); }
    ~StatementRun() {
        if (s_ != nullptr) sqlite3_reset(s_);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    bool ready() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }
    StatementRun& blob(int index, const std::string& bytes) {
        if (s_ != nullptr) bindBlob(s_, index, bytes);
        return *this;
    }
    StatementRun& int64(int index, int64_t value) {
        if (s_ != nullptr) sqlite3_bind_int64(s_, index, value);
        return *this;
    }
    StatementRun& null(int index) {
        if (s_ != nullptr) sqlite3_bind_null(s_, index);
        return *this;
    }
    // Steps once and answers the result code (SQLITE_ROW while rows come).
    int step() {
        if (s_ != nullptr) rc_ = sqlite3_step(s_);
        return rc_;
    }
    // The status of the last step, or of the preparation.
    int16_t status() const { return statusOf(rc_, db_); }
    // Runs a statement that gives no row: kOk once it has run to its end.
    int16_t toEnd() { return step() == SQLITE_DONE ? kOk : status(); }
    // The statement is left as it stands, not reset: the caller keeps it.
    void keep() { s_ = nullptr; }

  private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_OK;
};

}  // namespace

FileHandle::~FileHandle() {
    if (reading_) std::erase(readRun().holding, this);
    attached_.reset();
    own_.reset();
    const bool closed = db_ == nullptr || sqlite3_close(db_) == SQLITE_OK;
    if (closed) noteCleanClose();
    if (counterFd_ >= 0) ::close(counterFd_);
    auto& files = registry().files;
    auto it = files.find(path_);
    if (it != files.end() && it->second.expired()) files.erase(it);
}

namespace {

// Each opening's generations start past every earlier opening's, so that a
// generation names one state of one opening for the whole run.
uint64_t firstGeneration() {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(uint64_t{1} << 32) + (uint64_t{1} << 32);
}

}  // namespace

int16_t FileHandle::acquire(const std::string& path, std::shared_ptr<FileHandle>& out) {
    auto& files = registry().files;
    if (auto it = files.find(path); it != files.end()) {
        // A file another program has replaced since is opened anew; the
        // blocks still open on the old one find out at their next write.
        if (auto existing = it->second.lock(); existing && existing->checkStillNamed() == kOk) {
            out = existing;
            return kOk;
        }
    }
    // The descriptor that reads the header stays open to read the commit
    // counter: one open of the file instead of two.
    const int fd = openForHeader(path);
    if (fd < 0) return openStatus(errno);
    std::shared_ptr<FileHandle> handle(new FileHandle);
    handle->path_ = path;
    handle->counterFd_ = fd;
    if (int16_t st = checkHeaderOf(fd); st != kOk) return st;
    settleFolder(path.substr(0, path.rfind('/')));
    setAsideForeignJournal(path);
    handle->generation_ = firstGeneration();
    if (int16_t st = handle->openConnection(); st != kOk) return st;
    if (int16_t st = handle->load(); st != kOk) return st;
    if (handle->legacy_) handle->convertLayout();
    if (!handle->legacy_ && handle->encoding_ != kKeyEncoding) {
        if (int16_t st = handle->rebuildIndexes(); st != kOk) return st;
    }
    files[path] = handle;
    out = std::move(handle);
    return kOk;
}

// The rows keep their ids and, per key, the sequence they had: every key
// walks as before. The file's first duplicate key gives the record's
// sequence; the keys whose sequence differs from it keep their own. A file
// that cannot be written now is used in its own layout.
void FileHandle::convertLayout() {
    std::size_t firstDuplicate = spec_.keys.size();
    for (std::size_t k = 0; k < spec_.keys.size() && firstDuplicate == spec_.keys.size(); ++k)
        if (spec_.keys[k].duplicates) firstDuplicate = k;
    const bool anyDuplicate = firstDuplicate < spec_.keys.size();
    const std::string base = anyDuplicate ? col('s', firstDuplicate) : std::string("0");
    std::string cols = "id, data, seq", vals = "id, data, " + base;
    for (std::size_t k = 0; k < spec_.keys.size(); ++k) {
        cols += ", " + col('s', k);
        vals += spec_.keys[k].duplicates ? ", nullif(" + col('s', k) + ", " + base + ")" : ", NULL";
    }
    const std::string sql =
        layoutDdl(spec_, "main", "btr_new") + " INSERT INTO main.btr_new(" + cols + ") SELECT " +
        vals + " FROM main.btr_rec ORDER BY id;" + " DROP TABLE main.btr_rec;" +
        " ALTER TABLE main.btr_new RENAME TO btr_rec;" + indexDdl(spec_, "main");
    // Another process may have rewritten the file since it was read: its
    // layout is looked at again under the write lock.
    const int16_t st = runWrite(
        [&]() -> int16_t {
            const int rc = sqlite3_table_column_metadata(db_, "main", "btr_rec", "seq", nullptr,
                                                         nullptr, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) return kOk;
            return statusOf(exec(db_, sql.c_str()), db_);
        },
        /*joinTransaction=*/false);
    if (st != kOk) return;
    legacy_ = false;
    encoding_ = kKeyEncoding;
    own_ = std::make_unique<Statements>(db_, "main", spec_, false);
}

// Until they are rebuilt the indexes would answer in another order, or not
// find what they hold: the open fails rather than use them. The rebuild and
// the number that says it was made are one transaction; the number is
// written first by every write (journalPageOne).
int16_t FileHandle::rebuildIndexes() {
    const int16_t st = runWrite([&] { return statusOf(exec(db_, "REINDEX main.btr_rec"), db_); },
                                /*joinTransaction=*/false);
    if (st == kOk) encoding_ = kKeyEncoding;
    return st;
}

// The descriptor kept from the open is the file opened: what the path names
// now is compared with it. A restore, a take-over or a data initialisation in
// another program renames new files over the old ones; SQLite would go on
// writing into the old file, which nobody will read again.
int16_t FileHandle::checkStillNamed() const {
    struct stat opened, named;
    if (counterFd_ < 0 || ::fstat(counterFd_, &opened) != 0) return kIoError;
    if (::stat(path_.c_str(), &named) != 0)
        return errno == ENOENT ? kFileReplaced : errnoStatus(errno);
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino ? kOk : kFileReplaced;
}

uint32_t FileHandle::commitCounter() const {
    if (reading_ && runCounterKnown_) return runCounter_;
    uint32_t counter = 0;
    return counterOnDisk(counter) ? counter : 0;
}

int16_t FileHandle::openConnection() {
    const int rc = openDatabase(path_, &db_, SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK) return statusOf(rc, db_);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &FileHandle::waitForLock, this);
    return kOk;
}

// The schema, the key layout and the page check are read under one read
// transaction: each statement outside one took and dropped the file's lock,
// looked for a journal and read the header again. The safety level can only
// be set outside a transaction, and once the schema is known it reads nothing.
int16_t FileHandle::load() {
    exec(db_, "BEGIN");
    // A statement that needs the schema reads it under a lock of its own,
    // taken and dropped, unless the transaction has begun: reading a header
    // value begins it without the schema.
    exec(db_, "PRAGMA application_id");
    const std::string cache = "PRAGMA cache_size = -" + std::to_string(kPageCacheKiB);
    exec(db_, cache.c_str());
    const int16_t st = loadSpec();
    if (!sqlite3_get_autocommit(db_)) exec(db_, "COMMIT");
    exec(db_, syncPragma());
    // Refused, the journal stays on the disk, as for any other file.
    if (journalInMemory(path_)) exec(db_, "PRAGMA main.journal_mode = MEMORY");
    return st;
}

namespace {

// A file this process made, with the layout it made it with, as it stood
// right after it was made: its stamp and its commit counter (a file's stamp
// may miss a change made within the tick of its last one; SQLite counts
// every commit).
struct MadeFile {
    FileIdentity identity;
    uint32_t counter = 0;
    std::string spec;
};
std::map<std::string, MadeFile>& madeFiles() {
    static auto* made = new std::map<std::string, MadeFile>;
    return *made;
}

}  // namespace

int16_t FileHandle::loadSpec() {
    // A file this process has just made, unchanged since (no other program
    // has written it), holds the layout it was made with and nothing else:
    // reading its schema, its layout and its header's values back and
    // comparing them with what was written takes as long as making it. Only
    // under the read lock: a file another program holds answers as its reads
    // would.
    if (const auto it = madeFiles().find(path_); it != madeFiles().end()) {
        struct stat st;
        uint32_t counter = 0;
        const bool unchanged = sqlite3_txn_state(db_, "main") >= SQLITE_TXN_READ &&
                               ::stat(path_.c_str(), &st) == 0 &&
                               sys::stampOf(st) == it->second.identity && counterOnDisk(counter) &&
                               counter == it->second.counter;
        if (unchanged &&
            parseFileSpec(reinterpret_cast<const uint8_t*>(it->second.spec.data()),
                          static_cast<uint32_t>(it->second.spec.size()), spec_) == kOk) {
            legacy_ = false;
            encoding_ = kKeyEncoding;
            owner_.clear();
            plans_.clear();
            for (const KeyDef& def : spec_.keys) plans_.push_back(planKeyValue(def));
            own_ = std::make_unique<Statements>(db_, "main", spec_, legacy_);
            return kOk;
        }
        madeFiles().erase(it);
    }
    std::vector<SchemaEntry> schema;
    if (int16_t st = readSchema(db_, "main", schema); st != kOk) return st;
    if (!fileTableMade(schema)) return kNotOurFile;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT spec, owner FROM main.btr_file WHERE id = 1", -1, &s,
                                nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        return (rc & 0xFF) == SQLITE_ERROR ? kNotOurFile : statusOf(rc, db_);
    }
    rc = sqlite3_step(s);
    std::string spec, owner;
    if (rc == SQLITE_ROW) {
        spec = blobOf(s, 0);
        owner = blobOf(s, 1);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? kNotOurFile : statusOf(rc, db_);
    if (parseFileSpec(reinterpret_cast<const uint8_t*>(spec.data()),
                      static_cast<uint32_t>(spec.size()), spec_) != kOk)
        return kNotOurFile;
    if (int16_t st = matchSchema(schema, spec_, legacy_); st != kOk) return st;
    plans_.clear();
    for (const KeyDef& def : spec_.keys) plans_.push_back(planKeyValue(def));
    owner_ = owner;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        encoding_ = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);

    // A file cut short (a partial copy) must not pass for an empty one.
    sqlite3_int64 pages = 0, pageSize = 0;
    for (auto [sql, target] :
         {std::pair{"PRAGMA page_count", &pages}, std::pair{"PRAGMA page_size", &pageSize}}) {
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            *target = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    struct stat st;
    // A refused look is told as refused, not as a failing disk.
    if (::stat(path_.c_str(), &st) != 0) return errnoStatus(errno);
    if (st.st_size < pages * pageSize) return kDamaged;
    if (int16_t s = checkPages(st); s != kOk) return s;

    own_ = std::make_unique<Statements>(db_, "main", spec_, legacy_);
    return kOk;
}

// SQLite's busy handler. Another writer is waited for as long as it writes:
// the wait ends with kBusy only once the files of this connection have shown
// no commit and no growth of a journal for the busy timeout. A fixed limit
// failed a save behind another program's long one, and, with many programs
// adding at once, the one that kept losing the race for the lock.
int FileHandle::waitForLock(void* self, int count) {
    auto* h = static_cast<FileHandle*>(self);
    const int64_t now = monotonicNs();
    std::vector<int64_t> trace;
    auto traceOf = [&trace](const FileHandle& f) {
        uint32_t counter = 0;
        trace.push_back(f.counterOnDisk(counter) ? int64_t{counter} : -1);
        struct stat st;
        const std::string journal = f.path_ + "-journal";
        trace.push_back(::stat(journal.c_str(), &st) == 0 ? int64_t{st.st_size} : -1);
    };
    traceOf(*h);
    const TxState& t = tx();
    if (t.main.get() == h)
        for (const auto& m : t.members)
            if (m.get() != h) traceOf(*m);
    return waitWhileWriting(std::move(trace), h->busyTrace_, h->busySinceNs_, count, now);
}

int waitWhileWriting(std::vector<int64_t> trace, std::vector<int64_t>& seen, int64_t& sinceNs,
                     int count, int64_t now) {
    if (tLockWaitSpent) return 0;
    if (count == 0) tLockWaitStartNs = now;
    if (count == 0 || trace != seen) {
        seen = std::move(trace);
        sinceNs = now;
    }
    if (!tLockWaitShown && gLockWaitNotice &&
        now - tLockWaitStartNs >= int64_t{kLockWaitNoticeMs} * 1'000'000) {
        tLockWaitShown = true;
        gLockWaitNotice(true);
    }
    const int64_t left = int64_t{gBusyTimeoutMs} * 1'000'000 - (now - sinceNs);
    if (left <= 0) {
        tLockWaitSpent = true;
        return 0;
    }
    // Short naps: a lock held for a moment is taken soon after it goes.
    const int64_t napNs = std::min<int64_t>({int64_t{count + 1} * 1'000'000, 10'000'000, left});
    const timespec nap{0, static_cast<long>(napNs)};
    ::nanosleep(&nap, nullptr);
    return 1;
}

bool FileHandle::counterOnDisk(uint32_t& counter) const {
    unsigned char b[4] = {};
    if (counterFd_ < 0 || ::pread(counterFd_, b, sizeof b, 24) != 4) return false;
    counter = be32(b);
    return true;
}

Statements& FileHandle::reader() {
    return attached_ ? *attached_ : *own_;
}
Statements& FileHandle::writer() {
    return reader();
}

void FileHandle::holdRead() {
    ReadRun& run = readRun();
    // A file in the open write transaction is read on that transaction's
    // connection. Another file's reads may still share a read transaction:
    // it is dropped when the file joins (enlist), before it could keep the
    // commit from its exclusive lock.
    if (!run.enabled || enlisted_) return;
    const int64_t now = monotonicNs();
    if (!run.holding.empty() && now - run.startedNs > kReadRunNs) endReadRun();
    if (reading_ || StatementRun(*own_, kStmtBeginRead).toEnd() != kOk) return;
    if (run.holding.empty()) run.startedNs = now;
    run.holding.push_back(this);
    reading_ = true;
    runCounterKnown_ = false;
}

void FileHandle::endRead() {
    if (!reading_) return;
    reading_ = false;
    // A scan left running would keep the file's read lock past the run.
    own_->settleRunning();
    if (!sqlite3_get_autocommit(db_)) StatementRun(*own_, kStmtEndRead).toEnd();
}

void ScanRows::grow(std::size_t more) {
    const std::size_t wanted = std::max({used_ + more, 2 * capacity_, std::size_t{4096}});
    auto bigger = std::make_unique_for_overwrite<uint8_t[]>(wanted);
    if (used_ > 0) std::memcpy(bigger.get(), bytes_.get(), used_);
    bytes_ = std::move(bigger);
    capacity_ = wanted;
}

namespace {

bool scanForward(Scan how) {
    return how != Scan::Last && how != Scan::Le && how != Scan::Lt && how != Scan::Before;
}

// The scans whose rows all have a value in the key: a statement of one of
// them, stepped on past where it stopped, gives what a scan on from that row
// gives (First and Last also take the rows a key leaves out).
bool scanBounded(Scan how) {
    return how != Scan::First && how != Scan::Last;
}

}  // namespace

int16_t FileHandle::scan(int key, Scan how, const std::string& image, int64_t seq, int limit,
                         ScanRows& rows, uint32_t* counter, int64_t fromId) {
    holdRead();
    // Outside a read run the counter is read before the rows, so that a
    // commit in between shows as a change. Inside one it is read under the
    // run's lock once the rows are (below): read before them as well, it cost
    // the first positioning of every run a system call.
    if (counter != nullptr && !reading_) *counter = commitCounter();
    const auto k = static_cast<std::size_t>(key);
    const KeyDef& def = spec_.keys[k];
    // The current layout's unique key has sequence 0, as its statement says.
    const bool readSeq = legacy_ || def.duplicates;
    // Only a read run's transaction keeps what the statement reads the same
    // between two batches, and no write of this process comes between them
    // unseen (the generation).
    const bool mayRun = reading_ && !legacy_ && !attached_;
    Statements& statements = reader();
    Statements::Running& running = statements.running();
    const bool goOn = mayRun && fromId != 0 && running.stmt != nullptr &&
                      running.lastId == fromId && running.key == k &&
                      running.generation == generation_ && running.forward == scanForward(how) &&
                      (how == Scan::After || how == Scan::Before ||
                       (how == Scan::Within && running.withinValue && running.valueImage == image));
    std::optional<StatementRun> fresh;
    sqlite3_stmt* s = running.stmt;
    if (!goOn) {
        fresh.emplace(statements, k, how);
        if (!fresh->ready()) return fresh->status();
        StatementRun& run = *fresh;
        if (legacy_) {
            if (scanUsesImage(how)) run.blob(1, image);
            if (scanUsesSeq(how)) run.int64(2, seq);
        } else if (scanUsesImage(how)) {
            // A position in a duplicate key is its image and sequence as one
            // value; every such value of an image lies between the image and
            // the image followed by kAboveSequences.
            std::string& bound = scanBound_;
            bound = image;
            if (scanUsesSeq(how) && def.duplicates) appendSequence(bound, seq);
            if (how == Scan::Gt || how == Scan::Le) bound += kAboveSequences;
            run.blob(1, bound);
            if (how == Scan::Equal || how == Scan::Within) {
                scanTop_ = image + kAboveSequences;
                run.blob(2, scanTop_);
            }
        }
        // A statement that may be left running reads as far as it is stepped.
        run.int64(3, mayRun && scanBounded(how) ? -1 : limit);
        s = run.get();
    }
    rows.clear();
    int rc = SQLITE_DONE;
    while (rows.size() < static_cast<std::size_t>(limit) && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        const int64_t id = sqlite3_column_int64(s, 0);
        // The record's bytes and length through one look-up of the column:
        // each sqlite3_column_ call looks the row up again. The value is
        // read at once, on the connection's one thread.
        sqlite3_value* data = sqlite3_column_value(s, 1);
        const void* bytes = sqlite3_value_blob(data);
        const auto size = static_cast<std::size_t>(sqlite3_value_bytes(data));
        rows.add(id, readSeq ? sqlite3_column_int64(s, 2) : 0, bytes, size);
        // The current layout's image is made from the record when it is
        // asked for (most rows read ahead are only stepped over).
        if (legacy_) assignBlob(rows.addImage(), s, 3);
    }
    const bool stopped = rc == SQLITE_ROW;  // at the batch's end, rows may follow
    if (stopped && mayRun && scanBounded(how) && !rows.empty()) {
        if (!goOn) {
            fresh->keep();
            running.stmt = s;
            running.key = k;
            running.forward = scanForward(how);
            running.withinValue = how == Scan::Equal || how == Scan::Within;
            if (running.withinValue) running.valueImage = image;
            running.generation = generation_;
        }
        running.lastId = rows[rows.size() - 1].id;
    } else if (goOn) {
        statements.settleRunning();
    }
    const bool read = rc == SQLITE_DONE || stopped;
    if (reading_ && !runCounterKnown_ && read) {
        runCounter_ = commitCounter();
        runCounterKnown_ = true;
    }
    if (counter != nullptr && counterHeld()) *counter = runCounter_;
    if (read) return kOk;
    return statusOf(rc, statements.db());
}

int16_t FileHandle::keyIds(int key, const std::string& low, const std::string& high,
                           std::vector<int64_t>& ids) {
    holdRead();
    StatementRun run(reader(), StatementRun::KeyIdsOf{static_cast<std::size_t>(key)});
    if (!run.ready()) return run.status();
    // Every row of the highest image lies below it followed by
    // kAboveSequences, its sequence appended or not.
    const std::string top = legacy_ ? high : high + kAboveSequences;
    run.blob(1, low).blob(2, top);
    ids.clear();
    int rc = SQLITE_DONE;
    while ((rc = run.step()) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(run.get(), 0));
    if (rc == SQLITE_DONE) return kOk;
    return run.status();
}

int16_t FileHandle::stepFirst(Row& row) {
    holdRead();
    StatementRun run(reader(), kStmtStepFirst);
    const int rc = run.step();
    if (rc == SQLITE_DONE) return kEndOfFile;
    if (rc != SQLITE_ROW) return run.status();
    sqlite3_stmt* s = run.get();
    row.id = sqlite3_column_int64(s, 0);
    row.data = blobOf(s, 1);
    return kOk;
}

int16_t FileHandle::eachRow(RowVisitor visit, void* context) {
    holdRead();
    StatementRun run(reader(), kStmtAllRows);
    if (!run.ready()) return run.status();
    int rc = SQLITE_DONE;
    while ((rc = run.step()) == SQLITE_ROW) {
        sqlite3_stmt* s = run.get();
        const void* p = sqlite3_column_blob(s, 0);
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, 0));
        static constexpr uint8_t kNone = 0;
        if (!visit(context, p != nullptr ? static_cast<const uint8_t*>(p) : &kNone, size))
            return kOk;
    }
    if (rc == SQLITE_DONE) return kOk;
    return run.status();
}

int16_t FileHandle::nextSequence(int64_t& seq) {
    if (!sequenceLoaded_) {
        StatementRun run(writer(), kStmtGetSeq);
        const int rc = run.step();
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? kDamaged : run.status();
        nextSeq_ = sqlite3_column_int64(run.get(), 0);
        sequenceLoaded_ = true;
    }
    seq = nextSeq_++;
    sequenceDirty_ = true;
    return kOk;
}

int16_t FileHandle::flushSequence() {
    if (!sequenceDirty_) return kOk;
    StatementRun run(writer(), kStmtSetSeq);
    if (int16_t e = run.int64(1, nextSeq_).toEnd(); e != kOk) return e;
    sequenceDirty_ = false;
    return kOk;
}

// Begins the write transaction of a file on its own connection, the file
// locked for writing: once the lock is held, no other program's switch can
// rename another file over the path meanwhile, so what the path names then
// is what the write goes into.
int16_t FileHandle::beginWrite(sqlite3* db, const char* schema) {
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = journalPageOne(db, schema);
    int16_t st = statusOf(rc, db);
    // A file removed or replaced meanwhile fails for that, whatever SQLite
    // made of it.
    if (const int16_t named = checkStillNamed(); named == kFileReplaced || st == kOk) st = named;
    if (st != kOk && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return st;
}

template <class Body>
int16_t FileHandle::runWrite(Body&& body, bool joinTransaction) {
    ++generation_;
    TxState& t = tx();
    if (t.active && (joinTransaction || enlisted_)) {
        if (t.doomed != kOk) return t.doomed;
        if (int16_t st = enlist(); st != kOk) return st;
        const int16_t st = body();
        if (st != kOk && t.main && sqlite3_get_autocommit(t.main->db_)) t.doomed = st;
        return st;
    }
    endReadRun();
    if (const int16_t st = beginWrite(db_, "main"); st != kOk) return st;
    noteStateBeforeWrite();
    int16_t st = body();
    if (st == kOk) st = flushSequence();
    if (st == kOk) {
        const int rc = exec(db_, "COMMIT");
        if (rc != SQLITE_OK) st = statusOf(rc, db_);
    }
    if (st == kOk) noteOwnCommit();
    noteWritten(path_);
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    sequenceLoaded_ = false;
    sequenceDirty_ = false;
    return st;
}

int16_t FileHandle::insert(const std::string& record, int key, int64_t& id, std::string& image,
                           int64_t& seq) {
    return runWrite([&]() -> int16_t {
        const auto* bytes = reinterpret_cast<const uint8_t*>(record.data());
        Statements& st = writer();
        StatementRun run(st, kStmtInsert);
        if (!run.ready()) return run.status();
        run.blob(1, record);
        int64_t newSeq = -1;
        // Only the earlier layout stores the images; the indexes make them.
        std::vector<std::string> images(legacy_ ? spec_.keys.size() : 0);
        for (std::size_t k = 0; k < spec_.keys.size(); ++k) {
            const KeyDef& def = spec_.keys[k];
            if (!legacy_) {
                if (def.duplicates && newSeq < 0) {
                    if (int16_t e = nextSequence(newSeq); e != kOk) return e;
                }
                continue;
            }
            recordImageOf(def, bytes, record.size(), images[k]);
            int64_t keySeq = 0;
            if (def.duplicates) {
                if (newSeq < 0) {
                    if (int16_t e = nextSequence(newSeq); e != kOk) return e;
                }
                keySeq = newSeq;
            }
            run.blob(static_cast<int>(2 + 2 * k), images[k]);
            run.int64(static_cast<int>(3 + 2 * k), keySeq);
            if (static_cast<int>(k) == key) seq = keySeq;
        }
        const KeyDef& def = spec_.keys[static_cast<std::size_t>(key)];
        if (!legacy_) {
            run.int64(2, newSeq < 0 ? 0 : newSeq);
            seq = def.duplicates ? newSeq : 0;
        }
        if (int16_t e = run.toEnd(); e != kOk) return e;
        id = sqlite3_last_insert_rowid(st.db());
        recordImageOf(def, bytes, record.size(), image);
        return kOk;
    });
}

int16_t FileHandle::update(int64_t id, const std::string& record, int key, std::string& image,
                           int64_t& seq) {
    return runWrite([&]() -> int16_t {
        Statements& st = writer();
        const std::size_t n = spec_.keys.size();
        std::string oldData;
        std::vector<int64_t> seqs(n);
        int64_t insertedSeq = 0;  // the current layout's seq column
        {
            StatementRun run(st, kStmtSelectForUpdate);
            const int rc = run.int64(1, id).step();
            if (rc == SQLITE_DONE) return kInvalidPositioning;  // gone under us
            if (rc != SQLITE_ROW) return run.status();
            sqlite3_stmt* s = run.get();
            oldData = blobOf(s, 0);
            const int first = legacy_ ? 1 : 2;
            if (!legacy_) insertedSeq = sqlite3_column_int64(s, 1);
            for (std::size_t k = 0; k < n; ++k) {
                const int c = first + static_cast<int>(k);
                if (legacy_)
                    seqs[k] = sqlite3_column_int64(s, c);
                else if (spec_.keys[k].duplicates)
                    seqs[k] = sqlite3_column_type(s, c) == SQLITE_NULL ? insertedSeq
                                                                       : sqlite3_column_int64(s, c);
            }
        }
        const auto* oldBytes = reinterpret_cast<const uint8_t*>(oldData.data());
        const auto* newBytes = reinterpret_cast<const uint8_t*>(record.data());
        std::vector<std::string> images(n);
        int64_t newSeq = -1;
        for (std::size_t k = 0; k < n; ++k) {
            const KeyDef& def = spec_.keys[k];
            const std::string oldValue = keyValueOf(def, oldBytes, oldData.size());
            const std::string newValue = keyValueOf(def, newBytes, record.size());
            images[k] = keyImageOf(def, reinterpret_cast<const uint8_t*>(newValue.data()));
            if (oldValue == newValue) continue;
            if (!def.modifiable) return kKeyNotModifiable;
            if (def.duplicates) {
                // A new value puts the record after the duplicates already there.
                if (newSeq < 0) {
                    if (int16_t e = nextSequence(newSeq); e != kOk) return e;
                }
                seqs[k] = newSeq;
            }
        }
        StatementRun run(st, kStmtUpdate);
        run.blob(1, record);
        if (legacy_) {
            for (std::size_t k = 0; k < n; ++k) {
                run.blob(static_cast<int>(2 + 2 * k), images[k]);
                run.int64(static_cast<int>(3 + 2 * k), seqs[k]);
            }
            run.int64(static_cast<int>(2 + 2 * n), id);
        } else {
            // NULL: the key's sequence is the one the record was inserted with.
            run.int64(2, insertedSeq);
            for (std::size_t k = 0; k < n; ++k) {
                if (spec_.keys[k].duplicates && seqs[k] != insertedSeq)
                    run.int64(static_cast<int>(3 + k), seqs[k]);
                else
                    run.null(static_cast<int>(3 + k));
            }
            run.int64(static_cast<int>(3 + n), id);
        }
        if (int16_t e = run.toEnd(); e != kOk) return e;
        image = images[static_cast<std::size_t>(key)];
        seq = seqs[static_cast<std::size_t>(key)];
        return kOk;
    });
}

int16_t FileHandle::remove(int64_t id) {
    return runWrite([&]() -> int16_t {
        Statements& st = writer();
        StatementRun run(st, kStmtDelete);
        if (int16_t e = run.int64(1, id).toEnd(); e != kOk) return e;
        return sqlite3_changes(st.db()) == 0 ? kInvalidPositioning : kOk;
    });
}

int16_t FileHandle::setOwner(const std::string& owner) {
    const int16_t result = runWrite(
        [&]() -> int16_t {
            StatementRun run(writer(), kStmtSetOwner);
            return run.blob(1, owner).toEnd();
        },
        /*joinTransaction=*/false);
    if (result == kOk) owner_ = owner;
    return result;
}

int16_t FileHandle::enlist() {
    if (enlisted_) return kOk;
    if (reading_) {
        endRead();
        std::erase(readRun().holding, this);
    }
    TxState& t = tx();
    if (!t.main) {
        if (const int16_t st = beginWrite(db_, "main"); st != kOk) return st;
        noteStateBeforeWrite();
        t.main = shared_from_this();
    } else {
        // An attach of a name that no longer names the file would make a
        // new, empty file there.
        if (const int16_t named = checkStillNamed(); named != kOk) return named;
        const std::string schema = "t" + std::to_string(++t.attachSerial);
        const std::string sql = "ATTACH DATABASE ?1 AS " + schema;
        sqlite3* mainDb = t.main->db_;
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(mainDb, sql.c_str(), -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(s, 1, path_.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(s);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE && rc != SQLITE_OK) return statusOf(rc, mainDb);
        // An attached file takes no journal mode from the connection: its own
        // is set before its first write (refused, it stays on the disk).
        if (journalInMemory(path_))
            exec(mainDb, ("PRAGMA " + schema + ".journal_mode = MEMORY").c_str());
        // The attach opens the file by its name again: under the write lock
        // the name must still be the file opened, and with it the schema
        // that open looked at.
        int16_t status = statusOf(journalPageOne(mainDb, schema), mainDb);
        if (const int16_t named = checkStillNamed(); named == kFileReplaced || status == kOk)
            status = named;
        if (status != kOk) {
            exec(mainDb, ("DETACH DATABASE " + schema).c_str());
            return status;
        }
        noteStateBeforeWrite();
        attached_ = std::make_unique<Statements>(mainDb, schema, spec_, legacy_);
        t.members.push_back(shared_from_this());
        enlisted_ = true;
        return kOk;
    }
    t.members.push_back(shared_from_this());
    enlisted_ = true;
    return kOk;
}

void FileHandle::leaveTransaction(bool aborted) {
    if (attached_) {
        sqlite3* mainDb = attached_->db();
        const std::string sql = "DETACH DATABASE " + attached_->schema();
        attached_.reset();
        exec(mainDb, sql.c_str());
    }
    enlisted_ = false;
    sequenceLoaded_ = false;
    sequenceDirty_ = false;
    soundBeforeWrite_ = false;
    ++generation_;
    if (aborted) ++abortCount_;
}

namespace {

// The status of a failed call into the file system of SQLite's files, with
// the errno it left.
int16_t fileStatusOf(int rc, int e) {
    if ((rc & 0xFF) == SQLITE_FULL) return kDiskFull;
    if ((rc & 0xFF) == SQLITE_READONLY) return kReadOnly;
    if (e == EACCES || e == EPERM) return kAccessDenied;
    if ((rc & 0xFF) == SQLITE_CANTOPEN) return kIoError;
    return (e == ENOSPC || e == EFBIG || e == EDQUOT) ? kDiskFull : kIoError;
}

// Writes bytes as the new file path (which must not exist), synced when
// sync; opened is set to whether the file could be made at all. While
// SQLite's own file system is the default the file is written with plain
// calls: SQLite's open of it looked for a descriptor to reuse, noted the
// file's identity and looked at its name again at the close, more than the
// write itself cost, for a file nobody else has open. Another file system
// made the default (a test's faults) writes it as the file's own writes go.
int16_t writeNewFile(const std::string& path, const unsigned char* bytes, sqlite3_int64 size,
                     bool sync, bool& opened) {
    if (size < 0 || size > INT32_MAX) return kIoError;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs != nullptr && std::strcmp(vfs->zName, "unix") == 0) {
        const int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        opened = fd >= 0;
        if (fd < 0) return fileStatusOf(SQLITE_CANTOPEN, errno);
        int rc = SQLITE_OK;
        int e = 0;
        if (!sys::writeAll(
                fd, {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)})) {
            e = errno;
            rc = SQLITE_IOERR_WRITE;
        }
        if (rc == SQLITE_OK && sync && ::fdatasync(fd) != 0) {
            e = errno;
            rc = SQLITE_IOERR_FSYNC;
        }
        if (::close(fd) != 0 && rc == SQLITE_OK) {
            e = errno;
            rc = SQLITE_IOERR_CLOSE;
        }
        return rc == SQLITE_OK ? kOk : fileStatusOf(rc, e);
    }
    auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
    if (file == nullptr) return kIoError;
    std::memset(file, 0, static_cast<std::size_t>(vfs->szOsFile));
    int outFlags = 0;
    int rc = vfs->xOpen(
        vfs, path.c_str(), file,
        SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
        &outFlags);
    int e = errno;
    opened = rc == SQLITE_OK;
    // Refused for writing, SQLite's open falls back to reading.
    if (rc == SQLITE_OK && (outFlags & SQLITE_OPEN_READONLY) != 0) rc = SQLITE_READONLY;
    if (rc == SQLITE_OK) {
        rc = file->pMethods->xWrite(file, bytes, static_cast<int>(size), 0);
        if (rc == SQLITE_OK && sync) rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
        e = errno;
    }
    // A file whose open failed may still need its close.
    if (file->pMethods != nullptr) {
        const int closed = file->pMethods->xClose(file);
        if (rc == SQLITE_OK && closed != SQLITE_OK) {
            rc = closed;
            e = errno;
        }
    }
    sqlite3_free(file);
    return rc == SQLITE_OK ? kOk : fileStatusOf(rc, e);
}

// The connection that builds new files in memory, kept for the thread and
// emptied before each file: opening one registered SQLite's modules and
// functions anew, and closing it took them down again, for every file made.
class FileBuilder {
  public:
    // An empty database to build in; nullptr when none could be made.
    static sqlite3* empty() {
        sqlite3*& db = kept().db;
        if (db != nullptr) {
            // A database of no bytes in the last file's place: nothing of it
            // stays, its schema included. SQLite owns the buffer even when
            // the call fails.
            auto* none = static_cast<unsigned char*>(sqlite3_malloc64(1));
            if (none != nullptr &&
                sqlite3_deserialize(
                    db, "main", none, 0, 1,
                    SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK)
                return db;
            drop();
        }
        if (openDatabase("file:lgx-new?vfs=memdb", &db,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI) != SQLITE_OK)
            drop();
        return db;
    }
    // After a build that failed part way: the next one starts on a new connection.
    static void drop() {
        sqlite3_close(kept().db);
        kept().db = nullptr;
    }

  private:
    struct Kept {
        sqlite3* db = nullptr;
        ~Kept() { sqlite3_close(db); }
    };
    static Kept& kept() {
        static thread_local Kept k;
        return k;
    }
};

}  // namespace

int16_t FileHandle::create(const std::string& path, const uint8_t* specBytes, uint32_t specLen) {
    FileSpec spec;
    if (int16_t st = parseFileSpec(specBytes, specLen, spec); st != kOk) return st;
    std::size_t segments = 0;
    for (const auto& k : spec.keys) segments += k.segments.size();
    const std::string specBlob(reinterpret_cast<const char*>(specBytes), 16 + 16 * segments);

    const std::size_t slash = path.rfind('/');
    const std::string dir = path.substr(0, slash + 1);
    static int serial = 0;
    const std::string tmp = dir + "." + path.substr(slash + 1) + ".new-" +
                            std::to_string(::getpid()) + "-" + std::to_string(++serial);
    auto removeTemp = [&] {
        ::unlink(tmp.c_str());
        ::unlink((tmp + "-journal").c_str());
    };

    // The file is made in memory and written out with one write: made in
    // place, each statement of its layout took the file's lock, looked for its
    // journal and wrote its pages one by one, and the safety level alone read
    // the empty file's schema under a lock of its own. The file written holds
    // the same bytes, its commit counter included (the memory file system
    // counts commits as a file's does). Nobody sees the file before it is
    // complete: a failed create removes it, a killed one is removed by the
    // next open in the folder.
    std::string ddl = "PRAGMA journal_mode = OFF; BEGIN; PRAGMA application_id = " +
                      std::to_string(kApplicationId) +
                      "; PRAGMA user_version = " + std::to_string(kKeyEncoding) +
                      ";"
                      " " +
                      kFileTableDdl + "; " + layoutDdl(spec, "", "btr_rec") + indexDdl(spec, "");

    sqlite3* db = FileBuilder::empty();
    int rc = db != nullptr ? SQLITE_OK : SQLITE_NOMEM;
    if (rc == SQLITE_OK) rc = exec(db, ddl.c_str());
    if (rc == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "INSERT INTO btr_file VALUES(1, ?1, x'', 1)", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            bindBlob(s, 1, specBlob);
            rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
    }
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
    int16_t status = statusOf(rc, db);
    sqlite3_int64 size = 0;
    unsigned char* bytes = status == kOk ? sqlite3_serialize(db, "main", &size, 0) : nullptr;
    if (status == kOk && bytes == nullptr) status = kIoError;
    if (status != kOk) FileBuilder::drop();
    const uint32_t madeCounter = status == kOk && size >= 28 ? be32(bytes + 24) : 0;
    bool opened = true;
    if (status == kOk) {
        const bool sync = gSyncWrites && !deferral().on;
        status = writeNewFile(tmp, bytes, size, sync, opened);
        // The name holds this process's number: a file under it is what a
        // killed process of the same number left, and it goes.
        if (status != kOk) {
            removeTemp();
            status = writeNewFile(tmp, bytes, size, sync, opened);
        }
    }
    sqlite3_free(bytes);
    // A folder that cannot take a new file holds no damaged file: the write
    // is refused, as for a file that cannot be written.
    if (!opened && ::access(dir.c_str(), W_OK) != 0 &&
        (errno == EACCES || errno == EROFS || errno == EPERM))
        status = kReadOnly;
    if (status != kOk) {
        removeTemp();
        return status;
    }
    // Neither the rename nor, where the file system cannot rename so, the
    // link replaces a name that exists: a file that appeared meanwhile stays.
    const bool renamed =
        ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
    if (!renamed) {
        const int e = errno;
        if (e == EEXIST) {
            status = kFileExists;
        } else if (e == EINVAL || e == EOPNOTSUPP || e == ENOSYS) {
            if (::link(tmp.c_str(), path.c_str()) != 0)
                status = errno == EEXIST ? kFileExists : errnoStatus(errno);
        } else {
            status = errnoStatus(e);
        }
        // The file was written without a journal: only its temporary name is
        // left.
        ::unlink(tmp.c_str());
    }
    // What this process has just written whole needs no check of its pages
    // at its first opening; the rename changed the file's change time, not
    // what it holds.
    if (struct stat made; status == kOk && ::stat(path.c_str(), &made) == 0) {
        const FileIdentity identity = sys::stampOf(made);
        checkedFiles()[path] = identity;
        madeFiles()[path] = {identity, madeCounter, specBlob};
    }
    if (status == kOk) noteWritten(path);
    if (status == kOk && deferral().on) deferral().made.insert(path);
    if (status == kOk && gSyncWrites && !deferral().on) {
        const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    return status;
}

int registerKeyFunction(sqlite3* db) {
    return keyfunction::registerOn(db);
}

int64_t monotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace btr::detail
