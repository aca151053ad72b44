// The editing preferences dialog, and the paste/delete prompt that can
// remember its answer.
#pragma once

#include <QDialog>
#include <optional>

#include "session/Session.h"

class QCheckBox;
class QLabel;

namespace pz {

class PreferencesDialog : public QDialog {
    Q_OBJECT
  public:
    PreferencesDialog(Session& s, QWidget* parent);
    QCheckBox* Check(int i) const { return checks_[i]; }

  private:
    void OkClicked();
    Session& s_;
    QCheckBox* checks_[5] = {};
};

class ConfirmDialog : public QDialog {
    Q_OBJECT
  public:
    ConfirmDialog(Session& s, int mode, QWidget* parent);
    // Shows the prompt; nullopt when it was closed without Yes or No.
    static std::optional<ConfirmAnswer> Ask(Session& s, int mode, QWidget* parent);
    QCheckBox* DontAsk() const { return dontAsk_; }

  private:
    QCheckBox* dontAsk_ = nullptr;
};

} // namespace pz
