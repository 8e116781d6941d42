// Main window tests: opening a report and the report view page.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <string>

#include "MainFrmFixture.h"
#include "TestSupport.h"
#include "report/measurements.h"
#include "support/EncodedReports.h"
#include "support/TempDir.h"
#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/ReportCodePageSetting.h"
#include "ui/WorkbookCompressionSetting.h"
#include "ui/chart/CurveChartWindow.h"

using namespace orvane::test::mainfrm;

// Drives the main window from opening a report to the table, chart and workbook made from it, and
// compares what the window shows with values computed from the same inputs. A test builds a
// Fixture, opens a file written in the test directory, acts on the widgets by object name, then
// reads back sensorValues(), the labels and the messages the fixture's dialogs recorded. Expected
// cells come from the functions that produced the report, so a wrong row, column or sensor shows.
// Tests share the test directory and some process-wide state, namely the locale, the report code
// page and remembered choices, so file names differ by purpose and changed settings are put back.
class MainFrmReportStepTest : public MainFrmTestBase {
    Q_OBJECT

    // A report of 200,000 data points, written once for the tests that need a large table.
    QString largeReport() {
        // Kept outside the slots section, because Qt Test would otherwise run it as a test. The
        // file name is the cache key: the first caller pays for the writing and later callers get
        // the same file, so no test may alter it.
        const QString p = path(QStringLiteral("large.txt"));
        if (!QFile::exists(p)) {
            ReportContent large;
            large.points = 200000;
            large.pointsStored = large.points;
            // Readings grow with the point, so the widest text is at the end: sensor 7 gives 7 at
            // point 0 and 199.999 + 7 = 206.999 at point 199999.
            large.reading = [](int point, int sensor) { return point * 0.001 + sensor; };
            large.humidity = [](int) { return 40.5; };
            writeReport(p, large);
        }
        return p;
    }

  private slots:
    // Qt Test calls initTestCase once, ahead of the first test, so prepare() has run before a
    // Fixture is built.
    void initTestCase() { prepare(); }
    void tickedSensorsAreNamedByTheirReportIndex();

    // A slot ending in _data supplies the rows for the slot of the same name without the suffix,
    // and is not run as a test itself.
    void reportViewShowsTheTickedSensors_data();
    void reportViewShowsTheTickedSensors();
    void headerLabelsShowTheReportHeader();
    void reportWithoutDataPoints();
    void fileThatIsNotAReportIsNotOpened_data();
    void fileThatIsNotAReportIsNotOpened();
    void fileDeletedAfterOpening();
    void unreadableReportShowsTheReadersError();
    void normalisingRereadsTheFileAndUsesTheNetwork();
    void normalisingRefusesAnotherSensorCount();
    void humidityUsesTheRegionalFormat_data();
    void humidityUsesTheRegionalFormat();
    void savingTheSensorValues();
    void largeReportGridShowsItsWidestValues();
    void longSaveKeepsTheWindowPainting();
    void failedSaveIsShownAndKeepsTheTable();
    void savingOntoTheOpenReportIsRefused();
    void droppedFileOpensLikeOpenReport();
    void showCurvesOpensTheChartOfWhatThePageShows();
    void codePageChoiceRereadsTheReportAndIsRemembered();
    void damagedReportShowsAWarning();
    void compressionChoiceReachesTheSavedWorkbookAndIsRemembered();
};

// The sensors 3 and 6 are neither first nor adjacent, so a table that merely took the first two
// columns would fail. With no ticks, only ID and Humidity are expected.
void MainFrmReportStepTest::reportViewShowsTheTickedSensors_data() {
    QTest::addColumn<QList<int>>("ticked");
    QTest::newRow("all sensors") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("sensors 3 and 6") << QList<int>{3, 6};
    QTest::newRow("none") << QList<int>{};
}

