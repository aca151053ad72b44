// Small helpers shared by the windows: text conversion, twips, language
// captions, and the guard that turns an unexpected error in a window
// routine into a message box with the routine's tag.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/Session.h"

class QWidget;
class QAbstractButton;
class QBoxLayout;
class QPushButton;
class QLineEdit;
class QComboBox;
class QSettings;

namespace pz {

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string S(const QString& s) {
    return s.toStdString();
}
inline int Twips(int twips) {
    return twips / 15;
}

// The program's own settings (the main window's place, the recent files),
// stored under a name that is the same in every language. Settings an
// earlier version kept under the program's title in the language then in
// use (legacyName) are taken over the first time.
std::unique_ptr<QSettings> ProgramSettings(const std::string& legacyName = "");

// Sets the captions of the buttons named CommandOK and CommandCancel (9017,
// 9018) or CommandClose and CommandHelp (9023, 9025) found in the window.
void SetOkCancelCaptions(const Session& s, QWidget* window);
void SetCloseHelpCaptions(const Session& s, QWidget* window);

// Adds the right-aligned row of the buttons CommandOK (the default) and
// CommandCancel, captioned 9017 and 9018.
struct OkCancelButtons {
    QPushButton* Ok;
    QPushButton* Cancel;
};
OkCancelButtons AddOkCancelRow(const Session& s, QWidget* window, QBoxLayout* layout);

// Applies a box's key rule to what the user puts in: keys typed, a paste,
// an input method's text (a drop is refused). Each character passes through
// the rule, which returns the character to keep (possibly changed, as a
// letter made capital) or nothing. What the program shows in the box is
// never filtered: it shows the document's characters as they are.
using CharRule = std::function<std::optional<char>(char)>;
void FilterTyping(QLineEdit* box, CharRule rule);
// The same for a row of one-character boxes that together hold one text (a
// channel name, the power-on text): a character typed into a filled box
// takes its place, and a paste fills the boxes from the one pasted into on,
// a character a box, as typing the characters would.
void FilterTypingRow(const std::vector<QLineEdit*>& boxes, const CharRule& rule);

// Enter in any text box, drop-down or check box of the window moves the
// focus on as Tab does, and is consumed.
void EnterMovesOn(QWidget* window);

// Adds the right-aligned row with the (hidden) Help and the Close button,
// which closes the window or the document frame around it.
void AddCloseRow(const Session& s, QWidget* window, QBoxLayout* layout);

// Shows a core list in a drop-down: its entries (rebuilt only when they
// differ), the entry shown, whether it is enabled and visible; the label
// beside it follows its visibility. Emits no signal.
struct ListControl;
void ShowList(QComboBox* box, const ListControl& list, QWidget* label = nullptr);

// Qt's own texts (the standard buttons Yes, No, OK and Cancel, the file and
// print dialogs) in the program's language: Qt's Chinese translation for
// language 2, Qt's English otherwise. Without the translation installed
// they stay English.
void UseQtTranslations(int languageId);

// Runs a window routine; an unexpected error shows the routine's tag and
// ends the routine, leaving the data as it was.
template <class F> void Guarded(Session& s, const char* tag, F&& routine) {
    try {
        routine();
    } catch (const std::exception&) {
        s.ShowText(tag);
    }
}

} // namespace pz
