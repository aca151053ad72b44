/*
 * Builds the modal batch dialog that writes chosen attribute values into a range of channels in
 * one step. The constructor first creates every control into member arrays, and then
 * MakeValuesPanel and MakeSelectionPanel lay those controls into two stacked panels. captions_
 * pairs each captioned widget with a text id, so ApplyLanguage sets every caption in one pass.
 * Request reads the controls into a BatchRequest. Apply passes that request to ApplyBatch with a
 * clock-seeded random source and writes the normalised values back into the boxes. NormaliseBox
 * does the same normalisation for a single box when it is left, and UpdateEnabling keeps only the
 * inputs that the chosen modes use enabled.
 */
#include "gui/features/BatchDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <chrono>
#include <random>

#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codec/Frequency.h"
#include "codec/Tone.h"
#include "gui/platform/QtSupport.h"

namespace pz {

namespace {

// The inputs' maximum lengths and what each takes.
constexpr int kInputMax[12] = {9, 6, 8, 9, 6, 2, 2, 5, 5, 5, 10, 10};
// The kind of characters an input box accepts, indexed per box by kInputKeys.
enum class Keys { Decimal, Digits, Letters };
constexpr Keys kInputKeys[12] = {Keys::Decimal, Keys::Decimal, Keys::Decimal, Keys::Decimal,
                                 Keys::Decimal, Keys::Digits,  Keys::Digits,  Keys::Letters,
                                 Keys::Digits,  Keys::Digits,  Keys::Digits,  Keys::Digits};

// Returns the character to insert, or nullopt to drop it. For example, '.' passes for Decimal but
// not for Digits. Letters goes to AcceptNameChar, which may change the character.
std::optional<char> KeyRule(Keys keys, char c) {
    const bool digit = c >= '0' && c <= '9';
    switch (keys) {
    case Keys::Decimal:
        return digit || c == '.' ? std::optional<char>(c) : std::nullopt;
    case Keys::Digits:
        return digit ? std::optional<char>(c) : std::nullopt;
    default:
        // The name's text: letters made capital as typed, as in every other name box.
        return AcceptNameChar(c);
    }
}

// What the twelve input boxes input boxes hold of a request.
std::array<std::string, 12> BoxTexts(const BatchRequest& r) {
    // The order matches inputs_: element i is what inputs_[i] shows. NormaliseBox and Apply copy
    // back by that index, so both lists must change together.
    return {r.RxStart,        r.RxStep,   r.TxOffset,  r.TxStart,  r.TxStep,  r.RxToneInterval,
            r.TxToneInterval, r.NameText, r.NameStart, r.NameStep, r.IdStart, r.IdInterval};
}

// The choice groups by their number (1..10): how many buttons each has.
constexpr int kOptionButtons[11] = {0, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2};

} // namespace

// Controls are created before the panels because the panel builders only place existing members
// and add their captions to captions_.
BatchDialog::BatchDialog(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("BatchDialog");
    setModal(true);
    // Groups are numbered from 1, so options_[0] stays null. Each group gets its own QButtonGroup,
    // which keeps one checked button per group. Group 3 has three buttons.
    for (int g = 1; g <= 10; ++g) {
        auto* group = new QButtonGroup(this);
        for (int b = 0; b < kOptionButtons[g]; ++b) {
            options_[g][b] = new QRadioButton(this);
            options_[g][b]->setObjectName(QString("Option%1_%2").arg(g).arg(b));
            group->addButton(options_[g][b]);
            // Any change of choice in a group re-runs UpdateEnabling.
            connect(options_[g][b], &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
        }
    }
    for (int i = 0; i < 12; ++i) {
        inputs_[i] = new QLineEdit(this);
        inputs_[i]->setObjectName(QString("Text2_%1").arg(i));
        // Box i takes its length limit from kInputMax[i] and its accepted keys from kInputKeys[i].
        inputs_[i]->setMaxLength(kInputMax[i]);
        inputs_[i]->setContextMenuPolicy(Qt::NoContextMenu);
        const Keys keys = kInputKeys[i];
        FilterTyping(inputs_[i], [keys](char c) { return KeyRule(keys, c); });
        // Leaving a box normalises it at once, by the rules Apply uses.
        connect(inputs_[i], &QLineEdit::editingFinished, this, [this, i] { NormaliseBox(i); });
        // Each box as wide as what it holds.
        inputs_[i]->setFixedWidth(inputs_[i]->fontMetrics().horizontalAdvance(QString(kInputMax[i] + 1, '0')) + 12);
    }
    // Boxes 1 and 4 are the receive and transmit steps, by the BoxTexts order. Text that
    // ParseNumber cannot read, such as a lone '.', is left as typed.
    for (int i : {1, 4})
        connect(inputs_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            // A step above 1000 kHz becomes 1000 while it is typed.
            if (auto v = ParseNumber(S(t)); v && *v > 1000) inputs_[i]->setText("1000");
        });
    for (int i = 0; i < 2; ++i) {
        rangeBoxes_[i] = new QLineEdit(this);
        rangeBoxes_[i]->setObjectName(QString("Text1_%1").arg(i));
        // Channel numbers of up to three digits, corrected by RangeBoxValue.
        rangeBoxes_[i]->setMaxLength(3);
        rangeBoxes_[i]->setFixedWidth(48);
        FilterTyping(rangeBoxes_[i], [](char c) { return KeyRule(Keys::Digits, c); });
        // Corrected as it is typed; a box emptied to type a new number stays
        // empty until it is left (Apply takes an empty box as 1).
        connect(rangeBoxes_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            if (t.isEmpty()) return;
            const QString corrected = Q(RangeBoxValue(S(t)));
            if (corrected != t) rangeBoxes_[i]->setText(corrected);
        });
        // Emptiness is only spared while typing, so leaving an empty box runs RangeBoxValue on it
        // too.
        connect(rangeBoxes_[i], &QLineEdit::editingFinished, this, [this, i] {
            const QString corrected = Q(RangeBoxValue(S(rangeBoxes_[i]->text())));
            if (corrected != rangeBoxes_[i]->text()) rangeBoxes_[i]->setText(corrected);
        });
    }
    for (int i = 0; i < 10; ++i) {
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(QString("Combo1_%1").arg(i));
    }
    for (int i = 0; i < 3; ++i) {
        toneChecks_[i] = new QCheckBox(this);
        toneChecks_[i]->setObjectName(QString("Check3_%1").arg(i));
        connect(toneChecks_[i], &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    }
    for (int i = 0; i < 7; ++i) {
        flags_[i] = new QCheckBox(this);
        flags_[i]->setObjectName(QString("Check1_%1").arg(i));
        // The seven flags take consecutive text ids.
        captions_.emplace_back(flags_[i], 26024 + i);
    }
    deleteOutside_ = new QCheckBox(this);
    deleteOutside_->setObjectName("Check4");

    // Index 0 is the values panel and index 1 the choice of attributes, in the order added here.
    panels_ = new QStackedWidget(this);
    panels_->addWidget(MakeValuesPanel());
    panels_->addWidget(MakeSelectionPanel());
    panelSwitch_ = new QPushButton(this);
    panelSwitch_->setObjectName("CommandFun");
    connect(panelSwitch_, &QPushButton::clicked, this, [this] {
        // 1 - index flips between 0 and 1, and the caption then names the panel now shown.
        panels_->setCurrentIndex(1 - panels_->currentIndex());
        panelSwitch_->setText(Q(s_.GetLangText(panels_->currentIndex() == 0 ? 26005 : 26006)));
    });
    auto* apply = new QPushButton(this);
    apply->setObjectName("CommandApply");
    captions_.emplace_back(apply, 26007);
    connect(apply, &QPushButton::clicked, this, &BatchDialog::Apply);
    auto* close = new QPushButton(this);
    close->setObjectName("CommandClose");
    captions_.emplace_back(close, 26008);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(panelSwitch_);
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels_, 1);
    layout->addLayout(buttons);

