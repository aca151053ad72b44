// pzcps-cli stopped in the middle of a transfer: the program runs as a
// process of its own against the simulated radio on a pseudo-terminal, and
// gets the signals a user or a shell sends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "TestSupport.h"
#include "cli/CliRunner.h"
#include "link/StopSignals.h"
#include "sim/PtyRadio.h"

using namespace pz;

namespace {

// A running pzcps-cli: its stderr is a pipe this test reads.
struct CliProcess {
    pid_t pid = -1;
    int errFd = -1;
    std::string err;

    explicit CliProcess(const std::vector<std::string>& args) {
        // Made before the fork: the child may only exec.
        std::vector<char*> argv{const_cast<char*>(PZ_CLI_PROGRAM)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 2);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::execv(PZ_CLI_PROGRAM, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        errFd = fds[0];
    }
    ~CliProcess() {
        if (errFd >= 0) ::close(errFd);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Reads what the program printed so far, waiting up to ms for more.
    void ReadErr(int ms) {
        if (errFd < 0) return;
        pollfd p{errFd, POLLIN, 0};
        char buf[512];
        while (::poll(&p, 1, ms) > 0) {
            const ssize_t n = ::read(errFd, buf, sizeof buf);
            if (n <= 0) break;
            err.append(buf, static_cast<std::size_t>(n));
            ms = 0;
        }
    }
    void CloseErr() {
        ::close(errFd);
        errFd = -1;
    }
    // The exit code, or -signal when a signal ended the process.
    int Wait() {
        int status = 0;
        while (errFd >= 0 && ::waitpid(pid, &status, WNOHANG) == 0)
            ReadErr(50);
        if (errFd < 0) ::waitpid(pid, &status, 0);
        ReadErr(0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
};

struct StopSignalsTest : ::testing::Test {
    pz::test::TempInstall install;
    sim::RadioSim radio;
    std::unique_ptr<sim::PtyRadio> pty;
    pz::test::CliRunner cli{install.AppDir()};
    std::string file = install.File("radio.dat").string();

    StopSignalsTest() { setenv("XDG_DATA_HOME", install.File("data").c_str(), 1); }
    void SetUp() override {
        ASSERT_EQ(cli.Run({"new", "--model", "PZ-R915", "-o", file}), 0) << cli.err;
        radio.faults.ReplyDelayMs = 10; // slow enough to be stopped half-way
        pty = std::make_unique<sim::PtyRadio>(radio);
        std::string error;
        ASSERT_TRUE(pty->Start(error)) << error;
    }
    void TearDown() override { pty->Stop(); }
    template <class T> T Radio(std::function<T(sim::RadioSim&)> f) {
        T value{};
        pty->WithRadio([&](sim::RadioSim& r) { value = f(r); });
        return value;
    }
    // Waits (without a time limit of its own: ctest's ends a hung test)
    // until the radio has reached the condition.
    void Until(const std::function<bool(sim::RadioSim&)>& condition, CliProcess* p = nullptr) {
        while (!Radio<bool>(condition)) {
            if (p) p->ReadErr(5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

} // namespace

TEST_F(StopSignalsTest, EveryTransferCommandEndsCleanlyOnASignal) {
    const std::string dev = pty->DevicePath();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int signal;      // 0: the test closes the program's stderr instead
        bool afterWrite; // stopped while a write --verify reads the radio back
        int exitCode;
        const char* line;
    } cases[] = {
        {"write, Ctrl+C",
         {"write", file},
         SIGINT,
         false,
         130,
         "pzcps-cli: stopped by Ctrl+C: the radio is partly written: write it again\n"},
        {"write, SIGTERM",
         {"write", file},
         SIGTERM,
         false,
         130,
         "pzcps-cli: stopped by SIGTERM: the radio is partly written: write it again\n"},
        {"write, SIGHUP",
         {"write", file},
         SIGHUP,
         false,
         130,
         "pzcps-cli: stopped: the terminal hung up: the radio is partly written: write it again\n"},
        {"write, closed output", {"write", file}, 0, false, 1, nullptr},
        {"read, Ctrl+C",
         {"read", "-o", install.File("out.dat").string()},
         SIGINT,
         false,
         130,
         "pzcps-cli: stopped by Ctrl+C: the radio is unchanged\n"},
        {"verify, SIGTERM",
         {"verify", file},
         SIGTERM,
         false,
         130,
         "pzcps-cli: stopped by SIGTERM: the radio is unchanged\n"},
        {"info, SIGHUP",
         {"info"},
         SIGHUP,
         false,
         130,
         "pzcps-cli: stopped: the terminal hung up: the radio is unchanged\n"},
        {"write --verify, Ctrl+C while reading back",
         {"write", "--verify", file},
         SIGINT,
         true,
         130,
         "pzcps-cli: stopped by Ctrl+C: the radio is written, but it was not read back to verify it\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int endsBefore = Radio<int>([](sim::RadioSim& r) { return r.EndsReceived(); });
        const int repliesBefore = Radio<int>([](sim::RadioSim& r) { return r.Replies(); });
        std::vector<std::string> args = c.args;
        args.insert(args.begin() + 1, {"--port", dev});
        CliProcess p(args);
        ASSERT_GT(p.pid, 0);
        // Half-way through the transfer (or through the read-back of a write).
        Until(
            [&](sim::RadioSim& r) {
                return c.afterWrite ? r.EndsReceived() > endsBefore && r.Replies() > repliesBefore + 320
                                    : r.Replies() > repliesBefore + 12;
            },
            &p);
        if (c.signal != 0) {
            ::kill(p.pid, c.signal);
        } else {
            // The program's next progress line finds no reader.
            p.CloseErr();
        }
        EXPECT_EQ(p.Wait(), c.exitCode) << p.err;
        if (c.line) {
            // One line says how things were left, after the progress line is ended.
            const auto at = p.err.rfind("pzcps-cli: stopped");
            ASSERT_NE(at, std::string::npos) << p.err;
            EXPECT_EQ(p.err.substr(at), c.line);
            EXPECT_TRUE(at == 0 || p.err[at - 1] == '\n') << p.err;
        }
        // END reaches the radio, and nothing more is sent after it.
        const int ends = c.afterWrite ? endsBefore + 2 : endsBefore + 1;
        Until([&](sim::RadioSim& r) { return r.EndsReceived() >= ends; });
        EXPECT_EQ(Radio<int>([](sim::RadioSim& r) { return r.EndsReceived(); }), ends);

        // The port is free at once: not claimed, not kept for one user.
        const int fd = ::open(dev.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        int exclusive = -1;
        ASSERT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 0) << "the exclusive-use flag is cleared";
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "no lock is left";
        ::close(fd);
    }
    // And the radio, out of programming mode, answers the next command.
    pty->WithRadio([](sim::RadioSim& r) { r.faults = {}; });
    EXPECT_EQ(cli.Run({"info", "--port", dev}), 0) << cli.err;
}

TEST(StopSignals, ASignalIsNotedAndWakesTheLoopsUntilReset) {
    EXPECT_EQ(StopSignals::WakeFd(), -1) << "nothing is caught without a guard";
    {
        StopSignals outer;
        StopSignals inner; // guards nest
        ASSERT_GE(StopSignals::WakeFd(), 0);
        EXPECT_EQ(StopSignals::Caught(), 0);
        ::raise(SIGTERM);
        ::raise(SIGINT);
        EXPECT_EQ(StopSignals::Caught(), SIGTERM) << "the first signal counts";
        pollfd p{StopSignals::WakeFd(), POLLIN, 0};
        EXPECT_EQ(::poll(&p, 1, 0), 1);
        EXPECT_EQ(::poll(&p, 1, 0), 1) << "it stays readable for every loop that looks";
        StopSignals::Reset();
        EXPECT_EQ(StopSignals::Caught(), 0);
        EXPECT_EQ(::poll(&p, 1, 0), 0);
        // A write to a closed pipe fails instead of ending the process.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ::close(fds[0]);
        EXPECT_EQ(::write(fds[1], "x", 1), -1);
        EXPECT_EQ(errno, EPIPE);
        ::close(fds[1]);
        EXPECT_EQ(StopSignals::Caught(), SIGPIPE);
    }
    EXPECT_EQ(StopSignals::WakeFd(), -1);
    EXPECT_EQ(StopSignals::Caught(), 0) << "nothing caught outlives the guards";
    struct sigaction now {};
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the previous action is back";
    EXPECT_EQ(StopSignals::ExitCode(SIGINT), 130);
    EXPECT_EQ(StopSignals::ExitCode(SIGHUP), 130);
    EXPECT_EQ(StopSignals::ExitCode(SIGPIPE), 1);
}
