/*
 * Shows the channel memories as a table, one row per channel number (table row n-1 holds channel
 * n): column 0 the number, 1–9 the fields and 10 a ">>" cell that opens the edit dialog on
 * double-click. The table never edits cells itself; OpenCellEditor lays one overlay over the
 * current cell (a frequency box, a name box or one of five combo boxes), and its value goes to the
 * document through SetChannelCell on Enter, combo activation or focus loss. current_, previous_
 * and editorCell_ track the cursor and the cell being edited, while flags such as committing_,
 * skipNextRedirect_ and codeMoveTopRow_ keep the table's own signals from re-entering these paths.
 */
#include "gui/channels/ChannelGrid.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "channels/ChannelTable.h"
#include "codec/GbkText.h"
#include "codec/TextHelpers.h"
#include "gui/app/MainWindow.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/platform/QtSupport.h"

namespace pz {

namespace {

// Dark blue header texts, blue channel numbers, and red ">>" on grey in the edit column.
const QColor kHeaderColour(0, 0, 155);
const QColor kNumberColour(0, 0, 255);
const QColor kEditColour(255, 0, 0);
const QColor kEditBackground(220, 220, 220);

// Ctrl+Insert counts too, besides Ctrl+X, Ctrl+C and Ctrl+V.
bool IsCutCopyPaste(QKeyEvent* key) {
    if (!(key->modifiers() & Qt::ControlModifier)) return false;
    return key->key() == Qt::Key_X || key->key() == Qt::Key_V || key->key() == Qt::Key_C ||
           key->key() == Qt::Key_Insert;
}

bool IsEnter(QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A key that types text (a character, with Shift at most), as opposed to
// one that moves, edits or is a shortcut.
bool TypesText(QKeyEvent* key) {
    // Shift is not in the mask, so Shift-typed characters still count as text.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = key->text();
    return !t.isEmpty() && t[0].isPrint();
}

// The one printable character a key press types, or 0.
char PrintableChar(QKeyEvent* key, bool* above127) {
    QString t = key->text();
    *above127 = false;
    if (t.size() != 1 || !t[0].isPrint()) return 0;
    // Sets *above127 for a non-ASCII character so callers can swallow it, rather than passing it
    // on as they do for a 0 result.
    if (t[0].unicode() > 127) {
        *above127 = true;
        return 0;
    }
    return static_cast<char>(t[0].unicode());
}

} // namespace

ChannelGrid::ChannelGrid(Session& s, MainWindow& main, QWidget* parent) : QWidget(parent), s_(s), main_(main) {
    setObjectName("ChannelGrid");
    setAttribute(Qt::WA_DeleteOnClose);
    // kGridRows - 1 table rows hold channels 1 to kGridRows - 1, which is why row loops run r from
    // 1 while r < kGridRows.
    grid_ = new QTableWidget(kGridRows - 1, kGridColumns, this);
    grid_->setObjectName("MSFlexGrid1");
    editButton_ = new QPushButton(this);
    editButton_->setObjectName("CommandCHInfoEdit");
    closeButton_ = new QPushButton(this);
    closeButton_->setObjectName("CommandClose");
    auto* help = new QPushButton(this);
    help->setObjectName("CommandHelp");
    help->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(editButton_);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    // Children of the viewport, so the rectangles from visualItemRect fit them directly over the
    // cells.
    frequencyEditor_ = new QLineEdit(grid_->viewport());
    frequencyEditor_->setObjectName("Text1");
    nameEditor_ = new QLineEdit(grid_->viewport());
    nameEditor_->setObjectName("Text2");
    nameEditor_->setMaxLength(5);
    for (QLineEdit* t : {frequencyEditor_, nameEditor_}) {
        t->setContextMenuPolicy(Qt::NoContextMenu);
        t->setDragEnabled(false);
        t->setAcceptDrops(false);
        t->hide();
        t->installEventFilter(this);
    }
    // What cannot be typed cannot be pasted either.
    FilterTyping(frequencyEditor_, [this](char c) {
        // A sign is accepted only in the transmit column, and only while transmit values show as
        // offsets.
        const bool sign = editorCell_.Col == 2 && s_.habits.UseOffsetFre;
        return AcceptFrequencyChar(c, sign) ? std::optional<char>(c) : std::nullopt;
    });
    FilterTyping(nameEditor_, AcceptNameChar);
    connect(frequencyEditor_, &QLineEdit::textEdited, this, [this] { frequencyEdited_ = true; });
    connect(nameEditor_, &QLineEdit::textEdited, this, [this] { nameEdited_ = true; });
    for (int i = 0; i < 5; ++i) {
        listEditors_[i] = new QComboBox(grid_->viewport());
        listEditors_[i]->setObjectName(QString("Combo%1").arg(i + 1));
        listEditors_[i]->hide();
        listEditors_[i]->installEventFilter(this);
        // Choosing an item stores it at once.
        connect(listEditors_[i], &QComboBox::activated, this,
                [this] { Guarded(s_, "frmCommChInfo_Combo_Click", [&] { CommitCellEdit(); }); });
    }
    grid_->installEventFilter(this);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, &ChannelGrid::ShowContextMenu);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int col) { CurrentChanged(row + 1, col); });
    // A click on the cell that is already current, with no editor showing, opens its editor again;
    // clicks within a second of a double-click are ignored.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (doubleClickTimer_.isActive()) return;
        if (GridCell{row + 1, col} == current_ && !VisibleEditor()) EnterCell(row + 1, col);
    });
    // Starts the timer that blocks the clicks that follow; a double-click in column 10 opens the
    // edit dialog.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        doubleClickTimer_.start();
        if (col == 10) OpenEditDialog();
    });
    // Only a scroll the user makes moves the cursor along; the grid's own
    // scrolling to a new current cell does not.
    connect(grid_->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { userScroll_ = true; });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ChannelGrid::ScrollChanged);
    connect(editButton_, &QPushButton::clicked, this, [this] {
        Guarded(s_, "frmCommChInfo_CommandCHInfoEdit_Click", [&] { CommitCellEdit(); });
        OpenEditDialog();
    });
    connect(closeButton_, &QPushButton::clicked, this, [this] {
        // Closes the containing window when the grid has a parent, otherwise the grid itself.
        if (parentWidget())
            parentWidget()->close();
        else
            close();
    });
    // A user scroll moves the cursor at most once per 500 ms; the double-click guard lasts one
    // second.
    scrollTimer_.setSingleShot(true);
    scrollTimer_.setInterval(500);
    doubleClickTimer_.setSingleShot(true);
    doubleClickTimer_.setInterval(1000);

    Guarded(s_, "frmCommChInfo_Form_Load", [&] {
        resize(Twips(11800), Twips(6200));
        InitShowGrid();
        ApplyLanguage();
        SetGridData();
        // The cursor starts on channel 1, column 1. setCurrentCell's signal reaches EnterCell
        // while enteringEnabled_ is still off, so no editor opens here; showEvent opens it through
        // activatePending_.
        current_ = {1, 1};
        grid_->setCurrentCell(0, 1);
        activatePending_ = true;
        enteringEnabled_ = true;
    });
    // Only changes to channel rows or the whole document redraw the grid.
    changes_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        switch (e.What) {
        case Change::Channel:
            RedrawRow(e.Number);
            break;
        case Change::AllChannels:
            RedrawAllRows();
            break;
        case Change::DocumentReplaced:
            SetGridData();
            break;
        default:
            break;
        }
    });
}

