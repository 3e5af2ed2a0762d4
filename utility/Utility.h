#pragma once
// The utility program's registration: installs the windows its menu and
// first-use screen open. Safe to call twice.
namespace utility {

void RegisterUtility();

}  // namespace utility
