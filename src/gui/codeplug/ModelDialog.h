// The model dialog: the radio model and band the document is for.
#pragma once

#include <QDialog>

#include "session/Session.h"

class QComboBox;

namespace pz {

class MainWindow;

class ModelDialog : public QDialog {
    Q_OBJECT
  public:
    ModelDialog(Session& s, MainWindow* main);
    QComboBox* ModelList() const { return modelList_; }
    QComboBox* BandList() const { return bandList_; }
    // True after OK confirmed a different model or band: the caller builds
    // a new document.
    bool ModelChanged() const { return changed_; }

  private:
    void FillBandList(const std::string& model);
    void OkClicked();

    Session& s_;
    MainWindow* main_;
    QComboBox* modelList_ = nullptr;
    QComboBox* bandList_ = nullptr;
    std::string heldBand_;
    bool changed_ = false;
};

} // namespace pz