ChannelGrid::~ChannelGrid() = default;

// Columns 4 and 5 share the first combo box, and columns 6–9 use boxes 1–4; other columns have
// none.
QComboBox* ChannelGrid::ComboFor(int column) const {
    return column >= 4 && column <= 9 ? listEditors_[column == 4 ? 0 : column - 5] : nullptr;
}

// With no current cell the table reports row -1, which gives 0; callers treat a row below 1 as no
// cell.
GridCell ChannelGrid::CursorCell() const {
    return {grid_->currentRow() + 1, grid_->currentColumn()};
}

QString ChannelGrid::CellText(int row, int col) const {
    QTableWidgetItem* item = grid_->item(row - 1, col);
    return item ? item->text() : QString();
}

// With per-item scrolling the scroll bar value counts rows, so value 0 means row 1 is at the top.
int ChannelGrid::TopRow() const {
    return grid_->verticalScrollBar()->value() + 1;
}

void ChannelGrid::InitShowGrid() {
    Guarded(s_, "frmCommChInfo_InitShowGridError", [&] {
        grid_->verticalHeader()->hide();
        grid_->verticalHeader()->setDefaultSectionSize(Twips(330));
        grid_->verticalHeader()->setMinimumSectionSize(Twips(240));
        grid_->setSelectionMode(QAbstractItemView::SingleSelection);
        grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
        // The table never edits in place: every cell gets an item here, so later item() lookups
        // find one, and the overlays do the editing.
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        grid_->horizontalHeader()->setMinimumHeight(Twips(500));
        grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        for (int c = 0; c < kGridColumns; ++c) {
            grid_->setColumnWidth(c, Twips(GridColumnWidthTwips(c)));
            auto* header = new QTableWidgetItem;
            header->setForeground(kHeaderColour);
            grid_->setHorizontalHeaderItem(c, header);
        }
        for (int r = 0; r < kGridRows - 1; ++r)
            for (int c = 0; c < kGridColumns; ++c) {
                auto* item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                grid_->setItem(r, c, item);
            }
    });
}

