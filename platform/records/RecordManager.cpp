#include "platform/records/RecordManager.h"
#include "platform/records/ReadRuns.h"
#include "platform/records/SyncWrites.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Cp932.h"
#include "platform/records/PathResolve.h"
#include "platform/records/RecordStore.h"
#include "platform/records/StoreShared.h"

namespace btr {
namespace detail {

// One open of a file: its current record and its place in the key of reference.
class Cursor {
  public:
    explicit Cursor(std::shared_ptr<FileHandle> f)
        : file(std::move(f)), abortSeen(file->abortCount()), maxBatch(maxBatchOf(file->spec())) {}

    std::shared_ptr<FileHandle> file;
    int64_t current = 0;  // record id; 0 = no current record
    bool positioned = false;
    int16_t refKey = -1;
    std::string image;
    int64_t seq = 0;
    uint64_t abortSeen;

    // Rows read ahead by next or previous, valid while the file is unchanged.
    ScanRows ahead;
    std::size_t aheadAt = 0;
    bool aheadForward = true;
    bool aheadToEnd = false;  // no row lies beyond the last one read ahead
    // The rows read ahead stop where the key's value changes (an equal get
    // and the steps after it): aheadToEnd then tells that no row of the value
    // lies beyond them, not that none at all does.
    bool aheadWithinValue = false;
    uint64_t aheadGeneration = 0;
    uint32_t aheadCounter = 0;
    int64_t aheadCheckedNs = 0;
    int batch = kFirstBatch;
    // Callers walk a key the same way again and again (an equal get, then
    // next until the value changes), so the steps taken after one positioning
    // size the read-ahead of the next.
    bool positionedForward = true;
    int stepsSincePositioning = 0;
    // The steps the last walk took, uncapped: where this walk likely ends.
    int expectedSteps = 0;

    static constexpr int kFirstBatch = 8;
    static constexpr int kMaxBatch = 512;
    // The rows read ahead are copied into the cursor's buffer and out again
    // to the caller. A batch larger than the first-level cache wrote each row
    // to memory that had left the cache since the batch before, and the copy
    // out read it back from further still: a walk moved its rows through
    // memory twice where SQLite's own reader touches only its pages. A batch
    // of this many bytes stays in the cache between batches; the few more
    // positionings it takes cost less than the misses did.
    static constexpr std::size_t kAheadBytes = 12 * 1024;
    static int maxBatchOf(const FileSpec& spec) {
        const std::size_t perRow = std::size_t{spec.recordLength} + ScanRows::kRowOverhead;
        return std::clamp(static_cast<int>(kAheadBytes / perRow), kFirstBatch, kMaxBatch);
    }
    const int maxBatch;

    // An abort that undid writes to this file leaves every block without position.
    void checkAbort() {
        if (abortSeen != file->abortCount()) {
            abortSeen = file->abortCount();
            forget();
        }
    }
    void forget() {
        current = 0;
        positioned = false;
        imageOf = nullptr;
        dropAhead();
    }
    void dropAhead() {
        settleImage();
        ahead.clear();
        aheadAt = 0;
        aheadToEnd = false;
        aheadWithinValue = false;
        batch = kFirstBatch;
    }
    void placeAt(int16_t key, const RowRef& row) {
        current = row.id;
        positioned = true;
        refKey = key;
        seq = row.seq;
        if (row.image == nullptr || row.image->empty()) {
            imageOf = row.data;
            imageOfSize = row.size;
        } else {
            image = *row.image;
            imageOf = nullptr;
        }
    }
    // The position's image, made now from the record placed at if it came
    // without one. Called before the rows read ahead change.
    void settleImage() {
        if (imageOf == nullptr) return;
        recordImageOf(file->spec().keys[static_cast<std::size_t>(refKey)], imageOf, imageOfSize,
                      image);
        imageOf = nullptr;
    }

