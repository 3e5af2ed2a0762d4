#pragma once
// Where the start-up, the ledger choice and the main window reach the windows
// and routines of the other subsystems. Each subsystem registers what it owns
// once, at program start (apps/ledgrix calls the registration routines);
// whatever is not registered is simply missing: a tab without a view shows an
// empty client area, a ledger without the file routines of a subsystem opens
// without those files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Event.h"
#include "platform/forms/Form.h"

namespace shell {

// ---- Members a main view (or the backup window) may have ----------------------

// The window tells its holder that it has unloaded.
class IULoadForm {
  public:
    virtual ~IULoadForm() = default;
    virtual forms::Event<>& ULoadFormEvent() = 0;
};

// The garbage diary's first day, set before it is shown (a day serial).
class IStartDate {
  public:
    virtual ~IStartDate() = default;
    virtual void setStartDate(std::int32_t daySerial) = 0;
};

// ---- The views of the main window's tabs -------------------------------------

// Creates a new view object for a tab; the main window owns it.
using ViewFactory = std::function<std::unique_ptr<forms::Form>()>;
// A view that another window shares (the environmental aggregation is one
// top-level window for tab 6 and the diary's tool bar): the main window only
// refers to it.
using SharedViewProvider = std::function<forms::Form*()>;

inline constexpr std::int16_t kViewCount = 7;

void RegisterMainView(std::int16_t index, ViewFactory factory);
void RegisterSharedMainView(std::int16_t index, SharedViewProvider provider);
// The registered view kinds of a tab; empty functions when none is.
const ViewFactory& MainViewFactory(std::int16_t index);
const SharedViewProvider& SharedMainView(std::int16_t index);

// ---- Windows of the ledger set-up subsystem -----------------------------------

struct SetupWindows {
    // The backup and recovery window (frmBackup); it raises ULoadForm.
    ViewFactory backupWindow;
    // Shows the new-ledger wizard (frmNavi) modeless with the given owner and
    // sets its mode to 1.
    std::function<void(forms::Form& owner)> showNewLedgerWizard;
    // Shows the initial settings (frmSyokiSet) of a ledger modeless, above
    // shownBy when one is given; after OK the owner, when given, follows a
    // change of year (IChangeNendo).
    std::function<void(std::int16_t hensyu, forms::Form* owner, forms::Form* shownBy)>
        showInitialSettings;
    // The take-over of an older version's data (SubDataVerUp): "" when it
    // replaced the current data, else why not.
    std::function<std::string(const std::string& oldFolder, std::int16_t version)> dataVerUp;
};
SetupWindows& setupWindows();

// ---- Pages of the new-ledger wizard -------------------------------------------

// The wizard (frmNavi) shows one page per step beside itself: 1 the start page,
// 2 the initial settings, 3 the accounts, 4 the cards, 5 the automatic entries,
// 6 the salary set-up. The subsystem that owns a page registers how it is
// shown: give the page its wizard properties with uMode = the step, then show
// it modeless, owned by the wizard. A step without a page is passed over.
//
// Every page keeps the wizard's button order (BtnNavi 0 "< 戻る", 1 "次へ >",
// 2 "完了", 3 "ｷｬﾝｾﾙ"). On any of them it reads its step a, sets its own uMode
// to 0, unloads itself and calls SetNaviMode with a - 1, a + 1, 99 (finish) or
// 98 (cancel).
inline constexpr std::int16_t kWizardFirstStep = 1;
inline constexpr std::int16_t kWizardLastStep = 6;
inline constexpr std::int16_t kWizardCancel = 98;
inline constexpr std::int16_t kWizardFinish = 99;

using WizardPage = std::function<void(forms::Form& wizard, std::int16_t uMode)>;
void RegisterWizardPage(std::int16_t step, WizardPage page);
// The page of a step; an empty function when none is registered.
const WizardPage& WizardPageOf(std::int16_t step);

// frmNavi.uMode = step: the wizard moves to that step (or finishes, or
// cancels). The wizard's subsystem installs it; until then a call does nothing.
void RegisterNaviMode(std::function<void(std::int16_t step)> setter);
void SetNaviMode(std::int16_t step);

// ---- Files and tables of a ledger that other subsystems own ---------------------

// The open and close routines of a data file that another subsystem owns
// (card details, revolving, packaging, the ledger sub-file, garbage,
// aggregation), by file number. A file registered here opens and closes
// through these; otherwise through what its owner registered with
// data::RegisterFile.
void RegisterLedgerFile(std::int16_t fileNo, std::function<void()> open,
                        std::function<void()> close);
const std::function<void()>& LedgerFileOpen(std::int16_t fileNo);
const std::function<void()>& LedgerFileClose(std::int16_t fileNo);

struct LedgerHooks {
    // The column tables of the two ledger views (SetNarabiDefault, ReadNarabi).
    std::function<void()> readColumns;
    // The column lists written at shut-down: for each column of the cash list
    // (10) and of the account list (11), its position and whether it is shown.
    struct Column {
        std::int16_t position = 0;
        bool shown = false;
    };
    std::function<void(std::vector<Column>& cash, std::vector<Column>& account)> columnLists;
    // The best-before list of the open ledger and its copy for the cooking
    // program (FncPullDateList mode 1, then CopyPullDateTxt).
    std::function<void()> writePullDateList;
};
LedgerHooks& ledgerHooks();

// Forgets every registration (tests).
void ResetShellHooks();

}  // namespace shell
