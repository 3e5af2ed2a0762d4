#pragma once
// The signals that end a session (SIGTERM, SIGHUP) brought to the event loop:
// the handler only writes the signal's number into a pipe, and the loop,
// watching the pipe's read end, does the program's own closing at its leisure.
// Until the loop runs nobody reads the pipe: a signal then ends the process
// at once, as it would without a handler, so a start that hangs before its
// loop still ends when it is told to.
namespace sys {

// Installs the handlers once and returns the read end of the pipe, or -1 when
// no pipe could be made (the signals then keep their default action).
int watchEndSignals();

// The event loop watches the pipe from now on.
void endSignalsReachTheLoop();

// The signal that arrived since the last call (the last one when several
// did), or 0; never blocks.
int takeEndSignal();

}  // namespace sys
