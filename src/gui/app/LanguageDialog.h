// The language dialog: English or Chinese, kept in mysetup.ini.
#pragma once

#include <QDialog>

#include "session/Session.h"

class QComboBox;

namespace pz {

class LanguageDialog : public QDialog {
    Q_OBJECT
  public:
    LanguageDialog(Session& s, QWidget* parent);
    QComboBox* LanguageList() const { return languageList_; }

  protected:
    // Enter in the list moves on to the next control, as Tab does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Session& s_;
    QComboBox* languageList_ = nullptr;
};

} // namespace pz
