/*
 * Opens a terminal device as a raw 9600-baud, 8-bit, no-parity port with one or two stop bits,
 * locked against other programs, and drives a transfer from its bytes. RunTransferLoop waits on
 * the port and on the stop-signal wake descriptor until the timer's deadline. It passes received
 * bytes to the controller, reports expired waits as time-outs and turns a caught stop signal into
 * an interrupt. Write reports no failure, so the controller's time-out is what notices a dead or
 * stuck port.
 */
#include "link/PosixSerial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/StopSignals.h"
#include "link/Transfer.h"

namespace pz {

std::string OpenErrorText(const std::string& device, int error) {
    std::string text = device + ": " + std::strerror(error);
    if (error == EACCES || error == EPERM)
        text += ". Your user may open serial ports only as a member of the dialout group: "
                "run \"sudo usermod -aG dialout $USER\", then log in again.";
    else if (error == EBUSY)
        text += ". Another program holds the port; close it and try again.";
    else if (error == ENOENT || error == ENODEV || error == ENXIO)
        text += ". Check that the programming cable is plugged in.";
    return text;
}

bool IsSerialDevice(const std::string& device, std::string& error) {
    struct stat st {};
    // Checking with stat before opening gives a missing path or a plain file a clear message
    // without opening anything.
    if (::stat(device.c_str(), &st) != 0) {
        error = OpenErrorText(device, errno);
        return false;
    }
    if (!S_ISCHR(st.st_mode)) {
        error = device + ": not a serial port (a terminal device is needed; this is " +
                (S_ISREG(st.st_mode)   ? "a file"
                 : S_ISDIR(st.st_mode) ? "a folder"
                                       : "no terminal") +
                ").";
        return false;
    }
    return true;
}

bool ClaimPort(int fd, const std::string& device, std::string& error) {
    // Two programs on one port would break each other's transfers.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = OpenErrorText(device, EBUSY);
        return false;
    }
    ::ioctl(fd, TIOCEXCL); // no further opens, where the system allows it
    return true;
}

bool PosixSerialPort::Open(int stopBits, std::string& error) {
    // Closing first means one port object never holds more than one descriptor.
    Close();
    if (!IsSerialDevice(device_, error)) return false;
    // O_NONBLOCK keeps open from waiting on the modem lines and makes reads and writes return at
    // once; all waiting is done with poll.
    int fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = OpenErrorText(device_, errno);
        return false;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        error = device_ + ": not a serial port (a terminal device is needed).";
        return false;
    }
    if (!ClaimPort(fd, device_, error)) {
        ::close(fd);
        return false;
    }
    termios tio{};
    // If tcgetattr fails, the port still opens with whatever settings it already had.
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B9600);
        ::cfsetospeed(&tio, B9600);
        tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD | (stopBits == 2 ? CSTOPB : 0);
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        // With VMIN and VTIME at zero, a read returns only what is already buffered, which suits
        // the poll-driven loop.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        // A pty takes these settings without effect on timing; that is fine.
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    fd_ = fd;
    return true;
}

void PosixSerialPort::Close() {
    // Exclusive mode is released before the close; the flock ends with the descriptor.
    if (fd_ >= 0) {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
    fd_ = -1;
}

void PosixSerialPort::ClearBuffers() {
    if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
}

void PosixSerialPort::Write(const Bytes& bytes) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // A full output buffer waits up to 100 ms for room, then the rest is written.
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 100) <= 0) return; // a stuck port: the time-out decides
        } else {
            return; // the device went away: the time-out decides
        }
    }
}

void RunTransferLoop(TransferController& transfer, PosixSerialPort& port, DeadlineTimer& timer) {
    using Clock = std::chrono::steady_clock;
    auto msUntil = [](Clock::time_point t) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
        return static_cast<int>(ms < 0 ? 0 : ms);
    };
    uint8_t buf[512];
    while (transfer.Active()) {
        if (StopSignals::Caught() != 0) {
            transfer.Interrupt();
            break;
        }
        const auto& deadline = timer.Deadline();
        if (!deadline) {
            // Nothing awaited: the transfer cannot go on by itself.
            transfer.Cancel();
            break;
        }
        // The port's bytes, and a stop signal, end the wait early.
        pollfd p[2] = {{port.IsOpen() ? port.Fd() : -1, POLLIN, 0}, {StopSignals::WakeFd(), POLLIN, 0}};
        // A deadline already past gives a zero wait, so poll only checks what is ready.
        const int r = ::poll(p, 2, msUntil(*deadline));
        bool hungUp = false;
        if (r > 0 && (p[0].revents & POLLIN)) {
            ssize_t n = ::read(port.Fd(), buf, sizeof buf);
            if (n > 0) {
                transfer.OnBytes(buf, static_cast<std::size_t>(n));
                // OnBytes may set a new deadline, so the loop starts over and the time-out is only
                // judged after a round without data.
                continue;
            }
            // A zero read or a hard error means the device hung up; EAGAIN or EINTR is a wake
            // without data and falls through to the time-out check.
            hungUp = n == 0 || (errno != EAGAIN && errno != EINTR);
        } else if (r > 0 && p[0].revents != 0) {
            // An error or hang-up flag without data.
            hungUp = true;
        }
        if (hungUp) {
            // Nothing more will come before the deadline; only a signal ends the wait.
            ::poll(&p[1], 1, msUntil(*deadline));
        }
        // The loop head turns the caught signal into an interrupt.
        if (StopSignals::Caught() != 0) continue;
        // The deadline is read again, and only one that has actually passed counts; an early wake
        // just waits another round.
        if (timer.Deadline() && Clock::now() >= *timer.Deadline()) transfer.OnWaitTimeout();
    }
}

} // namespace pz
