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

class frmMain;

class frmCommChInfo : public QWidget {
    Q_OBJECT
  public:
    frmCommChInfo(Session& s, frmMain& main, QWidget* parent = nullptr);
    ~frmCommChInfo() override;

    QTableWidget* Grid() const { return grid_; }
    QLineEdit* Text1() const { return text1_; }
    QLineEdit* Text2() const { return text2_; }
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
    void reShowGrid(int row);
    void reShowAllGrid();
    void ReShowAllTxFre(bool showOffset);
    void SetEditDisable();
    void EnterGridEdit();
    bool FlexConcludeRx();
    void GridNextLine();
    void GridNextCol();
    void SetShowEditData();
    void CommitCellEdit();
    // Stores what an editor still holds and leaves edit mode.
    void CommitPendingEdit();
    void RunChannelCommand(ChannelCommand command);
    // Moves the grid's cursor; the cell is entered as a click would.
    void MoveTo(int row, int col);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void InitShowGrid();
    void ChangShowByLanguage();
    void FitColumnsToHeaders();
    void WriteRow(int row, const std::vector<std::string>& cells);
    void ClearRow(int row);
    void SetCellText(int row, int col, const QString& text);
    void UpdateCaption(int row);
    void EnterCell(int row, int col);
    void CurrentChanged(int row, int col);
    bool Text1Key(QKeyEvent* key);
    bool Text2Key(QKeyEvent* key);
    void Text1FocusOut();
    void OpenEditDialog();
    void ScrollChanged(int value);
    void ShowContextMenu(const QPoint& pos);
    QWidget* VisibleEditor() const;
    void PlaceEditor(QWidget* editor, int row, int col);
    void SetTopRow(int top);

    Session& s_;
    frmMain& main_;
    QTableWidget* grid_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QComboBox* combos_[5] = {};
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
    bool text1Dirty_ = false;
    bool text2Dirty_ = false;
    bool committing_ = false;
    bool skipNextEntry_ = false;
    bool skipNextRedirect_ = false;
    ChangeNotifier::Subscription changes_;
    QTimer scrollTimer_;
    QTimer doubleClickTimer_;
};

} // namespace pz
