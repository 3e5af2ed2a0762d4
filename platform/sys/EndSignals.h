#pragma once
// The signals that end a session (SIGTERM, SIGHUP) brought to the event loop:
// the handler only writes the signal's number into a pipe, and the loop,
// watching the pipe's read end, does the program's own closing at its leisure.
namespace sys {

// Installs the handlers once and returns the read end of the pipe, or -1 when
// no pipe could be made (the signals then keep their default action).
int watchEndSignals();

// The signal that arrived since the last call (the last one when several
// did), or 0; never blocks.
int takeEndSignal();

}  // namespace sys
