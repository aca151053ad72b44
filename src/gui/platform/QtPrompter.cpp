/*
 * Maps the program's toolkit-neutral message and file-choice requests onto Qt message boxes and
 * file dialogs. Ask turns a Message's icon and button set into QMessageBox settings, runs the box
 * modally, and maps the pressed standard button back to an Answer. The file choosers turn the
 * program's two-part filter ("description|pattern") into a Qt name filter with QtNameFilter. An
 * empty path from Qt means the user cancelled, and it becomes std::nullopt. Saving and appending
 * share ChooseSaveName and differ only in whether Qt asks before replacing an existing file.
 */
#include "gui/platform/QtPrompter.h"

#include <QFileDialog>
#include <QMessageBox>

#include "gui/platform/QtSupport.h"

namespace pz {

Answer QtPrompter::Ask(const Message& m) {
    QMessageBox box(parent_);
    box.setWindowTitle(Q(m.Title));
    // Texts written with Windows line ends get plain newlines, so each line break reaches the box
    // as a single newline.
    box.setText(Q(m.Text).replace("\r\n", "\n"));
    // An icon value not listed here leaves the box without an icon.
    switch (m.icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    default:
        break;
    }
    QMessageBox::StandardButtons buttons;
    switch (m.buttons) {
    case Buttons::Ok:
        buttons = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case Buttons::RetryCancel:
        buttons = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(buttons);
    // exec blocks until the box closes and returns the standard button that closed it.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Any other result of exec is passed to DismissAnswer together with the button set, so the
    // answer for a dismissed box depends on which buttons it offered.
    default:
        return DismissAnswer(m.buttons);
    }
}

// Keeps the part before the first '|': "Code-plug files (*.dat)|*.dat" gives "Code-plug files
// (*.dat)", which Qt reads as a description with its pattern in brackets. A filter without '|' is
// used whole.
QString QtNameFilter(const std::string& filter) {
    QString f = Q(filter);
    int bar = f.indexOf('|');
    return bar >= 0 ? f.left(bar) : f;
}

std::optional<std::string> QtFileChooser::ChooseOpen(const std::string& filter) {
    // Empty caption and folder leave both to Qt's defaults.
    QString path = QFileDialog::getOpenFileName(parent_, QString(), QString(), QtNameFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return S(path);
}

std::optional<std::string> QtFileChooser::ChooseOpenIn(const std::string& filter, const std::string& folder) {
    QString path = QFileDialog::getOpenFileName(parent_, QString(), Q(folder), QtNameFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return S(path);
}

// Saving asks before replacing an existing file.
std::optional<std::string> QtFileChooser::ChooseSave(const std::string& filter, const std::string& initialPath) {
    return ChooseSaveName(filter, initialPath, true);
}

std::optional<std::string> QtFileChooser::ChooseAppend(const std::string& filter, const std::string& initialPath) {
    // The file is added to, never replaced: no question about replacing it.
    return ChooseSaveName(filter, initialPath, false);
}

std::optional<std::string> QtFileChooser::ChooseSaveName(const std::string& filter, const std::string& initialPath,
                                                         bool askBeforeReplacing) {
    QFileDialog dialog(parent_, QString(), Q(initialPath), QtNameFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // DontConfirmOverwrite is the inverse of askBeforeReplacing, so only ChooseAppend turns the
    // question off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !askBeforeReplacing);
    // AnyFile accepts a name that does not exist yet, which a new file needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without the extension gets it inside the dialog, so that
    // the question before replacing a file is asked about the file that the
    // save then writes ("radio" is "radio.dat").
    const QString pattern = Q(filter).section('|', 1, 1).trimmed();
    // Only a single plain "*.ext" pattern gives a suffix: "*.dat" gives "dat". "*.dat;*.bin",
    // "*.*" (a second '*') and an empty pattern set none.
    if (pattern.startsWith("*.") && !pattern.contains(';') && pattern.indexOf('*', 1) < 0)
        dialog.setDefaultSuffix(pattern.mid(2));
    // A cancelled dialog, or one with no selection, yields no path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) return std::nullopt;
    return S(path);
}

} // namespace pz
