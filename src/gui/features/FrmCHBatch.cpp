/*
 * Modal dialog that changes channel attributes in a batch. A stack holds two pages: the values
 * page, with one row of inputs per attribute, and the selection page, whose check boxes choose
 * which rows are shown; CommandFun swaps the pages. Request gathers every widget into a
 * BatchRequest. Apply passes that request with a clock-seeded random source to ApplyBatch, then
 * writes the normalised inputs back into the twelve Text2 boxes. UpdateEnabling enables inputs
 * according to radio and check choices. Selection flags are saved to settings as they change, and
 * captions_ pairs each captioned widget with its language id.
 */
#include "gui/features/FrmCHBatch.h"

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
constexpr int kText2Max[12] = {9, 6, 8, 9, 6, 2, 2, 5, 5, 5, 10, 10};
// Which characters a Text2 box accepts.
enum class Keys { Decimal, Digits, Letters };
constexpr Keys kText2Keys[12] = {Keys::Decimal, Keys::Decimal, Keys::Decimal, Keys::Decimal,
                                 Keys::Decimal, Keys::Digits,  Keys::Digits,  Keys::Letters,
                                 Keys::Digits,  Keys::Digits,  Keys::Digits,  Keys::Digits};

// Decimal takes digits and '.', Digits takes digits only, and Letters takes digits and ASCII
// letters. For example, 'k' is dropped under Decimal but kept under Letters.
std::optional<char> KeyRule(Keys keys, char c) {
    const bool digit = c >= '0' && c <= '9';
    switch (keys) {
    case Keys::Decimal:
        return digit || c == '.' ? std::optional<char>(c) : std::nullopt;
    case Keys::Digits:
        return digit ? std::optional<char>(c) : std::nullopt;
    default:
        return digit || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? std::optional<char>(c) : std::nullopt;
    }
}

// What the twelve input boxes Text2(0..11) hold of a request.
std::array<std::string, 12> BoxTexts(const BatchRequest& r) {
    // Order matches the Text2 index, so BoxTexts(r)[i] is what box i should show.
    return {r.RxStart,        r.RxStep,   r.TxOffset,  r.TxStart,  r.TxStep,  r.RxToneInterval,
            r.TxToneInterval, r.NameText, r.NameStart, r.NameStep, r.IdStart, r.IdInterval};
}

// Option groups by their number (Option1..Option10): how many buttons each has.
constexpr int kOptionButtons[11] = {0, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2};

} // namespace

