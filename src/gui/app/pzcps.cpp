// pzcps: the desktop programming application.
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Startup.h"
#include "gui/app/MainWindow.h"
#include "gui/platform/QtPrompter.h"
#include "gui/platform/QtSupport.h"
#include "gui/platform/StartupReport.h"

namespace {
constexpr const char* kUsage = "usage: pzcps [FILE.dat]\n"
                               "\n"
                               "The desktop programming application for the PZ-R70 series radios; FILE.dat\n"
                               "is opened at start-up as File, Open would. The same work without windows:\n"
                               "pzcps-cli --help. More: man pzcps.\n";
} // namespace

int main(int argc, char** argv) {
    // Asked for on a terminal, perhaps without any display: answered there.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    QApplication app(argc, argv);
    // Qt has taken its own options (-platform, -style) out; any other option
    // is a mistake, not a file to open.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args.at(1).startsWith('-') && !QFileInfo::exists(args.at(1))) {
        std::fprintf(stderr, "pzcps: unknown option %s\n%s", args.at(1).toLocal8Bit().constData(), kUsage);
        return 2;
    }
    pz::QtPrompter prompter;
    pz::QtFileChooser chooser;
    pz::Session s(prompter);
    s.paths = pz::Paths::ForAppDir(pz::S(QCoreApplication::applicationDirPath()));
    s.paths.ExecutableName = pz::S(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Another installed program version takes over: it is started and this
    // one ends at once, without its exit steps.
    s.StartProgram = [](const std::filesystem::path& exe) {
        if (!QProcess::startDetached(pz::Q(exe.string()), {})) return false;
        std::_Exit(0);
    };
    pz::RunStartup(s);
    // No display name: the window system would add it to every title, and
    // the main window's title already is exactly the program's own text.
    QApplication::setApplicationName("pzcps");
    pz::MainWindow window(s, chooser);
    prompter.SetParent(&window);
    chooser.SetParent(&window);
    window.show();
    pz::ReportWhenShown(&window);
    // pzcps FILE.dat opens the file as File, Open would.
    if (args.size() > 1) {
        const QString path = args.at(1);
        QTimer::singleShot(0, &window, [&window, path] { window.OpenFile(pz::S(path)); });
    }
    return app.exec();
}
