/*
 * Backs up a folder's files through a sys::FileSwitch before a job changes them in place.
 * KeepWrittenFiles sorts the ".dat" names with the caller's two tests, holds both groups and has
 * the switch copy what passes, and KeepRegistry applies this to one file.
 */
#include "lifecycle/KeptFiles.h"

#include <vector>

#include "data/basBtrv.h"
#include "lifecycle/basNewBK.h"
#include "platform/base/Bytes.h"
#include "platform/records/FileHold.h"
#include "platform/sys/Paths.h"

namespace lifecycle {

std::string KeepWrittenFiles(sys::FileSwitch& sw, const std::string& folder,
                             const std::function<bool(const std::string&)>& written,
                             const std::function<bool(const std::string&)>& spare,
                             std::string* spared) {
    std::vector<std::string> files;
    std::vector<std::string> spareFiles;
    for (const std::string& name : sys::listNames(sys::joinPath(folder, "*.*"))) {
        if (!rt::LowerAscii(name).ends_with(".dat")) continue;
        if (written(name)) {
            files.push_back(sys::joinPath(folder, name));
        } else if (spare && spare(name)) {
            spareFiles.push_back(sys::joinPath(folder, name));
        }
    }
    btr::FileHold hold;
    // A required file in use ends the call before the switch has copied anything; a spare one in
    // use only clears spareKept below.
    if (std::string busy = HoldReplacedFiles(files, hold); !busy.empty()) return busy;
    btr::FileHold spareHold;
    bool spareKept = static_cast<bool>(spare);
    if (spareKept) {
        if (std::string busy = HoldReplacedFiles(spareFiles, spareHold); !busy.empty()) {
            spareKept = false;
            if (spared != nullptr) *spared = busy;
        }
    }
    // Names come here without the ".dat" filter, so another kind of file that written accepts is
    // kept too, though never held.
    const auto kept = [&](const std::string& name) {
        return written(name) || (spareKept && spare(name));
    };
    // A held file is copied through the hold's own descriptor; a negative one means that hold does
    // not have it.
    const auto open = [&](const std::string& path) {
        const int fd = hold.descriptorOf(path);
        return fd >= 0 ? fd : spareHold.descriptorOf(path);
    };
    if (!sw.keepFolder(folder, kept, open)) return "作業フォルダに書き込めませんでした。";
    return "";
}

std::string KeepRegistry(sys::FileSwitch& sw) {
    std::string folder = sys::resolvePath(data::gDataPath + data::gKakeiPath);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return KeepWrittenFiles(
        sw, folder, [](const std::string& name) { return rt::LowerAscii(name) == "kankyou.dat"; });
}

}  // namespace lifecycle