// Opens with the sensors as ticked by default, changes the ticks and lets Next analyse again. The
// k-th ticked sensor must land in column k + 1 under the name Sensor-k: with ticks {3, 6}, column
// 2 is headed Sensor-1 and holds the readings of report sensor 6.
void MainFrmReportStepTest::reportViewShowsTheTickedSensors() {
    QFETCH(QList<int>, ticked);
    Fixture f;
    f.open(report(QStringLiteral("ticks.txt")));
    auto* list = f.child<QListWidget>("SensorSelectListBox");
    QCOMPARE(list->count(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(list->item(i)->text(), QStringLiteral("Sensor-%1").arg(i));
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);
    }
    f.setTicks(ticked);
    f.next();  // the analysis runs again with the ticks of this moment
    QCOMPARE(f.page(), int(Train));
    QVERIFY(f.dialogs.messages.empty());
    // This list keeps the report's own sensor numbers, unlike the column names, which are counted
    // anew from 0.
    QCOMPARE(f.window->GetEnabledSensorList(),
             std::vector<std::int32_t>(ticked.begin(), ticked.end()));

    const orvane::DataTable& t = f.window->sensorValues();
    QStringList expectedColumns{QStringLiteral("ID")};
    for (int k = 0; k < ticked.size(); ++k) expectedColumns << QStringLiteral("Sensor-%1").arg(k);
    expectedColumns << QStringLiteral("Humidity");
    QCOMPARE(columnNames(t), expectedColumns);
    QCOMPARE(t.rowCount(), std::size_t{30});
    // First, middle and last row. IDs count from 1 while rows count from 0, so row 17 must show
    // 18.
    for (std::size_t r : {std::size_t{0}, std::size_t{17}, std::size_t{29}}) {
        QCOMPARE(cell(t, r, 0), QString::number(r + 1));
        for (int k = 0; k < ticked.size(); ++k) {
            QCOMPARE(cell(t, r, std::size_t(k) + 1),
                     numberCell(orvane::test::defaultReading(int(r), ticked[k])));
        }
    }
    // The label counts the sensors in the report, not the ticked ones, so it stays at 8 even when
    // nothing is ticked.
    QCOMPARE(f.child<QLabel>("reportSensorCountValLbl")->text(), QStringLiteral("8"));
    // The window keeps every sensor of the report.
    QCOMPARE(f.window->currentReport()->tbl_rows.front().readings.size(), std::size_t{8});
    QVERIFY(f.child<QPushButton>("SaveParsedTableBtn")->isEnabled());

    auto* grid = f.child<QTableView>("reportSensorValGridView");
    QCOMPARE(grid->model()->rowCount(), 30);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
}

// The six phase times all differ, so two labels swapped by mistake cannot pass.
void MainFrmReportStepTest::headerLabelsShowTheReportHeader() {
    Fixture f;
    ReportContent content;
    content.name = "Coffee blend A";
    content.baseline = 30;
    content.absorb = 60;
    content.pause = 15;
    content.desorb = 61;
    content.flush = 31;
    content.wait = 16;
    f.open(report(QStringLiteral("header.txt"), content));
    const auto text = [&f](const char* name) { return f.child<QLabel>(name)->text(); };
    QCOMPARE(text("reportTSLbl"), QStringLiteral("12/03/2024 11:41:00"));
    QCOMPARE(text("reportNameLbl"), QStringLiteral("Coffee blend A"));
    QCOMPARE(text("reportBaseLineValLbl"), QStringLiteral("30"));
    QCOMPARE(text("reportAbsorbValLbl"), QStringLiteral("60"));
    QCOMPARE(text("reportPauseValLbl"), QStringLiteral("15"));
    QCOMPARE(text("reportDesorbValLbl"), QStringLiteral("61"));
    QCOMPARE(text("reportFlushValLbl"), QStringLiteral("31"));
    QCOMPARE(text("reportWaitValLbl"), QStringLiteral("16"));
    // The last three figures agree with each other, 70 sec at 2 p/s being 140 p. They are not the
    // sum of the phase times above, which is 213.
    QCOMPARE(text("reportTotalProfileTimeValLbl"), QStringLiteral("70 sec"));
    QCOMPARE(text("reportDataPointPerSecValLbl"), QStringLiteral("2 p/s"));
    QCOMPARE(text("reportTotalPointsCountValLbl"), QStringLiteral("140 p"));
    QCOMPARE(f.child<orvane::ui::ElidedLabel>("reportFileLbl")->text(), path("header.txt"));
    QCOMPARE(f.window->openedReportPath(), path("header.txt"));
}

// An empty report still becomes the current one and fills the header labels, although it brings an
// error message and an empty table. That sets it apart from a file that is no report at all, which
// leaves the window untouched.
void MainFrmReportStepTest::reportWithoutDataPoints() {
    // Run once in a fresh window and once after a good report, because some controls keep the
    // state they had before and only the second pass can show that.
    for (bool openedBefore : {false, true}) {
        Fixture f;
        if (openedBefore) f.open(report(QStringLiteral("good.txt")));
        // Messages pile up in the fixture, so they are cleared to make sure the ones compared
        // below come from the empty report.
        f.dialogs.messages.clear();
        ReportContent empty;
        empty.points = 0;
        empty.name = "Empty run";
        f.open(report(QStringLiteral("empty.txt"), empty));
        QCOMPARE(f.messageTexts(), QStringList{"Opened report doesn't contains a sensor values"});
        QCOMPARE(f.dialogs.messages.front().caption, QStringLiteral("Error"));
        QCOMPARE(f.child<QLabel>("reportNameLbl")->text(), QStringLiteral("Empty run"));
        QCOMPARE(f.child<QListWidget>("SensorSelectListBox")->count(), 0);
        QCOMPARE(f.window->sensorValues().columnCount(), std::size_t{0});
        QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{0});
        // "Save table" and the sensor count keep their state.
        QCOMPARE(f.child<QPushButton>("SaveParsedTableBtn")->isEnabled(), openedBefore);
        QCOMPARE(f.child<QLabel>("reportSensorCountValLbl")->text(),
                 openedBefore ? QStringLiteral("8") : QStringLiteral("0"));
        QVERIFY(f.window->currentReport() != nullptr);
    }
}

