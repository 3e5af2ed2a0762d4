#pragma once
// The automation class of the ledger program: the host creates it and calls
// MainShow (normal start), BackUpShow (the backup window alone) or
// ConvertStart (take-over of an older version's data); the class raises
// KakeiboEnd, ConvertEnd and BackupEnd when the run ends, and answers the
// host's FncEndCheck.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Event.h"
#include "platform/forms/Form.h"

namespace shell {

class frmMain;
class frmSelec;

class clsKakeibo {
  public:
    clsKakeibo();
    ~clsKakeibo();
    clsKakeibo(const clsKakeibo&) = delete;
    clsKakeibo& operator=(const clsKakeibo&) = delete;

    // Closes the windows when they all agree; true = the program has ended
    // (KakeiboEnd has been raised), false = refused, nothing closed.
    bool FncEndCheck(std::int16_t& pNo);
    void MainShow();
    void BackUpShow();
    void ConvertStart(std::string& pCommand);

    forms::Event<> KakeiboEnd;
    forms::Event<> ConvertEnd;
    forms::Event<> BackupEnd;

    // True once the run has ended (its end event raised).
    bool ended() const { return mEnded; }

  private:
    void selecNotify(const std::string& message);
    void mainUnloaded();
    void backupUnloaded();
    void raiseKakeiboEnd();
    void finishRun();

    std::unique_ptr<frmMain> mfrmKakei;
    std::unique_ptr<frmSelec> mfrmKakeiSelect;
    std::unique_ptr<forms::Form> mfrmKakeiBackup;
    // Windows released while their own unload is still running.
    std::vector<std::unique_ptr<forms::Form>> mReleased;
    bool mEndChecking = false;  // inside FncEndCheck: the end event waits for its outcome
    bool mEndPending = false;
    bool mEnded = false;
};

}  // namespace shell
