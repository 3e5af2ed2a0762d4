// Checking and storing automatic entries, and removing the ledger lines they
// posted.
#include "postings/JidouBook.h"

#include <optional>
#include <set>

#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "data/basKouzaMonth.h"
#include "data/basSuitou.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/records/RecordManager.h"
#include "postings/basJidou.h"
#include "shell/basModalShow.h"

namespace postings {

namespace {

constexpr int16_t kKouzaAsset = 1;
constexpr const char* kJidouSaveFailed =
    "自動記入を保存できませんでした。変更内容は保存されていません。";
constexpr const char* kDeleteFailed =
    "自動記入を削除できませんでした。データは変更されていません。";

// Ends the transaction: committed when everything was stored, else rolled
// back with one message (none when the access layer already told why).
bool finish(bool ok, const char* failed, const data::ErrorBoxWatch& boxes) {
    // A transaction that never began has nothing to roll back, hence the inTransaction test; the
    // message is still due then.
    if (ok) {
        if (btr::endTransaction() == btr::kOk) return true;
    } else if (btr::inTransaction()) {
        btr::abortTransaction();
    }
    if (!boxes.told()) shell::FncMsgBox(failed, 48, "");
    return false;
}

// A number box as stored: a lone "-" or an empty box is 0.
int32_t numberOf(const std::string& text) {
    const std::string t = rt::Trim(text);
    if (t.empty() || t == "-") return 0;
    // Text that CLng cannot turn into a number counts as 0 as well.
    return rt::CLng(t).value_or(0);
}

// On success the record is left in gJidou, over whatever was there; callers that need the old
// content copy it first.
bool readEntry(int16_t code) {
    data::SetCodeKey(data::gJidouBlk, 0, code);
    data::ReadEqJidou();
    return data::gBtrStat == btr::kOk;
}

// The account's kind (0 normal, 1 asset), none when it is not on file.
std::optional<int16_t> kouzaKind(int16_t code) {
    data::SetCodeKey(data::gKouzaBlk, 1, code);
    data::ReadEqKouza();
    if (data::gBtrStat != btr::kOk) return std::nullopt;
    return data::gKouzaBlk.Rec.kind;
}

bool postLines() {
    int32_t start = data::gStartDate;
    return !SubJidouKinyu(start).failed();
}

// Inserts gJidou and posts its lines.
bool storeNew() {
    return !data::WriteJidou().failed() && postLines();
}

}  // namespace

bool IsJidouTransfer(int16_t kind, int16_t code1) {
    return kind == kJidouKindMove && (code1 == 5 || code1 == 6);
}

int32_t FncJidouDeleteFrom(const data::JidouRec& stored, const data::JidouRec* changed,
                           int32_t startDate) {
    // A first posting of 0 means that the entry posts nothing. With 120 stored and 100 changed the
    // result is 100; with 0 and 100 it is 100; with both 0 it is startDate.
    int32_t from = FncJidouFirstPostDate(stored, startDate);
    if (changed != nullptr) {
        const int32_t other = FncJidouFirstPostDate(*changed, startDate);
        if (other != 0 && (from == 0 || other < from)) from = other;
    }
    // An entry that posts nothing this year: every line of it goes.
    return from != 0 ? from : startDate;
}

bool DeleteJidouLines(int16_t code, int32_t from) {
    namespace r = data::suitou_rec;
    auto& blk = data::gSuitouBlk;
    const auto atKey = [&] {
        // Key 6 orders the ledger by automatic flag, salary flag, source code and date. The read
        // for greater or equal therefore lands on this entry's first line at or after `from`.
        blk.KeyNo = 6;
        blk.KeyBuf.clear();
        blk.KeyBuf[0] = 1;
        blk.KeyBuf[1] = 0;
        data::putI16(blk.KeyBuf.data(), 2, code);
        data::putI32(blk.KeyBuf.data(), 4, from);
        data::ReadGeSuitou();
    };
    atKey();
    bool cardLines = false;
    std::set<int16_t> revolving;
    while (data::gBtrStat == btr::kOk) {
        const uint8_t* rec = blk.Rec.data();
        // Lines of one entry lie together in this key, so the first line of another source ends
        // the walk.
        if (rec[r::kJidouFlg] != 1 || rec[r::kKyuyoFlg] != 0 ||
            data::getI16(rec, r::kSourceCode) != code)
            break;
        // Date, number and card are taken out before the delete, because the records hanging on
        // the line are looked up by them afterwards.
        if (const int32_t date = data::getI32(rec, r::kDate); date >= from) {
            // The user may have paid a posted line by card in a book.
            const int16_t seqNo = data::getI16(rec, r::kSeqNo);
            const int16_t card = data::getI16(rec, r::kCreditCode);
            if (data::DeleteSuitou().failed()) return false;
            bool revo = false;
            if (accounts::DeleteLineRecords(date, seqNo, card, &revo).failed()) return false;
            if (revo) revolving.insert(card);
            cardLines = cardLines || card != 0;
        }
        // Also reached after a delete, so the walk relies on DeleteSuitou leaving its place in the
        // key usable for the next read.
        data::ReadNxtSuitou();
    }
    // A line paid by revolving that goes is paid by its card's schedule no
    // more, and what the card's stored bills charged for those lines goes
    // with them.
    for (const int16_t card : revolving)
        if (accounts::RebuildRevoScheduleFromFile(card).failed()) return false;
    // Stored bills are worked out again just when a deleted line carried a card, and after the
    // revolving schedules have been rebuilt.
    return !cardLines || !data::RefreshStoredCardBills().failed();
}

bool JidouBook::ShowStoredEntry(int16_t code) {
    if (!readEntry(code)) return false;
    // A copy, so that later reads into gJidou leave the shown entry alone. DeleteJidouEntry falls
    // back on it when the record is gone from the file.
    mShown = gJidou();
    mKind = mShown.b0;
    mCode1 = mShown.w5;
    mCode2 = mShown.w3;
    mCode3 = mShown.w1;
    return true;
}

void JidouBook::RefuseJidouInput(JidouField, const std::string& message) {
    shell::FncMsgBox(message, 0, "");
}

// The order matters for what the user sees: category, day, account, then the account's kind, with
// the first refusal ending the check. It reads the picked category from the members and the rest
// from `in`.
bool JidouBook::CheckJidouEntry(const JidouInput& in) {
    if (mCode1 < 1) {
        RefuseJidouInput(JidouField::Himoku, std::string("費目") + "名を入力してください");
        return false;
    }
    if (in.day < 1) {
        RefuseJidouInput(JidouField::Day, "「支払い/入金日」を入力してください");
        return false;
    }
    const bool transfer = pickedTransfer();
    // For an ordinary entry -1 is refused and 0, cash, passes. A transfer ignores the account box
    // and needs both picked accounts to be nonzero, so neither side can be cash.
    if ((!transfer && in.kouza < 0) || (transfer && (mKouza == 0 || mKouza2 == 0))) {
        RefuseJidouInput(JidouField::Kouza, "「口座名」または現金払いを入力してください");
        return false;
    }
    if (mKind == kJidouKindMove) {
        const std::optional<int16_t> kind = kouzaKind(transfer ? mKouza : in.kouza);
        // An account that is not on file gives no kind, and the comparison is then skipped instead
        // of refusing the entry.
        if (kind) {
            // Items 3 and 4 call for an asset account; the other items of this kind, the transfer
            // halves 5 and 6 among them, call for an ordinary one.
            const bool assetItem = mCode1 == 3 || mCode1 == 4;
            if (assetItem && *kind != kKouzaAsset) {
                RefuseJidouInput(JidouField::Kouza, "資産口座を指定してください");
                return false;
            }
            if (!assetItem && *kind == kKouzaAsset) {
                RefuseJidouInput(JidouField::Kouza, "普通口座を指定してください");
                return false;
            }
        }
    }
    return true;
}

void JidouBook::PackJidouEntry(int16_t code, const JidouInput& in) const {
    data::JidouRec& e = gJidou();
    e.code = code;
    e.b39 = in.day;
    e.b40 = in.startMonth;
    e.d17 = numberOf(in.quantity);
    // A transfer takes its account from the picker's pair, not the account box; add puts the
    // second account in afterwards for the other half. No choice (-1) is stored as 0.
    e.w7 = pickedTransfer() ? mKouza : static_cast<int16_t>(in.kouza < 0 ? 0 : in.kouza);
    e.b0 = mKind;
    e.w5 = mCode1;
    e.w3 = mCode2;
    e.w1 = mCode3;
    rt::StrToBytes(rt::Trim(in.unit), rt::Field(e.unit.data(), e.unit.size()), data::kUnitLen);
    e.d31 = numberOf(in.amount);
    rt::StrToBytes(rt::Trim(in.bikou), rt::Field(e.bikou.data(), e.bikou.size()), data::kBikouLen);
    // The same pair of flags that DeleteJidouLines expects on the posted lines it looks for.
    gJidouFlags.jidouFlg = 1;
    gJidouFlags.kyuyoFlg = 0;
}

JidouBook::SaveResult JidouBook::SaveJidou(const JidouInput& in, int16_t selected) {
    SaveResult result;
    if (!CheckJidouEntry(in)) return result;
    // replace rewrites a single record, while a stored transfer is two that point at each other,
    // so it is turned away. The test goes by mShown, so the selected entry must be the one last
    // shown.
    if (selected != 0 && shownIsTransfer()) {
        shell::FncMsgBox("口座振替は変更できません\r削除してから再登録してください", 0, "");
        return result;
    }
    // A rollback restores the files but not this buffer, so its content is kept to be put back on
    // failure.
    const data::JidouRec before = gJidou();
    const data::ErrorBoxWatch boxes;
    bool ok = btr::beginTransaction() == btr::kOk;
    if (ok) {
        // readEntry leaves the stored record in gJidou, which replace counts on. A selected entry
        // that cannot be read is added as a new one.
        ok = selected != 0 && readEntry(selected) ? replace(in, selected, result) : add(in, result);
    }
    if (!finish(ok, kJidouSaveFailed, boxes)) {
        gJidou() = before;
        // add may have filled in a code before a later step failed; a fresh result drops it.
        result = SaveResult{Outcome::Failed};
    }
    return result;
}

bool JidouBook::replace(const JidouInput& in, int16_t code, SaveResult& result) {
    const data::JidouRec stored = gJidou();
    // Packing over the record just read keeps its partner code and reserved field. Both versions
    // are copied because the deletion below needs the first posting of each.
    PackJidouEntry(code, in);
    const data::JidouRec changed = gJidou();
    if (data::UpdateJidou().failed()) return false;
    if (!DeleteJidouLines(code, FncJidouDeleteFrom(stored, &changed, data::gStartDate)))
        return false;
    // Posting works from gJidou, so the changed entry is set there again after the ledger work in
    // between.
    gJidou() = changed;
    if (!postLines()) return false;
    result.outcome = Outcome::Replaced;
    result.code = code;
    return true;
}

bool JidouBook::add(const JidouInput& in, SaveResult& result) {
    // The last record in key 0 has the highest code: after 12 the new entry gets 13. An empty file
    // answers with end of file and the first code is 1; another status is a failure.
    data::gJidouBlk.KeyNo = 0;
    data::ReadLstJidou();
    int16_t code = 1;
    if (data::gBtrStat == btr::kOk) {
        code = static_cast<int16_t>(gJidou().code + 1);
    } else if (data::gBtrStat != btr::kEndOfFile) {
        return false;
    }
    const bool transfer = pickedTransfer();
    // A fresh record: nothing of the entry read last is carried over.
    gJidou() = data::JidouRec{};
    PackJidouEntry(code, in);
    // Each half of a transfer names the other: 13 stores 14 here, and 14 stores 13 below.
    gJidou().pairCode = transfer ? static_cast<int16_t>(code + 1) : int16_t{0};
    if (!storeNew()) return false;
    result.code = code;
    if (transfer) {
        const auto other = static_cast<int16_t>(code + 1);
        // Packs the same input again under the next code, then overrides what differs in the
        // second half: the partner, the opposite item (5 becomes 6 and 6 becomes 5) and the second
        // account.
        PackJidouEntry(other, in);
        data::JidouRec& e = gJidou();
        e.pairCode = code;
        e.w5 = mCode1 == 5 ? int16_t{6} : int16_t{5};
        e.w7 = mKouza2;
        if (!storeNew()) return false;
        result.otherCode = other;
    }
    result.outcome = Outcome::Added;
    return true;
}

bool JidouBook::DeleteJidouEntry(int16_t code, std::vector<int16_t>& removed) {
    removed.clear();
    // The partner comes from the entry shown, so ShowStoredEntry must have been called for this
    // code before.
    const int16_t partner = shownIsTransfer() ? mShown.pairCode : int16_t{0};
    const data::JidouRec before = gJidou();
    const data::ErrorBoxWatch boxes;
    bool ok = btr::beginTransaction() == btr::kOk;
    // Takes one entry off the file and then its lines. The record is copied before DeleteJidou,
    // since its first posting date is still needed. If it is already missing, the fallback
    // supplies that date; without one, as for a missing partner, there is nothing to do and that
    // counts as success.
    const auto remove = [&](int16_t c, const data::JidouRec* fallback) {
        data::JidouRec entry;
        if (readEntry(c)) {
            entry = gJidou();
            if (data::DeleteJidou().failed()) return false;
            removed.push_back(c);
        } else if (data::gBtrStat != btr::kKeyNotFound && data::gBtrStat != btr::kEndOfFile) {
            return false;
        } else if (fallback != nullptr) {
            // Gone from the file already: its lines still go.
            entry = *fallback;
        } else {
            return true;
        }
        return DeleteJidouLines(c, FncJidouDeleteFrom(entry, nullptr, data::gStartDate));
    };
    if (ok) ok = remove(code, &mShown);
    if (ok && partner != 0) ok = remove(partner, nullptr);
    if (!finish(ok, kDeleteFailed, boxes)) {
        gJidou() = before;
        removed.clear();
        return false;
    }
    return true;
}

}  // namespace postings
