// The about box.
#pragma once

#include <QDialog>

#include "session/Session.h"

namespace pz {

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    frmAbout(Session& s, QWidget* parent);
};

} // namespace pz