void MainFrmReportStepTest::fileThatIsNotAReportIsNotOpened_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // The length is given because the data holds zero bytes: without it QByteArray would stop at
    // the first one and keep 8 of the 20 bytes.
    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
    // The literal is split after \x7f because E is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    QTest::newRow("binary") << QByteArray(
        "\x7f"
        "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
        20);
    // Plain readable text, so a check for binary bytes alone would not be enough to turn it away.
    QTest::newRow("prose") << QByteArray("Dear colleague,\nplease find the report attached.\n");
}

// Checks that a refused file changes nothing: whatever was current before, a report or none, must
// be current afterwards.
void MainFrmReportStepTest::fileThatIsNotAReportIsNotOpened() {
    QFETCH(QByteArray, bytes);
    for (bool openedBefore : {false, true}) {
        Fixture f;
        const QString good = report(QStringLiteral("kept.txt"));
        if (openedBefore) f.open(good);
        const QString notReport = path(QStringLiteral("not-a-report.txt"));
        QFile file(notReport);
        // The same name is written again for each data row and pass, so the former contents must
        // be cut off first.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        f.dialogs.messages.clear();
        f.open(notReport);
        QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
        const QString text = f.dialogs.messages.front().text;
        // The message opens with the bare file name, and the full path must appear somewhere in it
        // as well.
        QVERIFY2(
            text.startsWith(QStringLiteral("not-a-report.txt: Opened report doesn't contains a "
                                           "sensor values")),
            qPrintable(text));
        QVERIFY2(text.contains(notReport), qPrintable(text));
        // The report opened before stays current, with its page and Next as they were.
        QCOMPARE(f.window->openedReportPath(), openedBefore ? good : QString());
        QCOMPARE(f.window->currentReport() != nullptr, openedBefore);
        QCOMPARE(f.child<QListWidget>("SensorSelectListBox")->count(), openedBefore ? 8 : 0);
        QCOMPARE(f.window->sensorValues().rowCount(), openedBefore ? std::size_t{30} : 0);
        QCOMPARE(f.child<QPushButton>("nextBtn")->isEnabled(), openedBefore);
    }
}

// Next reads the report from disk again, so a file that opened without trouble can be gone by the
// time of the analysis.
void MainFrmReportStepTest::fileDeletedAfterOpening() {
    Fixture f;
    const QString p = report(QStringLiteral("deleted.txt"));
    f.open(p);
    QVERIFY(QFile::remove(p));
    // Back to the first page, since it is Next from there that reads the file again.
    f.select(OpenFile);
    f.next();
    QCOMPARE(f.messageTexts(), QStringList{QStringLiteral("File '%1' not found").arg(p)});
    // The page still moves on to Train although the analysis failed; what is lost is the current
    // report.
    QCOMPARE(f.page(), int(Train));
    QVERIFY(f.window->currentReport() == nullptr);
    // Without a report the later steps do nothing.
    f.select(View);
    f.next();
    QCOMPARE(f.page(), int(View));
}

