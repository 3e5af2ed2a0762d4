#include "postings/KyuyoNameBook.h"

#include <algorithm>
#include <functional>

#include "categories/basHimoku.h"
#include "data/NendoSwitch.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitou.h"
#include "platform/base/Bytes.h"
#include "platform/records/RecordManager.h"
#include "postings/KyuyoBook.h"
#include "postings/KyuyoKingakuRec.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"

namespace postings {

namespace k = data::kyuyo_rec;
namespace r = data::suitou_rec;

namespace {

constexpr int16_t kNameRecord = 0;

std::string nameOf(const data::KyuyoBuf& rec) {
    return rt::fromCp932Lenient(std::string_view(
        reinterpret_cast<const char*>(rec.data() + k::kName), static_cast<size_t>(k::kTextLen)));
}

void setKyuyoKey(int16_t keyNo, int16_t kind, int16_t code) {
    auto& blk = data::gKyuyoBlk;
    blk.KeyNo = keyNo;
    blk.KeyBuf.clear();
    data::putI16(blk.KeyBuf.data(), 0, kind);
    if (keyNo == 1) data::putI16(blk.KeyBuf.data(), 2, code);
}

categories::HimokuRec himokuNamed(int16_t level, const std::string& name) {
    categories::HimokuRec rec;
    rec.kind = categories::kKindIncome;
    rec.level = level;
    shell::StrToBytes(name, rt::Field(rec.name), categories::kHimokuNameLen);
    shell::StrToBytes("", rt::Field(rec.yomi), categories::kHimokuYomiLen);
    return rec;
}

bool readHimokuNamed(int16_t level, const std::string& name, categories::HimokuRec& rec) {
    rec = himokuNamed(level, name);
    categories::SetHimokuKey(5, rec);
    categories::ReadEqHimoku(rec);
    return data::gBtrStat == btr::kOk;
}

// The next free code. Records of one key value come back in insertion
// order, so the last one read is not always the highest code: a code taken
// from it could clash with a category that exists and leave the earner
// without one. The highest code in use is read instead.
int16_t nextHimokuCode() {
    categories::HimokuRec rec;
    rec.kind = categories::kKindIncome;
    rec.level = categories::kLevelHimoku;
    rec.code1 = INT16_MAX;
    categories::SetHimokuKey(2, rec);
    categories::ReadLeHimoku(rec);
    if (data::gBtrStat != btr::kOk || rec.kind != categories::kKindIncome ||
        rec.level != categories::kLevelHimoku)
        return 1;
    return static_cast<int16_t>(rec.code1 + 1);
}

int16_t nextUchiwakeCode(int16_t code1) {
    categories::HimokuRec rec;
    rec.kind = categories::kKindIncome;
    rec.level = categories::kLevelUchiwake;
    rec.code1 = code1;
    categories::SetHimokuKey(2, rec);
    int16_t highest = 0;
    for (categories::ReadGeHimoku(rec);
         data::gBtrStat == btr::kOk && rec.kind == categories::kKindIncome &&
         rec.level == categories::kLevelUchiwake && rec.code1 == code1;
         categories::ReadNxtHimoku(rec)) {
        highest = std::max(highest, rec.code2);
    }
    return static_cast<int16_t>(highest + 1);
}

// What one pass of SetKyuyoHimoku left.
enum class Pass { kDone, kQuiet, kFailed };

// An insert refused as a duplicate is the one refusal the insert routine
// lets through without a word: it ends the category procedure quietly.
Pass inserted(const data::WriteResult& write) {
    if (!write.failed()) return Pass::kDone;
    return write.status == btr::kDuplicateKey ? Pass::kQuiet : Pass::kFailed;
}

// One pass of SetKyuyoHimoku for the word.
Pass setKyuyoHimokuOf(const std::string& word, const std::string& newName,
                      const std::string& oldName) {
    categories::HimokuRec himoku;
    int16_t code1 = 0;
    if (readHimokuNamed(categories::kLevelHimoku, word, himoku)) {
        code1 = himoku.code1;
    } else {
        code1 = nextHimokuCode();
        himoku = himokuNamed(categories::kLevelHimoku, word);
        himoku.code1 = code1;
        himoku.protect = categories::kProtectFixed;
        if (const Pass made = inserted(categories::WriteHimoku(himoku)); made != Pass::kDone)
            return made;
    }
    categories::HimokuRec uchiwake;
    if (readHimokuNamed(categories::kLevelUchiwake, oldName + word, uchiwake)) {
        shell::StrToBytes(newName + word, rt::Field(uchiwake.name), categories::kHimokuNameLen);
        shell::StrToBytes("", rt::Field(uchiwake.yomi), categories::kHimokuYomiLen);
        return categories::UpdateHimoku(uchiwake).failed() ? Pass::kFailed : Pass::kDone;
    }
    const int16_t code2 = nextUchiwakeCode(code1);
    uchiwake = himokuNamed(categories::kLevelUchiwake, newName + word);
    uchiwake.code1 = code1;
    uchiwake.code2 = code2;
    uchiwake.protect = categories::kProtectFixed;
    return inserted(categories::WriteHimoku(uchiwake));
}

// Whether the open year's ledger holds a line of the earner under the 内訳.
bool postedInOpenYear(int16_t code, const categories::HimokuRec& uchiwake) {
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 6;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = 0;
    blk.KeyBuf[1] = 1;
    data::putI16(blk.KeyBuf.data(), 2, code);
    for (data::ReadGeSuitou(); data::gBtrStat == btr::kOk && blk.Rec[r::kKyuyoFlg] == 1 &&
                               data::getI16(blk.Rec.data(), r::kSourceCode) == code;
         data::ReadNxtSuitou()) {
        if (data::getI16(blk.Rec.data(), r::kCode1) == uchiwake.code1 &&
            data::getI16(blk.Rec.data(), r::kCode2) == uchiwake.code2)
            return true;
    }
    return false;
}

std::vector<int16_t> ledgerYears() {
    std::vector<std::string> years;
    int16_t count = 0;
    data::ReadNendoList("suitou", years, count, data::gKakeiboPath);
    std::vector<int16_t> out;
    for (const std::string& y : years) out.push_back(static_cast<int16_t>(std::stoi(y)));
    return out;
}

// False when a delete failed.
bool deleteAmountsOf(int16_t code) {
    for (int16_t payKind : {kPaySalary, kPayBonus}) {
        KyuyoKingakuRec key;
        key.payKind = payKind;
        key.nameCode = code;
        data::KyuyoBuf buf{};
        for (;;) {
            SetKyuyoKingakuKey(kKyuyoKinNameKey, key);
            data::ReadEqKyuyoKingaku(buf);
            if (data::gBtrStat != btr::kOk) break;
            if (data::DeleteKyuyoKingaku().failed()) return false;
        }
    }
    return true;
}

// The deletes of DeleteKyuyoName; false at the first that failed.
bool deleteKyuyoNameRecords(const std::string& name, int16_t code) {
    for (int16_t payKind : {kPaySalary, kPayBonus}) {
        categories::HimokuRec uchiwake;
        if (readHimokuNamed(categories::kLevelUchiwake, rt::Trim(name) + KyuyoWord(payKind),
                            uchiwake) &&
            categories::DeleteHimoku().failed())
            return false;
    }
    for (int16_t year : ledgerYears()) {
        data::NendoSwitch other(year);
        data::OpenKyuyoKingaku();
        if (!deleteAmountsOf(code)) return false;
    }
    for (int16_t kind : {int16_t{2}, int16_t{1}, kNameRecord}) {
        data::KyuyoBuf rec{};
        for (;;) {
            setKyuyoKey(1, kind, code);
            data::ReadEqKyuyo(rec);
            if (data::gBtrStat != btr::kOk) break;
            if (data::DeleteKyuyo().failed()) return false;
        }
    }
    return true;
}

// Runs writes as one transaction, joined to one already open: false when a
// write or the commit failed, the files then as they were (a joined
// transaction is left to its owner to roll back), and the failure told once:
// in failedText's box unless the access layer has told it already.
bool inOneTransaction(const char* failedText, int32_t style, const std::function<bool()>& writes) {
    const data::ErrorBoxWatch boxes;
    const bool own = !btr::inTransaction();
    bool ok = !own || btr::beginTransaction() == btr::kOk;
    if (ok) ok = writes();
    if (own) {
        if (ok) ok = btr::endTransaction() == btr::kOk;
        if (!ok && btr::inTransaction()) btr::abortTransaction();
    }
    if (!ok && !boxes.told()) shell::FncMsgBox(failedText, style, "");
    return ok;
}

}  // namespace

bool ReadKyuyoEarner(int16_t code, data::KyuyoBuf& rec) {
    setKyuyoKey(1, 0, code);
    data::ReadEqKyuyo(rec);
    return data::gBtrStat == btr::kOk;
}

std::vector<KyuyoEarner> ReadKyuyoNames() {
    std::vector<KyuyoEarner> out;
    setKyuyoKey(0, kNameRecord, 0);
    data::KyuyoBuf rec{};
    for (data::ReadEqKyuyo(rec);
         data::gBtrStat == btr::kOk && data::getI16(rec.data(), k::kKind) == kNameRecord;
         data::ReadNxtKyuyo(rec)) {
        out.push_back({data::getI16(rec.data(), k::kNameCode), nameOf(rec),
                       data::getI16(rec.data(), k::kPayKouza)});
    }
    return out;
}

int16_t NewKyuyoNameCode() {
    setKyuyoKey(0, 1, 0);
    data::KyuyoBuf rec{};
    data::ReadLtKyuyo(rec);
    if (data::gBtrStat == btr::kOk && data::getI16(rec.data(), k::kKind) == kNameRecord)
        return static_cast<int16_t>(data::getI16(rec.data(), k::kNameCode) + 1);
    return 1;
}

bool KyuyoNameTaken(const std::string& name, int16_t exceptCode) {
    const std::string wanted = rt::Trim(name);
    for (const KyuyoEarner& n : ReadKyuyoNames())
        if (n.code != exceptCode && rt::Trim(n.name) == wanted) return true;
    return false;
}

bool SetKyuyoHimoku(const std::string& newName, const std::string& oldName) {
    for (int16_t payKind : {kPaySalary, kPayBonus}) {
        const Pass pass = setKyuyoHimokuOf(KyuyoWord(payKind), newName, oldName);
        if (pass != Pass::kDone) return pass == Pass::kQuiet;
    }
    return true;
}

bool KyuyoNamePosted(const std::string& name, int16_t code) {
    const std::vector<int16_t> years = ledgerYears();
    for (int16_t payKind : {kPaySalary, kPayBonus}) {
        categories::HimokuRec uchiwake;
        if (!readHimokuNamed(categories::kLevelUchiwake, rt::Trim(name) + KyuyoWord(payKind),
                             uchiwake))
            continue;
        for (int16_t year : years) {
            data::NendoSwitch other(year);
            data::OpenSuitou();
            if (postedInOpenYear(code, uchiwake)) return true;
        }
    }
    return false;
}

bool AddKyuyoName(int16_t code, const std::string& name) {
    // An earner stored without its categories could not be posted: a write
    // of theirs that fails takes the earner back with it.
    return inOneTransaction(kKyuyoNameNotAdded, 0, [&] {
        data::KyuyoBuf rec{};
        data::putI16(rec.data(), k::kKind, kNameRecord);
        data::putI16(rec.data(), k::kNameCode, code);
        shell::StrToBytes(name, rt::Field(rec.data() + k::kName, k::kTextLen), k::kTextLen);
        data::gKyuyoBlk.KeyNo = 0;
        return !data::WriteKyuyo(rec).failed() && SetKyuyoHimoku(name, name);
    });
}

bool RenameKyuyoName(int16_t code, const std::string& name) {
    // The categories are found by the earner's name: a name renamed without
    // them would lose its posted lines to a fresh category at the next
    // rename. Both change, or neither.
    return inOneTransaction(kKyuyoNameNotChanged, 0, [&] {
        data::KyuyoBuf rec{};
        if (!ReadKyuyoEarner(code, rec)) return false;
        const std::string oldName =
            shell::BytesToStr(rt::ConstField(rec.data() + k::kName, k::kTextLen));
        shell::StrToBytes(name, rt::Field(rec.data() + k::kName, k::kTextLen), k::kTextLen);
        return !data::UpdateKyuyo(rec).failed() && SetKyuyoHimoku(name, oldName);
    });
}

bool DeleteKyuyoName(const std::string& name, int16_t code) {
    // A name half deleted would leave slips without their earner: every
    // delete goes, or none.
    return inOneTransaction(kKyuyoNameNotDeleted, 48,
                            [&] { return deleteKyuyoNameRecords(name, code); });
}

}  // namespace postings
