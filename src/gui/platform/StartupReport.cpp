/*
 * Serves a start-up measurement. When PZ_REPORT_SHOWN is set, ReportWhenShown queues one report
 * for after the window is shown. The report prints the time and the resident memory, then ends the
 * event loop.
 */
#include "gui/platform/StartupReport.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace pz {

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

void ReportWhenShown(QWidget* window) {
    if (!std::getenv("PZ_REPORT_SHOWN")) return;
    // Once the event loop has shown and painted the window.
    QTimer::singleShot(0, window, [window] {
        // repaint paints at once instead of waiting for a later update.
        window->repaint();
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("shown %lld rss %ld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                    ResidentKiB());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace pz
