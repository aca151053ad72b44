/*
 * Builds the about box from the session's language texts. The window title is text 24000, and
 * texts 24001 to 24004 become four word-wrapped labels stacked in order. A default OK button,
 * pushed to the right by a stretch, accepts the dialog.
 */
#include "gui/app/AboutDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/platform/QtSupport.h"

namespace pz {

AboutDialog::AboutDialog(Session& s, QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDialog");
    setWindowTitle(Q(s.GetLangText(24000)));
    auto* layout = new QVBoxLayout(this);
    const std::pair<const char*, int> labels[] = {
        {"lblTitle", 24001}, {"lblVersion", 24002}, {"lblDescription", 24003}, {"lblDisclaimer", 24004}};
    for (const auto& [name, id] : labels) {
        auto* l = new QLabel(Q(s.GetLangText(id)));
        l->setObjectName(name);
        l->setWordWrap(true);
        // Only the label named lblTitle is emphasized: bold, and three points larger than the
        // label font's own size.
        if (id == 24001) {
            QFont f = l->font();
            f.setBold(true);
            f.setPointSize(f.pointSize() + 3);
            l->setFont(f);
        }
        layout->addWidget(l);
    }
    auto* ok = new QPushButton(Q(s.GetLangText(24005)));
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // The width floor keeps the wrapped labels from becoming a narrow column.
    setMinimumWidth(420);
}

} // namespace pz
