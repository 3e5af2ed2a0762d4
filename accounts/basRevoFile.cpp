// Provisional: answers every read as an empty file until the record layer lands.
#include "accounts/basRevoFile.h"

#include "accounts/Seam.h"

namespace accounts {

void OpenCredit2() {}
void CloseCredit2() {}
void ReadEqCredit2() {
    seam::btrStat() = 9;
}
void WriteCredit2() {
    seam::btrStat() = 0;
}
void UpdateCredit2() {
    seam::btrStat() = 0;
}
void OpenRevo() {}
void CloseRevo() {}
void ReadEqRevo(RevoLine&) {
    seam::btrStat() = 9;
}
void ReadGeRevo(RevoLine&) {
    seam::btrStat() = 9;
}
void ReadNxtRevo(RevoLine&) {
    seam::btrStat() = 9;
}
void WriteRevo(RevoLine&) {
    seam::btrStat() = 0;
}
void UpdateRevo(RevoLine&) {
    seam::btrStat() = 0;
}
void DeleteRevo() {
    seam::btrStat() = 0;
}
void OpenSuiRev() {}
void CloseSuiRev() {}
void ReadEqSuiRev() {
    seam::btrStat() = 9;
}
void ReadGeSuiRev() {
    seam::btrStat() = 9;
}
void ReadNxtSuiRev() {
    seam::btrStat() = 9;
}
void WriteSuiRev() {
    seam::btrStat() = 0;
}
void DeleteSuiRev() {
    seam::btrStat() = 0;
}

}  // namespace accounts
