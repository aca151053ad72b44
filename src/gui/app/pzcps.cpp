// pzcps: the desktop programming application.
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cstdlib>

#include "app/Startup.h"
#include "gui/app/MainWindow.h"
#include "gui/platform/QtPrompter.h"
#include "gui/platform/QtSupport.h"
#include "gui/platform/StartupReport.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) {
        const QString path = args.at(1);
        QTimer::singleShot(0, &window, [&window, path] { window.OpenFile(pz::S(path)); });
    }
    return app.exec();
}
