// The windows of the radio link: the transfer progress, the programming
// password, the radio information and the serial port choice.
#pragma once

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include "session/ChangeNotifier.h"
#include "session/Session.h"

class QLabel;
class QProgressBar;
class QLineEdit;
class QRadioButton;
class QComboBox;

namespace pz {

class TransferController;

// Progress dialog for a transfer; it holds the session and the transfer controller by reference,
// so both must outlive it.
class FrmProgress : public QDialog {
    Q_OBJECT
  public:
    FrmProgress(Session& s, TransferController& transfer, QWidget* parent);
    void SetProgressValue(int percent);
    QProgressBar* Bar() const { return bar_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

  private:
    Session& s_;
    TransferController& transfer_;
    QProgressBar* bar_ = nullptr;
    QLabel* percent_ = nullptr;
    bool started_ = false;
    // The subscription to session changes is held as a member, so it lasts exactly as long as the
    // dialog.
    ChangeNotifier::Subscription changes_;
    void Listen();
};

// Password dialog; AskPassword builds one, shows it and reports whether it was accepted.
class FrmPassWord : public QDialog {
    Q_OBJECT
  public:
    FrmPassWord(Session& s, QWidget* parent);
    // Shows the dialog; true when OK was pressed.
    static bool AskPassword(Session& s, QWidget* parent);
    QLineEdit* Text1() const { return text_; }

  private:
    QLineEdit* text_ = nullptr;
};

class FrmRadioInfo : public QWidget {
    Q_OBJECT
  public:
    FrmRadioInfo(Session& s, QWidget* parent = nullptr);
    QString FieldText(int index) const;

  private:
    // FieldText reads these boxes by their index in this vector.
    std::vector<QLineEdit*> texts_;
};

class FrmSetComm : public QDialog {
    Q_OBJECT
  public:
    FrmSetComm(Session& s, QWidget* parent);
    // Port numbers count from 1, so Option(1) is options_[0].
    QRadioButton* Option(int number) const { return options_[number - 1]; }

  private:
    void Refresh();
    Session& s_;
    // One radio button per port, in port order.
    std::vector<QRadioButton*> options_;
    QTimer timer_;
};

} // namespace pz