void ChannelGrid::UpdateCaption(int row) {
    setWindowTitle(Q(s_.GetLangText(14012) + " " + GridRowTitle(row) + "]"));
}

void ChannelGrid::ApplyLanguage() {
    Guarded(s_, "frmCommChInfo_ChangShowByLanguage", [&] {
        // While set, CurrentChanged leaves the main window's command state alone.
        languageRefresh_ = true;
        UpdateCaption(current_.Row);
        for (int c = 0; c < kGridColumns; ++c)
            grid_->horizontalHeaderItem(c)->setText(Q(s_.GetLangText(GridHeaderId(c, s_.habits.UseOffsetFre))));
        FitColumnsToHeaders();
        for (int r = 1; r < kGridRows; ++r) {
            QTableWidgetItem* number = grid_->item(r - 1, 0);
            number->setText(Q(GridRowTitle(r)));
            number->setForeground(kNumberColour);
            QTableWidgetItem* edit = grid_->item(r - 1, 10);
            edit->setText(">>");
            edit->setForeground(kEditColour);
            edit->setBackground(kEditBackground);
        }
        languageRefresh_ = false;
        // Column 5 is not filled: it shares column 4's combo box, so filling that box once serves
        // both.
        for (int column : {4, 6, 7, 8, 9}) {
            QComboBox* box = ComboFor(column);
            box->clear();
            for (const auto& item : GridListFor(s_, column).Items)
                box->addItem(Q(item));
        }
        editButton_->setText(Q(s_.GetLangText(14023)));
        SetCloseHelpCaptions(s_, this);
    });
}

// Each column is as wide as the layout says, or as its header text needs
// (in either language, and for both transmit-column headers).
void ChannelGrid::FitColumnsToHeaders() {
    const QFontMetrics metrics(grid_->horizontalHeader()->font());
    for (int c = 0; c < kGridColumns; ++c) {
        // 16 pixels of room beside the header text.
        int needed = metrics.horizontalAdvance(grid_->horizontalHeaderItem(c)->text()) + 16;
        // The transmit column fits both of its header texts, so switching the transmit display
        // never clips the header.
        if (c == 2)
            for (bool offset : {false, true})
                needed = std::max(needed, metrics.horizontalAdvance(Q(s_.GetLangText(GridHeaderId(2, offset)))) + 16);
        grid_->setColumnWidth(c, std::max(Twips(GridColumnWidthTwips(c)), needed));
    }
}

// Sum of the column widths plus the scroll bar, both table frames and the layout margins.
int ChannelGrid::PreferredWidth() const {
    int width = 0;
    for (int c = 0; c < kGridColumns; ++c)
        width += grid_->columnWidth(c);
    const auto m = layout()->contentsMargins();
    return width + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth() + m.left() + m.right();
}

void ChannelGrid::SetCellText(int row, int col, const QString& text) {
    QTableWidgetItem* item = grid_->item(row - 1, col);
    // Unchanged texts are not set again, so a redraw leaves unchanged cells untouched.
    if (item->text() != text) item->setText(text);
}

void ChannelGrid::WriteRow(int row, const std::vector<std::string>& cells) {
    // Only columns 1–9 come from the document; the number and ">>" columns keep the texts
    // ApplyLanguage wrote.
    for (int c = 1; c <= 9; ++c)
        // A name the radio holds in its own code page shows its characters.
        SetCellText(row, c, Q(c == kColName ? GbkShown(cells[c]) : cells[c]));
}

void ChannelGrid::ClearRow(int row) {
    for (int c = 1; c <= 9; ++c)
        SetCellText(row, c, QString());
}