    // The lists.
    const ListBox tones = MakeToneBox(s_.GetLangText(15030));
    // Lists 0 and 1 are the receive and transmit tones and get the same items.
    for (int i : {0, 1})
        for (const auto& t : tones.Items)
            lists_[i]->addItem(Q(t));
    // Entry i gives the items of lists_[2 + i], one text id per item, in order.
    const std::vector<std::vector<int>> lists = {{15044, 15045, 15046},        {15030, 15043},
                                                 {15030, 15037, 15038, 15039}, {15040, 15041, 15042},
                                                 {15030, 15031, 15032, 15033}, {15034, 15035}};
    for (int i = 0; i < 6; ++i)
        for (int id : lists[i])
            lists_[2 + i]->addItem(Q(s_.GetLangText(id)));
    // lists_[8] holds the auto-dial memory choices; Request reads its text as a number.
    for (const auto& t : AutoDialMemPicker(s_))
        lists_[8]->addItem(Q(t));
    for (int id : {15050, 15051})
        lists_[9]->addItem(Q(s_.GetLangText(id)));

    // ApplyLanguage needs captions_ complete, and ShowDefaults needs the lists filled, since it
    // selects index 0 in each.
    ApplyLanguage();
    ShowDefaults();
    EnterMovesOn(this);
    // Grows the dialog to at least the Twips sizes, but never below its size hint.
    resize(std::max(sizeHint().width(), Twips(16000)), std::max(sizeHint().height(), Twips(9000)));
}

