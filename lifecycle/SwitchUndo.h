#pragma once
// The way back of a job that changes the ledgers behind a sys::FileSwitch (the
// restore, the year end, the save of the settings, the wizard's cancel):
// whichever way the job leaves before its commit, the switch puts back what it
// kept or staged, and the program's own state for the run is put back with it.
#include <functional>
#include <utility>

#include "platform/records/SyncWrites.h"
#include "platform/sys/FileSwitch.h"

namespace lifecycle {

class SwitchUndo {
  public:
    // sw: the job's switch, or none (a job without one only puts back).
    // putBack: what the job changed for the run (the folder it points the
    // files at, the files it keeps in use), undone before the switch is.
    explicit SwitchUndo(sys::FileSwitch* sw, std::function<void()> putBack = {})
        : sw_(sw), putBack_(std::move(putBack)) {}
    ~SwitchUndo() { undo(); }
    SwitchUndo(const SwitchUndo&) = delete;
    SwitchUndo& operator=(const SwitchUndo&) = delete;

    // Puts everything back now, once: before the job tells the user that the
    // ledger is as it was. The writes made without waiting for the disk are
    // not waited for one by one any more.
    void undo() {
        if (done_) return;
        done_ = true;
        btr::syncDeferred();
        if (putBack_) putBack_();
        if (sw_ != nullptr) sw_->undo();
    }

    // The job's end: the switch becomes final. When it could not, it is
    // undone, unless its record stays for the next start to finish it
    // (sys::FileSwitch::leftForNextStart); what the run changed is put back
    // either way.
    bool commit() {
        if (done_) return false;
        if (sw_ == nullptr || sw_->commit()) {
            done_ = true;
            return true;
        }
        if (sw_->leftForNextStart()) sw_ = nullptr;
        undo();
        return false;
    }

  private:
    sys::FileSwitch* sw_;
    std::function<void()> putBack_;
    bool done_ = false;
};

}  // namespace lifecycle
