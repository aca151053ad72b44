// The model dialog: the radio model and band the document is for.
#pragma once

#include <QDialog>

#include "session/Session.h"

class QComboBox;

namespace pz {

class frmMain;

class FrmModelInfo : public QDialog {
    Q_OBJECT
  public:
    FrmModelInfo(Session& s, frmMain* main);
    QComboBox* ModelList() const { return combo4_; }
    QComboBox* BandList() const { return combo3_; }
    // True after OK confirmed a different model or band: the caller builds
    // a new document.
    bool ModelChanged() const { return changed_; }

  private:
    void FillBandList(const std::string& model);
    void CommandOK_Click();

    Session& s_;
    frmMain* main_;
    QComboBox* combo4_ = nullptr;
    QComboBox* combo3_ = nullptr;
    std::string heldBand_;
    bool changed_ = false;
};

} // namespace pz
