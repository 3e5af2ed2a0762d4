/*
 * Converts account records between text form and the account file's fixed fields, and stores them
 * with a length that depends on the memo. Both writers go through storeWith, which fills the
 * shared gKouzaBlk and its DataLen before it calls the file routine, so whatever that block held
 * before is lost.
 */
#include "accounts/basKouza.h"

#include <algorithm>

#include "data/basBtrv.h"
#include "platform/base/Bytes.h"

namespace accounts {
namespace {

// The 11 bytes after the memo's text go with it: the record manager drops
// them again as trailing blanks.
constexpr int kMemoTail = 11;

template <size_t N>
void putText(const std::string& text, std::array<uint8_t, N>& field) {
    rt::StrToBytes(text, rt::Field(field.data(), N), static_cast<int>(N));
}

template <size_t N>
std::string getText(const std::array<uint8_t, N>& field) {
    return rt::BytesToStr(rt::ConstField(field.data(), N));
}

// The routine takes no arguments: record and length must both be in gKouzaBlk before it runs.
data::WriteResult storeWith(const KouzaRec& rec, data::WriteResult (*routine)()) {
    KouzaToFields(rec, data::gKouzaBlk.Rec);
    data::gKouzaBlk.DataLen = KouzaDataLen(rec.memo);
    return routine();
}

}  // namespace

uint32_t KouzaDataLen(const std::string& memo) {
    // The memo is trimmed and cut to 800 bytes before it is measured. A 10-byte memo gives 136 +
    // 10 + 11 = 157, an empty one 147, and a full one exactly the maximum of 947.
    const int memoBytes =
        std::min(rt::AnsiLenB(rt::AnsiCutB(rt::Trim(memo), kKouzaMemoLen)), kKouzaMemoLen);
    return static_cast<uint32_t>(std::min(kKouzaFixedLen + memoBytes + kMemoTail, kKouzaRecMax));
}

void KouzaToFields(const KouzaRec& rec, data::KouzaRec& fields) {
    fields = data::KouzaRec{};
    fields.kind = rec.kind;
    fields.code = rec.code;
    putText(rec.name, fields.name);
    putText(rec.branch, fields.text24);
    putText(rec.holder, fields.text54);
    putText(rec.number, fields.text84);
    fields.amount = rec.zandaka;
    fields.closed = rec.kaiyaku;
    // Trimmed just as KouzaDataLen trims it; leading blanks left in here would push the memo's end
    // past the stored length.
    putText(rt::Trim(rec.memo), fields.memo);
}

KouzaRec KouzaFromFields(const data::KouzaRec& fields) {
    KouzaRec rec;
    rec.kind = fields.kind;
    rec.code = fields.code;
    rec.name = getText(fields.name);
    rec.branch = getText(fields.text24);
    rec.holder = getText(fields.text54);
    rec.number = getText(fields.text84);
    rec.zandaka = fields.amount;
    rec.kaiyaku = fields.closed;
    rec.memo = getText(fields.memo);
    return rec;
}

data::WriteResult WriteKouzaRec(const KouzaRec& rec) {
    return storeWith(rec, &data::WriteKouza);
}
data::WriteResult UpdateKouzaRec(const KouzaRec& rec) {
    return storeWith(rec, &data::UpdateKouza);
}

}  // namespace accounts
