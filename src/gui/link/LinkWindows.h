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

// The dialog for a transfer under way; it keeps references to the session and the transfer
// controller, so both must outlive it.
class TransferWindow : public QDialog {
    Q_OBJECT
  public:
    TransferWindow(Session& s, TransferController& transfer, QWidget* parent);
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
    ChangeNotifier::Subscription changes_;
    void Listen();
};

class PasswordDialog : public QDialog {
    Q_OBJECT
  public:
    PasswordDialog(Session& s, QWidget* parent);
    // Shows the dialog; true when OK was pressed.
    static bool AskPassword(Session& s, QWidget* parent);
    QLineEdit* PasswordBox() const { return passwordBox_; }

  private:
    QLineEdit* passwordBox_ = nullptr;
};

class RadioInfoWindow : public QWidget {
    Q_OBJECT
  public:
    RadioInfoWindow(Session& s, QWidget* parent = nullptr);
    QString FieldText(int index) const;

  private:
    std::vector<QLineEdit*> fields_;
};

class PortDialog : public QDialog {
    Q_OBJECT
  public:
    PortDialog(Session& s, QWidget* parent);
    // Options are numbered from 1, so Option(1) returns options_[0]. The number must be from 1 to
    // the count of options, because the vector index is not checked.
    QRadioButton* Option(int number) const { return options_[number - 1]; }

  private:
    void Refresh();
    // A reference, so the session must outlive the dialog.
    Session& s_;
    std::vector<QRadioButton*> options_;
    // Held by value, so the timer stops and is destroyed together with the dialog.
    QTimer timer_;
};

} // namespace pz
