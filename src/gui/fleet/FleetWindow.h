// Fleet programming from the desktop: the ports, the identity numbers, the
// check and the log are chosen here; Start programs radio after radio on
// every chosen port from the open document, each port's row shows its radio,
// and the counters and the last radios logged are shown below. Serial I/O
// runs on the event loop (QSerialPort and QTimer), never in a blocking wait.
#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/Session.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace pz {

class FileChooser;
class QtSerialPort;
class QtLinkTimer;
namespace fleet {
class Fleet;
}

// The fleet's texts in the language files.
inline constexpr int kMenuFleet = 10306;
inline constexpr int kTxtFleetTitle = 28000;
inline constexpr int kTxtFleetLocked = 28055;     // a command refused while the fleet runs
inline constexpr int kTxtFleetLockedNote = 28056; // the main window's status while it runs
inline constexpr int kTxtFleetAskStop = 28057;    // closing while radios are programmed

class FleetWindow : public QWidget {
    Q_OBJECT
  public:
    FleetWindow(Session& s, FileChooser& chooser, QWidget* parent);
    ~FleetWindow() override;

    // True from Start until the fleet has stopped or finished.
    bool Running() const;
    // What the user filled in: the ports ticked, the starts, the number of
    // radios, the password, the log file and verify. Kept when the window is
    // made anew in another language.
    struct Inputs {
        std::vector<int> Ports;
        QString PttStart, IdStart, Count, Password, LogPath;
        bool Verify = true;
    };
    Inputs TakenInputs() const;
    void GiveInputs(const Inputs& inputs);
    // A radio is in hand on some port (being read, written or checked).
    bool RadiosInHand() const;
    // Stops a running fleet; when radios are in hand, asks first. False when
    // the user chose to let it run.
    bool StopAfterAsking();
    void StartFleet();
    void StopFleet();

    // Told when the fleet starts (before the document is taken) and when it
    // has stopped: the main window locks and releases the document.
    std::function<void(bool running)> OnRunningChanged;

    QListWidget* PortList() const { return portList_; }
    QPushButton* StartButton() const { return start_; }
    QPushButton* StopButton() const { return stop_; }
    QTableWidget* PortRows() const { return rows_; }
    QTableWidget* LogRows() const { return recent_; }
    QLabel* Counters() const { return counters_; }
    QLabel* Status() const { return status_; }
    // The port rows' state texts (column 1), for tests and the screenshot.
    QString PortCell(int row, int column) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    struct Line;
    void BuildWindow();
    void RefreshPorts();
    bool CheckChoices(std::vector<std::pair<std::string, std::string>>& ports, std::optional<int>& count);
    void Refuse(int textId, const std::string& detail);
    void ShowPort(int index);
    void ShowCounters();
    void ShowRecent();
    void AfterPortEvent();
    void EndFleet(int statusTextId);
    void SetRunning(bool running);
    void ChooseLog();

    Session& s_;
    FileChooser& chooser_;
    QListWidget* portList_ = nullptr;
    QLineEdit* pttStart_ = nullptr;
    QLineEdit* idStart_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* verify_ = nullptr;
    QLineEdit* logPath_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* close_ = nullptr;
    QTableWidget* rows_ = nullptr;
    std::vector<QProgressBar*> bars_;
    QLabel* counters_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* recent_ = nullptr;
    QTimer portRefresh_;
    QTimer clock_; // the radios per hour move on with the time
    // The lines go after the fleet whose ports use them.
    std::vector<std::unique_ptr<Line>> lines_;
    std::unique_ptr<fleet::Fleet> fleet_;
    bool running_ = false;
    bool endPending_ = false;
    std::vector<std::string> problems_;
};

} // namespace pz
