/*
 * Checks DataTable through its public calls: columns are added first, then each row is obtained
 * from newRow, filled by position and handed to addRow. Most tests start from the small table of
 * makeTable; the last two use large contents to check that stored text stays intact as the table
 * grows.
 */
#include <gtest/gtest.h>

#include "table/DataTable.h"

using orvane::DataTable;
using orvane::RegionalFormat;

namespace {

// Column 1 is set as text and column 2 as a number, so only the latter shows the decimal comma:
// 45,25, then 46,25 and 47,25.
DataTable makeTable() {
    DataTable t("sensor-values", RegionalFormat::decimalComma());
    t.addColumn("ID");
    t.addColumn("Sensor-0");
    t.addColumn("Humidity");
    for (int i = 0; i < 3; ++i) {
        auto row = t.newRow();
        row.set(0, std::to_string(i + 1));
        row.set(1, "0.5");
        row.setNumber(2, 45.25 + i);
        t.addRow(row);
    }
    return t;
}

TEST(DataTable, KeepsColumnsAndCellsInOrder) {
    DataTable t = makeTable();
    EXPECT_EQ(t.name(), "sensor-values");
    ASSERT_EQ(t.columnCount(), 3u);
    EXPECT_EQ(t.columnName(2), "Humidity");
    ASSERT_EQ(t.rowCount(), 3u);
    EXPECT_EQ(t.cell(0, 0), "1");
    EXPECT_EQ(t.cell(2, 0), "3");
    EXPECT_EQ(t.cell(1, 1), "0.5");
    EXPECT_EQ(t.cell(1, 2), "46,25");  // numbers take the table's regional format
    EXPECT_EQ(t.cell(0, 3), "");       // past the row's width
    // A column past the end reads as empty, but a row past the end throws.
    EXPECT_THROW(t.cell(3, 0), std::out_of_range);
}

TEST(DataTable, UnsetCellsAreEmptyAndRowPositionsAreChecked) {
    DataTable t("x");
    t.addColumn("a");
    t.addColumn("b");
    auto row = t.newRow();
    row.set(1, "only b");
    // The failed call must leave the row usable, as it is added right after.
    EXPECT_THROW(row.set(2, "c"), std::out_of_range);
    t.addRow(row);
    EXPECT_EQ(t.cell(0, 0), "");
    EXPECT_EQ(t.cell(0, 1), "only b");
}

TEST(DataTable, ClearRowsKeepsColumnsClearColumnsRemovesBoth) {
    DataTable t = makeTable();
    t.clearRows();
    EXPECT_EQ(t.rowCount(), 0u);
    EXPECT_EQ(t.columnCount(), 3u);
    t = makeTable();
    t.clearColumns();
    EXPECT_EQ(t.rowCount(), 0u);
    EXPECT_EQ(t.columnCount(), 0u);
}

TEST(DataTable, CopiesAreIndependent) {
    DataTable a = makeTable();
    DataTable b = a;
    // Clearing the source after the copy shows whether b still relies on rows held by a.
    a.clearColumns();
    ASSERT_EQ(b.rowCount(), 3u);
    EXPECT_EQ(b.cell(2, 2), "47,25");
    auto row = b.newRow();
    row.setNumber(2, 0.5);  // the copy keeps the regional format
    EXPECT_EQ(row[2], "0,5");
}

TEST(DataTable, StoresManyRowsAcrossChunks) {
    DataTable t("big");
    t.addColumn("v");
    t.addColumn("w");
    const int n = 300000;
    for (int i = 0; i < n; ++i) {
        auto row = t.newRow();
        row.set(0, std::to_string(i));
        // The lengths run from 0 to 49 and start again, so empty cells are stored too; row 123456
        // holds 6 characters.
        row.set(1, std::string(i % 50, 'x'));
        t.addRow(row);
    }
    ASSERT_EQ(t.rowCount(), static_cast<std::size_t>(n));
    for (int i : {0, 1, 4095, 123456, n - 1}) {
        EXPECT_EQ(t.cell(i, 0), std::to_string(i));
        EXPECT_EQ(t.cell(i, 1).size(), static_cast<std::size_t>(i % 50));
    }
}

TEST(DataTable, AHugeRowGetsItsOwnChunk) {
    DataTable t("wide");
    t.addColumn("c");
    auto row = t.newRow();
    // One cell of 3 MiB, followed by a tiny row that must not disturb it or be lost.
    row.set(0, std::string(3 << 20, 'y'));
    t.addRow(row);
    auto small = t.newRow();
    small.set(0, "z");
    t.addRow(small);
    EXPECT_EQ(t.cell(0, 0).size(), 3u << 20);
    EXPECT_EQ(t.cell(1, 0), "z");
}

}  // namespace
