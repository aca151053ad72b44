// The yardstick for start-up: a bare Qt program that shows one window with a
// 130 x 11 table. With PZ_REPORT_SHOWN set it prints when the window is on
// screen, as pzcps does, and ends.
#include <QApplication>
#include <QTableWidget>
#include <QTimer>

#include "gui/platform/StartupReport.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTableWidget table(130, 11);
    for (int r = 0; r < 130; ++r)
        for (int c = 0; c < 11; ++c)
            table.setItem(r, c, new QTableWidgetItem(QString::number(r * 11 + c)));
    table.resize(900, 600);
    table.show();
    pz::ReportWhenShown(&table);
    return app.exec();
}