FrmCHBatch::FrmCHBatch(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("FrmCHBatch");
    setModal(true);
    // Group numbers run 1–10 with index 0 unused; group 3 has three buttons. Each group gets its
    // own QButtonGroup, so its buttons are exclusive.
    for (int g = 1; g <= 10; ++g) {
        auto* group = new QButtonGroup(this);
        for (int b = 0; b < kOptionButtons[g]; ++b) {
            options_[g][b] = new QRadioButton(this);
            options_[g][b]->setObjectName(QString("Option%1_%2").arg(g).arg(b));
            group->addButton(options_[g][b]);
            connect(options_[g][b], &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
        }
    }
    // Box i takes its maximum length and key rule from the tables above, and leaving it runs
    // NormaliseBox.
    for (int i = 0; i < 12; ++i) {
        text2_[i] = new QLineEdit(this);
        text2_[i]->setObjectName(QString("Text2_%1").arg(i));
        text2_[i]->setMaxLength(kText2Max[i]);
        text2_[i]->setContextMenuPolicy(Qt::NoContextMenu);
        const Keys keys = kText2Keys[i];
        FilterTyping(text2_[i], [keys](char c) { return KeyRule(keys, c); });
        connect(text2_[i], &QLineEdit::editingFinished, this, [this, i] { NormaliseBox(i); });
        // Each box as wide as what it holds.
        text2_[i]->setFixedWidth(text2_[i]->fontMetrics().horizontalAdvance(QString(kText2Max[i] + 1, '0')) + 12);
    }
    // Boxes 1 and 4 are the Rx and Tx steps. Typing 1500 turns into "1000"; setText does not fire
    // textEdited again.
    for (int i : {1, 4})
        connect(text2_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            // A step above 1000 kHz becomes 1000 while it is typed.
            if (auto v = ParseNumber(S(t)); v && *v > 1000) text2_[i]->setText("1000");
        });
    // The channel range boxes take up to three digits, and RangeBoxValue corrects each edit as it
    // is typed.
    for (int i = 0; i < 2; ++i) {
        text1_[i] = new QLineEdit(this);
        text1_[i]->setObjectName(QString("Text1_%1").arg(i));
        text1_[i]->setMaxLength(3);
        text1_[i]->setFixedWidth(48);
        FilterTyping(text1_[i], [](char c) { return KeyRule(Keys::Digits, c); });
        connect(text1_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            const QString corrected = Q(RangeBoxValue(S(t)));
            if (corrected != t) text1_[i]->setText(corrected);
        });
    }
    // combo1_ 0–1 are the Rx/Tx tones, 2–7 the fixed lists, 8 the auto-dial memory and 9 a
    // two-entry list.
    for (int i = 0; i < 10; ++i) {
        combo1_[i] = new QComboBox(this);
        combo1_[i]->setObjectName(QString("Combo1_%1").arg(i));
    }
    for (int i = 0; i < 3; ++i) {
        // check3_ 0 is Rx random, 1 is Tx random and 2 is Tx same as Rx, as Request reads them.
        check3_[i] = new QCheckBox(this);
        check3_[i]->setObjectName(QString("Check3_%1").arg(i));
        connect(check3_[i], &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    }
    for (int i = 0; i < 7; ++i) {
        check1_[i] = new QCheckBox(this);
        check1_[i]->setObjectName(QString("Check1_%1").arg(i));
        // Captions 26024–26030.
        captions_.emplace_back(check1_[i], 26024 + i);
    }
    check4_ = new QCheckBox(this);
    check4_->setObjectName("Check4");

    // The panels are built after the widgets because they only lay out widgets made above. Page 0
    // is the values page and page 1 the selection page.
    panels_ = new QStackedWidget(this);
    panels_->addWidget(MakeValuesPanel());
    panels_->addWidget(MakeSelectionPanel());
    fun_ = new QPushButton(this);
    fun_->setObjectName("CommandFun");
    connect(fun_, &QPushButton::clicked, this, [this] {
        // Swaps pages 0 and 1. The button reads 26005 on the values page and 26006 on the
        // selection page.
        panels_->setCurrentIndex(1 - panels_->currentIndex());
        fun_->setText(Q(s_.GetLangText(panels_->currentIndex() == 0 ? 26005 : 26006)));
    });
    auto* apply = new QPushButton(this);
    apply->setObjectName("CommandApply");
    captions_.emplace_back(apply, 26007);
    connect(apply, &QPushButton::clicked, this, &FrmCHBatch::CommandApply_Click);
    auto* close = new QPushButton(this);
    close->setObjectName("CommandClose");
    captions_.emplace_back(close, 26008);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fun_);
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels_, 1);
    layout->addLayout(buttons);

    // The lists.
    const ListBox tones = MakeToneBox(s_.GetLangText(15030));
    // Both tone lists hold the same items.
    for (int i : {0, 1})
        for (const auto& t : tones.Items)
            combo1_[i]->addItem(Q(t));
    // Each inner list fills combo1_[2+i] in order.
    const std::vector<std::vector<int>> lists = {{15044, 15045, 15046},        {15030, 15043},
                                                 {15030, 15037, 15038, 15039}, {15040, 15041, 15042},
                                                 {15030, 15031, 15032, 15033}, {15034, 15035}};
    for (int i = 0; i < 6; ++i)
        for (int id : lists[i])
            combo1_[2 + i]->addItem(Q(s_.GetLangText(id)));
    for (const auto& t : AutoDialMemPicker(s_))
        combo1_[8]->addItem(Q(t));
    for (int id : {15050, 15051})
        combo1_[9]->addItem(Q(s_.GetLangText(id)));

    // Captions come first, then SetShowData fills in defaults, visibility and enabling.
    ChangShowByLanguage();
    SetShowData();
    EnterMovesOn(this);
    // At least Twips(16000) wide and Twips(9000) high.
    resize(std::max(sizeHint().width(), Twips(16000)), std::max(sizeHint().height(), Twips(9000)));
}

// group runs 1–10 and i must be below that group's button count.
QRadioButton* FrmCHBatch::Option(int group, int i) const {
    return options_[group][i];
}