// The same reader error is met on two ways in. On opening, the former report survives; during the
// analysis behind Next, the current report is dropped and the error is wrapped in a generic
// message.
void MainFrmReportStepTest::unreadableReportShowsTheReadersError() {
    Fixture f;
    const QString good = report(QStringLiteral("before.txt"));
    f.open(good);
    QFile bad(path(QStringLiteral("bad.txt")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("Date=1\nData Points\tS1\tS2\n1\t0.5\tabc\t40\n");
    bad.close();
    f.dialogs.messages.clear();
    f.open(bad.fileName());
    // The error escapes "Open report" and reaches the top-level handling: its box tells the
    // reader's own words; nothing of the window changed.
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const QString text = f.dialogs.messages.front().text;
    QVERIFY2(text.contains(QStringLiteral("abc")) && text.contains(QStringLiteral("3")),
             qPrintable(text));
    QCOMPARE(f.window->openedReportPath(), good);
    QCOMPARE(f.child<QListWidget>("SensorSelectListBox")->count(), 8);

    // A caption of 1,048,576 sensors over 4 lines: refused as convert refuses it (its results
    // would take gigabytes), not listed sensor by sensor.
    QFile many(path(QStringLiteral("many.txt")));
    QVERIFY(many.open(QIODevice::WriteOnly));
    {
        // The inner block frees this string, about 10 MB, before the window reads the file.
        std::string text = "Data Points";
        for (int s = 0; s < (1 << 20); ++s) text += "\tS";
        text += '\n';
        for (int r = 1; r <= 4; ++r) {
            text += std::to_string(r);
            // The loop runs to 1 << 20 inclusive, so a row has one value more than the caption has
            // sensors, just as the row in bad.txt has three values for two sensors.
            for (int s = 0; s <= (1 << 20); ++s) text += "\t1";
            text += '\n';
        }
        many.write(text.data(), static_cast<qint64>(text.size()));
    }
    many.close();
    f.dialogs.messages.clear();
    f.open(many.fileName());
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(f.dialogs.messages.front().text.contains(QStringLiteral("1,048,576 sensors")),
             qPrintable(f.dialogs.messages.front().text));
    QCOMPARE(f.window->openedReportPath(), good);
    QCOMPARE(f.child<QListWidget>("SensorSelectListBox")->count(), 8);

    // The same file met again by the analysis shows the generic message with that text.
    QVERIFY(QFile::remove(good));
    QVERIFY(QFile::copy(bad.fileName(), good));
    f.dialogs.messages.clear();
    f.select(OpenFile);
    f.next();
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(text.startsWith(QStringLiteral("bad.txt: ")), qPrintable(text));
    // The expected text is the earlier message with its "bad.txt: " prefix exchanged for
    // "before.txt: ", so the reader's words must be the same on both ways and only the file name
    // may differ.
    QCOMPARE(
        f.dialogs.messages.front().text,
        QStringLiteral("Exception '%1'\r\nMake a screenshot of this window and send to the "
                       "developers")
            .arg(QStringLiteral("before.txt: ") + text.mid(QStringLiteral("bad.txt: ").size())));
    QVERIFY(f.window->currentReport() == nullptr);
}

// Follows the normalise box through three states: no network, a network with known weights, and
// unticked again. The file is rewritten between the steps, so that values kept from an earlier
// reading would be noticed.
void MainFrmReportStepTest::normalisingRereadsTheFileAndUsesTheNetwork() {
    Fixture f;
    const QString p = report(QStringLiteral("norm.txt"));
    f.open(p);
    auto* box = f.child<QCheckBox>("reportNormalizeCheckBox");

    // Without a network: the message, the columns and no rows.
    box->setEnabled(true);
    box->setChecked(true);
    QCOMPARE(f.messageTexts(), QStringList{"Model is not trained yet, can't normalize data"});
    // Ten columns are the ID, eight sensors and the humidity.
    QCOMPARE(f.window->sensorValues().columnCount(), std::size_t{10});
    QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{0});
    // Setting a box to the state it already has emits nothing, so it is unticked here to make the
    // later setChecked(true) a real change.
    box->setChecked(false);

    // The network is made for 8 sensors and 30 points, like the report. Its 0.5 and 2.0 are the
    // offset and divisor in the expected cells below.
    f.loadNetwork(writeWeights(path(QStringLiteral("norm.nn")), 8, 30, 0.5, 2.0));
    f.dialogs.messages.clear();

    // Every change of the box reads the file again: change it in between.
    ReportContent changed;
    // Shifted by 1.0 against the file that was opened, so rows built from the old reading cannot
    // match.
    changed.reading = [](int pt, int s) { return orvane::test::defaultReading(pt, s) + 1.0; };
    writeReport(p, changed);
    box->setChecked(true);
    QVERIFY(f.dialogs.messages.empty());
    // This reference is used again after the box is unticked, so it relies on sensorValues()
    // referring to the window's own table and not to a copy.
    const orvane::DataTable& t = f.window->sensorValues();
    QCOMPARE(t.rowCount(), std::size_t{30});
    for (std::size_t r : {std::size_t{0}, std::size_t{29}}) {
        for (int s : {0, 7}) {
            const double raw = orvane::test::defaultReading(int(r), s) + 1.0;
            // Checked at the corners of the table, first and last row with first and last sensor.
            // A raw reading of 2.5 would become (2.5 - 0.5) / 2.0 = 1.
            QCOMPARE(cell(t, r, std::size_t(s) + 1), numberCell((raw - 0.5) / 2.0));
        }
        // The humidity stays raw.
        QCOMPARE(cell(t, r, 9), RegionalFormat::decimalComma()
                                    .formatNumber(orvane::test::defaultHumidity(int(r)))
                                    .c_str());
    }

    // With the original file back and the box unticked, the raw readings must return. Column 3 is
    // sensor 2, because column 0 is the ID.
    writeReport(p);
    box->setChecked(false);
    QCOMPARE(cell(t, 5, 3), numberCell(orvane::test::defaultReading(5, 2)));
}

// A network for 8 sensors cannot take 3 ticked ones. The message must give both numbers, and the
// table keeps its five columns, ID, three sensors and humidity, but gets no rows.
void MainFrmReportStepTest::normalisingRefusesAnotherSensorCount() {
    Fixture f;
    f.open(report(QStringLiteral("norm-count.txt")));
    f.loadNetwork(writeWeights(path(QStringLiteral("norm-count.nn")), 8, 30, 0.0, 1.0));
    // Next is not pressed here: ticking the box reads the report again, and that reading already
    // goes by the new ticks.
    f.setTicks({0, 1, 2});
    f.dialogs.messages.clear();
    auto* box = f.child<QCheckBox>("reportNormalizeCheckBox");
    box->setEnabled(true);
    box->setChecked(true);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(f.dialogs.messages.front().text.contains(QStringLiteral("8 sensors")),
             qPrintable(f.dialogs.messages.front().text));
    QVERIFY(f.dialogs.messages.front().text.contains(QStringLiteral("3 sensors")));
    QCOMPARE(f.window->sensorValues().columnCount(), std::size_t{5});
    QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{0});
    QVERIFY(f.window->currentReport() != nullptr);
}

