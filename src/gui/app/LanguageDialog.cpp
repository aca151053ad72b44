/*
 * Builds the language dialog: a label and a two-entry list preselected from the session's language
 * setting, with OK and Cancel below. On OK the entry is handed to ChooseLanguage before the dialog
 * accepts. Cancel rejects and leaves the setting as it was. Return and Enter in the list are
 * caught by the dialog's event filter.
 */
#include "gui/app/LanguageDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Startup.h"
#include "gui/platform/QtSupport.h"

namespace pz {

LanguageDialog::LanguageDialog(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("LanguageDialog");
    setWindowTitle(Q(s_.GetLangText(23000)));
    auto* label = new QLabel(Q(s_.GetLangText(23001)));
    label->setObjectName("Label1");
    languageList_ = new QComboBox;
    languageList_->setObjectName("Combo1");
    languageList_->addItem(Q(s_.GetLangText(23002)));
    languageList_->addItem(Q(s_.GetLangText(23003)));
    // Every language but kLanguageChinese preselects the first entry.
    languageList_->setCurrentIndex(s_.settings.LanguageId == kLanguageChinese ? 1 : 0);
    languageList_->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(languageList_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    auto [ok, cancel] = AddOkCancelRow(s_, this, layout);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The number passed is the entry index plus one: 1 for the first entry, 2 for the second.
        ChooseLanguage(s_, languageList_->currentIndex() + 1);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool LanguageDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == languageList_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            // The key is consumed here, so the list and the dialog never see it.
            return true;
        }
    }
    // Key presses that are not Return or Enter, and events for other objects, take the default
    // path.
    return QDialog::eventFilter(watched, event);
}

} // namespace pz
