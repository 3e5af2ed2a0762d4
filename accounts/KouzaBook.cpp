/*
 * Reads and writes accounts and their opening balances through the shared record blocks gKouzaBlk
 * and gZanBlk, with gBtrStat telling how the last access went. Adding and changing turn the typed
 * boxes into a record, then store record and balance inside inOneTransaction; closing rewrites the
 * account record alone. Only when the transaction has been kept does UpdateKouzaTbl bring the
 * table in memory into line. Since each read overwrites the shared block, a record has to be
 * copied out or used before the next read.
 */
#include "accounts/KouzaBook.h"

#include <array>
#include <charconv>

#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/records/RecordManager.h"
#include "shell/basModalShow.h"

namespace accounts {

namespace {

constexpr const char* kNotKept = "口座を登録できませんでした。変更内容は保存されていません。";

KouzaRec currentRecord() {
    return KouzaFromFields(data::gKouzaBlk.Rec);
}

// The opening balance of the code: rewritten when the year has one, else added.
bool storeBalance(int16_t code, int32_t amount) {
    data::SetCodeKey(data::gZanBlk, 0, code);
    data::ReadEqZandaka();
    if (data::gBtrStat == btr::kOk) {
        // Packed over the record just read, so bytes that PackZan does not set keep their stored
        // values.
        data::PackZan(code, amount, data::gZanBlk.Rec);
        return !data::UpdateZandaka().failed();
    }
    // A new record starts from zeros, or leftovers of an earlier read in the shared buffer would
    // go into the file.
    data::gZanBlk.Rec.fill(0);
    data::PackZan(code, amount, data::gZanBlk.Rec);
    data::SetCodeKey(data::gZanBlk, 0, code);
    return !data::WriteZandaka().failed();
}

// Runs the writes as one transaction: all of them are kept or none. A status
// the access layer lets pass quietly (a duplicate key) is reported here; any
// other has been through the fatal path already.
template <class Writes>
bool inOneTransaction(Writes writes) {
    // Set up before the writes so that it covers them all; kNotKept is shown only if no error box
    // has come up since.
    const data::ErrorBoxWatch boxes;
    const bool own = btr::beginTransaction() == btr::kOk;
    bool ok = writes();
    // Only a transaction begun here is ended or aborted here; one that was already open is left to
    // its owner.
    if (own) {
        if (ok) {
            ok = btr::endTransaction() == btr::kOk;
        } else if (btr::inTransaction()) {
            btr::abortTransaction();
        }
    }
    if (!ok && !boxes.told()) shell::FncMsgBox(kNotKept, 48, "");
    return ok;
}

// Sends the name through a field of kKouzaTextLen bytes and decodes the whole field, so a shorter
// name comes back with its padding and a table entry has the full field width.
std::string paddedName(const std::string& name) {
    std::array<uint8_t, kKouzaTextLen> bytes{};
    rt::StrToBytes(name, rt::Field(bytes.data(), bytes.size()), kKouzaTextLen);
    return rt::fromCp932Lenient(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

std::vector<KouzaListEntry> ReadKouzaList(int16_t kind, bool withClosed) {
    std::vector<KouzaListEntry> open;
    std::vector<KouzaListEntry> closed;
    data::SetCodeKey(data::gKouzaBlk, 0, kind);
    // Starts at the first account of the kind and reads on along key 0 until the kind changes.
    // Closed accounts are gathered apart, so one pass is enough to put them last.
    for (data::ReadEqKouza(); data::gBtrStat == btr::kOk && data::gKouzaBlk.Rec.kind == kind;
         data::ReadNxtKouza()) {
        const KouzaRec rec = currentRecord();
        if (rec.kaiyaku == 0) {
            open.push_back({rec.name, rec.code});
        } else {
            closed.push_back({kKaiyakuPrefix + rec.name, rec.code});
        }
    }
    // The loop normally ends on a not-found or end-of-file status, which should not linger in the
    // shared gBtrStat.
    data::gBtrStat = btr::kOk;
    if (withClosed) open.insert(open.end(), closed.begin(), closed.end());
    return open;
}

// Looks up by key 1, the code. On success the record also stays current in gKouzaBlk, which
// KaiyakuKouza relies on; on failure rec is left untouched.
bool ReadKouzaByCode(int16_t code, KouzaRec& rec) {
    data::SetCodeKey(data::gKouzaBlk, 1, code);
    data::ReadEqKouza();
    if (data::gBtrStat != btr::kOk) return false;
    rec = currentRecord();
    return true;
}

bool ReadOpeningBalance(int16_t code, int32_t& amount) {
    data::SetCodeKey(data::gZanBlk, 0, code);
    data::ReadEqZandaka();
    if (data::gBtrStat != btr::kOk) return false;
    amount = data::ZanBalance(data::gZanBlk.Rec);
    return true;
}

// The whole trimmed text must be a number: "1200" gives 1200, while "12a", "1,200" and a value
// beyond 32 bits give 0.
int32_t KouzaBalanceOf(const std::string& text) {
    const std::string t = rt::Trim(text);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size() ? value : 0;
}

KouzaRec KouzaFromInput(int16_t kind, int16_t code, const KouzaInput& in) {
    KouzaRec rec;
    rec.kind = kind;
    rec.code = code;
    // The text lengths are limits in bytes, not characters, so the cut is made by bytes.
    rec.name = rt::AnsiCutB(rt::Trim(in.name), kKouzaTextLen);
    rec.branch = rt::AnsiCutB(rt::Trim(in.branch), kKouzaTextLen);
    rec.holder = rt::AnsiCutB(rt::Trim(in.holder), kKouzaTextLen);
    rec.number = rt::AnsiCutB(rt::Trim(in.number), kKouzaTextLen);
    rec.zandaka = KouzaBalanceOf(in.balance);
    // The record always comes out as open; ChangeKouza turns closed accounts away before it gets
    // here, so no closing is undone.
    rec.kaiyaku = 0;
    rec.memo = rt::AnsiCutB(rt::Trim(in.memo), kKouzaMemoLen);
    return rec;
}

KouzaResult AddKouza(int16_t kind, const KouzaInput& in, int16_t& code) {
    data::gKouzaBlk.KeyNo = 1;
    data::ReadLstKouza();
    if (data::gBtrStat == btr::kOk) {
        // Codes are 16-bit and never reused: past the last one there is none.
        if (data::gKouzaBlk.Rec.code >= kKouzaCodeMax) return KouzaResult::Full;
        // Key 1 runs by code, so the last record has the highest one: after 41 comes 42, even if
        // lower codes are free.
        code = static_cast<int16_t>(data::gKouzaBlk.Rec.code + 1);
    } else {
        code = 1;
    }
    const KouzaRec rec = KouzaFromInput(kind, code, in);
    const bool stored = inOneTransaction(
        [&] { return !WriteKouzaRec(rec).failed() && storeBalance(rec.code, rec.zandaka); });
    if (!stored) return KouzaResult::Failed;
    // Done only after the transaction is kept, so a failed add leaves no entry in the table.
    UpdateKouzaTbl(kTblAdded, kind, rec.name, rec.code, rec.zandaka);
    return KouzaResult::Done;
}

KouzaResult ChangeKouza(int16_t kind, int16_t code, const KouzaInput& in) {
    KouzaRec onFile;
    if (!ReadKouzaByCode(code, onFile)) return KouzaResult::Missing;
    if (onFile.kaiyaku != 0) return KouzaResult::Closed;
    const KouzaRec rec = KouzaFromInput(kind, code, in);
    const bool stored = inOneTransaction(
        [&] { return !UpdateKouzaRec(rec).failed() && storeBalance(rec.code, rec.zandaka); });
    if (!stored) return KouzaResult::Failed;
    UpdateKouzaTbl(kTblChanged, kind, rec.name, rec.code, rec.zandaka);
    return KouzaResult::Done;
}

KouzaResult KaiyakuKouza(int16_t code) {
    KouzaRec onFile;
    if (!ReadKouzaByCode(code, onFile)) return KouzaResult::Missing;
    if (onFile.kaiyaku != 0) return KouzaResult::Closed;
    // The record goes back as read but for its flag, the memo included.
    const bool stored = inOneTransaction([&] {
        // Sets the flag in the buffer that ReadKouzaByCode filled, so no other read of this block
        // may come between.
        data::gKouzaBlk.Rec.closed = 1;
        // The record's length depends on its memo, so it is set again from the memo just read.
        data::gKouzaBlk.DataLen = KouzaDataLen(onFile.memo);
        return !data::UpdateKouza().failed();
    });
    if (!stored) return KouzaResult::Failed;
    UpdateKouzaTbl(kTblClosed, onFile.kind, onFile.name, code, onFile.zandaka);
    return KouzaResult::Done;
}

void UpdateKouzaTbl(int16_t action, int16_t kind, const std::string& name, int16_t code,
                    int32_t zandaka) {
    auto& tbl = data::gKouzaTbl;
    if (action == kTblAdded) {
        tbl.push_back({kind, paddedName(name), code, zandaka, 0});
        data::gKouzaCnt = static_cast<int16_t>(tbl.size());
    } else {
        for (data::KouzaEntry& e : tbl) {
            if (e.code != code) continue;
            if (action == kTblClosed) {
                e.closeFlg = 1;
            } else if (action == kTblChanged) {
                e.kind = kind;
                e.name = paddedName(name);
                e.zandaka = zandaka;
            }
            // A code belongs to one account, so the search stops at the first match.
            break;
        }
    }
    // Counts every call, even one whose code matched no entry.
    ++data::gKouzaTblChanges;
}

}  // namespace accounts
