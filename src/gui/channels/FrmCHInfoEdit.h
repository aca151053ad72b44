// The channel edit dialog: every setting of one channel, following the
// grid's current row. Each change is stored at once through the setter.
#pragma once

#include <QDialog>

#include "codec/ListBinding.h"
#include "session/ChangeNotifier.h"
#include "session/Session.h"

class QComboBox;
class QLineEdit;
class QCheckBox;
class QLabel;
class QPushButton;

namespace pz {

class frmMain;

class FrmCHInfoEdit : public QDialog {
    Q_OBJECT
  public:
    FrmCHInfoEdit(Session& s, frmMain& main);
    ~FrmCHInfoEdit() override;

    // Reloads every control; with gridChange the selector follows the grid's
    // current cell, otherwise the current cell follows the selector.
    void SetGridEditData(bool gridChange);
    void ReShowEditTxFre(bool showOffset);
    void CommitPendingEdit();

    int ShownChannel() const;
    QComboBox* Selector() const { return selector_; }
    QLineEdit* Text1() const { return text1_; }
    QLineEdit* Text2() const { return text2_; }
    QLineEdit* NameBox(int i) const { return name_[i]; }
    QLineEdit* Text4() const { return text4_; }
    QComboBox* Combo2(int i) const { return combo2_[i]; }
    QCheckBox* Check1(int i) const { return check1_[i]; }
    QLabel* TxLabel() const { return txLabel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void done(int result) override;

  private:
    void ApplyCaptions();
    void Store(int code, const std::string& value);
    void StoreText1();
    void StoreText2();
    void StoreName();
    void StoreIdCode();
    void ComboChosen(int index);
    void FillCombo(QComboBox* box, const ListBox& list, int storedIndex);
    void SetEmptyForm();
    void ShowBusyLockBox(int number);

    Session& s_;
    frmMain& main_;
    QComboBox* selector_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* name_[5] = {};
    QLineEdit* text4_ = nullptr;
    QComboBox* combo2_[10] = {};
    QCheckBox* check1_[7] = {};
    QLabel* txLabel_ = nullptr;
    std::vector<std::pair<QLabel*, int>> labels_;
    ListBox busyMaster_;
    ChangeNotifier::Subscription changes_;
    bool wandToSave_ = true;
    bool offsetShown_ = false; // the transmit box shows a signed offset
    bool dirty_[4] = {};       // Text1, Text2, name, Text4
};

} // namespace pz
