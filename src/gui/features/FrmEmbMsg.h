// The embedded-message window: four lines of up to 16 characters.
#pragma once

#include <QWidget>
#include <array>

#include "features/EmbMsgRules.h"
#include "session/ChangeNotifier.h"
#include "session/Session.h"

class QLineEdit;

namespace pz {

class FrmEmbMsg : public QWidget {
    Q_OBJECT
  public:
    explicit FrmEmbMsg(Session& s, QWidget* parent = nullptr);
    QLineEdit* Text1(int i) const { return text_[i]; }

  private:
    Session& s_;
    std::array<QLineEdit*, kEmbMsgLines> text_{};
    ChangeNotifier::Subscription changes_;
};

} // namespace pz
