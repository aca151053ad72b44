// The test-data dialog of the service mode: the 16 bytes that travel with
// reads, writes and the .ted file, as decimal numbers.
#pragma once

#include <QDialog>
#include <array>

#include "app/DocumentCommands.h"
#include "session/Session.h"

class QLineEdit;

namespace pz {

class TestDataWindow : public QDialog {
    Q_OBJECT
  public:
    TestDataWindow(Session& s, FileChooser& chooser, QWidget* parent);
    QLineEdit* Box(int i) const { return boxes_[i]; }
    void LoadFromFile();
    void SaveToFile();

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
