/*
 * Builds the import-options dialog from the session's language texts: a question label, a replace
 * and a merge radio button, a renumber check box, and OK and Cancel. Options reads the controls'
 * current state into a CsvImportOptions for the caller. The controls are reachable through
 * accessors.
 */
#include "gui/app/ImportChannelsDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/platform/QtSupport.h"

namespace pz {

namespace {
constexpr int kTxtImportTitle = 27000, kTxtHowTaken = 27023, kTxtReplace = 27024, kTxtMerge = 27025,
              kTxtRenumber = 27026;
} // namespace

ImportChannelsDialog::ImportChannelsDialog(Session& s, QWidget* parent) : QDialog(parent) {
    setObjectName("ImportChannelsDialog");
    setWindowTitle(Q(s.GetLangText(kTxtImportTitle)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q(s.GetLangText(kTxtHowTaken)), this));
    replace_ = new QRadioButton(Q(s.GetLangText(kTxtReplace)), this);
    replace_->setObjectName("ReplaceChannels");
    merge_ = new QRadioButton(Q(s.GetLangText(kTxtMerge)), this);
    merge_->setObjectName("MergeChannels");
    // Replacing is the preset, so Options gives Merge false unless merge is picked.
    replace_->setChecked(true);
    renumber_ = new QCheckBox(Q(s.GetLangText(kTxtRenumber)), this);
    renumber_->setObjectName("RenumberRows");
    layout->addWidget(replace_);
    layout->addWidget(merge_);
    layout->addWidget(renumber_);
    auto [ok, cancel] = AddOkCancelRow(s, this, layout);
    // OK is the default button, so Enter accepts with the current choices.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The keyboard starts on the replace choice rather than on OK.
    replace_->setFocus();
}

CsvImportOptions ImportChannelsDialog::Options() const {
    CsvImportOptions options;
    // Only merge is read. Both radio buttons share this parent and are exclusive, so a checked
    // replace button means Merge false.
    options.Merge = merge_->isChecked();
    options.Renumber = renumber_->isChecked();
    return options;
}

} // namespace pz
