/*
 * Converts registry, start and balance records to and from their stored bytes, and keeps the
 * fiscal-year bounds, the working date and a from/to period as shared state. SetStartGlobals must
 * run before GetFrToDate and GetPrevKikan, which place or limit dates by gStartYear, gStartDate
 * and gEndDate. The period is entered through the setters and becomes real dates in GetFrToDate.
 * ReadNendoList works apart from this state and finds fiscal years from file names.
 */
#include "data/basKakeiInfo.h"

#include <cctype>

#include "data/RecBytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/sys/Paths.h"

namespace data {

int16_t gStartYear = 0;
int16_t gStartMonth = 0;
int16_t gStartDay = 0;
// gStartDate and gEndDate are day serials, and both days belong to the fiscal year.
int32_t gStartDate = 0;
int32_t gEndDate = 0;
int16_t gYear = 0;
int16_t gMonth = 0;
int16_t gDay = 0;
int32_t gDate = 0;
int32_t gKDate = 0;
int32_t gStartZan = 0;

namespace {

namespace k = kankyou_rec;

struct SharedPeriod {
    int16_t frYear = 0, frMonth = 0, frDay = 0;
    int16_t toYear = 0, toMonth = 0, toDay = 0;
};

// Zero in a month or day means not set; GetFrToDate tests for it.
SharedPeriod gShared;

// gDate and its three parts are changed together here so that they name the same day.
void setWorkingDate(int32_t date) {
    gDate = date;
    gYear = static_cast<int16_t>(rt::Year(date));
    gMonth = static_cast<int16_t>(rt::Month(date));
    gDay = static_cast<int16_t>(rt::Day(date));
}

// Today when it lies in the fiscal year; otherwise the working month and day
// placed in the year, one year later when that falls before the start.
int32_t workingDateInYear() {
    const int32_t today = rt::Today();
    if (today >= gStartDate && today <= gEndDate) return today;
    // For a year from 2024-04-01, a working date of 10 February first gives 2024-02-10, before the
    // start, and so becomes 2025-02-10.
    int32_t date = rt::DateSerial(gStartYear, gMonth, gDay);
    if (date < gStartDate) date = rt::DateSerial(gStartYear + 1, gMonth, gDay);
    return date;
}

}  // namespace

void PackKankyou(const KankyouRec& rec, KankyouBuf& buf) {
    // Clearing first keeps bytes of an earlier record out of places that no field covers.
    buf.fill(0);
    uint8_t* b = buf.data();
    b[k::kCurrent] = rec.current;
    b[k::kKakeiNo] = rec.kakeiNo;
    putI16(b, k::kPassFlg, rec.passFlg);
    putText(b, k::kPass, k::kPassLen, rec.pass);
    putText(b, k::kName, k::kNameLen, rec.name);
    putText(b, k::kFolder, k::kFolderLen, rec.folder);
}

KankyouRec UnpackKankyou(const KankyouBuf& buf) {
    const uint8_t* b = buf.data();
    KankyouRec rec;
    rec.current = b[k::kCurrent];
    rec.kakeiNo = b[k::kKakeiNo];
    rec.passFlg = getI16(b, k::kPassFlg);
    // The texts come back at full field width with their trailing blanks; a comparison or a path
    // needs them trimmed.
    rec.pass = getTextRaw(b, k::kPass, k::kPassLen);
    rec.name = getTextRaw(b, k::kName, k::kNameLen);
    rec.folder = getTextRaw(b, k::kFolder, k::kFolderLen);
    return rec;
}

void PackStart(const StartRec& rec, StartBuf& buf) {
    putI16(buf.data(), 0, rec.nendo);
    putI16(buf.data(), 2, rec.year);
    putI16(buf.data(), 4, rec.month);
    putI16(buf.data(), 6, rec.day);
}

StartRec UnpackStart(const StartBuf& buf) {
    const uint8_t* b = buf.data();
    return StartRec{getI16(b, 0), getI16(b, 2), getI16(b, 4), getI16(b, 6)};
}

void PackZan(int16_t code, int32_t zandaka, ZanBuf& buf) {
    // The balance follows the two-byte code directly, at offset 2, and takes four bytes.
    putI16(buf.data(), 0, code);
    putI32(buf.data(), 2, zandaka);
}

int16_t ZanCode(const ZanBuf& buf) {
    return getI16(buf.data(), 0);
}

int32_t ZanBalance(const ZanBuf& buf) {
    return getI32(buf.data(), 2);
}

std::string FullYearOf(const std::string& shortYear) {
    // This compares text, so it needs exactly two digits: "05" gives 2005, "89" gives 2089 and
    // "90" gives 1990.
    return (shortYear < "90" ? "20" : "19") + shortYear;
}

int32_t FiscalYearEnd(int16_t startYear, int16_t startMonth, int16_t startDay) {
    // Month 16 of 2024 rolls over to April 2025, so a start on 2024-04-01 ends on 2025-03-31.
    // Subtracting a day from the next start also copes with months of different length.
    return rt::DateSerial(startYear, startMonth + 12, startDay) - 1;
}

void SetStartGlobals(int16_t year, int16_t month, int16_t day) {
    gStartYear = year;
    gStartMonth = month;
    gStartDay = day;
    gStartDate = rt::DateSerial(year, month, day);
    gEndDate = FiscalYearEnd(year, month, day);
    // Both bounds must be set by now, as workingDateInYear compares against them. It also reads
    // the old gMonth and gDay, which setWorkingDate replaces only afterwards.
    setWorkingDate(workingDateInYear());
    gKDate = gDate;
}

void ReadNendoList(const std::string& base, std::vector<std::string>& years, int16_t& count,
                   const std::string& folder) {
    years.clear();
    count = 0;
    // The length is counted in code page 932 bytes, as the year is cut from the converted name; a
    // base with double-byte characters would otherwise give the wrong offset.
    const size_t baseLen = rt::toCp932(base).size();
    for (const std::string& name : sys::listNames(folder + base + "??.dat")) {
        const std::string bytes = rt::toCp932(name);
        if (bytes.size() < baseLen + 2) continue;
        const std::string shortYear = bytes.substr(baseLen, 2);
        // The pattern's question marks match letters too, so names without two digits after the
        // base are passed over. "start24.dat" with base "start" yields 2024.
        if (!std::isdigit(static_cast<unsigned char>(shortYear[0])) ||
            !std::isdigit(static_cast<unsigned char>(shortYear[1]))) {
            continue;
        }
        years.push_back(FullYearOf(shortYear));
        ++count;
    }
}

void SetFrYear(int16_t value) {
    gShared.frYear = value;
}
void SetFrMonth(int16_t value) {
    gShared.frMonth = value;
}
void SetFrDay(int16_t value) {
    gShared.frDay = value;
}
void SetToYear(int16_t value) {
    gShared.toYear = value;
}
void SetToMonth(int16_t value) {
    gShared.toMonth = value;
}
void SetToDay(int16_t value) {
    gShared.toDay = value;
}
int16_t GetFrYear() {
    return gShared.frYear;
}
int16_t GetFrMonth() {
    return gShared.frMonth;
}
int16_t GetFrDay() {
    return gShared.frDay;
}
int16_t GetToYear() {
    return gShared.toYear;
}
int16_t GetToMonth() {
    return gShared.toMonth;
}
int16_t GetToDay() {
    return gShared.toDay;
}

void GetFrToDate(int32_t& from, int32_t& to) {
    const SharedPeriod& p = gShared;
    // With an incomplete period from and to keep the caller's values, so the caller must set them
    // beforehand.
    if (p.frMonth == 0 || p.frDay == 0 || p.toMonth == 0 || p.toDay == 0) return;
    // The years given to the setters play no part; the fiscal year decides. In a year from
    // 2024-04-01, 5/1 becomes 2024-05-01 and 2/1 becomes 2025-02-01.
    from = rt::DateSerial(gStartYear, p.frMonth, p.frDay);
    if (from < gStartDate) from = rt::DateSerial(gStartYear + 1, p.frMonth, p.frDay);
    to = rt::DateSerial(gStartYear, p.toMonth, p.toDay);
    if (to > gEndDate) {
        // An end beyond the fiscal year is cut to its last day, while one before the start is
        // moved to the following calendar year.
        to = gEndDate;
    } else if (to < gStartDate) {
        to = rt::DateSerial(gStartYear + 1, p.toMonth, p.toDay);
    }
}

void GetPrevKikan(int32_t& start, int32_t& end) {
    // start is both input and result, so its parts are taken before it is overwritten. From
    // 2024-05-25 the previous period is 2024-04-25 to 2024-05-24.
    const int y = rt::Year(start);
    const int m = rt::Month(start);
    const int d = rt::Day(start);
    end = start - 1;
    start = rt::DateSerial(y, m - 1, d);
    // The period does not reach back before the fiscal year. If start was already gStartDate, it
    // stays there and end lies one day earlier, which makes the period empty.
    if (start < gStartDate) start = gStartDate;
}

}  // namespace data
