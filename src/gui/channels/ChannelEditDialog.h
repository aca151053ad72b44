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

class MainWindow;

class ChannelEditDialog : public QDialog {
    Q_OBJECT
  public:
    ChannelEditDialog(Session& s, MainWindow& main);
    ~ChannelEditDialog() override;

    // Reloads every control; with gridChange the selector follows the grid's
    // current cell, otherwise the current cell follows the selector.
    void LoadChannel(bool gridChange);
    void ShowTransmitAs(bool showOffset);
    void CommitPendingEdit();

    int ShownChannel() const;
    QComboBox* Selector() const { return selector_; }
    QLineEdit* ReceiveBox() const { return receiveBox_; }
    QLineEdit* TransmitBox() const { return transmitBox_; }
    QLineEdit* NameBox(int i) const { return nameBoxes_[i]; }
    QLineEdit* IdCodeBox() const { return idCodeBox_; }
    QComboBox* List(int i) const { return lists_[i]; }
    QCheckBox* Check(int i) const { return checks_[i]; }
    QLabel* TxLabel() const { return txLabel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void done(int result) override;

  private:
    void ApplyCaptions();
    void Store(int code, const std::string& value);
    void StoreReceive();
    void StoreTransmit();
    void StoreName();
    void StoreIdCode();
    void ComboChosen(int index);
    void FillCombo(QComboBox* box, const ListBox& list, int storedIndex);
    void SetEmptyForm();
    void ShowBusyLockBox(int number);

    Session& s_;
    MainWindow& main_;
    QComboBox* selector_ = nullptr;
    QLineEdit* receiveBox_ = nullptr;
    QLineEdit* transmitBox_ = nullptr;
    QLineEdit* nameBoxes_[5] = {};
    QLineEdit* idCodeBox_ = nullptr;
    QComboBox* lists_[10] = {};
    QCheckBox* checks_[7] = {};
    QLabel* txLabel_ = nullptr;
    std::vector<std::pair<QLabel*, int>> labels_;
    ListBox busyMaster_;
    ChangeNotifier::Subscription changes_;
    bool storeChanges_ = true;
    bool offsetShown_ = false; // the transmit box shows a signed offset
    bool dirty_[4] = {};       // receive, transmit, name, ID code
};

} // namespace pz
