/*
 * Shows every setting of one channel (memories 1–128 plus a VFO item, which is channel 129 because
 * ShownChannel adds one to the selector index) and writes each change into the document through
 * SetChannelCell as soon as it is committed. Text boxes only mark themselves dirty while typing
 * and are stored on Enter, on focus loss and when the dialog closes, finishes or hides. Drop-downs
 * and check boxes store on activation, but only while storeChanges_ is set, so LoadChannel's own
 * filling of the controls never writes back. Every Store reloads the form from the document, and a
 * change-notifier subscription reloads it when other code changes the shown channel or all
 * channels.
 */
#include "gui/channels/ChannelEditDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "channels/ChannelFields.h"
#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codec/Frequency.h"
#include "codec/GbkText.h"
#include "codec/TextHelpers.h"
#include "gui/app/MainWindow.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/platform/QtSupport.h"

namespace pz {

namespace {

// The fields of the ten drop-downs and the seven check boxes.
const ChannelField& ComboField(int i) {
    // Dereferenced without a check; every caller passes an index of lists_ (0–9), which
    // FieldByDialogIndex maps to the field shown by that drop-down.
    return *FieldByDialogIndex(FieldKind::List, i);
}
const ChannelField& CheckField(int i) {
    return *FieldByDialogIndex(FieldKind::Check, i);
}

// Both the main Return key and the keypad Enter key count as Enter.
bool IsEnter(QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// Controls are built first with empty captions; the Guarded load block at the end sets their
// language texts and fills them from the document, so it must run after every widget exists.
ChannelEditDialog::ChannelEditDialog(Session& s, MainWindow& main) : QDialog(&main), s_(s), main_(main) {
    setObjectName("ChannelEditDialog");
    // Non-modal: the grid stays usable beside the dialog, and its cursor moves reach the dialog
    // through LoadChannel(true).
    setModal(false);
    auto* grid = new QGridLayout;
    // Each label is recorded with its text id, and ApplyCaptions sets all the texts later in the
    // current language.
    auto label = [&](int id) {
        auto* l = new QLabel;
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels_.emplace_back(l, id);
        return l;
    };
    selector_ = new QComboBox;
    selector_->setObjectName("Combo1");
    // Indices 0–127 are memories 1–128; the VFO item added after them sits at index 128, so
    // ShownChannel reports 129 for it.
    for (int n = 1; n <= 128; ++n)
        selector_->addItem(QString::number(n));
    selector_->addItem("VFO");
    grid->addWidget(label(15001), 0, 0);
    grid->addWidget(selector_, 0, 1);

    receiveBox_ = new QLineEdit;
    receiveBox_->setObjectName("Text1");
    transmitBox_ = new QLineEdit;
    transmitBox_->setObjectName("Text2");
    grid->addWidget(label(15002), 1, 0);
    grid->addWidget(receiveBox_, 1, 1);
    // txLabel_ also goes into labels_ with the id chosen here; ApplyCaptions sets it again from
    // the current habit afterwards, so that later text is the one shown.
    txLabel_ = label(s_.habits.UseOffsetFre ? 15100 : 15003);
    grid->addWidget(txLabel_, 2, 0);
    grid->addWidget(transmitBox_, 2, 1);
    auto* names = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        nameBoxes_[i] = new QLineEdit;
        nameBoxes_[i]->setObjectName(QString("Text3_%1").arg(i));
        // One character per box; the five boxes together make the five-character channel name that
        // StoreName assembles.
        nameBoxes_[i]->setMaxLength(1);
        nameBoxes_[i]->setFixedWidth(24);
        names->addWidget(nameBoxes_[i]);
    }
    names->addStretch(1);
    grid->addWidget(label(15004), 3, 0);
    grid->addLayout(names, 3, 1);
    idCodeBox_ = new QLineEdit;
    idCodeBox_->setObjectName("Text4");
    grid->addWidget(label(15021), 4, 0);
    grid->addWidget(idCodeBox_, 4, 1);
    for (QLineEdit* t : {receiveBox_, transmitBox_, idCodeBox_, nameBoxes_[0], nameBoxes_[1], nameBoxes_[2],
                         nameBoxes_[3], nameBoxes_[4]}) {
        t->setContextMenuPolicy(Qt::NoContextMenu);
        t->setDragEnabled(false);
        t->setAcceptDrops(false);
        // The filter handles Enter, the blocked clipboard shortcuts, per-key character checks and
        // the focus events that store pending edits.
        t->installEventFilter(this);
    }
    // What cannot be typed cannot be pasted either.
    auto keep = [](bool ok, char c) { return ok ? std::optional<char>(c) : std::nullopt; };
    // keep turns a yes/no character test into the optional form FilterTyping expects: the
    // character itself, or nothing to drop it.
    FilterTyping(receiveBox_, [keep](char c) { return keep(AcceptFrequencyChar(c, false), c); });
    offsetShown_ = s_.habits.UseOffsetFre;
    // offsetShown_ is read at each character, so after ShowTransmitAs switches the display the
    // accepted characters change without reinstalling the filter.
    FilterTyping(transmitBox_, [this, keep](char c) { return keep(AcceptFrequencyChar(c, offsetShown_), c); });
    FilterTyping(idCodeBox_, [keep](char c) { return keep(AcceptDigitChar(c), c); });
    FilterTypingRow({nameBoxes_, nameBoxes_ + 5}, AcceptNameChar);
    // textEdited fires only for user edits, not for setText, so LoadChannel filling the boxes
    // never marks them dirty.
    connect(receiveBox_, &QLineEdit::textEdited, this, [this] { dirty_[0] = true; });
    connect(transmitBox_, &QLineEdit::textEdited, this, [this] { dirty_[1] = true; });
    connect(idCodeBox_, &QLineEdit::textEdited, this, [this] { dirty_[3] = true; });
    for (int i = 0; i < 5; ++i)
        connect(nameBoxes_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            dirty_[2] = true;
            if (!t.isEmpty() && i < 4)
                nameBoxes_[i + 1]->setFocus();
            else if (!t.isEmpty())
                StoreName();
        });