// group is 1..10 and i is below that group's button count; other slots are null.
QRadioButton* BatchDialog::Option(int group, int i) const {
    return options_[group][i];
}

// The top row holds the channel range. Below it, each attribute gets its own row widget in column
// 1 of a grid, with a caption in column 0 only for attributes before kBatchScanSkip.
QWidget* BatchDialog::MakeValuesPanel() {
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    auto* range = new QHBoxLayout;
    auto* rangeLabel = new QLabel;
    captions_.emplace_back(rangeLabel, 26001);
    range->addWidget(rangeLabel);
    range->addWidget(options_[1][0]);
    range->addWidget(options_[1][1]);
    range->addWidget(rangeBoxes_[0]);
    auto* toLabel = new QLabel;
    captions_.emplace_back(toLabel, 26004);
    range->addWidget(toLabel);
    range->addWidget(rangeBoxes_[1]);
    range->addWidget(deleteOutside_);
    range->addStretch(1);
    captions_.emplace_back(options_[1][0], 26002);
    captions_.emplace_back(options_[1][1], 26003);
    captions_.emplace_back(deleteOutside_, 26099);
    v->addLayout(range);

    auto* grid = new QGridLayout;
    // A textId of 0 adds the input with no label.
    auto labelled = [&](QHBoxLayout* row, QWidget* input, int textId) {
        if (textId) {
            auto* l = new QLabel;
            captions_.emplace_back(l, textId);
            row->addWidget(l);
        }
        row->addWidget(input);
    };
    // Places the group's two direction buttons and gives them the shared direction captions.
    auto upDown = [&](QHBoxLayout* row, int group) {
        row->addWidget(options_[group][0]);
        row->addWidget(options_[group][1]);
        captions_.emplace_back(options_[group][0], 26040);
        captions_.emplace_back(options_[group][1], 26041);
    };
    for (int i = 0; i < kBatchAttributes; ++i) {
        rows_[i] = new QWidget;
        auto* row = new QHBoxLayout(rows_[i]);
        row->setContentsMargins(0, 0, 0, 0);
        switch (i) {
        case kBatchRx:
            labelled(row, inputs_[0], 26050);
            labelled(row, inputs_[1], 26051);
            upDown(row, 2);
            break;
        case kBatchTx: {
            // Two lines: the mode, then the offset and the start inputs.
            auto* lines = new QVBoxLayout;
            auto* modes = new QHBoxLayout;
            auto* inputs = new QHBoxLayout;
            lines->addLayout(modes);
            lines->addLayout(inputs);
            row->addLayout(lines);
            for (int b = 0; b < 3; ++b)
                modes->addWidget(options_[3][b]);
            modes->addStretch(1);
            // row now points at the second line, so the inputs and the stretch added after the
            // switch go on that line.
            row = inputs;
            captions_.emplace_back(options_[3][0], 26052);
            captions_.emplace_back(options_[3][1], 26053);
            captions_.emplace_back(options_[3][2], 26050);
            row->addWidget(inputs_[2]);
            row->addWidget(options_[4][0]);
            row->addWidget(options_[4][1]);
            captions_.emplace_back(options_[4][0], 26042);
            captions_.emplace_back(options_[4][1], 26043);
            row->addWidget(inputs_[3]);
            labelled(row, inputs_[4], 26054);
            upDown(row, 5);
            break;
        }
        case kBatchRxTone:
            labelled(row, lists_[0], 26055);
            labelled(row, inputs_[5], 26056);
            row->addWidget(toneChecks_[0]);
            captions_.emplace_back(toneChecks_[0], 26044);
            upDown(row, 9);
            break;
        case kBatchTxTone:
            labelled(row, lists_[1], 26055);
            labelled(row, inputs_[6], 26056);
            row->addWidget(toneChecks_[1]);
            row->addWidget(toneChecks_[2]);
            captions_.emplace_back(toneChecks_[1], 26044);
            captions_.emplace_back(toneChecks_[2], 26052);
            upDown(row, 10);
            break;
        case kBatchName:
            row->addWidget(options_[6][0]);
            row->addWidget(options_[6][1]);
            captions_.emplace_back(options_[6][0], 26057);
            captions_.emplace_back(options_[6][1], 26058);
            row->addWidget(inputs_[7]);
            row->addWidget(inputs_[8]);
            labelled(row, inputs_[9], 26059);
            upDown(row, 7);
            break;
        case kBatchIdCode:
            labelled(row, inputs_[10], 26060);
            labelled(row, inputs_[11], 26056);
            upDown(row, 8);
            break;
        default:
            // For attributes from kBatchPower up to kBatchScanSkip, lists_[2] onward are used in
            // order (kBatchPower gets lists_[2]). Later attributes get one flag check box each,
            // which carries its own caption.
            if (i < kBatchScanSkip)
                row->addWidget(lists_[i - kBatchPower + 2]);
            else
                row->addWidget(flags_[i - kBatchScanSkip]);
        }
        row->addStretch(1);
        // The label's object name lets ShowChosenAttributes find it again.
        if (i < kBatchScanSkip) {
            auto* caption = new QLabel;
            caption->setObjectName(QString("Label3_%1").arg(i));
            captions_.emplace_back(caption, 26010 + i);
            grid->addWidget(caption, i, 0);
        }
        grid->addWidget(rows_[i], i, 1);
    }
    auto* inner = new QWidget;
    inner->setLayout(grid);
    // The rows sit in a scroll area, so they still fit when many are shown.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    scroll->setFrameShape(QFrame::NoFrame);
    v->addWidget(scroll, 1);
    return panel;
}

