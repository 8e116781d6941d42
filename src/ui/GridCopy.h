#pragma once

#include <QString>

class QTableView;

namespace orvane::ui {

// The selected cells of a grid as tab-separated text, one line per row of the selection's
// bounding range (cells inside it that are not selected stay empty), as spreadsheets paste it.
// Tabs and line breaks inside a cell become spaces. Empty without a selection.
QString selectedCellsText(const QTableView& grid);

// Lets the grid select ranges of cells and copy them with Ctrl+C (the platform's copy key).
void enableRangeCopy(QTableView* grid);

}  // namespace orvane::ui
