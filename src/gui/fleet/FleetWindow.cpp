/*
 * Builds and drives the fleet window: a port list, the input fields and buttons, one row per
 * chosen port with a progress bar, a counters line, a status line and a table of the radios logged
 * most recently. StartFleet checks the choices and builds a fleet::Fleet from the settings. It
 * gives each port a Line whose byte, timeout and loss callbacks feed that port's machine and then
 * AfterPortEvent. The fleet's OnPortChanged, OnRow and OnProblem callbacks redraw the rows,
 * counters and status. When the fleet reports Finished, or Stop is pressed, EndFleet stops it,
 * enables the inputs again and tells OnRunningChanged.
 */
#include "gui/fleet/FleetWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "app/DocumentCommands.h"
#include "codec/MessageIds.h"
#include "codec/TextHelpers.h"
#include "fleet/Fleet.h"
#include "gui/platform/QtSerialLink.h"
#include "gui/platform/QtSupport.h"

namespace pz {

namespace {

// The window's texts; the state and result texts follow the order of
// their enumerations.
enum FleetText {
    kTxtPorts = 28001,
    kTxtPttStart = 28002,
    kTxtIdStart = 28003,
    kTxtCount = 28004,
    kTxtUntilStopped = 28005,
    kTxtPassword = 28006,
    kTxtVerify = 28007,
    kTxtLogFile = 28008,
    kTxtBrowse = 28009,
    kTxtStart = 28010,
    kTxtStop = 28011,
    kTxtColPort = 28013,
    kTxtColState = 28014,
    kTxtColProgress = 28015,
    kTxtColSerial = 28016,
    kTxtColPtt = 28017,
    kTxtColIdCode = 28018,
    kTxtColDetail = 28019,
    kTxtVerified = 28020,
    kTxtFailed = 28021,
    kTxtRefused = 28022,
    kTxtAborted = 28023,
    kTxtPerHour = 28024,
    kTxtLastRadios = 28025,
    kTxtColTime = 28026,
    kTxtColResult = 28027,
    kTxtIdle = 28028,
    // kTxtStateFirst plus a fleet::PortState value gives that state's text, so the state texts
    // must stay consecutive from here in the enumeration's order; ShowPort and the width loop in
    // StartFleet rely on it.
    kTxtStateFirst = 28030,  // waiting for a radio ... stopped
    // ShowRecent adds a log row's Outcome value to this id, so the result texts must stay
    // consecutive in the order of fleet::Result.
    kTxtResultFirst = 28040, // verified ... aborted
    kTxtNoPort = 28050,
    kTxtPortTwice = 28051,
    kTxtBadCount = 28053,
    kTxtCannotStart = 28054,
    kTxtRunning = 28058,
    kTxtFinished = 28059,
    kTxtStopped = 28060,
    kTxtLogFiles = 28061,
};

// Column indexes of the port rows table; kPortColumns is their count and sizes the table, so a new
// column goes before it and needs a header text in BuildWindow.
enum PortColumn { kColPort, kColState, kColProgress, kColSerial, kColPtt, kColIdCode, kColDetail, kPortColumns };
// Column indexes of the last radios table, in the same order as the cells array that ShowRecent
// fills.
enum LogColumn { kLogTime, kLogPort, kLogSerial, kLogPtt, kLogIdCode, kLogResult, kLogReason, kLogColumns };

// Two names of one device (a link and its target) are one port.
std::string DeviceKey(const std::string& device) {
    // weakly_canonical resolves links for the parts of the path that exist; on any error the name
    // is used as given, so two spellings that cannot be resolved still count as two ports.
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(device, ec);
    return ec ? device : canonical.string();
}

// Drops every '&', so a label with an accelerator marker reads as plain words in messages, e.g.
// "&Count:" becomes "Count:".
QString Plain(const std::string& text) {
    QString t = Q(text);
    return t.remove('&');
}

} // namespace

// One chosen port: the Qt serial port and the reply timer its machine uses.
struct FleetWindow::Line {
    // Owned here, not by the fleet: AddPort only gets references to both, so each Line must
    // outlive the fleet whose port uses it.
    std::unique_ptr<QtSerialPort> port;
    std::unique_ptr<QtLinkTimer> timer;
};

FleetWindow::FleetWindow(Session& s, FileChooser& chooser, QWidget* parent)
    : QWidget(parent, Qt::Window), s_(s), chooser_(chooser) {
    setObjectName("FleetWindow");
    Guarded(s_, "FleetWindow_Load", [&] { BuildWindow(); });
    // BuildWindow must have made the widgets first, since RefreshPorts and SetRunning use the port
    // list and the buttons.
    RefreshPorts();
    // The list follows the system while the window is shown.
    connect(&portRefresh_, &QTimer::timeout, this, &FleetWindow::RefreshPorts);
    // The port list is refreshed only while the window is shown: showEvent starts this timer and
    // hideEvent stops it.
    portRefresh_.setInterval(1000);
    // Ticks each second only while running (SetRunning starts and stops it), so the radios per
    // hour is redrawn as time passes.
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, &FleetWindow::ShowCounters);
    // Enables the inputs, disables Stop and refreshes the port list once more.
    SetRunning(false);
}

