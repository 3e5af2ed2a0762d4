// Backup and recovery of a fiscal year: the archive made from the ledger
// folder, and the archive put back only once all of it is known to be readable.
#include "lifecycle/BackupBook.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basFileCreate.h"
#include "data/basKakeiInfo.h"
#include "data/basKouzaMonth.h"
#include "data/basTable.h"
#include "lifecycle/SwitchUndo.h"
#include "lifecycle/basNewBK.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/ini/Ini.h"
#include "platform/records/FileHold.h"
#include "platform/records/RecordManager.h"
#include "platform/records/SyncWrites.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/basFolder.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"

namespace lifecycle {

namespace {

std::string firstLine(const std::string& path) {
    std::ifstream in(sys::resolvePath(path), std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return rt::fromCp932(line);
}

// The start record of fiscal year yyyy in the open ledger folder.
bool readStart(std::int16_t yyyy, data::StartRec& rec) {
    data::gNendo = yyyy;
    data::OpenStart();
    data::SetCodeKey(data::gStartBlk, 0, yyyy);
    data::ReadEqStart();
    const bool found = data::gBtrStat == btr::kOk;
    if (found) rec = data::UnpackStart(data::gStartBlk.Rec);
    data::CloseStart();
    return found;
}

}  // namespace

// ---- Backup ----------------------------------------------------------------------

std::string BackupArchivePath(const BackupRequest& request) {
    return request.folder + "/" + BackupArchiveName(request.yyyy, request.fileName);
}

bool MakeBackupArchive(const BackupRequest& request) {
    const std::string ledger = shell::KakeiboFolder(request.kakeiNo);
    data::gKakeiboPath = ledger;
    data::StartRec start{request.yyyy, request.yyyy, 1, 1};
    readStart(request.yyyy, start);
    const std::string info = sys::joinPath(ledger, std::to_string(request.yyyy) + ".tmp");
    const std::string work = PrepareWorkFolder();
    const std::vector<std::string> list = SetBackupFileList(request.yyyy);
    arc::Result made;
    if (!sys::writeNewFile(info, BackupInfoLine(request.fileName, start.year, start.month,
                                                start.day, request.yyyy))) {
        made.error = "家計簿のフォルダに書き込めませんでした。";
    } else if (!CopyBackupFiles(list, ledger, work)) {
        made.error = "家計簿のファイルを作業フォルダにコピーできませんでした。";
    } else {
        made = FncLzhCreate(work, "家計" + std::to_string(request.yyyy) + ".lzh");
    }
    if (!made.ok) {
        shell::FncMsgOK("バックアップに失敗しました。\n" + made.error);
        return false;
    }
    return true;
}

bool CopyBackupArchive(const BackupRequest& request) {
    const std::string packed =
        sys::joinPath(BackupWorkFolder(), "家計" + std::to_string(request.yyyy) + ".lzh");
    // The copy is made beside its final name and renamed over it, which
    // replaces the old archive in one step on any file system (a USB stick
    // too); a run killed before the rename leaves its copy there, marked,
    // for the next backup there to replace: no start acts outside the data
    // root on a record's word.
    const std::string final = sys::resolvePath(BackupArchivePath(request));
    const std::string part = final + std::string(sys::kPartialCopyMark);
    sys::FileSwitch sw(SwitchWorkFolder("backup"));
    const bool copied = sw.begin({part}) && sw.copyToTemp(packed, part) &&
                        sys::replaceFile(part, final) && sw.commit();
    if (!copied) {
        shell::FncMsgOK(
            "バックアップファイルのコピーに失敗しました。\nバックアップ先の容量や書き込み可能かをご"
            "確認ください。");
        return false;
    }
    return true;
}

// ---- Recovery ----------------------------------------------------------------------

namespace {

// The restore in progress: staged by RestoreBackupArchive, switched in by
// FinishRecovery once the start and the registration are written beside it.
std::unique_ptr<sys::FileSwitch>& pendingRestore() {
    static std::unique_ptr<sys::FileSwitch> pending;
    return pending;
}

// The file of the list an unpacked name stands for ("" when none).
std::string listedName(const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& l : list)
        if (l == rt::LowerAscii(name)) return l;
    return "";
}

bool isDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The fiscal year other than yyyy whose files the archive holds instead of
// yyyy's, or 0. An archive with yyyy's own files and a stray year besides
// passes: the stray files are not taken.
int otherYear(const std::vector<std::string>& names, std::int16_t yyyy,
              const std::string& unpacked) {
    const std::vector<std::string> list = SetBackupFileList(yyyy);
    bool own = false;
    int other = 0;
    for (const std::string& raw : names) {
        const std::string name = rt::LowerAscii(raw);
        if (name.ends_with(".tmp") && isDigits(name.substr(0, name.size() - 4))) {
            const int y = std::stoi(name.substr(0, name.size() - 4));
            if (y != yyyy) other = y;
            continue;
        }
        if (!name.ends_with(".dat") || name.size() < 7) continue;
        const std::string yy = name.substr(name.size() - 6, 2);
        const std::string base = name.substr(0, name.size() - 6);
        if (!isDigits(yy) || base.empty() || isDigits(base.substr(base.size() - 1))) continue;
        bool perYear = false;
        for (const std::string& l : list)
            perYear |= l.size() > 6 && l.substr(0, l.size() - 6) == base &&
                       isDigits(l.substr(l.size() - 6, 2));
        if (!perYear) continue;
        if (!listedName(list, name).empty()) {
            own = true;
        } else if (other == 0) {
            other = 1900 + std::stoi(yy) + (std::stoi(yy) < 50 ? 100 : 0);
        }
    }
    // The information line names the year the archive was made for.
    const std::string info = sys::joinPath(unpacked, std::to_string(yyyy) + ".tmp");
    if (sys::fileExists(info)) {
        const std::int16_t year = ParseBackupInfoLine(firstLine(info), yyyy).fiscalYear;
        if (year != 0 && year != yyyy) return year;
    }
    return own ? 0 : other;
}

// The program's own record file of fiscal year yyyy that a name stands for,
// whatever its letter case; null for any other name.
const data::BtrFileDef* ownFileDef(const std::string& name, std::int16_t yyyy) {
    for (std::int16_t no = 0; no < 64; ++no) {
        const data::BtrFileDef* def = data::FileDefOf(no);
        if (def != nullptr && rt::LowerAscii(data::FileNameOf(*def, yyyy)) == rt::LowerAscii(name))
            return def;
    }
    return nullptr;
}

// The name the program gives the file a listed name stands for: an archive
// keeps its names in lower case, and a restored ledger has the program's.
std::string ownName(const std::string& listed, std::int16_t yyyy) {
    const data::BtrFileDef* def = ownFileDef(listed, yyyy);
    return def != nullptr ? data::FileNameOf(*def, yyyy) : listed;
}

// The listed record files whose record length or keys are not those the
// program creates under that name.
std::vector<std::string> foreignLayouts(const std::string& folder,
                                        const std::vector<std::string>& names, std::int16_t yyyy) {
    std::vector<std::string> bad;
    for (const std::string& name : names) {
        const data::BtrFileDef* def = ownFileDef(name, yyyy);
        if (def == nullptr) continue;
        const std::string spec = data::BuildFileSpec(*def);
        if (btr::hasLayout(sys::joinPath(folder, name), spec.data(),
                           static_cast<std::uint32_t>(spec.size())) != btr::kOk)
            bad.push_back(name);
    }
    return bad;
}

// The information line of a restore in progress: it stays where the archive
// was unpacked, since a restored ledger holds nothing but its files.
std::string unpackedInfoLine(std::int16_t yyyy) {
    return sys::joinPath(sys::joinPath(SwitchWorkFolder("restore"), "unpack"),
                         std::to_string(yyyy) + ".tmp");
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : "、") + n;
    return out;
}

}  // namespace

