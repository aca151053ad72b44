// The radio link on Qt: QSerialPort for the port (event-driven, never a
// blocking wait) and QTimer for the reply time-out.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <functional>

#include "link/LinkPort.h"
#include "link/PortTable.h"

namespace pz {

class Session;

class QtSerialPort : public QObject, public LinkPort {
    Q_OBJECT
  public:
    // The device is looked up when the port opens, from the port number.
    explicit QtSerialPort(std::function<std::string()> device);
    bool Open(int stopBits, std::string& error) override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }
    void ClearBuffers() override;
    void Write(const Bytes& bytes) override;
    std::function<void(const uint8_t*, std::size_t)> OnBytes;
    // The open device went away (a cable pulled, a simulator ended): why.
    std::function<void(const std::string&)> OnLost;

  private:
    std::function<std::string()> device_;
    QSerialPort port_;
};

class QtLinkTimer : public QObject, public LinkTimer {
    Q_OBJECT
  public:
    QtLinkTimer();
    void Start(int milliseconds) override;
    void Stop() override { timer_.stop(); }
    std::function<void()> OnTimeout;

  private:
    QTimer timer_;
};

// The port numbers as this system has them now.
PortTable CurrentPortTable(const Session& s);

} // namespace pz
