/*
 * Feeds small hand-made feature sets to a MapChartWindow and checks the points, axes and texts it
 * draws, its reaction to wheel and double click, and the files its two save buttons write. Each
 * test passes its own ScriptedDialogs to the window, so no real dialog is needed: answers are
 * queued in saveAnswers before a click, and messages and filtersAsked are read after it. Data
 * enters through setMap alone, which a test may call again to replace the map. Tests that send
 * mouse input first show the window and wait until it is exposed.
 */
#include <QApplication>
#include <QChart>
#include <QFile>
#include <QGraphicsView>
#include <QImageReader>
#include <QLegend>
#include <QLegendMarker>
#include <QPushButton>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QWheelEvent>

#include "ui/QtWarnings.h"
#include "ui/Style.h"
#include "ui/chart/MapChartWindow.h"

using orvane::FeatureSet;
using orvane::MapClass;
using orvane::ui::MapChartWindow;
using orvane::ui::MapView;
using orvane::ui::ScriptedDialogs;

namespace {

// Two Positive, two Negative and one unlabelled report over three features, the last one opened.
MapView smallMap() {
    // Rows, classes and the file names below are matched by index, so a report added here needs an
    // entry in all three lists, and the counts in the tests change with it.
    const FeatureSet set{{"a", "b", "c"},
                         {{1, 2, 0.5}, {2, 3, 0.1}, {6, 1, 0.9}, {7, 0, 0.7}, {3, 2, 0.2}},
                         {MapClass::Positive, MapClass::Positive, MapClass::Negative,
                          MapClass::Negative, MapClass::Unlabelled}};
    MapView view;
    view.map = orvane::computeMap(set);
    view.files = {"/data/p1.txt", "/data/p2.txt", "/data/n1.txt", "/data/n2.txt",
                  "/data/new report.txt"};
    view.classes = set.classes;
    // Zero-based: index 4 is "new report.txt", which is also the only unlabelled report.
    view.opened = 4;
    return view;
}

}  // namespace