std::string SwitchWorkFolder(const std::string& job) {
    return (data::gDataPath.empty() ? sys::dataRoot() : data::gDataPath) + "switch-" + job;
}

bool RestoreBackupArchive(const RecoveryRequest& request) {
    const std::string failed = "リカバリに失敗しました。";
    pendingRestore().reset();
    if (request.kind != "LZH" && request.kind != "ZIP") return false;
    const std::string target = shell::KakeiboFolder(request.kakeiNo);
    std::string shown = target;
    if (!shown.empty() && shown.back() == '/') shown.pop_back();
    if (request.newLedger && sys::dirExists(target)) {
        shell::FncMsgOK("家計簿の自動作成に失敗しました。\n\n重複エラー（" + shown + "）");
        return false;
    }
    auto sw = std::make_unique<sys::FileSwitch>(SwitchWorkFolder("restore"));
    const std::string work = SwitchWorkFolder("restore");
    const std::string unpacked = sys::joinPath(work, "unpack");
    const std::string staged = sw->staging("");
    if (!sw->begin() || !sys::makeDirs(unpacked) || !sys::makeDirs(staged)) {
        shell::FncMsgOK(failed + "\n作業フォルダを作成できませんでした。");
        return false;
    }
    // The archive is read where it lies: the unpacking is all done before
    // anything is switched, and a copy would only be written to be removed.
    if (!sys::fileExists(request.archivePath)) {
        shell::FncMsgOK(failed + "\nバックアップファイルを読めませんでした。");
        return false;
    }
    const arc::Result got = request.kind == "ZIP" ? FncZipExtract(request.archivePath, unpacked)
                                                  : FncLzhExtract(request.archivePath, unpacked);
    if (!got.ok) {
        shell::FncMsgOK(failed + "\n" + got.error);
        return false;
    }
    const std::vector<std::string> list = SetBackupFileList(request.yyyy);
    if (const int other = otherYear(got.names, request.yyyy, unpacked); other != 0) {
        shell::FncMsgOK(failed + "\nこのファイルは" + std::to_string(other) +
                        "年度のバックアップです。\n" + std::to_string(request.yyyy) +
                        "年度の家計簿としてリカバリすることはできません。");
        return false;
    }
    // Only the files a backup is made of are taken, under the program's own
    // names; anything else the archive holds (another year, a settings file)
    // stays behind, the information line too, which is read from there.
    const std::string infoName = std::to_string(request.yyyy) + ".tmp";
    std::vector<std::string> taken;
    for (const std::string& name : got.names)
        if (const std::string l = listedName(list, name); !l.empty() && l != infoName) {
            const std::string own = ownName(l, request.yyyy);
            if (!sys::renamePath(sys::joinPath(unpacked, name), sys::joinPath(staged, own))) {
                shell::FncMsgOK(failed + "\n作業フォルダに書き込めませんでした。");
                return false;
            }
            taken.push_back(own);
        }
    if (std::none_of(taken.begin(), taken.end(),
                     [](const std::string& n) { return n.ends_with(".dat"); })) {
        shell::FncMsgOK(failed + "\nこのファイルには" + std::to_string(request.yyyy) +
                        "年度の家計簿のデータがありません。");
        return false;
    }
    const std::vector<std::string> bad = UnreadableRecordFiles(staged);
    if (!bad.empty()) {
        shell::FncMsgOK(failed + "\n家計簿のデータとして読めないファイルがあります。\n（" +
                        joined(bad) + "）");
        return false;
    }
    const std::vector<std::string> foreign = foreignLayouts(staged, taken, request.yyyy);
    if (!foreign.empty()) {
        shell::FncMsgOK(failed + "\n家計簿のファイルと形式の違うファイルがあります。\n（" +
                        joined(foreign) + "）");
        return false;
    }

    if (request.newLedger) {
        // The whole folder appears at once; its start and registration are
        // written beside it before it does.
        const std::string folder = sys::joinPath(work, "ledger");
        if (!sys::renamePath(staged, folder) || !sys::makeDirs(staged) ||
            !sys::renamePath(folder, sys::joinPath(staged, "kakeibo"))) {
            shell::FncMsgOK(failed + "\n作業フォルダに書き込めませんでした。");
            return false;
        }
        sw->put(sys::joinPath(staged, "kakeibo"), shown);
    } else {
        for (const std::string& name : list) {
            // The ledger's own information line of its last backup is not
            // the restored year's.
            if (name == infoName) continue;
            const std::string own = ownName(name, request.yyyy);
            const std::string to = sys::resolvePath(sys::joinPath(target, own));
            if (sys::dirExists(to)) {
                shell::FncMsgOK(failed + "\nリカバリ先のフォルダに書き込めませんでした。\n（" + to +
                                "）");
                return false;
            }
            if (std::find(taken.begin(), taken.end(), own) != taken.end()) {
                sw->put(sys::joinPath(staged, own), to);
            } else if (sys::fileExists(to)) {
                sw->drop(to);
            }
        }
    }
    if (!got.unreadable.empty())
        shell::FncMsgBox("次のファイルは名前が読めないため、取り出しませんでした。\n（" +
                             joined(got.unreadable) + "）",
                         48, "");
    pendingRestore() = std::move(sw);
    return true;
}

