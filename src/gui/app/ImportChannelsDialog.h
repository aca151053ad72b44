// What Import Channels asks before it changes anything: replace every
// channel by the file's rows, or merge the rows in (the other channels
// stay); and whether the rows take channels 1, 2, ... in file order.
#pragma once

#include <QDialog>

#include "exchange/ChannelCsv.h"
#include "session/Session.h"

class QCheckBox;
class QRadioButton;

namespace pz {

class ImportChannelsDialog : public QDialog {
    Q_OBJECT
  public:
    ImportChannelsDialog(Session& s, QWidget* parent);
    CsvImportOptions Options() const;
    QRadioButton* ReplaceButton() const { return replace_; }
    QRadioButton* MergeButton() const { return merge_; }
    QCheckBox* RenumberBox() const { return renumber_; }

  private:
    QRadioButton* replace_ = nullptr;
    QRadioButton* merge_ = nullptr;
    QCheckBox* renumber_ = nullptr;
};

} // namespace pz
