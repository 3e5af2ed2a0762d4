#pragma once
// The window registries and the change relays shared by the windows: each is
// created on its first use and kept for the life of the program; a relay may
// be emptied (reset) so that its next use starts a new, empty one.
#include <memory>

#include "shell/BaseNotify.h"
#include "shell/CtrForms.h"
#include "shell/Relay.h"
#include "shell/cKakeiboMei.h"

namespace shell {

using cTani = Relay<&ITaniNotify::TaniNotify>;
using cKouza = Relay<&IKouzaNotify::KouzaNotify>;
using CHimoku = Relay<&ITekiyouNotify::TekiyouNotify>;
using cSuitouDialog = Relay<&ISuitouDialogNotify::SuitouDialogNotify>;
using CCREDIT = Relay<&ICreditNotify::CreditNotify>;
using cKyuyoMei = Relay<&IKyuyoMeiNotify::KyuyoMeiNotify>;
using cKyuyoMeiSub = Relay<&IKyuyoMeiSubNotify::KyuyoMeiSubNotify>;

// A global object created on first use: gX->Add(...), and gX.reset() to
// discard it ("Set gX = Nothing").
template <class T>
class LazyGlobal {
  public:
    T* operator->() { return &get(); }
    T& operator*() { return get(); }
    T& get() {
        if (!object_) object_ = std::make_unique<T>();
        return *object_;
    }
    void reset() { object_.reset(); }
    bool exists() const { return object_ != nullptr; }

  private:
    std::unique_ptr<T> object_;
};

// The main views and the ledger choice window.
extern LazyGlobal<CtrForms> gViewForms;
// Every other registering window.
extern LazyGlobal<CtrForms> gSubForms;

extern LazyGlobal<cKakeiboMei> gKakeiboMeiNotify;
extern LazyGlobal<BaseNotify> gBaseNotify;
extern LazyGlobal<cTani> gTaniNotify;
extern LazyGlobal<cKouza> gKouzaNotify;
extern LazyGlobal<CHimoku> gHimokuNotify;
extern LazyGlobal<cSuitouDialog> gSuitouDialogNotify;
extern LazyGlobal<CCREDIT> gCreditNotify;
extern LazyGlobal<cKyuyoMei> gKyuyoMeiNotify;
extern LazyGlobal<cKyuyoMeiSub> gKyuyoMeiSubNotify;

// Empties every registry and relay (a program start, or a test case).
void ResetNotify();

}  // namespace shell
