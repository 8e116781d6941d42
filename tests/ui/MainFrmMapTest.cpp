// Main window tests: "Show map" on the training page.

#include <QApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <utility>

#include "MainFrmFixture.h"
#include "TestSupport.h"
#include "export/ExcelWrapper.h"
#include "table/NumberText.h"
#include "ui/Labels.h"
#include "ui/chart/MapChartWindow.h"
#include "ui/chart/TrendChartWindow.h"

using orvane::ui::MapChartWindow;
using orvane::ui::TrendChartWindow;
using namespace orvane::test::mainfrm;

// Drives the main window's "Show map" link and the chart windows behind it, through real clicks on
// real report files. A test builds a Fixture, writes reports whose readings differ by an offset,
// queues the answers that the file dialogs will give and then clicks; the order matters, since a
// dialog takes its answer during the click. Results are read from the chart window found among the
// main window's children, from the recorded messages and from saved workbooks that are read back.
// The same path covers the trend chart, which starts from a summary workbook instead of the report
// lists.
class MainFrmMapTest : public MainFrmTestBase {
    Q_OBJECT

  private slots:
    void initTestCase() { prepare(); }
    void linkNeedsThreeListedReports();
    void mapHoldsOnePointPerReport();
    void aReportThatCannotBeReadIsNamed();
    void trendsOfASummaryOpenAClickedRunsReport();
    void openedReportThatIsListedIsOnePoint();

  private:
    // A report whose readings are shifted by `offset` (so that each report differs).
    QString shifted(const QString& name, double offset) {
        ReportContent content;
        // Both scale and level move, so a default reading of 2 with offset 0.1 becomes 2 * 1.1 +
        // 0.1 = 2.3. The lambda copies `offset`, so it doesn't depend on this call's parameter
        // staying alive.
        content.reading = [offset](int p, int s) {
            return orvane::test::defaultReading(p, s) * (1 + offset) + offset;
        };
        return report(name, content);
    }
    // The answer is queued before the click because the button's handler asks for files while the
    // click is being handled. Queued the other way round, the dialog would find no answer waiting.
    static void add(Fixture& f, const char* button, const QStringList& files) {
        f.dialogs.fileAnswers.push_back(files);
        f.click(button);
    }
    // Null when no map was opened, which the tests use as proof that nothing happened. A closed
    // window can still be a child, so a test that opens a second map has to search by visibility
    // instead.
    static MapChartWindow* mapWindow(const Fixture& f) {
        return f.window->findChild<MapChartWindow*>();
    }
};

void MainFrmMapTest::linkNeedsThreeListedReports() {
    Fixture f;
    auto* link = f.child<LinkLabel>("NNTrainShowMapBtn");
    QVERIFY(link != nullptr);
    QVERIFY(!link->isEnabled());
    // Two reports of one class leave the link off; the third, from the other class, turns it on
    // below.
    add(f, "NNTrainAddPositiveReportsBtn", {shifted("p1.txt", 0.1), shifted("p2.txt", 0.2)});
    QVERIFY(!link->isEnabled());
    add(f, "NNTrainAddNegativeReportsBtn", {shifted("n1.txt", -0.1)});
    QVERIFY(link->isEnabled());
    auto* negatives = f.child<QListWidget>("NNTrainNegativeFileList");
    // The row is made current first, since the removal works on the list's selection. Taking out
    // the one negative drops the total from three to two, and the link has to follow downwards as
    // well as upwards.
    negatives->setCurrentRow(0);
    f.click("NNTrainRmNegativeReportsBtn");
    QVERIFY(!link->isEnabled());
    // Clicking a disabled link opens nothing.
    f.click("NNTrainShowMapBtn");
    QVERIFY(mapWindow(f) == nullptr);
    QVERIFY(f.dialogs.messages.empty());
}

