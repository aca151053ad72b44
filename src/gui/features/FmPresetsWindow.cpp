/*
 * Shows the FM presets in a two-column grid (number, frequency text) and edits one preset at a
 * time through a line edit laid over the current frequency cell. Entering a cell by selection
 * change, click, Enter or MoveTo first stores the previous row's text through StoreFmPreset and
 * redraws that cell from FmPresetText. It then loads the new row's text into the editor. row_ is
 * the 1-based preset under edit, 0 for none. dirty_ marks typing not yet stored, which is
 * committed when the editor loses focus or the window closes. A replaced document reloads every
 * cell and the editor.
 */
#include "gui/features/FmPresetsWindow.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "codeplug/CodePlug.h"
#include "features/FmPresetRules.h"
#include "gui/platform/QtSupport.h"

namespace pz {

FmPresetsWindow::FmPresetsWindow(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("FmPresetsWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q(s_.GetLangText(17000)));
    // Grid rows are 0-based while presets are 1-based, so preset n lives in row n-1 throughout.
    grid_ = new QTableWidget(kFmPresetCount, 2, this);
    grid_->setObjectName("MSFlexGrid1");
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid's own editing is off; all edits go through editor_.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setColumnWidth(0, Twips(1000));
    grid_->setColumnWidth(1, Twips(1700));
    grid_->verticalHeader()->setDefaultSectionSize(Twips(300));
    grid_->setHorizontalHeaderLabels({Q(s_.GetLangText(17001)), Q(s_.GetLangText(17002))});
    for (int n = 1; n <= kFmPresetCount; ++n) {
        auto* number = new QTableWidgetItem(QString::number(n));
        number->setTextAlignment(Qt::AlignCenter);
        // The number column is enabled but not selectable, so selection lands only on column 1.
        number->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(n - 1, 0, number);
        auto* freq = new QTableWidgetItem(Q(FmPresetText(s_, n)));
        freq->setTextAlignment(Qt::AlignCenter);
        freq->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(n - 1, 1, freq);
    }
    // Parented to the viewport, so its geometry shares the coordinates of visualItemRect.
    editor_ = new QLineEdit(grid_->viewport());
    editor_->setObjectName("Text1");
    editor_->setMaxLength(kFmEditLength);
    editor_->setContextMenuPolicy(Qt::NoContextMenu);
    editor_->hide();
    // FilterTyping keeps a character when the lambda returns it and drops it on nullopt.
    FilterTyping(editor_, [](char c) { return AcceptFmChar(c) ? std::optional<char>(c) : std::nullopt; });
    // The filter catches Enter, clipboard shortcuts and focus loss.
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
    // The first argument is the new current row, -1 when there is none.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0) EnterCell(row + 1);
    });
    // Clicking the current cell does not change the current cell, so clicks also call EnterCell.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row) { EnterCell(row + 1); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    AddCloseRow(s_, this, layout);
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        if (e.What != Change::DocumentReplaced) return;
        // Clearing dirty_ drops pending typing instead of storing it into the new document.
        dirty_ = false;
        for (int n = 1; n <= kFmPresetCount; ++n)
            grid_->item(n - 1, 1)->setText(Q(FmPresetText(s_, n)));
        if (row_ >= 1) editor_->setText(CellText(row_).left(kFmEditLength));
    });
}

QSize FmPresetsWindow::sizeHint() const {
    // Both column widths plus the scroll bar and frames; 24 and 60 are fixed allowances beyond the
    // grid.
    const int width = grid_->columnWidth(0) + grid_->columnWidth(1) + grid_->verticalScrollBar()->sizeHint().width() +
                      2 * grid_->frameWidth() + 24;
    const int height = grid_->horizontalHeader()->sizeHint().height() + kFmPresetCount * grid_->rowHeight(0) +
                       2 * grid_->frameWidth() + 60;
    return {width, height};
}

QString FmPresetsWindow::CellText(int row) const {
    // row is 1-based; an out-of-range row has no item and gives an empty string.
    QTableWidgetItem* item = grid_->item(row - 1, 1);
    return item ? item->text() : QString();
}

void FmPresetsWindow::CommitPendingEdit() {
    if (dirty_) StoreEdit();
}

// The edit box's text goes through the FM rules into the preset of its row.
void FmPresetsWindow::StoreEdit() {
    if (row_ < 1) return;
    // Cleared before storing, so a focus loss during the store does not store again.
    dirty_ = false;
    const int row = row_;
    Guarded(s_, "FrmRadio_Text1_Validate", [&] {
        StoreFmPreset(s_, row, S(editor_->text()));
        // The cell is redrawn from the stored value, so it shows the value as the FM rules kept it
        // rather than the raw typing.
        grid_->item(row - 1, 1)->setText(Q(FmPresetText(s_, row)));
    });
}

void FmPresetsWindow::EnterCell(int row) {
    // Re-entering the shown row does nothing, so a second click neither stores nor resets the
    // selection.
    if (row == row_ && editor_->isVisible()) return;
    // Leaving a cell stores it, typed or not: a visit brings the preset to
    // the FM raster as a typed value would be.
    StoreEdit();
    row_ = row;
    // Cut to kFmEditLength so the text fits the editor's maximum length.
    editor_->setText(CellText(row).left(kFmEditLength));
    dirty_ = false;
    PlaceEditor();
    editor_->setFocus();
    editor_->selectAll();
}

void FmPresetsWindow::PlaceEditor() {
    if (row_ < 1) return;
    // Covers the frequency cell of row_; resizeEvent calls this again to follow the cell.
    editor_->setGeometry(grid_->visualItemRect(grid_->item(row_ - 1, 1)));
    editor_->show();
    editor_->raise();
}

void FmPresetsWindow::MoveTo(int row) {
    // setCurrentCell on the current row would emit no change, so EnterCell is called directly.
    if (grid_->currentRow() == row - 1)
        EnterCell(row);
    else
        grid_->setCurrentCell(row - 1, 1);
}

bool FmPresetsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The edit is stored by the move to the next row (after 20, row 1).
            MoveTo(row_ >= kFmPresetCount ? 1 : row_ + 1);
            return true;
        }
        // Ctrl+X, Ctrl+V and Ctrl+C are swallowed, so clipboard shortcuts do nothing in the
        // editor.
        if ((key->modifiers() & Qt::ControlModifier) &&
            (key->key() == Qt::Key_X || key->key() == Qt::Key_V || key->key() == Qt::Key_C))
            return true;
    } else if (watched == editor_ && event->type() == QEvent::FocusOut) {
        // Focus loss commits but does not consume the event.
        CommitPendingEdit();
    }
    return QWidget::eventFilter(watched, event);
}

void FmPresetsWindow::closeEvent(QCloseEvent* event) {
    // Typing not yet stored is committed before the window goes.
    CommitPendingEdit();
    QWidget::closeEvent(event);
}

void FmPresetsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceEditor();
}

} // namespace pz
