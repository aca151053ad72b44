/*
 * Connects the program's serial-link interfaces to Qt. QtSerialPort drives a QSerialPort and
 * reports incoming bytes and a lost device through its OnBytes and OnLost callbacks. QtLinkTimer
 * turns a single-shot QTimer into OnTimeout calls. Both react to Qt signals, so their callbacks
 * run from the event loop. Each Open fetches the device name from the given function anew, then
 * sets 9600 baud, 8 data bits, no parity, no flow control and the caller's stop bits.
 * CurrentPortTable builds the port numbering from the setup file and the ports Qt lists at that
 * moment.
 */
#include "gui/platform/QtSerialLink.h"

#include <QSerialPortInfo>
#include <cerrno>
#include <filesystem>

#include "gui/platform/QtSupport.h"
#include "link/PosixSerial.h"
#include "session/IniFile.h"
#include "session/Session.h"

namespace pz {

QtSerialPort::QtSerialPort(std::function<std::string()> device) : device_(std::move(device)) {
    // Each readyRead hands everything buffered so far to OnBytes; an empty read or a missing
    // callback is ignored.
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        QByteArray data = port_.readAll();
        if (OnBytes && !data.isEmpty()) OnBytes(reinterpret_cast<const uint8_t*>(data.constData()), data.size());
    });
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Only a resource error on a port that is open counts as losing it. A failed open is
        // reported by Open itself instead.
        if (error == QSerialPort::ResourceError && port_.isOpen() && OnLost) OnLost(S(port_.errorString()));
    });
}

bool QtSerialPort::Open(int stopBits, std::string& error) {
    // Any port already open is closed first, so the new settings apply to a fresh handle.
    Close();
    const std::string device = device_ ? device_() : std::string();
    // An empty name from the lookup means the port number maps to no device.
    if (device.empty()) {
        error = "No serial port has this number. Choose a port under Settings, Serial Port.";
        return false;
    }
    if (!IsSerialDevice(device, error)) return false;
    port_.setPortName(Q(device));
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    // Any stop-bit value other than 2 gives one stop bit.
    port_.setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (port_.open(QIODevice::ReadWrite)) {
        // ClaimPort receives the native handle. When it refuses, the port is closed again, so a
        // failed Open leaves nothing open.
        if (ClaimPort(static_cast<int>(port_.handle()), device, error)) return true;
        port_.close();
        return false;
    }
    // Qt's error is mapped to an errno code for OpenErrorText: busy becomes EBUSY, and any error
    // not listed here becomes EIO.
    int code = EIO;
    switch (port_.error()) {
    case QSerialPort::PermissionError:
        code = EACCES;
        break;
    case QSerialPort::DeviceNotFoundError:
        code = ENOENT;
        break;
    case QSerialPort::OpenError:
        code = EBUSY;
        break;
    default:
        break;
    }
    error = OpenErrorText(device, code);
    return false;
}

void QtSerialPort::Close() {
    if (!port_.isOpen()) return;
    // What was written last (the END of an aborted transfer) leaves the port
    // before it closes; closing would throw the queued bytes away.
    port_.flush();
    // Waits up to 200 ms, and only when bytes are still queued after the flush.
    if (port_.bytesToWrite() > 0) port_.waitForBytesWritten(200);
    port_.close();
}

void QtSerialPort::ClearBuffers() {
    // On a pseudo-terminal the control calls are not supported; that is not a failure.
    if (port_.isOpen()) port_.clear();
}

void QtSerialPort::Write(const Bytes& bytes) {
    if (!port_.isOpen()) return;
    port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    port_.flush(); // on the line at once, not when the event loop next runs
}

QtLinkTimer::QtLinkTimer() {
    // Single-shot: each Start arms one time-out, and calling Start again restarts the count.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimeout) OnTimeout();
    });
}

void QtLinkTimer::Start(int milliseconds) {
    timer_.start(milliseconds);
}

PortTable CurrentPortTable(const Session& s) {
    std::vector<SystemPort> system;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        system.push_back({S(info.systemLocation()), info.hasVendorIdentifier()});
    // The callback tells PortTable whether a device path exists. With the error_code overload, a
    // failed check counts as not existing instead of throwing.
    return PortTable::Build(IniFile::Load(s.paths.MySetupIni()), system, [](const std::string& d) {
        std::error_code ec;
        return std::filesystem::exists(d, ec);
    });
}

} // namespace pz