  private:
    // The record of a row of ahead whose image the position has yet to
    // take: most rows read ahead are stepped over, and only the one a scan
    // goes on from needs its image.
    const uint8_t* imageOf = nullptr;
    std::size_t imageOfSize = 0;
};

}  // namespace detail

using detail::Cursor;
using detail::FileHandle;
using detail::monotonicNs;
using detail::Row;
using detail::RowRef;
using detail::Scan;
using detail::ScanRows;

PosBlock::PosBlock() = default;
PosBlock::~PosBlock() = default;
PosBlock::PosBlock(PosBlock&&) noexcept = default;
PosBlock& PosBlock::operator=(PosBlock&&) noexcept = default;
bool PosBlock::isOpen() const {
    return cursor_ != nullptr;
}
void PosBlock::reset(std::unique_ptr<detail::Cursor> c) {
    if (cursor_ != nullptr) walkSteps_ = cursor_->stepsSincePositioning;
    cursor_ = std::move(c);
    if (cursor_ != nullptr) cursor_->stepsSincePositioning = walkSteps_;
}

namespace {

// The path in a key buffer: code page 932, blank or zero padded.
std::string pathFromKey(const KeyBuf& key) {
    std::size_t n = 0;
    while (n < KeyBuf::kKeyBytes && key[n] != 0) ++n;
    while (n > 0 && key[n - 1] == ' ') --n;
    return rt::fromCp932(std::string_view(reinterpret_cast<const char*>(key.data()), n));
}

std::string ownerFromData(const void* data, uint32_t dataLen) {
    if (data == nullptr) return {};
    const auto* p = static_cast<const char*>(data);
    const std::size_t n = std::find(p, p + dataLen, '\0') - p;
    return std::string(p, n);
}

bool validKey(const Cursor& c, int16_t keyNo) {
    return keyNo >= 0 && static_cast<std::size_t>(keyNo) < c.file->spec().keys.size();
}

// Copies a record into the caller's data buffer of dataLen bytes and sets
// dataLen to the record's length; a short buffer gets what fits. Variable
// records leave blanks behind their end, as fixed callers expect.
[[gnu::always_inline]] inline int16_t copyOut(const uint8_t* record, std::size_t size, void* data,
                                              uint32_t& dataLen, bool blankTail) {
    auto* out = static_cast<uint8_t*>(data);
    if (out == nullptr) dataLen = 0;
    if (size > dataLen) {
        if (dataLen > 0) std::memcpy(out, record, dataLen);
        return kDataBufferShort;
    }
    copyShort(out, record, size);
    if (blankTail && dataLen > size) std::memset(out + size, ' ', dataLen - size);
    dataLen = static_cast<uint32_t>(size);
    return kOk;
}

RowRef refOf(const Row& row) {
    return {row.id, row.seq, reinterpret_cast<const uint8_t*>(row.data.data()), row.data.size(),
            &row.image};
}

// A row's image in key keyNo: read with it from a file of the earlier
// layout, made from its record otherwise.
std::string imageOfRow(const Cursor& c, int16_t keyNo, const RowRef& row) {
    if (row.image != nullptr && !row.image->empty()) return *row.image;
    std::string image;
    recordImageOf(c.file->spec().keys[static_cast<std::size_t>(keyNo)], row.data, row.size, image);
    return image;
}

// Returns a record to the caller: the data buffer, the length and the key value.
[[gnu::always_inline]] inline int16_t deliver(Cursor& c, const RowRef& row, int16_t keyNo,
                                              void* data, uint32_t& dataLen, KeyBuf& key) {
    const FileSpec& spec = c.file->spec();
    const KeyDef& def = spec.keys[static_cast<std::size_t>(keyNo)];
    keyValueByPlan(def, c.file->keyPlan(static_cast<std::size_t>(keyNo)), row.data, row.size,
                   key.data());
    c.placeAt(keyNo, row);
    return copyOut(row.data, row.size, data, dataLen, spec.variable);
}

// The bytes an insert or update stores, or kDataBufferShort.
int16_t recordToStore(const FileSpec& spec, const void* data, uint32_t dataLen, std::string& out) {
    if (dataLen < spec.recordLength || data == nullptr) return kDataBufferShort;
    const auto* p = static_cast<const char*>(data);
    if (!spec.variable) {
        out.assign(p, spec.recordLength);
        return kOk;
    }
    std::size_t n = dataLen;
    while (n > spec.recordLength && p[n - 1] == ' ') --n;
    out.assign(p, n);
    return kOk;
}

int16_t doOpen(PosBlock& pos, const void* data, uint32_t dataLen, const KeyBuf& key) {
    pos.reset(nullptr);
    const ResolvedPath resolved = resolvePath(pathFromKey(key), Missing::StatusOnly);
    if (!resolved.folderExists) return kFolderNotFound;
    if (!resolved.exists) return kFileNotFound;
    std::shared_ptr<FileHandle> file;
    if (int16_t st = FileHandle::acquire(resolved.path, file); st != kOk) return st;
    if (!file->owner().empty() && file->owner() != ownerFromData(data, dataLen)) return kWrongOwner;
    pos.reset(std::make_unique<Cursor>(std::move(file)));
    return kOk;
}

int16_t doCreate(const void* data, uint32_t dataLen, const KeyBuf& key) {
    const ResolvedPath resolved = resolvePath(pathFromKey(key));
    if (!resolved.folderExists) return kFolderNotFound;
    if (resolved.exists) return kFileExists;
    if (data == nullptr) return kDataBufferShort;
    return FileHandle::create(resolved.path, static_cast<const uint8_t*>(data), dataLen);
}

Scan scanFor(int16_t op) {
    switch (op) {
        case kOpGetEqual:
        case kOpGetGreaterOrEqual:
            return Scan::Ge;
        case kOpGetGreater:
            return Scan::Gt;
        case kOpGetLess:
            return Scan::Lt;
        case kOpGetLessOrEqual:
            return Scan::Le;
        case kOpGetFirst:
            return Scan::First;
        default:
            return Scan::Last;
    }
}

bool scansForward(Scan how) {
    return how == Scan::First || how == Scan::Ge || how == Scan::Gt || how == Scan::Equal ||
           how == Scan::Within;
}

// Keeps ahead[from...] as the read-ahead of a scan that asked for limit rows;
// counter is the file's commit counter read before the scan.
void keepAhead(Cursor& c, std::size_t from, int limit, bool forward, uint32_t counter,
               bool withinValue) {
    c.aheadToEnd = c.ahead.size() < static_cast<std::size_t>(limit);
    c.aheadWithinValue = withinValue;
    c.aheadAt = from;
    c.aheadForward = forward;
    c.aheadGeneration = c.file->generation();
    c.aheadCounter = counter;
    c.aheadCheckedNs = monotonicNs();
}

int16_t doPositioningGet(Cursor& c, int16_t op, void* data, uint32_t& dataLen, KeyBuf& key,
                         int16_t keyNo) {
    if (!validKey(c, keyNo)) return kInvalidKeyNumber;
    const KeyDef& def = c.file->spec().keys[static_cast<std::size_t>(keyNo)];
    const std::string image = keyImageOf(def, key.data());
    // A caller that gets a value equal steps on while the value stays (a
    // day's lines): reading past the value ahead of it read rows nobody
    // wanted, as many again as a day scan delivered.
    const bool withinValue = op == kOpGetEqual;
    const Scan how = withinValue ? Scan::Equal : scanFor(op);
    const int expected = std::min(c.stepsSincePositioning, c.maxBatch);
    const int limit = 1 + expected;
    uint32_t counter = 0;
    c.settleImage();
    const int16_t st =
        c.file->scan(keyNo, how, image, 0, limit, c.ahead, limit > 1 ? &counter : nullptr);
    if (st != kOk) {
        c.dropAhead();
        return st;
    }
    const bool found =
        !c.ahead.empty() && (op != kOpGetEqual || imageOfRow(c, keyNo, c.ahead.front()) == image);
    c.positionedForward = scansForward(how);
    c.expectedSteps = c.stepsSincePositioning;
    c.stepsSincePositioning = 0;
    if (!found) {
        c.forget();
        return op == kOpGetEqual ? kKeyNotFound : kEndOfFile;
    }
    // The rows read with the positioning are the steps the last walk took; a
    // walk that goes on past them mostly ends a few rows later (a month's
    // items, a kind's days), so the next batch starts small and doubles from
    // there instead of reading twice the last walk again.
    c.batch =
        limit > 1 ? std::clamp(limit / 8, Cursor::kFirstBatch, c.maxBatch) : Cursor::kFirstBatch;
    keepAhead(c, 1, limit, c.positionedForward, counter, withinValue);
    return deliver(c, c.ahead.front(), keyNo, data, dataLen, key);
}

// Whether another process has committed to the file since the rows were read
// ahead. Looking costs a system call, so a look within the last millisecond
// stands: a commit that recent races with the read anyway.
[[gnu::noinline]] bool noForeignCommitLooked(Cursor& c) {
    constexpr int64_t kRecheckNs = 1000000;
    const int64_t now = monotonicNs();
    if (now - c.aheadCheckedNs < kRecheckNs) return true;
    c.aheadCheckedNs = now;
    return c.aheadCounter == c.file->commitCounter();
}
[[gnu::always_inline]] inline bool noForeignCommit(Cursor& c) {
    // Under the read run's lock no other process commits, and the counter
    // read under it costs no system call to compare.
    if (c.file->counterHeld()) return c.aheadCounter == c.file->heldCounter();
    return noForeignCommitLooked(c);
}

// Reads the rows ahead of the position anew, in the direction of the step.
[[gnu::noinline]] int16_t readAhead(Cursor& c, bool forward, int16_t keyNo) {
    // Past the value's last row the caller mostly only looks at the next
    // value's first row to see the change: one row, then growing again.
    const bool sameWay = forward && c.aheadForward && c.aheadWithinValue;
    bool withinValue = sameWay && !c.aheadToEnd;
    if (sameWay && c.aheadToEnd) c.batch = 1;
    // A walk like the last one ends where that one did: the rows beyond its
    // end (the next category's, each on a page of its own) are read only once
    // the walk has gone that far. A longer walk grows its batches from there.
    if (forward == c.positionedForward) {
        const int expectedLeft = c.expectedSteps - c.stepsSincePositioning + 1;
        if (expectedLeft > 0) c.batch = std::min(c.batch, expectedLeft);
    }
    uint32_t counter = 0;
    c.settleImage();
    for (;;) {
        const Scan how = withinValue ? Scan::Within : forward ? Scan::After : Scan::Before;
        const int16_t st =
            c.file->scan(keyNo, how, c.image, c.seq, c.batch, c.ahead, &counter, c.current);
        if (st != kOk) {
            c.dropAhead();
            return st;
        }
        if (withinValue && c.ahead.empty()) {  // the value ended on the last batch
            withinValue = false;
            c.batch = 1;
            continue;
        }
        break;
    }
    const int asked = c.batch;
    c.batch = std::min(c.batch * 2, c.maxBatch);
    keepAhead(c, 0, asked, forward, counter, withinValue);
    return kOk;
}

// Whether a step may go from where the block stands, by keyNo; counts it.
[[gnu::always_inline]] inline int16_t stepAllowed(Cursor& c, bool forward, int16_t keyNo) {
    if (!validKey(c, keyNo)) return kInvalidKeyNumber;
    if (!c.positioned) return kInvalidPositioning;
    if (keyNo != c.refKey) return kDifferentKeyNumber;
    if (forward == c.positionedForward) ++c.stepsSincePositioning;
    return kOk;
}

// Whether the rows read ahead still hold the step's next row, or its end.
[[gnu::always_inline]] inline bool aheadHoldsNext(Cursor& c, bool forward) {
    return c.aheadForward == forward && c.aheadGeneration == c.file->generation() &&
           (c.aheadAt < c.ahead.size() || (c.aheadToEnd && !c.aheadWithinValue)) &&
           noForeignCommit(c);
}

[[gnu::always_inline]] inline int16_t doStep(Cursor& c, bool forward, void* data, uint32_t& dataLen,
                                             KeyBuf& key, int16_t keyNo) {
    if (const int16_t st = stepAllowed(c, forward, keyNo); st != kOk) return st;
    if (!aheadHoldsNext(c, forward)) {
        if (const int16_t st = readAhead(c, forward, keyNo); st != kOk) return st;
    }
    if (c.aheadAt >= c.ahead.size()) return kEndOfFile;
    return deliver(c, c.ahead[c.aheadAt++], keyNo, data, dataLen, key);
}

// After an insert or update the block stands on the record written and the
// key buffer holds its key value; the caller's data buffer is left as it was.
int16_t positionOnWritten(Cursor& c, const Row& row, int16_t keyNo, KeyBuf& key) {
    c.dropAhead();
    uint32_t unused = static_cast<uint32_t>(row.data.size());
    std::string scratch(row.data.size(), '\0');
    return deliver(c, refOf(row), keyNo, scratch.data(), unused, key);
}

int16_t doInsert(Cursor& c, const void* data, uint32_t dataLen, KeyBuf& key, int16_t keyNo) {
    if (!validKey(c, keyNo)) return kInvalidKeyNumber;
    std::string record;
    if (int16_t st = recordToStore(c.file->spec(), data, dataLen, record); st != kOk) return st;
    Row row;
    const int16_t st = c.file->insert(record, keyNo, row.id, row.image, row.seq);
    if (st != kOk) return st;
    row.data = std::move(record);
    return positionOnWritten(c, row, keyNo, key);
}

int16_t doUpdate(Cursor& c, const void* data, uint32_t dataLen, KeyBuf& key, int16_t keyNo) {
    if (c.current == 0) return kInvalidPositioning;
    if (!validKey(c, keyNo)) return kInvalidKeyNumber;
    std::string record;
    if (int16_t st = recordToStore(c.file->spec(), data, dataLen, record); st != kOk) return st;
    Row row;
    row.id = c.current;
    const int16_t st = c.file->update(c.current, record, keyNo, row.image, row.seq);
    if (st != kOk) return st;
    row.data = std::move(record);
    return positionOnWritten(c, row, keyNo, key);
}

int16_t doDelete(Cursor& c) {
    if (c.current == 0) return kInvalidPositioning;
    const int16_t st = c.file->remove(c.current);
    if (st != kOk) return st;
    // The position stays where the record was, so next and previous go on from there.
    c.current = 0;
    c.dropAhead();
    return kOk;
}

int16_t doStepFirst(Cursor& c, void* data, uint32_t& dataLen) {
    Row row;
    const int16_t st = c.file->stepFirst(row);
    if (st != kOk) return st;
    c.forget();
    c.current = row.id;
    return copyOut(reinterpret_cast<const uint8_t*>(row.data.data()), row.data.size(), data,
                   dataLen, c.file->spec().variable);
}

int16_t doSetOwner(Cursor& c, const void* data, uint32_t dataLen) {
    const std::string owner = ownerFromData(data, dataLen);
    if (owner.empty()) return kWrongOwner;
    return c.file->setOwner(owner);
}

}  // namespace

namespace {

bool gWorkEnded = false;

bool changesFiles(int16_t op) {
    switch (op) {
        case kOpInsert:
        case kOpUpdate:
        case kOpDelete:
        case kOpCreate:
        case kOpSetOwner:
        case kOpBeginTransaction:
        case kOpEndTransaction:
            return true;
        default:
            return false;
    }
}

// The status of the last call, and the file it failed on when it failed.
// The path is read only while the status is a failure, and every failure
// sets it: a success, most calls, leaves it as it was.
thread_local int16_t tLastStatus = kOk;

std::string& lastFailedPath() {
    thread_local std::string path;
    return path;
}

int16_t call(int16_t op, PosBlock& pos, void* data, uint32_t& dataLen, KeyBuf& key, int16_t keyNo);

// An operation outside BTRV that may wait for a lock: it waits once, as a
// call does, and a wait it showed is over with it.
struct OneOperation {
    OneOperation() { detail::endLockWaitShown(); }
    ~OneOperation() { detail::endLockWaitShown(); }
    OneOperation(const OneOperation&) = delete;
    OneOperation& operator=(const OneOperation&) = delete;
};

// status as the answer of an operation on c's file: the last status, and
// the file that failed with it.
int16_t noted(const Cursor& c, int16_t status) {
    tLastStatus = status;
    if (status != kOk) lastFailedPath() = c.file->path();
    return status;
}

// Every call but next and previous, and those on a closed block.
[[gnu::noinline]] int16_t callAndNote(int16_t op, PosBlock& pos, void* data, uint32_t& dataLen,
                                      KeyBuf& key, int16_t keyNo) {
    // A close forgets the file: it is held until the answer is known.
    const Cursor* before = pos.cursor();
    const auto held = op == kOpClose && before != nullptr ? before->file : nullptr;
    // Whatever waited before this call, it waits for a lock anew.
    detail::endLockWaitShown();
    const int16_t status = call(op, pos, data, dataLen, key, keyNo);
    detail::endLockWaitShown();
    tLastStatus = status;
    if (status == kOk) return status;
    std::string& path = lastFailedPath();
    if (op == kOpBeginTransaction || op == kOpEndTransaction || op == kOpAbortTransaction) {
        path.clear();  // a transaction spans several files
    } else if (op == kOpOpen || op == kOpCreate) {
        path = resolvePath(pathFromKey(key), Missing::StatusOnly).path;
    } else if (held != nullptr) {
        path = held->path();
    } else if (const Cursor* c = pos.cursor(); c != nullptr) {
        path = c->file->path();
    } else {
        path.clear();
    }
    return status;
}

}  // namespace

int16_t BTRV(int16_t op, PosBlock& pos, void* data, uint32_t& dataLen, KeyBuf& key,
             uint16_t /*keyLen*/, int16_t keyNo) {
    // The steps of a walk, most of the calls made, go straight to their work.
    if (op == kOpGetNext || op == kOpGetPrevious) {
        if (Cursor* c = pos.cursor(); c != nullptr) {
            c->checkAbort();
            const int16_t status = doStep(*c, op == kOpGetNext, data, dataLen, key, keyNo);
            // Most steps take their row from the rows read ahead and met no
            // lock: the call that ends a wait is made only after one.
            if (detail::tLockWaitSpent || detail::tLockWaitShown) detail::endLockWaitShown();
            return noted(*c, status);
        }
    }
    return callAndNote(op, pos, data, dataLen, key, keyNo);
}

namespace {

// walkNext's steps; visit(row, record) takes the row read, record holding it
// as data would.
template <class Visit>
int16_t walkRows(PosBlock& pos, void* data, uint32_t& dataLen, KeyBuf& key, int16_t keyNo,
                 Visit&& visit) {
    Cursor* c = pos.cursor();
    if (c == nullptr) return BTRV(kOpGetNext, pos, data, dataLen, key, 0, keyNo);
    const uint32_t room = dataLen;
    // The row last visited lies in the rows read ahead only: data and key
    // take it before those rows change and when the walk ends.
    bool pending = false;
    const auto settle = [&] {
        if (!pending) return;
        pending = false;
        uint32_t len = room;
        deliver(*c, c->ahead[c->aheadAt - 1], keyNo, data, len, key);
    };
    for (;;) {
        if (c->abortSeen != c->file->abortCount()) {
            settle();
            c->checkAbort();
        }
        int16_t status = stepAllowed(*c, true, keyNo);
        if (status == kOk && !aheadHoldsNext(*c, true)) {
            settle();
            status = readAhead(*c, true, keyNo);
        }
        if (status == kOk && c->aheadAt >= c->ahead.size()) status = kEndOfFile;
        if (detail::tLockWaitSpent || detail::tLockWaitShown) detail::endLockWaitShown();
        if (status == kOk) {
            const RowRef row = c->ahead[c->aheadAt++];
            if (row.size == room) {
                c->placeAt(keyNo, row);
                pending = true;
                if (visit(row, row.data)) continue;
                settle();
                dataLen = room;
            } else {
                // A record shorter than the room is seen as data holds it
                // (a variable one blank behind its end); one longer fails
                // as its step does.
                uint32_t len = room;
                status = deliver(*c, row, keyNo, data, len, key);
                if (status == kOk && visit(row, static_cast<const uint8_t*>(data))) continue;
                if (status == kOk) dataLen = len;
            }
        } else {
            settle();
        }
        return noted(*c, status);
    }
}

}  // namespace

int16_t walkNext(PosBlock& pos, void* data, uint32_t& dataLen, KeyBuf& key, int16_t keyNo,
                 RecordVisitor visit, void* context) {
    return walkRows(pos, data, dataLen, key, keyNo, [&](const RowRef& row, const uint8_t* record) {
        return visit(context, record, row.size);
    });
}

int16_t walkNextWithIds(PosBlock& pos, void* data, uint32_t& dataLen, KeyBuf& key, int16_t keyNo,
                        IdRecordVisitor visit, void* context) {
    return walkRows(pos, data, dataLen, key, keyNo, [&](const RowRef& row, const uint8_t* record) {
        return visit(context, row.id, record, row.size);
    });
}

int64_t currentId(const PosBlock& pos) {
    const Cursor* c = pos.cursor();
    return c != nullptr && c->positioned ? c->current : 0;
}

int16_t keyIds(PosBlock& pos, int16_t keyNo, const KeyBuf& low, const KeyBuf& high,
               std::vector<int64_t>& ids) {
    const OneOperation operation;
    ids.clear();
    Cursor* c = pos.cursor();
    if (c == nullptr) return kNotOpen;
    if (!validKey(*c, keyNo)) return kInvalidKeyNumber;
    const KeyDef& def = c->file->spec().keys[static_cast<std::size_t>(keyNo)];
    return noted(
        *c, c->file->keyIds(keyNo, keyImageOf(def, low.data()), keyImageOf(def, high.data()), ids));
}

int16_t walkStored(PosBlock& pos, RecordVisitor visit, void* context) {
    const OneOperation operation;
    Cursor* c = pos.cursor();
    if (c == nullptr) return kNotOpen;
    return noted(*c, c->file->eachRow(visit, context));
}

std::string failedFilePath(int16_t status) {
    return tLastStatus == status && status != kOk ? lastFailedPath() : std::string();
}

namespace {

int16_t call(int16_t op, PosBlock& pos, void* data, uint32_t& dataLen, KeyBuf& key, int16_t keyNo) {
    if (gWorkEnded && changesFiles(op)) return kNotOpen;
    switch (op) {
        case kOpOpen:
            return doOpen(pos, data, dataLen, key);
        case kOpCreate:
            return doCreate(data, dataLen, key);
        case kOpBeginTransaction:
            return beginTransaction();
        case kOpEndTransaction:
            return endTransaction();
        case kOpAbortTransaction:
            return abortTransaction();
        default:
            break;
    }
    Cursor* c = pos.cursor();
    const bool known = op == kOpClose || (op >= kOpInsert && op <= kOpGetLast) ||
                       op == kOpSetOwner || op == kOpStepFirst;
    if (!known) return kInvalidOperation;
    if (c == nullptr) return kNotOpen;
    c->checkAbort();
    switch (op) {
        case kOpClose:
            pos.reset(nullptr);
            return kOk;
        case kOpInsert:
            return doInsert(*c, data, dataLen, key, keyNo);
        case kOpUpdate:
            return doUpdate(*c, data, dataLen, key, keyNo);
        case kOpDelete:
            return doDelete(*c);
        case kOpGetNext:
            return doStep(*c, true, data, dataLen, key, keyNo);
        case kOpGetPrevious:
            return doStep(*c, false, data, dataLen, key, keyNo);
        case kOpSetOwner:
            return doSetOwner(*c, data, dataLen);
        case kOpStepFirst:
            return doStepFirst(*c, data, dataLen);
        default:
            return doPositioningGet(*c, op, data, dataLen, key, keyNo);
    }
}

}  // namespace

int16_t beginTransaction() {
    if (gWorkEnded) return kNotOpen;
    return detail::txBegin();
}
int16_t endTransaction() {
    // endWork has rolled back what was open, and nothing has begun since.
    if (gWorkEnded) return kNoTransaction;
    return detail::txEnd();
}
int16_t abortTransaction() {
    return detail::txAbort();
}
bool inTransaction() {
    return detail::txActive();
}
std::string openPath(const PosBlock& pos) {
    const Cursor* c = pos.cursor();
    return c != nullptr ? c->file->path() : std::string();
}

std::shared_ptr<const void> keepInUse(const PosBlock& pos) {
    const Cursor* c = pos.cursor();
    return c != nullptr ? std::shared_ptr<const void>(c->file) : nullptr;
}

bool fileVersion(const PosBlock& pos, FileVersion& out) {
    const Cursor* c = pos.cursor();
    if (c == nullptr) return false;
    // The counter first: a commit while the generation is read then shows.
    out.commits = c->file->commitCounter();
    out.generation = c->file->generation();
    return true;
}
int16_t lockInTransaction(PosBlock& pos) {
    const OneOperation operation;
    Cursor* c = pos.cursor();
    if (c == nullptr) return kNotOpen;
    if (!detail::txActive()) return kNoTransaction;
    return c->file->enlist();
}
void endWork() {
    gWorkEnded = true;
    if (detail::txActive()) detail::txAbort();
}
void resumeWork() {
    gWorkEnded = false;
}
bool workEnded() {
    return gWorkEnded;
}
void setBusyTimeoutMs(int ms) {
    detail::setBusyTimeout(ms);
}
void setLockWaitNotice(std::function<void(bool waiting)> notice) {
    detail::setLockWaitNotice(std::move(notice));
}
void setSyncWrites(bool on) {
    detail::setSyncWrites(on);
}
void deferSyncs() {
    detail::deferSyncs();
}
bool syncDeferred(const std::vector<std::string>& callerSyncs) {
    return detail::syncDeferred(callerSyncs);
}
void setDeferredSyncHook(std::function<void(const std::string&)> hook) {
    detail::setDeferredSyncHook(std::move(hook));
}
void setReadRuns(bool on) {
    detail::setReadRuns(on);
}
void endReadRun() {
    detail::endReadRun();
}

}  // namespace btr

