/*
 * Shows a selectable summary label above a read-only table built from the given headers and rows,
 * with a Close row below. Whole rows are selected at a time. The table has no row numbers, and its
 * last column stretches to the width. An event filter on the table catches the copy shortcut and
 * hands it to CopyChosenRows. CopyChosenRows puts every row with a selected cell on the clipboard.
 */
#include "gui/app/ListReportWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/platform/QtSupport.h"

namespace pz {

ListReportWindow::ListReportWindow(const Session& s, const std::string& title, const std::string& summary,
                                   const std::vector<std::string>& headers,
                                   const std::vector<std::vector<std::string>>& rows, QWidget* parent)
    : QDialog(parent) {
    setObjectName("ListReportWindow");
    setWindowTitle(Q(title));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(Q(summary));
    text->setObjectName("lblSummary");
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    table_ = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(headers.size()));
    table_->setObjectName("tblReport");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    QStringList labels;
    for (const auto& h : headers)
        labels << Q(h);
    table_->setHorizontalHeaderLabels(labels);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(headers.size()) && c < static_cast<int>(rows[r].size()); ++c)
            table_->setItem(r, c, new QTableWidgetItem(Q(rows[r][c])));
    // Each row is one text line high plus 6 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->resizeColumnsToContents();
    // Ctrl+C copies the chosen rows whole, not only the current cell.
    table_->installEventFilter(this);
    table_->horizontalHeader()->setStretchLastSection(true);
    // With no rows only the summary and Close show.
    table_->setVisible(!rows.empty());
    layout->addWidget(table_, 1);
    AddCloseRow(s, this, layout);
    // An empty report opens at 420 by 120, a filled one at 640 by 420.
    resize(rows.empty() ? 420 : 640, rows.empty() ? 120 : 420);
}

bool ListReportWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopyChosenRows();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The chosen rows as lines of tab-separated cells.
void ListReportWindow::CopyChosenRows() const {
    QStringList lines;
    for (int r = 0; r < table_->rowCount(); ++r) {
        bool chosen = false;
        QStringList cells;
        for (int c = 0; c < table_->columnCount(); ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            // A row counts as chosen if any of its cells is selected. A missing item still adds an
            // empty field, so the columns stay aligned.
            chosen = chosen || (item && item->isSelected());
            cells << (item ? item->text() : QString());
        }
        if (chosen) lines << cells.join('\t');
    }
    // With nothing chosen the clipboard is left as it was. Otherwise every line, the last one too,
    // ends in a newline. Two chosen rows with cells a and b give a, tab, b, newline, twice.
    if (!lines.isEmpty()) QApplication::clipboard()->setText(lines.join('\n') + '\n');
}

} // namespace pz
