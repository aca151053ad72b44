/*
 * Shows the radio model and band the document is for, and lets the user change them. The band list
 * is rebuilt from BandListFor on every model pick. heldBand_ carries the user's last band pick
 * across those rebuilds, so it is reselected whenever the new model offers it. OK compares the
 * picks with the session. Equal picks just accept. Different picks need the warning answered OK
 * before the other windows are closed and ApplyModelChoice runs, and its result is kept in
 * changed_.
 */
#include "gui/codeplug/ModelDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DocumentCommands.h"
#include "codec/MessageIds.h"
#include "codeplug/Catalogue.h"
#include "gui/app/MainWindow.h"
#include "gui/platform/QtSupport.h"

namespace pz {

ModelDialog::ModelDialog(Session& s, MainWindow* main) : QDialog(main), s_(s), main_(main) {
    setObjectName("ModelDialog");
    setWindowTitle(Q(s_.GetLangText(13000)));
    modelList_ = new QComboBox;
    modelList_->setObjectName("Combo4");
    bandList_ = new QComboBox;
    bandList_->setObjectName("Combo3");
    auto* grid = new QGridLayout;
    auto* modelLabel = new QLabel(Q(s_.GetLangText(13001)));
    modelLabel->setObjectName("Label1_0");
    auto* bandLabel = new QLabel(Q(s_.GetLangText(13002)));
    bandLabel->setObjectName("Label1_1");
    grid->addWidget(modelLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(modelList_, 0, 1);
    grid->addWidget(bandLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(bandList_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto [ok, cancel] = AddOkCancelRow(s_, this, layout);
    setMinimumWidth(320);

    const std::string model = ModelNameText(s_);
    for (const auto& m : ModelListFor(model))
        modelList_->addItem(Q(m));
    // When the document's model is missing, findText returns -1 and max selects entry 0 instead.
    modelList_->setCurrentIndex(std::max(0, modelList_->findText(Q(model))));
    // Initialised from the document and overwritten only by a band the user picks, never by a
    // model switch.
    heldBand_ = s_.band().BandText;
    FillBandList(S(modelList_->currentText()));
    connect(modelList_, &QComboBox::activated, this, [this] { FillBandList(S(modelList_->currentText())); });
    connect(bandList_, &QComboBox::activated, this, [this] { heldBand_ = S(bandList_->currentText()); });
    connect(ok, &QPushButton::clicked, this, &ModelDialog::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ModelDialog::FillBandList(const std::string& model) {
    bandList_->clear();
    for (const auto& b : BandListFor(model))
        bandList_->addItem(Q(b));
    // If the held band is missing from this model's list, the first band shows, but heldBand_
    // stays so a later model that has it gets it back.
    bandList_->setCurrentIndex(std::max(0, bandList_->findText(Q(heldBand_))));
}

void ModelDialog::OkClicked() {
    const std::string model = S(modelList_->currentText());
    const std::string band = S(bandList_->currentText());
    // A pair picked back to the session's own model and band counts as no change and skips the
    // warning.
    if (model == ModelNameText(s_) && band == s_.band().BandText) {
        accept();
        return;
    }
    // Declining the warning still accepts, with changed_ false, so the caller builds no new
    // document.
    if (s_.Show(kMsgConfirmModelChange, Buttons::OkCancel, Icon::Warning, kCaptionChangeModel) == Answer::Ok) {
        // With a null main_, nothing is closed before ApplyModelChoice.
        if (main_) main_->CloseAllOtherWindows(this);
        changed_ = ApplyModelChoice(s_, model, band);
    }
    accept();
}

} // namespace pz