namespace btr {

int16_t hasLayout(const std::string& path, const void* spec, uint32_t specLen) {
    const OneOperation operation;
    FileSpec want;
    if (int16_t st = parseFileSpec(static_cast<const uint8_t*>(spec), specLen, want); st != kOk)
        return st;
    const ResolvedPath resolved = resolvePath(path, Missing::StatusOnly);
    if (!resolved.folderExists) return kFolderNotFound;
    if (!resolved.exists) return kFileNotFound;
    std::shared_ptr<detail::FileHandle> file;
    if (int16_t st = detail::FileHandle::acquire(resolved.path, file); st != kOk) return st;
    const FileSpec& have = file->spec();
    bool same = have.recordLength == want.recordLength && have.variable == want.variable &&
                have.keys.size() == want.keys.size();
    for (std::size_t k = 0; same && k < want.keys.size(); ++k) {
        const KeyDef& a = have.keys[k];
        const KeyDef& b = want.keys[k];
        same = a.duplicates == b.duplicates && a.segments.size() == b.segments.size();
        for (std::size_t s = 0; same && s < a.segments.size(); ++s)
            same = a.segments[s].offset == b.segments[s].offset &&
                   a.segments[s].length == b.segments[s].length &&
                   a.segments[s].integer == b.segments[s].integer;
    }
    return same ? kOk : kNotOurFile;
}

}  // namespace btr