// Places one check box per attribute in columns of seven: attribute i goes to row i % 7 and column
// i / 7, so attribute 9 lands at row 2, column 1. The All and None buttons go on row 7.
QWidget* BatchDialog::MakeSelectionPanel() {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    for (int i = 0; i < kBatchAttributes; ++i) {
        attributeChecks_[i] = new QCheckBox(panel);
        attributeChecks_[i]->setObjectName(QString("Check2_%1").arg(i));
        captions_.emplace_back(attributeChecks_[i], 26010 + i);
        grid->addWidget(attributeChecks_[i], i % 7, i / 7);
        // Each toggle goes through SelectionClicked, so All and None save the setting once for
        // every box they change.
        connect(attributeChecks_[i], &QCheckBox::toggled, this, [this, i](bool on) { SelectionClicked(i, on); });
    }
    auto* all = new QPushButton(panel);
    all->setObjectName("CommandSelAll");
    auto* none = new QPushButton(panel);
    none->setObjectName("CommandSelNone");
    captions_.emplace_back(all, 26045);
    captions_.emplace_back(none, 26046);
    connect(all, &QPushButton::clicked, this, [this] {
        for (QCheckBox* c : attributeChecks_)
            c->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (QCheckBox* c : attributeChecks_)
            c->setChecked(false);
    });
    grid->addWidget(all, 7, 0);
    grid->addWidget(none, 7, 1);
    grid->setRowStretch(8, 1);
    return panel;
}

void BatchDialog::ApplyLanguage() {
    setWindowTitle(Q(s_.GetLangText(26000)));
    // Labels and any QAbstractButton, which covers push, radio and check buttons, get their text;
    // other widgets are skipped.
    for (auto& [w, id] : captions_) {
        const QString text = Q(s_.GetLangText(id));
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(text);
    }
    panelSwitch_->setText(Q(s_.GetLangText(panels_->currentIndex() == 0 ? 26005 : 26006)));
}