// An empty locale name leaves the process locale alone. The German row has the C library use a
// decimal comma too, which would spoil numbers read or written through locale-dependent functions
// such as strtod.
void MainFrmReportStepTest::humidityUsesTheRegionalFormat_data() {
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("processLocale");
    QTest::newRow("decimal comma") << true << QString();
    QTest::newRow("decimal point") << false << QString();
    QTest::newRow("decimal comma, German process locale") << true << QStringLiteral("de_DE.UTF-8");
}

void MainFrmReportStepTest::humidityUsesTheRegionalFormat() {
    QFETCH(bool, comma);
    QFETCH(QString, processLocale);
    // Copied into a string, because the buffer setlocale returns may be overwritten by the next
    // call.
    std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    if (!processLocale.isEmpty() &&
        std::setlocale(LC_ALL, processLocale.toLatin1().constData()) == nullptr) {
        // Leaving here needs no clean-up: a setlocale call that returns null has changed nothing.
        QSKIP("the de_DE.UTF-8 locale is not installed");
    }
    // A failed QCOMPARE returns from the test at once, so the locale is restored by a destructor.
    // It is declared before the Fixture and therefore runs after the window is gone.
    struct Restore {
        std::string locale;
        ~Restore() { std::setlocale(LC_ALL, locale.c_str()); }
    } restore{savedLocale};

    Fixture f(comma ? RegionalFormat::decimalComma() : RegionalFormat::invariant());
    f.open(report(QStringLiteral("humidity.txt")));
    const orvane::DataTable& t = f.window->sensorValues();
    QCOMPARE(cell(t, 0, 9), comma ? QStringLiteral("40,2") : QStringLiteral("40.2"));
    QCOMPARE(cell(t, 1, 9), comma ? QStringLiteral("40,7") : QStringLiteral("40.7"));
    // The readings keep their points whatever the settings.
    QCOMPARE(cell(t, 0, 1), numberCell(orvane::test::defaultReading(0, 0)));
    QVERIFY(cell(t, 0, 1).contains(QLatin1Char('.')));
    // The defaults of the number boxes use the decimal separator of the settings.
    QCOMPARE(f.child<QLineEdit>("NNTrainLearningRateBox")->text(),
             comma ? QStringLiteral("0,01") : QStringLiteral("0.01"));
    QCOMPARE(f.child<QLineEdit>("reportTimeToStabilizeThresholdBox")->text(),
             comma ? QStringLiteral("1,0") : QStringLiteral("1.0"));
    QCOMPARE(f.child<QLineEdit>("NNReportThresholdBox")->text(),
             comma ? QStringLiteral("0,5") : QStringLiteral("0.5"));
}

// Reads the saved workbook back and compares it cell by cell with the table on the page, including
// the renumbered names: report sensors 1 and 4 are headed Sensor-0 and Sensor-1.
void MainFrmReportStepTest::savingTheSensorValues() {
    Fixture f;
    f.open(report(QStringLiteral("save.txt")));
    f.setTicks({1, 4});
    f.next();
    const QString out = path(QStringLiteral("save-values.xlsx"));
    // The save dialog takes its answer from this list, so the answer must be in place before the
    // click.
    f.dialogs.saveAnswers.push_back(out);
    f.click("SaveParsedTableBtn");
    QCOMPARE(f.dialogs.filtersAsked.back(), QStringLiteral("Excel 2007 sheet (*.xlsx)|*.xlsx"));
    QVERIFY(f.dialogs.messages.empty());

    const orvane::test::Workbook book = orvane::test::readWorkbook(out);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheets, QStringList{"Table"});
    const orvane::DataTable& t = f.window->sensorValues();
    // One row more than the table, for the headings: 30 data rows make 31, and table row r is
    // found at r + 1.
    QCOMPARE(book.rows.size(), qsizetype(t.rowCount() + 1));
    QCOMPARE(book.rows[0], (QVariantList{"ID", "Sensor-0", "Sensor-1", "Humidity"}));
    for (std::size_t r = 0; r < t.rowCount(); ++r) {
        for (std::size_t c = 0; c < t.columnCount(); ++c) {
            // The comma is the decimal separator of the fixture's default regional format, in
            // which the humidity cells are written.
            QVERIFY2(orvane::test::cellMatches(book.rows[qsizetype(r) + 1][qsizetype(c)],
                                               cell(t, r, c), QLatin1Char(',')),
                     qPrintable(cell(t, r, c)));
        }
    }
    // The table stays as it was; a cancelled dialog writes nothing.
    QCOMPARE(t.rowCount(), std::size_t{30});
    QFile::remove(out);
    // No answer is left for this second click, which stands for a cancelled dialog. The file was
    // removed first so that a new one would be noticed.
    f.click("SaveParsedTableBtn");
    QVERIFY(!QFile::exists(out));
}

