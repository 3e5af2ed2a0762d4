#include "accounts/basCredit.h"

#include <algorithm>

#include "accounts/Seam.h"
#include "accounts/basRevoFile.h"
#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/records/RecordManager.h"

namespace accounts {
namespace {

constexpr int kNameLen = 20;

}  // namespace

void CreditToFields(const CreditRec& rec, data::CreditRec& fields) {
    fields = data::CreditRec{};
    fields.code = rec.code;
    rt::StrToBytes(rec.name, rt::Field(fields.name.data(), fields.name.size()), kNameLen);
    fields.kouza = rec.kouza;
    fields.payDay = rec.payDay;
    fields.payMonth = rec.payMonth;
    fields.simeDay = rec.simeDay;
    fields.revoFlg = rec.revo;
    fields.kaiyakuFlg = rec.kaiyaku;
}

CreditRec CreditFromFields(const data::CreditRec& fields) {
    CreditRec rec;
    rec.code = fields.code;
    rec.name = rt::BytesToStr(rt::ConstField(fields.name.data(), fields.name.size()));
    rec.kouza = fields.kouza;
    rec.payDay = fields.payDay;
    rec.payMonth = fields.payMonth;
    rec.simeDay = fields.simeDay;
    rec.revo = fields.revoFlg;
    rec.kaiyaku = fields.kaiyakuFlg;
    return rec;
}

namespace {

constexpr int16_t kMaxCode = 32767;

// Text padded with blanks to 20 code page 932 bytes, as the card table holds names.
std::string padded20(const std::string& text) {
    std::string out = rt::AnsiCutB(text, kNameLen);
    out.append(static_cast<size_t>(std::max(0, kNameLen - rt::AnsiLenB(out))), ' ');
    return out;
}

// The card and what follows it are kept together or not at all: a revolving
// card stored without its terms could take no purchase, and a renamed card
// would pay into a category of its old name. The card table follows only
// what was kept.
class CardSave {
  public:
    CardSave() : own_(!btr::inTransaction()) {
        if (own_) begun_ = btr::beginTransaction() == btr::kOk;
    }
    ~CardSave() {
        if (own_ && begun_) btr::abortTransaction();
    }
    CardSave(const CardSave&) = delete;
    CardSave& operator=(const CardSave&) = delete;
    bool begun() const { return !own_ || begun_; }
    bool commit() {
        if (!own_) return true;
        begun_ = false;
        return btr::endTransaction() == btr::kOk;
    }

