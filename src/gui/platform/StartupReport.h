// For the start-up benchmark: with PZ_REPORT_SHOWN in the environment, the
// program prints the wall-clock time (ns) and its resident memory once the
// window is on screen and painted, then ends.
#pragma once

class QWidget;

namespace pz {

void ReportWhenShown(QWidget* window);

} // namespace pz
