// Byte layouts of the revolving records. The terms record keeps its fields in
// a different order on file than in memory; only these routines know both.
#include <cstring>

#include "accounts/basRevoFile.h"
#include "data/RecBytes.h"

namespace accounts {

// The one current use record. ReadRevoUses takes a use's fields from it after each successful
// read, so a later read or SetSuiRevLine replaces what it holds.
SuiRevData SuiRevCur;

namespace {

// One field: its offset in the record and the member it mirrors.
template <typename T>
void move(uint8_t* rec, int offset, T& field, bool toMemory) {
    // The member's size picks the width on file: two bytes go as 16 bits, any other size as 32. A
    // one-byte member would therefore spill over its neighbours.
    if constexpr (sizeof(T) == 2) {
        if (toMemory)
            field = data::getI16(rec, offset);
        else
            data::putI16(rec, offset, field);
    } else {
        if (toMemory)
            field = data::getI32(rec, offset);
        else
            data::putI32(rec, offset, field);
    }
}

}  // namespace

void PutKeyI16(RevoKeyBuffer& key, int offset, int16_t value) {
    data::putI16(key.bytes.data(), offset, value);
}
void PutKeyI32(RevoKeyBuffer& key, int offset, int32_t value) {
    data::putI32(key.bytes.data(), offset, value);
}

// Direction 1 unpacks the record into CurRevoTerms; any other value packs it. Packing zeroes the
// record first, so bytes that no field covers are written as 0.
void ChgCredit2Rec(uint8_t* rec, int direction) {
    const bool toMemory = direction == 1;
    RevoTerms& t = CurRevoTerms;
    if (!toMemory) std::memset(rec, 0, kCredit2RecLen);
    move(rec, 0, t.Code, toMemory);
    move(rec, 2, t.Limit, toMemory);
    move(rec, 6, t.Rate, toMemory);
    move(rec, 8, t.ChargInc, toMemory);
    move(rec, 10, t.Payment, toMemory);
    // The tiers lie on file as two runs of five, not as pairs: Upto from 12 and Pay from 32. Tier
    // 3, for example, is at 20 and 40. Element 0 of both arrays is not stored.
    for (int i = 1; i <= 5; ++i) {
        move(rec, 12 + 4 * (i - 1), t.Upto[i], toMemory);
        move(rec, 32 + 4 * (i - 1), t.Pay[i], toMemory);
    }
    move(rec, 52, t.Teiritu, toMemory);
    move(rec, 54, t.ChargLater, toMemory);
}

void ChgRevoRec(uint8_t* rec, RevoLine& line, int direction) {
    const bool toMemory = direction == 1;
    if (!toMemory) std::memset(rec, 0, kRevoRecLen);
    move(rec, 0, line.Code, toMemory);
    move(rec, 2, line.PayDate, toMemory);
    move(rec, 6, line.Kind, toMemory);
    move(rec, 8, line.Reserve, toMemory);
    move(rec, 12, line.Kingaku, toMemory);
    move(rec, 16, line.Zandaka, toMemory);
}

// Kind takes a single byte and is moved by hand, which puts the fields after it at odd offsets.
// Bytes 19 to 32 have no member: they are written as zeros and passed over on reading.
void ChgSuiRevRec(uint8_t* rec, SuiRevData& data, int direction) {
    const bool toMemory = direction == 1;
    if (toMemory) {
        data.Kind = rec[0];
    } else {
        std::memset(rec, 0, kSuiRevRecLen);
        rec[0] = static_cast<uint8_t>(data.Kind);
    }
    move(rec, 1, data.Code3, toMemory);
    move(rec, 3, data.Code2, toMemory);
    move(rec, 5, data.Code1, toMemory);
    move(rec, 7, data.Date, toMemory);
    move(rec, 11, data.Card, toMemory);
    move(rec, 15, data.Seq, toMemory);
    move(rec, 33, data.Kingaku, toMemory);
}

// Hands out a copy, so changes to it reach CurRevoTerms only through SetCredit2Vars.
void GetCredit2Vars(RevoTerms& terms) {
    terms = CurRevoTerms;
}
void SetCredit2Vars(const RevoTerms& terms) {
    CurRevoTerms = terms;
}

}  // namespace accounts
