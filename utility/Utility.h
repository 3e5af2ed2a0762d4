#pragma once
// The utility program's registration: installs the windows its menu and
// first-use screen open. Safe to call twice.
namespace utility {

void RegisterUtility();
// Closes the windows the registration keeps beyond a click (the take-over).
void ReleaseUtilityWindows();

}  // namespace utility
