#pragma once
// Every test program writes without waiting for the disk (QuickWrites.cpp):
// a test's files live in a scratch folder that no power cut has to survive.

namespace testsupport {

// While it lives, record files and settings files are written as the program
// writes them: each commit waits for the disk, and a commit over several
// record files goes through a super-journal, which SQLite leaves out of a
// commit that does not wait. A job killed mid-write must run under one, or a
// kill sweep proves an atomicity over several files that the program's own
// commits do not share.
class ProgramWrites {
  public:
    ProgramWrites();
    ~ProgramWrites();
    ProgramWrites(const ProgramWrites&) = delete;
    ProgramWrites& operator=(const ProgramWrites&) = delete;
};

}  // namespace testsupport
