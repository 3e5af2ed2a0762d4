/*
 * Builds data files from a table that holds each file's name, record length, keys and error text.
 * A creator looks its file up by number, turns the entry into a Btrieve create layout, issues the
 * create call and then records or reports the result. CreateFileByNo runs the whole sequence:
 * create, open, set the owner name and, for the category file, insert ten fixed records. The steps
 * share gBtrStat for the status, gBtrExist for "was already there", and gBtrFileName and
 * gBtrKeyLen for the calls, so their order matters.
 */
#include "data/basFileCreate.h"

#include <cstring>
#include <map>

#include "data/basFile.h"
#include "platform/sys/Paths.h"

namespace data {
namespace {

// Segments written as "position:length" and a type letter, e.g. "1:2s 3:6i".
BtrKeyDef key(const char* segments, bool duplicates = true) {
    // Positions count from 1, so position 3 is byte offset 2. "1:2s 3:6i" gives two segments, {1,
    // 2, 's'} and {3, 6, 'i'}, and the order in the text is the sort order.
    BtrKeyDef k;
    k.duplicates = duplicates;
    const char* p = segments;
    while (*p != '\0') {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        char* end = nullptr;
        BtrSegmentDef s;
        s.position = static_cast<uint16_t>(std::strtol(p, &end, 10));
        // Nothing checks the text: it has to be digits, one separator, digits and one type letter,
        // or the pointer runs past the end of the string.
        p = end + 1;  // ':'
        s.length = static_cast<uint16_t>(std::strtol(p, &end, 10));
        p = end;
        s.type = *p++;
        k.segments.push_back(s);
    }
    return k;
}
BtrKeyDef unique(const char* segments) {
    return key(segments, false);
}

// Both keys cover the same eight bytes in a different order: the first sorts by bytes 1-2 and then
// 3-8, the second by byte 2, then 3-8, then byte 1.
std::vector<BtrKeyDef> budgetKeys() {
    return {key("1:2s 3:6i"), key("2:1s 3:6i 1:1s")};
}

// An entry gives number, base name, per-year flag, data-folder flag, record length in the create
// layout, file flags, length used when opening, keys and error text. The two lengths may differ:
// "Kouza.dat" is created with 136 and opened with 947. A key's place in the list is its key
// number, so a new key belongs at the end.
std::map<int16_t, BtrFileDef> makeDefs() {
    std::vector<BtrFileDef> defs = {
        {1,
         "Himoku.dat",
         false,
         false,
         68,
         0,
         68,
         {key("1:1s"), key("1:2s"), key("1:2s 7:2i"), key("1:2s 5:4i"), unique("1:2s 3:6i"),
          key("1:2s 9:20s"), key("1:2s 7:2i 9:20s"), key("1:1s 7:2i"), key("1:1s 5:4i")},
         "内訳ファイル作成エラー"},
        {2,
         "Kouza.dat",
         false,
         false,
         136,
         3,
         947,
         {key("1:2i"), unique("3:2i"), key("5:20s"), key("25:30s")},
         "口座ファイル作成エラー"},
        {3,
         "Credit.dat",
         false,
         false,
         60,
         0,
         60,
         {unique("1:2i"), key("3:20s"), key("23:2i"), key("25:2i")},
         "クレジット ファイル作成エラー"},
        {4,
         "Bikou.dat",
         false,
         false,
         32,
         0,
         32,
         {unique("1:2i"), key("3:30s")},
         "備考 ファイル作成エラー"},
        {5,
         "Tani.dat",
         false,
         false,
         12,
         0,
         12,
         {unique("1:2i"), key("3:10s")},
         "単位 ファイル作成エラー"},
        {6,
         "Jidou.dat",
         false,
         false,
         73,
         0,
         73,
         {unique("14:2i"), key("40:1s")},
         "自動記入ファイル作成エラー"},
        {7,
         "Kyuyo.dat",
         false,
         false,
         26,
         0,
         26,
         {key("1:2i"), key("1:4i"), key("1:2i 1:4i"), key("1:8i")},
         "給与明細ファイル作成エラー"},
        {8, "Yosan", true, false, 12, 0, 12, budgetKeys(), "予算ファイル作成エラー"},
        {9,
         "suitou",
         true,
         false,
         79,
         0,
         79,
         {key("8:4i"), key("1:1s 6:2i 8:4i"), key("1:1s 4:4i 8:4i"), key("1:1s 2:6i 8:4i"),
          key("8:6i"), unique("8:4i 16:2i"), key("44:2s 18:2i 8:4i"), key("42:1s 8:4i"),
          key("43:1s 8:4i"), key("44:1s")},
         "出納帳ファイル作成エラー"},
        {11,
         "Bunkat",
         true,
         false,
         27,
         0,
         27,
         {key("1:1s"), key("1:1s 6:2i 16:4i"), key("1:1s 4:4i 16:4i"), unique("10:6b 24:2i"),
          key("1:1s 2:6i 16:4i"), key("16:4i 8:2i"), key("10:4i 14:2i"), key("16:4i")},
         "クレジット明細ファイル作成エラー"},
        {13, "Zan", true, false, 14, 0, 14, {unique("1:2i")}, "残高ファイル作成エラー"},
        {14, "start", true, false, 8, 0, 8, {key("1:2i")}, "開始データファイル作成エラー"},
        {15,
         "kankyou.dat",
         false,
         true,
         52,
         3,
         308,
         {key("1:1s"), key("2:1s")},
         "環境ファイル作成エラー"},
        {16,
         "kyuyo",
         true,
         false,
         26,
         0,
         26,
         {key("1:2i"), key("1:4i"), key("1:6i"), unique("1:8i")},
         "給与明細ファイル作成エラー"},
        {17,
         "Pack.dat",
         false,
         false,
         102,
         0,
         102,
         {key("1:2i"), key("3:10s"), key("23:2i"), key("35:20s"), key("23:2i 1:2i")},
         "容器包装ファイル作成エラー"},
        {18,
         "Recycle.dat",
         false,
         false,
         52,
         0,
         52,
         {unique("1:2i"), key("3:20s")},
         "リサイクル種類ファイル作成エラー"},
        {19,
         "suisub",
         true,
         false,
         42,
         0,
         42,
         {key("1:4i"), unique("1:4i 5:2i"), key("7:2i"), key("7:2i 1:4i")},
         "出納帳サブファイル作成エラー"},
        {20, "Dust1", true, false, 42, 3, 742, {unique("1:4i")}, "ごみの記入１ファイル作成エラー"},
        {21,
         "Dust2",
         true,
         false,
         44,
         0,
         44,
         {key("1:4i"), key("5:2i"), key("1:4i 5:2i"), key("5:2i 1:4i")},
         "ごみの記入２ファイル作成エラー"},
        {23,
         "Credit2.dat",
         false,
         false,
         84,
         0,
         84,
         {unique("1:2i")},
         "クレジット2ファイル作成エラー"},
        {24,
         "Revo",
         true,
         false,
         50,
         0,
         50,
         {key("3:4i"), key("1:2i"), key("1:2i 3:4i"), key("1:2i 3:4i 7:2i"), key("1:2i 9:4i")},
         "リボ払い明細"},
        // The saved aggregation takes the budget file's record length, keys and text.
        {25, "Syukei", true, false, 12, 0, 42, budgetKeys(), "予算ファイル作成エラー"},
        {26,
         "SuiRev",
         true,
         false,
         67,
         0,
         67,
         {key("8:4i"), key("12:2i 8:4i 16:2i"), key("12:2i"), key("12:2i 8:4i")},
         "出納帳リボファイル作成エラー"},
        {27, "Kikan", true, false, 12, 0, 12, {key("1:4b 5:2b")}, "会計期間ファイル作成エラー"},
    };
    // Keyed by file number, since the numbers have gaps (10, 12 and 22 have no entry) and a list
    // index would not match them.
    std::map<int16_t, BtrFileDef> out;
    for (auto& d : defs) out[d.fileNo] = std::move(d);
    return out;
}

// Built on the first call and not changed afterwards, so the pointers FileDefOf hands out stay
// valid while the program runs.
const std::map<int16_t, BtrFileDef>& defs() {
    static const std::map<int16_t, BtrFileDef> d = makeDefs();
    return d;
}

// Low byte first, whatever the machine's own order: 1024 is stored as 0x00, 0x04. The string must
// already reach at + 1.
void putSpec16(std::string& s, std::size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

std::string folderOf(const BtrFileDef& def) {
    return def.inDataFolder ? gDataPath + gKakeiPath : gKakeiboPath;
}

// Steps shared by every creator: the path, the file and key layout, the create call.
int16_t createRaw(const BtrFileDef& def, btr::PosBlock& pos, const std::string& folder,
                  int16_t nendo) {
    // Cleared before each create, so that a nonzero value afterwards speaks of this file and not
    // of an earlier one.
    gBtrExist = 0;
    std::string name = FileNameOf(def, nendo);
    std::string dir = folder;
    SetBtrFileName(name, dir, rt::Field(gBtrFileName.data(), btr::KeyBuf::kKeyBytes));
    std::string layout = BuildFileSpec(def);
    uint32_t len = static_cast<uint32_t>(layout.size());
    gBtrKeyLen = 254;
    // Create takes the layout in the data buffer and the path in the key buffer. Key number -1
    // asks Btrieve to refuse when the file exists, which comes back as kFileExists; without it an
    // existing file would be replaced by an empty one.
    gBtrStat = btr::BTRV(btr::kOpCreate, pos, layout.data(), len, gBtrFileName,
                         static_cast<uint16_t>(gBtrKeyLen), -1);
    return gBtrStat;
}

// Chooses what gBtrStat holds when the file was already there: kFileExists is kept, or replaced by
// kOk. gBtrExist becomes -1 in both cases.
enum class OnExists { KeepStatus, ClearStatus };

// A creator that reports its own failures. stateNo is the file-state entry
// the new file is recorded in: the year-end creates next year's files under a
// number of its own, so that the open year's entry keeps telling the truth.
void createReporting(int16_t fileNo, OnExists onExists, btr::PosBlock& pos,
                     const std::string& folder, int16_t nendo, int16_t stateNo) {
    // Dereferenced without a test, so fileNo must be a number that has a table entry.
    const BtrFileDef& def = *FileDefOf(fileNo);
    createRaw(def, pos, folder, nendo);
    if (gBtrStat == btr::kOk) {
        gFileState[stateNo] = kStateClosed;
    } else if (gBtrStat == btr::kFileExists) {
        gBtrExist = -1;
        if (onExists == OnExists::ClearStatus) gBtrStat = btr::kOk;
    } else if (gBtrStat == btr::kReadOnly) {
        // Nothing was made, so nothing is half written: the write that
        // wanted the file fails and its caller keeps the input.
        ReportFileNotMade(sys::joinPath(folder, FileNameOf(def, nendo)));
    } else {
        SubBtrError(gBtrStat, def.errorText);
    }
}

// A creator that returns its status: 0 when created or existing.
int16_t createReturning(int16_t fileNo, btr::PosBlock& pos, const std::string& folder,
                        int16_t nendo, int16_t stateNo) {
    // Unlike createReporting, failures are left for the caller to report. The value returned
    // equals gBtrStat on each path, and an existing file counts as success with gBtrExist at -1
    // and its file-state entry untouched.
    const BtrFileDef& def = *FileDefOf(fileNo);
    createRaw(def, pos, folder, nendo);
    if (gBtrStat == btr::kOk) {
        gFileState[stateNo] = kStateClosed;
        return btr::kOk;
    }
    if (gBtrStat == btr::kFileExists) {
        gBtrExist = -1;
        gBtrStat = btr::kOk;
        return btr::kOk;
    }
    return gBtrStat;
}

// A position block for the files whose owner has not registered one; the
// create operation does not use it beyond the call.
btr::PosBlock& scratchBlock() {
    static btr::PosBlock pos;
    return pos;
}

// Prefers the owner's registered block; the shared scratch block stands in when there is none.
btr::PosBlock& blockOf(int16_t fileNo) {
    BtrBlockBase* b = FileBlock(fileNo);
    return b != nullptr ? b->PosBlk : scratchBlock();
}

// For the open year in the file's usual folder, with the file's own number as its state entry.
void createOwn(int16_t fileNo, OnExists onExists = OnExists::KeepStatus) {
    createReporting(fileNo, onExists, blockOf(fileNo), folderOf(*FileDefOf(fileNo)), gNendo,
                    fileNo);
}

// Opens a file on its registered block when its owner gave no open routine.
void openGenerically(int16_t fileNo) {
    // Does nothing when the block or the table entry is missing, and gBtrStat then keeps its
    // earlier value.
    BtrBlockBase* blk = FileBlock(fileNo);
    const BtrFileDef* def = FileDefOf(fileNo);
    if (blk == nullptr || def == nullptr) return;
    BtrOpenFile(fileNo, *blk, folderOf(*def), FileNameOf(*def, gNendo), def->openLength,
                "Open　" + def->baseName);
}

// Btrieve wants the owner name in the data buffer and again in the key buffer, so SetFileOwner
// must have filled gBtrFileName and gBtrKeyLen before this runs.
int16_t setOwnerOn(btr::PosBlock& pos) {
    uint32_t len = 6;
    return btr::BTRV(btr::kOpSetOwner, pos, gOwnerName, len, gBtrFileName,
                     static_cast<uint16_t>(gBtrKeyLen), 0);
}

// A file whose owner registered no open block gets its owner name through an
// open of its own, so that a new file is never left without one.
int16_t setOwnerThroughOwnOpen(int16_t fileNo) {
    const BtrFileDef* def = FileDefOf(fileNo);
    if (def == nullptr) return btr::kNotOpen;
    std::string name = FileNameOf(*def, gNendo);
    std::string dir = folderOf(*def);
    // The path goes into a local buffer because gBtrFileName already holds the owner name that
    // setOwnerOn is about to send.
    btr::KeyBuf path;
    SetBtrFileName(name, dir, rt::Field(path.data(), btr::KeyBuf::kKeyBytes));
    btr::PosBlock pos;
    uint32_t len = 5;
    int16_t st = btr::BTRV(btr::kOpOpen, pos, gOwnerName, len, path, 0, 0);
    if (st != btr::kOk) return st;
    // The close below runs even when this call fails, and its own status is dropped so that the
    // caller sees the result of setting the owner.
    st = setOwnerOn(pos);
    len = 0;
    btr::BTRV(btr::kOpClose, pos, nullptr, len, path, 0, 0);
    return st;
}

// Matches the numbers in makeDefs exactly, which is what lets CreateFileByNo use FileDefOf without
// a null test. A new table entry needs its number added here too.
bool creatable(int16_t n) {
    return (n >= 1 && n <= 9) || n == 11 || (n >= 13 && n <= 21) || (n >= 23 && n <= 27);
}

}  // namespace

const BtrFileDef* FileDefOf(int16_t fileNo) {
    auto it = defs().find(fileNo);
    return it == defs().end() ? nullptr : &it->second;
}

// A 16-byte header is followed by 16 bytes for each key segment, not each key. The budget file has
// two keys with five segments in all, so its layout is 16 + 5 * 16 = 96 bytes, while the key count
// in the header is 2.
std::string BuildFileSpec(const BtrFileDef& def) {
    std::string spec(16, '\0');
    putSpec16(spec, 0, def.recordLength);
    putSpec16(spec, 2, 1024);
    putSpec16(spec, 4, static_cast<uint16_t>(def.keys.size()));
    putSpec16(spec, 10, def.fileFlags);
    for (const BtrKeyDef& k : def.keys) {
        for (std::size_t i = 0; i < k.segments.size(); ++i) {
            const BtrSegmentDef& s = k.segments[i];
            // A key that allows duplicates also gets the modifiable bit; a unique key gets
            // neither.
            uint16_t flags = k.duplicates ? 0x0003 : 0x0000;
            // Tells Btrieve that the next segment belongs to the same key, so the last segment
            // must not carry it. For "1:2s 3:6i" the flags are 0x0013 and then 0x0103.
            if (i + 1 < k.segments.size()) flags |= 0x0010;
            if (s.type == 'i') flags |= 0x0100;
            std::string seg(16, '\0');
            putSpec16(seg, 0, s.position);
            putSpec16(seg, 2, s.length);
            putSpec16(seg, 4, flags);
            seg[10] = (s.type == 'i' || s.type == 'b') ? 1 : 0;
            spec += seg;
        }
    }
    return spec;
}

std::string FileNameOf(const BtrFileDef& def, int16_t nendo) {
    return def.perYear ? NendoDatName(def.baseName, nendo) : def.baseName;
}

// The single-file creators only make the file; opening it, setting the owner and, here, adding the
// fixed categories are left to CreateFileByNo.
void CreateHimokuFile() {
    createOwn(kFileHimoku);
}
void CreateKouzaFile() {
    createOwn(kFileKouza);
}
void CreateCreditFile() {
    createOwn(kFileCredit);
}
void CreateBikouFile() {
    createOwn(kFileBikou);
}
void CreateTaniFile() {
    createOwn(kFileTani);
}
void CreateJidouFile() {
    createOwn(kFileJidou);
}
void CreateKyuyoFile() {
    createOwn(kFileKyuyo);
}
void CreateYosanFile() {
    createOwn(kFileYosan);
}
// An existing ledger leaves kOk in gBtrStat, so only gBtrExist tells it from a new one.
void CreateSuitouFile() {
    createOwn(kFileSuitou, OnExists::ClearStatus);
}
void CreateSyukeiFile() {
    createOwn(kFileSyukei);
}
void CreateKankyouFile() {
    createOwn(kFileKankyou);
}
void CreateKyuyoKingakuFile() {
    createOwn(kFileKyuyoKingaku);
}
void CreatePackFile() {
    createOwn(kFilePack);
}
void CreateRecycleFile() {
    createOwn(kFileRecycle);
}
void CreateSuiSubFile() {
    createOwn(kFileSuiSub);
}
void CreateDust1File() {
    createOwn(kFileDust1);
}
void CreateDust2File() {
    createOwn(kFileDust2);
}
void CreateCredit2File() {
    createOwn(kFileCredit2);
}
void CreateKikanFile() {
    createOwn(kFileKikan);
}

// fileNo here is the file-state entry to mark as closed, not the choice of file, so a caller
// making another year's file can pass a different entry.
int16_t CreateBunkatuFile(btr::PosBlock& pos, std::string& folder, int16_t& nendo,
                          int16_t& fileNo) {
    return createReturning(kFileBunkat, pos, folder, nendo, fileNo);
}
int16_t CreateZandakaFile(btr::PosBlock& pos, std::string& folder, int16_t& nendo,
                          int16_t& fileNo) {
    return createReturning(kFileZan, pos, folder, nendo, fileNo);
}
int16_t CreateStartFile(btr::PosBlock& pos, std::string& folder, int16_t& nendo, int16_t& fileNo) {
    return createReturning(kFileStart, pos, folder, nendo, fileNo);
}
// The return value is kOk whatever happened, because failures are reported inside; the outcome has
// to be read from gBtrStat.
int16_t CreateRevoFile(btr::PosBlock& pos, std::string& folder, int16_t& nendo, int16_t& fileNo) {
    createReporting(kFileRevo, OnExists::KeepStatus, pos, folder, nendo, fileNo);
    return btr::kOk;
}
int16_t CreateSuiRevFile(btr::PosBlock& pos, std::string& folder, int16_t& nendo, int16_t& fileNo) {
    createReporting(kFileSuiRev, OnExists::ClearStatus, pos, folder, nendo, fileNo);
    return btr::kOk;
}

// True means the file was already there, or was made, opened and given its owner. False covers a
// number that cannot be created, a failed create, a failed owner call or a failed insert of the
// fixed categories.
bool CreateFileByNo(int16_t& fileNo) {
    const int16_t n = fileNo;
    if (!creatable(n)) return false;
    std::string folder = gKakeiboPath;
    int16_t nendo = gNendo;
    int16_t no = n;
    int16_t made = btr::kOk;
    switch (n) {
        case kFileBunkat:
        case kFileZan:
        case kFileStart: {
            made = n == kFileBunkat ? CreateBunkatuFile(blockOf(n), folder, nendo, no)
                   : n == kFileZan  ? CreateZandakaFile(blockOf(n), folder, nendo, no)
                                    : CreateStartFile(blockOf(n), folder, nendo, no);
            if (made != btr::kOk) SubBtrError(made, FileDefOf(n)->errorText);
            break;
        }
        case kFileRevo:
            CreateRevoFile(blockOf(n), folder, nendo, no);
            made = gBtrStat;
            break;
        case kFileSuiRev:
            CreateSuiRevFile(blockOf(n), folder, nendo, no);
            made = gBtrStat;
            break;
        case kFileSuitou:
            createOwn(n, OnExists::ClearStatus);
            made = gBtrStat;
            break;
        default:
            createOwn(n);
            made = gBtrStat;
            break;
    }
    // Tested before the status, since most creators leave kFileExists in gBtrStat for a file that
    // is already there. Such a file is neither opened nor given an owner here.
    if (gBtrExist != 0) return true;
    // A create the user chose to carry on after (a full disk) made no file:
    // opening and owning it would fail once more and end the program.
    if (made != btr::kOk) {
        gBtrStat = made;
        return false;
    }
    // The open comes before the owner step, so that SetFileOwner can work on the registered block.
    if (FileRoutine open = FileOpenRoutine(n)) {
        open();
    } else {
        openGenerically(n);
    }
    int16_t ownerOf = n;
    SetFileOwner(ownerOf);
    if (gBtrStat != btr::kOk) return false;
    // Reached only for a file just made, so the fixed categories are not inserted a second time
    // into an existing one.
    return n != kFileHimoku || WriteHimokuKotei();
}

void SetFileOwner(int16_t& fileNo) {
    gBtrKeyLen = 6;
    rt::StrToBytes("wirk", rt::Field(gBtrFileName.data(), btr::KeyBuf::kKeyBytes), 4);
    const int16_t n = fileNo;
    // Numbers without a file to own return here with gBtrStat unchanged, though gBtrKeyLen and
    // gBtrFileName have already been overwritten.
    if (n < 1 || n > 27 || n == kFileYokin || n == 22) return;
    BtrBlockBase* blk = FileBlock(n);
    if (blk != nullptr && blk->PosBlk.isOpen()) {
        gBtrStat = setOwnerOn(blk->PosBlk);
    } else {
        gBtrStat = setOwnerThroughOwnOpen(n);
    }
    if (gBtrStat != btr::kOk) SubBtrError(gBtrStat, "家計簿　setowner");
}

// Stops at the first insert that fails and returns false; records inserted before it stay in the
// file.
bool WriteHimokuKotei() {
    struct Builtin {
        const char* name;
        const char* reading;
    };
    // Readings are cut to ten kana, which at two bytes each in code page 932 fill the 20-byte
    // field; that is why some end in mid-word.
    static const Builtin kBuiltins[10] = {
        {"口座預入れ", "こうざあずけいれ"},           {"口座引出し", "こうざひきだし"},
        {"資産口座預入れ", "しさんこうざあずけい"},   {"資産口座引出し", "しさんこうざひきだし"},
        {"口座振替（出金）", "こうざふりかえしゅっ"}, {"口座振替（入金）", "こうざふりかえにゅう"},
        {"クレジット支払", "くれじっとしはらい"},     {"借入金", "かりいれきん"},
        {"借入金返済", "かりいれきんへんさい"},       {"カード借入金", "かーどかりいれきん"},
    };
    BtrBlockBase* blk = FileBlock(kFileHimoku);
    if (blk == nullptr) return false;
    blk->KeyNo = 1;
    for (int i = 0; i < 10; ++i) {
        // Every field the ten categories do not set is zero, so a new file
        // never carries what the shared record held before.
        std::array<uint8_t, 68> rec{};
        rec[0] = 2;  // 口座入出
        rec[1] = 0;  // level 費目
        // The low byte of the number at position 7, part of the unique key "1:2s 3:6i". Running
        // from 1 to 10, it is what keeps the ten records apart in that key, as their other key
        // bytes are equal.
        rec[6] = static_cast<uint8_t>(i + 1);
        rt::StrToBytes(kBuiltins[i].name, rt::Field(rec.data() + 8, 20), 20);
        rt::StrToBytes("", rt::Field(rec.data() + 28, 10), 10);
        rec[38] = 1;  // protected
        rt::StrToBytes(kBuiltins[i].reading, rt::Field(rec.data() + 45, 20), 20);
        uint32_t len = 68;
        if (BtrInsert(kFileHimoku, *blk, rec.data(), len, "費目ファイル Write").failed())
            return false;
    }
    return true;
}

}  // namespace data
