// Installs the hooks of other folders that windows of this folder answer.
#pragma once

namespace accounts {

void LinkAccountWindows();

}  // namespace accounts
