// The batch dialog: chosen attributes written into a range of channels in
// one step. Two panels in one place: the values and the choice of attributes.
#pragma once

#include <QDialog>
#include <array>

#include "features/BatchRules.h"
#include "session/Session.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace pz {

class BatchDialog : public QDialog {
    Q_OBJECT
  public:
    BatchDialog(Session& s, QWidget* parent);

    // The request as the dialog's controls hold it.
    BatchRequest Request() const;
    void Apply();

    QCheckBox* AttributeCheck(int i) const { return attributeChecks_[i]; }
    QLineEdit* RangeBox(int i) const { return rangeBoxes_[i]; }
    QLineEdit* Input(int i) const { return inputs_[i]; }
    QComboBox* List(int i) const { return lists_[i]; }
    QCheckBox* Flag(int i) const { return flags_[i]; }
    QCheckBox* ToneCheck(int i) const { return toneChecks_[i]; }
    QCheckBox* DeleteOutside() const { return deleteOutside_; }
    QRadioButton* Option(int group, int i) const;
    QWidget* AttributeRow(int i) const { return rows_[i]; }
    QPushButton* PanelSwitch() const { return panelSwitch_; }

  private:
    QWidget* MakeValuesPanel();
    QWidget* MakeSelectionPanel();
    void ApplyLanguage();
    void ShowDefaults();
    void ShowChosenAttributes();
    void UpdateEnabling();
    void SelectionClicked(int i, bool on);
    void NormaliseBox(int index);

    Session& s_;
    QStackedWidget* panels_ = nullptr;
    QPushButton* panelSwitch_ = nullptr;
    std::array<QWidget*, kBatchAttributes> rows_{};
    std::array<QCheckBox*, kBatchAttributes> attributeChecks_{};
    std::array<QLineEdit*, 2> rangeBoxes_{};
    std::array<QLineEdit*, 12> inputs_{};
    std::array<QComboBox*, 10> lists_{};
    std::array<QCheckBox*, 7> flags_{};
    std::array<QCheckBox*, 3> toneChecks_{};
    QCheckBox* deleteOutside_ = nullptr;
    // The choice groups 1..10, two buttons each (the transmit mode three): range,
    // receive direction, transmit mode, offset sign, transmit direction, name
    // kind, name direction, ID direction, receive and transmit tone direction.
    std::array<std::array<QRadioButton*, 3>, 11> options_{};
    std::vector<std::pair<QWidget*, int>> captions_;
};

} // namespace pz