  private:
    bool own_;
    bool begun_ = false;
};

bool afterSave(const CreditRec& rec, const std::string& oldName, bool revoTicked,
               PayCategory& category) {
    if (revoTicked && !SubRevoWrite(rec.code)) return false;
    return SubCreditHimoku(oldName, rec.name, category);
}

}  // namespace

int16_t AddCredit(CreditRec& rec, bool revoTicked) {
    CreditRec last;
    const int16_t status = seam::creditReadLast(last);
    if (status == 0 && last.code >= kMaxCode) return -1;
    rec.code = status == 0 ? static_cast<int16_t>(last.code + 1) : 1;
    rec.name = rt::Trim(rec.name);
    rec.revo = revoTicked ? 1 : 0;
    rec.kaiyaku = 0;
    const data::ErrorBoxWatch boxes;
    const auto failed = [&](int16_t why) {
        if (!boxes.told()) seam::msgBox(kCardNotSaved, 0);
        return why;
    };
    CardSave save;
    if (!save.begun()) return failed(btr::kBusy);
    const int16_t written = seam::creditInsert(rec);
    if (written != 0) return failed(written);
    PayCategory category;
    if (!afterSave(rec, rec.name, revoTicked, category) || !save.commit())
        return failed(btr::kIoError);
    SubCreditTblSet(rec, category, 2);
    return 0;
}

CreditChangeResult ChangeCredit(CreditRec& rec, bool revoTicked) {
    CreditRec stored;
    if (seam::creditReadEq(rec.code, stored) != 0) {
        return AddCredit(rec, revoTicked) == 0 ? CreditChangeResult::Added
                                               : CreditChangeResult::NotStored;
    }
    if (stored.kaiyaku == 1) return CreditChangeResult::Cancelled;
    const std::string oldName = stored.name;
    rec.name = rt::Trim(rec.name);
    rec.revo = revoTicked ? 1 : 0;
    rec.kaiyaku = 0;
    const data::ErrorBoxWatch boxes;
    const auto failed = [&] {
        if (!boxes.told()) seam::msgBox(kCardNotSaved, 0);
        return CreditChangeResult::NotStored;
    };
    CardSave save;
    if (!save.begun() || seam::creditUpdate(rec) != 0) return failed();
    PayCategory category;
    if (!afterSave(rec, oldName, revoTicked, category) || !save.commit()) return failed();
    SubCreditTblSet(rec, category, 3);
    return CreditChangeResult::Changed;
}

CreditCancelResult CancelCredit(int16_t code) {
    CreditRec rec;
    if (seam::creditReadEq(code, rec) != 0) return CreditCancelResult::NotFound;
    if (rec.kaiyaku == 1) return CreditCancelResult::AlreadyCancelled;
    rec.kaiyaku = 1;
    if (seam::creditUpdate(rec) != 0) return CreditCancelResult::NotFound;
    SubCreditTblSet(rec, PayCategory{}, 1);
    return CreditCancelResult::Cancelled;
}

bool SubRevoWrite(int16_t code) {
    RevoTerms terms;
    GetCredit2Vars(terms);
    terms.Code = code;
    Credit2Key.clear();
    PutKeyI16(Credit2Key, 0, code);
    Credit2Key.setStoredKeyNumber(0);
    ReadEqCredit2();
    const bool found = data::gBtrStat == 0;
    SetCredit2Vars(terms);
    const data::ErrorBoxWatch boxes;
    if (!(found ? UpdateCredit2() : WriteCredit2()).failed()) return true;
    if (!boxes.told()) seam::msgBox(kRevoWriteFailed, 0);
    return false;
}

namespace {

using categories::HimokuRec;

HimokuRec paymentCategoryKey() {
    return categories::HimokuKeyRec(categories::kKindTransfer, categories::kLevelUchiwake,
                                    categories::kCreditPaymentCode, 0, 0);
}

// The highest 内訳 code under クレジット支払. The last record of the file by
// (kind, level, 費目) is the sibling inserted last, which need not hold the
// highest code; a code taken twice would make the insert fail.
int16_t highestPaymentCode() {
    const HimokuRec parent = paymentCategoryKey();
    categories::SetHimokuKey(2, parent);
    int16_t highest = 0;
    HimokuRec rec;
    for (categories::ReadGeHimoku(rec); data::gBtrStat == 0; categories::ReadNxtHimoku(rec)) {
        if (rec.kind != parent.kind || rec.level != parent.level || rec.code1 != parent.code1)
            break;
        highest = std::max(highest, rec.code2);
    }
    return highest;
}

void setName(HimokuRec& rec, const std::string& name) {
    rt::StrToBytes(name, rt::Field(rec.name.data(), rec.name.size()), categories::kHimokuNameLen);
}

// Inserts the payment category of that name under the next free 内訳 code.
// The fields it does not set come from the last category by (kind, level,
// 費目), as the register always has. With 32767 taken no code is left: the
// user is told as the category window tells it, and the card goes without a
// category (code 0), as a card whose category cannot be found does.
HimokuRec addPaymentCategory(const std::string& name) {
    const int16_t highest = highestPaymentCode();
    const HimokuRec key = paymentCategoryKey();
    if (highest >= kMaxCode) {
        seam::msgBox(kCategoryCodesFull, 0);
        HimokuRec none = key;
        none.code2 = 0;
        setName(none, name);
        return none;
    }
    const auto code2 = static_cast<int16_t>(highest + 1);
    HimokuRec category;
    categories::SetHimokuKey(2, key);
    categories::ReadLstHimoku(category);
    category.kind = key.kind;
    category.level = key.level;
    category.code1 = key.code1;
    category.code2 = code2;
    category.code3 = 0;
    setName(category, name);
    // Not stored (the access layer has told why): the card goes without a
    // category rather than naming one that is not on file.
    if (categories::WriteHimoku(category).failed()) category.code2 = 0;
    return category;
}

}  // namespace

bool SubCreditHimoku(const std::string& oldName, const std::string& newName, PayCategory& rec) {
    const std::string wanted = padded20(data::PayHimokuNameOf(newName));
    HimokuRec category = paymentCategoryKey();
    setName(category, padded20(data::PayHimokuNameOf(oldName)));
    categories::SetHimokuKey(6, category);
    categories::ReadEqHimoku(category);
    if (data::gBtrStat == 0) {
        setName(category, wanted);
        if (categories::UpdateHimoku(category).failed()) return false;
    } else {
        category = addPaymentCategory(wanted);
    }
    rec = {category.code2, categories::HimokuNameRaw(category)};
    return true;
}

void SubCreditTblSet(const CreditRec& card, const PayCategory& rec, int16_t mode) {
    auto& table = data::gCreditTbl;
    auto entry = std::find_if(table.begin(), table.end(),
                              [&](const data::CreditEntry& e) { return e.code == card.code; });
    auto setFields = [&](data::CreditEntry& e) {
        e.code = card.code;
        e.payHimokuCode = rec.code2;
        e.payHimokuName = rec.name;
        e.name = padded20(card.name);
        e.kouzaCode = card.kouza;
        e.payDay = card.payDay;
        e.revoFlg = card.revo;
    };
    if (mode == 1) {
        if (entry == table.end()) return;
        data::CreditEntry moved = *entry;
        table.erase(entry);
        moved.cancelFlg = 1;
        table.push_back(moved);
    } else if (mode == 2) {
        data::CreditEntry added;
        setFields(added);
        table.push_back(added);
        data::gCreditCnt = static_cast<int16_t>(table.size());
    } else if (mode == 3 && entry != table.end()) {
        setFields(*entry);
    }
}

}  // namespace accounts
