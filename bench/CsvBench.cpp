// The year's CSV export over a fiscal year of 36,500 ledger lines (100 a day)
// with 100 categories, 4 accounts and 3 cards, beside a plain loop that walks
// the same records and writes the byte-identical file: names quoted in code
// page 932 beforehand, the fields taken straight from the record bytes.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "bench/BenchSupport.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "lifecycle/BackupBook.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "tests/support/forms/TestDriver.h"

namespace {

constexpr int kLinesPerDay = 100;
constexpr int16_t kCategories = 100;
constexpr int16_t kAccounts = 4;
constexpr int16_t kCards = 3;
constexpr int kRounds = bench::kSteadyPairs;
constexpr double kGoal = 1.5;

namespace r = data::suitou_rec;

uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::string categoryName(int16_t kind, int16_t code) {
    return (kind == 0 ? "収入" : "費目") + std::to_string(code);
}

void writeNames() {
    categories::OpenHimokuOfLedger();
    for (int16_t kind = 0; kind <= 1; ++kind) {
        for (int16_t code = 1; code <= kCategories; ++code) {
            categories::HimokuRec rec = categories::HimokuKeyRec(kind, 0, code, 0, 0);
            data::putText(rec.name.data(), 0, categories::kHimokuNameLen, categoryName(kind, code));
            rec.order = code;
            categories::WriteHimoku(rec);
        }
    }
    bench::WriteAccounts(kAccounts);
    for (int16_t k = 1; k <= kCards; ++k) {
        data::gCreditBlk.Rec = data::CreditRec{};
        data::gCreditBlk.Rec.code = k;
        rt::StrToBytes(
            "カード" + std::to_string(k),
            rt::Field(data::gCreditBlk.Rec.name.data(), data::gCreditBlk.Rec.name.size()),
            static_cast<int>(data::gCreditBlk.Rec.name.size()));
        data::gCreditBlk.KeyNo = 0;
        data::WriteCredit();
    }
}

void writeYear(uint32_t seed) {
    btr::beginTransaction();
    const int32_t first = rt::DateSerial(2002, 4, 1);
    for (int d = 0; d < 365; ++d) {
        for (int n = 1; n <= kLinesPerDay; ++n) {
            data::SuitouLine l;
            l.date = first + d;
            l.seqNo = static_cast<int16_t>(n);
            const uint32_t x = nextRandom(seed);
            l.kind = x % 10 == 0 ? 0 : 1;
            l.code1 = static_cast<int16_t>(1 + x / 10 % kCategories);
            l.amount = static_cast<int32_t>(100 + x % 50000);
            l.cashFlg = 1;
            if (x % 20 == 1) l.kouzaCode = static_cast<int16_t>(1 + x / 20 % kAccounts);
            if (x % 25 == 2) l.creditCode = static_cast<int16_t>(1 + x / 25 % kCards);
            if (x % 10 == 3) {
                l.quantity = static_cast<int32_t>(1 + x % 9);
                l.unit = x % 2 == 0 ? "個" : "kg";
            }
            if (x % 5 == 4) l.bikou = x % 3 == 0 ? "スーパー\"特売\",夕方" : "駅前の店";
            data::gSuitouBlk.KeyNo = 5;
            data::WriteSuitou(l);
        }
    }
    btr::endTransaction();
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendNumber(std::string& out, long long n, bool quoted) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    if (quoted) out += '"';
    out.append(digits, end);
    if (quoted) out += '"';
}

// Spaces off both ends of a fixed-width text field.
std::string_view trimmed(const uint8_t* rec, int offset, int width) {
    std::string_view s(reinterpret_cast<const char*>(rec + offset),
                       static_cast<std::size_t>(width));
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

std::string quotedCp932(const std::string& utf8) {
    std::string out;
    appendQuoted(out, rt::toCp932(utf8));
    return out;
}

struct Names {
    std::map<std::pair<int16_t, int16_t>, std::string> himoku;
    std::map<int16_t, std::string> kouza;
    std::map<int16_t, std::string> credit;
};

Names quotedNames() {
    Names n;
    for (int16_t kind = 0; kind <= 1; ++kind)
        for (int16_t code = 1; code <= kCategories; ++code)
            n.himoku[{kind, code}] = quotedCp932(categoryName(kind, code));
    n.kouza[0] = n.credit[0] = "\"\"";
    for (int16_t k = 1; k <= kAccounts; ++k) n.kouza[k] = quotedCp932("口座" + std::to_string(k));
    for (int16_t k = 1; k <= kCards; ++k) n.credit[k] = quotedCp932("カード" + std::to_string(k));
    return n;
}

// The limit: one walk of the ledger by date, each row appended in code page
// 932 as it is read, one write.
bool plainCsv(const Names& names, const std::string& path) {
    std::string out = rt::toCp932(
        "\"年\",\"月\",\"日\",\"費目の名前\",\"金額\",\"口座名\",\"クレジット名\",\"購入量\","
        "\"単位\",\"容器包装名\",\"容器包装数量\",\"備考\"\r\n");
    data::OpenSuitou();
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 5;
    blk.KeyBuf.clear();
    for (data::ReadGeSuitou(); data::gBtrStat == btr::kOk; data::ReadNxtSuitou()) {
        const uint8_t* b = blk.Rec.data();
        const int32_t date = data::getI32(b, r::kDate);
        appendNumber(out, rt::Year(date), true);
        out += ',';
        appendNumber(out, rt::Month(date), true);
        out += ',';
        appendNumber(out, rt::Day(date), true);
        out += ',';
        out += names.himoku.at({b[r::kKind], data::getI16(b, r::kCode1)});
        out += ',';
        appendNumber(out, data::getI32(b, r::kAmount), true);
        out += ',';
        out += names.kouza.at(data::getI16(b, r::kKouzaCode));
        out += ',';
        out += names.credit.at(data::getI16(b, r::kCreditCode));
        out += ',';
        appendNumber(out, data::getI32(b, r::kQuantity), true);
        out += ',';
        appendQuoted(out, trimmed(b, r::kUnit, data::kUnitLen));
        out += ",\"\",0,\"";
        for (char c : trimmed(b, r::kBikou, data::kBikouLen))
            if (c != '"' && c != ',' && c != '\t') out += c;
        out += "\"\r\n";
    }
    data::gBtrStat = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool whole = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && whole;
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const std::filesystem::path root = bench::MakeLedgerRoot("csv-bench-");
    data::gNendo = 2002;
    data::SetStartGlobals(2002, 4, 1);
    data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
    data::OpenSuitou();
    data::OpenKouza();
    data::OpenCredit();
    environment::OpenSuiSub();
    environment::OpenPack();
    writeNames();
    writeYear(4242);
    const Names names = quotedNames();

    const std::string programCsv = (root / "program.csv").string();
    const std::string plainCsvPath = (root / "plain.csv").string();
    bool written = true;
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, [&] { written = lifecycle::SubCsvOut(programCsv, 2002) && written; },
        [&] { written = plainCsv(names, plainCsvPath) && written; });
    const std::string program = contents(programCsv);
    const std::string plain = contents(plainCsvPath);
    const bool met = bench::Report("year CSV export", "CSV export of a year",
                                   "plain loop writing the same bytes", pairs, kGoal);
    lifecycle::SubFileClose();
    std::filesystem::remove_all(root);
    if (!written || program != plain || program.size() < 365u * kLinesPerDay * 30) {
        bench::ReportWrong("year CSV export", "the two files differ (" +
                                                  std::to_string(program.size()) + " and " +
                                                  std::to_string(plain.size()) + " bytes)");
        return 1;
    }
    return met ? 0 : 1;
}