    for (int i = 0; i < 10; ++i) {
        lists_[i] = new QComboBox;
        lists_[i]->setObjectName(QString("Combo2_%1").arg(i));
        lists_[i]->installEventFilter(this);
        lists_[i]->setMinimumWidth(Twips(2100));
        connect(lists_[i], &QComboBox::activated, this, [this, i] { ComboChosen(i); });
        // Lists 0–4 fill rows 5–9 of columns 0–1 and lists 5–9 the same rows of columns 2–3, each
        // beside its field's label.
        grid->addWidget(label(ComboField(i).DialogLabelId), i % 5 + 5, i < 5 ? 0 : 2);
        grid->addWidget(lists_[i], i % 5 + 5, i < 5 ? 1 : 3);
    }
    auto* checks = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        checks_[i] = new QCheckBox;
        checks_[i]->setObjectName(QString("Check1_%1").arg(i));
        checks_[i]->installEventFilter(this);
        // Four check boxes per row: 0–3 on the first row, 4–6 on the second.
        checks->addWidget(checks_[i], i / 4, i % 4);
        connect(checks_[i], &QCheckBox::clicked, this, [this, i](bool on) {
            // Stores "1" or "0" under the field's code; nothing is stored while LoadChannel is
            // filling the form.
            if (storeChanges_) Store(CheckField(i).Code, on ? "1" : "0");
        });
    }
    // LoadChannel(false) makes the grid's current row follow the chosen channel.
    connect(selector_, &QComboBox::activated, this, [this] { LoadChannel(false); });

    auto* close = new QPushButton;
    close->setObjectName("CommandClose");
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* help = new QPushButton;
    help->setObjectName("CommandHelp");
    // The help button is laid out but kept hidden; SetCloseHelpCaptions still gives it a caption.
    help->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(checks);
    layout->addLayout(buttons);

    // The busy-lock master list is read once here; ShowBusyLockBox later shows only a leading part
    // of it. LoadChannel(true) opens the dialog on the grid's current row.
    Guarded(s_, "FrmCHInfoEdit_Form_Load", [&] {
        busyMaster_ = BusyLockMasterList(s_);
        ApplyCaptions();
        LoadChannel(true);
    });
    // Kept in changes_ until closeEvent or done resets it; reloads only when the shown channel,
    // all channels, the ID code length, the DTMF memories or the whole document change.
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        switch (e.What) {
        case Change::Channel:
            if (e.Number == ShownChannel()) LoadChannel(false);
            break;
        case Change::AllChannels:
        case Change::IdCodeLength:
        case Change::DtmfMemories:
        case Change::DocumentReplaced:
            LoadChannel(false);
            break;
        default:
            break;
        }
    });
}

ChannelEditDialog::~ChannelEditDialog() = default;

void ChannelEditDialog::ApplyCaptions() {
    setWindowTitle(Q(s_.GetLangText(15000)));
    for (auto& [l, id] : labels_)
        l->setText(Q(s_.GetLangText(id)));
    // Set again after the loop because labels_ keeps the id that was chosen at construction, while
    // the offset habit may have changed since.
    txLabel_->setText(Q(s_.GetLangText(s_.habits.UseOffsetFre ? 15100 : 15003)));

    for (int i = 0; i < 7; ++i)
        checks_[i]->setText(Q(s_.GetLangText(CheckField(i).DialogLabelId)));
    SetCloseHelpCaptions(s_, this);
}

