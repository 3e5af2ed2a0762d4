/*
 * Reads and writes the program's options as text in two INI files and builds the message for a
 * date outside the open fiscal year. Each option is one constant record naming its file, section,
 * key, default and range, and the getters and setters pass that record to a shared pair of
 * helpers. Checking happens on reading only, so a damaged entry falls back to the default. The
 * file paths are shared globals that must be assigned before an accessor is used. Folder names
 * from INI files and a window's topmost state are handled separately.
 */
#include "shell/basIni.h"

#include <cerrno>
#include <cstdlib>

#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "platform/forms/Form.h"
#include "platform/sys/Paths.h"
#include "platform/sys/WindowFlags.h"
#include "shell/basMessage.h"

namespace shell {

std::string gKakeiIni;
// FncKakeiOpen assigns this before it calls ReadKakeiOption, which reads the ledger's options
// through it.
std::string gSuitouIni;

namespace {

// lo..hi: the values a screen can show; a hand-edited file holding another
// would set a check box or list to a state it does not have.
struct Option {
    // A reference, not a copy: the constants below are built while the paths are still empty, and
    // each access must see the path assigned since.
    const std::string& file;
    const char* section;
    const char* key;
    // Returned without a range check, so it must itself lie within lo..hi.
    const char* def;
    long lo;
    long hi;
};

const Option kKakeiSelect{gKakeiIni, "起動時", "家計簿選択画面", "0", 0, 2};
const Option kDentaku{gSuitouIni, "電卓", "使用", "1", 0, 1};
const Option kHimokuList{gSuitouIni, "出納帳", "費目一覧の表示", "0", 0, 1};
// Ledger numbers name folders "kakeibo<n>"; n is never below 1.
const Option kPullKakei{gKakeiIni, "賞味期限", "家計簿", "1", 1, 32767};
const Option kGekkei{gSuitouIni, "出納帳", "月計表示", "1", 0, 1};
const Option kSuitouDisp{gSuitouIni, "出納帳", "表示", "0", 0, 1};
const Option kInputMode{gSuitouIni, "出納帳", "入力モード", "1", 0, 1};

// An optional sign and at least one digit, blanks around allowed (the Str$
// blank in front of a written number).
bool isWholeNumber(std::string_view text) {
    const std::string t = rt::Trim(text);
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    // A lone sign or an empty text has no digit and is refused here, before the loop could accept
    // it by finding nothing wrong.
    if (i == t.size()) return false;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
    }
    return true;
}

std::string getOption(const Option& o) {
    std::string value = ReadIniStr(o.section, o.key, o.def, 256, o.file);
    if (!isWholeNumber(value)) return o.def;
    // strtol reports overflow only through errno and never clears it, so an old error would
    // otherwise reject a good value.
    errno = 0;
    const long n = std::strtol(value.c_str(), nullptr, 10);
    // The text itself is returned, not the parsed number: "02" stays "02" when it is in range.
    return errno == 0 && n >= o.lo && n <= o.hi ? value : std::string(o.def);
}

bool setOption(const Option& o, std::string_view value) {
    // No range check here: a value outside lo..hi is stored, but the next getter call answers with
    // the default.
    return WriteIniStr(o.section, o.key, value, o.file);
}

}  // namespace

std::string GetIniKakeiSelect() {
    return getOption(kKakeiSelect);
}
bool SetIniKakeiSelect(std::string_view value) {
    return setOption(kKakeiSelect, value);
}
std::string GetIniDentaku() {
    // Ledgers kept by older versions hold the choice under [ｵﾌﾟｼｮﾝ] only.
    const std::string older =
        getOption({gSuitouIni, "ｵﾌﾟｼｮﾝ", "電卓", kDentaku.def, kDentaku.lo, kDentaku.hi});
    // The older choice serves as the default: with "0" there and no usable entry here the result
    // is "0", while a valid "1" here wins.
    return getOption(
        {gSuitouIni, kDentaku.section, kDentaku.key, older.c_str(), kDentaku.lo, kDentaku.hi});
}
bool SetIniDentaku(std::string_view value) {
    return setOption(kDentaku, value);
}
std::string GetIniHimokuList() {
    return getOption(kHimokuList);
}
bool SetIniHimokuList(std::string_view value) {
    return setOption(kHimokuList, value);
}
std::string GetIniPullKakei() {
    return getOption(kPullKakei);
}
bool SetIniPullKakei(std::string_view value) {
    return setOption(kPullKakei, value);
}
std::string GetIniGekkei() {
    return getOption(kGekkei);
}
bool SetIniGekkei(std::string_view value) {
    return setOption(kGekkei, value);
}
std::string GetIniSuitouDisp() {
    return getOption(kSuitouDisp);
}
bool SetIniSuitouDisp(std::string_view value) {
    return setOption(kSuitouDisp, value);
}
std::string GetIniInputMode() {
    return getOption(kInputMode);
}
bool SetIniInputMode(std::string_view value) {
    return setOption(kInputMode, value);
}

