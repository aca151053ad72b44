/*
 * Drives the real windows the way a person's input arrives. Keys go to QApplication's focus widget
 * and clicks to a point of a widget, both through QTest. WaitFor, Idle and WhenModal turn the
 * event loop so that queued work and modal dialogs get their turn. GuiFixture clears the program's
 * saved settings, starts a session on a temporary installation and shows its main window; on
 * destruction it closes all windows before destroying it.
 */
#include "GuiSupport.h"
#include "gui/platform/QtSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

namespace pz::test {

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    // Polls every 5 ms. The condition is not checked again after the time runs out, so a condition
    // met in the last wait counts as a failure.
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QTest::qWait(5);
    }
    return true;
}

void WhenModal(std::function<void(QWidget*)> f, const char* name) {
    // Owned by the application, so a dialog that never came costs no leak.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    const QString wanted = name ? QString(name) : QString();
    // The timer polls every 10 ms until a matching modal appears. It is stopped before f runs, so
    // an f that turns the event loop (Activate does, through WaitFor) cannot be entered a second
    // time for the same dialog.
    QObject::connect(timer, &QTimer::timeout, [timer, f, wanted] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && (wanted.isEmpty() || modal->objectName() == wanted)) {
            timer->stop();
            timer->deleteLater();
            f(modal);
        }
    });
    timer->start();
}

void Idle() {
    QEventLoop loop;
    // Runs a local event loop for about 2 ms, so posted events and due timers are handled.
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
}

void Activate(QWidget* window) {
    window = window->window();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    WaitFor([window] { return QApplication::activeWindow() == window; }, 500);
}

bool Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    QTest::keyClick(focus, key, modifiers);
    return true;
}

bool TypeKeys(const QString& text) {
    for (QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) return false;
        QTest::keyClicks(focus, QString(c));
    }
    return true;
}

void Click(QWidget* widget, QPoint at) {
    if (at.x() < 0) at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void ClickCell(QTableWidget* table, int row, int column) {
    QTableWidgetItem* item = table->item(row, column);
    // The item must exist. Scrolling first makes visualItemRect return a point inside the
    // viewport, where the click lands.
    table->scrollToItem(item);
    Click(table->viewport(), table->visualItemRect(item).center());
}

GuiFixture::GuiFixture() {
    // Each test starts as on a fresh account: no window place or recent files
    // left by the tests before it in the same run.
    ProgramSettings()->clear();
    s.paths = Paths::ForAppDir(install.AppDir());
    RunStartup(s);
    main = std::make_unique<MainWindow>(s, chooser);
    main->show();
    QTest::qWait(1);
}

GuiFixture::~GuiFixture() {
    main->CloseAllWindows();
    main.reset();
}

} // namespace pz::test
