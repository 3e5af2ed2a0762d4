#pragma once
// The environmental record files of a ledger and their routines: the
// packaging-kind master with the environmental settings ("Pack.dat"), the
// recycle kinds ("Recycle.dat"), the daily garbage diary ("Dust1<yy>.dat"),
// the daily garbage per packaging kind ("Dust2<yy>.dat") and the companion
// records of the ledger lines ("SuiSub<yy>.dat").
//
// Each file has one cursor, one key buffer (the key value, then the key
// number in bytes 254-255) and, for all but the companion file, the fields of
// the current record. A caller fills the key buffer, calls a positioning read,
// tests gBtrStat and the fields, and goes on with the next-read. Every routine
// leaves its status in data::gBtrStat; unexpected statuses end the program
// through data::SubBtrError.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "data/basSuitou.h"
#include "data/basSuitouFile.h"
#include "platform/records/RecordManager.h"

namespace environment {

// ---- Key buffers ----------------------------------------------------------------
extern btr::KeyBuf& gPackKey;
extern btr::KeyBuf& gRecycleKey;
using data::gSuiSubKey;
extern btr::KeyBuf& gDust1Key;
extern btr::KeyBuf& gDust2Key;

// ---- "Pack.dat" fields (102-byte PackRec) -----------------------------------------
inline constexpr int16_t kPackKind = 0;        // packaging kind
inline constexpr int16_t kPackRawSetting = 1;  // raw-garbage setting (codes 1-3)
inline constexpr int16_t kPackPurchase = 2;    // purchase item
extern int16_t gPackCode;
extern std::string gPackName;
inline constexpr int kPackNameBytes = 20;
extern int16_t gPackType;
extern std::string gPackTani;     // 10 bytes
extern std::string gPackRecycle;  // 20 bytes
extern float gPackCO2;
extern float gPackNOx;
extern int16_t gPackCode1;
extern int16_t gPackCode2;
extern int16_t gPackCode3;
extern float gPackWeight;  // kilograms; stored as whole grams
// Where the numeric fields lie in the record: the converters below use them,
// and so do readers that take them from many records without unpacking the
// texts.
namespace pack_rec {
inline constexpr int kCode = 0;
inline constexpr int kType = 22;
inline constexpr int kCO2 = 54;
inline constexpr int kNOx = 58;
inline constexpr int kGrams = 68;
}  // namespace pack_rec

// ---- "Recycle.dat" fields (52-byte RecycleRec) ----------------------------------------
extern int16_t gRecycleCode;
extern std::string gRecycleName;
inline constexpr int kRecycleNameBytes = 20;

// ---- "Dust1<yy>.dat" fields (42 + 70 n bytes) ------------------------------------------
inline constexpr int kDust1MaxItems = 10;
inline constexpr int kDust1FixedLen = 42;
inline constexpr int kDust1ItemLen = 70;
inline constexpr uint32_t kDust1MaxLen = 742;
struct Dust1Item {
    std::string name;    // 30 bytes
    std::string remark;  // 40 bytes
};
extern int32_t gDust1Date;
extern int16_t gDust1Small;
extern int16_t gDust1Medium;
extern int16_t gDust1Large;
extern int16_t gDust1Count;
extern std::array<Dust1Item, kDust1MaxItems> gDust1Items;
extern uint32_t gDust1Len;  // set to 42 + 70 n by the writer before an insert or update
// Where the day's fixed fields lie in the record (see pack_rec).
namespace dust1_rec {
inline constexpr int kDate = 0;
inline constexpr int kSmall = 4;
inline constexpr int kMedium = 6;
inline constexpr int kLarge = 8;
}  // namespace dust1_rec

// ---- "Dust2<yy>.dat" fields (44-byte Dust2Rec) -------------------------------------------
inline constexpr uint32_t kDust2Len = 44;
extern int32_t gDust2Date;
extern int16_t gDust2PackCode;
extern int32_t gDust2Recycle;
extern int32_t gDust2Discard;
// Where the fields lie in the record (see pack_rec).
namespace dust2_rec {
inline constexpr int kDate = 0;
inline constexpr int kPackCode = 4;
inline constexpr int kRecycle = 6;
inline constexpr int kDiscard = 10;
}  // namespace dust2_rec

// ---- Converters: mode 1 record -> fields, 2 fields -> record, other nothing ----------------
void ChgPackRec(uint8_t* rec, int16_t mode);     // 102 bytes
void ChgRecycleRec(uint8_t* rec, int16_t mode);  // 52 bytes
void ChgDust1Rec(uint8_t* rec, int16_t mode);    // 742 bytes
void ChgDust2Rec(uint8_t* rec, int16_t mode);    // 44 bytes

// ---- Routines ---------------------------------------------------------------------------
// Makes the five files known to the access layer, so that the ledger's opening
// and closing reach them; called once at the program's start.
void RegisterEnvironmentFiles();

void OpenPack();
void ClosePack();
void ReadEqPack();
void ReadGePack();
void ReadLtPack();
void ReadNxtPack();
data::WriteResult WritePack();
data::WriteResult UpdatePack();
data::WriteResult DeletePack();

void OpenRecycle();
void CloseRecycle();
void ReadEqRecycle();
void ReadFstRecycle();
void ReadLstRecycle();
void ReadNxtRecycle();
data::WriteResult WriteRecycle();
data::WriteResult UpdateRecycle();
data::WriteResult DeleteRecycle();

// The companion file of the ledger lines is the ledger's own (data/).
using data::CloseSuiSub;
using data::DeleteSuiSub;
using data::OpenSuiSub;
using data::ReadEqSuiSub;
using data::ReadGeSuiSub;
using data::ReadNxtSuiSub;
using data::UpdateSuiSub;
using data::WriteSuiSub;

void OpenDust1();
void CloseDust1();
void ReadEqDust1();
void ReadGeDust1();
void ReadNxtDust1();
// Every day of the open year once, in the order the file stores them, for a
// sum over most of the year (see data::BtrWalkStored): visit(record) sees at
// least the kDust1FixedLen bytes of the day's fixed fields (the items past
// them are the stored record's own, not padded) and answers false to stop.
// The fields, the key and the position stay as they were.
void WalkStoredDust1(btr::RecordVisitor visit, void* context);
template <class Visit>
void WalkStoredDust1(Visit&& visit) {
    WalkStoredDust1(data::VisitRecord<std::remove_reference_t<Visit>>, data::VisitContext(visit));
}
data::WriteResult WriteDust1();
data::WriteResult UpdateDust1();
data::WriteResult DeleteDust1();

void OpenDust2();
void CloseDust2();
void ReadEqDust2();
void ReadGeDust2();
void ReadNxtDust2();
// Every disposal of the open year once, in the order the file stores them,
// for a sum over most of the year (see data::BtrWalkStored): visit(record)
// sees a record of kDust2Len bytes and answers false to stop. The fields,
// the key and the position stay as they were.
void WalkStoredDust2(btr::RecordVisitor visit, void* context);
template <class Visit>
void WalkStoredDust2(Visit&& visit) {
    WalkStoredDust2(data::VisitRecord<std::remove_reference_t<Visit>>, data::VisitContext(visit));
}
data::WriteResult WriteDust2();
data::WriteResult UpdateDust2();
data::WriteResult DeleteDust2();

}  // namespace environment
