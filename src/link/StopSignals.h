// Ctrl+C, SIGTERM, SIGHUP and a closed output pipe while a transfer runs:
// instead of ending the process at once (which leaves the radio in
// programming mode and the port claimed), the signal is noted, and every
// transfer loop that watches it ends its transfer as an abort does.
#pragma once

namespace pz {

// While one of these lives, SIGINT, SIGTERM, SIGHUP and SIGPIPE are caught
// rather than ending the process. Guards nest; the actions that were in
// place come back when the outermost one ends. Writing to a closed pipe
// then fails with EPIPE instead of killing the process.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first signal caught since the outermost guard began, 0 when none
    // (and 0 again once the outermost guard has ended). Safe to ask from any thread.
    static int Caught();
    // A descriptor that stays readable from the first caught signal on (it
    // is never drained), for poll(); -1 while no guard lives. Any number of
    // loops, in any threads, can watch it at once.
    static int WakeFd();
    // Forgets a caught signal (a test that catches several in turn).
    static void Reset();
    // Notes a signal as the handler does, for tests and for a caller that
    // stops its transfers for a reason of its own.
    static void Raise(int signal);

    // The exit code of a command a signal stopped: 130 for Ctrl+C, SIGTERM
    // and SIGHUP, 1 for a closed output pipe.
    static int ExitCode(int signal);
    // What stopped the command, in a few words ("stopped by Ctrl+C").
    static const char* Describe(int signal);
};

} // namespace pz
