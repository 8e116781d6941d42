// Main window tests: the calculation parameters and the results page.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "MainFrmFixture.h"
#include "TestSupport.h"
#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/BatchProcessForm.h"
#include "ui/Dialogs.h"
#include "ui/MainFrm.h"

using namespace orvane::test::mainfrm;

// Runs the calculation step and the results page in a window with scripted dialogs. A test opens a
// report, selects Params and presses Next, then reads results(), the recorded messages or a saved
// workbook. A calculated results table has 11 rows here, so a workbook of it has 12 with its
// heading.
class MainFrmResultsStepTest : public MainFrmTestBase {
    Q_OBJECT

  private slots:
    // Qt Test calls this private slot once, before the first test; if it fails, the tests are not
    // run.
    void initTestCase() { prepare(); }

    // Qt Test pairs the two slots by name: this one fills the rows, and parameterMessages runs
    // once per row.
    void parameterMessages_data();
    void parameterMessages();
    void resultsCoverEverySensorWhateverIsTicked();
    void resultsMatchTheBatchWindow();
    void savingTheResults();
};

// A row gives the texts typed into the two boxes and the message they should cause. An empty
// message means that the values are accepted and the wizard moves on.
void MainFrmResultsStepTest::parameterMessages_data() {
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::newRow("threshold abc")
        << "abc"
        << "5" << refusedNumber("Time To Stabilize threshold value couldn't be parsed");
    QTest::newRow("empty threshold")
        << ""
        << "5" << refusedNumber("Time To Stabilize threshold value couldn't be parsed");
    // The count has its own rule, a whole number, so its refusal carries a second line that the
    // threshold's does not.
    const QString countRefused = QStringLiteral(
        "Time To Stabilize stable count value couldn't be parsed\nThe stable count is a whole "
        "number, such as 5 (group separators only between whole thousands).");
    // The comma is the decimal separator here, so "2,5" is two and a half and no whole number.
    QTest::newRow("count with a decimal separator") << "1,0"
                                                    << "2,5" << countRefused;
    // The point groups thousands, but a single digit follows it, so the text is refused instead of
    // being read as 25.
    QTest::newRow("count with a point that groups no thousands") << "1,0"
                                                                 << "2.5" << countRefused;
    // Three digits after the point make a proper group: "1.000" is one thousand and passes.
    QTest::newRow("count with a group separator") << "1,0"
                                                  << "1.000"
                                                  << "";
    // One message for two bad texts shows that the step stops at the threshold before it reads the
    // count.
    QTest::newRow("both wrong: the threshold is read first")
        << "x"
        << "y" << refusedNumber("Time To Stabilize threshold value couldn't be parsed");
    // With the next row this fixes that a count has to be whole but need not be positive.
    QTest::newRow("count 0 is accepted") << "1,0"
                                         << "0"
                                         << "";
    QTest::newRow("negative count is accepted") << "1,0"
                                                << "-3"
                                                << "";
    // Reads as 1000.5 and 5: surrounding spaces, a group separator and a plus sign are all
    // allowed.
    QTest::newRow("threshold with group separator and spaces") << " 1.000,5 "
                                                               << " +5 "
                                                               << "";
}

// Calculates twice in one window: first with the defaults, to have results worth protecting, then
// with the row's texts. A refusal has to leave both the page and the first results alone.
void MainFrmResultsStepTest::parameterMessages() {
    QFETCH(QString, threshold);
    QFETCH(QString, count);
    QFETCH(QString, message);
    Fixture f;
    f.open(report(QStringLiteral("params.txt")));
    f.select(Params);
    f.next();  // first results, with the defaults
    QCOMPARE(f.page(), int(Results));
    // A copy, not a reference: the second run works on the window's own table, which would
    // otherwise be compared with itself.
    const orvane::DataTable before = f.window->results();

    f.child<QLineEdit>("reportTimeToStabilizeThresholdBox")->setText(threshold);
    f.child<QLineEdit>("reportTimeToStabilizeStableCntBox")->setText(count);
    f.select(Params);
    f.next();
    // Accepted rows end here, because the checks below describe a refusal.
    if (message.isEmpty()) {
        QVERIFY(f.dialogs.messages.empty());
        QCOMPARE(f.page(), int(Results));
        return;
    }
    QCOMPARE(f.messageTexts(), QStringList{message});
    QCOMPARE(f.page(), int(Params));
    // The previous results are untouched.
    const orvane::DataTable& after = f.window->results();
    QCOMPARE(after.rowCount(), before.rowCount());
    for (std::size_t r = 0; r < after.rowCount(); ++r)
        for (std::size_t c = 0; c < after.columnCount(); ++c)
            QCOMPARE(cell(after, r, c), cell(before, r, c));
}

void MainFrmResultsStepTest::resultsCoverEverySensorWhateverIsTicked() {
    Fixture f;
    ReportContent four;
    four.sensors = 4;
    f.open(report(QStringLiteral("four.txt"), four));
    // Ticks one sensor of four; the results must still have a column for all four.
    f.setTicks({1});
    f.next();
    f.select(Params);
    f.next();
    // A reference to the window's table. It is read again after the second report, where the same
    // name then shows the emptied table.
    const orvane::DataTable& t = f.window->results();
    QCOMPARE(columnNames(t), (QStringList{"Name", "Sensor-0", "Sensor-1", "Sensor-2", "Sensor-3"}));
    QCOMPARE(t.rowCount(), std::size_t{11});
    QCOMPARE(cell(t, 0, 0), QStringLiteral("Maximum amplitude"));
    auto* grid = f.child<QTableView>("reporResultTbl");
    QCOMPARE(grid->model()->rowCount(), 11);
    // The row numbers at the side of the grid count from 1, while the model's rows count from 0.
    QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));

    QCOMPARE(f.child<QLabel>("resultsReportLbl")->text(), QStringLiteral("Report: four.txt"));

    // A report without data points goes to the results, which no longer show the report
    // opened before.
    ReportContent empty;
    empty.points = 0;
    f.open(report(QStringLiteral("four-empty.txt"), empty));
    f.dialogs.messages.clear();
    f.select(Params);
    f.next();
    QCOMPARE(f.page(), int(Results));
    QCOMPARE(t.rowCount(), std::size_t{0});
    QCOMPARE(f.child<QLabel>("resultsReportLbl")->text(), QString());
}

