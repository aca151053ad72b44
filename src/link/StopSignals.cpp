#include "link/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

namespace pz {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// A signal handler can reach nothing but process-wide state, so the caught
// signal and the wake pipe are kept here, once for the process.
struct SignalState {
    std::atomic<int> caught{0};
    std::atomic<int> wakeRead{-1};
    std::atomic<int> wakeWrite{-1};
    std::mutex mutex; // guards depth and previous (never taken by the handler)
    int depth = 0;
    struct sigaction previous[sizeof kSignals / sizeof kSignals[0]]{};
};

SignalState& State() {
    static SignalState state;
    return state;
}

void Note(int signal) {
    SignalState& st = State();
    int none = 0;
    st.caught.compare_exchange_strong(none, signal);
    const int fd = st.wakeWrite.load();
    if (fd >= 0) {
        const int saved = errno;
        const char byte = 1;
        // A full pipe is readable already; nothing is lost.
        [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
        errno = saved;
    }
}

extern "C" void OnStopSignal(int signal) {
    Note(signal);
}

void Drain(int fd) {
    char buf[64];
    while (fd >= 0 && ::read(fd, buf, sizeof buf) > 0) {
    }
}

} // namespace

StopSignals::StopSignals() {
    SignalState& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (st.depth++ > 0) return;
    if (st.wakeRead.load() < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            st.wakeRead = fds[0];
            st.wakeWrite = fds[1];
        }
    }
    st.caught = 0;
    Drain(st.wakeRead.load());
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes of streams go on; poll() still returns
    // early, which is what wakes a transfer loop.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &st.previous[i]);
}

StopSignals::~StopSignals() {
    SignalState& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (--st.depth > 0) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &st.previous[i], nullptr);
    // Nothing caught is left for a transfer loop that runs without a guard;
    // the pipe is kept for the next guard.
    st.caught = 0;
    Drain(st.wakeRead.load());
}

int StopSignals::Caught() {
    return State().caught.load();
}

int StopSignals::WakeFd() {
    SignalState& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    return st.depth > 0 ? st.wakeRead.load() : -1;
}

void StopSignals::Reset() {
    SignalState& st = State();
    st.caught = 0;
    Drain(st.wakeRead.load());
}

void StopSignals::Raise(int signal) {
    Note(signal);
}

int StopSignals::ExitCode(int signal) {
    return signal == SIGPIPE ? 1 : 130;
}

const char* StopSignals::Describe(int signal) {
    switch (signal) {
    case SIGINT:
        return "stopped by Ctrl+C";
    case SIGTERM:
        return "stopped by SIGTERM";
    case SIGHUP:
        return "stopped: the terminal hung up";
    case SIGPIPE:
        return "stopped: the output was closed";
    default:
        return "stopped";
    }
}

} // namespace pz
