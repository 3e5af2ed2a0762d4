// The revolving schedule engine: turns a card's revolving uses and its terms
// into one payment line and one fee line per payment date, and writes them into
// the fiscal year's schedule file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/basBtrv.h"

namespace accounts {

// A card's revolving terms as the engine applies them. Tier arrays are indexed
// 1..5; element 0 is unused.
struct RevoTerms {
    int16_t Code = 0;
    int32_t Limit = 0;
    int16_t Rate = 0;        // annual fee, hundredths of a percent
    int16_t ChargInc = 0;    // 1: the fee is taken out of the payment
    int16_t ChargLater = 0;  // 1: a month's fee is charged with the next payment
    int16_t Payment = 0;     // 0 tiers, otherwise percentage
    std::array<int32_t, 6> Upto{};
    std::array<int32_t, 6> Pay{};
    int16_t Teiritu = 0;  // percentage of the balance, hundredths of a percent

    bool operator==(const RevoTerms&) const = default;
};

// One schedule line; the in-memory form of a schedule record.
struct RevoLine {
    int16_t Code = 0;
    int32_t PayDate = 0;  // nominal, never moved to a business day
    int16_t Kind = 0;     // 0 payment, 1 fee
    int32_t Reserve = 0;
    int32_t Kingaku = 0;
    int32_t Zandaka = 0;  // payment lines: balance left after the payment

    bool operator==(const RevoLine&) const = default;
};

// One saved revolving purchase as the lists of uses show it.
struct RevoUse {
    int32_t Date = 0;
    std::string Name;  // the expense category's stored name, blanks kept
    int32_t Kingaku = 0;
};

// A (closing date, total of the revolving uses of that closing month) pair.
struct RevoMonthUse {
    int32_t SimeDate = 0;
    int32_t Kingaku = 0;
};

inline constexpr const char* kRevoBuildFailed = "リボ払いデータが作成できませんでした。";
inline constexpr const char* kRevoOverLimit =
    "限度額を超えています。リボ払いデータが作成できませんでした。";

// A schedule must end within this many payment dates; terms whose payment never
// reduces the balance would otherwise loop for ever.
inline constexpr int kRevoMaxMonths = 1200;

// ---- module state --------------------------------------------------------

extern RevoTerms CurRevoTerms;
// Entries 1..count hold the lines; entry 0 of RevoPayTbl is the header of a
// successful build (Code = card, PayDate = the date from which the write
// replaces the card's stored lines).
extern std::vector<RevoLine> RevoPayTbl;
extern std::vector<RevoLine> RevoFeeTbl;
extern int16_t RevoPayCnt;
extern int16_t RevoFeeCnt;

// ---- pure arithmetic -----------------------------------------------------

// Payment of a balance under the tier rule of the current terms.
int32_t FncRevoTierPay(int32_t balance);
// Fee on an amount for the days from d1 to d2 under the current terms.
float FncRevoFee(int32_t amount, int32_t d1, int32_t d2);

// Payment of a balance under either rule of the given terms.
int32_t RevoPaymentOf(const RevoTerms& terms, int32_t balance);
int32_t RevoTierPayOf(const RevoTerms& terms, int32_t balance);
float RevoFeeOf(const RevoTerms& terms, int32_t amount, int32_t d1, int32_t d2);

// Total of the pair with the given closing date and its position (from 1);
// 0 and position 0 when there is none. list[0] is unused.
int32_t FncRevoMonthUse(int32_t simeDate, const std::vector<RevoMonthUse>& list, int16_t count,
                        int16_t& position);

// Where the ledger build joins the stored payment lines (entries 1..count).
void FindRevoKeepPoint(int32_t prevPayDate, const std::vector<RevoLine>& lines, int16_t count,
                       int16_t& keep, int32_t& carried);

// ---- the build, free of module state --------------------------------------

struct RevoCycle {
    int16_t SimeDay = 0;
    int16_t PayMonth = 0;
    int16_t PayDay = 0;
};

struct RevoBuildInput {
    RevoTerms terms;
    RevoCycle cycle;
    int32_t purchaseDate = 0;
    std::vector<RevoMonthUse> uses;   // entries 1..n; uses[0] unused
    bool usesOverflowed = false;      // a total did not fit in 32 bits
    std::vector<RevoLine> storedPay;  // entries 1..n, ledger build only
    std::vector<RevoLine> storedFee;  // entries 1..n, ledger build only
    bool carryOver = false;           // the year-end build
    int32_t rewriteFrom = 0;          // the card's gRevoStartDate entry
};

struct RevoBuildOutput {
    int16_t result = 1;                     // 0 built, 1 failed
    std::string message;                    // the failure's message
    std::vector<RevoLine> pay{RevoLine{}};  // [0] header, then the lines
    std::vector<RevoLine> fee{RevoLine{}};
};

RevoBuildOutput BuildRevoLines(const RevoBuildInput& in);

// ---- the builds on the module state -----------------------------------------

// The ledger build; on success copies entries 1..count to the caller's arrays
// (re-sized to 0..count), on failure returns both counts 0 and leaves them alone.
// Returns whether the build succeeded (an empty schedule can be a success).
bool GetRevoSchedule(std::vector<RevoLine>& payLines, std::vector<RevoLine>& feeLines,
                     int16_t& payCount, int16_t& feeCount);
// The ledger build alone, its lines left in RevoPayTbl/RevoFeeTbl; tell =
// false leaves a failure untold.
void BuildRevoSchedule(int16_t& result, bool tell = true);
// The year-end build; tell = false leaves a failure untold (the caller
// keeps what is stored and the year's own save tells it later).
void MakeRevoSchedule(int16_t& result, bool tell = true);
// Replaces the card's stored schedule from the header's payment date on with
// the built lines; a card without revolving lines has nothing to write.
data::WriteResult WriteRevoSchedule();
// Adds the built lines to what is stored (the year-end carry-over).
data::WriteResult AddRevoSchedule();

}  // namespace accounts
