/*
 * Forwards the accounts code's calls to the date runtime, the shell and the data routines,
 * narrowing int arguments to the int16_t those take. The card-file functions share one record
 * block, data::gCreditBlk: they set its key number and key buffer, run an access routine and take
 * the outcome from data::gBtrStat, where 0 means success. Block and status are global, so a later
 * card read replaces what an earlier one left there.
 */
#include "accounts/Seam.h"

#include <algorithm>
#include <array>

#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basHoliday.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "shell/basFolder.h"
#include "shell/basModalShow.h"

namespace accounts::seam {
namespace {

constexpr int16_t kIdentityKey = 4;  // Himoku.dat: kind, level, code3, code2, code1

void setCreditKey(int16_t code) {
    data::gCreditBlk.KeyNo = 0;
    // The code goes in as two little-endian bytes, so code 4 becomes 04 00. Clearing first keeps
    // bytes of the 20-byte name key used by creditNameTaken out of the code key.
    data::gCreditBlk.KeyBuf.clear();
    rt::putInt16LE(rt::Field(data::gCreditBlk.KeyBuf.data(), 2), code);
}

}  // namespace

int32_t dateSerial(int year, int month, int day) {
    return rt::DateSerial(year, month, day);
}
int yearOf(int32_t serial) {
    return rt::Year(serial);
}
int monthOf(int32_t serial) {
    return rt::Month(serial);
}
int dayOf(int32_t serial) {
    return rt::Day(serial);
}

int dayLimit(int year, int month, int day) {
    return shell::FncDayLimit(static_cast<int16_t>(year), static_cast<int16_t>(month),
                              static_cast<int16_t>(day));
}

int32_t holidayShift(int year, int month, int day, int direction) {
    return data::FncHolidayShift(static_cast<int16_t>(year), static_cast<int16_t>(month),
                                 static_cast<int16_t>(day), static_cast<int16_t>(direction));
}

int32_t fiscalStart() {
    return data::gStartDate;
}

bool cardCycle(int16_t card, CardCycle& cycle) {
    data::CreditRec rec;
    if (!data::FncGetCredit(rec, card)) return false;
    // The values go in by position, so their order has to match the members of CardCycle. An
    // unknown card returns before this and leaves the caller's values as they were.
    cycle = {rec.simeDay, rec.payMonth, rec.payDay};
    return true;
}

int cardTableIndex(int16_t card) {
    for (size_t i = 0; i < data::gCreditTbl.size(); ++i) {
        if (data::gCreditTbl[i].code == card) return static_cast<int>(i);
    }
    return -1;
}

void msgBox(const char* text, int style) {
    shell::FncMsgBox(text, style, "");
}

std::string expenseCategoryName(int16_t code1, int16_t code2, int16_t code3) {
    std::string name;
    data::FncGetHimokuName(kIdentityKey, categories::kKindExpense, code1, code2, code3, name);
    return name;
}

int16_t creditReadLast(CreditRec& rec) {
    data::gCreditBlk.KeyNo = 0;
    data::ReadLstCredit();
    // rec is overwritten on status 0 alone; after a failed read the caller still holds its old
    // contents.
    if (data::gBtrStat == 0) rec = CreditFromFields(data::gCreditBlk.Rec);
    return data::gBtrStat;
}

int16_t creditReadEq(int16_t code, CreditRec& rec) {
    setCreditKey(code);
    data::ReadEqCredit();
    if (data::gBtrStat == 0) rec = CreditFromFields(data::gCreditBlk.Rec);
    return data::gBtrStat;
}

int16_t creditInsert(const CreditRec& rec) {
    CreditToFields(rec, data::gCreditBlk.Rec);
    data::gCreditBlk.KeyNo = 0;
    return data::WriteCredit().status;
}

int16_t creditUpdate(const CreditRec& rec) {
    // No key is set here, unlike in creditInsert, so the update rests on the state that an earlier
    // read left in the block.
    CreditToFields(rec, data::gCreditBlk.Rec);
    return data::UpdateCredit().status;
}

bool creditNameTaken(const std::string& name, int16_t except) {
    auto& blk = data::gCreditBlk;
    blk.KeyNo = 1;
    blk.KeyBuf.clear();
    std::array<uint8_t, 20> wanted{};
    rt::StrToBytes(name, rt::Field(wanted.data(), wanted.size()), 20);
    std::copy(wanted.begin(), wanted.end(), blk.KeyBuf.data());
    bool taken = false;
    // Records with equal names follow one another under key 1. With cards 3 and 7 of one name and
    // except = 3, the first read finds 3 and passes over it, the next finds 7 and reports the name
    // as taken. The first different name ends the walk.
    for (data::ReadEqCredit(); data::gBtrStat == 0; data::ReadNxtCredit()) {
        if (blk.Rec.name != wanted) break;
        if (blk.Rec.code != except) {
            taken = true;
            break;
        }
    }
    // Back to the code key, which the other card functions here work with.
    blk.KeyNo = 0;
    return taken;
}

}  // namespace accounts::seam
