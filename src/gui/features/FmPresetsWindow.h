// The FM preset window: twenty presets in a grid, edited in place by a
// text box laid over the current cell.
#pragma once

#include <QWidget>

#include "session/ChangeNotifier.h"
#include "session/Session.h"

class QLineEdit;
class QTableWidget;

namespace pz {

class FmPresetsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit FmPresetsWindow(Session& s, QWidget* parent = nullptr);

    QTableWidget* Grid() const { return grid_; }
    QLineEdit* Editor() const { return editor_; }
    QString CellText(int row) const;
    // Stores what the user typed into the edit box (before Save, Write and
    // the like, and when the box loses the focus).
    void CommitPendingEdit();
    void MoveTo(int row);
    // Room for all twenty presets.
    QSize sizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void EnterCell(int row);
    void StoreEdit();
    void PlaceEditor();

    Session& s_;
    QTableWidget* grid_ = nullptr;
    QLineEdit* editor_ = nullptr;
    int row_ = 0; // the preset being edited, 0 for none
    bool dirty_ = false;
    ChangeNotifier::Subscription changes_;
};

} // namespace pz
