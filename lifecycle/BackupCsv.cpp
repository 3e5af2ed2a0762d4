// The ledger lines of a fiscal year as CSV: every text quoted with its inner
// quotes doubled, so a unit or name with a comma keeps its row's columns.
#include <array>
#include <charconv>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basSuitou.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "lifecycle/BackupBook.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/sys/Paths.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"

namespace lifecycle {

namespace {

constexpr std::int16_t kDateSeqKey = 5;
constexpr std::int16_t kSuiSubDateSeqKey = 1;

void closeFiles() {
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseCredit();
    categories::CloseHimoku();
    data::CloseKouza();
    data::CloseYosan();
    data::CloseBikou();
    data::CloseTani();
    environment::CloseSuiSub();
    environment::ClosePack();
}

// Names and remarks lose what would break a row or a column.
std::string cleaned(std::string text) {
    for (const char* cut : {"\r\n", "\t", "\"", ","}) shell::SubDelStr(text, cut);
    return text;
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
        out.append(text.substr(0, quote + 1));
        out += '"';
        text.remove_prefix(quote + 1);
    }
    out.append(text);
    out += '"';
}

void appendNumber(std::string& out, long long n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void appendQuoted(std::string& out, long long n) {
    out += '"';
    appendNumber(out, n);
    out += '"';
}

// The file is code page 932. Converting field by field gives the bytes that
// converting the whole text would, and a field of plain ASCII needs none.
void appendQuotedCp932(std::string& out, std::string_view utf8) {
    if (rt::isAscii(utf8)) {
        appendQuoted(out, utf8);
    } else {
        appendQuoted(out, rt::toCp932(utf8));
    }
}

std::string_view trimmedSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The text fields of the record as the line would hold them, trimmed (and
// cleaned for a remark). Their bytes are already code page 932: a field of
// plain ASCII is written as it is; any other goes through the decoding the
// line would, so that the file keeps the bytes it always had. Units and
// remarks repeat over a year as names do, so each such text is decoded,
// cleaned and encoded once per export.
class TextFields {
  public:
    void append(std::string& out, const std::uint8_t* rec, int offset, int width, bool clean) {
        const std::string_view raw(reinterpret_cast<const char*>(rec + offset),
                                   static_cast<std::size_t>(width));
        if (rt::isAscii(raw)) {
            const std::string_view text = trimmedSpaces(raw);
            if (clean && text.find_first_of("\r\t\",") != std::string_view::npos) {
                appendQuoted(out, cleaned(std::string(text)));
            } else {
                appendQuoted(out, text);
            }
            return;
        }
        auto& fields = clean ? cleaned_ : plain_;
        auto it = fields.find(raw);
        if (it == fields.end()) {
            const std::string text = rt::Trim(rt::fromCp932Lenient(raw));
            std::string field;
            appendQuotedCp932(field, clean ? cleaned(text) : text);
            it = fields.emplace(std::string(raw), std::move(field)).first;
        }
        out += it->second;
    }

  private:
    std::map<std::string, std::string, std::less<>> plain_;
    std::map<std::string, std::string, std::less<>> cleaned_;
};

// A year repeats a few hundred names over tens of thousands of lines: each
// name is read and cleaned once per export. The files do not change while it
// runs, so nothing here can go stale.
class NameFields {
  public:
    // Every category from one walk of their file: a get-equal for each name
    // the year uses would take the file's lock once per name.
    NameFields() {
        data::HimokuRec rec;
        data::gHimokuKeyNo = kCategoryCodesKey;
        data::gHimokuKey.clear();
        for (data::ReadGeHimoku(rec); data::gBtrStat == btr::kOk; data::ReadNxtHimoku(rec)) {
            const CodesKey key{static_cast<std::uint8_t>(rec.kind),
                               static_cast<std::uint8_t>(rec.level), rec.code3, rec.code2,
                               rec.code1};
            categories_.emplace(key, data::HimokuNameRaw(rec));
        }
        data::gBtrStat = btr::kOk;
    }

    const std::string& himoku(const data::SuitouLine& l) {
        const Key key{l.kind, l.code1, l.code2, l.code3};
        auto it = himoku_.find(key);
        if (it == himoku_.end()) {
            // The codes below the line's level are not part of its category.
            const std::int16_t level = l.code2 == 0 ? 0 : (l.code3 == 0 ? 1 : 2);
            const CodesKey codes{static_cast<std::uint8_t>(l.kind),
                                 static_cast<std::uint8_t>(level),
                                 level == 2 ? l.code3 : std::int16_t{0},
                                 level >= 1 ? l.code2 : std::int16_t{0}, l.code1};
            const auto walked = categories_.find(codes);
            std::string name;
            if (walked != categories_.end()) {
                name = walked->second;
            } else {
                data::FncGetHimokuName(kCategoryCodesKey, l.kind, l.code1, l.code2, l.code3, name);
            }
            it = himoku_.emplace(key, field(name)).first;
        }
        return it->second;
    }
    const std::string& kouza(std::int16_t code) {
        return lookUp(kouza_, code, [](std::int16_t c, std::string& n) {
            if (c != 0) data::FncGetKouzaName(1, c, n);
        });
    }
    const std::string& credit(std::int16_t code) {
        return lookUp(credit_, code, [](std::int16_t c, std::string& n) {
            if (c != 0) data::FncGetCreditName(0, c, n);
        });
    }

  private:
    static constexpr std::int16_t kCategoryCodesKey = 4;
    using Key = std::array<std::int16_t, 4>;
    // Kind, level and the codes as the category file's code key holds them.
    using CodesKey =
        std::tuple<std::uint8_t, std::uint8_t, std::int16_t, std::int16_t, std::int16_t>;

    static std::string field(const std::string& name) {
        std::string out;
        appendQuotedCp932(out, cleaned(rt::Trim(name)));
        return out;
    }
    template <typename Read>
    static const std::string& lookUp(std::map<std::int16_t, std::string>& names, std::int16_t code,
                                     Read read) {
        auto it = names.find(code);
        if (it == names.end()) {
            std::string name;
            read(code, name);
            it = names.emplace(code, field(name)).first;
        }
        return it->second;
    }

    std::map<CodesKey, std::string> categories_;
    std::map<Key, std::string> himoku_;
    std::map<std::int16_t, std::string> kouza_;
    std::map<std::int16_t, std::string> credit_;
};

// Every companion of the year from one walk of its file, with its packaging
// name, by (date, sequence number): a year has few, and looking one up for
// each ledger line would cost as much as reading the ledger.
std::map<std::pair<std::int32_t, std::int16_t>, data::SuitouSubLine> readCompanions() {
    std::vector<data::SuitouLine> keys(1);
    data::gSuiSubKey.clear();
    data::gSuiSubKey.setStoredKeyNumber(kSuiSubDateSeqKey);
    data::SuiSubRec rec{};
    for (data::ReadGeSuiSub(rec); data::gBtrStat == btr::kOk; data::ReadNxtSuiSub(rec)) {
        data::SuitouLine& key = keys.emplace_back();
        key.date = data::getI32(rec.data(), data::suisub_rec::kDate);
        key.seqNo = data::getI16(rec.data(), data::suisub_rec::kSeqNo);
    }
    std::vector<data::SuitouSubLine> subs;
    data::ReadEntrySuiSub(keys, subs, static_cast<std::int32_t>(keys.size() - 1));
    std::map<std::pair<std::int32_t, std::int16_t>, data::SuitouSubLine> byKey;
    for (std::size_t i = 1; i < keys.size() && i < subs.size(); ++i)
        byKey.emplace(std::make_pair(keys[i].date, keys[i].seqNo), std::move(subs[i]));
    return byKey;
}

}  // namespace

void SubFileClose() {
    closeFiles();
}

bool SubCsvOut(const std::string& path, std::int16_t yyyy) {
    closeFiles();
    data::gNendo = yyyy;
    categories::OpenHimoku(data::gKakeiboPath);
    data::OpenKouza();
    data::OpenCredit();
    data::OpenSuitou();
    environment::OpenPack();
    environment::OpenSuiSub();

    const std::map<std::pair<std::int32_t, std::int16_t>, data::SuitouSubLine> subs =
        readCompanions();
    NameFields names;
    TextFields texts;
    std::string text = rt::toCp932(
        "\"年\",\"月\",\"日\",\"費目の名前\",\"金額\",\"口座名\",\"クレジット名\",\"購入量\","
        "\"単位\",\"容器包装名\",\"容器包装数量\",\"備考\"\r\n");
    // Each line is appended to the file's text as its record is read, not kept
    // as a line first: a year is tens of thousands of lines. The text is
    // written at the end, so that the user's file is replaced only when whole.
    data::SuitouLine line;
    data::gSuitouBlk.KeyNo = kDateSeqKey;
    data::gSuitouBlk.KeyBuf.clear();
    for (data::ReadGeSuitou(); data::gBtrStat == btr::kOk; data::ReadNxtSuitou()) {
        const std::uint8_t* rec = data::gSuitouBlk.Rec.data();
        data::SuitouRecToLine(data::gSuitouBlk.Rec, line, data::SuitouTexts::Skip);
        const auto found = subs.find({line.date, line.seqNo});
        // A line may carry both an account and a card: each name goes to its
        // own column.
        appendQuoted(text, rt::Year(line.date));
        text += ',';
        appendQuoted(text, rt::Month(line.date));
        text += ',';
        appendQuoted(text, rt::Day(line.date));
        text += ',';
        text += names.himoku(line);
        text += ',';
        appendQuoted(text, line.amount);
        text += ',';
        text += names.kouza(line.kouzaCode);
        text += ',';
        text += names.credit(line.creditCode);
        text += ',';
        appendQuoted(text, line.quantity);
        text += ',';
        texts.append(text, rec, data::suitou_rec::kUnit, data::kUnitLen, false);
        text += ',';
        if (found == subs.end()) {
            text += "\"\",0";
        } else {
            const data::SuitouSubLine& sub = found->second;
            appendQuotedCp932(text, rt::Trim(sub.packName));
            text += ',';
            appendNumber(text, static_cast<std::int16_t>(sub.containers & 0xFFFF));
        }
        text += ',';
        texts.append(text, rec, data::suitou_rec::kBikou, data::kBikouLen, true);
        text += "\r\n";
    }
    closeFiles();

    const std::string& bytes = text;
    const std::string target = sys::resolvePath(path);
    // Written beside and renamed over the user's file, so that a kill or a
    // full disk leaves the old file whole; one that may not be written is
    // kept, as writing into it would have failed.
    const auto attr = sys::attributes(target);
    if ((!attr || (*attr & sys::kAttrReadOnly) == 0) &&
        sys::replaceWithOwnFile(target, target + ".lgx-csv", bytes) == sys::OwnFileWrite::Written)
        return true;
    shell::FncMsgBox("CSVファイルを書き込めませんでした。\nﾌｧｲﾙ名：" + path, 0, "");
    return false;
}

}  // namespace lifecycle
