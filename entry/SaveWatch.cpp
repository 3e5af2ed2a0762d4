#include "entry/SaveWatch.h"

#include "data/basBtrv.h"

namespace entry {

bool SaveWatch::writeFailed() {
    if (data::gBtrStat == 0) return false;
    failed_ = true;
    reported_ = data::gBtrStat != btr::kDuplicateKey;
    return true;
}

}  // namespace entry