void ChannelGrid::SetGridData() {
    Guarded(s_, "frmCommChInfo_SetGridData", [&] {
        // Repainting is held off while every row is cleared and refilled.
        grid_->setUpdatesEnabled(false);
        for (int r = 1; r < kGridRows; ++r)
            ClearRow(r);
        const auto& plug = s_.doc.CodePlug;
        for (int i = 0; i < UsedChannels(plug); ++i) {
            int n = plug.Channels[i].Number;
            // Only records numbered 1..kVfoNumber are drawn; any other number is skipped.
            if (n >= 1 && n <= kVfoNumber) WriteRow(n, GridRowTexts(s_, n, s_.habits.UseOffsetFre));
        }
        grid_->setUpdatesEnabled(true);
        RefreshEditor();
        main_.LoadTree();
    });
}

void ChannelGrid::RedrawRow(int row) {
    // Rows outside 1..kGridRows-1 are ignored.
    if (row < 1 || row >= kGridRows) return;
    Guarded(s_, "frmCommChInfo_reShowGrid", [&] {
        if (FindChannel(s_.doc.CodePlug, row) >= 0) {
            WriteRow(row, GridRowTexts(s_, row, s_.habits.UseOffsetFre));
            SyncBusyLock(s_, row);
        } else {
            ClearRow(row);
        }
        // The cursor's row also refreshes the main window's commands and the open editor's text.
        if (row == CursorCell().Row) {
            main_.SetChannelCommandState(row);
            RefreshEditor();
        }
    });
}

void ChannelGrid::RedrawAllRows() {
    Guarded(s_, "frmCommChInfo_reShowAllGrid", [&] {
        for (int r = 1; r < kGridRows; ++r) {
            // Rows without a record are cleared only if column 1 still shows text, so rows already
            // empty are not touched.
            if (FindChannel(s_.doc.CodePlug, r) >= 0)
                WriteRow(r, GridRowTexts(s_, r, s_.habits.UseOffsetFre));
            else if (!CellText(r, 1).isEmpty())
                ClearRow(r);
        }
    });
}

void ChannelGrid::ShowTransmitAs(bool showOffset) {
    Guarded(s_, "frmCommChInfo_ReShowAllTxFre", [&] {
        grid_->horizontalHeaderItem(2)->setText(Q(s_.GetLangText(GridHeaderId(2, showOffset))));
        const auto& plug = s_.doc.CodePlug;
        for (int i = 0; i < UsedChannels(plug); ++i) {
            int n = plug.Channels[i].Number;
            // Only column 2 is rewritten; the other columns do not depend on the transmit display.
            if (n >= 1 && n <= kVfoNumber) SetCellText(n, 2, Q(GridRowTexts(s_, n, showOffset)[2]));
        }
        RefreshEditor();
    });
}

QWidget* ChannelGrid::VisibleEditor() const {
    if (frequencyEditor_->isVisible()) return frequencyEditor_;
    if (nameEditor_->isVisible()) return nameEditor_;
    for (QComboBox* c : listEditors_)
        if (c->isVisible()) return c;
    return nullptr;
}

void ChannelGrid::HideEditors() {
    // Hiding the editor that has the focus would pass the focus on like Tab,
    // and the grid would take that as a move to the next cell.
    if (QWidget* editor = VisibleEditor(); editor && editor->hasFocus()) grid_->setFocus();
    frequencyEditor_->hide();
    nameEditor_->hide();
    for (QComboBox* c : listEditors_)
        c->hide();
}

void ChannelGrid::PlaceEditor(QWidget* editor, int row, int col) {
    QRect rect = grid_->visualItemRect(grid_->item(row - 1, col));
    editor->setGeometry(rect);
    editor->show();
    // Raised so the editor sits above the cell it covers.
    editor->raise();
}

// Returns false, and moves the cursor to column 1, when the cursor's row has no receive frequency:
// clicking column 4 of an empty row 7 lands in row 7, column 1.
bool ChannelGrid::RequireReceiveFrequency() {
    bool ok = true;
    Guarded(s_, "frmCommChInfo_FlexConcludeRx", [&] {
        GridCell c = CursorCell();
        if (CellText(c.Row, 1).isEmpty()) {
            ok = false;
            MoveTo(c.Row, 1);
            // A mouse press selects its cell after this; the highlight then
            // follows the cursor once the press is done.
            QTimer::singleShot(0, this, [this] {
                grid_->selectionModel()->select(grid_->currentIndex(), QItemSelectionModel::ClearAndSelect);
            });
        }
    });
    return ok;
}

