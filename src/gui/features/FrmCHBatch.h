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

class FrmCHBatch : public QDialog {
    Q_OBJECT
  public:
    FrmCHBatch(Session& s, QWidget* parent);

    // The request as the dialog's controls hold it.
    BatchRequest Request() const;
    void CommandApply_Click();

    QCheckBox* Check2(int i) const { return check2_[i]; }
    QLineEdit* Text1(int i) const { return text1_[i]; }
    QLineEdit* Text2(int i) const { return text2_[i]; }
    QComboBox* Combo1(int i) const { return combo1_[i]; }
    QCheckBox* Check1(int i) const { return check1_[i]; }
    QCheckBox* Check3(int i) const { return check3_[i]; }
    QCheckBox* Check4() const { return check4_; }
    QRadioButton* Option(int group, int i) const;
    QWidget* AttributeRow(int i) const { return rows_[i]; }
    QPushButton* CommandFun() const { return fun_; }

  private:
    QWidget* MakeValuesPanel();
    QWidget* MakeSelectionPanel();
    void ChangShowByLanguage();
    void SetShowData();
    void ShowBatchFun();
    void UpdateEnabling();
    void SelectionClicked(int i, bool on);
    void NormaliseBox(int index);

    Session& s_;
    QStackedWidget* panels_ = nullptr;
    QPushButton* fun_ = nullptr;
    std::array<QWidget*, kBatchAttributes> rows_{};
    std::array<QCheckBox*, kBatchAttributes> check2_{};
    std::array<QLineEdit*, 2> text1_{};
    std::array<QLineEdit*, 12> text2_{};
    std::array<QComboBox*, 10> combo1_{};
    std::array<QCheckBox*, 7> check1_{};
    std::array<QCheckBox*, 3> check3_{};
    QCheckBox* check4_ = nullptr;
    // Option1..Option10, each a pair (Option3 and Option6 as named below).
    std::array<std::array<QRadioButton*, 3>, 11> options_{};
    std::vector<std::pair<QWidget*, int>> captions_;
};

} // namespace pz