FleetWindow::~FleetWindow() {
    // The radios in hand are ended and logged; nobody is told any more.
    OnRunningChanged = nullptr;
    if (fleet_ && running_) fleet_->Stop();
    // The fleet goes before the lines, since its ports hold references to each line's serial port
    // and timer.
    fleet_.reset();
    lines_.clear();
}

void FleetWindow::BuildWindow() {
    setWindowTitle(Q(s_.GetLangText(kTxtFleetTitle)));
    auto text = [&](int id) { return Q(s_.GetLangText(id)); };

    auto* portsBox = new QGroupBox(text(kTxtPorts));
    portsBox->setObjectName("PortsFrame");
    auto* portsLayout = new QVBoxLayout(portsBox);
    portList_ = new QListWidget;
    portList_->setObjectName("PortList");
    // The port list is kept to about seven text lines tall.
    portList_->setMaximumHeight(portList_->fontMetrics().height() * 7);
    portsLayout->addWidget(portList_);

    auto* form = new QFormLayout;
    auto field = [&](int labelId, const char* name, QLineEdit*& box) {
        box = new QLineEdit;
        box->setObjectName(name);
        auto* label = new QLabel(text(labelId));
        label->setBuddy(box);
        form->addRow(label, box);
    };
    field(kTxtPttStart, "PttStart", pttStart_);
    // The PTT start is capped at 16 characters, the ID start at 10 and the password at 4, as
    // typed; StartFleet only trims them.
    pttStart_->setMaxLength(16);
    field(kTxtIdStart, "IdStart", idStart_);
    idStart_->setMaxLength(10);
    field(kTxtCount, "Count", count_);
    // An empty count shows this placeholder and means the fleet runs until stopped, as
    // CheckChoices then leaves the count empty.
    count_->setPlaceholderText(text(kTxtUntilStopped));
    field(kTxtPassword, "Password", password_);
    password_->setMaxLength(4);
    password_->setEchoMode(QLineEdit::Password);
    // The password starts as the one the session holds from the password dialog.
    password_->setText(Q(s_.transfer.EnteredPassword));
    logPath_ = new QLineEdit;
    logPath_->setObjectName("LogPath");
    browse_ = new QPushButton(text(kTxtBrowse));
    browse_->setObjectName("Browse");
    connect(browse_, &QPushButton::clicked, this, &FleetWindow::ChooseLog);
    auto* logRow = new QHBoxLayout;
    logRow->addWidget(logPath_, 1);
    logRow->addWidget(browse_);
    auto* logLabel = new QLabel(text(kTxtLogFile));
    logLabel->setBuddy(logPath_);
    form->addRow(logLabel, logRow);
    verify_ = new QCheckBox(text(kTxtVerify));
    verify_->setObjectName("Verify");
    // Checked by default, the same as the default of Inputs::Verify.
    verify_->setChecked(true);
    form->addRow(verify_);

    start_ = new QPushButton(text(kTxtStart));
    start_->setObjectName("Start");
    stop_ = new QPushButton(text(kTxtStop));
    stop_->setObjectName("Stop");
    close_ = new QPushButton(text(kCaptionClose));
    close_->setObjectName("CommandClose");
    connect(start_, &QPushButton::clicked, this, &FleetWindow::StartFleet);
    connect(stop_, &QPushButton::clicked, this, &FleetWindow::StopFleet);
    // Close goes through closeEvent, which may ask before stopping a running fleet.
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addStretch(1);
    buttons->addWidget(close_);

    auto* top = new QHBoxLayout;
    top->addWidget(portsBox, 1);
    top->addLayout(form, 2);
    top->addLayout(buttons);

    // Starts with no rows; StartFleet gives one per chosen port.
    rows_ = new QTableWidget(0, kPortColumns);
    rows_->setObjectName("PortRows");
    rows_->setHorizontalHeaderLabels({text(kTxtColPort), text(kTxtColState), text(kTxtColProgress), text(kTxtColSerial),
                                      text(kTxtColPtt), text(kTxtColIdCode), text(kTxtColDetail)});
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionMode(QAbstractItemView::NoSelection);
    rows_->verticalHeader()->hide();
    rows_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    rows_->horizontalHeader()->setStretchLastSection(true);
    rows_->setWordWrap(false);

    counters_ = new QLabel;
    counters_->setObjectName("Counters");
    status_ = new QLabel;
    status_->setObjectName("Status");
    status_->setWordWrap(true);

    auto* recentLabel = new QLabel(text(kTxtLastRadios));
    recent_ = new QTableWidget(0, kLogColumns);
    recent_->setObjectName("LastRadios");
    recent_->setHorizontalHeaderLabels({text(kTxtColTime), text(kTxtColPort), text(kTxtColSerial), text(kTxtColPtt),
                                        text(kTxtColIdCode), text(kTxtColResult), text(kTxtColDetail)});
    recent_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    recent_->verticalHeader()->hide();
    recent_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    recent_->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(rows_, 3);
    layout->addWidget(counters_);
    layout->addWidget(status_);
    layout->addWidget(recentLabel);
    layout->addWidget(recent_, 2);
    // Shows zeros here, since ShowCounters counts 0 while no fleet exists.
    ShowCounters();
    status_->setText(text(kTxtIdle));
    resize(Twips(13500), Twips(9000));
}