namespace {

// The next year's files a recovery of yyyy carries into: its start first.
std::vector<std::string> nextYearNames(int16_t yyyy) {
    const auto next = static_cast<int16_t>(yyyy + 1);
    const std::string yy = data::NendoDatName("", next);
    std::vector<std::string> names{data::NendoDatName("start", next)};
    for (const std::string& name : SetBackupFileList(next))
        if (name.ends_with(yy)) names.push_back(name);
    return names;
}

// gKakeiboPath is where the restored year lies (staged when sw is given,
// the next year's files then held by hold).
bool carryIntoNextYear(sys::FileSwitch* sw, const btr::FileHold& hold, const std::string& target,
                       int16_t yyyy) {
    const std::vector<std::string> names = nextYearNames(yyyy);
    const std::string& nextStart = names.front();
    if (!sys::fileExists(sys::resolvePath(target + nextStart))) return true;
    std::vector<std::string> staged;
    if (sw) {
        for (const std::string& name : names) {
            const std::string from = sys::resolvePath(target + name);
            if (!sys::fileExists(from)) continue;
            if (!hold.copyStaged(from, data::gKakeiboPath + name)) return false;
            if (name != nextStart) staged.push_back(name);
        }
    }
    // The carry opens the files where gKakeiboPath names them: none may
    // stay open on the ledger's own copies before, or on the staged ones
    // after, as the switch renames them.
    shell::CloseAllFiles();
    // Without a switch the files are written in place, in one transaction.
    // The cards are the restored ledger's; the caller's table is kept.
    const std::vector<data::CreditEntry> cards = data::gCreditTbl;
    const int16_t cardCount = data::gCreditCnt;
    shell::OpenLedgerFiles();
    data::ReadCreditTbl(data::gCreditTbl, data::gCreditCnt);
    const bool cardsRead = data::gBtrStat == btr::kOk || data::gBtrStat == btr::kEndOfFile ||
                           data::gBtrStat == btr::kFileNotFound;
    bool carried = cardsRead && (sw || btr::beginTransaction() == btr::kOk);
    carried = carried && !data::CarryIntoNextYear().failed();
    if (!sw && carried) carried = btr::endTransaction() == btr::kOk;
    if (!sw && !carried && btr::inTransaction()) btr::abortTransaction();
    shell::CloseAllFiles();
    data::gCreditTbl = cards;
    data::gCreditCnt = cardCount;
    if (!carried) return false;
    for (const std::string& name : staged)
        sw->put(data::gKakeiboPath + name, sys::resolvePath(target + name));
    return true;
}

}  // namespace

