// The editing preferences dialog, and the paste/delete prompt that can
// remember its answer.
#pragma once

#include <QDialog>
#include <optional>

#include "session/Session.h"

class QCheckBox;
class QLabel;

namespace pz {

class FrmHabits : public QDialog {
    Q_OBJECT
  public:
    FrmHabits(Session& s, QWidget* parent);
    QCheckBox* Check1(int i) const { return check_[i]; }

  private:
    void CommandOK_Click();
    Session& s_;
    QCheckBox* check_[5] = {};
};

class FrmMsgConfirm : public QDialog {
    Q_OBJECT
  public:
    FrmMsgConfirm(Session& s, int mode, QWidget* parent);
    // Shows the prompt; nullopt when it was closed without Yes or No.
    static std::optional<ConfirmAnswer> Ask(Session& s, int mode, QWidget* parent);
    QCheckBox* DontAsk() const { return dontAsk_; }

  private:
    QCheckBox* dontAsk_ = nullptr;
};

} // namespace pz
