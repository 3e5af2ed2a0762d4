#include "utility/basUtility.h"

#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Bus.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Instance.h"
#include "platform/sys/Paths.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "utility/UtilityHooks.h"

namespace utility {

std::int16_t gShowMode = 1;
forms::Form* gFrmUtility = nullptr;
forms::Form* gFrmWelcome = nullptr;
std::string gDataPath;
std::string gComPath;
std::string gNubMenuIni;

namespace {
bool gInstanceHeld = false;
// What a second start tells the running copy; the copy only answers it.
constexpr const char* kCallMessage = "AUXBOX_MESSAGE";
constexpr std::int32_t kSecondStart = 3;

// A folder name from DirName.ini; a value that would leave the data root
// (absolute or climbing) falls back to the default, as in the ledger.
std::string folderName(const char* key, const char* def) {
    return shell::ReadIniFolderName("DirName", key, def, shell::gAppPath + "DirName.ini") + "/";
}

// A folder that cannot be made is reported once; the start goes on, as the
// menu is still of use (the version box, a take-over into another root).
void makeFolder(const std::string& path, std::string* rebuilt) {
    if (sys::dirExists(path)) return;
    std::string copy = path;
    std::string message;
    if (shell::FncMakeDir(copy, &message)) {
        if (!message.empty()) UtilityMsgBox(message, 48);
        return;
    }
    if (rebuilt) *rebuilt = copy;
}

// A job of the ledger killed while it switched files (a take-over replaces
// the personal register too) is finished or undone before anything here
// reads them. Only while no ledger runs: a running one settled them at its
// start, and a switch it has in hand is not ours to touch.
void settleInterruptedJobs() {
    const bool held = sys::holdsInstance(shell::kInstanceName);
    if (!held && sys::acquireInstance(shell::kInstanceName) != sys::InstanceState::Acquired) return;
    std::vector<std::string> setAside;
    sys::recoverSwitches(gDataPath, &setAside);
    for (const std::string& record : setAside)
        UtilityMsgBox(shell::SetAsideSwitchMessage(record), 48);
    if (!held) sys::releaseInstance(shell::kInstanceName);
}
}  // namespace

shell::CtrForms& gSubForms() {
    static shell::CtrForms forms;
    return forms;
}

void SetFrmUtility(forms::Form* frm) {
    gFrmUtility = frm;
}

void SetFrmWelcome(forms::Form* frm) {
    gFrmWelcome = frm;
}

namespace {
bool gUtilityStartFailed = false;
}  // namespace

bool UtilityStartFailed() {
    return gUtilityStartFailed;
}

bool SubUtilityStart() {
    gUtilityStartFailed = false;
    shell::SubInitCommon();
    forms::App().title = kUtilityTitle;
    if (!gInstanceHeld) {
        const sys::InstanceState lock = sys::acquireInstance(kInstanceName);
        sys::bus().setRunningCopy(lock == sys::InstanceState::Acquired);
        if (lock == sys::InstanceState::HeldByOther) {
            // A running copy that answers is on screen: this one leaves
            // quietly. One that does not answer (it hangs) is not, and the
            // user is told why nothing opens.
            if (sys::broadcast(sys::registerMessage(kCallMessage), kSecondStart, 0) > 0)
                return false;
            const std::string unusable = sys::bus().unusableFolder();
            UtilityMsgBox(unusable.empty()
                              ? std::string(kUtilityTitle) +
                                    "はすでに起動していますが、応答がありません。\n"
                                    "起動中の" +
                                    kUtilityTitle + "を終了してから、もう一度起動してください。"
                              : std::string(kUtilityTitle) +
                                    "はすでに起動していますが、連絡用のフォルダ「" + unusable +
                                    "」がほかのユーザーのものなどで使用できないため、"
                                    "呼び出せません。\n起動中の" +
                                    kUtilityTitle + "の画面をお使いください。",
                          48);
            gUtilityStartFailed = true;
            return false;
        }
        if (lock == sys::InstanceState::Failed) {
            // Without the lock a second copy could write the same register.
            UtilityMsgBox("「" + sys::instanceLockPath(kInstanceName) +
                              "」を作成または使用できないため、起動できません。\n"
                              "データフォルダへの書き込みの権限をご確認ください。",
                          48);
            gUtilityStartFailed = true;
            return false;
        }
        gInstanceHeld = true;
    }
    gDataPath = sys::dataRoot() + folderName("dataPath", "NubData5");
    gComPath = folderName("comPath", "com");
    makeFolder(gDataPath, &gDataPath);
    if (!gDataPath.empty() && gDataPath.back() != '/') gDataPath += '/';
    makeFolder(gDataPath + gComPath, nullptr);
    gNubMenuIni = gDataPath + gComPath + "NubMenu.ini";
    settleInterruptedJobs();
    forms::Form* shown = gShowMode == 1 ? gFrmUtility : gFrmWelcome;
    if (shown) shown->show(forms::kModeless);
    return true;
}

void ReleaseUtilityInstance() {
    if (!gInstanceHeld) return;
    sys::releaseInstance(kInstanceName);
    gInstanceHeld = false;
}

UtilityTitle::UtilityTitle() : saved_(std::exchange(forms::App().title, kUtilityTitle)) {}

UtilityTitle::~UtilityTitle() {
    forms::App().title = saved_;
}

std::int16_t UtilityMsgBox(const std::string& prompt, std::int32_t style,
                           const std::string& title) {
    const UtilityTitle own;
    return shell::FncMsgBox(prompt, style, title);
}

std::int16_t UtilityRefuse(forms::Control& field, const std::string& prompt) {
    const UtilityTitle own;
    return shell::FncRefuse(field, prompt);
}

std::int16_t FncShownCancel(const forms::Form& shown) {
    const bool busy =
        shell::GetModalFlag() == 1 || !shown.enabled() || !forms::runtime().modalStack().empty();
    return busy ? 1 : 0;
}

}  // namespace utility
