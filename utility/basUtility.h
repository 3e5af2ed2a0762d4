#pragma once
// The utility program's start-up and its program-wide state: which top-level
// window it shows, the suite's data root and common folder, the suite menu's
// INI file, and the registry of its open windows.
#include <cstdint>
#include <string>

#include "shell/CtrForms.h"

namespace forms {
class Form;
}

namespace utility {

inline constexpr const char* kInstanceName = "auxbox";
// The application title of the utility's own boxes. The ledger's windows,
// which this program opens in its own process, set the ledger's title when
// they start; the utility's boxes must not take it over from them.
inline constexpr const char* kUtilityTitle = "ユーティリティ";

// While alive, the application title is the utility's.
class UtilityTitle {
  public:
    UtilityTitle();
    ~UtilityTitle();
    UtilityTitle(const UtilityTitle&) = delete;
    UtilityTitle& operator=(const UtilityTitle&) = delete;

  private:
    std::string saved_;
};

// The common message box; an empty title is the utility's.
std::int16_t UtilityMsgBox(const std::string& prompt, std::int32_t style,
                           const std::string& title = "");
// The same box refusing what a field holds; the keys are back in the field after it.
std::int16_t UtilityRefuse(forms::Control& field, const std::string& prompt);

extern std::int16_t gShowMode;  // 1 = the menu (MainShow), 0 = the first-use screen
extern forms::Form* gFrmUtility;
extern forms::Form* gFrmWelcome;
// The suite's data root and the common folder under it, each ending in "/".
extern std::string gDataPath;
extern std::string gComPath;
extern std::string gNubMenuIni;  // the suite menu's INI file

shell::CtrForms& gSubForms();

void SetFrmUtility(forms::Form* frm);
void SetFrmWelcome(forms::Form* frm);

// Prepares the folders and shows the window of gShowMode. Returns false when
// another copy already runs: nothing is shown and nothing is said.
bool SubUtilityStart();
// True when the last start stopped on an error the user has been told of
// (the lock could not be taken); a second copy that leaves quietly is none.
bool UtilityStartFailed();

// Gives up the single-copy lock (a run that ends inside a host that lives on).
void ReleaseUtilityInstance();

// FrmUnLoad of the menu and the first-use screen: 1 while a message box or a
// window of ours waits for the user (a modal one, or the take-over that
// disabled the window), else 0.
std::int16_t FncShownCancel(const forms::Form& shown);

}  // namespace utility
