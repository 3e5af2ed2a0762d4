#pragma once
// The keyed record manager: one call, BTRV, with the operation codes and
// statuses the data-file routines rely on. Each record file is a SQLite
// database of its own; see RecordStore.cpp for the layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace btr {

enum Op : int16_t {
    kOpOpen = 0,
    kOpClose = 1,
    kOpInsert = 2,
    kOpUpdate = 3,
    kOpDelete = 4,
    kOpGetEqual = 5,
    kOpGetNext = 6,
    kOpGetPrevious = 7,
    kOpGetGreater = 8,
    kOpGetGreaterOrEqual = 9,
    kOpGetLess = 10,
    kOpGetLessOrEqual = 11,
    kOpGetFirst = 12,
    kOpGetLast = 13,
    kOpCreate = 14,
    kOpBeginTransaction = 19,
    kOpEndTransaction = 20,
    kOpAbortTransaction = 21,
    kOpSetOwner = 29,
    kOpStepFirst = 33,
};

// Statuses. The numbers are part of the callers' contract.
inline constexpr int16_t kOk = 0;
inline constexpr int16_t kInvalidOperation = 1;
inline constexpr int16_t kIoError = 2;
inline constexpr int16_t kNotOpen = 3;
inline constexpr int16_t kKeyNotFound = 4;
inline constexpr int16_t kDuplicateKey = 5;
inline constexpr int16_t kInvalidKeyNumber = 6;
inline constexpr int16_t kDifferentKeyNumber = 7;
inline constexpr int16_t kInvalidPositioning = 8;
inline constexpr int16_t kEndOfFile = 9;
inline constexpr int16_t kKeyNotModifiable = 10;
inline constexpr int16_t kFileNotFound = 12;
inline constexpr int16_t kDiskFull = 18;
inline constexpr int16_t kBusy = 20;
inline constexpr int16_t kDataBufferShort = 22;
inline constexpr int16_t kBadPageSize = 24;
inline constexpr int16_t kBadKeyCount = 26;
inline constexpr int16_t kBadKeyPosition = 27;
inline constexpr int16_t kBadRecordLength = 28;
inline constexpr int16_t kBadKeyLength = 29;
inline constexpr int16_t kNotOurFile = 30;
// The file is ours but its content is damaged: SQLite found it corrupt, or the
// program's own checks did (pages, size, its description row). kIoError is a
// read or write the system refused, which says nothing of the file itself.
inline constexpr int16_t kDamaged = 31;
// The file a block opened is no longer the file its path names: another
// program replaced or removed it (a restore, a take-over, a data
// initialisation). Nothing is written into the file left behind.
inline constexpr int16_t kFileReplaced = 32;
// The system refused the program the file or its folder for want of a
// permission: neither a failed disk nor a damaged file.
inline constexpr int16_t kAccessDenied = 33;
inline constexpr int16_t kFolderNotFound = 35;
inline constexpr int16_t kTransactionActive = 37;
inline constexpr int16_t kReadOnly = 46;  // the file or its folder cannot be written
inline constexpr int16_t kNoTransaction = 39;
inline constexpr int16_t kWrongOwner = 51;
inline constexpr int16_t kFileExists = 59;

// Key buffer: 254 key bytes, then two bytes that some callers use to keep a
// key number next to the value. The record manager never writes bytes 254-255.
struct KeyBuf {
    static constexpr std::size_t kKeyBytes = 254;
    std::array<uint8_t, 256> bytes{};

    uint8_t* data() { return bytes.data(); }
    const uint8_t* data() const { return bytes.data(); }
    uint8_t& operator[](std::size_t i) { return bytes[i]; }
    const uint8_t& operator[](std::size_t i) const { return bytes[i]; }
    void clear() { bytes.fill(0); }
    // Copies n bytes to the start of the key value.
    void set(const void* src, std::size_t n) { std::memcpy(bytes.data(), src, n); }

    int16_t storedKeyNumber() const { return static_cast<int16_t>(bytes[254] | (bytes[255] << 8)); }
    void setStoredKeyNumber(int16_t k) {
        bytes[254] = static_cast<uint8_t>(k & 0xFF);
        bytes[255] = static_cast<uint8_t>((k >> 8) & 0xFF);
    }
};

namespace detail {
class Cursor;
}

// One open of a record file with its own current record and position.
// Destroying an open block closes it.
class PosBlock {
  public:
    PosBlock();
    ~PosBlock();
    PosBlock(PosBlock&&) noexcept;
    PosBlock& operator=(PosBlock&&) noexcept;
    PosBlock(const PosBlock&) = delete;
    PosBlock& operator=(const PosBlock&) = delete;

    bool isOpen() const;
    detail::Cursor* cursor() const { return cursor_.get(); }
    void reset(std::unique_ptr<detail::Cursor> c);

  private:
    std::unique_ptr<detail::Cursor> cursor_;
    // The steps of the last walk on the block, kept over a close: a block
    // opened again, mostly on the same file of another year, walks it as it
    // walked the last file (the same category, the same kind).
    int walkSteps_ = 0;
};

// The record-manager call. keyLen is accepted and ignored: key lengths come
// from the file's definition.
int16_t BTRV(int16_t op, PosBlock& pos, void* data, uint32_t& dataLen, KeyBuf& key, uint16_t keyLen,
             int16_t keyNo);

// Takes a walk's records where the record manager read them, for a caller
// that only looks at each one: answers true to go on to the next record.
// record holds the room the walk was given, as data would after the step;
// size is the record's own length. The record is valid only during the
// call, which must not use the block.
using RecordVisitor = bool (*)(void* context, const uint8_t* record, std::size_t size);

