#pragma once
// The CSV file of one kind of the environmental aggregation: a title line,
// then the kind's grids as shown, each line ending with its year total.
#include <cstdint>
#include <optional>
#include <string>

#include "envreports/KankyoHandOver.h"

namespace envreports {

struct KankyouCsvRequest {
    std::int16_t kind = 0;
    // Kind 0: the last row of the month grid examined.
    std::int16_t lastRow = 0;
    // The second field of the title line (kinds 1, 3 and 4).
    std::string caption;
    std::int32_t startDate = 0;
    std::int32_t endDate = 0;
};

// The file's bytes: code page 932, CR LF, every field quoted.
std::string KankyouCsvBytes(const IKankyoSource& source, const KankyouCsvRequest& request);

// Writes the file beside its name first and renames it into place, so a
// failure never leaves a half file or destroys the old one. nullopt when
// written, else why not.
std::optional<std::string> WriteKankyouCsv(const IKankyoSource& source,
                                           const KankyouCsvRequest& request,
                                           const std::string& path);

}  // namespace envreports
