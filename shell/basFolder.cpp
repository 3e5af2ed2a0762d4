#include "shell/basFolder.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/ini/Ini.h"
#include "platform/sys/Paths.h"
#include "shell/basMessage.h"

namespace shell {

namespace {

std::vector<std::string> splitAtSeparators(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

std::string makeDirRefusal(const std::string& path) {
    return "フォルダ「" + path +
           "」を作成できないか、書き込みができません。\r\n"
           "データの保存先（環境変数 LEDGRIX_ROOT またはホームフォルダ）を確認してください。";
}

// Removes the folders this call created, deepest first.
void undoCreated(std::vector<std::string>& created) {
    for (auto it = created.rbegin(); it != created.rend(); ++it) sys::removeDir(*it);
    created.clear();
}

// The deepest existing level must be a writable folder, and no missing level
// may be blocked: checked first so that a refusal leaves nothing behind.
bool canCreateBelow(const std::vector<std::string>& levels) {
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (sys::exists(*it)) return sys::dirExists(*it) && sys::isWritableFolder(*it);
    }
    return sys::isWritableFolder(".");
}

// A stored coordinate: a whole number in 32 bits (blanks around allowed, as
// written with a leading blank), or nothing.
std::optional<std::int32_t> readCoordinate(const std::string& section, const char* key,
                                           const std::string& iniFile) {
    const std::string text = ini::ReadIniStr(section, key, "", 256, iniFile);
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    while (*end == ' ') ++end;
    if (*end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

bool isSizable(const forms::Form& form) {
    return form.borderStyle() == 2 || form.borderStyle() == 0;
}

}  // namespace

std::int16_t FncKillFolder(std::string& folder, std::int16_t removeFlag) {
    // An empty name would become the root folder once the separator is added.
    if (folder.find_first_not_of(' ') == std::string::npos) return 1;
    if (!sys::endsWithSeparator(folder)) {
        folder += folder.find('\\') != std::string::npos ? '\\' : '/';
    }
    const std::string dir = sys::withTrailingSlash(folder);
    for (const auto& name : sys::listNames(dir + "*.*")) {
        const auto attr = sys::attributes(dir + name);
        if (!attr) return 1;
        if (*attr == sys::kAttrReadOnly) {
            ShowFolderMessage(folder + name + "\r\n\r\n" + "の属性が「読み取り専用」です。");
            return 1;
        }
        if (!sys::deleteFiles(dir + name)) return 1;
    }
    if (removeFlag == 1 && !sys::removeDir(dir)) return 1;
    return 0;
}

std::int32_t FncGridSum(const forms::FlexGrid& grid, std::int16_t column, std::int16_t firstRow,
                        std::int16_t rowCount) {
    std::int32_t sum = 0;
    for (std::int32_t row = firstRow; row < firstRow + rowCount; ++row) {
        const std::string& text = grid.textMatrix(row, column);
        const auto number = rt::CDbl(text);
        const std::string shown = number ? rt::Format(*number, "################0") : text;
        sum = rt::satAdd32(sum, rt::CLngSat(rt::Val(shown)));
    }
    return sum;
}

bool FncMakeDir(std::string& path, std::string* message) {
    // The original refused any drive but a fixed or removable one; here the
    // test is whether the folder can really be made and written.
    const std::string given = sys::toSlashes(path);
    std::vector<std::string> levels;
    std::string built;
    for (const auto& part : splitAtSeparators(given)) {
        built += part;
        if (!part.empty()) levels.push_back(built);
        built += '/';
    }
    if (levels.empty() || !canCreateBelow(levels)) {
        if (message != nullptr) *message = makeDirRefusal(given);
        return true;
    }
    std::vector<std::string> created;
    for (const auto& level : levels) {
        if (sys::dirExists(level)) continue;
        if (!sys::makeDir(level)) {
            undoCreated(created);
            if (message != nullptr) *message = makeDirRefusal(given);
            return true;
        }
        created.push_back(sys::resolvePath(level));
    }
    if (!sys::isWritableFolder(levels.back())) {
        undoCreated(created);
        if (message != nullptr) *message = makeDirRefusal(given);
        return true;
    }
    path = sys::resolvePath(given);
    return false;
}

namespace {

// 10 to a whole power, written out where a double holds it exactly (up to
// 10^22, as pow gives it): the environment's figures are rounded thousands
// of times a window, and pow worked each power out anew.
double powerOfTen(std::int16_t n) {
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return n >= 0 && n <= 22 ? kExact[n] : std::pow(10.0, n);
}

}  // namespace

double FncRound2(double value, std::int16_t digits, std::int16_t firstDigits) {
    const double first = powerOfTen(firstDigits);
    const double x = std::floor(value * first + 0.5) / first;
    const double second = powerOfTen(digits);
    return std::floor(x * second + 0.5) / second;
}

std::int16_t FncDayLimit(std::int16_t year, std::int16_t month, std::int16_t day) {
    const rt::DaySerial days = rt::DateSerial(year, month + 1, 1) - rt::DateSerial(year, month, 1);
    return days < day ? static_cast<std::int16_t>(days) : day;
}

void ReadFormPos(forms::Form& form, const std::string& section, std::int32_t defTop,
                 std::int32_t defLeft, std::int32_t defHeight, std::int32_t defWidth,
                 const std::string& iniFile) {
    const ini::OneLook look(iniFile);
    std::int32_t height = form.height(), width = form.width();
    if (isSizable(form)) {
        const auto h = readCoordinate(section, "Height", iniFile);
        const auto w = readCoordinate(section, "Width", iniFile);
        height = h && *h > 0 ? *h : defHeight;
        width = w && *w > 0 ? *w : defWidth;
    }
    const forms::ScreenInfo& screen = forms::Screen();
    std::int32_t top = readCoordinate(section, "Top", iniFile).value_or(defTop);
    std::int32_t left = readCoordinate(section, "Left", iniFile).value_or(defLeft);
    // A window left of or above the screen is kept as long as part of it shows.
    if (top > screen.height || static_cast<std::int64_t>(top) + height <= 0) top = defTop;
    if (left > screen.width || static_cast<std::int64_t>(left) + width <= 0) left = defLeft;
    form.move(left, top);
    if (isSizable(form)) form.move(left, top, width, height);
}

bool WriteFormPos(forms::Form& form, const std::string& section, const std::string& iniFile) {
    if (form.windowState() != 0) form.setWindowState(0);
    // One replace of the file: a refused or killed write leaves the last
    // place whole, never a new top beside an old height.
    const std::string top = rt::Str(form.top()), left = rt::Str(form.left());
    const std::string height = rt::Str(form.height()), width = rt::Str(form.width());
    const ini::KeyValue keys[] = {
        {"Top", top}, {"Left", left}, {"Height", height}, {"Width", width}};
    return ini::WriteIniKeys(section, std::span(keys, isSizable(form) ? 4 : 2), iniFile);
}

}  // namespace shell
