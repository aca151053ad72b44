// Figures for the desktop program, offscreen: start-up until the main window
// is shown with the channel grid filled, and a full redraw of the grid.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "app/Startup.h"
#include "channels/ChannelTable.h"
#include "gui/app/MainWindow.h"
#include "gui/channels/ChannelGrid.h"

namespace {

class SilentPrompter : public pz::Prompter {
  public:
    pz::Answer Ask(const pz::Message& m) override { return pz::DismissAnswer(m.buttons); }
};

// Every open or save dialog answers as if cancelled, so nothing waits on a file choice.
struct NoFiles : pz::FileChooser {
    std::optional<std::string> ChooseOpen(const std::string&) override { return std::nullopt; }
    std::optional<std::string> ChooseSave(const std::string&, const std::string&) override { return std::nullopt; }
};

// Each pass times a whole start: session, startup steps and the main window until its pending
// events are handled.
void BM_StartupToMainWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        SilentPrompter prompter;
        NoFiles chooser;
        pz::Session s(prompter);
        s.paths = pz::Paths::ForAppDir(PZ_APPDIR);
        pz::RunStartup(s, false);
        pz::MainWindow window(s, chooser);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.ChannelWindow());
        // Closing the windows is left out of the timed part, but it must still run so that the
        // next pass starts without this pass's windows.
        state.PauseTiming();
        window.CloseAllWindows();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToMainWindowShown)->Unit(benchmark::kMillisecond);

void BM_FullGridRedraw(benchmark::State& state) {
    SilentPrompter prompter;
    NoFiles chooser;
    pz::Session s(prompter);
    s.paths = pz::Paths::ForAppDir(PZ_APPDIR);
    pz::RunStartup(s, false);
    for (int n = 1; n <= 128; ++n)
        pz::SetChannelCell(s, n, pz::kColRxFreq, "245.5");
    pz::MainWindow window(s, chooser);
    window.show();
    QApplication::processEvents();
    pz::ChannelGrid* grid = window.ChannelWindow();
    bool flip = false;
    for (auto _ : state) {
        // Alternate the transmit column's form so every redraw changes cells.
        state.PauseTiming();
        // The setting is flipped outside the timed part; only SetGridData is measured, and with
        // the flipped form it always has cells to change.
        s.habits.UseOffsetFre = flip = !flip;
        state.ResumeTiming();
        grid->SetGridData();
    }
    window.CloseAllWindows();
}
BENCHMARK(BM_FullGridRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is chosen unless one is already set; this must come before the
    // QApplication is built, which then has to exist before any benchmark makes a widget.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
