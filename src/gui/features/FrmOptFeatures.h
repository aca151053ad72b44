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

class FrmOptFeatures : public QWidget {
    Q_OBJECT
  public:
    explicit FrmOptFeatures(Session& s, QWidget* parent = nullptr);

    QComboBox* Combo1(int i) const { return combo_[i]; }
    QCheckBox* Check1(int i) const { return check_[i]; }
    QLineEdit* Text1(int i) const { return text_[i]; }
    // The channel table or the FM presets changed.
    void ReshowByCh();
    void Reload();

  private:
    void SetOptCaptions();
    void Redraw();
    void TextEdited(int box);

    Session& s_;
    OptView view_;
    std::array<QComboBox*, kOptCombos> combo_{};
    std::array<QLabel*, kOptCombos> label_{};
    std::array<QCheckBox*, kOptChecks> check_{};
    std::array<QLineEdit*, kPowerOnTextLength> text_{};
    QLabel* textLabel_ = nullptr;
    ChangeNotifier::Subscription changes_;
};

} // namespace pz
