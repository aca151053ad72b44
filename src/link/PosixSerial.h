// A serial port on a POSIX system (a USB cable's tty or a simulator's pty)
// and a poll loop that drives a transfer with it, for the command-line tool
// and the link tests.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "link/LinkPort.h"

namespace pz {

class TransferController;

class PosixSerialPort : public LinkPort {
  public:
    explicit PosixSerialPort(std::string device) : device_(std::move(device)) {}
    ~PosixSerialPort() override { Close(); }
    bool Open(int stopBits, std::string& error) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    void ClearBuffers() override;
    void Write(const Bytes& bytes) override;
    int Fd() const { return fd_; }
    const std::string& Device() const { return device_; }

  private:
    std::string device_;
    int fd_ = -1;
};

// Why a device cannot be opened, in words a user can act on.
std::string OpenErrorText(const std::string& device, int error);

// Only a terminal device is a serial port: false (and why) for a regular
// file, a directory or anything else, which is then never opened.
bool IsSerialDevice(const std::string& device, std::string& error);
// Claims an open port for this program alone; false (and why) when another
// program holds it.
bool ClaimPort(int fd, const std::string& device, std::string& error);

class DeadlineTimer : public LinkTimer {
  public:
    void Start(int milliseconds) override {
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    }
    void Stop() override { deadline_.reset(); }
    const std::optional<std::chrono::steady_clock::time_point>& Deadline() const { return deadline_; }

  private:
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};

// Runs the transfer until it ends: received bytes and time-outs are handed
// to the controller. A port that hangs up is treated as silent.
void RunTransferLoop(TransferController& transfer, PosixSerialPort& port, DeadlineTimer& timer);

} // namespace pz
