#pragma once
// The engine's walks over the ledger and instalment files: the fields it reads
// from their records, keyed positioning, and the card and purchase-line
// checks of the instalment passes.
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace aggregation::scan {

struct LedgerLine {
    int16_t kind = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int32_t date = 0;
    int16_t cardCode = 0;
    int16_t kouzaCode = 0;
    int16_t seqNo = 0;
    int16_t sourceCode = 0;
    int32_t amount = 0;
    int16_t cashFlg = 0;
    int16_t kouzaFlg = 0;
    int16_t kyuyoFlg = 0;
};

struct Instalment {
    int16_t kind = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int16_t cardCode = 0;
    int32_t useDate = 0;
    int16_t useSeqNo = 0;
    int32_t dueDate = 0;
    int32_t amount = 0;
};

// A key value built segment by segment: one-byte, 16-bit and 32-bit parts.
class KeyValue {
  public:
    KeyValue& byte(int value);
    KeyValue& i16(int value);
    KeyValue& i32(int32_t value);
    const uint8_t* data() const { return bytes_; }
    int size() const { return size_; }

  private:
    uint8_t bytes_[32] = {};
    int size_ = 0;
};

// The fields of a ledger record as the walks below read them.
LedgerLine ledgerLineOf(const uint8_t* record);

// Positions the ledger file at the first line at or after key; true when a
// line was read. ledgerNext reads the following one.
bool ledgerFirst(int16_t keyNo, const KeyValue& key, LedgerLine& line);
bool ledgerNext(LedgerLine& line);
// ledgerNext again and again while take answers true for the line read, each
// line taken where the record manager read it: a walk that only sums its
// lines saves each step's copies. Answers as the step that ended it would,
// line then holding the line take declined.
using LineVisitor = bool (*)(void* context, const LedgerLine& line);
bool ledgerWalk(LedgerLine& line, LineVisitor take, void* context);
template <class Take>
bool ledgerWalk(LedgerLine& line, Take&& take) {
    struct Walk {
        std::remove_reference_t<Take>& take;
    } walk{take};
    return ledgerWalk(
        line,
        [](void* w, const LedgerLine& l) {
            return static_cast<bool>(static_cast<Walk*>(w)->take(l));
        },
        &walk);
}

bool instalmentFirst(int16_t keyNo, const KeyValue& key, Instalment& rec);
bool instalmentNext(Instalment& rec);

// The first bank business day on or after the due date.
int32_t debitDay(int32_t dueDate);

// The card is in the card register.
bool cardOnFile(int16_t cardCode);

// The purchase line of the instalment is still in the ledger under the same
// kind, codes and card (it then counts through the ledger pass).
bool purchaseLineCounted(const Instalment& rec);

}  // namespace aggregation::scan
