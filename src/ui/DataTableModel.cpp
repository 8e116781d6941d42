/*
 * Answers Qt's view calls straight from the bound DataTable, so the table has to stay unchanged
 * while views read it. bind and the beginChange/endChange pair share one depth counter, which
 * keeps a single model reset open however deeply changes nest. The size, cell and header calls
 * return an empty result when no table is bound.
 */
#include "DataTableModel.h"

#include <limits>

namespace orvane::ui {

namespace {

// Qt counts rows in int, so a larger size is capped at the int maximum instead of wrapping to a
// negative count.
int clampToInt(std::size_t n) {
    constexpr auto maxInt = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(n < maxInt ? n : maxInt);
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DataTableModel::DataTableModel(QObject* parent, RowHeaders rowHeaders)
    : QAbstractTableModel(parent), rowHeaders_(rowHeaders) {}

void DataTableModel::bind(const DataTable* table) {
    // A reset is already open here, so only the pointer is swapped; the outermost endChange tells
    // the views.
    if (changeDepth_ > 0) {
        table_ = table;
        return;
    }
    beginResetModel();
    table_ = table;
    endResetModel();
}

void DataTableModel::beginChange() {
    // Only the step from 0 to 1 opens the reset: two nested changes take the depth 0, 1, 2, 1, 0
    // and the views reset once.
    if (changeDepth_++ == 0) beginResetModel();
}

void DataTableModel::endChange() {
    if (changeDepth_ > 0 && --changeDepth_ == 0) endResetModel();
}

int DataTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || table_ == nullptr) return 0;
    return clampToInt(table_->rowCount());
}

int DataTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || table_ == nullptr) return 0;
    return clampToInt(table_->columnCount());
}

QVariant DataTableModel::data(const QModelIndex& index, int role) const {
    if (table_ == nullptr || !index.isValid() || index.row() < 0 || index.column() < 0) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (row >= table_->rowCount() || column >= table_->columnCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return fromUtf8(table_->cell(row, column));
        default:
            return {};
    }
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section >= 0 &&
        section < columnToolTips_.size() && table_ != nullptr) {
        return columnToolTips_[section];
    }
    if (role != Qt::DisplayRole || table_ == nullptr || section < 0) return {};
    const auto n = static_cast<std::size_t>(section);
    if (orientation == Qt::Horizontal) {
        if (n >= table_->columnCount()) return {};
        return QString::fromStdString(table_->columnName(n));
    }
    // Rows are labelled from 1, so section 0 shows "1".
    if (n >= table_->rowCount() || rowHeaders_ == RowHeaders::None) return {};
    return QString::number(section + 1);
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace orvane::ui
