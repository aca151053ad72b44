#include "qt/QtSupport.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPushButton>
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

OkCancelButtons AddOkCancelRow(const Session& s, QWidget* window, QBoxLayout* layout) {
    auto* ok = new QPushButton(window);
    ok->setObjectName("CommandOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(window);
    cancel->setObjectName("CommandCancel");
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    SetOkCancelCaptions(s, window);
    return {ok, cancel};
}

} // namespace pz
