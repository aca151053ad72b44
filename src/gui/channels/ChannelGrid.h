// The channel window: every channel of the document as a row of a grid,
// edited in place by a text box or drop-down laid over the current cell.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "channels/GridText.h"
#include "channels/ListCommands.h"
#include "session/ChangeNotifier.h"
#include "session/Session.h"

class QTableWidget;
class QLineEdit;
class QComboBox;
class QPushButton;

namespace pz {

class MainWindow;

class ChannelGrid : public QWidget {
    Q_OBJECT
  public:
    ChannelGrid(Session& s, MainWindow& main, QWidget* parent = nullptr);
    ~ChannelGrid() override;

    QTableWidget* Grid() const { return grid_; }
    QLineEdit* FrequencyEditor() const { return frequencyEditor_; }
    QLineEdit* NameEditor() const { return nameEditor_; }
    QComboBox* ComboFor(int column) const;
    QPushButton* EditButton() const { return editButton_; }

    // The cell being edited: its row is also the channel the edit dialog shows.
    GridCell CurrentCell() const { return current_; }
    void SetCurrentCellRow(int row) { current_.Row = row; }
    // The grid's cursor (the row the channel commands act on).
    GridCell CursorCell() const;
    QString CellText(int row, int col) const;
    int TopRow() const;
    int VisibleRows() const { return visibleRows_; }
    // The width that shows every column without a horizontal scroll bar.
    int PreferredWidth() const;

    void SetGridData();
    void RedrawRow(int row);
    void RedrawAllRows();
    void ShowTransmitAs(bool showOffset);
    void HideEditors();
    void OpenCellEditor();
    bool RequireReceiveFrequency();
    void GridNextLine();
    void GridNextCol();
    void RefreshEditor();
    void CommitCellEdit();
    // Stores what an editor still holds and leaves edit mode.
    void CommitPendingEdit();
    void RunChannelCommand(ChannelCommand command);
    // Moves the grid's cursor; the cell is entered as a click would.
    void MoveTo(int row, int col);
    // After the document changed under the cursor (undo, redo): its cell is
    // entered again, on column 1 where the row is now empty, so that what is
    // typed next has an editor to go to.
    void ReenterCursorCell();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void InitShowGrid();
    void ApplyLanguage();
    void FitColumnsToHeaders();
    void WriteRow(int row, const std::vector<std::string>& cells);
    void ClearRow(int row);
    void SetCellText(int row, int col, const QString& text);
    void UpdateCaption(int row);
    void EnterCell(int row, int col);
    void CurrentChanged(int row, int col);
    bool FrequencyKey(QKeyEvent* key);
    bool NameKey(QKeyEvent* key);
    void FrequencyEditorLeft();
    void OpenEditDialog();
    void ScrollChanged(int value);
    void ShowContextMenu(const QPoint& pos);
    QWidget* VisibleEditor() const;
    void PlaceEditor(QWidget* editor, int row, int col);
    void SetTopRow(int top);

    Session& s_;
    MainWindow& main_;
    QTableWidget* grid_ = nullptr;
    QLineEdit* frequencyEditor_ = nullptr;
    QLineEdit* nameEditor_ = nullptr;
    QComboBox* listEditors_[5] = {};
    QPushButton* editButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    GridCell current_{1, 1};
    GridCell previous_{1, 1};
    // The cell the in-place editor lies over: what it holds is stored there,
    // even when the edit dialog has since pointed the current cell elsewhere.
    GridCell editorCell_{1, 1};
    int oldTopRow_ = 1;
    int visibleRows_ = 10;
    bool enteringEnabled_ = false;
    bool activatePending_ = false;
    bool languageRefresh_ = false;
    bool codeMoveTopRow_ = false;
    bool userScroll_ = false;
    bool frequencyEdited_ = false;
    bool nameEdited_ = false;
    bool committing_ = false;
    bool skipNextEntry_ = false;
    bool skipNextRedirect_ = false;
    ChangeNotifier::Subscription changes_;
    QTimer scrollTimer_;
    QTimer doubleClickTimer_;
};

} // namespace pz
