#include "accounts/basRevoFile.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "accounts/Seam.h"
#include "platform/records/Btrieve.h"

namespace accounts {
namespace {

// The record-manager state each file owns.
struct FileBlock {
    int16_t fileNo;
    uint32_t recLen;
    btr::PosBlock pos;
    uint32_t dataLen = 0;
};

FileBlock gCredit2Blk{kCredit2FileNo, kCredit2RecLen, {}};
FileBlock gRevoBlk{kRevoFileNo, kRevoRecLen, {}};
FileBlock gSuiRevBlk{kSuiRevFileNo, kSuiRevRecLen, {}};

bool missing(const FileBlock& b) {
    return seam::fileState(b.fileNo) == 12;
}

void report(int16_t status, const char* label) {
    int16_t s = status;
    seam::btrError(s, label);
}

void openFile(FileBlock& b, const std::string& name, const char* label) {
    int16_t& state = seam::fileState(b.fileNo);
    if (state == 1 || state == 12) return;
    b.dataLen = 5;
    btr::KeyBuf path;
    seam::fillPath(path, name);
    std::array<uint8_t, 5> owner = {'w', 'i', 'r', 'k', 0};
    const int16_t status = btr::BTRV(btr::kOpOpen, b.pos, owner.data(), b.dataLen, path, 0, 0);
    seam::btrStat() = status;
    if (status == 0) {
        state = 1;
    } else if (status == 12) {
        state = 12;
    } else {
        report(status, label);
        return;
    }
    b.dataLen = b.recLen;
}

void closeFile(FileBlock& b, const char* label) {
    int16_t& state = seam::fileState(b.fileNo);
    if (state != 1) {
        state = 0;
        return;
    }
    btr::KeyBuf key;
    uint8_t none[1] = {0};
    uint32_t len = 0;
    const int16_t status = btr::BTRV(btr::kOpClose, b.pos, none, len, key, 0, 0);
    seam::btrStat() = status;
    state = 0;
    if (status != 0) report(status, label);
}

// One call on a block; statuses other than 0 and the quiet ones are reported.
int16_t call(FileBlock& b, int16_t op, uint8_t* rec, uint32_t& len, btr::KeyBuf& key,
             std::initializer_list<int16_t> quiet, const char* label) {
    const int16_t status = btr::BTRV(op, b.pos, rec, len, key, 0, key.storedKeyNumber());
    seam::btrStat() = status;
    if (status == 0) return status;
    for (int16_t q : quiet) {
        if (status == q) return status;
    }
    report(status, label);
    return status;
}

// The create specification: a 16-byte header, then 16 bytes per segment.
struct Segment {
    uint16_t position;  // 1-based
    uint16_t length;
    uint16_t flags;
};

std::vector<uint8_t> fileSpec(uint16_t recLen, uint16_t keys, const std::vector<Segment>& segs) {
    std::vector<uint8_t> spec(16 + 16 * segs.size(), 0);
    auto put16 = [&spec](size_t at, uint16_t v) {
        spec[at] = static_cast<uint8_t>(v & 0xFF);
        spec[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put16(0, recLen);
    put16(2, 1024);
    put16(4, keys);
    for (size_t i = 0; i < segs.size(); ++i) {
        const size_t at = 16 + 16 * i;
        put16(at, segs[i].position);
        put16(at + 2, segs[i].length);
        put16(at + 4, segs[i].flags);
        spec[at + 10] = 1;  // every segment is an integer
    }
    return spec;
}

const std::vector<Segment> kSuiRevSegments = {
    {8, 4, 0x103},                                  // 0: date
    {12, 2, 0x113}, {8, 4, 0x113}, {16, 2, 0x103},  // 1: card, date, sequence
    {12, 2, 0x103},                                 // 2: card
    {12, 2, 0x113}, {8, 4, 0x103},                  // 3: card, date
};

const std::vector<Segment> kCredit2Segments = {{1, 2, 0x100}};

const std::vector<Segment> kRevoSegments = {
    {3, 4, 0x103},                                // 0: payment date
    {1, 2, 0x103},                                // 1: card
    {1, 2, 0x113}, {3, 4, 0x103},                 // 2: card, payment date
    {1, 2, 0x113}, {3, 4, 0x113}, {7, 2, 0x103},  // 3: card, payment date, kind
    {1, 2, 0x113}, {9, 4, 0x103},                 // 4: card, reserved
};

int16_t createWithSpec(btr::PosBlock& pos, const std::vector<uint8_t>& specBytes,
                       const std::string& folder, const std::string& name, int16_t fileNo,
                       const char* label) {
    seam::fileExists() = 0;
    std::vector<uint8_t> spec = specBytes;
    uint32_t len = static_cast<uint32_t>(spec.size());
    btr::KeyBuf path;
    seam::fillPathIn(path, folder, name);
    const int16_t status = btr::BTRV(btr::kOpCreate, pos, spec.data(), len, path, 254, -1);
    seam::btrStat() = status;
    if (status == 0) {
        seam::fileState(fileNo) = 0;
    } else if (status == 59) {
        seam::fileExists() = -1;
    } else {
        report(status, label);
    }
    return status;
}

void setOwner(FileBlock& b) {
    std::array<uint8_t, 6> owner = {'w', 'i', 'r', 'k', 0, 0};
    btr::KeyBuf key;
    std::copy(owner.begin(), owner.end(), key.bytes.begin());
    uint32_t len = 6;
    const int16_t status = btr::BTRV(btr::kOpSetOwner, b.pos, owner.data(), len, key, 6, 0);
    seam::btrStat() = status;
    if (status != 0) report(status, "家計簿　setowner");
}

std::string revoName() {
    return seam::nendoFileName("Revo");
}
std::string suiRevName() {
    return seam::nendoFileName("SuiRev");
}

}  // namespace

// ---- Credit2.dat --------------------------------------------------------------

void OpenCredit2() {
    openFile(gCredit2Blk, "Credit2.dat", "Open　クレジット2");
}
void CloseCredit2() {
    closeFile(gCredit2Blk, "Close　クレジット2");
}

void ReadEqCredit2() {
    if (missing(gCredit2Blk)) {
        seam::btrStat() = 9;
        return;
    }
    uint8_t rec[kCredit2RecLen] = {};
    uint32_t len = kCredit2RecLen;
    const int16_t status =
        call(gCredit2Blk, btr::kOpGetEqual, rec, len, Credit2Key, {4, 9}, "ReadEQ  クレジット2");
    if (status == 0) {
        ChgCredit2Rec(rec, 1);
    } else if (status == 4 || status == 9) {
        CurRevoTerms = RevoTerms{};
    }
}

void WriteCredit2() {
    if (missing(gCredit2Blk)) seam::createFileByNo(kCredit2FileNo);
    uint8_t rec[kCredit2RecLen];
    ChgCredit2Rec(rec, 0);
    uint32_t len = kCredit2RecLen;
    call(gCredit2Blk, btr::kOpInsert, rec, len, Credit2Key, {5}, "Write  クレジット2");
}

void UpdateCredit2() {
    uint8_t rec[kCredit2RecLen];
    ChgCredit2Rec(rec, 0);
    uint32_t len = kCredit2RecLen;
    call(gCredit2Blk, btr::kOpUpdate, rec, len, Credit2Key, {}, "Update  クレジット2");
}

// ---- Revo<yy>.dat ---------------------------------------------------------------

void OpenRevo() {
    openFile(gRevoBlk, revoName(), "Open　Revo");
}
void CloseRevo() {
    closeFile(gRevoBlk, "Close　Revo");
}

void ReadEqRevo(RevoLine& line) {
    if (missing(gRevoBlk)) {
        seam::btrStat() = 9;
        return;
    }
    uint8_t rec[kRevoRecLen] = {};
    uint32_t len = kRevoRecLen;
    if (call(gRevoBlk, btr::kOpGetEqual, rec, len, RevoKey, {4, 9}, "ReadEQ  Revo") == 0) {
        ChgRevoRec(rec, line, 1);
    }
}

void ReadGeRevo(RevoLine& line) {
    if (missing(gRevoBlk)) {
        seam::btrStat() = 9;
        return;
    }
    uint8_t rec[kRevoRecLen] = {};
    uint32_t len = kRevoRecLen;
    const int16_t status =
        call(gRevoBlk, btr::kOpGetGreaterOrEqual, rec, len, RevoKey, {9}, "ReadGtorEQ  Revo");
    if (status == 9) std::fill(std::begin(rec), std::end(rec), 0);
    if (status == 0 || status == 9) ChgRevoRec(rec, line, 1);
}

void ReadNxtRevo(RevoLine& line) {
    uint8_t rec[kRevoRecLen] = {};
    uint32_t len = kRevoRecLen;
    if (call(gRevoBlk, btr::kOpGetNext, rec, len, RevoKey, {9}, "ReadNXT　Revo") == 0) {
        ChgRevoRec(rec, line, 1);
    }
}

void WriteRevo(RevoLine& line) {
    if (missing(gRevoBlk)) seam::createFileByNo(kRevoFileNo);
    uint8_t rec[kRevoRecLen];
    ChgRevoRec(rec, line, 0);
    uint32_t len = kRevoRecLen;
    call(gRevoBlk, btr::kOpInsert, rec, len, RevoKey, {5}, "Write  Revo");
}

void UpdateRevo(RevoLine& line) {
    uint8_t rec[kRevoRecLen];
    ChgRevoRec(rec, line, 0);
    uint32_t len = kRevoRecLen;
    call(gRevoBlk, btr::kOpUpdate, rec, len, RevoKey, {}, "Update  Revo");
}

void DeleteRevo() {
    uint8_t rec[kRevoRecLen] = {};
    uint32_t len = kRevoRecLen;
    call(gRevoBlk, btr::kOpDelete, rec, len, RevoKey, {}, "Delete　Revo");
}

// ---- SuiRev<yy>.dat -------------------------------------------------------------

void OpenSuiRev() {
    openFile(gSuiRevBlk, suiRevName(), "Open　SuiRev");
}
void CloseSuiRev() {
    closeFile(gSuiRevBlk, "Close　SuiRev");
}

void ReadEqSuiRev() {
    if (missing(gSuiRevBlk)) {
        seam::btrStat() = 9;
        return;
    }
    uint8_t rec[kSuiRevRecLen] = {};
    uint32_t len = kSuiRevRecLen;
    if (call(gSuiRevBlk, btr::kOpGetEqual, rec, len, SuiRevKey, {4, 9}, "ReadEQ  SuiRev") == 0) {
        ChgSuiRevRec(rec, SuiRevCur, 1);
    }
}

void ReadGeSuiRev() {
    if (missing(gSuiRevBlk)) {
        seam::btrStat() = 9;
        return;
    }
    uint8_t rec[kSuiRevRecLen] = {};
    uint32_t len = kSuiRevRecLen;
    const int16_t status = call(gSuiRevBlk, btr::kOpGetGreaterOrEqual, rec, len, SuiRevKey, {9},
                                "ReadGtorEQ  出納帳リボ利用ファイル");
    if (status == 9) std::fill(std::begin(rec), std::end(rec), 0);
    if (status == 0 || status == 9) ChgSuiRevRec(rec, SuiRevCur, 1);
}

void ReadNxtSuiRev() {
    uint8_t rec[kSuiRevRecLen] = {};
    uint32_t len = kSuiRevRecLen;
    if (call(gSuiRevBlk, btr::kOpGetNext, rec, len, SuiRevKey, {9},
             "ReadNXT　出納帳リボ利用ファイル") == 0) {
        ChgSuiRevRec(rec, SuiRevCur, 1);
    }
}

void WriteSuiRev() {
    if (missing(gSuiRevBlk)) seam::createFileByNo(kSuiRevFileNo);
    uint8_t rec[kSuiRevRecLen];
    ChgSuiRevRec(rec, SuiRevCur, 0);
    uint32_t len = kSuiRevRecLen;
    call(gSuiRevBlk, btr::kOpInsert, rec, len, SuiRevKey, {5}, "Write  出納帳リボ利用ファイル");
}

void DeleteSuiRev() {
    uint8_t rec[kSuiRevRecLen] = {};
    uint32_t len = kSuiRevRecLen;
    call(gSuiRevBlk, btr::kOpDelete, rec, len, SuiRevKey, {}, "Delete　出納帳リボ利用ファイル");
}

// ---- creation -----------------------------------------------------------------

btr::PosBlock& Credit2PosBlk() {
    return gCredit2Blk.pos;
}
btr::PosBlock& RevoPosBlk() {
    return gRevoBlk.pos;
}
btr::PosBlock& SuiRevPosBlk() {
    return gSuiRevBlk.pos;
}

int16_t CreateSuiRevFile(btr::PosBlock& pos, const std::string& folder, int16_t year,
                         int16_t fileNo) {
    const int16_t status = createWithSpec(pos, fileSpec(kSuiRevRecLen, 4, kSuiRevSegments), folder,
                                          seam::nendoFileNameOf("SuiRev", year), fileNo,
                                          "出納帳リボファイル作成エラー");
    if (status == 59) seam::btrStat() = 0;
    return seam::btrStat();
}

void CreateRevoFamilyFile(int16_t fileNo) {
    const std::string folder = seam::ledgerFolder();
    if (fileNo == kCredit2FileNo) {
        createWithSpec(gCredit2Blk.pos, fileSpec(kCredit2RecLen, 1, kCredit2Segments), folder,
                       "Credit2.dat", fileNo, "クレジット2ファイル作成エラー");
    } else if (fileNo == kRevoFileNo) {
        createWithSpec(gRevoBlk.pos, fileSpec(kRevoRecLen, 5, kRevoSegments), folder,
                       seam::nendoFileName("Revo"), fileNo, "リボ払い明細");
    } else if (fileNo == kSuiRevFileNo) {
        CreateSuiRevFile(gSuiRevBlk.pos, folder, seam::nendo(), fileNo);
    } else {
        return;
    }
    if (seam::fileExists() != 0) return;
    FileBlock& b = fileNo == kCredit2FileNo ? gCredit2Blk
                   : fileNo == kRevoFileNo  ? gRevoBlk
                                            : gSuiRevBlk;
    if (fileNo == kCredit2FileNo) OpenCredit2();
    if (fileNo == kRevoFileNo) OpenRevo();
    if (fileNo == kSuiRevFileNo) OpenSuiRev();
    setOwner(b);
}

}  // namespace accounts