std::string ReadIniFolderName(std::string_view section, std::string_view key, std::string_view def,
                              std::string_view file) {
    std::string value = rt::Trim(ReadIniStr(section, key, def, 256, file));
    while (!value.empty() && (value.back() == '\\' || value.back() == '/')) value.pop_back();
    // A colon anywhere counts as absolute, which also refuses a drive such as "C:" left after the
    // trailing separator was removed.
    const bool absolute = !value.empty() && (value[0] == '\\' || value[0] == '/' ||
                                             value.find(':') != std::string::npos);
    // The two suffix tests catch a final ".." as in "a/..", which has no separator after it; a
    // name like "a..b" passes.
    const bool climbs = value == ".." || value.find("..\\") != std::string::npos ||
                        value.find("../") != std::string::npos ||
                        (value.size() >= 3 && value.compare(value.size() - 3, 3, "\\..") == 0) ||
                        (value.size() >= 3 && value.compare(value.size() - 3, 3, "/..") == 0);
    if (value.empty() || absolute || climbs) return std::string(def);
    return value;
}

std::string NendoOutMessage(std::string_view year, std::int16_t direction, std::int32_t startDate,
                            std::int32_t endDate, bool startFileExists) {
    if (direction != 0 && direction != 1) return {};
    const std::string requested(year);
    // The year tried is next to the open one: 2025 with direction 1 gives 2024, and 2023 with
    // direction 0 also gives 2024.
    const long openYear = std::strtol(requested.c_str(), nullptr, 10) + (direction == 1 ? -1 : 1);
    std::string text = std::to_string(openYear) + "年度データの記入期間は" +
                       rt::FormatDate(startDate, "yyyy年m月d日") + "から" +
                       rt::FormatDate(endDate, "yyyy年m月d日") + "までです。\n\n";
    if (direction == 1) {
        text += "それ以降の年度の記入を行う場合は[設定]の[他年度呼出し]を処理を行ってください。\n" +
                requested + "年度データが無い場合は[設定]の[次年度繰越し]を行ってください。";
    } else if (startFileExists) {
        text += "それ以前の年度の記入を行う場合は[設定]の[他年度呼出し]を行ってください。";
    } else {
        text += "それ以前のデータは見つかりません。";
    }
    return text;
}

std::int16_t FncNendoOutMsg(std::string_view year, std::int16_t direction, std::int32_t startDate,
                            std::int32_t endDate, std::string_view kakeiboPath) {
    if (direction != 0 && direction != 1) return 1;
    const std::string y(year);
    // The file name takes the last two digits of the year, so "2025" looks for "Start25.dat"; a
    // shorter text is used whole.
    const std::string startFile =
        sys::joinPath(kakeiboPath, "Start" + (y.size() >= 2 ? y.substr(y.size() - 2) : y) + ".dat");
    ShowFolderMessage(
        NendoOutMessage(year, direction, startDate, endDate, sys::fileExists(startFile)));
    return 1;
}

void SetFormTopMost(forms::Form& form, std::int16_t mode) {
    if (mode == 1) {
        form.show(forms::kModeless);
        sys::setTopMost(static_cast<sys::WindowHandle>(form.hWnd()), true, false);
    } else if (mode == 0) {
        sys::setTopMost(static_cast<sys::WindowHandle>(form.hWnd()), false, true);
    }
}

}  // namespace shell
