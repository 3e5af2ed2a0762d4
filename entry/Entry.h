// The one registration of the entry folder: the entry card, the column
// tables and the shared pick lists, where the cash book, the ledger opening
// and the main window reach them. The program calls it once at its start.
#pragma once

namespace entry {

void RegisterEntry();

}  // namespace entry