void ChannelGrid::CurrentChanged(int row, int col) {
    // Row is below 1 when the table has no current cell.
    if (row < 1) return;
    if (col == 0) {
        // The number column is fixed: keys that reach it (Home, Ctrl+Home)
        // land on the first data column.
        MoveTo(row, 1);
        return;
    }
    // Main window commands follow the cursor's row, except during a language refresh.
    if (!languageRefresh_) main_.SetChannelCommandState(row);
    EnterCell(row, col);
}

void ChannelGrid::EnterCell(int row, int col) {
    // Off until the form load is done and again after closeEvent, so cursor moves then open no
    // editor.
    if (!enteringEnabled_) return;
    // Set, it lets exactly one entry pass without opening an editor.
    if (skipNextEntry_) {
        skipNextEntry_ = false;
        return;
    }
    UpdateCaption(row);
    // During a commit the focus is left where it is.
    if (!committing_) grid_->setFocus();
    previous_ = current_;
    if (skipNextRedirect_) {
        skipNextRedirect_ = false;
    } else {
        // Columns 2–9 need a receive frequency first. Column 5 also needs a transmit value:
        // entering row 3, column 5 with column 2 empty moves the cursor to row 3, column 2, and
        // skipNextRedirect_ keeps that move from running these checks again.
        if (col >= 2 && col <= 9 && !RequireReceiveFrequency()) return;
        if (col == 5 && CellText(row, 2).isEmpty()) {
            current_ = {row, 2};
            skipNextRedirect_ = true;
            MoveTo(row, 2);
            return;
        }
    }
    HideEditors();
    OpenCellEditor();
}

void ChannelGrid::OpenCellEditor() {
    Guarded(s_, "frmCommChInfo_EnterGridEdit", [&] {
        GridCell c = CursorCell();
        if (c.Row < 1) return;
        current_ = c;
        editorCell_ = c;
        oldTopRow_ = TopRow();
        // An open edit dialog follows the grid's cursor.
        if (ChannelEditDialog* dialog = main_.EditDialog()) dialog->LoadChannel(true);
        if (c.Col == 1 || c.Col == 2) {
            // A new transmit value starts as the receive frequency: a value the
            // program puts there for the user, stored as if typed.
            const bool proposed =
                c.Col == 2 && CellText(c.Row, 2).isEmpty() && c.Row == previous_.Row && previous_.Col == 1;
            // Entering an empty transmit cell right after the same row's receive cell copies the
            // receive text into it; frequencyEdited_ then stays true, so the copy is stored on
            // leaving even if nothing is typed.
            if (proposed) SetCellText(c.Row, 2, CellText(c.Row, 1));
            PlaceEditor(frequencyEditor_, c.Row, c.Col);
            frequencyEditor_->setText(CellText(c.Row, c.Col));
            frequencyEdited_ = proposed && !frequencyEditor_->text().isEmpty();
            frequencyEditor_->setFocus();
            if (!frequencyEditor_->text().isEmpty()) frequencyEditor_->selectAll();
        } else if (c.Col == 3) {
            PlaceEditor(nameEditor_, c.Row, c.Col);
            // The name is shown without its padding, as TrimField returns it.
            nameEditor_->setText(Q(TrimField(S(CellText(c.Row, 3)))));
            nameEdited_ = false;
            nameEditor_->setFocus();
            // What is typed replaces the name, as in the frequency columns.
            nameEditor_->selectAll();
        } else if (c.Col >= 4 && c.Col <= 9) {
            QComboBox* box = ComboFor(c.Col);
            PlaceEditor(box, c.Row, c.Col);
            int index = box->findText(CellText(c.Row, c.Col));
            // A cell text that is not in the list leaves the box's previous choice.
            if (index >= 0) box->setCurrentIndex(index);
            box->setEnabled(true);
            box->setFocus();
        }
    });
}

void ChannelGrid::RefreshEditor() {
    Guarded(s_, "frmCommChInfo_SetShowEditData", [&] {
        const QString text = CellText(editorCell_.Row, editorCell_.Col);
        if (frequencyEditor_->isVisible()) {
            frequencyEditor_->setText(text);
            frequencyEdited_ = false;
        } else if (nameEditor_->isVisible()) {
            nameEditor_->setText(text);
            nameEdited_ = false;
        } else if (QComboBox* box = ComboFor(editorCell_.Col); box && box->isVisible()) {
            // Combo boxes are only moved when the cell has text that differs from the current
            // choice.
            if (!text.isEmpty() && box->currentText() != text) {
                int index = box->findText(text);
                if (index >= 0) box->setCurrentIndex(index);
            }
        }
    });
}