void MainFrmReportStepTest::largeReportGridShowsItsWidestValues() {
    Fixture f;
    f.open(largeReport());
    QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{200000});
    auto* grid = f.child<QTableView>("reportSensorValGridView");
    const QFontMetrics metrics = grid->fontMetrics();
    // The last rows hold the widest ID and readings; a sample of the first rows would not.
    QVERIFY(grid->columnWidth(0) > metrics.horizontalAdvance(QStringLiteral("200000")));
    // Column 8 is sensor 7, whose last reading is the widest of the table. The width must exceed
    // the bare text, since a cell also needs room for its margins.
    const QString widestReading = cell(f.window->sensorValues(), 199999, 8);
    QVERIFY(grid->columnWidth(8) > metrics.horizontalAdvance(widestReading));
}

// The save runs in the background: a timer of the window's thread fires, the window paints and
// a page can be selected while it runs; only the controls that would change the table wait.
void MainFrmReportStepTest::longSaveKeepsTheWindowPainting() {
    Fixture f;
    f.open(largeReport());
    f.select(View);

    // Only watches: returning false lets the event go on to the window. It counts the paint events
    // of the window itself, not those of its child widgets.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    f.window->installEventFilter(&counter);
    int firedWhileSaving = 0;
    int paintsBefore = -1;
    bool blocked = true;
    QTimer timer;
    // With an interval of 0 the timer fires each time the event loop has nothing else to do, so it
    // can only fire during the save if the window's thread keeps handling events.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!f.window->saving()) return;
        // The first firing during the save records the state of the controls and switches the
        // page; later ones only ask for a repaint.
        if (firedWhileSaving++ == 0) {
            paintsBefore = counter.paints;
            blocked = !f.child<QPushButton>("openReportBtn")->isEnabled() &&
                      !f.child<QPushButton>("SaveParsedTableBtn")->isEnabled() &&
                      !f.child<QPushButton>("nextBtn")->isEnabled();
            // Inside a lambda, QVERIFY leaves only the lambda: the failure is recorded while the
            // test itself goes on.
            QVERIFY(f.window->statusText().startsWith(QStringLiteral("Saving ")));
            f.select(Results);
        }
        // Without a request to repaint, an idle window might get no paint event, and the count
        // would prove nothing.
        f.window->update();
    });
    timer.start();
    const QString target = path(QStringLiteral("large.xlsx"));
    f.dialogs.saveAnswers.push_back(target);
    // What the timer sees of the save happens within this call, for the save is already over when
    // it returns.
    f.click("SaveParsedTableBtn");
    timer.stop();
    f.window->removeEventFilter(&counter);

    QVERIFY(!f.window->saving());
    // More than one firing is needed, since the first alone would not show that the event loop
    // kept turning.
    QVERIFY2(firedWhileSaving > 1, "the window's thread was held by the save");
    QVERIFY(counter.paints > paintsBefore);
    QVERIFY(blocked);
    // The page chosen by the timer during the save must not be undone when the save ends.
    QCOMPARE(f.page(), int(Results));
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(QFile::exists(target));
    QCOMPARE(f.window->statusText(), QStringLiteral("Saved to ") + target);
    // The controls are given back, Next enabled by the page change made meanwhile.
    QVERIFY(f.child<QPushButton>("openReportBtn")->isEnabled());
    QVERIFY(f.child<QPushButton>("SaveParsedTableBtn")->isEnabled());
    QVERIFY(f.child<QPushButton>("nextBtn")->isEnabled());
    // The line belongs to that report: it goes when another is opened.
    f.open(report(QStringLiteral("after-large.txt")));
    QCOMPARE(f.window->statusText(), QString());
}

void MainFrmReportStepTest::failedSaveIsShownAndKeepsTheTable() {
    Fixture f;
    f.open(report(QStringLiteral("fail-save.txt")));
    // The folder does not exist, so the workbook cannot be created there. The message must name
    // the full path that was asked for.
    const QString out = path(QStringLiteral("no-such-folder/values.xlsx"));
    f.dialogs.saveAnswers.push_back(out);
    f.click("SaveParsedTableBtn");
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(f.dialogs.messages.front().text.contains(out),
             qPrintable(f.dialogs.messages.front().text));
    QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{30});
    // The window goes on working.
    f.select(OpenFile);
    f.next();
    QCOMPARE(f.page(), int(Train));
}