// The progress column holds a QProgressBar cell widget rather than an item, so it is read as the
// bar's value; a row past the bars gives an empty text, and a missing item an empty QString.
QString FleetWindow::PortCell(int row, int column) const {
    if (column == kColProgress) return row < static_cast<int>(bars_.size()) ? QString::number(bars_[row]->value()) : "";
    const QTableWidgetItem* item = rows_->item(row, column);
    return item ? item->text() : QString();
}

// Ports are taken by their number in UserRole, not their list position, so a list that later
// changes does not shift them.
FleetWindow::Inputs FleetWindow::TakenInputs() const {
    Inputs in;
    for (int i = 0; i < portList_->count(); ++i)
        if (portList_->item(i)->checkState() == Qt::Checked)
            in.Ports.push_back(portList_->item(i)->data(Qt::UserRole).toInt());
    in.PttStart = pttStart_->text();
    in.IdStart = idStart_->text();
    in.Count = count_->text();
    in.Password = password_->text();
    in.LogPath = logPath_->text();
    in.Verify = verify_->isChecked();
    return in;
}

// A port is ticked when its number is in in.Ports and unticked otherwise; numbers the list does
// not hold are ignored, so the list must already be filled.
void FleetWindow::GiveInputs(const Inputs& in) {
    for (int i = 0; i < portList_->count(); ++i) {
        const int n = portList_->item(i)->data(Qt::UserRole).toInt();
        const bool ticked = std::find(in.Ports.begin(), in.Ports.end(), n) != in.Ports.end();
        portList_->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    pttStart_->setText(in.PttStart);
    idStart_->setText(in.IdStart);
    count_->setText(in.Count);
    password_->setText(in.Password);
    logPath_->setText(in.LogPath);
    verify_->setChecked(in.Verify);
}

void FleetWindow::RefreshPorts() {
    // Skipped while running, so the list the fleet started from stays fixed.
    if (running_) return;
    // The choices stay as they were while the list follows the system.
    std::set<int> checked;
    for (int i = 0; i < portList_->count(); ++i)
        if (portList_->item(i)->checkState() == Qt::Checked)
            checked.insert(portList_->item(i)->data(Qt::UserRole).toInt());
    const PortTable table = CurrentPortTable(s_);
    // at is the next list position to fill; existing items are reused in place rather than
    // rebuilt.
    int at = 0;
    // Ports are numbered from 1 to kPortCount while Present is indexed from 0.
    for (int n = 1; n <= kPortCount; ++n) {
        if (!table.Present[n - 1]) continue;
        const std::string device = table.DeviceFor(n);
        const QString caption = Q(s_.GetLangText(22002)) + QString::number(n) + "  (" + Q(device) + ")";
        QListWidgetItem* item = at < portList_->count() ? portList_->item(at) : nullptr;
        if (!item) {
            item = new QListWidgetItem(portList_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        if (item->text() != caption) item->setText(caption);
        // When the item at this position already shows port n its own tick is kept; when it held
        // another port, the tick n had before the refresh is used. E.g. port 3 ticked at position
        // 0, then port 2 appears: position 0 becomes port 2, unticked unless 2 was ticked, and the
        // new item at position 1 gets port 3 ticked from the set.
        const bool wasChecked =
            item->data(Qt::UserRole).toInt() == n ? item->checkState() == Qt::Checked : checked.count(n) > 0;
        item->setData(Qt::UserRole, n);
        // UserRole + 1 keeps the device name that CheckChoices reads.
        item->setData(Qt::UserRole + 1, Q(device));
        item->setCheckState(wasChecked ? Qt::Checked : Qt::Unchecked);
        ++at;
    }
    // Items past the present ports are removed from the end.
    while (portList_->count() > at)
        delete portList_->takeItem(portList_->count() - 1);
}

void FleetWindow::ChooseLog() {
    const std::string filter = s_.GetLangText(kTxtLogFiles) + " (*.csv)|*.csv";
    // The path is left unchanged when the chooser returns nothing.
    if (auto path = chooser_.ChooseAppend(filter, S(logPath_->text()))) logPath_->setText(Q(*path));
}

void FleetWindow::Refuse(int textId, const std::string& detail) {
    // An empty detail shows the message alone.
    if (detail.empty())
        s_.Show(textId, Buttons::Ok, Icon::Exclamation);
    else
        s_.ShowWithDetail(textId, detail, Buttons::Ok, Icon::Exclamation);
}

// Fills ports with the ticked devices and count with the number of radios, or leaves count empty
// to run until stopped; returns false after showing the reason. ports is appended to, so callers
// pass it empty.
bool FleetWindow::CheckChoices(std::vector<std::pair<std::string, std::string>>& ports, std::optional<int>& count) {
    std::map<std::string, std::string> seen; // device key -> caption
    for (int i = 0; i < portList_->count(); ++i) {
        const QListWidgetItem* item = portList_->item(i);
        if (item->checkState() != Qt::Checked) continue;
        const std::string device = S(item->data(Qt::UserRole + 1).toString());
        const std::string caption = S(item->text());
        // Two ticked entries whose devices resolve to the same key are refused, and both their
        // captions are shown.
        const auto [at, fresh] = seen.emplace(DeviceKey(device), caption);
        if (!fresh) {
            Refuse(kTxtPortTwice, at->second + "\n" + caption);
            return false;
        }
        // Both halves hold the device name; StartFleet opens the first and names the fleet port
        // with the second.
        ports.emplace_back(device, device);
    }
    if (ports.empty()) {
        Refuse(kTxtNoPort, "");
        return false;
    }
    const std::string countText = TrimField(S(count_->text()));
    if (!countText.empty()) {
        // At most six digits keeps stoi from overflowing and rules out signs, spaces and decimals:
        // "12" gives 12, while "0", "-3" and "1234567" are refused.
        const bool digits = countText.size() <= 6 && countText.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || std::stoi(countText) < 1) {
            Refuse(kTxtBadCount, countText);
            return false;
        }
        count = std::stoi(countText);
    }
    return true;
}

void FleetWindow::StartFleet() {
    // A second Start while running does nothing.
    if (running_) return;
    std::vector<std::pair<std::string, std::string>> ports;
    std::optional<int> count;
    if (!CheckChoices(ports, count)) return;

    fleet::FleetSettings settings;
    settings.Verify = verify_->isChecked();
    settings.Count = count;
    settings.Password = TrimField(S(password_->text()));
    // A password that is empty after trimming counts as not given.
    settings.PasswordGiven = !settings.Password.empty();
    settings.PttStart = TrimField(S(pttStart_->text()));
    settings.IdStart = TrimField(S(idStart_->text()));
    settings.LogPath = TrimField(S(logPath_->text()));
    // Errors name the fields as this window shows them.
    auto name = [&](int id) {
        std::string t = S(Plain(s_.GetLangText(id)));
        while (!t.empty() && (t.back() == ':' || t.back() == ' '))
            t.pop_back();
        return t;
    };
    settings.CountName = name(kTxtCount);
    settings.PttName = name(kTxtPttStart);
    settings.IdName = name(kTxtIdStart);

    // The document is locked (edits in progress committed) before the fleet takes its copy.
    if (OnRunningChanged) OnRunningChanged(true);
    // Any fleet from an earlier run is dropped before its lines, as in the destructor.
    fleet_.reset();
    lines_.clear();
    fleet_ = std::make_unique<fleet::Fleet>(s_, settings);
    std::string error;
    // When Prepare fails the document is released again with OnRunningChanged(false), pairing the
    // true told just before.
    if (!fleet_->Prepare(error)) {
        fleet_.reset();
        if (OnRunningChanged) OnRunningChanged(false);
        Refuse(kTxtCannotStart, error);
        return;
    }
    // Problems of the previous run are cleared only once this run can start; EndFleet lists them
    // under the status.
    problems_.clear();
    for (const auto& [device, caption] : ports) {
        auto line = std::make_unique<Line>();
        // The port gets its device name through a function; the lambda keeps its own copy of the
        // name.
        line->port = std::make_unique<QtSerialPort>([device = device] { return device; });
        line->timer = std::make_unique<QtLinkTimer>();
        // AddPort returns a reference to the port's machine; the callbacks below capture it by
        // reference, which holds while fleet_ lives, and fleet_ always goes before lines_.
        fleet::FleetPort& machine = fleet_->AddPort(caption, *line->port, *line->timer);
        line->port->OnBytes = [this, &machine](const uint8_t* bytes, std::size_t size) {
            machine.OnBytes(bytes, size);
            // Each port event is followed by AfterPortEvent, so the fleet ending on its own is
            // noticed whichever event ended it.
            AfterPortEvent();
        };
        line->timer->OnTimeout = [this, &machine] {
            machine.OnTimeout();
            AfterPortEvent();
        };
        line->port->OnLost = [this, &machine](const std::string& why) {
            machine.OnPortLost(why);
            AfterPortEvent();
        };
        lines_.push_back(std::move(line));
    }
    fleet_->OnPortChanged = [this](int index) { ShowPort(index); };
    fleet_->OnRow = [this](const fleet::LogRow&) {
        ShowRecent();
        ShowCounters();
    };
    fleet_->OnProblem = [this](const std::string& text) {
        problems_.push_back(text);
        status_->setText(Q(text));
    };

    // Clearing the rows first drops the old items and bar widgets before new ones are made; bars_
    // holds plain pointers to those bars, so it is cleared with them.
    rows_->setRowCount(0);
    bars_.clear();
    rows_->setRowCount(static_cast<int>(ports.size()));
    for (int r = 0; r < rows_->rowCount(); ++r) {
        for (int c = 0; c < kPortColumns; ++c)
            if (c != kColProgress) rows_->setItem(r, c, new QTableWidgetItem);
        auto* bar = new QProgressBar;
        // Bars run from 0 to 100 and are set from each port's Percent in ShowPort.
        bar->setRange(0, 100);
        bar->setObjectName(QString("Progress%1").arg(r));
        rows_->setCellWidget(r, kColProgress, bar);
        bars_.push_back(bar);
    }
    recent_->setRowCount(0);
    SetRunning(true);
    status_->setText(Q(s_.GetLangText(kTxtRunning)));
    // Started only after the rows and bars exist, so ShowPort calls from the fleet find their row.
    fleet_->Start();
    for (int r = 0; r < rows_->rowCount(); ++r)
        ShowPort(r);
    rows_->resizeColumnsToContents();
    // Room for every state the rows go through, so that the columns stay put.
    int stateWidth = rows_->columnWidth(kColState);
    // Goes over every state value from 0 up to Stopped and widens the column to fit the longest
    // state text plus 16 pixels.
    for (int st = 0; st <= static_cast<int>(fleet::PortState::Stopped); ++st)
        stateWidth =
            std::max(stateWidth, rows_->fontMetrics().horizontalAdvance(Q(s_.GetLangText(kTxtStateFirst + st))) + 16);
    rows_->setColumnWidth(kColState, stateWidth);
    // The progress column is at least Twips(1500) wide and the serial column at least as wide as a
    // sample ten-character serial.
    rows_->setColumnWidth(kColProgress, std::max(rows_->columnWidth(kColProgress), Twips(1500)));
    rows_->setColumnWidth(
        kColSerial, std::max(rows_->columnWidth(kColSerial), rows_->fontMetrics().horizontalAdvance("SN000000WW")));
    ShowCounters();
    // A fleet that is already finished here is ended too.
    AfterPortEvent();
}

void FleetWindow::StopFleet() {
    if (!running_) return;
    EndFleet(kTxtStopped);
}

bool FleetWindow::Running() const {
    return running_;
}

// False while no fleet runs; otherwise true as soon as any port's machine holds a radio.
bool FleetWindow::RadiosInHand() const {
    if (!fleet_ || !running_) return false;
    for (std::size_t i = 0; i < fleet_->PortCount(); ++i)
        if (fleet_->Port(i).HoldsRadio()) return true;
    return false;
}

bool FleetWindow::StopAfterAsking() {
    // True when the fleet is stopped or was not running; it asks only when a radio is in hand, so
    // a running fleet with no radio is stopped without a question.
    if (!running_) return true;
    if (RadiosInHand() && s_.Show(kTxtFleetAskStop, Buttons::YesNo, Icon::Question) != Answer::Yes) return false;
    // The radios may have finished while the question was open.
    if (running_) StopFleet();
    return true;
}

void FleetWindow::AfterPortEvent() {
    // The fleet ends by itself when enough radios are done or every port is
    // lost; it is wound up once the port's own call has returned.
    if (!running_ || endPending_ || !fleet_ || !fleet_->Finished()) return;
    // endPending_ keeps several events in one pass from queueing more than one end.
    endPending_ = true;
    // The zero-time single shot runs after the current port callback has returned, so the fleet is
    // not stopped from inside its own port's handler; tied to this window, it is dropped if the
    // window goes first.
    QTimer::singleShot(0, this, [this] {
        endPending_ = false;
        // running_ is checked again in case Stop was pressed in the meantime.
        if (running_) EndFleet(kTxtFinished);
    });
}

// Shared by Stop and the fleet's own finish; statusTextId picks the first status line, and every
// problem reported during the run follows on its own line.
void FleetWindow::EndFleet(int statusTextId) {
    fleet_->Stop(); // transfers still running end with END; radios in hand are logged aborted
    SetRunning(false);
    for (int r = 0; r < rows_->rowCount(); ++r)
        ShowPort(r);
    ShowCounters();
    ShowRecent();
    QString status = Q(s_.GetLangText(statusTextId));
    for (const auto& p : problems_)
        status += "\n" + Q(p);
    status_->setText(status);
    // Told last, after the rows, counters and log show the final state.
    if (OnRunningChanged) OnRunningChanged(false);
}

void FleetWindow::SetRunning(bool running) {
    running_ = running;
    // Inputs and Start are disabled while running and Stop enabled, and the other way round when
    // idle.
    for (QWidget* w : std::initializer_list<QWidget*>{portList_, pttStart_, idStart_, count_, password_, verify_,
                                                      logPath_, browse_, start_})
        w->setEnabled(!running);
    stop_->setEnabled(running);
    if (running) {
        clock_.start();
        stop_->setFocus();
    } else {
        clock_.stop();
        // Runs after running_ is false, otherwise RefreshPorts would return at once.
        RefreshPorts();
    }
}

void FleetWindow::ShowPort(int index) {
    // Ignored before any fleet exists and for an index outside the table rows or the fleet's
    // ports.
    if (!fleet_ || index < 0 || index >= rows_->rowCount() || index >= static_cast<int>(fleet_->PortCount())) return;
    const fleet::PortView& v = fleet_->Port(static_cast<std::size_t>(index)).View();
    // Writes a cell only when its text changed, and skips a cell without an item.
    auto set = [&](int column, const QString& text) {
        if (QTableWidgetItem* item = rows_->item(index, column); item && item->text() != text) item->setText(text);
    };
    set(kColPort, Q(v.Name));
    set(kColState, Q(s_.GetLangText(kTxtStateFirst + static_cast<int>(v.State))));
    set(kColSerial, Q(v.Serial));
    set(kColPtt, Q(v.Given.PttId));
    set(kColIdCode, Q(v.Given.IdCode));
    set(kColDetail, Q(v.Detail));
    // bars_ has one bar per table row, so an index checked against rowCount is valid here.
    if (bars_[index]->value() != v.Percent) bars_[index]->setValue(v.Percent);
}

void FleetWindow::ShowCounters() {
    using fleet::Result;
    // Counts and rate are zero without a fleet; the rate is rounded to the nearest whole number,
    // e.g. 37.5 radios per hour shows 38.
    auto count = [&](Result r) { return fleet_ ? fleet_->Count(r) : 0; };
    const int perHour = fleet_ ? static_cast<int>(std::lround(fleet_->RadiosPerHour())) : 0;
    const QString sep = "    ";
    const QString text = Q(s_.GetLangText(kTxtVerified)) + " " + QString::number(count(Result::Verified)) + sep +
                         Q(s_.GetLangText(kTxtFailed)) + " " + QString::number(count(Result::Failed)) + sep +
                         Q(s_.GetLangText(kTxtRefused)) + " " + QString::number(count(Result::Refused)) + sep +
                         Q(s_.GetLangText(kTxtAborted)) + " " + QString::number(count(Result::Aborted)) + sep +
                         Q(s_.GetLangText(kTxtPerHour)) + " " + QString::number(perHour);
    // Set only on change, since the clock calls this every second.
    if (counters_->text() != text) counters_->setText(text);
}

void FleetWindow::ShowRecent() {
    // Rebuilds the table from the fleet's recent rows on each call, reusing items that already
    // exist.
    if (!fleet_) return;
    const auto& rows = fleet_->RecentRows();
    recent_->setRowCount(static_cast<int>(rows.size()));
    // The newest radio on top.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // Table row i shows the i-th row from the end, e.g. with three rows the table shows rows
        // 2, 1, 0.
        const fleet::LogRow& row = rows[rows.size() - 1 - i];
        const QString cells[kLogColumns] = {
            Q(row.Time),        Q(row.Port),         Q(row.Serial),
            Q(row.Given.PttId), Q(row.Given.IdCode), Q(s_.GetLangText(kTxtResultFirst + static_cast<int>(row.Outcome))),
            Q(row.Reason)};
        for (int c = 0; c < kLogColumns; ++c) {
            QTableWidgetItem* item = recent_->item(i, c);
            if (!item) recent_->setItem(i, c, item = new QTableWidgetItem);
            item->setText(cells[c]);
        }
    }
    recent_->resizeColumnsToContents();
}

void FleetWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The list is brought up to date at once when shown, then each second by portRefresh_.
    RefreshPorts();
    portRefresh_.start();
}

void FleetWindow::hideEvent(QHideEvent* event) {
    portRefresh_.stop();
    QWidget::hideEvent(event);
}

void FleetWindow::closeEvent(QCloseEvent* event) {
    // Closing is refused when the user chooses to let a running fleet go on.
    if (!StopAfterAsking()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace pz