void ChannelGrid::MoveTo(int row, int col) {
    // Setting the cell that is already current emits no currentCellChanged, so the cell is entered
    // directly.
    if (grid_->currentRow() == row - 1 && grid_->currentColumn() == col) {
        EnterCell(row, col);
        return;
    }
    grid_->setCurrentCell(row - 1, col);
}

void ChannelGrid::ReenterCursorCell() {
    const GridCell c = CursorCell();
    if (c.Row < 1) return;
    // Goes to column 1 when the row has no receive frequency, and never to the fixed column 0.
    MoveTo(c.Row, CellText(c.Row, 1).isEmpty() ? 1 : std::max(1, c.Col));
}

void ChannelGrid::GridNextLine() {
    Guarded(s_, "frmCommChInfo_GridNextLine", [&] {
        GridCell next = pz::GridNextLine(CursorCell());
        MoveTo(next.Row, next.Col);
    });
}

void ChannelGrid::GridNextCol() {
    Guarded(s_, "rmCommChInfo_GridNextCol", [&] {
        GridCell next = pz::GridNextCol(CursorCell());
        MoveTo(next.Row, next.Col);
    });
}

void ChannelGrid::CommitCellEdit() {
    if (committing_) return;
    // A text cell passed over (Enter without typing) stores nothing: what it
    // shows is the document's, and storing it again could change it (a name
    // with characters the name rule refuses, a frequency off the raster).
    const int col = editorCell_.Col;
    if (col >= 1 && col <= 3 && !(col == 3 ? nameEdited_ : frequencyEdited_)) return;
    // Guards against a second commit started by the focus changes that storing can cause, here and
    // in FrequencyEditorLeft.
    committing_ = true;
    s_.history.NameNextChange(s_.GetLangText(10222) + " " + GridRowTitle(editorCell_.Row));
    Guarded(s_, "frmCommChInfo_CommitCellEdit", [&] {
        const GridCell c = editorCell_;
        if (c.Col == 1 && frequencyEditor_->isVisible()) {
            std::string text = FormatFrequencyEntry(S(frequencyEditor_->text()));
            frequencyEdited_ = false;
            SetCellText(c.Row, 1, Q(text));
            SetChannelCell(s_, c.Row, kColRxFreq, text);
        } else if (c.Col == 2 && frequencyEditor_->isVisible()) {
            std::string typed = S(frequencyEditor_->text());
            frequencyEdited_ = false;
            // Stored only when IsNumeric accepts the text; otherwise the cell and the document
            // keep their values.
            if (IsNumeric(typed)) {
                SetCellText(c.Row, 2, Q(FormatTxEntry(typed)));
                SetChannelCell(s_, c.Row, kColTx, typed);
            }
        } else if (c.Col == 3 && nameEditor_->isVisible()) {
            std::string name = S(nameEditor_->text());
            nameEdited_ = false;
            SetCellText(c.Row, 3, Q(name));
            SetChannelCell(s_, c.Row, kColName, name);
        } else if (QComboBox* box = ComboFor(c.Col); box && box->isVisible() && box->currentIndex() >= 0) {
            SetCellText(c.Row, c.Col, box->currentText());
            // The column number is passed as the field code, and the chosen item's position is
            // stored.
            SetChannelCell(s_, c.Row, c.Col, std::to_string(box->currentIndex()));
        }
    });
    committing_ = false;
}

void ChannelGrid::FrequencyEditorLeft() {
    // Nothing is stored unless the frequency editor is showing and was edited.
    if (!frequencyEditor_->isVisible() || !frequencyEdited_ || committing_) return;
    committing_ = true;
    s_.history.NameNextChange(s_.GetLangText(10222) + " " + GridRowTitle(editorCell_.Row));
    Guarded(s_, "frmCommChInfo_Text1_LostFocus", [&] {
        const GridCell c = editorCell_;
        std::string typed = S(frequencyEditor_->text());
        frequencyEdited_ = false;
        // A transmit offset is stored as typed, sign and all; any other frequency is normalised by
        // FormatFrequencyEntry first.
        if (c.Col == 2 && s_.habits.UseOffsetFre)
            SetChannelCell(s_, c.Row, kColTx, typed);
        else
            SetChannelCell(s_, c.Row, c.Col == 2 ? kColTx : kColRxFreq, FormatFrequencyEntry(typed));
    });
    committing_ = false;
}

