// The main window's commands that bring data in and out: channels as CSV,
// comparison with a file or with the radio, the printed report and the
// backups kept of every read.
#include <QDateTime>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>

#include "app/DocumentFile.h"
#include "codec/MessageIds.h"
#include "exchange/Backups.h"
#include "exchange/ChannelCsv.h"
#include "exchange/Compare.h"
#include "exchange/Report.h"
#include "gui/app/ImportChannelsDialog.h"
#include "gui/app/ListReportWindow.h"
#include "gui/app/MainWindow.h"
#include "gui/link/LinkWindows.h"
#include "gui/platform/QtSupport.h"
#include "link/ImageCompare.h"
#include "link/MemoryMap.h"
#include "link/Transfer.h"
#include "session/Preferences.h"

namespace pz {

namespace {

// Each id is looked up through GetLangText or Show only when its text is shown, so a language
// chosen later applies to the next report or message.
constexpr int kTxtImportTitle = 27000, kTxtCsvFiles = 27002, kTxtPdfFiles = 27003, kTxtLine = 27004, kTxtReason = 27005,
              kTxtTaken = 27006, kTxtSkipped = 27007, kTxtCsvRefused = 27008, kTxtDifferences = 27009,
              kTxtWhere = 27010, kTxtThisDocument = 27011, kTxtTheFile = 27012, kTxtTheRadio = 27013,
              kTxtNoDifferences = 27014, kTxtRadioHoldsDocument = 27015, kTxtWriteNotKept = 27016,
              kTxtWriteNotVerified = 27017, kTxtBackupFailed = 27018, kTxtChannelsLeftOut = 27019,
              kTxtCompareTitle = 27021, kTxtVerifyTitle = 27022, kTxtChanged = 27027, kTxtWhat = 27028,
              kTxtSkippedRow = 27029, kTxtChangedValue = 27030;
// kMenuImport's menu text, with its shortcut marks removed by MenuText, names the undo step an
// import makes.
constexpr int kMenuImport = 10007, kMenuExport = 10008;

// The document's file name with another extension, as a starting name.
std::string BesideDocument(const Session& s, const char* extension) {
    // An untitled document (empty DocPath) starts from "new.dat". replace_extension swaps only the
    // last extension, so "radio.dat" with ".csv" gives "radio.csv" in the same folder.
    std::filesystem::path p(s.doc.DocPath.empty() ? std::string("new.dat") : s.doc.DocPath);
    return p.replace_extension(extension).string();
}

// The extension is added only when the chosen name has none: "list" becomes "list.csv", while
// "list.txt" and "list.csv" stay as typed.
std::string WithExtension(std::string path, const char* extension) {
    if (std::filesystem::path(path).extension().empty()) path += extension;
    return path;
}

} // namespace

// report_ is a QPointer and the report window deletes itself on close, so this is null once the
// user has closed it.
QWidget* MainWindow::ReportWindow() const {
    return report_;
}

// Only one list report is open at a time: the previous one is closed before the new one is built.
void MainWindow::ShowListReport(int titleId, const std::string& summary, const std::vector<std::string>& headers,
                                const std::vector<std::vector<std::string>>& rows) {
    if (report_) report_->close();
    auto* w = new ListReportWindow(s_, s_.GetLangText(titleId), summary, headers, rows, this);
    // Deleting on close is what lets report_ become null by itself and keeps a closed report from
    // staying in memory.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // If the window has a button with this object name, Enter closes the report.
    if (auto* close = w->findChild<QPushButton*>("CommandClose")) close->setDefault(true);
    report_ = w;
    w->show();
}

void MainWindow::ShowDifferences(int titleId, const std::vector<Difference>& differences, int otherId, int equalId,
                                 const std::string& failure) {
    // Each difference becomes one row: where it is, this document's value, the other side's value.
    std::vector<std::vector<std::string>> rows;
    for (const auto& d : differences)
        rows.push_back({d.Shown, d.A, d.B});
    // An empty list shows the equalId text and ignores failure. Otherwise a non-empty failure text
    // is the summary, and with none the count is shown: three differences give the Differences
    // text followed by ": 3".
    std::string summary = differences.empty() ? s_.GetLangText(equalId) : failure;
    if (summary.empty()) summary = s_.GetLangText(kTxtDifferences) + ": " + std::to_string(differences.size());
    ShowListReport(titleId, summary,
                   {s_.GetLangText(kTxtWhere), s_.GetLangText(kTxtThisDocument), s_.GetLangText(otherId)}, rows);
}

// The progress window lives on the stack only while exec runs. progress_ points to it for that
// time and is reset as soon as exec returns.
void MainWindow::RunProgress() {
    TransferWindow progress(s_, *transfer_, this);
    progress_ = &progress;
    progress.exec();
    progress_ = nullptr;
}

std::optional<Document> MainWindow::ReadBack(const Document& base) {
    // A read that cannot begin and one that ends without success both give nullopt here. Only a
    // successful read is turned into a Document built over base.
    if (!transfer_->BeginVerify()) return std::nullopt;
    RunProgress();
    if (!transfer_->LastSucceeded()) return std::nullopt;
    return transfer_->ReadDocument(base);
}

void MainWindow::BackupRead() {
    // Each read is saved as a backup stamped with the current time.
    const BackupResult backup = SaveBackup(s_, BackupDirectory(), std::time(nullptr));
    // Once one failure has been shown, backupWarned_ stays true, so later failures return here
    // silently. A successful backup never clears the flag.
    if (backup.Saved || backupWarned_) return;
    backupWarned_ = true;
    s_.ShowWithDetail(kTxtBackupFailed, backup.Error, Buttons::Ok, Icon::Exclamation);
}

void MainWindow::ImportChannelsCommand() {
    // Refused while a transfer runs or the document is locked.
    if (transfer_->Active() || RefusedWhileLocked()) return;
    CommitPendingEdits();
    auto path = chooser_.ChooseOpen(s_.GetLangText(kTxtCsvFiles) + " (*.csv)|*.csv");
    // A cancelled chooser (nullopt) or an empty name ends the command with nothing changed.
    if (!path || path->empty()) return;
    // Binary mode hands the bytes, line endings included, to the CSV parser exactly as they are in
    // the file.
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        s_.ShowWithDetail(kTxtCsvRefused, *path, Buttons::Ok, Icon::Exclamation);
        return;
    }
    // The whole file is read before the question is asked, so a file that cannot be opened is
    // reported before the user chooses replace or merge.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Replace every channel, or merge the rows in: asked before anything changes.
    ImportChannelsDialog question(s_, this);
    // Cancelling the question returns before the undo step is named or any import is run.
    if (question.exec() != QDialog::Accepted) return;
    s_.history.NameNextChange(MenuText(kMenuImport));
    const CsvImport result = ImportChannelsCsv(s_, text, question.Options());
    // An error shows one message: the error text, then each skipped row as "line: reason" on a
    // line of its own.
    if (!result.Error.empty()) {
        std::string reasons;
        for (const auto& row : result.Skipped)
            reasons += "\n" + std::to_string(row.Line) + ": " + row.Reason;
        s_.ShowWithDetail(kTxtCsvRefused, result.Error + reasons, Buttons::Ok, Icon::Exclamation);
        return;
    }
    // On success the channel window is opened or brought forward to show the imported channels.
    OpenChannelWindow();
    // An import with nothing skipped and nothing changed shows no report.
    if (result.Skipped.empty() && result.Changed.empty()) return;
    // Skipped rows and changed values side by side, in line order.
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    for (const auto& row : result.Skipped)
        lines.push_back({row.Line, {std::to_string(row.Line), s_.GetLangText(kTxtSkippedRow), row.Reason}});
    for (const auto& row : result.Changed)
        lines.push_back({row.Line, {std::to_string(row.Line), s_.GetLangText(kTxtChangedValue), row.Reason}});
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<std::string>> rows;
    for (auto& line : lines)
        rows.push_back(std::move(line.second));
    // The summary has three lines: rows taken, rows skipped, values changed.
    ShowListReport(kTxtImportTitle,
                   s_.GetLangText(kTxtTaken) + " " + std::to_string(result.Taken) + "\n" + s_.GetLangText(kTxtSkipped) +
                       " " + std::to_string(result.Skipped.size()) + "\n" + s_.GetLangText(kTxtChanged) + " " +
                       std::to_string(result.Changed.size()),
                   {s_.GetLangText(kTxtLine), s_.GetLangText(kTxtWhat), s_.GetLangText(kTxtReason)}, rows);
}