int ChannelEditDialog::ShownChannel() const {
    return selector_->currentIndex() + 1;
}

void ChannelEditDialog::FillCombo(QComboBox* box, const ListBox& list, int storedIndex) {
    box->clear();
    for (const auto& item : list.Items)
        box->addItem(Q(item));
    // Cleared to -1 first, so a stored value whose text is not in the list leaves the box showing
    // no item rather than the first one.
    box->setCurrentIndex(-1);
    std::string text = ListTextOf(list, storedIndex);
    int index = box->findText(Q(text));
    box->setCurrentIndex(index);
}

// Shows the first choices.Entries items of the master list, capped by its size (for example 3
// entries of a 5-item master list show three items), and selects choices.Selected.
void ChannelEditDialog::ShowBusyLockBox(int number) {
    const BusyLockChoices choices = SyncBusyLock(s_, number, true);
    QComboBox* box = lists_[6];
    box->clear();
    for (int i = 0; i < choices.Entries && i < busyMaster_.Count(); ++i)
        box->addItem(Q(busyMaster_.Items[i]));
    box->setCurrentIndex(choices.Selected);
}

// Used when the shown number has no channel record; the selector and receive box stay enabled.
void ChannelEditDialog::SetEmptyForm() {
    receiveBox_->clear();
    transmitBox_->clear();
    transmitBox_->setEnabled(false);
    for (QLineEdit* n : nameBoxes_) {
        n->clear();
        n->setEnabled(false);
    }
    idCodeBox_->clear();
    idCodeBox_->setEnabled(false);
    for (QComboBox* c : lists_) {
        c->clear();
        // A single blank item stands in the disabled lists; ComboChosen ignores it if chosen.
        c->addItem(" ");
        c->setCurrentIndex(0);
        c->setEnabled(false);
    }
    for (QCheckBox* c : checks_) {
        c->setChecked(false);
        c->setEnabled(false);
    }
}

void ChannelEditDialog::LoadChannel(bool gridChange) {
    Guarded(s_, "FrmCHInfoEdit_SetGridEditData", [&] {
        ChannelGrid* grid = main_.ChannelWindow();
        if (gridChange) {
            // Without a grid window the row is the dialog's own channel, so the selector stays
            // put; the row is clamped into 1..kVfoNumber before it becomes an index.
            int row = grid ? grid->CurrentCell().Row : ShownChannel();
            selector_->setCurrentIndex(std::clamp(row, 1, kVfoNumber) - 1);
        } else if (grid) {
            grid->SetCurrentCellRow(ShownChannel());
        }
        const int number = ShownChannel();
        // Anything typed but not yet stored is discarded by the reload.
        dirty_[0] = dirty_[1] = dirty_[2] = dirty_[3] = false;
        const auto& plug = s_.doc.CodePlug;
        const int slot = FindChannel(plug, number);
        // Every control below is set by code; storeChanges_ stays off until the form is filled, on
        // both the empty and the filled exit.
        storeChanges_ = false;
        if (slot < 0) {
            SetEmptyForm();
            storeChanges_ = true;
            return;
        }
        const ChannelRecord ch = plug.Channels[slot];
        receiveBox_->setText(Q(StoredFreToText(s_.band(), FieldValue(ch.RxFreq), nullptr)));
        offsetShown_ = s_.habits.UseOffsetFre;
        transmitBox_->setText(Q(TxFreText(s_.band(), FieldValue(ch.RxFreq), FieldValue(ch.TxOffset), ch.TxOffsetDir,
                                          s_.habits.UseOffsetFre, nullptr)));
        transmitBox_->setEnabled(true);
        // A character a box, a name in the radio's own code page too.
        const QString name = Q(GbkShown(FieldValue(ch.Name)));
        for (int i = 0; i < 5; ++i) {
            // Names belong only to memories 1–128: for the VFO the boxes are disabled and empty;
            // mid gives an empty string past the name's end.
            const bool memory = number <= 128;
            nameBoxes_[i]->setEnabled(memory);
            nameBoxes_[i]->setText(memory ? name.mid(i, 1) : QString());
        }
        for (int i = 0; i < 10; ++i)
            lists_[i]->setEnabled(true);
        // Every list but the busy lock's and the auto-dial picker is the field's own.
        for (int i = 0; i < 10; ++i)
            if (i != 6 && i != 8) FillCombo(lists_[i], EditListFor(s_, i), ch.*(ComboField(i).Member));
        // Lists 6 (busy lock) and 8 (auto dial) are filled apart from the rest.
        ListBox autoDial;
        autoDial.Items = AutoDialMemPicker(s_);
        lists_[8]->clear();
        for (const auto& item : autoDial.Items)
            lists_[8]->addItem(Q(item));
        // Item 0 of the picker stands for no memory: a stored 0, or a number the picker lacks,
        // selects it.
        int dial = lists_[8]->findText(QString::number(ch.AutoDialMem));
        lists_[8]->setCurrentIndex(ch.AutoDialMem == 0 || dial < 0 ? 0 : dial);
        ShowBusyLockBox(number);
        for (int i = 0; i < 7; ++i) {
            // Check box 0 is disabled for the VFO; the others stay enabled.
            checks_[i]->setEnabled(i != 0 || number <= 128);
            checks_[i]->setChecked(CheckFromFlag(ch.*(CheckField(i).Member)) == 1);
        }
        idCodeBox_->setText(Q(FieldValue(ch.IdCode)));
        // Length limit comes from the record, but is never below 1.
        idCodeBox_->setMaxLength(std::max<int>(1, ch.IdCodeMaxLen));
        idCodeBox_->setEnabled(true);
        // Index 0 of list 7 enables check 4 and disables check 3; any other index does the
        // reverse.
        const bool reverseMode = lists_[7]->currentIndex() == 0;
        checks_[4]->setEnabled(reverseMode);
        checks_[3]->setEnabled(!reverseMode);
        storeChanges_ = true;
    });
}

