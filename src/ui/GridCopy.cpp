/*
 * Turns the cells selected in a table view into tab-separated text and puts it on the clipboard
 * when the copy key is pressed. enableRangeCopy sets the selection mode and installs an event
 * filter on the grid; on the key press the filter calls selectedCellsText, which reads the cells
 * through the model's display role. isPointNumber decides which cells get the other decimal
 * separator.
 */
#include "GridCopy.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTableView>
#include <algorithm>
#include <climits>
#include <utility>

namespace orvane::ui {

namespace {

// Whether `cell` is a number as the tables write it: "-12", "0.25", "1.5E-05".
bool isPointNumber(const QString& cell) {
    // The index is shared with the lambda, so each part continues where the last one stopped.
    // "1.5E-05" is used up to its end and accepted; "1.2.3" stops at index 3 of 5 and is refused.
    qsizetype i = 0;
    const qsizetype n = cell.size();
    // Takes a run of ASCII digits and demands at least one, which refuses "5." and ".5".
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < n && cell[i].isDigit() && cell[i].unicode() < 128) ++i;
        return i > start;
    };
    if (i < n && cell[i] == QLatin1Char('-')) ++i;
    if (!digits()) return false;
    if (i < n && cell[i] == QLatin1Char('.')) {
        ++i;
        if (!digits()) return false;
    }
    if (i < n && cell[i] == QLatin1Char('E')) {
        ++i;
        if (i < n && (cell[i] == QLatin1Char('+') || cell[i] == QLatin1Char('-'))) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

}  // namespace

QString selectedCellsText(const QTableView& grid, const QString& decimalSeparator) {
    const bool convert = decimalSeparator != QStringLiteral(".");
    const QItemSelectionModel* selection = grid.selectionModel();
    if (selection == nullptr || !selection->hasSelection()) return {};
    // These start values lose to the first range; the early return above keeps them out of the
    // loops when nothing is selected.
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QItemSelectionRange& range : selection->selection()) {
        top = std::min(top, range.top());
        left = std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
    const QAbstractItemModel* model = grid.model();
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            // Written before the selection test, so that a cell left out still takes up its
            // column.
            if (c > left) text += QLatin1Char('\t');
            const QModelIndex index = model->index(r, c);
            if (!selection->isSelected(index)) continue;
            QString cell = model->data(index, Qt::DisplayRole).toString();
            // A tab or line break left in the cell would split it into further cells or rows on
            // pasting.
            cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
            cell.replace(QLatin1Char('\r'), QLatin1Char(' '));
            cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // An accepted cell holds at most one point: with a comma "0.25" becomes "0,25", while
            // "v1.2" stays as it is.
            if (convert && isPointNumber(cell)) cell.replace(QLatin1Char('.'), decimalSeparator);
            text += cell;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

namespace {

// Catches the copy key on the grid before the view's own handling, which copies one cell only.
class RangeCopyFilter : public QObject {
  public:
    // The grid is also the parent, so the filter is deleted with it.
    RangeCopyFilter(QTableView* grid, QString decimalSeparator)
        : QObject(grid), grid_(grid), decimalSeparator_(std::move(decimalSeparator)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Copy)) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // the key comes to the grid, not to a window shortcut
            return true;
        }
        const QString text = selectedCellsText(*grid_, decimalSeparator_);
        // Without a selection the clipboard keeps its contents, but the key is still consumed.
        if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
        return true;
    }

  private:
    QTableView* grid_;
    QString decimalSeparator_;
};

}  // namespace

void enableRangeCopy(QTableView* grid, const QString& decimalSeparator) {
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Qt asks the filter installed last first, so after a second call the newer separator applies.
    grid->installEventFilter(new RangeCopyFilter(grid, decimalSeparator));
}

}  // namespace orvane::ui