QWidget* FrmCHBatch::MakeValuesPanel() {
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    auto* range = new QHBoxLayout;
    auto* rangeLabel = new QLabel;
    captions_.emplace_back(rangeLabel, 26001);
    range->addWidget(rangeLabel);
    range->addWidget(options_[1][0]);
    range->addWidget(options_[1][1]);
    range->addWidget(text1_[0]);
    auto* toLabel = new QLabel;
    captions_.emplace_back(toLabel, 26004);
    range->addWidget(toLabel);
    range->addWidget(text1_[1]);
    range->addWidget(check4_);
    range->addStretch(1);
    captions_.emplace_back(options_[1][0], 26002);
    captions_.emplace_back(options_[1][1], 26003);
    captions_.emplace_back(check4_, 26099);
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
    // Button 0 is captioned 26040 and button 1 26041; Request reads button 1 as the down
    // direction.
    auto upDown = [&](QHBoxLayout* row, int group) {
        row->addWidget(options_[group][0]);
        row->addWidget(options_[group][1]);
        captions_.emplace_back(options_[group][0], 26040);
        captions_.emplace_back(options_[group][1], 26041);
    };
    // One widget per attribute, so ShowBatchFun can hide a whole row.
    for (int i = 0; i < kBatchAttributes; ++i) {
        rows_[i] = new QWidget;
        auto* row = new QHBoxLayout(rows_[i]);
        row->setContentsMargins(0, 0, 0, 0);
        switch (i) {
        case kBatchRx:
            labelled(row, text2_[0], 26050);
            labelled(row, text2_[1], 26051);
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
            // row is repointed to the second line, so the rest of this case and the trailing
            // stretch go under the mode buttons.
            row = inputs;
            captions_.emplace_back(options_[3][0], 26052);
            captions_.emplace_back(options_[3][1], 26053);
            captions_.emplace_back(options_[3][2], 26050);
            row->addWidget(text2_[2]);
            row->addWidget(options_[4][0]);
            row->addWidget(options_[4][1]);
            captions_.emplace_back(options_[4][0], 26042);
            captions_.emplace_back(options_[4][1], 26043);
            row->addWidget(text2_[3]);
            labelled(row, text2_[4], 26054);
            upDown(row, 5);
            break;
        }
        case kBatchRxTone:
            labelled(row, combo1_[0], 26055);
            labelled(row, text2_[5], 26056);
            row->addWidget(check3_[0]);
            captions_.emplace_back(check3_[0], 26044);
            upDown(row, 9);
            break;
        case kBatchTxTone:
            labelled(row, combo1_[1], 26055);
            labelled(row, text2_[6], 26056);
            row->addWidget(check3_[1]);
            row->addWidget(check3_[2]);
            captions_.emplace_back(check3_[1], 26044);
            captions_.emplace_back(check3_[2], 26052);
            upDown(row, 10);
            break;
        case kBatchName:
            row->addWidget(options_[6][0]);
            row->addWidget(options_[6][1]);
            captions_.emplace_back(options_[6][0], 26057);
            captions_.emplace_back(options_[6][1], 26058);
            row->addWidget(text2_[7]);
            row->addWidget(text2_[8]);
            labelled(row, text2_[9], 26059);
            upDown(row, 7);
            break;
        case kBatchIdCode:
            labelled(row, text2_[10], 26060);
            labelled(row, text2_[11], 26056);
            upDown(row, 8);
            break;
        // Attributes from kBatchPower up to below kBatchScanSkip use combo1_ starting at 2
        // (kBatchPower uses combo1_[2]); the rest use check1_ starting at 0.
        default:
            if (i < kBatchScanSkip)
                row->addWidget(combo1_[i - kBatchPower + 2]);
            else
                row->addWidget(check1_[i - kBatchScanSkip]);
        }
        row->addStretch(1);
        // Only combo-based and input-based rows get a caption label. Its Label3_i name is how
        // ShowBatchFun finds it.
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
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    scroll->setFrameShape(QFrame::NoFrame);
    v->addWidget(scroll, 1);
    return panel;
}

QWidget* FrmCHBatch::MakeSelectionPanel() {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    for (int i = 0; i < kBatchAttributes; ++i) {
        check2_[i] = new QCheckBox(panel);
        check2_[i]->setObjectName(QString("Check2_%1").arg(i));
        captions_.emplace_back(check2_[i], 26010 + i);
        // Columns of seven: i=9 goes to row 2, column 1.
        grid->addWidget(check2_[i], i % 7, i / 7);
        // toggled also fires for All and None, so each of those changes is saved.
        connect(check2_[i], &QCheckBox::toggled, this, [this, i](bool on) { SelectionClicked(i, on); });
    }
    auto* all = new QPushButton(panel);
    all->setObjectName("CommandSelAll");
    auto* none = new QPushButton(panel);
    none->setObjectName("CommandSelNone");
    captions_.emplace_back(all, 26045);
    captions_.emplace_back(none, 26046);
    connect(all, &QPushButton::clicked, this, [this] {
        for (QCheckBox* c : check2_)
            c->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (QCheckBox* c : check2_)
            c->setChecked(false);
    });
    grid->addWidget(all, 7, 0);
    grid->addWidget(none, 7, 1);
    // The stretch row below the buttons keeps everything at the top.
    grid->setRowStretch(8, 1);
    return panel;
}