void ChannelEditDialog::ShowTransmitAs(bool showOffset) {
    Guarded(s_, "FrmCHInfoEdit_ReShowEditTxFre", [&] {
        txLabel_->setText(Q(s_.GetLangText(showOffset ? 15100 : 15003)));
        // Updated before the text is converted, so the transmit key filter already checks the new
        // form.
        offsetShown_ = showOffset;
        transmitBox_->setText(Q(ConvertTxText(S(receiveBox_->text()), S(transmitBox_->text()), showOffset)));
    });
}

void ChannelEditDialog::Store(int code, const std::string& value) {
    Guarded(s_, "FrmCHInfoEdit_Store", [&] {
        // The name column is stored to the grid's current row when a grid is open; every other
        // field goes to the dialog's shown channel.
        const int number = code == kColName
                               ? (main_.ChannelWindow() ? main_.ChannelWindow()->CurrentCell().Row : ShownChannel())
                               : ShownChannel();
        // Names the undo step after the row the change is made to.
        s_.history.NameNextChange(s_.GetLangText(10222) + " " + GridRowTitle(number));
        SetChannelCell(s_, number, code, value);
        LoadChannel(false);
    });
}

void ChannelEditDialog::StoreReceive() {
    // Each Store* runs only if its box was edited since the last load or store, so leaving an
    // untouched box never rewrites the document.
    if (!dirty_[0]) return;
    dirty_[0] = false;
    // The typed text is normalised by FormatFrequencyEntry before it is stored.
    Store(kColRxFreq, FormatFrequencyEntry(S(receiveBox_->text())));
}

void ChannelEditDialog::StoreTransmit() {
    if (!dirty_[1]) return;
    dirty_[1] = false;
    Store(kColTx, S(transmitBox_->text()));
}

void ChannelEditDialog::StoreName() {
    if (!dirty_[2]) return;
    dirty_[2] = false;
    std::string name;
    // Empty boxes count as spaces so the name keeps all five positions: "A" and "B" in the first
    // two boxes give "AB   ".
    for (QLineEdit* n : nameBoxes_)
        name += n->text().isEmpty() ? std::string(" ") : S(n->text());
    Store(kColName, name);
}

void ChannelEditDialog::StoreIdCode() {
    if (!dirty_[3]) return;
    dirty_[3] = false;
    std::string id = S(idCodeBox_->text());
    // An ID code shorter than three characters is stored as "000", so "12" becomes "000".
    if (id.size() < 3) id = "000";
    Store(kColIdCode, id);
}

void ChannelEditDialog::ComboChosen(int i) {
    if (!storeChanges_) return;
    QComboBox* box = lists_[i];
    const QString text = box->currentText();
    if (text.isEmpty() || text == " " || box->currentIndex() < 0) return;
    if (i == 6) {
        // The shown entries are the first ones of the master list.
        ListBox master = busyMaster_;
        // The busy lock box shows only the master list's first entries; looking the text up in a
        // copy of the master list gives its stored index, and an unknown text stores 0.
        master.SetText(S(text));
        Store(ComboField(i).Code, std::to_string(std::max(0, master.Index)));
    } else if (i == 8) {
        // The first picker item stores "0"; any other stores its own text, a memory number.
        Store(ComboField(i).Code, box->currentIndex() == 0 ? "0" : S(text));
    } else {
        // Every other list stores the chosen item's position in the list.
        Store(ComboField(i).Code, std::to_string(box->currentIndex()));
    }
}