// The user picks the open report, or a link to it, as the file to save: refused with a message,
// and the report stays as it was.
void MainFrmReportStepTest::savingOntoTheOpenReportIsRefused() {
    Fixture f;
    const QString opened = report(QStringLiteral("keep-me.txt"));
    f.open(opened);
    QFile file(opened);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QString link = path(QStringLiteral("link-to-report.xlsx"));
    // QFile::link does not replace an existing file, so a leftover of that name would make the
    // next line fail.
    QFile::remove(link);
    // The link differs from the report in name and extension, so comparing path texts would not
    // reveal that both lead to the same file.
    QVERIFY(QFile::link(opened, link));
    for (const QString& target : {opened, link}) {
        f.dialogs.messages.clear();
        f.dialogs.saveAnswers.push_back(target);
        f.click("SaveParsedTableBtn");
        QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
        QVERIFY2(
            f.dialogs.messages.front().text.contains(QStringLiteral("same file as the report")),
            qPrintable(f.dialogs.messages.front().text));
        // Read from disk again after each attempt, because a save that opened its target before
        // refusing would already have emptied the report.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
    }
    QFile::remove(link);
}

// The events are sent straight to the window, with no real drag behind them. The enter event must
// be accepted, because in a real drag Qt delivers the drop only after that.
void MainFrmReportStepTest::droppedFileOpensLikeOpenReport() {
    Fixture f;
    const QString p = report(QStringLiteral("dropped.txt"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(p)});
    const QPointF at(f.window->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &drop);
    QCOMPARE(f.window->openedReportPath(), p);
    QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{30});

    // Two files, or a folder, are not a report.
    QMimeData two;
    // Both entries name the good report, so it is their number alone that gets them refused.
    two.setUrls({QUrl::fromLocalFile(p), QUrl::fromLocalFile(p)});
    QDragEnterEvent enterTwo(at.toPoint(), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &enterTwo);
    QVERIFY(!enterTwo.isAccepted());
}

// The chart follows the ticks like the table does: with 2 and 5 ticked it has two curves, named
// Sensor-0 and Sensor-1.
void MainFrmReportStepTest::showCurvesOpensTheChartOfWhatThePageShows() {
    Fixture f;
    f.open(report(QStringLiteral("curves.txt")));
    f.setTicks({2, 5});
    f.next();
    auto* link = f.child<LinkLabel>("ShowCurvesBtn");
    QVERIFY(link->isEnabled());
    f.click("ShowCurvesBtn");
    const auto charts = f.window->findChildren<orvane::ui::CurveChartWindow*>();
    QCOMPARE(charts.size(), qsizetype(1));
    QCOMPARE(charts.front()->curveNames(), (QStringList{"Sensor-0", "Sensor-1"}));
    // The chart belongs to the main window, which is how findChildren finds it, but it must be a
    // window of its own and not a widget inside the page.
    QVERIFY(charts.front()->isWindow());
    charts.front()->close();

    // A report without data points shows no curves.
    ReportContent empty;
    empty.points = 0;
    f.open(report(QStringLiteral("curves-empty.txt"), empty));
    QVERIFY(!link->isEnabled());
}