void FrmCHBatch::ChangShowByLanguage() {
    setWindowTitle(Q(s_.GetLangText(26000)));
    // Labels and buttons take the text; any other widget type is skipped.
    for (auto& [w, id] : captions_) {
        const QString text = Q(s_.GetLangText(id));
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(text);
    }
    fun_->setText(Q(s_.GetLangText(panels_->currentIndex() == 0 ? 26005 : 26006)));
}

void FrmCHBatch::SetShowData() {
    for (int i = 0; i < kBatchAttributes; ++i) {
        // Signals are blocked so restoring the saved flags does not save them again through
        // SelectionClicked.
        const QSignalBlocker block(check2_[i]);
        check2_[i]->setChecked(s_.settings.BatchFunFlags[i] != 0);
    }
    // Rx and Tx start both default to the band's low edge.
    const QString low = Q(FormatMHz(s_.band().BandLow));
    text2_[0]->setText(low);
    text2_[3]->setText(low);
    for (int i : {1, 4, 5, 6, 8, 9, 11})
        text2_[i]->setText("0");
    text2_[2]->setText("0.00000");
    text2_[10]->setText("000");
    text1_[0]->setText("1");
    text1_[1]->setText("128");
    check3_[2]->setChecked(true);
    // Every group starts on its first button, which also means all channels and the default Tx
    // mode.
    for (int g = 1; g <= 10; ++g)
        options_[g][0]->setChecked(true);
    for (QComboBox* c : combo1_)
        c->setCurrentIndex(0);
    // The ID start box takes 3 characters when DtmfSignal is nonzero, otherwise 10.
    text2_[10]->setMaxLength(s_.doc.CodePlug.Features.Dtmf.DtmfSignal != 0 ? 3 : 10);
    text2_[11]->setMaxLength(10);
    ShowBatchFun();
    UpdateEnabling();
}

void FrmCHBatch::ShowBatchFun() {
    for (int i = 0; i < kBatchAttributes; ++i) {
        const bool on = check2_[i]->isChecked();
        rows_[i]->setVisible(on);
        // Attributes from kBatchScanSkip on have no label, so findChild finds none.
        if (auto* caption = findChild<QLabel*>(QString("Label3_%1").arg(i))) caption->setVisible(on);
    }
}

void FrmCHBatch::SelectionClicked(int i, bool on) {
    // The flag is set first so ShowBatchFun sees it, and then it is saved.
    s_.settings.BatchFunFlags[i] = on ? 1 : 0;
    ShowBatchFun();
    SaveBatchFunFlags(s_); // a failure to write is ignored
}

void FrmCHBatch::UpdateEnabling() {
    // The range inputs are used only when the second range option is chosen.
    const bool range = options_[1][1]->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(text1_[0]), static_cast<QWidget*>(text1_[1]), static_cast<QWidget*>(check4_)})
        w->setEnabled(range);
    // Offset mode enables the offset and its sign; start mode enables the Tx start, step and
    // direction.
    const bool offset = options_[3][1]->isChecked(), start = options_[3][2]->isChecked();
    text2_[2]->setEnabled(offset);
    options_[4][0]->setEnabled(offset);
    options_[4][1]->setEnabled(offset);
    text2_[3]->setEnabled(start);
    text2_[4]->setEnabled(start);
    options_[5][0]->setEnabled(start);
    options_[5][1]->setEnabled(start);
    // Numbered names enable the number start, step and direction.
    const bool numbered = options_[6][1]->isChecked();
    text2_[8]->setEnabled(numbered);
    text2_[9]->setEnabled(numbered);
    options_[7][0]->setEnabled(numbered);
    options_[7][1]->setEnabled(numbered);
    // A random Rx tone disables the fixed tone, interval and direction.
    const bool rxFixed = !check3_[0]->isChecked();
    combo1_[0]->setEnabled(rxFixed);
    text2_[5]->setEnabled(rxFixed);
    options_[9][0]->setEnabled(rxFixed);
    options_[9][1]->setEnabled(rxFixed);
    const bool same = check3_[2]->isChecked();
    check3_[1]->setEnabled(!same);
    // A fixed Tx tone needs neither same-as-Rx nor random; same-as-Rx also disables the random
    // box.
    const bool txFixed = !same && !check3_[1]->isChecked();
    combo1_[1]->setEnabled(txFixed);
    text2_[6]->setEnabled(txFixed);
    options_[10][0]->setEnabled(txFixed);
    options_[10][1]->setEnabled(txFixed);
}

