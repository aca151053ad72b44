#include "qt/QtSupport.h"

#include <QAbstractButton>
#include <QWidget>

namespace pz {

namespace {
void Caption(const Session& s, QWidget* window, const char* name, int id) {
    if (auto* b = window->findChild<QAbstractButton*>(name)) b->setText(Q(s.GetLangText(id)));
}
} // namespace

void SetOkCancelCaptions(const Session& s, QWidget* window) {
    Caption(s, window, "CommandOK", 9017);
    Caption(s, window, "CommandCancel", 9018);
}

void SetCloseHelpCaptions(const Session& s, QWidget* window) {
    Caption(s, window, "CommandClose", 9023);
    Caption(s, window, "CommandHelp", 9025);
}

} // namespace pz
