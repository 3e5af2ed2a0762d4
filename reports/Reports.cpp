// The folder's registration: each window or file of the folder adds its own
// line here, so the program's start-up changes once for the whole folder.
#include "reports/Reports.h"

namespace reports {

void RegisterReports() {
    // Nothing of this folder is reached through a hook or a registry yet.
}

}  // namespace reports
