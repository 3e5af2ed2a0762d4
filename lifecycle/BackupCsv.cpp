// The ledger lines of a fiscal year as CSV: every text quoted with its inner
// quotes doubled, so a unit or name with a comma keeps its row's columns.
#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <string_view>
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

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The file is code page 932. Converting field by field gives the bytes that
// converting the whole text would, and a field of plain ASCII needs none.
void appendQuotedCp932(std::string& out, std::string_view utf8) {
    if (isAscii(utf8)) {
        appendQuoted(out, utf8);
    } else {
        appendQuoted(out, rt::toCp932(utf8));
    }
}

// A text field of the record as the line would hold it, trimmed (and cleaned
// for a remark). Its bytes are already code page 932; only a field that is
// not plain ASCII goes through the decoding the line would, so that the file
// keeps the bytes it always had.
void appendRecordText(std::string& out, const std::uint8_t* rec, int offset, int width,
                      bool clean) {
    const std::string_view raw(reinterpret_cast<const char*>(rec + offset),
                               static_cast<std::size_t>(width));
    if (!isAscii(raw)) {
        const std::string text = rt::Trim(data::getTextRaw(rec, offset, width));
        appendQuotedCp932(out, clean ? cleaned(text) : text);
    } else if (clean) {
        appendQuoted(out, cleaned(rt::Trim(raw)));
    } else {
        appendQuoted(out, rt::Trim(raw));
    }
}

// A year repeats a few hundred names over tens of thousands of lines: each
// name is read and cleaned once per export. The files do not change while it
// runs, so nothing here can go stale.
class NameFields {
  public:
    const std::string& himoku(const data::SuitouLine& l) {
        const Key key{l.kind, l.code1, l.code2, l.code3};
        auto it = himoku_.find(key);
        if (it == himoku_.end()) {
            std::string name;
            data::FncGetHimokuName(4, l.kind, l.code1, l.code2, l.code3, name);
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
    using Key = std::array<std::int16_t, 4>;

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
    const data::SuitouSubLine none;
    NameFields names;
    std::string text = rt::toCp932(
        "\"年\",\"月\",\"日\",\"費目の名前\",\"金額\",\"口座名\",\"クレジット名\",\"購入量\","
        "\"単位\",\"容器包装名\",\"容器包装数量\",\"備考\"\r\n");
    // One line taken from its record and written out at once: a year is tens of
    // thousands of lines, and keeping them all only to write them costs more
    // than the reading.
    data::SuitouLine line;
    data::gSuitouBlk.KeyNo = kDateSeqKey;
    data::gSuitouBlk.KeyBuf.clear();
    for (data::ReadGeSuitou(); data::gBtrStat == btr::kOk; data::ReadNxtSuitou()) {
        const std::uint8_t* rec = data::gSuitouBlk.Rec.data();
        line.kind = rec[data::suitou_rec::kKind];
        line.code1 = data::getI16(rec, data::suitou_rec::kCode1);
        line.code2 = data::getI16(rec, data::suitou_rec::kCode2);
        line.code3 = data::getI16(rec, data::suitou_rec::kCode3);
        line.date = data::getI32(rec, data::suitou_rec::kDate);
        line.seqNo = data::getI16(rec, data::suitou_rec::kSeqNo);
        line.kouzaCode = data::getI16(rec, data::suitou_rec::kKouzaCode);
        line.creditCode = data::getI16(rec, data::suitou_rec::kCreditCode);
        line.quantity = data::getI32(rec, data::suitou_rec::kQuantity);
        line.amount = data::getI32(rec, data::suitou_rec::kAmount);
        const auto found = subs.find({line.date, line.seqNo});
        const data::SuitouSubLine& sub = found != subs.end() ? found->second : none;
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
        appendRecordText(text, rec, data::suitou_rec::kUnit, data::kUnitLen, false);
        text += ',';
        appendQuotedCp932(text, rt::Trim(sub.packName));
        text += ',';
        appendNumber(text, static_cast<std::int16_t>(sub.containers & 0xFFFF));
        text += ',';
        appendRecordText(text, rec, data::suitou_rec::kBikou, data::kBikouLen, true);
        text += "\r\n";
    }
    closeFiles();

    const std::string& bytes = text;
    const std::string target = sys::resolvePath(path);
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (out) return true;
    }
    shell::FncMsgBox("CSVファイルを書き込めませんでした。\nﾌｧｲﾙ名：" + path, 0, "");
    return false;
}

}  // namespace lifecycle
