#pragma once
// The per-file routines of the ledger's own files: accounts, cards, remarks,
// units, automatic entries, salary set-up, and the per-year budget, ledger,
// instalment, opening-balance, start and salary-amount files, and the ledger
// registry. Each routine takes no arguments unless noted, leaves its status
// in gBtrStat and reports unexpected statuses through SubBtrError.
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "data/basBtrv.h"

namespace data {

// ---- Field variables of the field files (texts are code page 932 bytes) -------

struct KouzaRec {      // "Kouza.dat", variable length, at most 947 bytes
    int16_t kind = 0;  // key 0
    int16_t code = 0;  // key 1
    std::array<uint8_t, 20> name{};
    std::array<uint8_t, 20> text24{};
    std::array<uint8_t, 20> text54{};
    std::array<uint8_t, 20> text84{};
    int32_t amount = 0;
    int16_t closed = 0;
    std::array<uint8_t, 800> memo{};
};

struct CreditRec {     // "Credit.dat", 60 bytes
    int16_t code = 0;  // key 0
    std::array<uint8_t, 20> name{};
    int16_t kouza = 0;  // debit account
    int16_t payDay = 0;
    int16_t payMonth = 0;  // 1 same month, 2 next, 3 the month after
    int16_t simeDay = 0;   // closing day
    int16_t revoFlg = 0;
    int16_t kaiyakuFlg = 0;  // 1 = cancelled
};

struct BikouRec {  // "Bikou.dat", 32 bytes
    int16_t code = 0;
    std::array<uint8_t, 30> text{};
};

struct TaniRec {  // "Tani.dat", 12 bytes
    int16_t code = 0;
    std::array<uint8_t, 10> text{};
};

// "Jidou.dat", 73 bytes. The one-byte fields at 0, 39 and 40 are held in
// 16-bit variables and stored as one byte.
struct JidouRec {
    int16_t b0 = 0;
    int16_t w1 = 0, w3 = 0, w5 = 0, w7 = 0;
    int32_t d9 = 0;
    int16_t code = 0;  // offset 13, key 0
    int32_t d17 = 0;
    std::array<uint8_t, 10> unit{};
    int32_t d31 = 0;
    int16_t b39 = 0;  // key 1
    int16_t b40 = 0;
    int16_t pairCode = 0;  // offset 41
    std::array<uint8_t, 30> bikou{};
};

inline constexpr uint32_t kKouzaRecLen = 947;
inline constexpr uint32_t kCreditRecLen = 60;
inline constexpr uint32_t kBikouRecLen = 32;
inline constexpr uint32_t kTaniRecLen = 12;
inline constexpr uint32_t kJidouRecLen = 73;
inline constexpr uint32_t kKyuyoRecLen = 26;
inline constexpr uint32_t kYosanRecLen = 12;
inline constexpr uint32_t kSuitouRecLen = 79;
inline constexpr uint32_t kBunkatRecLen = 27;

// Offsets in BunkatRec ("Bunkat<yy>.dat"), one record per instalment. Key 3
// is (use date, use sequence, instalment number), unique; key 6 is (use date,
// use sequence); key 7 is the due date.
namespace bunkat_rec {
inline constexpr int kKind = 0;  // one byte
inline constexpr int kCode3 = 1;
inline constexpr int kCode2 = 3;
inline constexpr int kCode1 = 5;
inline constexpr int kCard = 7;
inline constexpr int kUseDate = 9;
inline constexpr int kUseSeqNo = 13;
inline constexpr int kDueDate = 15;
inline constexpr int kAmount = 19;
inline constexpr int kNo = 23;  // 1 for the first instalment
inline constexpr int kCount = 25;
}  // namespace bunkat_rec

using BunkatBuf = std::array<uint8_t, kBunkatRecLen>;

// An instalment record with its fields unpacked.
struct BunkatRec {
    int16_t kind = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int16_t card = 0;
    int32_t useDate = 0;  // the purchase's line in the ledger
    int16_t useSeqNo = 0;
    int32_t dueDate = 0;
    int32_t amount = 0;
    int16_t no = 0;
    int16_t count = 0;
};
BunkatRec UnpackBunkat(const BunkatBuf& buf);
// Fills the whole buffer: fields, and zero elsewhere.
void PackBunkat(const BunkatRec& rec, BunkatBuf& buf);

inline constexpr uint32_t kZanRecLen = 14;
inline constexpr uint32_t kStartRecLen = 8;
inline constexpr uint32_t kKankyouRecLen = 308;

using KyuyoBuf = std::array<uint8_t, kKyuyoRecLen>;  // KyuyoRec and KyuyoKingakuRec

// Offsets in KyuyoRec ("Kyuyo.dat", the salary set-up). Key 0 is the record
// kind; key 1 is (record kind, name code). Texts are 20 bytes of code page
// 932 padded with blanks.
namespace kyuyo_rec {
inline constexpr int kKind = 0;  // 0 salary name, 1 slip row, 2 slip-kind name
inline constexpr int kNameCode = 2;
inline constexpr int kTextLen = 20;
// Kind 0: the earner.
inline constexpr int kPayKouza = 4;  // account the pay goes to, 0 = cash
inline constexpr int kName = 6;
// Kind 1: one row of a slip layout.
inline constexpr int kItemType = 4;  // one byte: 0 income, 1 deduction, 2 bank deposit
inline constexpr int kCode3 = 5;
inline constexpr int kCode2 = 7;
inline constexpr int kCode1 = 9;
inline constexpr int kItemKouza = 11;
inline constexpr int kItemNo = 13;
inline constexpr int kSlipKind = 15;
// Kind 2: the name of one slip kind.
inline constexpr int kSubNo = 4;
inline constexpr int kSubName = 6;
}  // namespace kyuyo_rec

// ---- Blocks -----------------------------------------------------------------

extern BtrFileBlock<KouzaRec> gKouzaBlk;
extern BtrFileBlock<CreditRec> gCreditBlk;
extern BtrFileBlock<BikouRec> gBikouBlk;
extern BtrFileBlock<TaniRec> gTaniBlk;
extern BtrFileBlock<JidouRec> gJidouBlk;
extern BtrFileBlock<KyuyoBuf> gKyuyoBlk;
extern BtrFileBlock<std::array<uint8_t, kYosanRecLen>> gYosanBlk;
extern BtrFileBlock<std::array<uint8_t, kSuitouRecLen>> gSuitouBlk;
extern BtrFileBlock<BunkatBuf> gBunkatBlk;
extern BtrFileBlock<std::array<uint8_t, kZanRecLen>> gZanBlk;
extern BtrFileBlock<std::array<uint8_t, kStartRecLen>> gStartBlk;
extern BtrFileBlock<std::array<uint8_t, kKankyouRecLen>> gKankyouBlk;
extern BtrFileBlock<KyuyoBuf> gKyuyoKinBlk;

// ---- Routines -----------------------------------------------------------------

void OpenKouza();
void CloseKouza();
void ReadFstKouza();
void ReadEqKouza();
void ReadLstKouza();
void ReadNxtKouza();
WriteResult WriteKouza();
WriteResult UpdateKouza();

void OpenCredit();
void CloseCredit();
void ReadFstCredit();
void ReadEqCredit();
void ReadLstCredit();
void ReadNxtCredit();
WriteResult WriteCredit();
WriteResult UpdateCredit();

void OpenBikou();
void CloseBikou();
void ReadFstBikou();
void ReadEqBikou();
void ReadLstBikou();
void ReadNxtBikou();
WriteResult WriteBikou();
WriteResult UpdateBikou();
WriteResult DeleteBikou();

void OpenTani();
void CloseTani();
void ReadFstTani();
void ReadEqTani();
void ReadLstTani();
void ReadNxtTani();
WriteResult WriteTani();
WriteResult UpdateTani();
WriteResult DeleteTani();

void OpenJidou();
void CloseJidou();
void ReadFstJidou();
void ReadEqJidou();
void ReadLstJidou();
void ReadNxtJidou();
WriteResult WriteJidou();
WriteResult UpdateJidou();
WriteResult DeleteJidou();

void OpenKyuyo();
void CloseKyuyo();
void ReadEqKyuyo(KyuyoBuf& rec);
void ReadGeKyuyo(KyuyoBuf& rec);
void ReadLtKyuyo(KyuyoBuf& rec);
void ReadNxtKyuyo(KyuyoBuf& rec);
WriteResult WriteKyuyo(KyuyoBuf& rec);
WriteResult UpdateKyuyo(KyuyoBuf& rec);
WriteResult DeleteKyuyo();

// The budget file's open belongs to the budget view.
void CloseYosan();
void ReadEqYosan();
void ReadGeYosan();
void ReadNxtYosan();
struct YosanLine {  // the fields of a budget line that the budget record stores
    int16_t kind = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int32_t amount = 0;
};
WriteResult WriteYosan(int16_t month, const YosanLine& line);
WriteResult DeleteYosan();

void OpenSuitou();
void CloseSuitou();
void ReadEqSuitou();
void ReadGeSuitou();
void ReadLtSuitou();
void ReadNxtSuitou();
// ReadNxtSuitou again and again while visit answers true for the record read
// (its kSuitouRecLen bytes), each record taken where the record manager read
// it (see btr::walkNext): a walk that only looks at the records, a month's
// thousands of lines, saves each step's copies. gSuitouBlk and gBtrStat end
// as the steps one by one would have left them, on the record visit declined.
void WalkNxtSuitou(btr::RecordVisitor visit, void* context);
template <class Visit>
void WalkNxtSuitou(Visit&& visit) {
    WalkNxtSuitou(VisitRecord<std::remove_reference_t<Visit>>, VisitContext(visit));
}
// WalkNxtSuitou with each record's id (see btr::walkNextWithIds).
void WalkNxtSuitouWithIds(btr::IdRecordVisitor visit, void* context);
template <class Visit>
void WalkNxtSuitouWithIds(Visit&& visit) {
    WalkNxtSuitouWithIds(
        [](void* v, int64_t id, const uint8_t* record, std::size_t) {
            return static_cast<bool>(
                (*static_cast<std::remove_reference_t<Visit>*>(v))(id, record));
        },
        VisitContext(visit));
}
// Every line of the open year once, in the order the ledger file stores them,
// for a sum over most of the year (see BtrWalkStored): visit(record) sees
// kSuitouRecLen bytes and answers false to stop. No key's order, and every
// line whatever its flags: the caller filters as the key it replaces would.
// gSuitouBlk (record, key, position) is left alone; gBtrStat ends kOk, or
// with the failure's status after its report.
void WalkStoredSuitou(btr::RecordVisitor visit, void* context);
template <class Visit>
void WalkStoredSuitou(Visit&& visit) {
    WalkStoredSuitou(VisitRecord<std::remove_reference_t<Visit>>, VisitContext(visit));
}
// The ids of the ledger's lines whose value of key keyNo lies from low to
// high, in the key's order (see btr::keyIds); false when they could not be
// read. gSuitouBlk and gBtrStat are left as they were.
bool SuitouKeyIds(int16_t keyNo, const btr::KeyBuf& low, const btr::KeyBuf& high,
                  std::vector<int64_t>& ids);
void ReadPrevSuitou();
// Inserts gSuitouBlk.Rec as it stands (WriteSuitou packs a line into it first).
WriteResult WriteSuitouRec();
WriteResult DeleteSuitou();

void OpenBunkatu();
void CloseBunkatu();
void ReadEqBunkatu();
void ReadGeBunkatu();
void ReadLtBunkatu();
void ReadNxtBunkatu();
WriteResult WriteBunkatu();
WriteResult UpdateBunkatu();
WriteResult DeleteBunkatu();

void OpenZandaka();
void CloseZandaka();
void ReadEqZandaka();
WriteResult WriteZandaka();
WriteResult UpdateZandaka();

void OpenStart();
void CloseStart();
void ReadEqStart();
WriteResult WriteStart();
WriteResult UpdateStart();

void OpenKankyou();
void CloseKankyou();
// Keeps the registry open across a run of reads that each open and close it,
// so that the run opens it once: while a hold lasts, CloseKankyou leaves an
// open registry open, and the end of the last hold closes it. A hold ends
// before the registry is read again after a wait for the user: another
// program may replace the file meanwhile, and the opening kept would still
// read the one it replaced.
class KankyouHold {
  public:
    KankyouHold();
    ~KankyouHold();
    KankyouHold(const KankyouHold&) = delete;
    KankyouHold& operator=(const KankyouHold&) = delete;
    // Ends the hold before its scope does.
    void release();

  private:
    bool held_ = true;
};
void ReadFstKankyou();
void ReadEqKankyou();
void ReadLstKankyou();
void ReadGeKankyou();
void ReadNxtKankyou();
WriteResult WriteKankyou();
WriteResult UpdateKankyou();
WriteResult DeleteKankyou();

void OpenKyuyoKingaku();
void CloseKyuyoKingaku();
void ReadEqKyuyoKingaku(KyuyoBuf& rec);
void ReadNxtKyuyoKingaku(KyuyoBuf& rec);
WriteResult WriteKyuyoKingaku(KyuyoBuf& rec);
WriteResult UpdateKyuyoKingaku(KyuyoBuf& rec);
WriteResult DeleteKyuyoKingaku();

// The tax-inclusive amount with the tax percent gTaxRate: rounded half up,
// capped at 999999999; amount receives the result, which is also returned as text.
std::string FncZeikomi(double& amount);
extern int16_t gTaxRate;  // consumption-tax percent of the open ledger

}  // namespace data
