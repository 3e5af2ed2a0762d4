#include "accounts/Seam.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <vector>

#include "accounts/basRevoFile.h"
#include "platform/base/Cp932.h"
#include "platform/records/Btrieve.h"
#include "shell/basModalShow.h"

#include "data/basHoliday.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Date.h"

namespace accounts::seam {
namespace {

std::map<int16_t, CardCycle> gCycles;
std::array<int16_t, 35> gStates{};
BtrErrorRecord gLastError;
std::string gFolder;
int16_t gNendoValue = 0;
int16_t gExists = 0;
std::map<int16_t, CreditRec> gCards;
int16_t gCardCursor = 0;
std::vector<PayCategory> gPayCategories;
size_t gFoundCategory = 0;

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
    const int length = rt::DateSerial(year, month + 1, 1) - rt::DateSerial(year, month, 1);
    return day < length ? day : length;
}

int32_t holidayShift(int year, int month, int day, int direction) {
    return data::FncHolidayShift(static_cast<int16_t>(year), static_cast<int16_t>(month),
                                 static_cast<int16_t>(day), static_cast<int16_t>(direction));
}

int32_t fiscalStart() {
    return data::gStartDate;
}

bool cardCycle(int16_t card, CardCycle& cycle) {
    const auto it = gCycles.find(card);
    if (it == gCycles.end()) return false;
    cycle = it->second;
    return true;
}

void setCardCycle(int16_t card, const CardCycle& cycle) {
    gCycles[card] = cycle;
}

int16_t& btrStat() {
    static int16_t status = 0;
    return status;
}

int cardTableIndex(int16_t) {
    return -1;
}

void msgBox(const char* text, int style) {
    shell::FncMsgBox(text, style, "");
}

std::string expenseCategoryName(int16_t, int16_t, int16_t) {
    return "******";
}

int16_t& fileState(int16_t fileNo) {
    return gStates[static_cast<size_t>(fileNo) % gStates.size()];
}

void btrError(int16_t& status, const char* label) {
    gLastError = {status, label};
    std::fprintf(stderr, "%d %s\n", status, label);
}

void createFileByNo(int16_t fileNo) {
    CreateRevoFamilyFile(fileNo);
}

void fillPathIn(btr::KeyBuf& key, const std::string& folder, const std::string& fileName) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path = rt::toCp932(path + fileName);
    key.clear();
    for (size_t i = 0; i < btr::KeyBuf::kKeyBytes; ++i) {
        key.bytes[i] = i < path.size() ? static_cast<uint8_t>(path[i]) : ' ';
    }
}

void fillPath(btr::KeyBuf& key, const std::string& fileName) {
    fillPathIn(key, gFolder, fileName);
}
std::string ledgerFolder() {
    return gFolder;
}
int16_t nendo() {
    return gNendoValue;
}
std::string nendoFileName(const std::string& base) {
    return nendoFileNameOf(base, gNendoValue);
}
std::string nendoFileNameOf(const std::string& base, int16_t year) {
    return data::NendoFileName(base, year);
}
int16_t& fileExists() {
    return gExists;
}
void setLedgerFolder(const std::string& folder) {
    gFolder = folder;
}
void setNendo(int16_t value) {
    gNendoValue = value;
}
BtrErrorRecord& lastBtrError() {
    return gLastError;
}

int16_t creditReadLast(CreditRec& rec) {
    if (gCards.empty()) return 9;
    rec = gCards.rbegin()->second;
    gCardCursor = rec.code;
    return 0;
}

int16_t creditReadEq(int16_t code, CreditRec& rec) {
    const auto it = gCards.find(code);
    if (it == gCards.end()) {
        rec = CreditRec{};
        return 4;
    }
    rec = it->second;
    gCardCursor = code;
    return 0;
}

int16_t creditInsert(const CreditRec& rec) {
    if (gCards.count(rec.code) != 0) return 5;
    gCards[rec.code] = rec;
    return 0;
}

int16_t creditUpdate(const CreditRec& rec) {
    if (rec.code != gCardCursor || gCards.count(rec.code) == 0) return 8;
    gCards[rec.code] = rec;
    return 0;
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

void resetProvisionalStores() {
    gCards.clear();
    gPayCategories.clear();
}

}  // namespace accounts::seam