BatchRequest FrmCHBatch::Request() const {
    // Starts from the session defaults, and every field below is overwritten from the widgets.
    BatchRequest r = DefaultBatchRequest(s_);
    for (int i = 0; i < kBatchAttributes; ++i)
        r.Selected[i] = check2_[i]->isChecked();
    r.AllChannels = options_[1][0]->isChecked();
    r.From = S(text1_[0]->text());
    r.To = S(text1_[1]->text());
    r.DeleteOutside = check4_->isChecked();
    r.RxStart = S(text2_[0]->text());
    r.RxStep = S(text2_[1]->text());
    r.RxDown = options_[2][1]->isChecked();
    r.TxMode = options_[3][1]->isChecked()   ? BatchTxMode::Offset
               : options_[3][2]->isChecked() ? BatchTxMode::Start
                                             : BatchTxMode::Default;
    r.TxOffset = S(text2_[2]->text());
    r.TxMinus = options_[4][1]->isChecked();
    r.TxStart = S(text2_[3]->text());
    r.TxStep = S(text2_[4]->text());
    r.TxDown = options_[5][1]->isChecked();
    // currentIndex is -1 on an empty list, so it is clamped to 0.
    r.RxToneStart = std::max(0, combo1_[0]->currentIndex());
    r.RxToneInterval = S(text2_[5]->text());
    r.RxToneRandom = check3_[0]->isChecked();
    r.RxToneDown = options_[9][1]->isChecked();
    r.TxToneStart = std::max(0, combo1_[1]->currentIndex());
    r.TxToneInterval = S(text2_[6]->text());
    r.TxToneRandom = check3_[1]->isChecked();
    r.TxToneSame = check3_[2]->isChecked();
    r.TxToneDown = options_[10][1]->isChecked();
    r.NameNumbered = options_[6][1]->isChecked();
    r.NameText = S(text2_[7]->text());
    r.NameStart = S(text2_[8]->text());
    r.NameStep = S(text2_[9]->text());
    r.NameDown = options_[7][1]->isChecked();
    r.IdStart = S(text2_[10]->text());
    r.IdInterval = S(text2_[11]->text());
    r.IdDown = options_[8][1]->isChecked();
    // combo1_[2..9] fill Lists[0..7]; the auto-dial entry is then replaced below.
    for (int i = 0; i < 8; ++i)
        r.Lists[i] = std::max(0, combo1_[2 + i]->currentIndex());
    // The auto-dial list shows memory numbers: entry 0 is none.
    r.Lists[kBatchAutoDial - kBatchPower] = combo1_[8]->currentIndex() <= 0 ? 0 : combo1_[8]->currentText().toInt();
    for (int i = 0; i < 7; ++i)
        r.Flags[i] = check1_[i]->isChecked();
    return r;
}

// A box is corrected on leaving it as Apply would correct it.
void FrmCHBatch::NormaliseBox(int index) {
    // Selecting every attribute and forcing the Tx mode and numbering makes normalisation cover
    // this box's field, whatever the current choices.
    BatchRequest r = Request();
    r.Selected.fill(true);
    // Box 2 is the offset, so it needs offset mode; every other box is normalised under start
    // mode.
    r.TxMode = index == 2 ? BatchTxMode::Offset : BatchTxMode::Start;
    r.NameNumbered = true;
    NormaliseBatchInputs(s_, r);
    const QString value = Q(BoxTexts(r)[index]);
    // Written only when it differs, so an unchanged box keeps its cursor.
    if (text2_[index]->text() != value) text2_[index]->setText(value);
}

void FrmCHBatch::CommandApply_Click() {
    Guarded(s_, "FrmCHBatch_CommandApply_Click", [&] {
        BatchRequest r = Request();
        // Gives the undo step the dialog's title.
        s_.history.NameNextChange(s_.GetLangText(26000));
        // The random tones are seeded from the clock.
        std::mt19937 generator(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // ApplyBatch draws random numbers by calling the lambda, which returns values in [0, 1).
        ApplyBatch(s_, r, [&] { return unit(generator); });
        // The boxes show the values as they were used.
        NormaliseBatchInputs(s_, r);
        const auto used = BoxTexts(r);
        for (int i = 0; i < 12; ++i)
            if (text2_[i]->text() != Q(used[i])) text2_[i]->setText(Q(used[i]));
    });
}

} // namespace pz
