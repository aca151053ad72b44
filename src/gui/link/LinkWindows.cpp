/*
 * Builds the radio link's windows: a modal transfer progress dialog, a password prompt, a
 * read-only view of the radio information in the open document, and a serial port chooser. The
 * progress dialog listens to the session's change notifications, moving its bar on progress and
 * closing itself when the transfer ends; it starts the transfer only after it is first shown and
 * cancels it when rejected. The password dialog and the port chooser write their choice back into
 * the session only on OK, the chooser also into the setup file.
 */
#include "gui/link/LinkWindows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "codec/MessageIds.h"
#include "codeplug/Catalogue.h"
#include "gui/platform/QtSerialLink.h"
#include "gui/platform/QtSupport.h"
#include "link/MemoryMap.h"
#include "link/Transfer.h"
#include "session/IniFile.h"

namespace pz {

TransferWindow::TransferWindow(Session& s, TransferController& transfer, QWidget* parent)
    : QDialog(parent), s_(s), transfer_(transfer) {
    setObjectName("TransferWindow");
    setModal(true);
    Guarded(s_, "ProgressForm_LoadError", [&] {
        // The title follows the kind of transfer as it is when the dialog is built.
        setWindowTitle(
            Q(s_.GetLangText(s_.transfer.TransferKind == kTransferWrite ? kCaptionWriting : kCaptionReading)));
        auto* label = new QLabel(Q(s_.GetLangText(kCaptionProgress)));
        label->setObjectName("Label1");
        bar_ = new QProgressBar;
        bar_->setObjectName("ProgressBar1");
        bar_->setRange(0, 100);
        bar_->setValue(0);
        bar_->setTextVisible(false);
        // The percent label starts at "0%", matching the bar's value of 0.
        percent_ = new QLabel("0%");
        percent_->setObjectName("Label2");
        percent_->setMinimumWidth(40);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(percent_);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(row);
        layout->addWidget(bar_);
        setMinimumWidth(360);
    });
}

void TransferWindow::Listen() {
    // The transfer tells its progress and its end; the window only listens.
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        if (e.What == Change::TransferProgress)
            SetProgressValue(e.Number);
        else if (e.What == Change::TransferEnded)
            accept();
    });
}

void TransferWindow::SetProgressValue(int percent) {
    Guarded(s_, "SetProgressValueError", [&] {
        bar_->setValue(percent);
        percent_->setText(QString::number(percent) + "%");
    });
}

void TransferWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // started_ makes the listening and the start happen on the first show only; any later show
    // does nothing more.
    if (started_) return;
    started_ = true;
    Listen();
    // The exchange starts once the window is up.
    QTimer::singleShot(0, this, [this] { transfer_.Run(); });
}

void TransferWindow::reject() {
    // Closing the window ends the transfer (an END frame is sent).
    transfer_.Cancel();
    QDialog::reject();
}

