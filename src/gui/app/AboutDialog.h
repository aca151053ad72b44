// The about box.
#pragma once

#include <QDialog>

#include "session/Session.h"

namespace pz {

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    AboutDialog(Session& s, QWidget* parent);
};

} // namespace pz
