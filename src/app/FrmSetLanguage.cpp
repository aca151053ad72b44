/*
 * A dialog that lets the user pick the program's language from a two-entry combo box, with every
 * caption taken from the session's language texts. It opens on the entry for the current language.
 * OK hands the chosen entry to ChooseLanguage and accepts. Cancel only rejects.
 */
#include "app/FrmSetLanguage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Startup.h"
#include "qt/QtSupport.h"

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
    // Entry 0 is English and entry 1 is Chinese. The OK handler relies on the same order when it
    // adds one to the index.
    combo_->setCurrentIndex(s_.settings.LanguageId == kLanguageChinese ? 1 : 0);
    auto* ok = new QPushButton;
    ok->setObjectName("CommandOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton;
    cancel->setObjectName("CommandCancel");
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(combo_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // Called only after OK and Cancel exist and sit in the layout, because those buttons are
    // created here without captions.
    SetOkCancelCaptions(s_, this);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Combo index plus one gives the language number ChooseLanguage takes. Entry 1 becomes 2,
        // the Chinese file, and ChooseLanguage also writes the choice to mysetup.ini.
        ChooseLanguage(s_, combo_->currentIndex() + 1);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace pz
