#pragma once

#include <QString>

class QTableView;

namespace orvane::ui {

// The selected cells of a grid as tab-separated text, one line per row of the selection's
// bounding range (cells inside it that are not selected stay empty), as spreadsheets paste it.
// Tabs and line breaks inside a cell become spaces. Empty without a selection. Numbers written
// with a point (the readings and results) are given `decimalSeparator` instead, so that every
// number of a row uses the one separator a spreadsheet of the same regional settings reads
// (the humidity cells are written with it already).
QString selectedCellsText(const QTableView& grid, const QString& decimalSeparator = QString('.'));

// Lets the grid select ranges of cells and copy them with Ctrl+C (the platform's copy key), the
// numbers with `decimalSeparator`.
void enableRangeCopy(QTableView* grid, const QString& decimalSeparator = QString('.'));

}  // namespace orvane::ui
