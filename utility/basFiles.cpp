/*
 * Reads and writes the member register Kojin.dat, which other programs of the suite share. Reads
 * unpack a fixed-length record into the gKojin fields and writes pack them again, with gKojinKey
 * and gKojinKeyNo choosing the record. Calls on the open register share one position block, key
 * buffer and length, and leave their status in data::gBtrStat. OpenKojin comes first; a missing
 * file is a state of its own, in which the register reads as empty until the first insert creates
 * it. AddKojinRec numbers and stores a new member in one transaction.
 */
#include "utility/basFiles.h"

#include <array>
#include <cstdio>

#include "data/basBtrv.h"
#include "data/basFileCreate.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/records/RecordManager.h"
#include "shell/basString.h"
#include "utility/basUtility.h"

namespace utility {

// The current member. A successful read overwrites these fields, so a caller that still needs
// typed values must copy them first.
std::string gKojinNo;
std::string gKojinName;
std::string gKojinSex;
std::int16_t gKojinYear = 0;
std::int16_t gKojinMonth = 0;
std::int16_t gKojinDay = 0;
std::string gKojinReki;
std::string gKojinKey;
// 0 searches by member number, 1 by name, in the order CreateKojinFile defines the keys.
std::int16_t gKojinKeyNo = 0;
// -1 when the last create found the file already there, otherwise 0.
std::int16_t gKojinExists = 0;
std::int16_t gKojinState = data::kStateClosed;

namespace {

using Record = std::array<std::uint8_t, kojin_rec::kLength>;

// The position in the open register. Next, update and delete work from the record it stands on.
btr::PosBlock gPos;
btr::KeyBuf gKey;
std::uint32_t gLen = 5;
// The record last read: an update writes the other programs' bytes back as
// they were instead of zeroing them.
Record gLastRead{};

rt::Field at(Record& r, int offset, int length) {
    return rt::Field(r.data() + offset, static_cast<std::size_t>(length));
}

void unpack(Record& r) {
    using namespace kojin_rec;
    gKojinNo = rt::BytesToStr(at(r, kNo, kNoLen));
    gKojinName = rt::BytesToStr(at(r, kName, kNameLen));
    gKojinSex = rt::BytesToStr(at(r, kSex, 1));
    gKojinYear = rt::getInt16LE(at(r, kYear, 2));
    gKojinMonth = rt::getInt16LE(at(r, kMonth, 2));
    gKojinDay = rt::getInt16LE(at(r, kDay, 2));
    gKojinReki = rt::BytesToStr(at(r, kReki, 1));
    // The whole record is kept, including bytes that no field above covers, for a later update.
    gLastRead = r;
}

// The fields over base, which gives the bytes no field covers.
Record pack(const Record& base) {
    using namespace kojin_rec;
    Record r = base;
    rt::StrToBytes(gKojinNo, at(r, kNo, kNoLen), kNoLen);
    rt::StrToBytes(gKojinName, at(r, kName, kNameLen), kNameLen);
    rt::StrToBytes(gKojinSex, at(r, kSex, 1), 1);
    rt::putInt16LE(at(r, kYear, 2), gKojinYear);
    rt::putInt16LE(at(r, kMonth, 2), gKojinMonth);
    rt::putInt16LE(at(r, kDay, 2), gKojinDay);
    rt::StrToBytes(gKojinReki, at(r, kReki, 1), 1);
    return r;
}

void setKey() {
    // Cleared first so that nothing of a longer key or of the file name is left behind the new
    // key.
    gKey.clear();
    rt::StrToBytes(gKojinKey, rt::Field(gKey.data(), btr::KeyBuf::kKeyBytes),
                   static_cast<int>(btr::KeyBuf::kKeyBytes));
}

void keyBack() {
    // Takes over the key of the record found, so that a following ReadNxtKojin goes on from there.
    gKojinKey = rt::BytesToStr(rt::ConstField(gKey.data(), btr::KeyBuf::kKeyBytes));
    gKojinKey = rt::FncCutNull(gKojinKey);
}

// Open and create expect the file name in the key buffer. This overwrites the search key, so keyed
// calls run setKey again.
void setFileName() {
    std::string name = "Kojin.dat";
    std::string folder = gDataPath + gComPath;
    gKey.clear();
    shell::SetBtrFileName(name, folder, rt::Field(gKey.data(), btr::KeyBuf::kKeyBytes));
}

std::int16_t call(std::int16_t op, void* buf, std::int16_t keyNo) {
    data::gBtrStat =
        btr::BTRV(op, gPos, buf, gLen, gKey, static_cast<std::uint16_t>(data::gBtrKeyLen), keyNo);
    return data::gBtrStat;
}

// A keyed read; quiet lists the statuses that need no message.
void read(std::int16_t op, bool needsFile, std::initializer_list<std::int16_t> quiet,
          const char* label) {
    // A register not yet created reads as empty, without a message.
    if (needsFile && gKojinState == data::kStateAbsent) {
        data::gBtrStat = btr::kEndOfFile;
        return;
    }
    Record r{};
    gLen = kojin_rec::kLength;
    setKey();
    call(op, r.data(), gKojinKeyNo);
    // The fields change on success alone. After a failed read they still hold the earlier member,
    // so callers must look at gBtrStat before using them.
    if (data::gBtrStat == btr::kOk) {
        unpack(r);
        keyBack();
        return;
    }
    for (std::int16_t q : quiet)
        if (data::gBtrStat == q) return;
    SubKojinBtrError(data::gBtrStat, label);
}

}  // namespace

std::string KojinFilePath() {
    return gDataPath + gComPath + "Kojin.dat";
}

void SubKojinBtrError(std::int16_t status, const std::string& label) {
    if (status == btr::kBusy) {
        // Another program of the suite kept the register locked past a long
        // wait. Nothing was written and nothing is wrong with the file: it
        // stays open, and the user tries again once that program is done.
        UtilityMsgBox(
            "個人データを他のプログラムが使用中のため、処理できませんでした。\n"
            "しばらくしてからもう一度実行して下さい。\n\n《エラーコード=20》  ** " +
                label + " **",
            0);
        data::gBtrStat = status;
        return;
    }
    if (status != 0) {
        // Lives until the end of the block, so the message box is shown while it is in force.
        const UtilityTitle own;
        if (data::FncBtrStatusMsg(status, label) == 1) return;
    }
    if (gKojinState == data::kStateOpen) CloseKojin();
    gKojinState = data::kStateClosed;
    // The caller decides by the status that failed; the close must not
    // leave its own 0 there, or the failed write would pass for done.
    data::gBtrStat = status;
}

void OpenKojin() {
    // The absent state is remembered too: a file that appears later is not noticed until the state
    // is back to closed.
    if (gKojinState == data::kStateOpen || gKojinState == data::kStateAbsent) return;
    setFileName();
    gLen = 5;
    call(btr::kOpOpen, data::gOwnerName, 0);
    if (data::gBtrStat == btr::kOk) {
        gKojinState = data::kStateOpen;
    } else if (data::gBtrStat == btr::kFileNotFound) {
        gKojinState = data::kStateAbsent;
    } else {
        SubKojinBtrError(data::gBtrStat, "Open  個人");
        return;
    }
    gLen = kojin_rec::kLength;
}

void CloseKojin() {
    // Also turns the absent state into closed, so the next open looks for the file again.
    if (gKojinState != data::kStateOpen) {
        gKojinState = data::kStateClosed;
        return;
    }
    Record r{};
    call(btr::kOpClose, r.data(), 0);
    // Set before the error is reported: the error routine closes an open register and would
    // otherwise come back here.
    gKojinState = data::kStateClosed;
    if (data::gBtrStat != btr::kOk) SubKojinBtrError(data::gBtrStat, "Close  個人");
}

void ReadFstKojin() {
    read(btr::kOpGetFirst, true, {btr::kEndOfFile}, "ReadFST  個人");
}

void ReadEqKojin() {
    read(btr::kOpGetEqual, true, {btr::kKeyNotFound, btr::kEndOfFile}, "ReadEQ  個人");
}

void ReadNxtKojin() {
    // Needs an earlier successful read, which gives the position to go on from.
    read(btr::kOpGetNext, false, {btr::kEndOfFile}, "ReadNXT  個人");
}

void ReadLstKojin() {
    if (gKojinState == data::kStateAbsent) {
        // With no last member the number counts as 000000, so NextKojinNo gives 000001.
        gKojinNo = "000000";
        data::gBtrStat = btr::kEndOfFile;
        return;
    }
    read(btr::kOpGetLast, false, {btr::kEndOfFile}, "ReadLst  個人");
    if (data::gBtrStat == btr::kEndOfFile) gKojinNo = "000000";
}

namespace {

// The register open for a write; the first member creates it. False when it
// could not be opened (the status says why).
bool openForWriting() {
    // Handles the absent state alone; a merely closed register passes through, so callers run
    // OpenKojin beforehand.
    if (gKojinState != data::kStateAbsent) return true;
    CreateOpenKojin(1);
    if (gKojinState == data::kStateOpen) return true;
    // Another program made the file meanwhile: open it, so the member is kept
    // instead of inserted through a position block never opened.
    if (gKojinExists == -1) {
        // OpenKojin returns at once in the absent state, so the state is reset first.
        gKojinState = data::kStateClosed;
        OpenKojin();
    }
    return gKojinState == data::kStateOpen;
}

}  // namespace

data::WriteResult InsertKojinRec() {
    if (!openForWriting())
        return data::WriteResult::Failed(data::gBtrStat != 0 ? data::gBtrStat : btr::kNotOpen);
    // A new record starts from zeros, so bytes outside the fields do not come from another member.
    Record r = pack(Record{});
    gLen = kojin_rec::kLength;
    setKey();
    if (call(btr::kOpInsert, r.data(), gKojinKeyNo) != btr::kOk) {
        // Copied first, as the error handling may make further calls that write gBtrStat.
        const std::int16_t status = data::gBtrStat;
        SubKojinBtrError(status, "Write  個人");
        return data::WriteResult::Failed(status);
    }
    return data::WriteResult::Written();
}

data::WriteResult UpdateKojinRec() {
    // The member must have been the last one read: its record supplies the bytes no field covers,
    // and the update goes to the current position.
    Record r = pack(gLastRead);
    gLen = kojin_rec::kLength;
    setKey();
    if (call(btr::kOpUpdate, r.data(), gKojinKeyNo) != btr::kOk) {
        const std::int16_t status = data::gBtrStat;
        SubKojinBtrError(status, "Update  個人");
        return data::WriteResult::Failed(status);
    }
    // A second update without a new read then starts from what is now stored.
    gLastRead = r;
    return data::WriteResult::Written();
}

data::WriteResult DeleteKojinRec() {
    Record r{};
    gLen = kojin_rec::kLength;
    setKey();
    // Removes the record at the current position, so the member must have been read before. The
    // buffer carries no data.
    if (call(btr::kOpDelete, r.data(), gKojinKeyNo) != btr::kOk) {
        const std::int16_t status = data::gBtrStat;
        SubKojinBtrError(status, "Delete  個人");
        return data::WriteResult::Failed(status);
    }
    return data::WriteResult::Written();
}

void CreateKojinFile() {
    gKojinExists = 0;
    data::BtrFileDef def;
    def.recordLength = kojin_rec::kLength;
    // Positions count from 1: key 0 is the number at byte 1, key 1 the name at byte 7, behind the
    // six digits.
    def.keys = {data::BtrKeyDef{{{1, kojin_rec::kNoLen, 's'}}, false},
                data::BtrKeyDef{{{7, kojin_rec::kNameLen, 's'}}, true}};
    std::string spec = data::BuildFileSpec(def);
    setFileName();
    std::uint32_t len = static_cast<std::uint32_t>(spec.size());
    // A position block of its own, which leaves the register's gPos untouched.
    btr::PosBlock pos;
    data::gBtrStat = btr::BTRV(btr::kOpCreate, pos, spec.data(), len, gKey,
                               static_cast<std::uint16_t>(data::gBtrKeyLen), -1);
    if (data::gBtrStat == btr::kOk) {
        gKojinState = data::kStateClosed;
    } else if (data::gBtrStat == btr::kFileExists) {
        // Not reported as an error, since another program may have created it first;
        // openForWriting then opens that file.
        gKojinExists = -1;
    } else {
        SubKojinBtrError(data::gBtrStat, "Create  個人");
    }
}

void SetKojinOwner(std::int16_t) {
    gKey.clear();
    gKey.set(data::gOwnerName, 4);
    data::gBtrKeyLen = 4;
    gLen = 4;
    std::uint8_t owner[6] = {};
    std::copy(data::gOwnerName, data::gOwnerName + 4, owner);
    call(btr::kOpSetOwner, owner, 0);
    // Back to the record length after the short owner call.
    gLen = kojin_rec::kLength;
    if (data::gBtrStat != btr::kOk) SubKojinBtrError(data::gBtrStat, "共通データ  SetOwner");
}

void CreateOpenKojin(std::int16_t mode) {
    CreateKojinFile();
    // Without a file of its own making it sets no owner, and the state stays as it was.
    if (gKojinExists == -1 || data::gBtrStat != btr::kOk) return;
    OpenKojin();
    if (gKojinState == data::kStateOpen) SetKojinOwner(mode);
}

data::WriteResult AddKojinRec() {
    // Other programs of the suite add to the same register: the last number
    // is read and the member stored under the file's write lock, taken before
    // the read, so no other program can take that number in between.
    const std::string name = gKojinName, sex = gKojinSex, reki = gKojinReki;
    const std::int16_t year = gKojinYear, month = gKojinMonth, day = gKojinDay;
    if (!openForWriting())
        return data::WriteResult::Failed(data::gBtrStat != 0 ? data::gBtrStat : btr::kNotOpen);
    data::gBtrStat = btr::beginTransaction();
    if (data::gBtrStat == btr::kOk) data::gBtrStat = btr::lockInTransaction(gPos);
    if (data::gBtrStat != btr::kOk) {
        const std::int16_t status = data::gBtrStat;
        // If beginning failed there is no transaction to undo.
        if (btr::inTransaction()) btr::abortTransaction();
        SubKojinBtrError(status, "BeginTrans  個人");
        data::gBtrStat = status;
        return data::WriteResult::Failed(status);
    }
    // Reading the last member fills the same fields.
    const std::string no = NextKojinNo();
    // End of file is fine here and means the first member. Other failures were already reported by
    // the read, so no second message follows.
    if (data::gBtrStat != btr::kOk && data::gBtrStat != btr::kEndOfFile) {
        const std::int16_t status = data::gBtrStat;
        btr::abortTransaction();
        data::gBtrStat = status;
        return data::WriteResult::Failed(status);
    }
    gKojinName = name;
    gKojinSex = sex;
    gKojinReki = reki;
    gKojinYear = year;
    gKojinMonth = month;
    gKojinDay = day;
    gKojinNo = no;
    gKojinKey = no;
    gKojinKeyNo = 0;
    if (const data::WriteResult inserted = InsertKojinRec(); inserted.failed()) {
        // The insert has already shown its message; this gives up the lock, and the status is then
        // restored for the caller.
        btr::abortTransaction();
        data::gBtrStat = inserted.status;
        return inserted;
    }
    // The member counts as stored only once this succeeds.
    data::gBtrStat = btr::endTransaction();
    if (data::gBtrStat != btr::kOk) {
        const std::int16_t status = data::gBtrStat;
        SubKojinBtrError(status, "EndTrans  個人");
        data::gBtrStat = status;
        return data::WriteResult::Failed(status);
    }
    return data::WriteResult::Written();
}

std::string NextKojinNo() {
    // The last record by number is wanted: after 000041 the result is 000042. If the read fails
    // the result rests on an old number, so check gBtrStat first.
    gKojinKeyNo = 0;
    ReadLstKojin();
    return KojinNumberText(static_cast<long>(rt::Val(gKojinNo)) + 1);
}

std::string KojinNumberText(long number) {
    char text[32];
    // 7 becomes 000007. The equal width makes text order match number order up to 999999, which
    // reading the last member relies on.
    std::snprintf(text, sizeof text, "%06ld", number);
    return text;
}

}  // namespace utility