void BatchDialog::ShowDefaults() {
    for (int i = 0; i < kBatchAttributes; ++i) {
        // Blocking signals keeps the restore of the saved choice from calling SelectionClicked,
        // which would write the settings back.
        const QSignalBlocker block(attributeChecks_[i]);
        attributeChecks_[i]->setChecked(s_.settings.BatchFunFlags[i] != 0);
    }
    // Both the receive and the transmit starts begin at the band's lowest frequency.
    const QString low = Q(FormatMHz(s_.band().BandLow));
    inputs_[0]->setText(low);
    inputs_[3]->setText(low);
    for (int i : {1, 4, 5, 6, 8, 9, 11})
        inputs_[i]->setText("0");
    inputs_[2]->setText("0.00000");
    inputs_[10]->setText("000");
    rangeBoxes_[0]->setText("1");
    rangeBoxes_[1]->setText("128");
    toneChecks_[2]->setChecked(true);
    // Each group starts on its first button; for group 1 that is all channels, as Request reads
    // it.
    for (int g = 1; g <= 10; ++g)
        options_[g][0]->setChecked(true);
    for (QComboBox* c : lists_)
        c->setCurrentIndex(0);
    // The ID start box is limited to 3 characters when DtmfSignal is nonzero, and to 10 otherwise.
    inputs_[10]->setMaxLength(s_.doc.CodePlug.Features.Dtmf.DtmfSignal != 0 ? 3 : 10);
    inputs_[11]->setMaxLength(10);
    ShowChosenAttributes();
    UpdateEnabling();
}

void BatchDialog::ShowChosenAttributes() {
    for (int i = 0; i < kBatchAttributes; ++i) {
        const bool on = attributeChecks_[i]->isChecked();
        rows_[i]->setVisible(on);
        // Attributes from kBatchScanSkip on have no such label, so findChild returns null and only
        // the row is hidden.
        if (auto* caption = findChild<QLabel*>(QString("Label3_%1").arg(i))) caption->setVisible(on);
    }
}

void BatchDialog::SelectionClicked(int i, bool on) {
    // The choice is stored in the settings at once, before the rows are updated and saved.
    s_.settings.BatchFunFlags[i] = on ? 1 : 0;
    ShowChosenAttributes();
    SaveBatchFunFlags(s_); // a failure to write is ignored
}

// Enables each input only when its mode uses it. For example, checking the same-tone box disables
// the transmit random check and the fixed transmit tone inputs.
void BatchDialog::UpdateEnabling() {
    const bool range = options_[1][1]->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(rangeBoxes_[0]), static_cast<QWidget*>(rangeBoxes_[1]),
                       static_cast<QWidget*>(deleteOutside_)})
        w->setEnabled(range);
    const bool offset = options_[3][1]->isChecked(), start = options_[3][2]->isChecked();
    inputs_[2]->setEnabled(offset);
    options_[4][0]->setEnabled(offset);
    options_[4][1]->setEnabled(offset);
    inputs_[3]->setEnabled(start);
    inputs_[4]->setEnabled(start);
    options_[5][0]->setEnabled(start);
    options_[5][1]->setEnabled(start);
    const bool numbered = options_[6][1]->isChecked();
    inputs_[8]->setEnabled(numbered);
    inputs_[9]->setEnabled(numbered);
    options_[7][0]->setEnabled(numbered);
    options_[7][1]->setEnabled(numbered);
    const bool rxFixed = !toneChecks_[0]->isChecked();
    lists_[0]->setEnabled(rxFixed);
    inputs_[5]->setEnabled(rxFixed);
    options_[9][0]->setEnabled(rxFixed);
    options_[9][1]->setEnabled(rxFixed);
    const bool same = toneChecks_[2]->isChecked();
    toneChecks_[1]->setEnabled(!same);
    // The fixed transmit tone inputs need both the same-tone and the random checks off.
    const bool txFixed = !same && !toneChecks_[1]->isChecked();
    lists_[1]->setEnabled(txFixed);
    inputs_[6]->setEnabled(txFixed);
    options_[10][0]->setEnabled(txFixed);
    options_[10][1]->setEnabled(txFixed);
}

