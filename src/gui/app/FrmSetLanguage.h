// The language dialog: English or Chinese, kept in mysetup.ini.
#pragma once

#include <QDialog>

#include "session/Session.h"

class QComboBox;

namespace pz {

class FrmSetLanguage : public QDialog {
    Q_OBJECT
  public:
    FrmSetLanguage(Session& s, QWidget* parent);
    QComboBox* Combo1() const { return combo_; }

  protected:
    // Enter in the list moves on to the next control, as Tab does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Session& s_;
    QComboBox* combo_ = nullptr;
};

} // namespace pz