void MainFrmMapTest::mapHoldsOnePointPerReport() {
    Fixture f;
    // Opened but put in neither list, so it has no class and must turn up as "unlabelled" in a
    // series of its own.
    f.open(shifted("opened.txt", 0.05));
    add(f, "NNTrainAddPositiveReportsBtn",
        {shifted("p1.txt", 0.3), shifted("p2.txt", 0.35), shifted("p3.txt", 0.25)});
    add(f, "NNTrainAddNegativeReportsBtn", {shifted("n1.txt", -0.2), shifted("n2.txt", -0.3)});
    f.click("NNTrainShowMapBtn");
    QVERIFY2(f.dialogs.messages.empty(), qPrintable(f.messageTexts().join(QLatin1Char('\n'))));
    MapChartWindow* map = mapWindow(f);
    QVERIFY(map != nullptr);
    QVERIFY(map->isVisible());
    // The index carries the meaning: 0 holds the positives, 1 the negatives and 3 the opened
    // report. The counts 3, 2, 0 and 1 add up to the six reports used here.
    const std::vector<QScatterSeries*> series = map->pointSeries();
    QCOMPARE(series[0]->count(), 3);
    QCOMPARE(series[1]->count(), 2);
    QCOMPARE(series[2]->count(), 0);
    QCOMPARE(series[3]->count(), 1);
    QCOMPARE(map->pointText(series[3], 0),
             QStringLiteral("opened.txt (unlabelled), the opened report"));
    QVERIFY(map->xAxis()->titleText().startsWith(QStringLiteral("PC1 (")));
    // The map was made of the ticked sensors' features.
    QCOMPARE(map->mapView().map.features.front(), std::string("Sensor-0 Maximum amplitude"));
    QVERIFY(f.child<QProgressBar>("NNTrainProgressBar")->isHidden());

    // "Save table": the scores as a workbook that a spreadsheet program reads back.
    f.dialogs.saveAnswers.push_back(path(QStringLiteral("map.xlsx")));
    QTest::mouseClick(map->saveTableButton(), Qt::LeftButton, Qt::NoModifier);
    QVERIFY(f.dialogs.messages.empty());
    const orvane::test::Workbook book =
        orvane::test::readWorkbook(path(QStringLiteral("map.xlsx")));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    // One header row plus 3 positives, 2 negatives and the opened report: 1 + 3 + 2 + 1 = 7.
    QCOMPARE(book.rows.size(), 7);
    QCOMPARE(book.rows[0].value(0).toString(), QStringLiteral("File"));
    QCOMPARE(book.rows[0].value(4).toString(), QStringLiteral("PC3"));
    QCOMPARE(book.rows[1].value(0).toString(), QStringLiteral("p1.txt"));
    QCOMPARE(book.rows[1].value(1).toString(), QStringLiteral("Positive"));
    QCOMPARE(book.rows[6].value(0).toString(), QStringLiteral("opened.txt"));
    QCOMPARE(book.rows[6].value(1).toString(), QStringLiteral("unlabelled"));
    // Sheet row 6 is score row 5 because the header takes row 0, and column 2 is the first
    // component, as PC3 stands in column 4. The number goes through numberText so that both sides
    // have the same written form.
    QVERIFY(orvane::test::cellMatches(
        book.rows[6].value(2),
        QString::fromStdString(orvane::numberText(map->mapView().map.scores[5][0]))));

    // With two sensors ticked, only theirs.
    map->close();
    f.setTicks({1, 4});
    f.click("NNTrainShowMapBtn");
    // Reset so that the loop has to find a window that is showing now; the map closed above may
    // still be among the children, and its features came from the earlier ticks.
    map = nullptr;
    for (MapChartWindow* w : f.window->findChildren<MapChartWindow*>()) {
        if (w->isVisible()) map = w;
    }
    QVERIFY(map != nullptr);
    for (const std::string& feature : map->mapView().map.features) {
        // rfind with position 0 matches only at the start of the name. The space after the digit
        // keeps "Sensor-1 " from accepting a name such as "Sensor-10 ...".
        QVERIFY2(feature.rfind("Sensor-1 ", 0) == 0 || feature.rfind("Sensor-4 ", 0) == 0,
                 feature.c_str());
    }
}

void MainFrmMapTest::aReportThatCannotBeReadIsNamed() {
    Fixture f;
    // The missing file is named but never written. It still counts towards the three listed
    // reports, so the link is enabled and the failure comes when the map is made.
    add(f, "NNTrainAddPositiveReportsBtn", {shifted("p1.txt", 0.3), path("missing.txt")});
    add(f, "NNTrainAddNegativeReportsBtn", {shifted("n1.txt", -0.2)});
    f.click("NNTrainShowMapBtn");
    QCOMPARE(f.dialogs.messages.size(), std::size_t(1));
    QCOMPARE(f.dialogs.messages[0].caption, QStringLiteral("Error"));
    QVERIFY2(f.dialogs.messages[0].text.contains(QStringLiteral("missing.txt")),
             qPrintable(f.dialogs.messages[0].text));
    QVERIFY(mapWindow(f) == nullptr);
    // The bar must be hidden after a failure too, not just after a finished map.
    QVERIFY(f.child<QProgressBar>("NNTrainProgressBar")->isHidden());
}

