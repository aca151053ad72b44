/*
 * Builds a language dialog: a label beside a two-entry list, preselected from the session's
 * language setting. OK hands the chosen entry to ChooseLanguage and accepts, and Cancel rejects
 * without changing anything. The dialog filters the list's key presses itself.
 */
#include "gui/app/FrmSetLanguage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Startup.h"
#include "gui/platform/QtSupport.h"

namespace pz {

FrmSetLanguage::FrmSetLanguage(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("FrmSetLanguage");
    setWindowTitle(Q(s_.GetLangText(23000)));
    auto* label = new QLabel(Q(s_.GetLangText(23001)));
    label->setObjectName("Label1");
    combo_ = new QComboBox;
    combo_->setObjectName("Combo1");
    combo_->addItem(Q(s_.GetLangText(23002)));
    combo_->addItem(Q(s_.GetLangText(23003)));
    // Any language other than kLanguageChinese starts on the first entry.
    combo_->setCurrentIndex(s_.settings.LanguageId == kLanguageChinese ? 1 : 0);
    combo_->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(combo_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    auto [ok, cancel] = AddOkCancelRow(s_, this, layout);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The language number is the entry index plus one: the first entry gives 1, the second 2.
        ChooseLanguage(s_, combo_->currentIndex() + 1);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool FrmSetLanguage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == combo_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            // Returning true consumes the key, so neither the list nor the dialog acts on it.
            return true;
        }
    }
    // Other keys and other watched objects get the usual handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace pz
