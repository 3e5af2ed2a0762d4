#pragma once
// SQLite side of the record manager: one database per record file, shared by
// every block open on it, and the process-wide transaction that ties the
// files written inside it to one connection.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/records/KeySpec.h"

struct sqlite3;
struct sqlite3_stmt;
struct stat;

namespace btr::detail {

// A record as a write or a first step returns it, with its image and
// sequence in the key written.
struct Row {
    int64_t id = 0;
    std::string data;
    std::string image;
    int64_t seq = 0;
};

// A row of a scan as its reader sees it. The record lies in the scan's
// buffer until the next scan into the same rows. Only a file of the earlier
// layout gives the image with the row; otherwise it is the record's image
// (recordImageOf), made by whoever needs it.
struct RowRef {
    int64_t id = 0;
    int64_t seq = 0;
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    const std::string* image = nullptr;
};

// The rows of one scan, in the order scanned. Their records lie end to end
// in one buffer that the next scan fills again: a string of its own for each
// row read ahead cost a copy with its bookkeeping for every row, most of
// them only stepped over.
class ScanRows {
  public:
    // The bookkeeping a row takes beside its record.
    static constexpr std::size_t kRowOverhead = 32;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        images_.clear();
        used_ = 0;
    }
    RowRef front() const { return (*this)[0]; }
    RowRef operator[](std::size_t i) const {
        const Entry& e = entries_[i];
        return {e.id, e.seq, bytes_.get() + e.at, e.size, images_.empty() ? nullptr : &images_[i]};
    }
    // Copies the record in; data may be null when size is 0. The rows'
    // data is never null once one has been added.
    [[gnu::always_inline]] void add(int64_t id, int64_t seq, const void* data, std::size_t size) {
        if (capacity_ == 0 || size > capacity_ - used_) grow(size);
        copyShort(bytes_.get() + used_, static_cast<const uint8_t*>(data), size);
        entries_.push_back(Entry{id, seq, used_, size});
        used_ += size;
    }
    // The earlier layout's image of the row added last.
    std::string& addImage() { return images_.emplace_back(); }

  private:
    struct Entry {
        int64_t id;
        int64_t seq;
        std::size_t at;
        std::size_t size;
    };
    static_assert(sizeof(Entry) == kRowOverhead);
    void grow(std::size_t more);

    std::vector<Entry> entries_;
    std::vector<std::string> images_;
    std::unique_ptr<uint8_t[]> bytes_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
};

enum class Scan {
    First,   // every record, ascending
    Ge,      // image >= value
    Gt,      // image > value
    After,   // (image, seq) > position
    Last,    // every record, descending
    Le,      // image <= value, descending
    Lt,      // image < value, descending
    Before,  // (image, seq) < position, descending
    Equal,   // image = value
    Within,  // image = value and seq > position
};

class Statements;

class FileHandle : public std::enable_shared_from_this<FileHandle> {
  public:
    // Opens the existing file at an already resolved path; one handle per path
    // is shared by every block that has the file open.
    static int16_t acquire(const std::string& path, std::shared_ptr<FileHandle>& out);
    // Creates a new file; never touches an existing one (kFileExists).
    static int16_t create(const std::string& path, const uint8_t* spec, uint32_t specLen);

    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    const FileSpec& spec() const { return spec_; }
    const KeyPlan& keyPlan(std::size_t key) const { return plans_[key]; }
    const std::string& owner() const { return owner_; }
    int16_t setOwner(const std::string& owner);

    // counter, when given, takes the commit counter the rows were read under
    // (see commitCounter). fromId, when not 0, is the row whose image and
    // sequence a scan on from a position (After, Before, Within) was given:
    // inside a read run the scan that stopped at that row then goes on.
    int16_t scan(int key, Scan how, const std::string& image, int64_t seq, int limit,
                 ScanRows& rows, uint32_t* counter = nullptr, int64_t fromId = 0);
    int16_t stepFirst(Row& row);
    // The ids of the rows whose image of key lies from low to high, in the
    // key's order (see btr::keyIds).
    int16_t keyIds(int key, const std::string& low, const std::string& high,
                   std::vector<int64_t>& ids);
    // Every row's record in the order the table stores them (see
    // btr::walkStored); visit answers false to stop.
    using RowVisitor = bool (*)(void* context, const uint8_t* record, std::size_t size);
    int16_t eachRow(RowVisitor visit, void* context);