PasswordDialog::PasswordDialog(Session& s, QWidget* parent) : QDialog(parent) {
    setObjectName("PasswordDialog");
    setWindowTitle(Q(s.GetLangText(23100)));
    auto* label = new QLabel(Q(s.GetLangText(23101)));
    label->setObjectName("Label1");
    passwordBox_ = new QLineEdit(Q(s.transfer.EnteredPassword));
    passwordBox_->setObjectName("Text1");
    passwordBox_->setMaxLength(4);
    passwordBox_->setEchoMode(QLineEdit::Password);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(passwordBox_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    auto [ok, cancel] = AddOkCancelRow(s, this, layout);
    connect(ok, &QPushButton::clicked, this, [this, &s] {
        // Only OK stores the password, trimmed; Cancel leaves the one already entered as it was.
        s.transfer.EnteredPassword = TrimField(S(passwordBox_->text()));
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool PasswordDialog::AskPassword(Session& s, QWidget* parent) {
    PasswordDialog dialog(s, parent);
    // True only when the dialog was accepted, i.e. OK was pressed.
    return dialog.exec() == QDialog::Accepted;
}

RadioInfoWindow::RadioInfoWindow(Session& s, QWidget* parent) : QWidget(parent) {
    setObjectName("RadioInfoWindow");
    // The window deletes itself when closed, so no pointer to it should be kept past its close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q(s.GetLangText(21000)));
    const RadioInfo& r = s.doc.Info;
    auto box = [this](const std::string& text) {
        auto* t = new QLineEdit(Q(text));
        t->setReadOnly(true);
        // Each box's name carries its position in fields_, which is also FieldText's index: area
        // code 0, serial 1, factory date 2, repair date 3, repair reason 4, version 5, then the
        // dealer boxes 6 to 11.
        t->setObjectName(QString("Text1_%1").arg(fields_.size()));
        fields_.push_back(t);
        return t;
    };
    auto* grid = new QGridLayout;
    auto add = [&](int row, int col, int id, QWidget* w) {
        auto* l = new QLabel(Q(s.GetLangText(id)));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each add puts a label and its widget side by side: col 0 uses grid columns 0 and 1, col
        // 1 uses columns 2 and 3.
        grid->addWidget(l, row, col * 2);
        grid->addWidget(w, row, col * 2 + 1);
    };
    auto* model = new QComboBox;
    model->setObjectName("Combo1_0");
    model->addItem(Q(ModelOfPlatform(r.InfoPlatform, BandTextOf(r.BandCode))));
    auto* band = new QComboBox;
    band->setObjectName("Combo1_1");
    for (const auto& b : BandTable())
        band->addItem(b.Text);
    // findText gives -1 for a band missing from the table, which leaves the combo with no current
    // item.
    band->setCurrentIndex(band->findText(Q(BandTextOf(r.BandCode))));
    // The five band families; the radio's band shows when it is one of them.
    auto* family = new QComboBox;
    family->setObjectName("Combo1_2");
    for (const char* f :
         {"400 - 470 MHz", "136 - 174 MHz", "350 - 399.995 MHz", "245 - 245.9875 MHz", "244 - 247.9875 MHz"})
        family->addItem(f);
    // Unlike the band combo, a band outside the five falls back to the first entry.
    family->setCurrentIndex(std::max(0, family->findText(Q(BandTextOf(r.BandCode)))));
    add(0, 0, 21005, model);
    add(0, 1, 21006, band);
    add(4, 0, 21012, family);
    add(1, 0, 21002, box(r.AreaCode));
    add(1, 1, 21007, box(InfoText(r.SerialNo)));
    add(2, 0, 21008, box(InfoText(r.FactoryDate)));
    add(2, 1, 21009, box(InfoText(r.RepairDate)));
    add(3, 0, 21011, box(InfoText(r.RepairReason)));
    add(3, 1, 21010, box(r.VersionInfo));
    auto* dealer = new QGroupBox(Q(s.GetLangText(21001)));
    auto* dealerGrid = new QGridLayout(dealer);
    auto addDealer = [&](int row, int col, int id, const std::string& text) {
        auto* l = new QLabel(Q(s.GetLangText(id)));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dealerGrid->addWidget(l, row, col * 2);
        dealerGrid->addWidget(box(text), row, col * 2 + 1);
    };
    addDealer(0, 0, 21003, InfoText(r.BatchNo));
    addDealer(0, 1, 21004, InfoText(r.CustomerCode));
    addDealer(1, 0, 21013, InfoText(r.DealerCode));
    addDealer(1, 1, 21014, InfoText(r.StockInDate));
    addDealer(2, 0, 21015, InfoText(r.SaleDate));
    addDealer(2, 1, 21016, InfoText(r.Handler));
    auto* closeButton = new QPushButton;
    closeButton->setObjectName("CommandClose");
    connect(closeButton, &QPushButton::clicked, this, [this] {
        // Closes the parent when the window sits inside one, otherwise the window itself.
        if (parentWidget())
            parentWidget()->close();
        else
            close();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(dealer);
    layout->addLayout(buttons);
    SetCloseHelpCaptions(s, this);
}

QString RadioInfoWindow::FieldText(int index) const {
    // An index out of range gives an empty text.
    return index >= 0 && index < static_cast<int>(fields_.size()) ? fields_[index]->text() : QString();
}

PortDialog::PortDialog(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("PortDialog");
    setWindowTitle(Q(s_.GetLangText(22000)));
    auto* frame = new QGroupBox(Q(s_.GetLangText(22001)));
    auto* grid = new QGridLayout(frame);
    for (int n = 1; n <= kPortCount; ++n) {
        auto* option = new QRadioButton;
        option->setObjectName(QString("Option1_%1").arg(n - 1));
        options_.push_back(option);
        // Buttons fill columns of eight, e.g. port 10 goes to row 1, column 1.
        grid->addWidget(option, (n - 1) % 8, (n - 1) / 8);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    auto [ok, cancel] = AddOkCancelRow(s_, this, layout);
    Refresh();
    // The stored port is selected only when it lies between 1 and kPortCount; otherwise none is.
    if (s_.settings.ComPort >= 1 && s_.settings.ComPort <= kPortCount)
        options_[s_.settings.ComPort - 1]->setChecked(true);
    connect(&timer_, &QTimer::timeout, this, &PortDialog::Refresh);
    // The buttons follow the system's ports each second while the dialog exists.
    timer_.start(1000);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Stores the checked port in the settings and the setup file; with none checked, the
        // dialog just closes.
        for (int n = 1; n <= kPortCount; ++n)
            if (options_[n - 1]->isChecked()) {
                s_.settings.ComPort = static_cast<int16_t>(n);
                WriteProfileString(s_.paths.MySetupIni(), "language", "comPort", std::to_string(n));
            }
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PortDialog::Refresh() {
    // The selection stays as it was while the buttons follow the system.
    PortTable table = CurrentPortTable(s_);
    for (int n = 1; n <= kPortCount; ++n) {
        const std::string device = table.DeviceFor(n);
        QString caption = Q(s_.GetLangText(22002)) + QString::number(n);
        // A port without a device name shows the bare caption.
        if (!device.empty()) caption += "  (" + Q(device) + ")";
        options_[n - 1]->setText(caption);
        // A port that is not present is disabled but keeps its checked state, so OK still stores
        // it when checked.
        options_[n - 1]->setEnabled(table.Present[n - 1]);
    }
}

} // namespace pz