void MainWindow::ExportChannelsCommand() {
    CommitPendingEdits();
    auto path = chooser_.ChooseSave(s_.GetLangText(kTxtCsvFiles) + " (*.csv)|*.csv", BesideDocument(s_, ".csv"));
    if (!path || path->empty()) return;
    // The name is completed with ".csv" only when the user typed no extension.
    const std::string target = WithExtension(*path, ".csv");
    const CsvExport csv = ExportChannelsCsv(s_);
    // If the write fails, only the file error is shown. The list of left-out channels is then not
    // reported.
    if (!WriteFileAtomically(target, reinterpret_cast<const uint8_t*>(csv.Text.data()), csv.Text.size())) {
        s_.Show(kMsgFileError, Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (csv.DamagedChannels.empty()) return;
    std::string list;
    // The channel numbers are joined with commas, for example "3, 17, 40", into the detail of one
    // warning.
    for (int n : csv.DamagedChannels)
        list += (list.empty() ? "" : ", ") + std::to_string(n);
    s_.ShowWithDetail(kTxtChannelsLeftOut, list, Buttons::Ok, Icon::Exclamation);
}

void MainWindow::CompareWithFileCommand() {
    CommitPendingEdits();
    // The file is chosen with the same filter that Open uses.
    auto path = chooser_.ChooseOpen(FileDialogFilter(s_));
    if (!path || path->empty()) return;
    const auto other = ReadDocumentCopy(s_, *path);
    // When nothing could be read from the file, the command ends here without a report.
    if (!other) return;
    ShowDifferences(kTxtCompareTitle, CompareDocuments(s_, s_.doc, *other), kTxtTheFile, kTxtNoDifferences);
}

void MainWindow::VerifyRadioCommand() {
    if (transfer_->Active() || RefusedWhileLocked()) return;
    CommitPendingEdits();
    // Only the presence of the read-back document is tested. The comparison below uses the raw
    // bytes the transfer kept, not the Document.
    const auto radio = ReadBack(s_.doc);
    if (!radio) return;
    // What a write of this document would send, against what the radio holds.
    ShowByteDifferences(CompareRadioBytes(transfer_->BytesToWrite(s_.doc), transfer_->LastBytes()), "");
}

void MainWindow::ShowByteDifferences(const std::vector<ImageDifference>& differences, const std::string& failure) {
    std::vector<std::vector<std::string>> rows;
    // Each row gives the place of a difference, then the bytes in hex as this document would send
    // them and as the radio returned them.
    for (const auto& d : differences)
        rows.push_back({DifferencePlace(d), HexBytes(d.Sent), HexBytes(d.Read)});
    // The summary is chosen as in ShowDifferences, except that an empty list says the radio holds
    // the document.
    std::string summary = differences.empty() ? s_.GetLangText(kTxtRadioHoldsDocument) : failure;
    if (summary.empty()) summary = s_.GetLangText(kTxtDifferences) + ": " + std::to_string(differences.size());
    ShowListReport(kTxtVerifyTitle, summary,
                   {s_.GetLangText(kTxtWhere), s_.GetLangText(kTxtThisDocument), s_.GetLangText(kTxtTheRadio)}, rows);
}

void MainWindow::SetVerifyAfterWrite(bool on) {
    verifyAfterWrite_ = on;
    // setChecked emits toggled. The menu handler calls back here only when the value differs from
    // verifyAfterWrite_, which is already set, so there is no loop.
    if (QAction* a = Menu("mnuVerifyAfterWrite")) a->setChecked(on);
    // The choice is saved through the session's paths, so it carries over to the next run.
    SaveVerifyAfterWrite(s_.paths, on);
}

// Writes the document; with verifying on, the write is complete only once
// the radio read back holds exactly what was written.
void MainWindow::BeginPendingWrite() {
    // The setting is read once, so a change during the write does not alter how this write ends.
    const bool verify = verifyAfterWrite_;
    // With verifying on, the transfer's own success message is held back until the read-back has
    // decided. announceSuccess is set back to true on every path out, so other transfers still
    // announce themselves.
    transfer_->announceSuccess = !verify;
    if (!transfer_->BeginWrite()) {
        transfer_->announceSuccess = true;
        return;
    }
    RunProgress();
    transfer_->announceSuccess = true;
    if (!verify || !transfer_->LastSucceeded()) return;
    // Every byte sent, against every byte the radio holds afterwards.
    const RadioBytes sent = transfer_->LastBytes();
    const auto radio = ReadBack(s_.doc);
    if (!radio) {
        // A write whose read-back failed is reported as not verified, and no byte report is shown.
        s_.Show(kTxtWriteNotVerified, Buttons::Ok, Icon::Exclamation);
        return;
    }
    const auto differences = CompareRadioBytes(sent, transfer_->LastBytes());
    if (differences.empty()) {
        // Here the success message that was held back at the start is shown.
        s_.Show(kMsgWriteDone);
        return;
    }
    // Any mismatch opens the byte report, with the "write not kept" text as its summary instead of
    // the count.
    ShowByteDifferences(differences, s_.GetLangText(kTxtWriteNotKept));
}

std::string MainWindow::ReportText() const {
    // Only the file name is used, without its folder. An untitled document with an empty DocPath
    // gives an empty name.
    const std::string name = std::filesystem::path(s_.doc.DocPath).filename().string();
    // The time is local and formatted as "yyyy-MM-dd HH:mm".
    const std::string date = S(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm"));
    return ReportHtml(s_, name, date);
}

void MainWindow::PrintCommand() {
    CommitPendingEdits();
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    QTextDocument report;
    report.setHtml(Q(ReportText()));
    report.print(&printer);
}

void MainWindow::ExportPdfCommand() {
    CommitPendingEdits();
    auto path = chooser_.ChooseSave(s_.GetLangText(kTxtPdfFiles) + " (*.pdf)|*.pdf", BesideDocument(s_, ".pdf"));
    if (!path || path->empty()) return;
    const std::string target = WithExtension(*path, ".pdf");
    // Written beside the target and renamed over it, as a save is.
    const std::string temporary = target + ".part";
    {
        // The printer and the report are scoped to this block, so both are destroyed before the
        // file is checked and renamed.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(Q(temporary));
        QTextDocument report;
        report.setHtml(Q(ReportText()));
        report.print(&printer);
    }
    std::error_code error;
    // The rename is tried only when the temporary file has content. An empty or missing file is
    // not renamed, and the check below reports it.
    if (QFileInfo(Q(temporary)).size() > 0) std::filesystem::rename(temporary, target, error);
    // The export has failed if the rename reported an error, the temporary file is still there, or
    // the target is missing. The leftover is then removed and a file error is shown.
    if (error || QFileInfo(Q(temporary)).exists() || !QFileInfo(Q(target)).exists()) {
        std::filesystem::remove(temporary, error);
        s_.Show(kMsgFileError, Buttons::Ok, Icon::Exclamation);
    }
}

void MainWindow::OpenBackupCommand() {
    if (RefusedWhileLocked()) return;
    CommitPendingEdits();
    const std::filesystem::path folder = BackupDirectory();
    std::error_code error;
    // The backup folder is created if it is missing, so the chooser can start in it. A failure to
    // create it is not reported here.
    std::filesystem::create_directories(folder, error);
    // The same as Open, except that the chooser starts in the backup folder.
    if (pz::OpenCommand(s_, chooser_, Hooks(), folder.string())) RememberFile(s_.doc.DocPath);
    ShowTitle();
}

} // namespace pz
