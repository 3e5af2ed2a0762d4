// The scope in which another fiscal year's files are open.
#include "data/NendoSwitch.h"

#include "data/basFileCreate.h"
#include "data/basKakeiInfo.h"

namespace data {

namespace {

void closeFile(int16_t fileNo) {
    if (gFileState[fileNo] == kStateClosed) return;
    if (FileRoutine close = FileCloseRoutine(fileNo)) {
        close();
    } else if (BtrBlockBase* blk = FileBlock(fileNo)) {
        BtrCloseFile(fileNo, *blk, nullptr, "Close");
    }
    gFileState[fileNo] = kStateClosed;
}

}  // namespace

bool IsPerYearFile(int16_t fileNo) {
    const BtrFileDef* def = FileDefOf(fileNo);
    return def != nullptr && def->perYear;
}

std::vector<int16_t> ClosePerYearFiles() {
    std::vector<int16_t> inUse;
    for (int16_t n = 1; n <= kFileCount; ++n) {
        if (!IsPerYearFile(n) || gFileState[n] == kStateClosed) continue;
        inUse.push_back(n);
        closeFile(n);
    }
    return inUse;
}

void ReopenYearFiles(const std::vector<int16_t>& files) {
    for (int16_t n : files) {
        if (gFileState[n] != kStateClosed) continue;
        FileRoutine open = FileOpenRoutine(n);
        if (open != nullptr) open();
        // Without an open routine (or when the file vanished meanwhile) the
        // file is left as the year's files are found: absent reads as empty.
        if (open == nullptr || gFileState[n] == kStateClosed) gFileState[n] = kStateAbsent;
    }
}

NendoSwitch::NendoSwitch(int16_t nendo)
    : nendo_(gNendo),
      startYear_(gStartYear),
      startMonth_(gStartMonth),
      startDay_(gStartDay),
      startDate_(gStartDate),
      endDate_(gEndDate) {
    for (int16_t n = 1; n <= kFileCount; ++n) {
        if (!IsPerYearFile(n)) continue;
        states_[static_cast<std::size_t>(n)] = gFileState[n];
        // A run over the year before reopens the open year's files at its
        // end: kept in use, they come back with the pages they had read.
        if (const BtrBlockBase* blk = FileBlock(n); blk != nullptr && gFileState[n] == kStateOpen)
            if (auto kept = btr::keepInUse(blk->PosBlk)) kept_.push_back(std::move(kept));
        closeFile(n);
    }
    gNendo = nendo;
}

NendoSwitch::~NendoSwitch() {
    for (int16_t n = 1; n <= kFileCount; ++n) {
        if (IsPerYearFile(n)) closeFile(n);
    }
    gNendo = nendo_;
    gStartYear = startYear_;
    gStartMonth = startMonth_;
    gStartDay = startDay_;
    gStartDate = startDate_;
    gEndDate = endDate_;
    std::vector<int16_t> wereOpen;
    for (int16_t n = 1; n <= kFileCount; ++n)
        if (IsPerYearFile(n) && states_[static_cast<std::size_t>(n)] != kStateClosed)
            wereOpen.push_back(n);
    ReopenYearFiles(wereOpen);
}

}  // namespace data
