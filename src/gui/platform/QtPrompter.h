// Message boxes and file dialogs for the desktop program.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/DocumentCommands.h"
#include "codec/Prompter.h"

namespace pz {

// Shows each Message as a modal Qt message box over the widget given to SetParent.
class QtPrompter : public Prompter {
  public:
    void SetParent(QWidget* parent) { parent_ = parent; }
    Answer Ask(const Message& message) override;

  private:
    // A QPointer becomes null when the parent widget is destroyed instead of dangling, and the
    // boxes then open without a parent.
    QPointer<QWidget> parent_;
};

class QtFileChooser : public FileChooser {
  public:
    void SetParent(QWidget* parent) { parent_ = parent; }
    std::optional<std::string> ChooseOpen(const std::string& filter) override;
    std::optional<std::string> ChooseOpenIn(const std::string& filter, const std::string& folder) override;
    std::optional<std::string> ChooseSave(const std::string& filter, const std::string& initialPath) override;
    std::optional<std::string> ChooseAppend(const std::string& filter, const std::string& initialPath) override;

  private:
    // The shared body of ChooseSave and ChooseAppend; askBeforeReplacing decides whether Qt
    // confirms overwriting an existing file.
    std::optional<std::string> ChooseSaveName(const std::string& filter, const std::string& initialPath,
                                              bool askBeforeReplacing);
    // A guarded pointer like QtPrompter's, for the same reason.
    QPointer<QWidget> parent_;
};

// "Code-plug files (*.dat)|*.dat" as a Qt name filter.
QString QtNameFilter(const std::string& filter);

} // namespace pz
