#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <utility>

#include "table/DataTable.h"

namespace orvane::ui {

// Read-only view of a DataTable for the grids. The model never copies cells: data() reads the
// bound table's text when the view asks for it, so a table of hundreds of thousands of rows costs
// no widgets and no second copy. The owner of the table changes it only inside a Change (or
// between beginChange and endChange), which tells the views that everything is new.
class DataTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // How the vertical header is labelled when a view shows it.
    enum class RowHeaders { None, Numbers };

    explicit DataTableModel(QObject* parent = nullptr, RowHeaders rowHeaders = RowHeaders::None);

    // Shows `table` (null: shows nothing). The table must outlive the binding.
    void bind(const DataTable* table);
    const DataTable* boundTable() const { return table_; }

    // The bound table is about to change / has changed. Calls must pair up, and no events may be
    // processed in between (a message box, for example), since the views must not read the
    // table while it changes.
    void beginChange();
    void endChange();

    // Scope guard for beginChange/endChange that also ends the change when an error leaves it.
    class Change {
      public:
        explicit Change(DataTableModel& model) : model_(model) { model_.beginChange(); }
        ~Change() { model_.endChange(); }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

      private:
        DataTableModel& model_;
    };

    // Tooltips of the column headers, by column; a column without one has none.
    void setColumnToolTips(QStringList tips) { columnToolTips_ = std::move(tips); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    const DataTable* table_ = nullptr;
    RowHeaders rowHeaders_;
    int changeDepth_ = 0;
    QStringList columnToolTips_;
};

}  // namespace orvane::ui
