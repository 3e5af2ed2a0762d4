// The ledger lines of a fiscal year as CSV: every text quoted with its inner
// quotes doubled, so a unit or name with a comma keeps its row's columns.
#include <array>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "categories/basHimoku.h"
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
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendQuoted(std::string& out, long long n) {
    appendQuoted(out, std::to_string(n));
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
        appendQuoted(out, cleaned(rt::Trim(name)));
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

    std::vector<data::SuitouLine> lines(1);
    data::gSuitouBlk.KeyNo = kDateSeqKey;
    data::gSuitouBlk.KeyBuf.clear();
    for (data::ReadGeSuitou(); data::gBtrStat == btr::kOk; data::ReadNxtSuitou()) {
        data::SuitouLine line;
        data::SuitouRecToLine(data::gSuitouBlk.Rec, line);
        lines.push_back(line);
    }
    const auto count =
        static_cast<std::int16_t>(std::min<std::size_t>(lines.size() - 1, INT16_MAX));
    std::vector<data::SuitouSubLine> subs;
    // Companions are read in one pass; past the 16-bit count they are read
    // line by line below.
    data::ReadEntrySuiSub(lines, subs, count);

    NameFields names;
    std::string text =
        "\"年\",\"月\",\"日\",\"費目の名前\",\"金額\",\"口座名\",\"クレジット名\",\"購入量\","
        "\"単位\",\"容器包装名\",\"容器包装数量\",\"備考\"\r\n";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const data::SuitouLine& line = lines[i];
        data::SuitouSubLine sub;
        if (i < subs.size()) {
            sub = subs[i];
        } else {
            std::vector<data::SuitouLine> one = {data::SuitouLine{}, line};
            std::vector<data::SuitouSubLine> oneSub;
            data::ReadEntrySuiSub(one, oneSub, 1);
            if (oneSub.size() > 1) sub = oneSub[1];
        }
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
        appendQuoted(text, rt::Trim(line.unit));
        text += ',';
        appendQuoted(text, rt::Trim(sub.packName));
        text += ',';
        text += std::to_string(static_cast<std::int16_t>(sub.containers & 0xFFFF));
        text += ',';
        appendQuoted(text, cleaned(rt::Trim(line.bikou)));
        text += "\r\n";
    }
    closeFiles();

    const std::string bytes = rt::toCp932(text);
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
