// Helpers for driving the real windows offscreen: a started program on a
// temporary installation, a scripted file chooser, and answering modal
// dialogs as they open.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "TestSupport.h"
#include "app/DocumentCommands.h"
#include "app/Startup.h"
#include "gui/app/MainWindow.h"

class QTableWidget;

namespace pz::test {

struct ScriptedChooser : FileChooser {
    std::optional<std::string> openPath, savePath;
    std::optional<std::string> ChooseOpen(const std::string&) override { return openPath; }
    std::optional<std::string> ChooseOpenIn(const std::string&, const std::string& folder) override {
        lastFolder = folder;
        return openPath;
    }
    std::string lastFolder;
    std::optional<std::string> ChooseSave(const std::string&, const std::string&) override { return savePath; }
};

// Processes events until the condition holds or the time is up. (QTest's
// QTRY_ macros must not be used here: they return silently on failure.)
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 2000);

// Runs f on the next modal dialog that opens (polled from the event loop);
// with a name, on the next one of that object name (a dialog that is still
// open meanwhile is passed over).
void WhenModal(std::function<void(QWidget*)> f, const char* name = nullptr);

// Lets the program go idle, as it does between a person's keys: the change
// just made is recorded for undo then.
void Idle();

// Makes the window the active one, as a click on it would, so that keys go
// to its focus widget.
void Activate(QWidget* window);
// Presses a key as a person does: on the widget that has the focus
// (QApplication::focusWidget()). False when no widget has the focus.
bool Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types the text one key at a time, each into the widget that has the
// focus then (typing may move the focus on).
bool TypeKeys(const QString& text);
// Clicks a widget with the mouse (in its middle, or at the point).
void Click(QWidget* widget, QPoint at = QPoint(-1, -1));
// Clicks a cell of a table (row and column from 0), scrolled into view.
void ClickCell(QTableWidget* table, int row, int column);

struct GuiFixture {
    GuiFixture();
    ~GuiFixture();
    TempInstall install;
    ScriptedPrompter prompter;
    ScriptedChooser chooser;
    Session s{prompter};
    std::unique_ptr<MainWindow> main;
};

} // namespace pz::test
