/*
 * Owns the menu and the first-use screen, starts the program with one of them, and passes the
 * window's closing on to the host as UtilityEnd.
 */
#include "utility/clsUtility.h"

#include "utility/Utility.h"
#include "utility/basUtility.h"
#include "utility/frmUtility.h"
#include "utility/frmWelcome.h"

namespace utility {

clsUtility::clsUtility() = default;

clsUtility::~clsUtility() {
    ReleaseUtilityWindows();
    if (mfrmUtility) mfrmUtility->unload();
    mfrmUtility.reset();
    if (mfrmWelcome) mfrmWelcome->unload();
    mfrmWelcome.reset();
    // The globals hold plain pointers to the windows destroyed above, so they are cleared too.
    SetFrmUtility(nullptr);
    SetFrmWelcome(nullptr);
}

bool clsUtility::FncEndCheck(std::int16_t) {
    // Without a window the answer stays false.
    bool result = false;
    std::int16_t cancel = 0;
    if (mfrmUtility) {
        mfrmUtility->FrmUnLoad(cancel);
        result = cancel != 1;
    }
    if (mfrmWelcome) {
        mfrmWelcome->FrmUnLoad(cancel);
        result = cancel != 1;
    }
    return result;
}

bool clsUtility::MainShow() {
    mfrmUtility = std::make_unique<frmUtility>();
    mfrmUtility->ULoadForm.connect([this] { UtilityEnd(); });
    // SubUtilityStart shows the window that gShowMode selects, so pointer and mode must be set
    // before it.
    SetFrmUtility(mfrmUtility.get());
    gShowMode = 1;
    return SubUtilityStart();
}

bool clsUtility::MainShowFirst() {
    mfrmWelcome = std::make_unique<frmWelcome>();
    mfrmWelcome->ULoadForm.connect([this] { UtilityEnd(); });
    SetFrmWelcome(mfrmWelcome.get());
    gShowMode = 0;
    return SubUtilityStart();
}

}  // namespace utility