// Get next again and again while visit takes the record read. Each record is
// handed to visit as data would hold it after BTRV(kOpGetNext, ...) with
// dataLen bytes of room, without its copy into data and its key value in key
// where it lies whole in the record manager's rows. Ends with the status of
// the first step that visit did not take (a record it declined, the end of
// the file, a failure) and leaves block, data, dataLen and key as the steps
// one by one would have left them.
int16_t walkNext(PosBlock& pos, void* data, uint32_t& dataLen, KeyBuf& key, int16_t keyNo,
                 RecordVisitor visit, void* context);

// As RecordVisitor, with the record's id: the number the file gave the record
// when it was inserted, which stays with it through its updates.
using IdRecordVisitor = bool (*)(void* context, int64_t id, const uint8_t* record,
                                 std::size_t size);
// walkNext, each record handed over with its id.
int16_t walkNextWithIds(PosBlock& pos, void* data, uint32_t& dataLen, KeyBuf& key, int16_t keyNo,
                        IdRecordVisitor visit, void* context);

// The id of the block's current record (see IdRecordVisitor), 0 without one.
int64_t currentId(const PosBlock& pos);

// The ids of the records whose value of key keyNo lies from low to high (both
// as a key buffer holds a value), in the order a walk of the key meets them,
// duplicates included in theirs. Read from the key's index alone: no record
// is looked up, so that a key whose records lie scattered over the file costs
// no more than one in the file's order. The block's position, record and
// key buffer are left as they were.
int16_t keyIds(PosBlock& pos, int16_t keyNo, const KeyBuf& low, const KeyBuf& high,
               std::vector<int64_t>& ids);

// Hands every record of pos's file to visit in the order the file stores
// them, which is no key's order, each with its own length: for a caller that
// only sums or counts over most of a file, where a walk of a key would look
// every record up from the key's index. Records a key leaves out are handed
// over too. The block's position, record and key buffer are left as they
// were; visit must not use the record layer. kOk once visit has had every
// record or declined one.
int16_t walkStored(PosBlock& pos, RecordVisitor visit, void* context);

inline void BCOPY(void* destination, const void* source, std::size_t byteCount) {
    std::memcpy(destination, source, byteCount);
}

// Transactions span every file written while one is open; the commit is atomic
// over all of them. These are the same as BTRV operations 19, 20 and 21.
int16_t beginTransaction();
int16_t endTransaction();
int16_t abortTransaction();
bool inTransaction();
// Takes the write lock of pos's file for the open transaction now, before
// anything is read: what the transaction reads of it stays as read until the
// commit, as no other process can write the file meanwhile. kNoTransaction
// without one, kNotOpen for a closed block, kBusy past the busy timeout.
int16_t lockInTransaction(PosBlock& pos);

// Once the program's work has ended on an error nothing may change a file:
// endWork rolls the open transaction back at once, and from then on every
// insert, update, delete, create, owner change and transaction answers
// kNotOpen, so a caller that goes on after the error stores no half of what
// it meant to store. Reads still answer. resumeWork lifts it (tests run
// several ledgers' lives in one process).
void endWork();
void resumeWork();
bool workEnded();

// kOk when the record file at path has the record length and keys of a create
// specification (operation 14's buffer), kNotOurFile when it has another
// layout, else the status that kept it from opening.
int16_t hasLayout(const std::string& path, const void* spec, uint32_t specLen);

// The path the block's file was opened under, as found on disk; "" when the
// block is not open.
std::string openPath(const PosBlock& pos);
// Keeps the block's file in use after the block is closed: an open of the
// same path while the returned value lives takes up the file as it was left,
// with its connection, its prepared reads and its page cache, instead of
// opening and reading it anew. Empty when the block is not open.
std::shared_ptr<const void> keepInUse(const PosBlock& pos);
// The file that the last call answered status for, when that call failed
// with it; "" otherwise (also for a commit over several files).
std::string failedFilePath(int16_t status);

// The state of an open file as far as reading it can tell. It differs after
// any write or undone write through this process, any commit by another
// process, and for another opening of the file; what a caller derived from
// the file's records holds while it stays the same. Take it before reading.
struct FileVersion {
    uint64_t generation = 0;
    uint32_t commits = 0;
    bool operator==(const FileVersion&) const = default;
};
// False when the block is not open.
bool fileVersion(const PosBlock& pos, FileVersion& out);

// The page cache of each open file, in KiB. A book walks most of a year's
// ledger file once per change to it (the balances before the shown month)
// and then reads only the month: a cache the size of the file would keep
// the whole walk for nothing, and the ledger's memory with it.
inline constexpr int kPageCacheKiB = 12288;

// How long an operation waits for a file locked by another process that
// shows no sign of writing (no commit, no journal growing) before it answers
// kBusy. A writer that goes on writing is waited for as long as it writes.
inline constexpr int kDefaultBusyTimeoutMs = 30000;
void setBusyTimeoutMs(int ms);

// Told (true) once an operation has waited kLockWaitNoticeMs for a file
// another process holds, and told again (false) when that operation is over,
// however it ended: a wait of many seconds is shown to the user, who would
// otherwise take the program for hung. Runs on the operation's thread, in
// the middle of it: it must not call back into the record layer.
inline constexpr int kLockWaitNoticeMs = 500;
void setLockWaitNotice(std::function<void(bool waiting)> notice);

}  // namespace btr