// Each of the four returns at once unless its box is dirty, so calling this on every way out
// stores only real edits.
void ChannelEditDialog::CommitPendingEdit() {
    StoreReceive();
    StoreTransmit();
    StoreName();
    StoreIdCode();
}

bool ChannelEditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter stores the box it was pressed in and moves the focus on; it is consumed, so the
        // dialog's own Enter handling never sees it.
        if (IsEnter(key)) {
            if (watched == receiveBox_) StoreReceive();
            if (watched == transmitBox_) StoreTransmit();
            if (watched == idCodeBox_) StoreIdCode();
            for (QLineEdit* n : nameBoxes_)
                if (watched == n) StoreName();
            focusNextChild();
            return true;
        }
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit) return QDialog::eventFilter(watched, event);
        // Clipboard shortcuts are swallowed in every line edit.
        if ((key->modifiers() & Qt::ControlModifier) &&
            (key->key() == Qt::Key_X || key->key() == Qt::Key_V || key->key() == Qt::Key_C))
            return true;
        QString t = key->text();
        // Keys that type no single printable character (arrows, Backspace, Delete) go on to the
        // box.
        if (t.size() != 1 || !t[0].isPrint()) return false;
        // Non-ASCII characters are swallowed.
        if (t[0].unicode() > 127) return true;
        const char c = static_cast<char>(t[0].unicode());
        if (edit == receiveBox_) return !AcceptFrequencyChar(c, false);
        if (edit == transmitBox_) return !AcceptFrequencyChar(c, offsetShown_);
        if (edit == idCodeBox_) return !AcceptDigitChar(c);
        // A name box holds one character: the one typed takes its place.
        auto accepted = AcceptNameChar(c);
        if (!accepted) return true;
        // AcceptNameChar may give a different character than the one typed, so the accepted one is
        // written in directly.
        edit->setText(QString(QChar(*accepted)));
        // Emitting textEdited runs the name handler as a real keystroke would: the name is marked
        // dirty and the focus advances.
        emit edit->textEdited(edit->text());
        return true;
    }
    // An empty transmit box gets the receive text on entry; setText does not mark it dirty, so it
    // is stored only if then edited.
    if (event->type() == QEvent::FocusIn && watched == transmitBox_ && transmitBox_->text().isEmpty())
        transmitBox_->setText(receiveBox_->text());
    // A name box losing focus stores the name only when none of the five boxes has the focus, so
    // moving between them stores nothing.
    if (event->type() == QEvent::FocusOut) {
        if (watched == receiveBox_)
            StoreReceive();
        else if (watched == transmitBox_)
            StoreTransmit();
        else if (watched == idCodeBox_)
            StoreIdCode();
        else
            for (QLineEdit* n : nameBoxes_)
                if (watched == n && !nameBoxes_[0]->hasFocus() && !nameBoxes_[1]->hasFocus() &&
                    !nameBoxes_[2]->hasFocus() && !nameBoxes_[3]->hasFocus() && !nameBoxes_[4]->hasFocus())
                    StoreName();
    }
    return QDialog::eventFilter(watched, event);
}

void ChannelEditDialog::closeEvent(QCloseEvent* event) {
    Guarded(s_, "FrmCHInfoEdit_Form_Unload", [&] { CommitPendingEdit(); });
    // Unsubscribed after the commit, so the closed dialog no longer reloads on document changes.
    changes_.Reset();
    QDialog::closeEvent(event);
}

// Escape ends the dialog through done(), which closes it without a close
// event: what was typed is stored here as on every other way out.
void ChannelEditDialog::done(int result) {
    Guarded(s_, "FrmCHInfoEdit_Form_Unload", [&] { CommitPendingEdit(); });
    // Unsubscribed after the commit, as in closeEvent.
    changes_.Reset();
    QDialog::done(result);
}

void ChannelEditDialog::hideEvent(QHideEvent* event) {
    // However the dialog leaves the screen, pending edits are stored.
    Guarded(s_, "FrmCHInfoEdit_Form_Unload", [&] { CommitPendingEdit(); });
    // The subscription is kept here: a hidden dialog is still reloaded when the document changes.
    QDialog::hideEvent(event);
}

} // namespace pz
