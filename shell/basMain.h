#pragma once
// The program-wide state prepared at start-up (folders, registered messages,
// today, the top-level windows) and the start-up routine that acts on a start
// command: "" normal start, "13" the backup window alone, "14,<folder>,<digit>"
// the take-over of an older version's data.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/Bus.h"

namespace forms {
class Form;
}

namespace shell {

class frmMain;
class frmSelec;

extern std::string gAppPath;  // program folder, ending in a separator
extern std::string gTitle;    // "家計簿"
// Sub-folders of the data root read from DirName.ini, each ending in "\".
extern std::string gComPath;
extern std::string gNubPath;
extern std::string gRyoriPath;

extern sys::MessageId gMsgNubera;
extern sys::MessageId gMsgNubBack;
extern sys::MessageId gMsgNubMenu;
extern sys::MessageId gMsgNubKakei;

extern float gPixelRate;        // 15 / twips per pixel: 1 on an ordinary screen
extern std::int16_t gColWidth;  // twips per character of grid columns
extern std::int16_t gKYear;     // the account ledger's working date
extern std::int16_t gKMonth;
extern std::string gKakeiboPass;  // the open ledger's password bytes
extern std::int16_t gKakeiboPassFlg;

// The windows the automation class created; every other module reaches the
// main window, the ledger choice and the backup window only through these.
extern frmMain* gFrmMain;
extern frmSelec* gFrmSelec;
extern forms::Form* gFrmBackup;

void SetFrmMain(frmMain* frm);
void SetFrmSelec(frmSelec* frm);
void SetFrmBackup(forms::Form* frm);

// Program folder, owner name, three registered messages, pixel rate.
void SubInitCommon();
// gTitle and the help file.
void SetAppTitle();

// The start-up. Returns false when it ended the run before showing anything
// (another copy runs, the ledger registry could not be opened): the caller
// then raises the end event of the mode it started.
bool SubMainStart(const std::string& command);
// True when the last start-up stopped on an error (the data root could not be
// made, the ledger registry could not be opened), which the user has been
// told; a second copy that leaves quietly is no error. A take-over ("14,")
// that replaced nothing counts as one too, and TakeOverFailure says why.
bool StartFailed();
std::string TakeOverFailure();
// What a start says of a record of an interrupted job that it set aside
// unobeyed (see sys::recoverSwitches).
std::string SetAsideSwitchMessage(const std::string& record);

// Splits text at "," (empty parts kept, one empty part at the end dropped);
// count receives the number of items; an empty text leaves items untouched.
void SplitComma(std::vector<std::string>& items, const std::string& text, std::int16_t& count);
// text = items 0 to 2 × count − 1 joined with ","; with count 0, items(0) alone.
void JoinComma(const std::vector<std::string>& items, std::string& text, std::int16_t count);

// The name of this program's single-instance lock.
inline constexpr const char* kInstanceName = "ledgrix";
// Gives up the single-instance lock taken by the start-up (a run that ends
// inside a host that lives on).
void ReleaseStartInstance();

}  // namespace shell