RecoverySettings FinishRecovery(const RecoveryRequest& request, const std::string& existingName,
                                const AskRecoverySettings& ask) {
    const std::string target = shell::KakeiboFolder(request.kakeiNo);
    std::unique_ptr<sys::FileSwitch> sw = std::move(pendingRestore());
    const std::string staged = sys::withTrailingSlash(SwitchWorkFolder("restore") + "/new");
    // The restored year's start record and, for a new ledger, its folder and
    // registration are written into the staged copies; the switch then puts
    // them in place together with the year's files.
    const std::string folder = request.newLedger ? staged + "kakeibo/" : staged;
    const std::string startName = data::NendoDatName("start", request.yyyy);
    RecoverySettings s;
    s.yyyy = request.yyyy;
    s.year = request.yyyy;
    // The run's failure, told once the guard has put the ledger back: the
    // box must never show while the staged year stands in the ledger's
    // place. Empty when the run went through or a box has told it already.
    const auto failure = [&]() -> std::string {
        // Every way out before the switch's commit puts the ledger back, and
        // the files are looked for in the ledger's folder again, the files
        // held meanwhile still held.
        btr::FileHold hold;
        SwitchUndo undo(sw.get(), [&target] { data::gKakeiboPath = target; });
        const auto copyFailed = [] {
            return std::string("リカバリに失敗しました。\n作業フォルダに書き込めませんでした。");
        };
        // The current start file, whose other years' records the restored year
        // keeps: read for the dialog's dates now, and copied again under the
        // hold if another program changed it meanwhile.
        const std::string currentStart = sys::resolvePath(target + startName);
        const auto copyCurrentStart = [&] {
            return !sys::fileExists(currentStart) ||
                   hold.copyStaged(currentStart, folder + startName);
        };
        if (sw && !request.newLedger) {
            if (!copyCurrentStart()) return copyFailed();
            sw->put(folder + startName, currentStart);
        }
        // Nothing staged is in place before the switch, which brings every
        // staged file to the disk at once: the writes need not wait one by one.
        if (sw) btr::deferSyncs();
        data::gKakeiboPath = sw ? folder : target;
        const std::string infoPath =
            sw ? unpackedInfoLine(request.yyyy)
               : sys::joinPath(data::gKakeiboPath, std::to_string(request.yyyy) + ".tmp");
        const bool hasInfo = sys::fileExists(infoPath);
        if (hasInfo) {
            const BackupInfo info = ParseBackupInfoLine(firstLine(infoPath), request.yyyy);
            s.name = info.name;
            s.year = info.year;
            s.month = info.month;
            s.day = info.day;
        }
        if (!request.newLedger) s.name = existingName;
        data::gNendo = request.yyyy;
        data::OpenStart();
        data::SetCodeKey(data::gStartBlk, 0, request.yyyy);
        data::ReadEqStart();
        bool found = data::gBtrStat == btr::kOk;
        if (found && !hasInfo) {
            const data::StartRec rec = data::UnpackStart(data::gStartBlk.Rec);
            s.year = rec.year;
            s.month = rec.month;
            s.day = rec.day;
        }
        s.nameEditable = !found && request.newLedger;
        if (ask) ask(s);

        // From here to the switch every file the recovery replaces, or reads to
        // carry into its copy, is held: none is replaced under another program's
        // write, nor a change made meanwhile lost with the copy. The user's
        // answer above is not waited for under the hold. No file of this process
        // stays open on them: closing one would let the hold go.
        if (sw) {
            shell::CloseAllFiles();
            std::vector<std::string> held = sw->targets();
            if (!request.newLedger)
                for (const std::string& name : nextYearNames(request.yyyy))
                    held.push_back(target + name);
            if (request.newLedger)
                held.push_back(data::gDataPath + data::gKakeiPath + "kankyou.dat");
            if (const std::string busy = HoldReplacedFiles(held, hold); !busy.empty())
                return "リカバリに失敗しました。\n" + busy + "\n家計簿はそのまま残っています。";
            // Another program that wrote the start meanwhile is not undone by
            // the copy made before.
            if (!request.newLedger && sys::fileExists(currentStart) &&
                !hold.sameBytes(currentStart, folder + startName)) {
                if (!copyCurrentStart()) return copyFailed();
            }
            data::OpenStart();
            data::SetCodeKey(data::gStartBlk, 0, request.yyyy);
            data::ReadEqStart();
            found = data::gBtrStat == btr::kOk;
        }
        data::PackStart(data::StartRec{request.yyyy, s.year, s.month, s.day}, data::gStartBlk.Rec);
        const data::ErrorBoxWatch boxes;
        // A year put in place without its start, or a ledger without its entry
        // in the registry, would open on the wrong dates or not at all: either
        // write failing undoes the whole restore.
        const auto writeFailed = [&] {
            return std::string(boxes.told() ? ""
                                            : "リカバリに失敗しました。\n年度の開始日か家計簿の登録"
                                              "を書き込めませんでした。");
        };
        const bool startWritten = !(found ? data::UpdateStart() : data::WriteStart()).failed();
        data::CloseStart();
        if (!startWritten) return writeFailed();

        // The year end carried the replaced year's instalments and revolving
        // payments into the next year: they are carried again from the restored
        // year, in staged copies of the next year's files that the switch puts in
        // place together with the restored ones.
        if (!request.newLedger && !carryIntoNextYear(sw.get(), hold, target, request.yyyy))
            return boxes.told()
                       ? ""
                       : "リカバリに失敗しました。\n翌年度への繰越を書き込めませんでした。";

        if (request.newLedger) {
            // The registry is written as a copy beside the staged folder.
            const std::string registry = data::gDataPath + data::gKakeiPath + "kankyou.dat";
            const std::string kakeiPath = data::gKakeiPath;
            if (sw) {
                if (sys::fileExists(registry) &&
                    !hold.copyStaged(sys::resolvePath(registry), staged + "kankyou.dat"))
                    return copyFailed();
                data::gKakeiPath = "switch-restore/new/";
            }
            data::KankyouRec rec;
            rec.current = request.kakeiNo == 1 ? 1 : 0;
            rec.kakeiNo = static_cast<std::uint8_t>(request.kakeiNo);
            rec.pass = "    ";
            rec.name = s.name;
            rec.folder = std::string(data::kankyou_rec::kFolderLen, ' ');
            data::OpenKankyou();
            data::PackKankyou(rec, data::gKankyouBlk.Rec);
            const bool registered = !data::WriteKankyou().failed();
            data::CloseKankyou();
            data::gKakeiPath = kakeiPath;
            if (!registered) return writeFailed();
            if (sw) sw->put(staged + "kankyou.dat", sys::resolvePath(registry));
            if (!ini::WriteIniStr("年度", "年度", std::to_string(request.yyyy),
                                  folder + "nendo.ini"))
                shell::FncMsgOK(
                    "「nendo.ini」を書き込めませんでした。\n"
                    "家計簿を開くと、表示する年度を選び直すことになります。");
            // The single budget file of older versions becomes the year's.
            const std::string yearBudget = data::NendoDatName("yosan", request.yyyy);
            if (sys::fileExists(folder + "yosan.dat") && !sys::fileExists(folder + yearBudget))
                sys::renamePath(folder + "yosan.dat", folder + yearBudget);
        }
        data::gKakeiboPath = target;
        if (sw && !btr::syncDeferred())
            return "リカバリに失敗しました。\nリカバリしたデータをディスクに書き込めませんでした。";
        if (!undo.commit()) {
            if (sw->leftForNextStart())
                return "リカバリを最後まで終えられませんでした。\n"
                       "次に家計簿を起動したときに続きを行います。";
            return "リカバリに失敗しました。\nリカバリしたデータをディスクに書き込めませんでした。";
        }
        s.switched = true;
        return "";
    }();
    if (!failure.empty()) shell::FncMsgOK(failure);
    return s;
}

}  // namespace lifecycle