void MainFrmResultsStepTest::resultsMatchTheBatchWindow() {
    // Threshold "1,0" under a decimal comma and count 5 against the batch window's 1.0 and 5.
    QTemporaryDir in, out;
    ReportContent content;
    content.pointsPerSecond = 10;
    const QString p = writeReport(in.filePath(QStringLiteral("same.txt")), content);

    Fixture f;
    f.open(p);
    f.select(Params);
    f.next();
    const orvane::DataTable& t = f.window->results();
    QCOMPARE(t.rowCount(), std::size_t{11});

    ScriptedDialogs batchDialogs;
    // The input folder is asked for first and the output folder second, so the clicks below must
    // keep the order of this list.
    batchDialogs.folderAnswers = {in.path(), out.path()};
    orvane::ui::BatchProcessForm batch(batchDialogs, RegionalFormat::decimalComma());
    QTest::mouseClick(batch.findChild<QWidget*>("OpenInputDirBtn"), Qt::LeftButton);
    QTest::mouseClick(batch.findChild<QWidget*>("OpenOutputDirBtn"), Qt::LeftButton);
    QTest::mouseClick(batch.findChild<QWidget*>("ProcessBtn"), Qt::LeftButton);
    // Only the closing message of a run without failures.
    QCOMPARE(batchDialogs.messages.size(), std::size_t{1});
    QCOMPARE(batchDialogs.messages.front().icon, ScriptedDialogs::Icon::Information);

    const orvane::test::Workbook book =
        orvane::test::readWorkbook(out.filePath(QStringLiteral("same.txt.report.xlsx")));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    // One heading row and 11 result rows; that is why table row r is looked up in workbook row r +
    // 1.
    QCOMPARE(book.rows.size(), qsizetype(12));
    for (std::size_t c = 0; c < t.columnCount(); ++c)
        QCOMPARE(book.rows[0][qsizetype(c)].toString(), QString::fromStdString(t.columnName(c)));
    for (std::size_t r = 0; r < t.rowCount(); ++r)
        for (std::size_t c = 0; c < t.columnCount(); ++c)
            QVERIFY2(
                orvane::test::cellMatches(book.rows[qsizetype(r) + 1][qsizetype(c)], cell(t, r, c)),
                qPrintable(
                    QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(cell(t, r, c))));
}

void MainFrmResultsStepTest::savingTheResults() {
    Fixture f;
    f.open(report(QStringLiteral("save-results.txt")));
    f.select(Params);
    f.next();
    const QString out = path(QStringLiteral("results.xlsx"));
    // The answer must be queued before the click, since the dialog is asked while the click is
    // being handled.
    f.dialogs.saveAnswers.push_back(out);
    f.click("SaveResultTblBtn");
    const orvane::test::Workbook book = orvane::test::readWorkbook(out);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheets, QStringList{"Table"});
    QCOMPARE(book.rows.size(), qsizetype(12));
    QCOMPARE(book.rows[1][0].toString(), QStringLiteral("Maximum amplitude"));
    // The workbook says where it comes from and prints landscape on pages one table wide.
    QCOMPARE(book.properties.value("title").toString(), QStringLiteral("Test 1"));
    QCOMPARE(book.properties.value("subject").toString(), QStringLiteral("Results"));
    const QString comments = book.properties.value("comments").toString();
    QVERIFY2(comments.startsWith(QStringLiteral("Source: save-results.txt\nSHA-256: ")),
             qPrintable(comments));
    QVERIFY2(comments.contains(QStringLiteral("\nThreshold: 1\nStable count: 5\nProgram: "
                                              "Orvane PASS/FAIL ")),
             qPrintable(comments));
    // Section 1 is the second line. "SHA-256: " has 9 characters and the digest has 64 hexadecimal
    // digits, 73 together.
    QCOMPARE(comments.section(QLatin1Char('\n'), 1, 1).size(), qsizetype(9 + 64));
    QCOMPARE(book.print.value("orientation").toString(), QStringLiteral("landscape"));
    QVERIFY(book.print.value("fitToWidth").toBool());
    // Row 1, the column names, is repeated on top of each printed page. In the footer &F stands
    // for the file name, &P for the page and &N for the page count.
    QCOMPARE(book.print.value("titleRows").toString(), QStringLiteral("$1:$1"));
    QCOMPARE(book.print.value("footer").toString(), QStringLiteral("&F||Page &P of &N"));

    // An export error reaches the top-level handling; the table stays.
    f.dialogs.saveAnswers.push_back(path(QStringLiteral("missing/results.xlsx")));
    // The target folder was not created, so this second save fails; one message and an unchanged
    // table are expected.
    f.click("SaveResultTblBtn");
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(f.window->results().rowCount(), std::size_t{11});
}

// Qt widgets need an application object first, so it is built before the tests. The value returned
// is nonzero when a test failed.
int main(int argc, char** argv) {
    orvane::ui::Application app(argc, argv);
    MainFrmResultsStepTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrmResultsStepTest.moc"
