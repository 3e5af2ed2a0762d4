#include "shell/basMain.h"

#include <algorithm>
#include <filesystem>

#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "platform/records/PageChecks.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Instance.h"
#include "platform/sys/Paths.h"
#include "shell/PrintServices.h"
#include "shell/ShellHooks.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"
#include "shell/frmSelec.h"

namespace shell {

std::string gAppPath;
std::string gTitle;
std::string gComPath;
std::string gNubPath;
std::string gRyoriPath;

sys::MessageId gMsgNubera = 0;
sys::MessageId gMsgNubBack = 0;
sys::MessageId gMsgNubMenu = 0;
sys::MessageId gMsgNubKakei = 0;

float gPixelRate = 1.0f;
std::int16_t gColWidth = 90;
std::int16_t gKYear = 0;
std::int16_t gKMonth = 0;
std::string gKakeiboPass;
std::int16_t gKakeiboPassFlg = 0;

frmMain* gFrmMain = nullptr;
frmSelec* gFrmSelec = nullptr;
forms::Form* gFrmBackup = nullptr;

namespace {

constexpr std::int32_t kSecondStart = 3;
bool gInstanceHeld = false;
bool gStartFailed = false;
std::string gTakeOverFailure;

// Data root and sub-folders from DirName.ini; the globals keep a separator.
void readFolderNames() {
    const std::string dirIni = gAppPath + "DirName.ini";
    const ini::OneLook look(dirIni);
    auto folder = [&](const char* key, const char* def) {
        return ReadIniFolderName("DirName", key, def, dirIni) + "/";
    };
    data::gDataPath = sys::dataRoot() + folder("datapath", "NubData5");
    gComPath = folder("comPath", "com");
    data::gKakeiPath = folder("kakeiPath", "kakeibo");
    gNubPath = folder("nubPath", "nub");
    gRyoriPath = folder("ryoriPath", "ryori");
}

// Returns false when the data root or this program's folder cannot be made:
// nothing could be kept there, so the start-up stops after one message that
// names the folder (every later step would only fail again with a status
// code). The other programs' folders keep their message and the start goes on.
bool makeMissingFolders() {
    struct Folder {
        std::string path;
        bool needed;
    };
    const Folder folders[] = {{data::gDataPath, true},
                              {data::gDataPath + gComPath, false},
                              {data::gDataPath + data::gKakeiPath, true},
                              {data::gDataPath + gNubPath, false},
                              {data::gDataPath + gRyoriPath, false}};
    for (const Folder& folder : folders) {
        if (sys::dirExists(folder.path)) continue;
        std::string copy = folder.path;
        std::string message;
        if (!FncMakeDir(copy, &message)) continue;
        if (folder.needed) {
            FncMsgBox("データの保存先フォルダ「" + folder.path +
                          "」を作成できないため、家計簿を起動できません。\r\n"
                          "データの保存先（環境変数 LEDGRIX_ROOT またはホームフォルダ）が"
                          "書き込みのできるフォルダか確認してください。",
                      16, "");
            return false;
        }
        if (!message.empty()) FncMsgBox(message, 48, "");
    }
    return true;
}

// What a killed run left beside the data: the file layer's copies and probes
// cut short, and a backup's information line that got no line. Only while
// this copy holds the lock, so that no other is writing them.
void removeKillLeftovers() {
    namespace fs = std::filesystem;
    sys::removeLeftovers(sys::dataRoot());
    std::error_code ec;
    const fs::path root(data::gDataPath);
    sys::removeLeftovers(root.string());
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it.depth() >= 2) it.disable_recursion_pending();
        if (it->is_symlink(ec)) continue;
        if (it->is_directory(ec)) {
            sys::removeLeftovers(it->path().string());
            continue;
        }
        const std::string name = it->path().filename().string();
        const bool infoLine = name.size() == 8 && name.ends_with(".tmp") &&
                              std::all_of(name.begin(), name.begin() + 4,
                                          [](char c) { return c >= '0' && c <= '9'; });
        if (infoLine && it->is_regular_file(ec) && it->file_size(ec) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

void setToday() {
    const rt::DaySerial today = rt::Today();
    int year = rt::Year(today);
    if (year < 1990) year = 1990;
    data::gYear = static_cast<std::int16_t>(year);
    data::gMonth = static_cast<std::int16_t>(rt::Month(today));
    data::gDay = static_cast<std::int16_t>(rt::Day(today));
    data::gDate = rt::DateSerial(data::gYear, data::gMonth, data::gDay);
    gKYear = data::gYear;
    gKMonth = data::gMonth;
    data::gKDate = data::gDate;
    data::SetFrYear(data::gYear);
    data::SetFrMonth(data::gMonth);
    data::SetFrDay(data::gDay);
    data::gNendo = data::gYear;
}

// Opens the ledger registry. Returns false when the start-up cannot go on:
// another program held the registry past the record layer's wait, or the
// fatal record-manager path has already run. The record layer waits for as
// long as the other program writes and then a while more: a second open
// would only wait all of it again, with nothing on the screen, so the first
// answer of status 20 is told at once, naming the file and the program.
bool openKankyouWaiting(bool& noLedger) {
    data::OpenKankyou();
    if (data::gBtrStat == btr::kBusy) {
        data::FncBtrStatusMsg(btr::kBusy, "**環境ファイルオープン**");
        return false;
    }
    if (data::gBtrStat != btr::kOk && data::gBtrStat != btr::kFileNotFound) return false;
    noLedger = data::gBtrStat == btr::kFileNotFound;
    if (!noLedger) {
        data::ReadFstKankyou();
        noLedger = data::gBtrStat != btr::kOk;
    }
    data::CloseKankyou();
    return true;
}

// The registry is gone while ledger folders remain: say so before the
// new-ledger wizard starts, so the user knows the old ledgers were not lost
// and are not overwritten silently.
void warnOrphanedLedgers() {
    std::string found;
    for (int n = 1; n <= 5; ++n) {
        const std::string folder = "kakeibo" + std::to_string(n);
        if (sys::dirExists(data::gDataPath + data::gKakeiPath + folder)) found += "\n  " + folder;
    }
    if (found.empty()) return;
    FncMsgBox(
        "家計簿の登録ファイル「kankyou.dat」が見つかりません。\n"
        "次の家計簿フォルダは登録されていない状態で残っています。" +
            found,
        48, "");
}

void startTakeOver(const std::vector<std::string>& items, std::int16_t count) {
    const std::string folder = count > 1 ? items[1] : "";
    const std::int16_t version = count > 2 ? rt::CIntSat(rt::Val(items[2])) : 0;
    const auto& takeOver = setupWindows().dataVerUp;
    gTakeOverFailure = takeOver ? takeOver(folder, version) : "データの引継ぎを使えません。";
    if (!gTakeOverFailure.empty()) gStartFailed = true;
}

// The registry is read a few times before the ledger opens; the hold keeps it
// open for them, and ends before anything waits for the user.
void normalStart(bool noLedger, data::KankyouHold& registry) {
    if (noLedger) {
        registry.release();
        if (!sys::fileExists(data::gDataPath + data::gKakeiPath + "kankyou.dat"))
            warnOrphanedLedgers();
        gFrmSelec->WizardChk(0);
        return;
    }
    if (rt::Val(GetIniKakeiSelect()) != 0) {
        registry.release();
        gFrmSelec->show(forms::kModeless);
        return;
    }
    // The ledger that opens is the one whose password is asked: the current
    // one, or the lowest-numbered when none is marked.
    const std::int16_t kakeiNo = FncDefaultKakeiNo();
    const LedgerPass ledger = ReadLedgerPass(1, kakeiNo);
    if (ledger.flag == 1) registry.release();  // the prompt waits for the user
    const std::int16_t result = FncPassCheck(ledger, nullptr);
    if (result == 1) {
        registry.release();
        gFrmSelec->show(forms::kModeless);
    } else if (result == 0) {
        std::int16_t n = -1;
        // The opening reads the registry under the hold, and the first view
        // lists the ledgers from it as it loads: the hold lasts until the
        // view is shown rather than the registry being opened once more.
        const bool opened = FncKakeiOpen(n, registry) == 0;
        if (opened) gFrmMain->BtnMenuClick(0);
        registry.release();
        if (!opened) gFrmSelec->show(forms::kModeless);
    }
}

}  // namespace

void SetFrmMain(frmMain* frm) {
    gFrmMain = frm;
}
void SetFrmSelec(frmSelec* frm) {
    gFrmSelec = frm;
}
void SetFrmBackup(forms::Form* frm) {
    gFrmBackup = frm;
}

void SubInitCommon() {
    sys::keepNewFilesPrivate();
    gAppPath = sys::withTrailingSlash(sys::programFolder());
    forms::App().path = gAppPath;
    SetOwnerNameBuf(rt::Field(data::gOwnerName, sizeof data::gOwnerName), "wirk");
    gMsgNubera = sys::registerMessage("NUBERA_MESSAGE");
    gMsgNubBack = sys::registerMessage("NUBBACK_MESSAGE");
    gMsgNubMenu = sys::registerMessage("NUBMENU_MESSAGE");
    gPixelRate = 15.0f / static_cast<float>(forms::Screen().twipsPerPixelX);
    setPrintSubFormsEnable(SubFormsEnable);
    // A file another program holds can keep an operation waiting for many
    // seconds, with no event let through: the pointer shows the wait, as it
    // shows any long work, so that the program is not taken for hung.
    btr::setLockWaitNotice([before = 0](bool waiting) mutable {
        constexpr int kHourglass = 11;
        forms::ScreenInfo& screen = forms::Screen();
        if (waiting) {
            before = screen.mousePointer;
            screen.mousePointer = kHourglass;
        } else {
            screen.mousePointer = before;
        }
        forms::runtime().showPointer();
    });
}

void SetAppTitle() {
    gTitle = "家計簿";
    forms::App().title = gTitle;
    forms::App().helpFile = gAppPath + "Ledgrix.hlp";
}

bool SubMainStart(const std::string& command) {
    gStartFailed = false;
    gTakeOverFailure.clear();
    data::ResetFatalEnd();
    // A file held past the wait now means the program could not start; once
    // it has, the work it was doing is what was not kept.
    data::SetStartingUp(true);
    const forms::ScopeExit started([] { data::SetStartingUp(false); });
    SubInitCommon();
    SetAppTitle();
    readFolderNames();
    if (!makeMissingFolders()) {
        gStartFailed = true;
        return false;
    }
    gColWidth = 90;
    gMsgNubKakei = sys::registerMessage("NUBKAKEI_MESSAGE");
    gMsgNubMenu = sys::registerMessage("NUBMENU_MESSAGE");

    if (!gInstanceHeld) {
        const sys::InstanceState lock = sys::acquireInstance(kInstanceName);
        sys::bus().setRunningCopy(lock == sys::InstanceState::Acquired);
        if (lock == sys::InstanceState::HeldByOther) {
            // A running copy that answers has the user; this one leaves
            // quietly. One that does not answer (it hangs) has not, and the
            // user is told why nothing opens.
            if (sys::broadcast(gMsgNubKakei, kSecondStart, 0) > 0) return false;
            const std::string unusable = sys::bus().unusableFolder();
            FncMsgBox(unusable.empty()
                          ? "家計簿はすでに起動していますが、応答がありません。\n"
                            "起動中の家計簿を終了してから、もう一度起動してください。"
                          : "家計簿はすでに起動していますが、連絡用のフォルダ「" + unusable +
                                "」がほかのユーザーのものなどで使用できないため、"
                                "呼び出せません。\n起動中の家計簿の画面をお使いください。",
                      forms::kExclamation, "");
            gStartFailed = true;
            return false;
        }
        if (lock == sys::InstanceState::Failed) {
            // Without the lock a second copy could write the same ledgers.
            FncMsgBox("「" + sys::instanceLockPath(kInstanceName) +
                          "」を作成または使用できないため、起動できません。\n"
                          "データフォルダへの書き込みの権限をご確認ください。",
                      forms::kExclamation, "");
            gStartFailed = true;
            return false;
        }
        gInstanceHeld = true;
    }
    // How this copy leaves its record files is noted beside its lock, so
    // that the next start need not read every page of them again.
    const std::string lockFolder = sys::folderPart(sys::instanceLockPath(kInstanceName));
    btr::keepCheckNotesIn(lockFolder.substr(0, lockFolder.size() - 1));

    // A job killed while it switched ledger files is finished or undone
    // before anything reads them; only the copy holding the lock may.
    std::vector<std::string> setAside;
    sys::recoverSwitches(data::gDataPath, &setAside);
    for (const std::string& record : setAside)
        FncMsgBox(SetAsideSwitchMessage(record), forms::kExclamation, "");
    removeKillLeftovers();

    setToday();
    gKakeiIni = data::gDataPath + data::gKakeiPath + "kakei.ini";
    gKakeiboPass = "";
    gKakeiboPassFlg = 0;

    bool noLedger = true;
    data::KankyouHold registry;
    if (!openKankyouWaiting(noLedger)) {
        ReleaseStartInstance();
        gStartFailed = true;
        return false;
    }

    std::vector<std::string> items;
    std::int16_t count = 0;
    SplitComma(items, command, count);
    if (!command.empty()) registry.release();
    if (count >= 1 && items[0] == "13") {
        // The program always registers the backup window; only a start
        // without the ledger set-up's registration gets here without one.
        if (!gFrmBackup) {
            ReleaseStartInstance();
            gStartFailed = true;
            return false;
        }
        SetFormTopMost(*gFrmBackup, 1);
    } else if (count >= 1 && items[0] == "14") {
        startTakeOver(items, count);
    } else if (command.empty()) {
        normalStart(noLedger, registry);
    }
    return true;
}

std::string SetAsideSwitchMessage(const std::string& record) {
    return "中断された処理の記録が、データフォルダの外のファイルを指していたため、その処理は行わず"
           "に記録を残しました。\n（" +
           record + "）";
}

bool StartFailed() {
    return gStartFailed;
}

std::string TakeOverFailure() {
    return gTakeOverFailure;
}

void ReleaseStartInstance() {
    if (!gInstanceHeld) return;
    sys::releaseInstance(kInstanceName);
    gInstanceHeld = false;
}

void SplitComma(std::vector<std::string>& items, const std::string& text, std::int16_t& count) {
    count = 0;
    std::string rest = text;
    std::size_t i = 0;
    for (std::size_t comma = rest.find(','); comma != std::string::npos; comma = rest.find(',')) {
        if (items.size() < i + 1) items.resize(i + 1);
        items[i] = rest.substr(0, comma);
        rest = rest.substr(comma + 1);
        ++i;
    }
    if (!rest.empty()) {
        if (items.size() < i + 1) items.resize(i + 1);
        items[i] = rest;
        count = static_cast<std::int16_t>(i + 1);
    } else {
        count = static_cast<std::int16_t>(i);
    }
}

void JoinComma(const std::vector<std::string>& items, std::string& text, std::int16_t count) {
    text = items.empty() ? std::string() : items[0];
    for (std::int16_t i = 1; i <= 2 * count - 1; ++i) {
        text += ",";
        if (static_cast<std::size_t>(i) < items.size()) text += items[static_cast<std::size_t>(i)];
    }
}

}  // namespace shell