// A report in a Windows code page: the choice in the window reads it again, and is remembered.
void MainFrmReportStepTest::codePageChoiceRereadsTheReportAndIsRemembered() {
    QTemporaryDir settingsDir;
    // Must come before the window is built, so that settings kept in files are read from and
    // written to the temporary directory instead of the user's own. The directory is deleted when
    // the test ends.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    const QString file = path(QStringLiteral("cyrillic.txt"));
    orvane::test::writeFile(
        file.toStdString(),
        orvane::test::reportWithName("Name of the experiment=\xCF\xF0\xE8\xE2\xE5\xF2"));
    Fixture f;
    f.open(file);
    auto* name = f.child<QLabel>("reportNameLbl");
    QCOMPARE(name->text(), QStringLiteral("\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2"));  // Windows-1252

    auto* box = f.child<QComboBox>("reportCodePageBox");
    QCOMPARE(box->currentText(), QStringLiteral("WINDOWS-1252"));
    const int cyrillic = box->findText(QStringLiteral("WINDOWS-1251"));
    QVERIFY(cyrillic >= 0);
    box->setCurrentIndex(cyrillic);
    // setCurrentIndex does not emit activated, which is kept for choices made by the user, so the
    // signal is sent by hand.
    emit box->activated(cyrillic);
    QCOMPARE(name->text(), QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442"));
    QCOMPARE(orvane::reportCodePage(), std::string("WINDOWS-1251"));
    QCOMPARE(orvane::ui::rememberedReportCodePage(), QStringLiteral("WINDOWS-1251"));
    QVERIFY(f.dialogs.messages.empty());

    // A new window shows the code page in force.
    Fixture again;
    QCOMPARE(again.child<QComboBox>("reportCodePageBox")->currentText(),
             QStringLiteral("WINDOWS-1251"));
    // The code page holds for the whole process, so the default is put back for the tests that
    // follow.
    orvane::setReportCodePage(orvane::kDefaultReportCodePage);
}

// One window opens the cases one after another under the same file name. A case that expects no
// warning therefore also checks that a warning left by an earlier case is gone.
void MainFrmReportStepTest::damagedReportShowsAWarning() {
    Fixture f;
    auto* warning = f.child<QLabel>("reportWarningLbl");
    // isVisibleTo tells whether the label would show if the window did, so the answer does not
    // depend on the window being on screen.
    QVERIFY(!warning->isVisibleTo(f.window.get()));
    for (const orvane::test::DamagedCase& c : orvane::test::damagedCases()) {
        const QString file = path(QStringLiteral("damaged.txt"));
        orvane::test::writeFile(file.toStdString(), c.bytes);
        f.open(file);
        if (*c.warning == '\0') {
            QVERIFY2(!warning->isVisibleTo(f.window.get()), c.name);
            continue;
        }
        QVERIFY2(warning->isVisibleTo(f.window.get()), c.name);
        QVERIFY2(warning->text().startsWith(QLatin1Char('"') + file + QStringLiteral("\": ")),
                 qPrintable(warning->text()));
        QVERIFY2(warning->text().contains(QString::fromUtf8(c.warning)),
                 qPrintable(warning->text()));
    }
}

void MainFrmReportStepTest::compressionChoiceReachesTheSavedWorkbookAndIsRemembered() {
    Fixture f;
    f.open(report(QStringLiteral("compress.txt")));
    f.next();
    auto* box = f.child<QComboBox>("workbookCompressionBox");
    QCOMPARE(box->currentText(), QStringLiteral("fast"));
    // The size comes back through a reference because QVERIFY returns without a value on failure,
    // which a lambda returning a number could not do.
    const auto saveWith = [&](const QString& choice, qint64& size) {
        const int index = box->findText(choice);
        box->setCurrentIndex(index);
        emit box->activated(index);
        const QString out = path(QStringLiteral("compress-%1.xlsx").arg(choice));
        f.dialogs.saveAnswers.push_back(out);
        f.click("SaveParsedTableBtn");
        QVERIFY(f.dialogs.messages.empty());
        const orvane::test::Workbook book = orvane::test::readWorkbook(out);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        size = QFileInfo(out).size();
    };
    qint64 fast = 0, small = 0;
    saveWith(QStringLiteral("fast"), fast);
    saveWith(QStringLiteral("small"), small);
    // Both files hold the same table, so the difference in size comes from the compression choice.
    QVERIFY2(small < fast, qPrintable(QStringLiteral("%1 vs %2").arg(small).arg(fast)));
    QCOMPARE(orvane::ui::rememberedWorkbookCompression(), orvane::Compression::Small);

    // A new window starts with the remembered choice.
    Fixture again;
    QCOMPARE(again.child<QComboBox>("workbookCompressionBox")->currentText(),
             QStringLiteral("small"));
    // The choice outlives the window, and this test itself expects to start from "fast", so that
    // is put back.
    orvane::ui::rememberWorkbookCompression(orvane::Compression::Fast);
}

// Renumbered names hide which sensor of the report is meant, so the real number has to be given
// elsewhere. With ticks {0, 3, 6}, Sensor-1 is sensor 3 and Sensor-2 is sensor 6; the grid, the
// chart and the workbook must agree on that.
void MainFrmReportStepTest::tickedSensorsAreNamedByTheirReportIndex() {
    Fixture f;
    f.open(report(QStringLiteral("real-index.txt")));
    f.setTicks({0, 3, 6});
    f.next();  // analysed again with these ticks
    // The columns count the ticked sensors; their tooltips name the report's sensor.
    const auto* model = f.child<QTableView>("reportSensorValGridView")->model();
    // Column 2 is the second ticked sensor, as column 0 is the ID.
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Sensor-1"));
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("Sensor-1: sensor 3 of the report"));
    QCOMPARE(model->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("Sensor-2: sensor 6 of the report"));

    // So does the curves' legend.
    f.select(View);
    f.click("ShowCurvesBtn");
    const auto charts = f.window->findChildren<orvane::ui::CurveChartWindow*>();
    QCOMPARE(charts.size(), 1);
    // The legend counts curves and has no ID entry, so index 1 here is the sensor of grid column
    // 2.
    QCOMPARE(charts.front()->legendToolTip(1), QStringLiteral("Sensor-1: sensor 3 of the report"));
    charts.front()->close();

    // And the saved workbook records them.
    const QString saved = path(QStringLiteral("real-index.xlsx"));
    f.dialogs.saveAnswers.push_back(saved);
    f.click("SaveParsedTableBtn");
    const orvane::test::Workbook book = orvane::test::readWorkbook(saved);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    const QString comments = book.properties.value("comments").toString();
    QVERIFY2(comments.contains(QStringLiteral("Ticked sensors: 0, 3, 6")), qPrintable(comments));
}

// The application object must exist before a widget is made and is destroyed last, after the test
// object. qExec returns the number of failed tests, so the process exits with 0 only when none
// failed.
int main(int argc, char** argv) {
    orvane::ui::Application app(argc, argv);
    MainFrmReportStepTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrmReportStepTest.moc"
