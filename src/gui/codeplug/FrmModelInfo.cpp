/*
 * Lets the user pick the radio model and band for the document. The model list comes from
 * ModelListFor, and the band list is refilled from BandListFor each time a model is picked.
 * heldBand_ keeps the last band the user chose, so switching models reselects it wherever the new
 * list has it. OK closes at once when nothing differs from the session. Otherwise, after the
 * warning is answered OK, it closes the main window's other windows, applies the choice and
 * records the result in changed_. Cancel rejects and leaves the session alone.
 */
#include "gui/codeplug/FrmModelInfo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DocumentCommands.h"
#include "codec/MessageIds.h"
#include "codeplug/Catalogue.h"
#include "gui/app/frmMain.h"
#include "gui/platform/QtSupport.h"

namespace pz {

FrmModelInfo::FrmModelInfo(Session& s, frmMain* main) : QDialog(main), s_(s), main_(main) {
    setObjectName("FrmModelInfo");
    setWindowTitle(Q(s_.GetLangText(13000)));
    combo4_ = new QComboBox;
    combo4_->setObjectName("Combo4");
    combo3_ = new QComboBox;
    combo3_->setObjectName("Combo3");
    auto* grid = new QGridLayout;
    auto* modelLabel = new QLabel(Q(s_.GetLangText(13001)));
    modelLabel->setObjectName("Label1_0");
    auto* bandLabel = new QLabel(Q(s_.GetLangText(13002)));
    bandLabel->setObjectName("Label1_1");
    grid->addWidget(modelLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(combo4_, 0, 1);
    grid->addWidget(bandLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(combo3_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto [ok, cancel] = AddOkCancelRow(s_, this, layout);
    setMinimumWidth(320);

    const std::string model = ModelNameText(s_);
    for (const auto& m : ModelListFor(model))
        combo4_->addItem(Q(m));
    // findText gives -1 when the document's model is not in the list, and max turns that into the
    // first entry.
    combo4_->setCurrentIndex(std::max(0, combo4_->findText(Q(model))));
    // Starts as the document's band. Only a band picked by the user replaces it, so it survives
    // any number of model switches.
    heldBand_ = s_.band().BandText;
    FillBandList(S(combo4_->currentText()));
    connect(combo4_, &QComboBox::activated, this, [this] { FillBandList(S(combo4_->currentText())); });
    connect(combo3_, &QComboBox::activated, this, [this] { heldBand_ = S(combo3_->currentText()); });
    connect(ok, &QPushButton::clicked, this, &FrmModelInfo::CommandOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmModelInfo::FillBandList(const std::string& model) {
    combo3_->clear();
    for (const auto& b : BandListFor(model))
        combo3_->addItem(Q(b));
    // A model without the held band shows its first band. heldBand_ is left as it was, so going
    // back to a model that has it selects it again.
    combo3_->setCurrentIndex(std::max(0, combo3_->findText(Q(heldBand_))));
}

void FrmModelInfo::CommandOK_Click() {
    const std::string model = S(combo4_->currentText());
    const std::string band = S(combo3_->currentText());
    // Comparing with the session, not with the lists' first state, lets a model and band picked
    // back to the current ones close without the warning.
    if (model == ModelNameText(s_) && band == s_.band().BandText) {
        accept();
        return;
    }
    // A cancelled warning still ends in accept, with changed_ left false, so the caller sees no
    // change.
    if (s_.Show(kMsgConfirmModelChange, Buttons::OkCancel, Icon::Warning, kCaptionChangeModel) == Answer::Ok) {
        // main_ may be null; then no window is closed before the choice is applied.
        if (main_) main_->CloseCurAllOtherWindows(this);
        changed_ = ApplyModelChoice(s_, model, band);
    }
    accept();
}

} // namespace pz
