// Backup and recovery of a fiscal year: the archive made from the ledger
// folder, and the archive put back only once all of it is known to be readable.
#include "lifecycle/BackupBook.h"

#include <fstream>
#include <iterator>

#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "lifecycle/basNewBK.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/ini/Ini.h"
#include "platform/sys/Paths.h"
#include "shell/basFolder.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"

namespace lifecycle {

namespace {

void say(const std::string& text) {
    shell::FncMsgBox(text, 0, "");
}

bool writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(sys::resolvePath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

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

std::string archiveWorkName(const RecoveryRequest& r) {
    return "家計" + std::to_string(r.yyyy) + (r.kind == "ZIP" ? ".zip" : ".lzh");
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
    if (!writeBytes(info, BackupInfoLine(request.fileName, start.year, start.month, start.day,
                                         request.yyyy))) {
        made.error = "家計簿のフォルダに書き込めませんでした。";
    } else if (!CopyBackupFiles(list, ledger, work)) {
        made.error = "家計簿のファイルを作業フォルダにコピーできませんでした。";
    } else {
        made = FncLzhCreate(work, "家計" + std::to_string(request.yyyy) + ".lzh");
    }
    if (!made.ok) {
        say("バックアップに失敗しました。\n" + made.error);
        return false;
    }
    return true;
}

bool CopyBackupArchive(const BackupRequest& request) {
    const std::string packed =
        sys::joinPath(BackupWorkFolder(), "家計" + std::to_string(request.yyyy) + ".lzh");
    if (!sys::copyFile(packed, BackupArchivePath(request))) {
        say("バックアップファイルのコピーに失敗しました。\nバックアップ先の容量や書き込み可能かをご"
            "確認ください。");
        return false;
    }
    return true;
}

// ---- Recovery ----------------------------------------------------------------------

bool RestoreBackupArchive(const RecoveryRequest& request) {
    const std::string failed = "リカバリに失敗しました。";
    if (request.kind != "LZH" && request.kind != "ZIP") return false;
    const std::string target = shell::KakeiboFolder(request.kakeiNo);
    if (request.newLedger && sys::dirExists(target)) {
        std::string shown = target;
        if (!shown.empty() && shown.back() == '/') shown.pop_back();
        say("家計簿の自動作成に失敗しました。\n\n重複エラー（" + shown + "）");
        return false;
    }
    const std::string work = PrepareWorkFolder();
    const std::string copy = sys::joinPath(work, archiveWorkName(request));
    if (!sys::copyFile(request.archivePath, copy)) {
        say(failed + "\nバックアップファイルを読めませんでした。");
        return false;
    }
    // Unpack aside and open every record file before anything is replaced.
    const std::string unpacked = sys::joinPath(work, "unpack");
    const std::string saved = sys::joinPath(work, "save");
    if (!sys::makeDir(unpacked) || !sys::makeDir(saved)) {
        say(failed + "\n作業フォルダを作成できませんでした。");
        return false;
    }
    const arc::Result got =
        request.kind == "ZIP" ? FncZipExtract(copy, unpacked) : FncLzhExtract(copy, unpacked);
    if (!got.ok) {
        say(failed + "\n" + got.error);
        return false;
    }
    const std::vector<std::string> list = SetBackupFileList(request.yyyy);
    bool anyLedgerFile = false;
    for (const std::string& name : list)
        if (name.ends_with(".dat") && sys::fileExists(sys::joinPath(unpacked, name)))
            anyLedgerFile = true;
    if (!anyLedgerFile) {
        say(failed + "\nこのファイルには" + std::to_string(request.yyyy) +
            "年度の家計簿のデータがありません。");
        return false;
    }
    const std::vector<std::string> bad = UnreadableRecordFiles(unpacked);
    if (!bad.empty()) {
        std::string names;
        for (const std::string& b : bad) names += (names.empty() ? "" : "、") + b;
        say(failed + "\n家計簿のデータとして読めないファイルがあります。\n（" + names + "）");
        return false;
    }

    if (request.newLedger) {
        std::string folder = target;
        std::string why;
        if (shell::FncMakeDir(folder, &why)) {
            say(failed + "\n" + (why.empty() ? "家計簿のフォルダを作成できませんでした。" : why));
            return false;
        }
    } else if (!CopyBackupFiles(list, target, saved)) {
        say(failed + "\n今のデータを作業フォルダに控えられませんでした。");
        return false;
    }
    sys::deleteFiles(sys::joinPath(target, std::to_string(request.yyyy) + ".tmp"));
    KillBackupFiles(list, target);
    bool copied = true;
    for (const std::string& name : got.names)
        if (!sys::copyFile(sys::joinPath(unpacked, name), sys::joinPath(target, name)))
            copied = false;
    if (!copied) {
        KillBackupFiles(got.names, target);
        if (request.newLedger) {
            ClearFolder(target);
        } else {
            CopyBackupFiles(list, saved, target);
        }
        say(failed + "\nリカバリ先のフォルダに書き込めませんでした。");
        return false;
    }
    return true;
}

RecoverySettings FinishRecovery(const RecoveryRequest& request, const std::string& existingName,
                                const AskRecoverySettings& ask) {
    const std::string target = shell::KakeiboFolder(request.kakeiNo);
    data::gKakeiboPath = target;
    RecoverySettings s;
    s.yyyy = request.yyyy;
    s.year = request.yyyy;
    const std::string infoPath = sys::joinPath(target, std::to_string(request.yyyy) + ".tmp");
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
    const bool found = data::gBtrStat == btr::kOk;
    if (found && !hasInfo) {
        const data::StartRec rec = data::UnpackStart(data::gStartBlk.Rec);
        s.year = rec.year;
        s.month = rec.month;
        s.day = rec.day;
    }
    s.nameEditable = !found && request.newLedger;
    if (ask) ask(s);
    data::PackStart(data::StartRec{request.yyyy, s.year, s.month, s.day}, data::gStartBlk.Rec);
    if (found) {
        data::UpdateStart();
    } else {
        data::WriteStart();
    }
    data::CloseStart();

    if (request.newLedger) {
        data::KankyouRec rec;
        rec.current = request.kakeiNo == 1 ? 1 : 0;
        rec.kakeiNo = static_cast<std::uint8_t>(request.kakeiNo);
        rec.pass = "    ";
        rec.name = s.name;
        rec.folder = std::string(data::kankyou_rec::kFolderLen, ' ');
        data::OpenKankyou();
        data::PackKankyou(rec, data::gKankyouBlk.Rec);
        data::WriteKankyou();
        data::CloseKankyou();
        if (!ini::WriteIniStr("年度", "年度", std::to_string(request.yyyy), target + "nendo.ini"))
            say("「nendo."
                "ini」を書き込めませんでした。\n家計簿を開くと、表示する年度を選び直すことになりま"
                "す。");
        // The single budget file of older versions becomes the year's.
        const std::string yearBudget = data::NendoDatName("yosan", request.yyyy);
        if (sys::fileExists(target + "yosan.dat") && !sys::fileExists(target + yearBudget))
            sys::renamePath(target + "yosan.dat", target + yearBudget);
    }
    return s;
}

}  // namespace lifecycle