    // Writes. record is what is stored; image and seq come back for key.
    int16_t insert(const std::string& record, int key, int64_t& id, std::string& image,
                   int64_t& seq);
    int16_t update(int64_t id, const std::string& record, int key, std::string& image,
                   int64_t& seq);
    int16_t remove(int64_t id);

    // Bumped by every write (read-ahead caches compare it) and by every abort
    // that undid writes to this file (positions compare it).
    uint64_t generation() const { return generation_; }
    uint64_t abortCount() const { return abortCount_; }
    // The file's change counter as another process's last commit left it; a
    // read-ahead made under one value is stale under another.
    uint32_t commitCounter() const;
    // True while the counter is the one read under the open read run's lock:
    // no other process can commit then, and reading it costs nothing.
    bool counterHeld() const { return reading_ && runCounterKnown_; }
    // That counter; only while counterHeld.
    uint32_t heldCounter() const { return runCounter_; }

    // Read-run plumbing: drops this file's read transaction.
    void endRead();

    // Transaction plumbing.
    int16_t enlist();
    void noteOwnCommit();
    int16_t flushSequence();
    void leaveTransaction(bool aborted);
    sqlite3* connection() const { return db_; }
    const std::string& path() const { return path_; }

  private:
    FileHandle() = default;
    static int waitForLock(void* self, int count);
    int16_t openConnection();
    // kOk while the path still names the file this handle opened;
    // kFileReplaced once another program has put another file there or
    // removed it.
    int16_t checkStillNamed() const;
    int16_t beginWrite(sqlite3* db, const char* schema);
    int16_t load();
    int16_t loadSpec();
    void convertLayout();
    int16_t rebuildIndexes();
    int16_t checkPages(const struct ::stat& st);
    void noteCleanClose();
    void noteStateBeforeWrite();  // with the write lock held
    bool counterOnDisk(uint32_t& counter) const;
    Statements& reader();
    void holdRead();
    int16_t nextSequence(int64_t& seq);
    Statements& writer();
    // joinTransaction false: outside a file already in the open transaction,
    // the write commits on its own.
    template <class Body>
    int16_t runWrite(Body&& body, bool joinTransaction = true);

    std::string path_;
    sqlite3* db_ = nullptr;
    FileSpec spec_;
    std::vector<KeyPlan> plans_;  // one per key of spec_
    bool legacy_ = false;         // the layout of files written before (see RecordStore.cpp)
    int encoding_ = 0;            // the key encoding of the file's indexes (see kKeyEncoding)
    std::string owner_;
    std::unique_ptr<Statements> own_;
    std::unique_ptr<Statements> attached_;  // set while attached to another file's connection
    bool enlisted_ = false;
    bool sequenceLoaded_ = false;
    bool sequenceDirty_ = false;
    int64_t nextSeq_ = 0;
    uint64_t generation_ = 0;
    uint64_t abortCount_ = 0;
    int counterFd_ = -1;
    bool soundBeforeWrite_ = false;  // see noteStateBeforeWrite
    uint32_t counterBeforeWrite_ = 0;
    bool reading_ = false;  // holds a read transaction of the open read run
    // The commit counter as read under that transaction's lock: no other
    // process can commit while it is held.
    bool runCounterKnown_ = false;
    uint32_t runCounter_ = 0;
    // What waitForLock last saw of the lock's holder, and since when.
    std::vector<int64_t> busyTrace_;
    std::string scanBound_, scanTop_;  // bound to a scan while it runs
    int64_t busySinceNs_ = 0;
};

// Makes the SQL function the indexes of a record file are made of known on
// a connection; every connection that may write a record file needs it.
int registerKeyFunction(sqlite3* db);

int16_t txBegin();
int16_t txEnd();
int16_t txAbort();
bool txActive();
void setBusyTimeout(int ms);
void setLockWaitNotice(std::function<void(bool)> notice);
// The operation that waited is over: a wait shown is shown no more, and the
// next operation waits for a lock anew.
void endLockWaitShown();
void setSyncWrites(bool on);
void deferSyncs();
bool syncDeferred(const std::vector<std::string>& callerSyncs);
void setDeferredSyncHook(std::function<void(const std::string&)> hook);
void setReadRuns(bool on);
void endReadRun();
int64_t monotonicNs();
void keepCheckNotesIn(const std::string& folder);
uint64_t fullPageChecks();

}  // namespace btr::detail
