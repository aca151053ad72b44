/*
 * Builds the optional-features window: a grid of drop-down lists, a grid of check boxes and a row
 * of single-character power-on text boxes. Every control hands its change to a rule function
 * (ChooseOptCombo, ChooseOptCheck or ChooseOptText) inside Guarded, then Redraw repaints every
 * control from view_. OpenOptFeatures fills view_ when the window opens. Later, a change to option
 * references reshows the channel-dependent lists, and a document replacement reloads view_ through
 * ShowOptFeatures.
 */
#include "gui/features/FrmOptFeatures.h"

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

namespace {

// The caption of each drop-down (Combo1(30) has none of its own).
int CaptionId(int i) {
    // For example, i=0 gives 16001 and i=28 gives 16029; i=29 gives 16035, and any higher index
    // falls back to 16004.
    return i < 29 ? 16001 + i : (i == 29 ? 16035 : 16004);
}

} // namespace

FrmOptFeatures::FrmOptFeatures(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("FrmOptFeatures");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Counts only the lists actually placed, so the three skipped lists leave no gap.
    int slot = 0;
    for (int i = 0; i < kOptCombos; ++i) {
        combo_[i] = new QComboBox(this);
        combo_[i]->setObjectName(QString("Combo1_%1").arg(i));
        label_[i] = new QLabel(this);
        label_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(combo_[i], &QComboBox::activated, this, [this, i](int position) {
            Guarded(s_, "FrmOptFeatures_Combo1_Click", [&] { ChooseOptCombo(s_, view_, i, position); });
            Redraw();
        });
        // The hidden lists take no place; display option 30 sits beside the display mode.
        if (i == kOptSignalRelation || i == kOptScanMode || i == kOptChDispOption) continue;
        // Fourteen rows per column, each column taking three grid columns. Slot 15 gives row 1 and
        // column 1, so grid columns 3 and 4; grid column col*3+2 is left free.
        const int row = slot % 14, col = slot / 14;
        grid->addWidget(label_[i], row, col * 3);
        grid->addWidget(combo_[i], row, col * 3 + 1);
        ++slot;
    }
    auto* checks = new QGridLayout;
    int checkSlot = 0;
    // Placed boxes fill two per row; boxes 2, 3 and kOptFmRadioCheck get no slot.
    for (int j = 0; j < kOptChecks; ++j) {
        check_[j] = new QCheckBox(this);
        check_[j]->setObjectName(QString("Check1_%1").arg(j));
        connect(check_[j], &QCheckBox::clicked, this, [this, j](bool on) {
            // The hidden FM radio box shows the setting and stores nothing.
            if (j != kOptFmRadioCheck)
                Guarded(s_, "FrmOptFeatures_Check1_Click", [&] { ChooseOptCheck(s_, view_, j, on); });
            Redraw();
        });
        // The hidden boxes take no place.
        if (j != 2 && j != 3 && j != kOptFmRadioCheck) {
            checks->addWidget(check_[j], checkSlot / 2, checkSlot % 2);
            ++checkSlot;
        }
    }
    auto* texts = new QHBoxLayout;
    textLabel_ = new QLabel(this);
    texts->addWidget(textLabel_);
    for (int k = 0; k < kPowerOnTextLength; ++k) {
        text_[k] = new QLineEdit(this);
        text_[k]->setObjectName(QString("Text1_%1").arg(k));
        text_[k]->setMaxLength(1);
        text_[k]->setFixedWidth(22);
        text_[k]->setAlignment(Qt::AlignCenter);
        text_[k]->setContextMenuPolicy(Qt::NoContextMenu);
        FilterTyping(text_[k], AcceptPowerOnChar);
        // The edit itself is ignored; TextEdited rereads every box.
        connect(text_[k], &QLineEdit::textEdited, this, [this, k] { TextEdited(k); });
        texts->addWidget(text_[k]);
    }
    texts->addStretch(1);
    // The display option shares the display mode's row, right of it.
    grid->addWidget(combo_[kOptChDispOption], 3, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(checks);
    layout->addLayout(texts);
    AddCloseRow(s_, this, layout);
    SetOptCaptions();
    Guarded(s_, "FrmOptFeatures_Form_Load", [&] { view_ = OpenOptFeatures(s_); });
    Redraw();
    EnterMovesOn(this);
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        // Both checks run, so an event is handled by whichever branch matches its kind.
        if (e.What == Change::OptionRefs) ReshowByCh();
        if (e.What == Change::DocumentReplaced) Reload();
    });
}

void FrmOptFeatures::SetOptCaptions() {
    setWindowTitle(Q(s_.GetLangText(16000)));
    for (int i = 0; i < kOptCombos; ++i)
        label_[i]->setText(Q(s_.GetLangText(CaptionId(i))));
    for (int j = 0; j < kOptChecks; ++j)
        check_[j]->setText(Q(s_.GetLangText(16030 + j)));
    textLabel_->setText(Q(s_.GetLangText(16039)));
}

void FrmOptFeatures::Redraw() {
    for (int i = 0; i < kOptCombos; ++i)
        ShowList(combo_[i], view_.Combo[i], label_[i]);
    // The display option has no label of its own.
    label_[kOptChDispOption]->hide();
    for (int j = 0; j < kOptChecks; ++j) {
        const QSignalBlocker block(check_[j]);
        check_[j]->setChecked(view_.Check[j]);
        check_[j]->setEnabled(view_.CheckEnabled[j]);
        check_[j]->setVisible(view_.CheckVisible[j]);
    }
    for (int k = 0; k < kPowerOnTextLength; ++k) {
        // Positions past the stored text, and spaces, show as empty boxes: with PowerOnText "AB",
        // boxes 0 and 1 show A and B and the rest stay empty.
        const char c = k < static_cast<int>(view_.PowerOnText.size()) ? view_.PowerOnText[k] : ' ';
        const QString shown = c == ' ' ? QString() : QString(QChar(c));
        if (text_[k]->text() != shown) text_[k]->setText(shown);
    }
}

void FrmOptFeatures::TextEdited(int box) {
    // Rebuilds the whole text, one char per box, with an empty box as a space. For example, boxes
    // "H", "" and "I" give "H I" followed by the other boxes.
    std::string boxes;
    for (QLineEdit* t : text_)
        boxes += t->text().isEmpty() ? ' ' : static_cast<char>(t->text()[0].unicode());
    Guarded(s_, "FrmOptFeatures_Text1_Change", [&] { ChooseOptText(s_, view_, boxes); });
    // After a character the focus moves on; after the twelfth, to the next box below.
    if (!text_[box]->text().isEmpty()) {
        // The focus moves only when the box now holds a character, so clearing a box leaves the
        // focus there.
        if (box + 1 < kPowerOnTextLength) {
            text_[box + 1]->setFocus();
            text_[box + 1]->selectAll();
        } else {
            check_[6]->setFocus();
        }
    }
}

// The document was put back (undo, redo): show it as it is, storing nothing.
void FrmOptFeatures::Reload() {
    // Uses ShowOptFeatures rather than OpenOptFeatures, the loader used at opening.
    Guarded(s_, "FrmOptFeatures_Reload", [&] { view_ = ShowOptFeatures(s_); });
    Redraw();
}

void FrmOptFeatures::ReshowByCh() {
    // ReshowOptByCh updates view_ in place, and Redraw then shows the result.
    Guarded(s_, "FrmOptFeatures_ReshowByCh", [&] { ReshowOptByCh(s_, view_); });
    Redraw();
}

} // namespace pz
