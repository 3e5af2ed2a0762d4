// Linked into every test program: a test's files live in a scratch folder
// that no power cut has to survive, and waiting for the disk on each commit
// made up most of the suite's time. Tests of durability, and every job a test
// kills mid-write, write as the program does (ProgramWrites).
#include "tests/support/QuickWrites.h"

#include "platform/ini/SyncWrites.h"
#include "platform/records/SyncWrites.h"

namespace testsupport {
namespace {

void setAllSyncWrites(bool on) {
    btr::setSyncWrites(on);
    ini::setSyncWrites(on);
}

const bool kQuickWrites = [] {
    setAllSyncWrites(false);
    return true;
}();

}  // namespace

ProgramWrites::ProgramWrites() {
    setAllSyncWrites(true);
}

ProgramWrites::~ProgramWrites() {
    setAllSyncWrites(false);
}

}  // namespace testsupport
