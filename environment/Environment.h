// The one registration of the environment folder: its files and every hook
// and link its modules and windows answer. The program calls it once at its
// start.
#pragma once

namespace environment {

void RegisterEnvironment();

}  // namespace environment
