// A window that reports a list: a line of text above a read-only table
// (the rows skipped by an import, the differences of a comparison or of a
// verify) and a Close button. It keeps a copy of what it shows.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QTableWidget;

namespace pz {

class Session;

class ListReportWindow : public QDialog {
    Q_OBJECT
  public:
    ListReportWindow(const Session& s, const std::string& title, const std::string& summary,
                     const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows,
                     QWidget* parent = nullptr);
    QTableWidget* Table() const { return table_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CopyChosenRows() const;
    QTableWidget* table_ = nullptr;
};

} // namespace pz