void ChannelGrid::CommitPendingEdit() {
    if (frequencyEditor_->isVisible() && frequencyEdited_) FrequencyEditorLeft();
    // Combo boxes are not committed here: they store when an item is chosen.
    if (nameEditor_->isVisible() && nameEdited_) CommitCellEdit();
    HideEditors();
}

bool ChannelGrid::FrequencyKey(QKeyEvent* key) {
    if (IsCutCopyPaste(key)) return true;
    // Returning true swallows the key. Enter commits, then goes to the next line when the receive
    // cell was left empty, or to the next column otherwise.
    if (IsEnter(key)) {
        Guarded(s_, "rmCommChInfo_Text1_KeyPress", [&] {
            const int col = editorCell_.Col;
            const bool empty = frequencyEditor_->text().isEmpty();
            if (col >= 1 && col <= 3) CommitCellEdit();
            if (col == 1 && empty)
                GridNextLine();
            else
                GridNextCol();
        });
        return true;
    }
    bool above127 = false;
    char c = PrintableChar(key, &above127);
    // Non-ASCII and refused characters are swallowed; every other key goes on to the editor.
    if (above127) return true;
    if (c && !AcceptFrequencyChar(c, editorCell_.Col == 2 && s_.habits.UseOffsetFre)) return true;
    return false;
}

bool ChannelGrid::NameKey(QKeyEvent* key) {
    if (IsCutCopyPaste(key)) return true;
    if (IsEnter(key)) {
        Guarded(s_, "frmCommChInfo_Text2_KeyPress", [&] {
            if (editorCell_.Col >= 1 && editorCell_.Col <= 3) CommitCellEdit();
            GridNextCol();
        });
        return true;
    }
    bool above127 = false;
    char c = PrintableChar(key, &above127);
    if (above127) return true;
    if (!c) return false;
    auto accepted = AcceptNameChar(c);
    if (!accepted) return true;
    // A character AcceptNameChar changes is inserted in its accepted form by hand, and the typed
    // key is swallowed.
    if (*accepted != c) {
        nameEditor_->insert(QString(QChar(*accepted)));
        nameEdited_ = true;
        return true;
    }
    return false;
}

bool ChannelGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == frequencyEditor_) return FrequencyKey(key);
        if (watched == nameEditor_) return NameKey(key);
        // Enter on the table itself opens the editor of the cursor's cell.
        if (watched == grid_ && IsEnter(key)) {
            OpenCellEditor();
            return true;
        }
        if (watched == grid_ && TypesText(key)) {
            // The grid itself has the keyboard: its editor was hidden (a
            // Save, a channel command) and the grid kept the focus or got it
            // back (another window closed, Ctrl+Tab, a click on the title).
            // The key enters the cursor's cell as a click would and goes
            // there, rather than to the table's own search by first letter.
            if (!VisibleEditor()) ReenterCursorCell();
            if (QWidget* editor = VisibleEditor()) {
                editor->setFocus();
                // The original key is consumed by the table, so a copy is sent to the editor to
                // type the character there.
                QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                                key->count());
                QCoreApplication::sendEvent(editor, &typed);
            }
            return true;
        }
        for (int i = 0; i < 5; ++i)
            if (watched == listEditors_[i] && IsEnter(key)) {
                const char* tags[5] = {"frmCommChInfo_Combo1_KeyPress", "frmCommChInfo_Combo2_KeyPress",
                                       "frmCommChInfo_Combo3_KeyPress", "frmCommChInfo_Combo4_KeyPress",
                                       "frmCommChInfo_Combo5_KeyPress"};
                Guarded(s_, tags[i], [&] { GridNextCol(); });
                return true;
            }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the frequency editor stores it when edited; the name editor only when it is
        // showing, enabled and edited.
        if (watched == frequencyEditor_)
            FrequencyEditorLeft();
        else if (watched == nameEditor_ && nameEditor_->isVisible() && nameEditor_->isEnabled() && nameEdited_)
            CommitCellEdit();
    }
    return QWidget::eventFilter(watched, event);
}

void ChannelGrid::OpenEditDialog() {
    main_.OpenEditDialog();
}

