/*
 * Builds two dialogs from the session's language texts. The preferences dialog shows five check
 * boxes tied through HabitFlags to fields of the session's habits, writes them back and saves on
 * OK, and changes nothing on Cancel. The confirm prompt has Yes, No and a don't-ask box, and Ask
 * runs it modally and turns its result into an answer.
 */
#include "gui/channels/PreferencesDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "channels/Habits.h"
#include "gui/platform/QtSupport.h"

namespace pz {

PreferencesDialog::PreferencesDialog(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("PreferencesDialog");
    setWindowTitle(Q(s_.GetLangText(25006)));
    auto* layout = new QVBoxLayout(this);
    // HabitFlags yields pointers into s_.habits; each box starts from the value its pointer reads.
    const auto flags = HabitFlags(s_.habits);
    for (int i = 0; i < 5; ++i) {
        // The five box captions are consecutive text ids, 25007 to 25011.
        checks_[i] = new QCheckBox(Q(s_.GetLangText(25007 + i)));
        checks_[i]->setObjectName(QString("Check1_%1").arg(i));
        checks_[i]->setChecked(*flags[i]);
        layout->addWidget(checks_[i]);
    }
    auto* ok = new QPushButton(Q(s_.GetLangText(25004)));
    ok->setObjectName("CommandOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(Q(s_.GetLangText(25005)));
    cancel->setObjectName("CommandCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &PreferencesDialog::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PreferencesDialog::OkClicked() {
    // The same pointers are written back, so s_.habits already holds the new flags when SaveHabits
    // runs.
    const auto flags = HabitFlags(s_.habits);
    for (int i = 0; i < 5; ++i)
        *flags[i] = checks_[i]->isChecked();
    SaveHabits(s_);
    accept();
}

ConfirmDialog::ConfirmDialog(Session& s, int mode, QWidget* parent) : QDialog(parent) {
    setObjectName("ConfirmDialog");
    setWindowTitle(Q(s.GetLangText(25000)));
    auto* layout = new QVBoxLayout(this);
    // Mode 1 shows text 25001; any other mode shows 25002.
    auto* text = new QLabel(Q(s.GetLangText(mode == 1 ? 25001 : 25002)));
    text->setObjectName("Label1");
    text->setWordWrap(true);
    layout->addWidget(text);
    dontAsk_ = new QCheckBox(Q(s.GetLangText(25003)));
    dontAsk_->setObjectName("Check1");
    layout->addWidget(dontAsk_);
    auto* yes = new QPushButton(Q(s.GetLangText(25004)));
    yes->setObjectName("CommandYes");
    yes->setDefault(true);
    auto* no = new QPushButton(Q(s.GetLangText(25005)));
    no->setObjectName("CommandNo");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    // The result codes 1 and 2 are the ones Ask reads as Yes and No.
    connect(yes, &QPushButton::clicked, this, [this] { done(1); });
    connect(no, &QPushButton::clicked, this, [this] { done(2); });
}

std::optional<ConfirmAnswer> ConfirmDialog::Ask(Session& s, int mode, QWidget* parent) {
    ConfirmDialog dialog(s, mode, parent);
    int result = dialog.exec();
    // Closing the window or pressing Escape rejects with 0, which gives nullopt and drops the
    // don't-ask box.
    if (result != 1 && result != 2) return std::nullopt;
    return ConfirmAnswer{result == 1, dialog.dontAsk_->isChecked()};
}

} // namespace pz
