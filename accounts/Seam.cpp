#include "accounts/Seam.h"

#include <algorithm>
#include <vector>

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

// Until the category subsystem offers its file routines, the payment
// categories live in this list.
std::vector<PayCategory> gPayCategories;
size_t gFoundCategory = 0;

void setCreditKey(int16_t code) {
    data::gCreditBlk.KeyNo = 0;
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

std::string expenseCategoryName(int16_t, int16_t, int16_t) {
    return data::kNamePlaceholder;
}

int16_t creditReadLast(CreditRec& rec) {
    data::gCreditBlk.KeyNo = 0;
    data::ReadLstCredit();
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
    data::WriteCredit();
    return data::gBtrStat;
}

int16_t creditUpdate(const CreditRec& rec) {
    CreditToFields(rec, data::gCreditBlk.Rec);
    data::UpdateCredit();
    return data::gBtrStat;
}

bool payCategoryFind(const std::string& name, PayCategory& category) {
    for (size_t i = 0; i < gPayCategories.size(); ++i) {
        if (gPayCategories[i].name == name) {
            category = gPayCategories[i];
            gFoundCategory = i;
            return true;
        }
    }
    return false;
}

void payCategoryRename(const PayCategory&, const std::string& newName) {
    gPayCategories[gFoundCategory].name = newName;
}

PayCategory payCategoryAdd(const std::string& name) {
    int16_t last = 0;
    for (const auto& c : gPayCategories) last = std::max(last, c.code2);
    gPayCategories.push_back({static_cast<int16_t>(last + 1), name});
    return gPayCategories.back();
}

void resetPayCategories() {
    gPayCategories.clear();
}

}  // namespace accounts::seam
