/*
 * Builds the names, list lines and text that go with a backup archive, and reads the same things
 * back from them. A backup copies the files of SetBackupFileList into the work folder and packs
 * that folder. The list and parse functions work from an archive's name and information line.
 * Writers and readers come in pairs that must change together: BackupArchiveName with EntryYear,
 * BackupInfoLine with ParseBackupInfoLine, ArchiveListEntry with EntryFileName. Nothing is kept
 * here between calls; the work folder's path is built afresh from the data globals each time.
 */
#include "lifecycle/basNewBK.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "data/basBtrv.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/base/StrConv.h"
#include "platform/base/Utf8.h"
#include "platform/records/FileHold.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/basFolder.h"

namespace lifecycle {

namespace {

constexpr std::string_view kKakei = "家計";
constexpr std::string_view kIdeographicSpace = "　";

// The last two digits, padded: 2024 gives "24", 2005 gives "05".
std::string twoDigits(int n) {
    std::string s = std::to_string(n % 100);
    return s.size() < 2 ? "0" + s : s;
}

// Format(text, "00"): numbers get their digits, other text stays as it is.
std::string formatLike(const std::string& text, const char* pattern) {
    if (!rt::IsNumeric(text)) return text;
    return rt::Format(rt::Val(text), pattern);
}

}  // namespace

std::string BackupWorkFolder() {
    // Plain concatenation adds no separator, so gKakeiPath has to end with one; otherwise "tmp"
    // would run into the last folder's name.
    return data::gDataPath + data::gKakeiPath + "tmp";
}

std::vector<std::string> SetBackupFileList(std::int16_t yyyy) {
    // The year is cut to two digits, so 2024 gives "suitou24.dat" and years a century apart share
    // these names. Only the ".tmp" name carries all four digits.
    const std::string yy = twoDigits(yyyy);
    return {"himoku.dat", "kouza.dat", "credit.dat", "jidou.dat", "yosan" + yy + ".dat",
            "kyuyo.dat", "bikou.dat", "tani.dat", "pack.dat", "recycle.dat", "credit2.dat",
            "suitou" + yy + ".dat", "suisub" + yy + ".dat", "bunkat" + yy + ".dat",
            "zan" + yy + ".dat", "kyuyo" + yy + ".dat", "dust1" + yy + ".dat",
            "dust2" + yy + ".dat", "revo" + yy + ".dat",
            // The cash book's revolving links: without them a restored year's
            // revolving purchases stand on no schedule. Archives made before
            // they travelled restore as they are.
            "suirev" + yy + ".dat", "syukei" + yy + ".dat", std::to_string(yyyy) + ".tmp"};
}

std::string FncFileNameChg(const std::string& name) {
    // Narrowing has to come before the replacement: run afterwards, it could turn the full-width
    // forms just put in back into the forbidden characters.
    std::string s = rt::StrConv(name, rt::kNarrow);
    static const std::pair<char, const char*> kWide[] = {{'\\', "￥"}, {'/', "／"}, {':', "："},
                                                         {'*', "＊"},  {'?', "？"}, {'"', "＂"},
                                                         {'<', "＜"},  {'>', "＞"}, {'|', "｜"}};
    for (const auto& [from, to] : kWide) {
        std::string out;
        // Going byte by byte is sound in UTF-8, because an ASCII value does not occur inside a
        // multi-byte character. For the same reason no later round of the table can match what an
        // earlier one put in.
        for (char c : s) {
            if (c == from)
                out += to;
            else
                out.push_back(c);
        }
        s = std::move(out);
    }
    return s;
}

std::string FncKakeiMark(const std::string& fileName) {
    return fileName.find(kKakei) != std::string::npos ? std::string(kIdeographicSpace) : "";
}

std::string BackupArchiveName(std::int16_t yyyy, const std::string& fileName) {
    return std::string(kKakei) + std::to_string(yyyy) + "(" + fileName + ").lzh";
}

std::string BackupInfoLine(const std::string& fileName, std::int16_t startYear,
                           std::int16_t startMonth, std::int16_t startDay, std::int16_t yyyy) {
    // The whole text is converted at once, and the line end is added after it. ParseBackupInfoLine
    // expects UTF-8 with no line end, so a caller reading the line back must undo both first.
    return rt::toCp932(fileName + "," + std::to_string(startYear) + "," +
                       std::to_string(startMonth) + "," + std::to_string(startDay) + "," +
                       std::to_string(yyyy)) +
           "\r\n";
}

BackupInfo ParseBackupInfoLine(const std::string& line, std::int16_t yyyy) {
    std::vector<std::string> fields;
    std::string part;
    for (char c : line) {
        if (c == ',') {
            fields.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    // An empty last part counts as missing.
    if (!part.empty()) fields.push_back(part);
    if (fields.size() > 5) {
        // Only the name can hold a comma, so the numbers are the last four.
        std::string name = fields[0];
        // With "A,B,2023,4,1,2023" there are six fields: the loop joins fields 0 and 1 to "A,B",
        // the last four are kept, and the name goes in front, which makes five again.
        for (std::size_t i = 1; i + 4 < fields.size(); ++i) name += "," + fields[i];
        fields.erase(fields.begin(), fields.end() - 4);
        fields.insert(fields.begin(), name);
    }
    // A short line gets empty fields here, so the indexes 0 to 4 below exist and each missing
    // value falls back to its default.
    fields.resize(5);
    int year = yyyy;
    int month = 1;
    int day = 1;
    BackupInfo info;
    const std::string name = rt::Trim(fields[0]);
    if (!name.empty()) info.name = name;
    const std::string y = rt::Trim(fields[1]);
    // The bounds are compared as text and both are excluded, so "1900" itself gives yyyy.
    if (!y.empty()) year = (y > "1900" && y < "5000") ? rt::CIntSat(rt::Val(y)) : yyyy;
    const std::string m = rt::Trim(fields[2]);
    if (!m.empty()) {
        const std::string f = formatLike(m, "00");
        // With two digits, text order agrees with number order: "4" becomes "04" and passes, "13"
        // gives 1. Text such as "ab" is left as it is by formatLike, sorts above "12" and also
        // gives 1.
        month = (f >= "01" && f <= "12") ? rt::CIntSat(rt::Val(f)) : 1;
    }
    const std::string d = rt::Trim(fields[3]);
    if (!d.empty()) {
        const std::string f = formatLike(d, "00");
        day = (f >= "01" && f <= "31") ? rt::CIntSat(rt::Val(f)) : 1;
    }
    // Month and day were checked separately, so 31 April can get this far. Reading the parts back
    // from the serial makes info hold the date that DateSerial settled on.
    const rt::DaySerial start = rt::DateSerial(year, month, day);
    info.year = static_cast<std::int16_t>(rt::Year(start));
    info.month = static_cast<std::int16_t>(rt::Month(start));
    info.day = static_cast<std::int16_t>(rt::Day(start));
    const std::string fiscal = rt::Trim(fields[4]);
    // The digit test keeps std::stoi from throwing, and four digits at most give 9999, which fits
    // 16 bits. Anything else leaves the 0 that means the line does not say.
    if (fiscal.size() == 4 &&
        std::all_of(fiscal.begin(), fiscal.end(), [](char c) { return c >= '0' && c <= '9'; }))
        info.fiscalYear = static_cast<std::int16_t>(std::stoi(fiscal));
    return info;
}

std::string ArchiveListEntry(const std::string& fileName) {
    return fileName + " " + std::string(kIdeographicSpace);
}

std::string EntryFileName(const std::string& entry) {
    std::string s = entry;
    auto strip = [&s] {
        bool changed = true;
        // Both kinds of blank can be mixed, so passes repeat until one removes nothing. For
        // "a.lzh" followed by a space and an ideographic space, the first pass takes the
        // ideographic one, the second the space, and the third ends the loop.
        while (changed) {
            changed = false;
            if (!s.empty() && s.back() == ' ') {
                s.pop_back();
                changed = true;
            }
            if (s.ends_with(kIdeographicSpace)) {
                s.resize(s.size() - kIdeographicSpace.size());
                changed = true;
            }
            if (!s.empty() && s.front() == ' ') {
                s.erase(0, 1);
                changed = true;
            }
            if (s.starts_with(kIdeographicSpace)) {
                s.erase(0, kIdeographicSpace.size());
                changed = true;
            }
        }
    };
    strip();
    return s;
}

// Blanks are stripped first, then the first "家計" is looked up: "家計2024(x).lzh" gives 2024. A name
// without the mark, with fewer than four digits after it, or with a year below 1900 gives 0.
std::int16_t EntryYear(const std::string& entry) {
    const std::string name = EntryFileName(entry);
    const std::size_t at = name.find(kKakei);
    if (at == std::string::npos) return 0;
    const std::string digits = name.substr(at + kKakei.size(), 4);
    if (digits.size() != 4 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int year = std::stoi(digits);
    return year >= 1900 ? static_cast<std::int16_t>(year) : std::int16_t{0};
}

std::string EntryKind(const std::string& entry) {
    const std::string name = EntryFileName(entry);
    std::string kind = name.size() >= 3 ? name.substr(name.size() - 3) : name;
    // The cast matters because bytes of Japanese text can be negative as char, and std::toupper is
    // undefined for such values.
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return kind;
}

DirLabel SetDirLabel(const std::string& path) {
    DirLabel label;
    label.folder = path;
    if (!label.folder.empty() && (label.folder.back() == '/' || label.folder.back() == '\\'))
        label.folder.pop_back();
    // Lengths are counted in characters, not UTF-8 bytes, so a Japanese folder name is not cut in
    // the middle of a character.
    const std::u32string chars = rt::utf8ToU32(label.folder);
    if (chars.size() < 26) {
        label.shown = label.folder;
        return label;
    }
    const std::u32string tail = chars.substr(chars.size() - 22);
    const std::size_t sep = tail.find_first_of(U"/\\");
    // "/home/user/documents/kakeibo/data" has 33 characters. Its last 22 are
    // "documents/kakeibo/data", the part up to the first separator is dropped, and the label reads
    // "/ho.../kakeibo/data". Without a separator all 22 stay.
    const std::u32string rest = sep == std::u32string::npos ? tail : tail.substr(sep + 1);
    label.shown = rt::u32ToUtf8(chars.substr(0, 3)) + ".../" + rt::u32ToUtf8(rest);
    return label;
}

bool CopyBackupFiles(const std::vector<std::string>& list, const std::string& from,
                     const std::string& to) {
    bool ok = true;
    for (const std::string& name : list) {
        const std::string source = sys::joinPath(from, name);
        if (!sys::fileExists(source)) continue;
        // One failure does not end the loop; it is only remembered, so the remaining files are
        // still copied and the caller learns of it at the end.
        if (!sys::copyFile(source, sys::joinPath(to, name))) ok = false;
    }
    return ok;
}

void KillBackupFiles(const std::vector<std::string>& list, const std::string& folder) {
    for (const std::string& name : list) {
        const std::string path = sys::joinPath(folder, name);
        if (sys::fileExists(path)) sys::deleteFiles(path);
    }
}

void ClearFolder(const std::string& folder) {
    sys::removeOwnFolder(folder);
}

std::string PrepareWorkFolder() {
    const std::string work = BackupWorkFolder();
    sys::ownFolder(work, true);
    return work;
}

// Tests each file by opening it and closing it at once. Any status but kOk puts the name on the
// list, whatever the reason for the refusal.
std::vector<std::string> UnreadableRecordFiles(const std::string& folder) {
    std::vector<std::string> bad;
    for (const std::string& name : sys::listNames(sys::joinPath(folder, "*.dat"))) {
        btr::PosBlock pos;
        btr::KeyBuf key;
        // The open call takes the file's path in the key buffer and the owner name in the data
        // buffer.
        rt::StrToBytes(sys::joinPath(folder, name), rt::Field(key.data(), btr::KeyBuf::kKeyBytes),
                       static_cast<int>(btr::KeyBuf::kKeyBytes));
        std::uint8_t owner[6];
        // The owner name is copied whole, so gOwnerName must not grow beyond the six bytes of this
        // array.
        std::copy(std::begin(data::gOwnerName), std::end(data::gOwnerName), owner);
        std::uint32_t len = 5;
        const std::int16_t st = btr::BTRV(btr::kOpOpen, pos, owner, len, key, 0, 0);
        if (st != btr::kOk) {
            bad.push_back(name);
            continue;
        }
        std::uint8_t area[4096];
        len = sizeof area;
        // Only a file that did open reaches this close, which uses the position block its open
        // filled in. Left out, the files would stay open after the test.
        btr::BTRV(btr::kOpClose, pos, area, len, key, 0, 0);
    }
    return bad;
}

std::string HoldReplacedFiles(const std::vector<std::string>& targets, btr::FileHold& hold) {
    std::vector<std::string> files;
    for (const std::string& target : targets) {
        // A target that is not an existing folder is passed on as a file path, even if nothing
        // stands there yet.
        if (!sys::dirExists(target)) {
            files.push_back(target);
            continue;
        }
        for (const std::string& name : sys::listNames(sys::joinPath(target, "*.*")))
            if (rt::LowerAscii(name).ends_with(".dat"))
                files.push_back(sys::joinPath(target, name));
    }
    // All paths go into one take, after the collecting is done. The hold belongs to the caller,
    // who keeps it until the files are replaced, as seedWizardLedger does around FncHimokuCopy.
    if (hold.take(files) == btr::kOk) return "";
    return data::OtherProgramHolding(hold.failedPath()) + "が家計簿を使用中です。\n（ファイル「" +
           hold.failedPath() + "」）\nほかのプログラムを終了してから、もう一度行って下さい。";
}

arc::Result FncLzhCreate(const std::string& workFolder, const std::string& archiveName) {
    std::vector<arc::Entry> entries;
    for (const std::string& name : sys::listNames(sys::joinPath(workFolder, "*.*"))) {
        // The archive is written into the folder being packed, so one left there under the same
        // name, in any letter case, must not become an entry of its own replacement.
        if (rt::LowerAscii(name) == rt::LowerAscii(archiveName)) continue;
        entries.push_back({name, sys::joinPath(workFolder, name)});
    }
    return arc::createLzh(sys::joinPath(workFolder, archiveName), entries);
}

arc::Result FncLzhExtract(const std::string& archivePath, const std::string& folder) {
    return arc::extractLzh(archivePath, folder);
}

arc::Result FncZipExtract(const std::string& archivePath, const std::string& folder) {
    return arc::extractZip(archivePath, folder);
}

}  // namespace lifecycle
