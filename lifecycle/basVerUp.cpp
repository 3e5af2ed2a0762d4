// The take-over of an older installation. Nothing of the current data root is
// touched until the old data has been copied aside and every record file of
// it opened: an unreadable old tree leaves the current ledgers as they were.
#include "lifecycle/basVerUp.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "data/basKakeiInfo.h"
#include "lifecycle/BackupBook.h"
#include "lifecycle/basNewBK.h"
#include "platform/base/Bytes.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Runtime.h"
#include "platform/ini/Ini.h"
#include "platform/records/FileHold.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/basFolder.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmPassword.h"

namespace lifecycle {

namespace {

constexpr std::int16_t kMaxLedgers = 100;
const char* const kTitle = "ユーティリティ";

struct OldLedger {
    std::int16_t number = 0;
    std::string source;  // with a closing separator
};

// What an old registry says of one ledger: its former folder, and its name
// and password when it is protected.
struct OldRecord {
    std::int16_t number = 0;
    std::string folder;
    bool protectedByPass = false;
    std::string name;
    std::string pass;
};

// The configured drive root that holds the folder ("" when none does).
std::string driveOf(const std::string& folder) {
    const std::string path = sys::withTrailingSlash(sys::toSlashes(folder));
    std::string best;
    for (const std::string& root : forms::driveRoots()) {
        const std::string r = sys::withTrailingSlash(root);
        if (path.starts_with(r) && r.size() > best.size()) best = r;
    }
    return best;
}

// The records of an old registry, in ledger-number order. False when the
// registry cannot be read.
bool readOldRegistry(const std::string& path, std::vector<OldRecord>& out) {
    btr::PosBlock pos;
    btr::KeyBuf key;
    rt::StrToBytes(path, rt::Field(key.data(), btr::KeyBuf::kKeyBytes),
                   static_cast<int>(btr::KeyBuf::kKeyBytes));
    std::uint8_t owner[6];
    std::copy(std::begin(data::gOwnerName), std::end(data::gOwnerName), owner);
    std::uint32_t len = 5;
    if (btr::BTRV(btr::kOpOpen, pos, owner, len, key, 0, 0) != btr::kOk) return false;
    data::KankyouBuf rec{};
    btr::KeyBuf k;
    k.clear();
    len = static_cast<std::uint32_t>(rec.size());
    std::int16_t st = btr::BTRV(btr::kOpGetGreaterOrEqual, pos, rec.data(), len, k, 0, 1);
    while (st == btr::kOk) {
        const data::KankyouRec r = data::UnpackKankyou(rec);
        out.push_back({r.kakeiNo, rt::Trim(r.folder), r.passFlg == 1,
                       rt::Trim(rt::FncCutNull(r.name)), rt::Trim(rt::FncCutNull(r.pass))});
        len = static_cast<std::uint32_t>(rec.size());
        st = btr::BTRV(btr::kOpGetNext, pos, rec.data(), len, k, 0, 1);
    }
    len = static_cast<std::uint32_t>(rec.size());
    btr::BTRV(btr::kOpClose, pos, rec.data(), len, k, 0, 0);
    return st == btr::kEndOfFile;
}

// The ledgers of a registry of version 2 or 3: those with a former folder.
std::vector<OldLedger> registeredLedgers(const std::vector<OldRecord>& records) {
    std::vector<OldLedger> out;
    for (const OldRecord& r : records) {
        // A ledger without a former folder has nothing to take over.
        if (!r.folder.empty() && r.number >= 1 && r.number <= kMaxLedgers)
            out.push_back({r.number, sys::withTrailingSlash(r.folder)});
    }
    return out;
}

// Each protected ledger to be taken over shows its own password prompt
// before any of its files is read: the take-over must not be a way round it.
// False when one prompt was cancelled.
bool passwordsGiven(const std::vector<OldLedger>& ledgers, const std::vector<OldRecord>& records) {
    for (const OldLedger& l : ledgers) {
        for (const OldRecord& r : records) {
            if (r.number != l.number || !r.protectedByPass) continue;
            forms::Screen().mousePointer = 0;
            if (shell::FncPassAsk(r.name, r.pass, nullptr) != 0) return false;
            forms::Screen().mousePointer = 11;
        }
    }
    return true;
}

// A take-over replaces every current ledger, and an old registry may name a
// current ledger's folder as its own: each protected current ledger asks its
// own password before anything is read. False when one prompt was cancelled.
bool currentPasswordsGiven() {
    for (const data::KankyouRec& r : data::ReadKankyouList()) {
        if (r.passFlg != 1) continue;
        forms::Screen().mousePointer = 0;
        if (shell::FncPassCheck(1, r.kakeiNo, nullptr) != 0) return false;
        forms::Screen().mousePointer = 11;
    }
    return true;
}

// True when the data root holds a ledger the take-over would replace.
bool hasCurrentLedgers(const std::string& kakei) {
    if (sys::fileExists(kakei + "kankyou.dat")) return true;
    for (std::int16_t n = 1; n <= kMaxLedgers; ++n)
        if (sys::dirExists(kakei + "kakeibo" + std::to_string(n))) return true;
    return false;
}

std::string stopped() {
    forms::Screen().mousePointer = 0;
    shell::FncMsgBox("データの引継ぎを中止しました。\n今の家計簿はそのまま残っています。", 0,
                     kTitle);
    return "データの引継ぎを中止しました。";
}

// Copies the ledger files of source into target (created). False when a
// listing or a copy failed.
bool copyLedger(const std::string& source, const std::string& target) {
    if (!sys::dirExists(source) || !sys::makeDirs(target)) return false;
    for (const std::string& name : sys::listNames(sys::joinPath(source, "*"))) {
        const std::string l = rt::LowerAscii(name);
        if (!l.ends_with(".dat") && l != "nendo.ini") continue;
        if (!sys::copyFile(sys::joinPath(source, name),
                           sys::joinPath(target, l == "nendo.ini" ? l : name)))
            return false;
    }
    // The old single budget becomes the budget of every year with a ledger;
    // without one, of the year the ledger was showing.
    const std::string budget = sys::joinPath(target, "yosan.dat");
    if (!sys::fileExists(budget)) return true;
    std::vector<std::string> years;
    std::int16_t count = 0;
    data::ReadNendoList("suitou", years, count, sys::withTrailingSlash(target));
    if (years.empty()) {
        const std::string shown =
            ini::ReadIniStr("年度", "年度", "", 8, sys::joinPath(target, "nendo.ini"));
        if (shown.size() == 4 && std::all_of(shown.begin(), shown.end(), ::isdigit))
            years.push_back(shown);
    }
    // With no year to give it to, the old budget stays as it is.
    if (years.empty()) return true;
    for (const std::string& y : years) {
        const std::string name = "Yosan" + y.substr(2, 2) + ".dat";
        if (!sys::copyFile(budget, sys::joinPath(target, name))) return false;
    }
    return sys::deleteFiles(budget);
}

std::string failed(std::int16_t version) {
    forms::Screen().mousePointer = 0;
    const std::string said = "データの引継ぎに失敗しました。(Ver" + std::to_string(version) + ")";
    shell::FncMsgBox(said, 0, kTitle);
    return said;
}

}  // namespace

std::string SubDataVerUp(const std::string& folderText, std::int16_t version) {
    forms::Screen().mousePointer = 11;
    auto finish = [] {
        forms::Screen().mousePointer = 0;
        shell::FncMsgBox("データの引継ぎが終了しました。", 0, kTitle);
    };
    if (version < 2 || version > 4) {
        finish();
        return "引き継げるのはバージョン2から4のデータです。(Ver" + std::to_string(version) + ")";
    }
    std::string folder = rt::Trim(folderText);
    std::string registry;
    std::string kojin;
    std::vector<OldLedger> ledgers;
    if (version == 4) {
        const std::string drive = driveOf(folder);
        const std::string root = drive.empty() ? std::string() : drive + "Nubdata/kakeibo/";
        registry = root + "kankyou.dat";
        kojin = drive + "Nubdata/com/kojin.dat";
        if (!drive.empty()) {
            for (std::int16_t n = 1; n <= kMaxLedgers; ++n) {
                const std::string source = root + "kakeibo" + std::to_string(n) + "/";
                if (sys::dirExists(source)) ledgers.push_back({n, source});
            }
        }
    } else {
        folder = sys::withTrailingSlash(folder);
        registry = folder + "kankyou.dat";
        kojin = folder + "kojin.dat";
    }
    if (folder.empty() || !sys::fileExists(registry)) {
        forms::Screen().mousePointer = 0;
        shell::FncMsgBox(
            "家計簿のデータが見つかりませんでした。\n旧バージョンの [ぽこたのぬべら情報] "
            "のインストール先フォルダを指定してください。",
            0, "");
        data::CloseKankyou();
        finish();
        return "家計簿のデータが見つかりませんでした。";
    }
    std::vector<OldRecord> records;
    if (!readOldRegistry(registry, records)) return failed(version);
    if (version != 4) ledgers = registeredLedgers(records);
    const bool given = passwordsGiven(ledgers, records) && currentPasswordsGiven();
    if (!given) return stopped();

    // Everything is copied aside and checked before the current data is
    // touched, then the current ledgers and registers are replaced by
    // renames behind an intent record: a kill leaves either set whole.
    sys::FileSwitch sw(SwitchWorkFolder("verup"));
    const std::string work = sw.staging("");
    auto refuse = [&](const std::string& why) {
        sw.undo();
        forms::Screen().mousePointer = 0;
        const std::string said =
            "データの引継ぎに失敗しました。(Ver" + std::to_string(version) + ")";
        shell::FncMsgBox(said + "\n" + why + "\n今の家計簿はそのまま残っています。", 0, kTitle);
        return said + " " + why;
    };
    if (!sw.begin() || !sys::makeDirs(work) ||
        !sys::copyFile(registry, sys::joinPath(work, "kankyou.dat")) ||
        (sys::fileExists(kojin) && !sys::copyFile(kojin, sys::joinPath(work, "kojin.dat")))) {
        return refuse("旧バージョンの登録ファイルをコピーできませんでした。");
    }
    std::vector<std::string> bad = UnreadableRecordFiles(work);
    std::vector<OldLedger> taken;
    for (const OldLedger& l : ledgers) {
        const std::string staged = sys::joinPath(work, "kakeibo" + std::to_string(l.number));
        if (!copyLedger(l.source, staged)) {
            return refuse("家計簿のフォルダ（" + l.source + "）をコピーできませんでした。");
        }
        for (const std::string& name : UnreadableRecordFiles(staged))
            bad.push_back("kakeibo" + std::to_string(l.number) + "/" + name);
        taken.push_back(l);
    }
    if (!bad.empty()) {
        std::string names;
        for (const std::string& b : bad) names += "\n  " + b;
        return refuse("家計簿のデータとして読めないファイルがあります。" + names);
    }
    if (taken.empty()) {
        sw.undo();
        forms::Screen().mousePointer = 0;
        shell::FncMsgBox(
            "引き継ぐ家計簿のデータがありませんでした。\n今の家計簿はそのまま残っています。", 0,
            kTitle);
        return "引き継ぐ家計簿のデータがありませんでした。";
    }

    // From here on the old data is known to be whole: replace, once the
    // user agrees to lose the current ledgers.
    data::CloseKankyou();
    const std::string kakei = data::gDataPath + data::gKakeiPath;
    if (hasCurrentLedgers(kakei)) {
        forms::Screen().mousePointer = 0;
        if (shell::FncMsgBox("今の家計簿のデータはすべて削除され、旧バージョンのデータに置き換わり"
                             "ます。\nデータの引継ぎを実行しますか？",
                             forms::kYesNo + forms::kQuestion, kTitle) != forms::kYes) {
            sw.undo();
            return stopped();
        }
        forms::Screen().mousePointer = 11;
    }
    sw.put(sys::joinPath(work, "kankyou.dat"), sys::resolvePath(kakei + "kankyou.dat"));
    if (sys::fileExists(sys::joinPath(work, "kojin.dat")))
        sw.put(sys::joinPath(work, "kojin.dat"),
               sys::resolvePath(data::gDataPath + shell::gComPath + "kojin.dat"));
    for (std::int16_t n = 1; n <= kMaxLedgers; ++n) {
        std::string current = sys::resolvePath(kakei + "kakeibo" + std::to_string(n));
        const bool replaced = std::any_of(taken.begin(), taken.end(),
                                          [n](const OldLedger& l) { return l.number == n; });
        if (replaced) {
            sw.put(sys::joinPath(work, "kakeibo" + std::to_string(n)), current);
        } else if (sys::dirExists(current)) {
            sw.drop(current);
        }
    }
    // Every record file the take-over replaces or removes is held until the
    // switch: none goes from under another program's write.
    shell::CloseAllFiles();
    btr::FileHold hold;
    if (const std::string busy = HoldReplacedFiles(sw.targets(), hold); !busy.empty()) {
        return refuse(busy);
    }
    const bool allCopied = sw.commit();
    sys::removeDir(BackupWorkFolder());
    if (!allCopied) {
        forms::Screen().mousePointer = 0;
        shell::FncMsgBox(
            "一部のファイルを引き継げませんでした。\n家計簿のフォルダの書き込みができるかをご確認く"
            "ださい。",
            48, kTitle);
    }
    finish();
    return allCopied ? "" : "一部のファイルを引き継げませんでした。";
}

}  // namespace lifecycle
