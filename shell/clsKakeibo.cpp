/*
 * Owns the windows of one run and turns their closing into the end events the host waits for.
 * MainShow and BackUpShow create and register the windows, then start the program; the windows
 * report back through selecNotify, mainUnloaded and backupUnloaded. mEnded keeps those paths from
 * raising a second end event, and mEndChecking holds KakeiboEnd back while FncEndCheck is closing
 * windows.
 */
#include "shell/clsKakeibo.h"

#include <vector>

#include "platform/forms/Runtime.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"
#include "shell/basMain.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"
#include "shell/frmSelec.h"

namespace shell {

clsKakeibo::clsKakeibo() = default;

clsKakeibo::~clsKakeibo() {
    // Loaded windows are unloaded while the members their handlers use still exist.
    if (mfrmKakei && mfrmKakei->loaded()) mfrmKakei->unload();
    if (mfrmKakeiBackup && mfrmKakeiBackup->loaded()) mfrmKakeiBackup->unload();
    if (mfrmKakeiSelect && mfrmKakeiSelect->loaded()) mfrmKakeiSelect->unload();
    // The global pointers are cleared only if they still point at this object's windows, so
    // another registration survives.
    if (gFrmMain == mfrmKakei.get()) SetFrmMain(nullptr);
    if (gFrmSelec == mfrmKakeiSelect.get()) SetFrmSelec(nullptr);
    if (gFrmBackup == mfrmKakeiBackup.get()) SetFrmBackup(nullptr);
    ReleaseStartInstance();
}

void clsKakeibo::MainShow() {
    mfrmKakei = std::make_unique<frmMain>();
    mfrmKakei->ULoadForm.connect([this] { mainUnloaded(); });
    SetFrmMain(mfrmKakei.get());
    mfrmKakeiSelect = std::make_unique<frmSelec>();
    mfrmKakeiSelect->Notify.connect([this](const std::string& m) { selecNotify(m); });
    SetFrmSelec(mfrmKakeiSelect.get());
    // After a failed start the end is raised here instead of waiting for a window to close.
    if (!SubMainStart("")) raiseKakeiboEnd();
}

void clsKakeibo::BackUpShow() {
    if (const ViewFactory& factory = setupWindows().backupWindow) mfrmKakeiBackup = factory();
    if (mfrmKakeiBackup) {
        callIf<IULoadForm>(mfrmKakeiBackup.get(), [this](IULoadForm& w) {
            w.ULoadFormEvent().connect([this] { backupUnloaded(); });
        });
    }
    SetFrmBackup(mfrmKakeiBackup.get());
    if (!SubMainStart("13")) backupUnloaded();
}

void clsKakeibo::ConvertStart(std::string& pCommand) {
    SubMainStart("14," + pCommand);
    // The run is marked as ended before the event, so a host that asks ended() in its handler gets
    // true.
    finishRun();
    ConvertEnd();
}

bool clsKakeibo::FncEndCheck(std::int16_t&) {
    if (mEnded) return true;
    // This path returns true without raising KakeiboEnd.
    if (!mfrmKakeiSelect && !mfrmKakei) {
        // A backup-only run: its window answers for itself.
        if (mfrmKakeiBackup && mfrmKakeiBackup->loaded()) {
            std::int16_t cancel = 0;
            callIf<IFrmUnLoad>(mfrmKakeiBackup.get(), [&](IFrmUnLoad& w) { w.FrmUnLoad(cancel); });
            if (cancel == 1) return false;
            // FrmUnLoad may already have closed the window, so loaded() is asked again.
            if (mfrmKakeiBackup->loaded() && !mfrmKakeiBackup->unload()) return false;
        }
        return true;
    }
    std::int16_t cancel = 0;
    if (mfrmKakeiSelect) {
        mfrmKakeiSelect->FrmUnLoad(cancel);
        if (cancel == 1) return false;
    }
    // The main window answers before anything is closed, so that a refusal
    // leaves the program as it was.
    if (mfrmKakei && mfrmKakei->loaded()) {
        mfrmKakei->FrmUnLoad(cancel);
        if (cancel == 1) {
            // The selection window has already agreed by now; its mark is taken back because the
            // program goes on.
            if (mfrmKakeiSelect) mfrmKakeiSelect->ClearEndMark();
            return false;
        }
    }
    // From here on the unload handlers only take note, so KakeiboEnd is raised once, below, after
    // the main window has really closed.
    mEndChecking = true;
    mEndPending = false;
    const std::vector<forms::Form*> loaded = forms::Forms();
    for (forms::Form* f : loaded) {
        if (f->caption() == kPasswordCaption) {
            // The result is set before the unload, so that it is in place when the password window
            // goes away.
            SetPassResult(2);
            f->unload();
            break;
        }
    }
    // During this call selecNotify may move the window into mReleased, which keeps the object
    // alive until this class is destroyed.
    if (mfrmKakeiSelect && mfrmKakeiSelect->loaded()) mfrmKakeiSelect->unload();
    const bool mainClosed = !(mfrmKakei && mfrmKakei->loaded()) || mfrmKakei->unload();
    mEndChecking = false;
    if (!mainClosed) {
        mEndPending = false;
        return false;
    }
    raiseKakeiboEnd();
    return true;
}

void clsKakeibo::selecNotify(const std::string& message) {
    if (message != "END") return;
    // The window is still inside its unload: release it afterwards.
    if (mfrmKakeiSelect) mReleased.push_back(std::move(mfrmKakeiSelect));
    SetFrmSelec(nullptr);
    if (mEndChecking)
        mEndPending = true;
    else
        raiseKakeiboEnd();
}

void clsKakeibo::mainUnloaded() {
    if (mEndChecking)
        mEndPending = true;
    else
        raiseKakeiboEnd();
}

void clsKakeibo::backupUnloaded() {
    if (mEnded) return;
    finishRun();
    BackupEnd();
}

void clsKakeibo::raiseKakeiboEnd() {
    if (mEnded) return;
    finishRun();
    KakeiboEnd();
}

void clsKakeibo::finishRun() {
    mEnded = true;
    ReleaseStartInstance();
}

}  // namespace shell
