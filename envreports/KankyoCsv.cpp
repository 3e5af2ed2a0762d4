// The CSV file of the environmental aggregation and its safe replacement of
// an existing file.
#include "envreports/KankyoCsv.h"

#include <vector>

#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/sys/Paths.h"

namespace envreports {

namespace {

const char* const kTitles[5] = {"購入量の集計", "購入量より環境集計", "生ごみの集計",
                                "家庭ごみの集計", "ＣＯ2･窒素酸化物排出量の集計"};

// Grid texts are quoted, so a comma stays inside its field; a quote is
// doubled so that the field ends where it should.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string halfTrim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void appendLine(std::string& out, const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += quoted(fields[i]);
    }
    out += rt::toCp932(line) + "\r\n";
}

// One grid pair: row 0, then every row with a caption; a month grid of any
// width but 13 or 14 columns writes nothing.
void appendPair(std::string& out, const forms::FlexGrid& months, const forms::FlexGrid& totals,
                int32_t lastRow) {
    const int32_t cols = months.cols();
    if (cols != 13 && cols != 14) return;
    const int32_t last = std::min(lastRow, months.rows() - 1);
    for (int32_t j = 0; j <= last; ++j) {
        if (j > 0 && halfTrim(months.textMatrix(j, 0)).empty()) continue;
        std::vector<std::string> fields;
        for (int32_t k = 0; k < cols; ++k) fields.push_back(halfTrim(months.textMatrix(j, k)));
        fields.push_back(j < totals.rows() ? halfTrim(totals.textMatrix(j, 0)) : "");
        appendLine(out, fields);
    }
}

}  // namespace

std::string KankyouCsvBytes(const IKankyoSource& source, const KankyouCsvRequest& request) {
    const int16_t kind = request.kind < 0 || request.kind > 4 ? 0 : request.kind;
    std::string out;
    std::vector<std::string> title{PeriodText(request.startDate, request.endDate) + kTitles[kind]};
    if (kind == 1 || kind == 3 || kind == 4) title.push_back(request.caption);
    appendLine(out, title);
    auto lastRowOf = [&](const forms::FlexGrid& g) {
        return kind == 0 ? static_cast<int32_t>(request.lastRow) : g.rows() - 1;
    };
    const forms::FlexGrid& first = source.KindGrid(kind, 0);
    appendPair(out, first, source.KindGrid(kind, 1), lastRowOf(first));
    if (kind == 4) {
        const forms::FlexGrid& sums = source.KindGrid(4, 2);
        appendPair(out, sums, source.KindGrid(4, 3), lastRowOf(sums));
    }
    return out;
}

std::optional<std::string> WriteKankyouCsv(const IKankyoSource& source,
                                           const KankyouCsvRequest& request,
                                           const std::string& path) {
    if (rt::Trim(path).empty()) return std::string("ファイル名が指定されていません。");
    const std::string target = sys::resolvePath(path);
    if (sys::endsWithSeparator(target) || sys::dirExists(target))
        return std::string("ファイル名が指定されていません。");
    const std::string folder = sys::folderPart(target);
    if (!folder.empty() && !sys::dirExists(folder)) return "フォルダ " + folder + " がありません。";
    if (const auto attr = sys::attributes(target); attr && (*attr & sys::kAttrReadOnly) != 0)
        return target + " は読み取り専用です。";
    const std::string bytes = KankyouCsvBytes(source, request);
    const std::string temp = target + ".lgx-csv";
    // A link planted at the temporary name would have the export overwrite
    // the file it points to: the file is made anew, never written through.
    switch (sys::replaceWithOwnFile(target, temp, bytes)) {
        case sys::OwnFileWrite::Written:
            return std::nullopt;
        case sys::OwnFileWrite::Link:
            return temp + " が別の場所を指すリンクになっているため、書き込みません。";
        case sys::OwnFileWrite::Failed:
            break;
    }
    return target + " に書き込めません。";
}

}  // namespace envreports
