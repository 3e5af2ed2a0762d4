// The one registration of the reports folder: its files and every hook and
// link its windows answer. The program calls it once at its start.
#pragma once

namespace reports {

void RegisterReports();

}  // namespace reports
