// Linked into every test program: a test's files live in a scratch folder
// that no power cut has to survive, and waiting for the disk on each commit
// made up most of the suite's time. Tests of durability set it back.
#include "platform/ini/SyncWrites.h"
#include "platform/records/SyncWrites.h"

namespace {

const bool kQuickWrites = [] {
    btr::setSyncWrites(false);
    ini::setSyncWrites(false);
    return true;
}();

}  // namespace
