#include "accounts/basKouza.h"

#include <algorithm>

#include "platform/base/Bytes.h"

namespace accounts {
namespace {

// Offsets of the account record.
constexpr int kKind = 0;
constexpr int kCode = 2;
constexpr int kName = 4;
constexpr int kBranch = 24;
constexpr int kHolder = 54;
constexpr int kNumber = 84;
constexpr int kZandaka = 104;
constexpr int kKaiyaku = 108;
constexpr int kMemo = 136;
constexpr int kTextLen = 20;
// The 11 bytes after the memo's text go with it: the record manager drops
// them again as trailing blanks.
constexpr int kMemoTail = 11;

rt::Field at(KouzaBuf& buf, int offset, int length) {
    return rt::Field(buf.data() + offset, static_cast<size_t>(length));
}

rt::ConstField at(const KouzaBuf& buf, int offset, int length) {
    return rt::ConstField(buf.data() + offset, static_cast<size_t>(length));
}

}  // namespace

uint32_t PackKouza(const KouzaRec& rec, KouzaBuf& buf) {
    buf.fill(0);
    rt::putInt16LE(at(buf, kKind, 2), rec.kind);
    rt::putInt16LE(at(buf, kCode, 2), rec.code);
    rt::StrToBytes(rec.name, at(buf, kName, kTextLen), kTextLen);
    rt::StrToBytes(rec.branch, at(buf, kBranch, kTextLen), kTextLen);
    rt::StrToBytes(rec.holder, at(buf, kHolder, kTextLen), kTextLen);
    rt::StrToBytes(rec.number, at(buf, kNumber, kTextLen), kTextLen);
    rt::putInt32LE(at(buf, kZandaka, 4), rec.zandaka);
    rt::putInt16LE(at(buf, kKaiyaku, 2), rec.kaiyaku);
    const std::string memo = rt::Trim(rec.memo);
    rt::StrToBytes(memo, at(buf, kMemo, kKouzaMemoLen), kKouzaMemoLen);
    const int memoBytes = std::min(rt::AnsiLenB(memo), kKouzaMemoLen);
    return static_cast<uint32_t>(std::min(kMemo + memoBytes + kMemoTail, kKouzaRecMax));
}

KouzaRec UnpackKouza(const KouzaBuf& buf, uint32_t length) {
    KouzaRec rec;
    rec.kind = rt::getInt16LE(at(buf, kKind, 2));
    rec.code = rt::getInt16LE(at(buf, kCode, 2));
    rec.name = rt::BytesToStr(at(buf, kName, kTextLen));
    rec.branch = rt::BytesToStr(at(buf, kBranch, kTextLen));
    rec.holder = rt::BytesToStr(at(buf, kHolder, kTextLen));
    rec.number = rt::BytesToStr(at(buf, kNumber, kTextLen));
    rec.zandaka = rt::getInt32LE(at(buf, kZandaka, 4));
    rec.kaiyaku = rt::getInt16LE(at(buf, kKaiyaku, 2));
    const int end = std::min<int>(static_cast<int>(length), kMemo + kKouzaMemoLen);
    if (end > kMemo) rec.memo = rt::RTrim(rt::BytesToStr(at(buf, kMemo, end - kMemo)));
    return rec;
}

}  // namespace accounts
