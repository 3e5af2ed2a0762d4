// Clearing a ledger's data files and seeding it again from the templates.
#include "lifecycle/basDatInit.h"

#include "lifecycle/basSyoki.h"
#include "platform/base/Bytes.h"
#include "platform/sys/Paths.h"

namespace lifecycle {

void SubSearchDataFile(const std::string& folder, const std::string& pattern,
                       std::vector<std::string>& list) {
    // The folder must end with its separator, since pattern and names are simply appended to it.
    const std::string dir = rt::Trim(folder);
    for (const std::string& name : sys::listNames(dir + pattern)) {
        // Guards the subtraction below, which would wrap round for a shorter name. "suitou24.dat"
        // is listed as "suitou24", and the functions that take the list add ".dat" again.
        if (name.size() < 4) continue;
        list.push_back(dir + name.substr(0, name.size() - 4));
    }
}

std::vector<std::string> DatInitYearList(const std::string& folder, const std::string& yy) {
    std::vector<std::string> list;
    // With yy "24" the first entry is folder + "suitou24"; files that do not exist are listed too.
    for (const char* base :
         {"suitou", "bunkat", "kyuyo", "suisub", "dust1", "dust2", "suirev", "revo", "syukei"})
        list.push_back(folder + base + yy);
    return list;
}

std::vector<std::string> DatInitAllList(const std::string& folder) {
    std::vector<std::string> list;
    // "kyuyo" stands here without a year and its pattern below can find the same file again, so
    // the list may hold duplicates; DeleteDataFiles skips the second.
    for (const char* base : {"himoku", "kouza", "credit", "jidou", "kyuyo", "bikou", "tani", "pack",
                             "recycle", "credit2"})
        list.push_back(folder + base);
    for (const char* pattern :
         {"suitou*.dat", "bunkat*.dat", "zan*.dat", "kyuyo*.dat", "suisub*.dat", "dust1*.dat",
          "dust2*.dat", "suirev*.dat", "revo*.dat", "syukei*.dat", "yosan*.dat"})
        SubSearchDataFile(folder, pattern, list);
    return list;
}

std::string FindReadOnlyFile(const std::vector<std::string>& list) {
    for (const std::string& entry : list) {
        const std::string path = entry + ".dat";
        const auto attr = sys::attributes(sys::resolvePath(path));
        // A missing file has no attributes and passes, and a read-only directory of that name is
        // ignored.
        if (attr && (*attr & sys::kAttrReadOnly) != 0 && (*attr & sys::kAttrDirectory) == 0)
            return path;
    }
    return "";
}

std::vector<std::string> DeleteDataFiles(const std::vector<std::string>& list) {
    std::vector<std::string> left;
    for (const std::string& entry : list) {
        const std::string path = sys::resolvePath(entry + ".dat");
        if (!sys::fileExists(path)) continue;  // gone already, or listed twice
        // A failed delete counts only while the file is still there, so one that vanished in
        // between is not reported.
        if (!sys::deleteFiles(path) && sys::fileExists(path)) left.push_back(path);
    }
    return left;
}

std::vector<std::string> CopyInitTemplates(const std::string& folder, std::int16_t preset,
                                           bool environment) {
    std::vector<std::string> left;
    const std::string kakdef = KakdefFolder();
    // A failed copy is noted and the remaining templates are still tried, so the caller gets the
    // full list of failures.
    const auto copy = [&](const std::string& from, const std::string& to) {
        if (!CopyResolved(kakdef + from, folder + to)) left.push_back(folder + to);
    };
    copy(HimokuTemplateName(preset), "himoku.dat");
    if (environment) {
        copy("pack1.dat", "pack.dat");
        copy("tani.dat", "tani.dat");
    }
    return left;
}

// Writes the same "pack.dat" as CopyInitTemplates does with environment, but from "pack2.dat";
// whichever runs last decides the contents.
bool CopyStandardPack(const std::string& folder) {
    return CopyResolved(KakdefFolder() + "pack2.dat", folder + "pack.dat");
}

}  // namespace lifecycle