void ChannelGrid::SetTopRow(int top) {
    // Set while the scroll bar is moved from code, so ScrollChanged does not move the cursor
    // along.
    codeMoveTopRow_ = true;
    grid_->verticalScrollBar()->setValue(std::max(0, top - 1));
    codeMoveTopRow_ = false;
    oldTopRow_ = TopRow();
}

void ChannelGrid::ScrollChanged(int) {
    const bool user = userScroll_;
    userScroll_ = false;
    // A scroll from code, or one within 500 ms of the last handled user scroll, only moves the
    // editor with its cell.
    if (!user || codeMoveTopRow_ || scrollTimer_.isActive()) {
        if (!user) oldTopRow_ = TopRow();
        if (VisibleEditor()) PlaceEditor(VisibleEditor(), editorCell_.Row, editorCell_.Col);
        return;
    }
    scrollTimer_.start();
    // The cursor keeps its place on screen: cursor row 10 with the top going from row 5 to row 8
    // becomes row 13. It moves only while the new row stays in 1..kGridRows-1.
    const int row = CursorCell().Row - oldTopRow_ + TopRow();
    if (row >= 1 && row < kGridRows) {
        codeMoveTopRow_ = true;
        if (row != CursorCell().Row) grid_->setCurrentCell(row - 1, CursorCell().Col);
        codeMoveTopRow_ = false;
    }
    oldTopRow_ = TopRow();
    if (VisibleEditor()) PlaceEditor(VisibleEditor(), editorCell_.Row, editorCell_.Col);
}

void ChannelGrid::ShowContextMenu(const QPoint& pos) {
    QModelIndex index = grid_->indexAt(pos);
    if (!index.isValid()) return;
    grid_->setFocus();
    // A right-click makes its cell current and updates the commands before the channel menu opens.
    grid_->setCurrentCell(index.row(), index.column());
    main_.SetChannelCommandState(index.row() + 1);
    main_.ChannelMenu()->popup(grid_->viewport()->mapToGlobal(pos));
}

void ChannelGrid::RunChannelCommand(ChannelCommand command) {
    CommitPendingEdit();
    const int r = CursorCell().Row;
    const int col = std::max(1, CursorCell().Col);
    // The moved channel's new row t is scrolled into view without the cursor following the scroll.
    codeMoveTopRow_ = true;
    if (command == ChannelCommand::MoveUp || command == ChannelCommand::MoveDown) {
        const bool up = command == ChannelCommand::MoveUp;
        const int t = up ? MoveChannelUp(s_, r) : MoveChannelDown(s_, r);
        int top = TopRow();
        const int last = top + visibleRows_ - 1;
        // Moving up, an off-screen t becomes the top row. Moving down, a t above the view scrolls
        // to row 1; otherwise the top steps down until t is visible: top 1, 20 visible rows and t
        // 22 give top 3.
        if (up) {
            if (t < top || t > last) top = t;
        } else if (t < top) {
            top = 1;
        } else {
            while (t > top + visibleRows_ - 1)
                ++top;
        }
        SetTopRow(top);
        // SetTopRow cleared the flag, so it is set again for the cursor move.
        codeMoveTopRow_ = true;
        MoveTo(t, col);
    } else {
        pz::RunChannelCommand(s_, command, r);
    }
    codeMoveTopRow_ = false;
    main_.SetChannelCommandState(CursorCell().Row);
}

void ChannelGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    main_.ShowChannelCommands(true);
    // The first showing enters the cursor cell, opening its editor.
    if (activatePending_) {
        activatePending_ = false;
        GridCell c = CursorCell();
        EnterCell(c.Row, c.Col);
    }
}

void ChannelGrid::closeEvent(QCloseEvent* event) {
    Guarded(s_, "frmCommChInfo_Form_Unload", [&] { CommitPendingEdit(); });
    // Cursor changes while closing open no editor.
    enteringEnabled_ = false;
    main_.ShowChannelCommands(false);
    QWidget::closeEvent(event);
}

void ChannelGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int rowHeight = std::max(1, grid_->rowHeight(std::max(0, current_.Row - 1)));
    // Visible rows are estimated as the table height over one row's height, less 4, rounded, and
    // at least 1: 660 px at 22 px per row gives 26.
    visibleRows_ = std::max(1, static_cast<int>(std::nearbyint(double(grid_->height()) / rowHeight - 4)));
    if (QWidget* editor = VisibleEditor()) PlaceEditor(editor, editorCell_.Row, editorCell_.Col);
}

} // namespace pz