// "Trends" on the first page asks for a summary and draws it; a click on a run opens its report,
// found beside the summary, in the window.
void MainFrmMapTest::trendsOfASummaryOpenAClickedRunsReport() {
    Fixture f;
    const QString first = shifted("first.txt", 0.1);
    // The path isn't needed, but the file has to exist beside the summary like the first one.
    shifted("second.txt", 0.2);
    orvane::DataTable summary("Summary");
    for (const char* c : {"File", "Date and time", "P score"}) summary.addColumn(c);
    // The later run is added first, so finding first.txt at points[0] shows that the trend is
    // ordered by date and not by row. The first letter of the name picks the date and score.
    for (const char* file : {"second.txt", "first.txt"}) {
        orvane::DataRow row = summary.newRow();
        row.set(0, file);
        row.set(1, file[0] == 'f' ? "2024-07-01T10:00:00" : "2024-07-02T10:00:00");
        row.set(2, file[0] == 'f' ? "0.9" : "0.8");
        summary.addRow(row);
    }
    const QString summaryPath = path(QStringLiteral("summary.xlsx"));
    orvane::ExcelWrapper::SaveDataTable(summary, summaryPath.toStdString(), "Summary");

    f.dialogs.fileAnswers.push_back({summaryPath});
    f.click("TrendsBtn");
    QVERIFY2(f.dialogs.messages.empty(), qPrintable(f.messageTexts().join(QLatin1Char('\n'))));
    auto* trends = f.window->findChild<TrendChartWindow*>();
    QVERIFY(trends != nullptr);
    QVERIFY(trends->isVisible());
    QCOMPARE(trends->trend()->points.size(), std::size_t(2));
    QCOMPARE(trends->trend()->points[0].file, std::string("first.txt"));
    trends->openPoint(0);
    QCOMPARE(f.window->openedReportPath(), first);
    trends->close();
}

void MainFrmMapTest::openedReportThatIsListedIsOnePoint() {
    Fixture f;
    const QString p1 = shifted("listed-p1.txt", 0.3);
    f.open(p1);
    // The opened report is also listed, so three distinct files remain: two positives and one
    // negative. Series 0 then holds just listed-p2.txt, while listed-p1.txt moves to series 3 and
    // keeps its class in the text.
    add(f, "NNTrainAddPositiveReportsBtn", {p1, shifted("listed-p2.txt", 0.35)});
    add(f, "NNTrainAddNegativeReportsBtn", {shifted("listed-n1.txt", -0.2)});
    f.click("NNTrainShowMapBtn");
    MapChartWindow* map = mapWindow(f);
    QVERIFY(map != nullptr);
    const std::vector<QScatterSeries*> series = map->pointSeries();
    // Its own marker, on top of the others, and no second dot of its class.
    QCOMPARE(series[0]->count(), 1);
    QCOMPARE(series[3]->count(), 1);
    QCOMPARE(map->pointText(series[3], 0),
             QStringLiteral("listed-p1.txt (Positive), the opened report"));
    QCOMPARE(map->mapView().files.size(), std::size_t{3});

    // The save dialogs offer names after the opened report; the table lists it once.
    f.dialogs.saveAnswers.push_back(path(QStringLiteral("listed.xlsx")));
    QTest::mouseClick(map->saveTableButton(), Qt::LeftButton, Qt::NoModifier);
    QTest::mouseClick(map->saveImageButton(), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(f.dialogs.suggestedNames,
             (std::vector<QString>{QStringLiteral("listed-p1.txt.map.xlsx"),
                                   QStringLiteral("listed-p1.txt.map.png")}));
    const orvane::test::Workbook book =
        orvane::test::readWorkbook(path(QStringLiteral("listed.xlsx")));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.rows.size(), 4);

    // Round ticks after a zoom: the range widens to multiples of a step of 1, 2 or 5 times a
    // power of ten.
    for (const auto& [min, max] :
         {std::pair{0.3, 13.1}, std::pair{0.013, 0.0671}, std::pair{-250.0, 780.0}}) {
        // The range is set from code as a zoom would set it, and the axis is then read back for
        // what it made of the request.
        map->xAxis()->setRange(min, max);
        const QValueAxis* axis = map->xAxis();
        QVERIFY(axis->min() <= min && axis->max() >= max);
        // There is one interval fewer than there are ticks: an axis from 0 to 14 with 8 ticks has
        // a step of 14 / 7 = 2.
        const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
        // Splits the step into a leading number and a power of ten. For 0.02, log10 is about -1.7,
        // its floor is -2, the power is 0.01 and the mantissa 2. The comparison allows a small
        // tolerance because these divisions aren't exact in binary.
        const double power = std::pow(10.0, std::floor(std::log10(step)));
        const double mantissa = step / power;
        QVERIFY2(std::abs(mantissa - std::round(mantissa)) < 1e-9 &&
                     (std::round(mantissa) == 1 || std::round(mantissa) == 2 ||
                      std::round(mantissa) == 5),
                 qPrintable(QString::number(step)));
        // The lowest tick must itself be a multiple of the step, e.g. -400 / 200 = -2; a round
        // step alone would also allow ticks at 0.3, 2.3, 4.3.
        const double first = axis->min() / step;
        QVERIFY2(std::abs(first - std::round(first)) < 1e-6, qPrintable(QString::number(first)));
    }

    // Escape closes the map window, and not the main window.
    QApplication::setActiveWindow(map);
    // Activation is asynchronous, so the key is sent only once the map is the active window.
    QVERIFY(QTest::qWaitForWindowActive(map));
    QTest::keyClick(map, Qt::Key_Escape);
    QVERIFY(!map->isVisible());
    QVERIFY(f.window->isVisible());
}

QTEST_MAIN(MainFrmMapTest)
#include "MainFrmMapTest.moc"
