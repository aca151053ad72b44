// How the desktop program holds up while it programs a fleet: paced
// simulated radios (9600 baud on the wire) on several pseudo-terminals, the
// fleet window running them all, and a 10 ms timer in the event loop that
// notes how late it comes. Prints the event loop's worst and typical delay,
// the CPU time of the program's thread (where the window, the serial ports
// and the fleet's machines all run; the simulators have threads of their
// own) and the radios per hour.
// Usage: fleet_window_bench [CABLES [RADIOS-PER-CABLE]] [--screenshot PNG]
// (default 4 cables, 2 radios each). With --screenshot, the window is saved
// as a picture mid-run, once some radios are done while others are written.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "gui/app/MainWindow.h"
#include "gui/fleet/FleetWindow.h"
#include "session/IniFile.h"
#include "sim/PtyRadio.h"

namespace {

class SilentPrompter : public pz::Prompter {
  public:
    pz::Answer Ask(const pz::Message& m) override { return pz::DismissAnswer(m.buttons); }
};

struct NoFiles : pz::FileChooser {
    std::optional<std::string> ChooseOpen(const std::string&) override { return std::nullopt; }
    std::optional<std::string> ChooseSave(const std::string&, const std::string&) override { return std::nullopt; }
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Cable {
    pz::sim::RadioSim radio;
    std::unique_ptr<pz::sim::PtyRadio> pty;
};

// Times every event the program handles (the outermost dispatch only): the
// longest one is the longest the program itself held up its event loop.
class TimedApp : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool r = QApplication::notify(receiver, event);
            --depth_;
            return r;
        }
        // The receiver may be gone once its event is handled.
        std::string className = receiver->metaObject()->className();
        if (QObject* parent = receiver->parent()) className += std::string(" in ") + parent->metaObject()->className();
        const int type = event->type();
        QElapsedTimer t;
        t.start();
        const double cpu = ThreadCpuSeconds();
        const bool r = QApplication::notify(receiver, event);
        --depth_;
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        const double cpuMs = (ThreadCpuSeconds() - cpu) * 1e3;
        if (measuring && ms > longestMs) {
            longestMs = ms;
            longestWhere = className + std::string(", event type ") + std::to_string(type);
        }
        if (measuring && cpuMs > longestCpuMs) {
            longestCpuMs = cpuMs;
            longestCpuWhere = className + std::string(", event type ") + std::to_string(type);
        }
        return r;
    }
    bool measuring = false;
    double longestMs = 0;
    std::string longestWhere;
    double longestCpuMs = 0;
    std::string longestCpuWhere;

  private:
    int depth_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    TimedApp app(argc, argv);
    std::vector<int> numbers;
    QString screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--screenshot" && i + 1 < argc)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        else
            numbers.push_back(std::max(1, std::atoi(argv[i])));
    }
    const int cables = numbers.size() > 0 ? numbers[0] : 4;
    const int perCable = numbers.size() > 1 ? numbers[1] : 2;

    std::vector<std::unique_ptr<Cable>> row;
    for (int i = 0; i < cables; ++i) {
        auto c = std::make_unique<Cable>();
        // Each radio is taken off half a second after its read-back; the next
        // one is on the cable a second later.
        c->radio.StartFleet({perCable, i * 100 + 1, 500, 1000, /*AfterReadBack=*/true});
        c->pty = std::make_unique<pz::sim::PtyRadio>(c->radio, /*paced=*/true);
        std::string error;
        if (!c->pty->Start(error)) {
            std::fprintf(stderr, "simulator: %s\n", error.c_str());
            return 1;
        }
        row.push_back(std::move(c));
    }

    SilentPrompter prompter;
    NoFiles chooser;
    pz::Session s(prompter);
    s.paths = pz::Paths::ForAppDir(PZ_APPDIR);
    QTemporaryDir own;
    s.paths.UserDir = own.path().toStdString(); // the port table of this run only
    pz::RunStartup(s, false);
    for (int i = 0; i < cables; ++i)
        pz::WriteProfileString(s.paths.MySetupIni(), "ports", "COM" + std::to_string(i + 1), row[i]->pty->DevicePath());
    pz::MainWindow window(s, chooser);
    window.show();
    pz::FleetWindow* fleet = window.ShowFleetWindow();
    QApplication::processEvents();
    QListWidget* ports = fleet->PortList();
    for (int i = 0; i < ports->count(); ++i)
        if (ports->item(i)->data(Qt::UserRole).toInt() <= cables) ports->item(i)->setCheckState(Qt::Checked);
    fleet->findChild<QLineEdit*>("PttStart")->setText("0101");
    fleet->findChild<QLineEdit*>("Count")->setText(QString::number(cables * perCable));
    fleet->findChild<QLineEdit*>("IdStart")->setText("501");
    fleet->findChild<QLineEdit*>("LogPath")->setText(own.filePath("customer.csv"));
    QTimer shot;
    QObject::connect(&shot, &QTimer::timeout, [&] {
        int busy = 0;
        for (int r = 0; r < cables; ++r) {
            const QString state = fleet->PortCell(r, 1);
            busy += state == "writing" || state == "verifying" ? 1 : 0;
        }
        int done = 0;
        for (int r = 0; r < cables; ++r)
            done += fleet->PortCell(r, 1) == "done: take the radio off" ? 1 : 0;
        if (fleet->LogRows()->rowCount() < cables || busy < 1 || done < 1) return;
        shot.stop();
        if (!fleet->grab().save(screenshot)) std::fprintf(stderr, "cannot save %s\n", qPrintable(screenshot));
    });
    if (!screenshot.isEmpty()) shot.start(200);

    // The event loop's delay: how late a 10 ms timer comes, tick after tick.
    constexpr int kTickMs = 10;
    std::vector<double> delays;
    QElapsedTimer sinceTick;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        delays.push_back(std::max(0.0, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6 - kTickMs));
        sinceTick.restart();
    });

    // First the same window idle for five seconds: what the machine itself
    // costs the event loop.
    sinceTick.start();
    tick.start();
    QTimer::singleShot(5000, &app, &QApplication::quit);
    app.exec();
    tick.stop();
    std::vector<double> idle;
    idle.swap(delays);

    QElapsedTimer wall;
    const double cpuBefore = ThreadCpuSeconds();
    wall.start();
    fleet->StartButton()->click();
    if (!fleet->Running()) {
        std::fprintf(stderr, "the fleet did not start\n");
        return 1;
    }
    sinceTick.start();
    tick.start();
    app.measuring = true;
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (!fleet->Running()) app.quit();
    });
    done.start(100);
    QTimer::singleShot(15 * 60 * 1000, &app, [&] { fleet->StopFleet(); }); // a failed radio never ends the run
    app.exec();
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    app.measuring = false;
    tick.stop();
    for (auto& c : row)
        c->pty->Stop();

    auto print = [&](const char* what, std::vector<double>& d) {
        std::sort(d.begin(), d.end());
        auto at = [&](double q) { return d.empty() ? 0.0 : d[static_cast<std::size_t>(q * (d.size() - 1))]; };
        const long late = std::count_if(d.begin(), d.end(), [](double x) { return x > 50; });
        std::printf(
            "  event loop delay %s, %zu ticks of %d ms: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms, "
            "%ld over 50 ms\n",
            what, d.size(), kTickMs, at(0.5), at(0.99), d.empty() ? 0.0 : d.back(), late);
    };
    std::printf("fleet window: %d cable(s), %d radio(s) each, paced at 9600 baud\n", cables, perCable);
    std::printf("  %s\n", fleet->Counters()->text().toStdString().c_str());
    std::printf("  wall %.1f s\n", seconds);
    std::printf("  program thread CPU %.2f s (%.1f %% of one core)\n", cpu, 100 * cpu / seconds);
    print("idle before the run", idle);
    print("while the fleet runs", delays);
    std::printf("  longest single event handled while the fleet runs: %.2f ms of wall time (%s), %.2f ms of CPU time "
                "(%s)\n",
                app.longestMs, app.longestWhere.c_str(), app.longestCpuMs, app.longestCpuWhere.c_str());
    return 0;
}
