#include "gui/features/OptionsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/platform/QtSupport.h"

namespace pz {

OptionsWindow::OptionsWindow(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("OptionsWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    int slot = 0;
    for (int i = 0; i < kOptCombos; ++i) {
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(QString("Combo1_%1").arg(i));
        listLabels_[i] = new QLabel(this);
        listLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(lists_[i], &QComboBox::activated, this, [this, i](int position) {
            Guarded(s_, "FrmOptFeatures_Combo1_Click", [&] { ChooseOptCombo(s_, view_, i, position); });
            Redraw();
        });
        // The hidden lists take no place; display option 30 sits beside the display mode.
        if (i == kOptSignalRelation || i == kOptScanMode || i == kOptChDispOption) continue;
        const int row = slot % 14, col = slot / 14;
        grid->addWidget(listLabels_[i], row, col * 3);
        grid->addWidget(lists_[i], row, col * 3 + 1);
        ++slot;
    }
    auto* checks = new QGridLayout;
    int checkSlot = 0;
    for (int j = 0; j < kOptChecks; ++j) {
        checks_[j] = new QCheckBox(this);
        checks_[j]->setObjectName(QString("Check1_%1").arg(j));
        connect(checks_[j], &QCheckBox::clicked, this, [this, j](bool on) {
            // The hidden FM radio box shows the setting and stores nothing.
            if (j != kOptFmRadioCheck)
                Guarded(s_, "FrmOptFeatures_Check1_Click", [&] { ChooseOptCheck(s_, view_, j, on); });
            Redraw();
        });
        // The hidden boxes take no place.
        if (j != 2 && j != 3 && j != kOptFmRadioCheck) {
            checks->addWidget(checks_[j], checkSlot / 2, checkSlot % 2);
            ++checkSlot;
        }
    }
    auto* texts = new QHBoxLayout;
    powerOnLabel_ = new QLabel(this);
    texts->addWidget(powerOnLabel_);
    for (int k = 0; k < kPowerOnTextLength; ++k) {
        powerOnBoxes_[k] = new QLineEdit(this);
        powerOnBoxes_[k]->setObjectName(QString("Text1_%1").arg(k));
        powerOnBoxes_[k]->setMaxLength(1);
        powerOnBoxes_[k]->setFixedWidth(22);
        powerOnBoxes_[k]->setAlignment(Qt::AlignCenter);
        powerOnBoxes_[k]->setContextMenuPolicy(Qt::NoContextMenu);
        connect(powerOnBoxes_[k], &QLineEdit::textEdited, this, [this, k] { PowerOnBoxEdited(k); });
        texts->addWidget(powerOnBoxes_[k]);
    }
    FilterTypingRow({powerOnBoxes_.begin(), powerOnBoxes_.end()}, AcceptPowerOnChar);
    texts->addStretch(1);
    // The display option shares the display mode's row, right of it; its
    // place is kept while it is hidden, so showing it squeezes nothing.
    grid->addWidget(lists_[kOptChDispOption], 3, 2);
    QSizePolicy keep = lists_[kOptChDispOption]->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lists_[kOptChDispOption]->setSizePolicy(keep);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(checks);
    layout->addLayout(texts);
    AddCloseRow(s_, this, layout);
    SetOptCaptions();
    // Opening shows the document and stores nothing: a value the window shows
    // otherwise (out of its list, fixed by another) is stored only when the
    // user changes it, so that merely looking never changes the document.
    Guarded(s_, "FrmOptFeatures_Form_Load", [&] { view_ = ShowOptFeatures(s_); });
    Redraw();
    EnterMovesOn(this);
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        if (e.What == Change::OptionRefs) ReshowChannelLists();
        if (e.What == Change::DocumentReplaced) Reload();
    });
}

void OptionsWindow::SetOptCaptions() {
    setWindowTitle(Q(s_.GetLangText(16000)));
    for (int i = 0; i < kOptCombos; ++i)
        listLabels_[i]->setText(Q(s_.GetLangText(OptComboCaptionId(i))));
    for (int j = 0; j < kOptChecks; ++j)
        checks_[j]->setText(Q(s_.GetLangText(kOptCheckCaptionId + j)));
    powerOnLabel_->setText(Q(s_.GetLangText(kOptPowerOnCaptionId)));
}

void OptionsWindow::Redraw() {
    for (int i = 0; i < kOptCombos; ++i)
        ShowList(lists_[i], view_.Combo[i], listLabels_[i]);
    // The display option has no label of its own.
    listLabels_[kOptChDispOption]->hide();
    for (int j = 0; j < kOptChecks; ++j) {
        const QSignalBlocker block(checks_[j]);
        checks_[j]->setChecked(view_.Check[j]);
        checks_[j]->setEnabled(view_.CheckEnabled[j]);
        checks_[j]->setVisible(view_.CheckVisible[j]);
    }
    for (int k = 0; k < kPowerOnTextLength; ++k) {
        const char c = k < static_cast<int>(view_.PowerOnText.size()) ? view_.PowerOnText[k] : ' ';
        // Shown as stored, one byte a character: a box the key rule would
        // not let a person fill still shows what the document holds.
        const QString shown = c == ' ' ? QString() : QString(QChar::fromLatin1(c));
        if (powerOnBoxes_[k]->text() != shown) powerOnBoxes_[k]->setText(shown);
    }
}

void OptionsWindow::PowerOnBoxEdited(int box) {
    // Only the box the user changed is stored.
    const QString t = powerOnBoxes_[box]->text();
    const char c = t.isEmpty() ? ' ' : t[0].toLatin1();
    Guarded(s_, "FrmOptFeatures_Text1_Change", [&] { ChooseOptChar(s_, view_, box, c); });
    // After a character the focus moves on; after the twelfth, to the next box below.
    if (!powerOnBoxes_[box]->text().isEmpty()) {
        if (box + 1 < kPowerOnTextLength) {
            powerOnBoxes_[box + 1]->setFocus();
            powerOnBoxes_[box + 1]->selectAll();
        } else {
            checks_[6]->setFocus();
        }
    }
}

// The document was put back (undo, redo): show it as it is, storing nothing.
void OptionsWindow::Reload() {
    Guarded(s_, "FrmOptFeatures_Reload", [&] { view_ = ShowOptFeatures(s_); });
    Redraw();
}

void OptionsWindow::ReshowChannelLists() {
    Guarded(s_, "FrmOptFeatures_ReshowByCh", [&] { ReshowOptByCh(s_, view_); });
    Redraw();
}

} // namespace pz
