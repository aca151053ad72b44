// What the transfer needs of a serial port and of its reply timer. The
// desktop program implements them with QSerialPort and QTimer, the
// command-line tool with a POSIX port and a poll loop, tests with fakes.
#pragma once

#include <string>

#include "link/Frames.h"

namespace pz {

class LinkPort {
  public:
    virtual ~LinkPort() = default;
    // Opens the port at 9600 baud, 8 data bits, no parity, the given stop
    // bits, no flow control. On failure, error says why.
    virtual bool Open(int stopBits, std::string& error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void ClearBuffers() = 0;
    virtual void Write(const Bytes& bytes) = 0;
};

class LinkTimer {
  public:
    virtual ~LinkTimer() = default;
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
};

} // namespace pz
