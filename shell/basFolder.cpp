#include "shell/basFolder.h"

#include <cmath>
#include <vector>

#include "platform/base/Date.h"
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

}  // namespace

std::int16_t FncKillFolder(std::string& folder, std::int16_t removeFlag) {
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

double FncRound2(double value, std::int16_t digits, std::int16_t firstDigits) {
    const double first = std::pow(10.0, firstDigits);
    const double x = std::floor(value * first + 0.5) / first;
    const double second = std::pow(10.0, digits);
    return std::floor(x * second + 0.5) / second;
}

std::int16_t FncDayLimit(std::int16_t year, std::int16_t month, std::int16_t day) {
    const rt::DaySerial days = rt::DateSerial(year, month + 1, 1) - rt::DateSerial(year, month, 1);
    return days < day ? static_cast<std::int16_t>(days) : day;
}

}  // namespace shell
