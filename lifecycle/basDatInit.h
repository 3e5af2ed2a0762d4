#pragma once
// Clearing a ledger's data: which files go for one fiscal year or for the
// whole ledger, the read-only check that refuses the run before anything is
// deleted, and the templates a cleared ledger starts again from.
#include <cstdint>
#include <string>
#include <vector>

namespace lifecycle {

// Appends folder & name less its last four characters for every plain file
// that the pattern finds in folder.
void SubSearchDataFile(const std::string& folder, const std::string& pattern,
                       std::vector<std::string>& list);

// The files to delete, as full paths without ".dat": one fiscal year's ledger
// data (yy its two digits), or every file of the ledger's data and settings.
// The start, accounting-period, opening-balance and budget files of a single
// year are kept, as are the INI files.
std::vector<std::string> DatInitYearList(const std::string& folder, const std::string& yy);
std::vector<std::string> DatInitAllList(const std::string& folder);

// The first listed file (with ".dat") that exists and is read-only; "" when none.
std::string FindReadOnlyFile(const std::vector<std::string>& list);

// Deletes the listed files that exist; returns those still there afterwards.
std::vector<std::string> DeleteDataFiles(const std::vector<std::string>& list);

// Copies category template preset (0-8) into the ledger folder as
// "himoku.dat" and, with environment, the packaging and unit templates.
// Returns the ledger files that could not be written.
std::vector<std::string> CopyInitTemplates(const std::string& folder, std::int16_t preset,
                                           bool environment);

// Replaces the ledger's packaging kinds with the standard set; false when the
// copy failed.
bool CopyStandardPack(const std::string& folder);

}  // namespace lifecycle
