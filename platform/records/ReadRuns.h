#pragma once
// Kept apart from RecordManager.h, which most of the program includes.
namespace btr {

// Read runs: while they are on, the reads between two calls of endReadRun
// see the files as of one moment, and another process's commit waits until
// the run ends (at most 50 ms after it began: the next read ends it). A
// write or a transaction ends the run first. Off by default; a front end that
// turns them on calls endReadRun before it waits for the user, a timer or
// another program.
void setReadRuns(bool on);
void endReadRun();

}  // namespace btr
