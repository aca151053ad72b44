#include "GuiSupport.h"

#include <QElapsedTimer>
#include <QTest>

namespace pz::test {

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QTest::qWait(5);
    }
    return true;
}

void WhenModal(std::function<void(QWidget*)> f, const char* name) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QString wanted = name ? QString(name) : QString();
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

GuiFixture::GuiFixture() {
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