BatchRequest BatchDialog::Request() const {
    // Starts from DefaultBatchRequest, so fields not set here keep those values. Box texts are
    // passed as typed, unparsed.
    BatchRequest r = DefaultBatchRequest(s_);
    for (int i = 0; i < kBatchAttributes; ++i)
        r.Selected[i] = attributeChecks_[i]->isChecked();
    r.AllChannels = options_[1][0]->isChecked();
    r.From = S(rangeBoxes_[0]->text());
    r.To = S(rangeBoxes_[1]->text());
    r.DeleteOutside = deleteOutside_->isChecked();
    r.RxStart = S(inputs_[0]->text());
    r.RxStep = S(inputs_[1]->text());
    r.RxDown = options_[2][1]->isChecked();
    // In group 3, button 1 means offset, button 2 means start, and button 0 falls through to the
    // default mode.
    r.TxMode = options_[3][1]->isChecked()   ? BatchTxMode::Offset
               : options_[3][2]->isChecked() ? BatchTxMode::Start
                                             : BatchTxMode::Default;
    r.TxOffset = S(inputs_[2]->text());
    r.TxMinus = options_[4][1]->isChecked();
    r.TxStart = S(inputs_[3]->text());
    r.TxStep = S(inputs_[4]->text());
    r.TxDown = options_[5][1]->isChecked();
    // max(0, ...) turns the -1 of a list with no selection into 0.
    r.RxToneStart = std::max(0, lists_[0]->currentIndex());
    r.RxToneInterval = S(inputs_[5]->text());
    r.RxToneRandom = toneChecks_[0]->isChecked();
    r.RxToneDown = options_[9][1]->isChecked();
    r.TxToneStart = std::max(0, lists_[1]->currentIndex());
    r.TxToneInterval = S(inputs_[6]->text());
    r.TxToneRandom = toneChecks_[1]->isChecked();
    r.TxToneSame = toneChecks_[2]->isChecked();
    r.TxToneDown = options_[10][1]->isChecked();
    r.NameNumbered = options_[6][1]->isChecked();
    r.NameText = S(inputs_[7]->text());
    r.NameStart = S(inputs_[8]->text());
    r.NameStep = S(inputs_[9]->text());
    r.NameDown = options_[7][1]->isChecked();
    r.IdStart = S(inputs_[10]->text());
    r.IdInterval = S(inputs_[11]->text());
    r.IdDown = options_[8][1]->isChecked();
    // Lists[0..7] come from lists_[2..9]; the auto-dial entry is then replaced just below.
    for (int i = 0; i < 8; ++i)
        r.Lists[i] = std::max(0, lists_[2 + i]->currentIndex());
    // The auto-dial list shows memory numbers: entry 0 is none.
    r.Lists[kBatchAutoDial - kBatchPower] = lists_[8]->currentIndex() <= 0 ? 0 : lists_[8]->currentText().toInt();
    for (int i = 0; i < 7; ++i)
        r.Flags[i] = flags_[i]->isChecked();
    return r;
}

// A box is corrected on leaving it as Apply would correct it.
void BatchDialog::NormaliseBox(int index) {
    BatchRequest r = Request();
    // Every attribute and mode is forced on so that box index is normalised whatever the dialog's
    // choices. Box 2 needs the offset mode, and every other box uses the start mode. Only box
    // index is written back.
    r.Selected.fill(true);
    r.TxMode = index == 2 ? BatchTxMode::Offset : BatchTxMode::Start;
    r.NameNumbered = true;
    NormaliseBatchInputs(s_, r);
    const QString value = Q(BoxTexts(r)[index]);
    if (inputs_[index]->text() != value) inputs_[index]->setText(value);
}

void BatchDialog::Apply() {
    Guarded(s_, "FrmCHBatch_CommandApply_Click", [&] {
        BatchRequest r = Request();
        // The next history change is named with the dialog's title text.
        s_.history.NameNextChange(s_.GetLangText(26000));
        // The random tones are seeded from the clock.
        std::mt19937 generator(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
        // Each call of the source given to ApplyBatch yields a value from 0 up to 1.
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        ApplyBatch(s_, r, [&] { return unit(generator); });
        // The boxes show the values as they were used.
        NormaliseBatchInputs(s_, r);
        const auto used = BoxTexts(r);
        // Only boxes whose text differs are set, which leaves the rest untouched.
        for (int i = 0; i < 12; ++i)
            if (inputs_[i]->text() != Q(used[i])) inputs_[i]->setText(Q(used[i]));
    });
}

} // namespace pz