// Qt Test runs each private slot as one test, in the order of declaration, apart from
// initTestCase.
class MapChartWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Called once before the first test, so the setting holds for all of them.
    void initTestCase() { orvane::test::failOnQtWarnings(); }
    void onePointPerReportInItsClassColour() {
        ScriptedDialogs dialogs;
        MapChartWindow window(dialogs);
        // Kept in a variable because the expected positions and percentages below are read from
        // the same map that the window gets.
        const MapView view = smallMap();
        window.setMap(view);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The order is fixed: Positive, Negative, unlabelled, then the opened report by itself.
        const std::vector<QScatterSeries*> series = window.pointSeries();
        QCOMPARE(series.size(), std::size_t(4));
        QCOMPARE(series[0]->count(), 2);
        QCOMPARE(series[1]->count(), 2);
        // The only unlabelled report is the opened one. It is drawn in series[3] and not here as
        // well, so 2 + 2 + 0 + 1 gives the five reports.
        QCOMPARE(series[2]->count(), 0);
        QCOMPARE(series[3]->count(), 1);
        QCOMPARE(series[0]->color(), orvane::ui::kPositiveVerdictColour);
        QCOMPARE(series[1]->color(), orvane::ui::kNegativeVerdictColour);
        QVERIFY(series[3]->markerShape() != series[0]->markerShape());
        // The points are the reports' first two scores.
        QCOMPARE(series[1]->at(1), QPointF(view.map.scores[3][0], view.map.scores[3][1]));
        QCOMPARE(series[3]->at(0), QPointF(view.map.scores[4][0], view.map.scores[4][1]));
        // Hovering names the file.
        QCOMPARE(window.pointText(series[1], 0), QStringLiteral("n1.txt (Negative)"));
        // The index counts within the series, not over the reports: point 0 of series[3] is report
        // 4. The folder is dropped from the name.
        QCOMPARE(window.pointText(series[3], 0),
                 QStringLiteral("new report.txt (unlabelled), the opened report"));
        // The series is empty, so index 0 is already out of range and must give an empty text.
        QCOMPARE(window.pointText(series[2], 0), QString());
        // Explained variance in the axis titles; an empty class stays out of the legend.
        const QString x = window.xAxis()->titleText();
        QVERIFY2(x.startsWith(QStringLiteral("PC1 (")) && x.endsWith(QStringLiteral(" %)")),
                 qPrintable(x));
        // The explained share is a fraction, shown as a percentage with one decimal: 0.873 would
        // read "PC1 (87.3 %)".
        QCOMPARE(x, QStringLiteral("PC1 (%1 %)").arg(100 * view.map.explained[0], 0, 'f', 1));
        QCOMPARE(window.yAxis()->titleText(),
                 QStringLiteral("PC2 (%1 %)").arg(100 * view.map.explained[1], 0, 'f', 1));
        for (QLegendMarker* m : window.chart()->legend()->markers(series[2]))
            QVERIFY(!m->isVisible());
        for (QLegendMarker* m : window.chart()->legend()->markers(series[0]))
            QVERIFY(m->isVisible());
    }

    void axesHoldEveryPointAndZoomResets() {
        ScriptedDialogs dialogs;
        MapChartWindow window(dialogs);
        window.setMap(smallMap());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Reads the axes afresh at each call, so it serves both before the zoom and after the
        // reset. A point exactly on an edge counts as inside.
        const auto inside = [&] {
            for (QScatterSeries* s : window.pointSeries()) {
                for (const QPointF& p : s->points()) {
                    if (p.x() < window.xAxis()->min() || p.x() > window.xAxis()->max() ||
                        p.y() < window.yAxis()->min() || p.y() > window.yAxis()->max()) {
                        return false;
                    }
                }
            }
            return true;
        };
        QVERIFY(inside());
        const double span = window.xAxis()->max() - window.xAxis()->min();
        // A QGraphicsView takes its mouse and wheel input through the viewport, so the events are
        // sent there and not to the view.
        QWidget* view = qobject_cast<QGraphicsView*>(window.chartView())->viewport();
        const QPointF at = view->rect().center();
        // An angle delta of 240 is two notches of a common wheel, at 120 each; the positive sign
        // means turned away from the user.
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        // The zoom has to take off more than a tenth: a span of 10 must fall below 9.
        QVERIFY(window.xAxis()->max() - window.xAxis()->min() < span * 0.9);
        QTest::mouseDClick(view, Qt::LeftButton);
        // QCOMPARE allows doubles a tiny rounding difference. Equal width alone would miss a
        // shifted range, which the next check catches.
        QCOMPARE(window.xAxis()->max() - window.xAxis()->min(), span);
        QVERIFY(inside());
    }

    void oneComponentDrawsTheReportsOnALine() {
        // The second feature is twice the first, so the rows lie on one line and a single
        // component explains all the variance.
        const FeatureSet set{{"x", "y"},
                             {{1, 2}, {2, 4}, {3, 6}},
                             {MapClass::Positive, MapClass::Negative, MapClass::Negative}};
        MapView view;
        view.map = orvane::computeMap(set);
        view.files = {"a.txt", "b.txt", "c.txt"};
        view.classes = set.classes;
        ScriptedDialogs dialogs;
        MapChartWindow window(dialogs);
        window.setMap(view);
        QCOMPARE(window.pointSeries()[1]->count(), 2);
        // There is no second score to plot, so the points get y = 0.
        QCOMPARE(window.pointSeries()[1]->at(0).y(), 0.0);
        QCOMPARE(window.yAxis()->titleText(), QStringLiteral("PC2 (none)"));
        QCOMPARE(window.xAxis()->titleText(), QStringLiteral("PC1 (100.0 %)"));
    }

    void saveImageAndTableThroughTheDialogs() {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        MapChartWindow window(dialogs);
        window.setMap(smallMap());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The answer must be queued before the click, because the click runs the whole save before
        // it returns.
        dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("map.png")));
        QTest::mouseClick(window.saveImageButton(), Qt::LeftButton);
        QCOMPARE(dialogs.filtersAsked.back(), MapChartWindow::imageFilter());
        QImageReader reader(dir.filePath(QStringLiteral("map.png")));
        QCOMPARE(reader.format(), QByteArray("png"));
        QVERIFY(reader.size().width() > 100);

        dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("map.xlsx")));
        QTest::mouseClick(window.saveTableButton(), Qt::LeftButton);
        QCOMPARE(dialogs.filtersAsked.back(), MapChartWindow::tableFilter());
        QFile table(dir.filePath(QStringLiteral("map.xlsx")));
        QVERIFY(table.open(QIODevice::ReadOnly));
        // An .xlsx file is a ZIP archive, and its first entry begins with the letters PK.
        QCOMPARE(table.read(2), QByteArray("PK"));
        QVERIFY(dialogs.messages.empty());

        // Unwritable places are reported, not ignored.
        dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("no/map.png")));
        QTest::mouseClick(window.saveImageButton(), Qt::LeftButton);
        // The folder "no" was never created, so neither file can be opened for writing.
        dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("no/map.xlsx")));
        QTest::mouseClick(window.saveTableButton(), Qt::LeftButton);
        // One message per failed save, in click order: the image is at index 0, the table at 1.
        QCOMPARE(dialogs.messages.size(), std::size_t(2));
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Error"));
        QVERIFY2(dialogs.messages[1].text.contains(QStringLiteral("map.xlsx")),
                 qPrintable(dialogs.messages[1].text));
        // Nor does the table replace a report of the map.
        MapView onDisk = smallMap();
        // Only this entry becomes a real file, so that the save target below is one of the map's
        // own reports.
        onDisk.files[0] = dir.filePath(QStringLiteral("p1.txt")).toStdString();
        QFile report(QString::fromStdString(onDisk.files[0]));
        QVERIFY(report.open(QIODevice::WriteOnly));
        report.write("Date=1\n");
        // Closing flushes the text to disk before the window is asked to save over it.
        report.close();
        window.setMap(onDisk);
        dialogs.saveAnswers.push_back(QString::fromStdString(onDisk.files[0]));
        QTest::mouseClick(window.saveTableButton(), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), std::size_t(3));
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll(), QByteArray("Date=1\n"));

        // Cancelled dialogs write nothing and say nothing.
        QTest::mouseClick(window.saveImageButton(), Qt::LeftButton);
        QTest::mouseClick(window.saveTableButton(), Qt::LeftButton);
        // Still two failed saves and one refusal.
        QCOMPARE(dialogs.messages.size(), std::size_t(3));
    }
};

// Provides main with a QApplication. The .moc include has to follow, because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(MapChartWindowTest)
#include "MapChartWindowTest.moc"
