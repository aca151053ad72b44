// The test-data dialog of the service mode: the 16 bytes that travel with
// reads, writes and the .ted file, as decimal numbers.
#pragma once

#include <QDialog>
#include <array>

#include "app/DocumentCommands.h"
#include "session/Session.h"

class QLineEdit;

namespace pz {

class FrmTestData : public QDialog {
    Q_OBJECT
  public:
    FrmTestData(Session& s, FileChooser& chooser, QWidget* parent);
    QLineEdit* Text1(int i) const { return boxes_[i]; }
    void CommandLoad_Click();
    void CommandSave_Click();

  private:
    void ShowBlock();
    void ReadBoxes();

    Session& s_;
    FileChooser& chooser_;
    std::array<uint8_t, 16> block_{};
    std::array<QLineEdit*, 16> boxes_{};
    std::string fileType_;
};

} // namespace pz
