// The optional-features window: the radio-wide options, each stored the
// moment its control changes.
#pragma once

#include <QWidget>
#include <array>

#include "features/OptFeaturesRules.h"
#include "session/ChangeNotifier.h"
#include "session/Session.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace pz {

class OptionsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit OptionsWindow(Session& s, QWidget* parent = nullptr);

    QComboBox* List(int i) const { return lists_[i]; }
    QCheckBox* Check(int i) const { return checks_[i]; }
    QLineEdit* PowerOnBox(int i) const { return powerOnBoxes_[i]; }
    // The channel table or the FM presets changed.
    void ReshowChannelLists();
    void Reload();

  private:
    void SetOptCaptions();
    void Redraw();
    void PowerOnBoxEdited(int box);

    Session& s_;
    OptView view_;
    std::array<QComboBox*, kOptCombos> lists_{};
    std::array<QLabel*, kOptCombos> listLabels_{};
    std::array<QCheckBox*, kOptChecks> checks_{};
    std::array<QLineEdit*, kPowerOnTextLength> powerOnBoxes_{};
    QLabel* powerOnLabel_ = nullptr;
    ChangeNotifier::Subscription changes_;
};

} // namespace pz
