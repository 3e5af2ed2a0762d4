// The ledger lines of a fiscal year as CSV: every text quoted with its inner
// quotes doubled, so a unit or name with a comma keeps its row's columns.
#include <fstream>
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

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string quoted(long long n) {
    return quoted(std::to_string(n));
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
        std::string himoku;
        data::FncGetHimokuName(4, line.kind, line.code1, line.code2, line.code3, himoku);
        std::string kouza;
        std::string credit;
        // A line may carry both: each name goes to its own column.
        if (line.kouzaCode != 0) data::FncGetKouzaName(1, line.kouzaCode, kouza);
        if (line.creditCode != 0) data::FncGetCreditName(0, line.creditCode, credit);
        text += quoted(rt::Year(line.date)) + "," + quoted(rt::Month(line.date)) + "," +
                quoted(rt::Day(line.date)) + "," + quoted(cleaned(rt::Trim(himoku))) + "," +
                quoted(line.amount) + "," + quoted(cleaned(rt::Trim(kouza))) + "," +
                quoted(cleaned(rt::Trim(credit))) + "," + quoted(line.quantity) + "," +
                quoted(rt::Trim(line.unit)) + "," + quoted(rt::Trim(sub.packName)) + "," +
                std::to_string(static_cast<std::int16_t>(sub.containers & 0xFFFF)) + "," +
                quoted(cleaned(rt::Trim(line.bikou))) + "\r\n";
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
