/*
 * Exercises the Qt item model that presents a DataTable, in half of the tests with Qt's
 * QAbstractItemModelTester attached to watch the model's signals and answers. Table and model are
 * separate objects: a test fills or edits the table itself, binds it by pointer and reads the
 * outcome through the model. Edits to a bound table go inside a Change guard, which wraps them in
 * one model reset; the stale-index test edits without a guard.
 */
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <charconv>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "table/DataTable.h"
#include "ui/DataTableModel.h"

using orvane::DataTable;
using orvane::ui::DataTableModel;

namespace {

// Every cell holds its own position as "row:column", so a test can tell from the text alone which
// cell was read: row 3, column 2 reads "3:2". Column names run from A to Z and then start over, so
// column 26 is called "A" again.
DataTable makeTable(std::size_t rows, std::size_t columns) {
    DataTable table("t");
    for (std::size_t c = 0; c < columns; ++c) table.addColumn(std::string(1, char('A' + c % 26)));
    for (std::size_t r = 0; r < rows; ++r) {
        auto row = table.newRow();
        for (std::size_t c = 0; c < columns; ++c) {
            char text[48];
            // The row number may take 20 characters, the length of the largest 64-bit value,
            // 18446744073709551615. That leaves 28 of the 48 for the colon and the column number,
            // so neither conversion runs out of room.
            char* end = std::to_chars(text, text + 20, r).ptr;
            *end++ = ':';
            end = std::to_chars(end, text + sizeof text, c).ptr;
            row.set(c, std::string_view(text, static_cast<std::size_t>(end - text)));
        }
        table.addRow(row);
    }
    return table;
}

}  // namespace

class DataTableModelTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { orvane::test::failOnQtWarnings(); }
    void emptyAndUnboundModelsPassTheTester();
    void boundTablePassesTheTesterThroughChanges();
    void dataAndHeadersFollowTheRoles();
    void shortRowsAndOutOfRangeIndexesGiveNoData();
    void changeGuardEndsTheResetWhenAnErrorLeaves();
    void largeTableBindsWithoutACopy();
};

void DataTableModelTest::emptyAndUnboundModelsPassTheTester() {
    DataTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    DataTable empty("empty");
    model.bind(&empty);
    QCOMPARE(model.rowCount(), 0);
    // The table is declared after the model and is destroyed before it, so the model is unbound
    // while the table still exists.
    model.bind(nullptr);
    QCOMPARE(model.columnCount(), 0);
}

void DataTableModelTest::boundTablePassesTheTesterThroughChanges() {
    DataTable table = makeTable(50, 4);
    DataTableModel model(nullptr, DataTableModel::RowHeaders::Numbers);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.bind(&table);
    QCOMPARE(model.rowCount(), 50);
    QCOMPARE(model.columnCount(), 4);

    // Created after bind(), so that the count covers the guarded edits alone.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    {
        // Nested changes end in one reset.
        DataTableModel::Change outer(model);
        table.clearRows();
        // Destroyed before the outer guard, at the same closing brace; its end must not emit a
        // reset of its own, or the count below would be 2.
        DataTableModel::Change inner(model);
        table.clearColumns();
        table.addColumn("Name");
        auto row = table.newRow();
        row.set(0, "only");
        table.addRow(row);
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("only"));

    // A valid parent has no children: the table is flat.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.columnCount(model.index(0, 0)), 0);
}

void DataTableModelTest::dataAndHeadersFollowTheRoles() {
    DataTable table("t");
    table.addColumn("ID");
    table.addColumn("Sensor-0");
    auto row = table.newRow();
    row.set(0, "1");
    row.set(1, "0.333333333333333");
    table.addRow(row);

    DataTableModel numbered(nullptr, DataTableModel::RowHeaders::Numbers);
    numbered.bind(&table);
    QCOMPARE(numbered.data(numbered.index(0, 1)).toString(), QStringLiteral("0.333333333333333"));
    QCOMPARE(numbered.data(numbered.index(0, 1), Qt::EditRole), QVariant());
    QCOMPARE(numbered.data(numbered.index(0, 1), Qt::DecorationRole), QVariant());
    QCOMPARE(numbered.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Sensor-0"));
    QCOMPARE(numbered.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    // The table has columns 0 and 1, so section 2 is the first one past the end.
    QCOMPARE(numbered.headerData(2, Qt::Horizontal), QVariant());
    QVERIFY(!(numbered.flags(numbered.index(0, 0)) & Qt::ItemIsEditable));

    DataTableModel plain;
    plain.bind(&table);
    QCOMPARE(plain.headerData(0, Qt::Vertical), QVariant());
    QCOMPARE(plain.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
}

void DataTableModelTest::shortRowsAndOutOfRangeIndexesGiveNoData() {
    DataTable table("t");
    table.addColumn("A");
    auto narrow = table.newRow();
    narrow.set(0, "a");
    table.addRow(narrow);
    table.addColumn("B");  // the row above was added with one cell

    DataTableModel model;
    model.bind(&table);
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString());

    // An index a view still holds after the table lost its rows reads nothing, never past the
    // table's end.
    const QModelIndex stale = model.index(0, 0);
    // No Change guard here: the model is not told, so the index keeps row 0 while the table has no
    // rows. data() has to compare it with the table's present size.
    table.clearRows();
    QCOMPARE(model.data(stale), QVariant());
}

void DataTableModelTest::changeGuardEndsTheResetWhenAnErrorLeaves() {
    DataTable table = makeTable(3, 2);
    DataTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.bind(&table);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    try {
        DataTableModel::Change change(model);
        table.clearRows();
        auto row = table.newRow();
        // The row has two cells. The exception destroys the guard before the handler runs, which
        // ends the reset; the row was not added yet, so the table stays empty.
        row.set(7, "no such column");  // throws std::out_of_range
    } catch (const std::out_of_range&) {
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 0);
}

void DataTableModelTest::largeTableBindsWithoutACopy() {
    DataTable table = makeTable(200000, 10);
    DataTableModel model;
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.resize(600, 400);
    view.show();
    // Bound after the view is attached and shown, so the view takes in all 200000 rows through the
    // model's signals.
    model.bind(&table);
    view.resizeColumnsToContents();
    QCOMPARE(model.rowCount(), 200000);
    QCOMPARE(model.boundTable(), &table);
    QCOMPARE(model.data(model.index(199999, 9)).toString(), QStringLiteral("199999:9"));
    view.scrollToBottom();
    QCoreApplication::processEvents();
}

QTEST_MAIN(DataTableModelTest)
#include "DataTableModelTest.moc"
