/*
 * Drives the curve chart window through its calls, buttons and mouse events, then reads back the
 * series, axes, bands and messages. Helpers build a small report and turn it into a curve set,
 * which a test hands to its own window. File choices are queued in the scripted dialogs before the
 * click that asks for them, and messages are read from there afterwards. Tests that depend on
 * pixel positions show the window and wait for its exposure first, because the plot area needs its
 * final layout.
 */
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QImageReader>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QWheelEvent>
#include <cmath>
#include <limits>

#include "plot/ExampleReport.h"
#include "ui/QtWarnings.h"
#include "ui/chart/CurveChartWindow.h"

using orvane::measurements_t;
using orvane::ui::CurveChartWindow;
using orvane::ui::ScriptedDialogs;
namespace plot = orvane::plot;

namespace {

// Three sensors, 140 points at 2 points per second over a profile of 70 s.
measurements_t smallReport(std::int32_t total = 70) {
    measurements_t report;
    report.experiment_name = "Acetone";
    report.baseline = 10;
    report.absorb = 20;
    report.pause = 5;
    report.desorb = 20;
    report.flush = 10;
    report.wait = 5;
    // The six durations above add up to 70. Another total, such as 71, contradicts them and is how
    // a test gets a report without phase bands.
    report.total_profile_time = total;
    report.points_per_second = 2;
    // The three sensors have shapes that are easy to tell apart: the first rises from 0 to 139,
    // the second falls from 100 to -39, and the third repeats 0 to 6.
    for (int r = 0; r < 140; ++r)
        report.tbl_rows.emplace_back(r, std::vector<double>{1.0 * r, 100.0 - r, r % 7 * 1.0}, 40.0);
    return report;
}

plot::CurveSet curvesOf(const measurements_t& report) {
    plot::CurveSet curves = plot::makeCurveSet(report, nullptr, orvane::timeStep(report));
    // Bands are filled in separately from the curves. They come out empty when the durations do
    // not match the total.
    curves.phases = plot::phaseBands(report);
    curves.fileName = "acetone.txt";
    curves.title = "Acetone - acetone.txt";
    return curves;
}

// Takes fractions of the plot area, with 0, 0 at its top left corner, so fy grows downwards
// against the direction of the values. The result is used directly as a position in the view's
// viewport.
QPoint plotPoint(const CurveChartWindow& window, double fx, double fy) {
    const QRectF area = window.chart()->plotArea();
    return QPoint(static_cast<int>(area.left() + fx * area.width()),
                  static_cast<int>(area.top() + fy * area.height()));
}

// Follows Qt's rule for mouse events: `button` is the one that caused the event and `buttons`
// those held after it. A move therefore has no button but keeps the held one, and a release names
// its button with none held. sendEvent returns after the event is handled, so callers can check
// the result at once.
void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The text item of a legend entry, found by its text among the legend's items.
QGraphicsItem* legendLabel(QChart* chart, const QString& text) {
    // Searches level by level: an item that does not match adds its children to the end of the
    // queue.
    QList<QGraphicsItem*> pending = chart->legend()->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem* item = pending.takeFirst();
        // The entry may be drawn with either of Qt's two text item classes, which share no text
        // accessor, so both are tried.
        if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item);
            simple && simple->text() == text)
            return item;
        if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item);
            rich && rich->toPlainText() == text)
            return item;
        pending << item->childItems();
    }
    // Reached when no entry has this text; the caller has to check for null.
    return nullptr;
}

// A 1-2-5 step, as readable axes use.
bool isNiceStep(double step) {
    // Divides by the power of ten at or below the step. For 0.05 the logarithm is about -1.3, its
    // floor -2, and 0.05 / 0.01 gives 5.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    // 10 is accepted as well, because a logarithm rounded to just below a whole number gives the
    // next lower power and a mantissa near 10 for a step that is really 1.
    for (double nice : {1.0, 2.0, 5.0, 10.0})
        if (std::abs(mantissa - nice) < 1e-9) return true;
    return false;
}

}  // namespace

// Tests share no window or dialogs, so they can run singly and in any order.
class CurveChartWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { orvane::test::failOnQtWarnings(); }
    void seriesAndBandsOfASmallReport() {
        ScriptedDialogs dialogs;
        CurveChartWindow window(dialogs);
        window.setCurves(curvesOf(smallReport()));

        QCOMPARE(window.windowTitle(), QStringLiteral("Curves - acetone.txt"));
        QCOMPARE(window.chart()->title(), QStringLiteral("Acetone - acetone.txt"));
        QCOMPARE(window.curveNames(), (QStringList{"Sensor-0", "Sensor-1", "Sensor-2"}));
        QCOMPARE(window.visibleCurveNames(), window.curveNames());
        // 140 points need no decimation: every data point at index x 0.5 s.
        QCOMPARE(window.curveSeries().size(), std::size_t{3});
        QCOMPARE(window.curveSeries()[2]->name(), QStringLiteral("Sensor-2"));
        const QList<QPointF> second = window.drawnPoints(1);
        QCOMPARE(second.size(), 140);
        QCOMPARE(second[0], QPointF(0.0, 100.0));
        // Index 139 at 0.5 s a point gives 69.5 s, and the falling sensor has reached -39 there.
        QCOMPARE(second[139], QPointF(69.5, 100.0 - 139));

        const auto bands = window.bands();
        QCOMPARE(bands.size(), std::size_t{6});
        const QStringList names{"BaseLine", "Absorb", "Pause", "Desorb", "Flush", "Wait"};
        // Seven edges describe six adjoining bands: band i runs from edge i to edge i + 1, so
        // "Absorb" covers 10 to 30 s.
        const double edges[] = {0, 10, 30, 35, 55, 65, 70};
        for (std::size_t i = 0; i < bands.size(); ++i) {
            QCOMPARE(bands[i].name, names[static_cast<qsizetype>(i)]);
            QCOMPARE(bands[i].startSeconds, edges[i]);
            QCOMPARE(bands[i].endSeconds, edges[i + 1]);
        }
        // The whole profile is in view, bands included.
        QCOMPARE(window.timeAxis()->min(), 0.0);
        // The last data point lies at 69.5 s; the end of the "Wait" band takes the axis on to 70.
        QCOMPARE(window.timeAxis()->max(), 70.0);
        QVERIFY(window.valueAxis()->min() <= 0.0);
        QVERIFY(window.valueAxis()->max() >= 139.0);
    }

    void noBandsWhenTheDurationsDoNotAddUp() {
        ScriptedDialogs dialogs;
        CurveChartWindow window(dialogs);
        // A report with valid bands comes first, so the test also proves that a second call clears
        // the bands of the one before.
        window.setCurves(curvesOf(smallReport()));
        window.setCurves(curvesOf(smallReport(71)));
        QVERIFY(window.bands().empty());
        // With no bands to include, the axis ends at the last point, 139 x 0.5 s.
        QCOMPARE(window.timeAxis()->max(), 69.5);
    }

    void legendMarkerHidesAndShowsASensor() {
        ScriptedDialogs dialogs;
        CurveChartWindow window(dialogs);
        window.setCurves(curvesOf(smallReport()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<QLegendMarker*> markers =
            window.chart()->legend()->markers(window.curveSeries()[0]);
        QCOMPARE(markers.size(), 1);

        // Emitting the signal tests the handler alone, independent of where the legend is laid
        // out. The real click follows further down.
        emit markers[0]->clicked();
        QCOMPARE(window.visibleCurveNames(), (QStringList{"Sensor-1", "Sensor-2"}));
        QVERIFY2(markers[0]->isVisible(), "the marker stays to bring the sensor back");
        // A reset now fits the values of the shown sensors only (sensor 0 runs up to 139).
        window.resetZoom();
        // Sensor 1 has the highest value still shown, 100. With sensor 0 counted the limit would
        // have to be at least 139.
        QVERIFY(window.valueAxis()->max() < 110.0);

        emit markers[0]->clicked();
        QCOMPARE(window.visibleCurveNames(), window.curveNames());
        // Showing the sensor again must bring its points back, not just its name.
        QCOMPARE(window.drawnPoints(0).size(), 140);

        // A real click on the legend entry's text reaches the marker through the chart view.
        QGraphicsItem* label = legendLabel(window.chart(), QStringLiteral("Sensor-1"));
        QVERIFY(label);
        auto* view = qobject_cast<QGraphicsView*>(window.chartView());
        // The label's rectangle is in scene coordinates, while the click needs a position in the
        // view. It goes to the viewport, because a graphics view receives its mouse input there.
        const QPoint at = view->mapFromScene(label->sceneBoundingRect().center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(window.visibleCurveNames(), (QStringList{"Sensor-0", "Sensor-2"}));
    }

    void saveImageWritesAPng() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ScriptedDialogs dialogs;
        const QString path = dir.filePath("curves.png");
        // One answer serves one click. The second click finds none left and so acts as a cancelled
        // dialog.
        dialogs.saveAnswers.push_back(path);
        CurveChartWindow window(dialogs);
        window.setCurves(curvesOf(smallReport()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(window.saveImageButton(), Qt::LeftButton);
        QCOMPARE(dialogs.filtersAsked, (std::vector<QString>{"PNG image (*.png)|*.png"}));
        QVERIFY(dialogs.messages.empty());
        QCOMPARE(QImageReader(path).format(), QByteArray("png"));
        const QImage image(path);
        // The picture has the size of the chart view and not of the whole window.
        QCOMPARE(image.size(), window.chartView()->size());

        // A cancelled dialog writes nothing and says nothing.
        QTest::mouseClick(window.saveImageButton(), Qt::LeftButton);
        QVERIFY(dialogs.messages.empty());
    }

    void saveImageFailureIsReported() {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        // The folder is never created, so writing the file must fail.
        const QString path = dir.filePath("missing-folder/curves.png");
        dialogs.saveAnswers.push_back(path);
        CurveChartWindow window(dialogs);
        window.setCurves(curvesOf(smallReport()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(window.saveImageButton(), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Error"));
        QVERIFY(dialogs.messages[0].icon == ScriptedDialogs::Icon::Error);
        QVERIFY2(dialogs.messages[0].text.contains("curves.png"),
                 qPrintable(dialogs.messages[0].text));
        QVERIFY(!QFileInfo::exists(path));

        QString error;
        // The direct call reports the same failure through its return value and `error`. Comparing
        // the texts keeps the button and the call to one wording.
        QVERIFY(!window.saveImage(path, &error));
        QCOMPARE(error, dialogs.messages[0].text);
    }

    // A long record: what is drawn follows the visible range, never loses a spike, and the
    // mouse zooms, pans and resets.
    void zoomPanAndResetRedecimate() {
        plot::CurveSet curves;
        curves.names = {"Sensor-0"};
        curves.timeStep = 0.01;
        // 200,000 points at 0.01 s put the last one at 1999.99 s, far more points than the plot
        // has pixels.
        curves.series.assign(1, std::vector<double>(200'000, 0.0));
        curves.series[0][150'000] = 9.0;  // at 1500 s
        // A gap right beside the spike: thinning out the points must skip the NaN without losing
        // its neighbour, the maximum.
        curves.series[0][150'001] = std::numeric_limits<double>::quiet_NaN();
        ScriptedDialogs dialogs;
        CurveChartWindow window(dialogs);
        // Fixed before the curves are set, as the number of points drawn depends on the width in
        // pixels.
        window.resize(900, 500);
        window.setCurves(std::move(curves));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto width = static_cast<int>(window.chart()->plotArea().width());
        QVERIFY(width > 100);

        // Empty when every drawn point is finite and within the shown range (plus the one data
        // point beyond each edge) and there are at most two per pixel; else what is wrong.
        const auto misdrawn = [&](double lo, double hi) -> QString {
            const QList<QPointF> drawn = window.drawnPoints(0);
            // Two points per pixel can hold the lowest and highest value of a column. The 4 extra
            // leave room for the points at the edges.
            if (drawn.size() > 2 * width + 4)
                return QStringLiteral("%1 points for %2 pixels").arg(drawn.size()).arg(width);
            // The margin of 0.02 is two time steps: one for the neighbour beyond the edge and one
            // to spare for rounding.
            for (const QPointF& p : drawn)
                if (p.x() < lo - 0.02 || p.x() > hi + 0.02 || !std::isfinite(p.y()))
                    return QStringLiteral("point %1,%2 outside [%3, %4]")
                        .arg(p.x())
                        .arg(p.y())
                        .arg(lo)
                        .arg(hi);
            return {};
        };
        const auto shown = [&] {
            return misdrawn(window.timeAxis()->min(), window.timeAxis()->max());
        };
        const auto spikeDrawn = [&] {
            // Looks for the exact data point, so a spike that was averaged or moved in time would
            // not count.
            return window.drawnPoints(0).contains(QPointF(1500.0, 9.0));
        };
        QCOMPARE(window.timeAxis()->max(), 1999.99);
        QCOMPARE(shown(), QString());
        QVERIFY(spikeDrawn());

        // Changing the axis directly shows that the points follow its range, whoever sets it.
        // These 200 s still hold about 20,000 points and need thinning out.
        window.timeAxis()->setRange(1400.0, 1600.0);
        QCOMPARE(shown(), QString());
        QVERIFY(spikeDrawn());
        QVERIFY(isNiceStep(window.timeAxis()->tickInterval()));
        window.timeAxis()->setRange(100.0, 100.5);
        QCOMPARE(shown(), QString());
        QVERIFY(!spikeDrawn());
        // Few enough to be drawn without thinning. The neighbours outside let the line run on to
        // both edges of the plot.
        QCOMPARE(window.drawnPoints(0).size(), 53);  // 51 points in view and one beyond each edge
        QVERIFY(isNiceStep(window.timeAxis()->tickInterval()));
        // At least one whole tick step must fit into the 0.5 s shown.
        QVERIFY(window.timeAxis()->tickInterval() < 0.5);

        QWidget* viewport = qobject_cast<QGraphicsView*>(window.chartView())->viewport();
        QVERIFY(viewport);
        // Back to the full 1999.99 s, from which the numbers for the wheel below are reckoned.
        window.resetZoom();

        // Wheel forward zooms in around the cursor.
        const QPoint middle = plotPoint(window, 0.5, 0.5);
        // An angle of 240 is two notches of an ordinary wheel, at 120 each.
        QWheelEvent wheel(QPointF(middle), viewport->mapToGlobal(QPointF(middle)), QPoint(),
                          QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        const double zoomedSpan = window.timeAxis()->max() - window.timeAxis()->min();
        // The two notches together must shrink the span by a factor above 1.4, to less than about
        // 1429 s.
        QVERIFY2(zoomedSpan < 1999.99 / 1.4, qPrintable(QString::number(zoomedSpan)));
        // The cursor is at the middle of the plot, so the centre of the view must stay near 1000
        // s. The 20 s allowed are about 1 % of the record and absorb the rounding to whole pixels.
        QVERIFY(std::abs((window.timeAxis()->min() + window.timeAxis()->max()) / 2 - 1000.0) <
                20.0);

        // Right-button drag pans: same span, earlier times when dragging to the right.
        const double before = window.timeAxis()->min();
        sendMouse(viewport, QEvent::MouseButtonPress, middle, Qt::RightButton, Qt::RightButton);
        sendMouse(viewport, QEvent::MouseMove, middle + QPoint(100, 0), Qt::NoButton,
                  Qt::RightButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, middle + QPoint(100, 0), Qt::RightButton,
                  Qt::NoButton);
        QVERIFY(window.timeAxis()->min() < before);
        // The span is compared relative to its size, because moving both ends can bring in a small
        // rounding error.
        QVERIFY(std::abs(window.timeAxis()->max() - window.timeAxis()->min() - zoomedSpan) <
                1e-6 * zoomedSpan);
        QCOMPARE(shown(), QString());

        // A left-button rubber band zooms into the rectangle drawn.
        const QPoint from = plotPoint(window, 0.25, 0.1);
        const QPoint to = plotPoint(window, 0.5, 0.9);
        sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        const double banded = window.timeAxis()->max() - window.timeAxis()->min();
        QVERIFY2(std::abs(banded - zoomedSpan / 4) < zoomedSpan / 50,
                 qPrintable(QString::number(banded)));

        // A double click shows the whole record again, with a tick step that suits it (a step
        // kept from the deep zoom would ask the axis for thousands of ticks).
        window.timeAxis()->setRange(100.0, 100.5);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, middle);
        QCOMPARE(window.timeAxis()->min(), 0.0);
        QCOMPARE(window.timeAxis()->max(), 1999.99);
        // Fewer than 30 steps over the record means a step above about 66.7 s. In the 1-2-5 series
        // 50 is too small and 100 is the first that fits.
        QVERIFY(1999.99 / window.timeAxis()->tickInterval() < 30);
        QVERIFY(isNiceStep(window.timeAxis()->tickInterval()));
        QCOMPARE(shown(), QString());
        QVERIFY(spikeDrawn());
    }

    void emptyAndOddCurvesShowAnEmptyChart() {
        ScriptedDialogs dialogs;
        CurveChartWindow window(dialogs);
        // Filled first, so that the empty set has curves, bands and a title to clear away.
        window.setCurves(curvesOf(smallReport()));
        window.setCurves(plot::CurveSet{});
        QVERIFY(window.curveNames().isEmpty());
        QVERIFY(window.bands().empty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Curves"));
        QCOMPARE(window.timeAxis()->min(), 0.0);
        // Without data the axis still needs a span above zero, and gets 0 to 1.
        QCOMPARE(window.timeAxis()->max(), 1.0);

        plot::CurveSet odd;
        odd.names = {"Sensor-0", "Sensor-1"};
        // The first sensor has no finite value and draws nothing. The second is constant, which
        // gives a value range of zero height.
        odd.series = {{std::numeric_limits<double>::quiet_NaN()}, {5.0, 5.0, 5.0}};
        odd.timeStep = -1.0;
        window.setCurves(std::move(odd));
        QCOMPARE(window.drawnPoints(0).size(), 0);
        QCOMPARE(window.drawnPoints(1).size(), 3);
        // Three points at 0, 1 and 2 s.
        QCOMPARE(window.timeAxis()->max(), 2.0);  // a bad time step counts as 1 s
        // The axis must be widened around the constant 5, so that the flat line lies inside the
        // plot and not on its edge.
        QVERIFY(window.valueAxis()->min() < 5.0 && window.valueAxis()->max() > 5.0);
    }

    // Reports added over the reference: the same sensors (by report index), on the reference's
    // time grid whatever their rate and length, one colour per report; the difference to the
    // reference at the same time; what cannot be added says why.
    void addedReportsAreAlignedAndComparedToTheReference() {
        QTemporaryDir dir;
        // A report of three sensors at `rate` points per second: sensor s reads s + k x slope.
        const auto writeReport = [&](const QString& name, int rate, int points, double slope) {
            QString text = QStringLiteral(
                               "Date=01/01/2024\nTime=10:00:00\nName of the "
                               "experiment=x\nAcquired data point per second=%1\n"
                               "Data Points\tS0\tS1\tS2\n")
                               .arg(rate);
            for (int k = 0; k < points; ++k) {
                // A row holds the point's number counted from 1, the three sensors and a last
                // column of 40, separated by tabs.
                text += QStringLiteral("%1\t%2\t%3\t%4\t40\n")
                            .arg(k + 1)
                            .arg(0 + k * slope)
                            .arg(1 + k * slope)
                            .arg(2 + k * slope);
            }
            text += QStringLiteral("End of iteration.\n");
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        };
        // Rises by 2 each second, just as the reference does with 1 each half second, so the two
        // lines coincide where they overlap.
        writeReport(QStringLiteral("b.txt"), 1, 3, 2.0);  // 1 per second, 2 s
        // Two points at 2 per second cover only 0 to 0.5 s, shorter than the reference.
        writeReport(QStringLiteral("c.txt"), 2, 2, 0.0);
        QFile narrow(dir.filePath(QStringLiteral("narrow.txt")));
        QVERIFY(narrow.open(QIODevice::WriteOnly));
        narrow.write("Data Points\tS0\n1\t5\t40\n2\t6\t40\nEnd of iteration.\n");
        // Closed by hand, so that the text is on disk before the window reads the file. The
        // lambda's files close when it returns.
        narrow.close();

        orvane::plot::CurveSet reference;  // sensors 0 and 2 at 2 per second, 1.5 s
        reference.names = {"Sensor-0", "Sensor-2"};
        // Leaves out sensor 1, so position and sensor number differ. Taking an added report's
        // second column in place of its sensor 2 would show up in the difference below.
        reference.sensors = {0, 2};
        reference.series = {{0, 1, 2, 3}, {2, 3, 4, 5}};
        reference.timeStep = 0.5;
        reference.fileName = "a.txt";
        ScriptedDialogs dialogs;
        CurveChartWindow window(dialogs);
        window.setCurves(reference);
        // With the reference alone there is nothing to subtract.
        QVERIFY(!window.differenceBox()->isEnabled());

        // One answer holding two paths: both reports are added by a single click.
        dialogs.fileAnswers.push_back(
            {dir.filePath(QStringLiteral("b.txt")), dir.filePath(QStringLiteral("c.txt"))});
        window.addReportButton()->click();
        QVERIFY(dialogs.messages.empty());
        // With several reports in the chart each name starts with its file, as the sensor names
        // alone would repeat.
        QCOMPARE(window.curveNames(),
                 QStringList({"a.txt Sensor-0", "a.txt Sensor-2", "b.txt Sensor-0",
                              "b.txt Sensor-2", "c.txt Sensor-0", "c.txt Sensor-2"}));
        const auto colour = [&](int i) { return window.curveSeries()[i]->pen().color(); };
        QCOMPARE(colour(0), colour(1));
        QCOMPARE(colour(2), colour(3));
        QVERIFY(colour(0) != colour(2) && colour(2) != colour(4));
        QVERIFY(window.differenceBox()->isEnabled());

        window.differenceBox()->setChecked(true);
        // The reference's own two curves disappear, which leaves two sensors for each of the two
        // added reports.
        QCOMPARE(window.curveNames(),
                 QStringList({"b.txt Sensor-0 - reference", "b.txt Sensor-2 - reference",
                              "c.txt Sensor-0 - reference", "c.txt Sensor-2 - reference"}));
        // b's sensor 2 at 0, 0.5, ..., 2 s reads 2, 3, 4, 5, 6; the reference's 2, 3, 4, 5 and
        // nothing at 2 s: the difference is 0 where both have a value and left out beyond.
        const QList<QPointF> drawn = window.drawnPoints(1);
        // Points at 0, 0.5, 1 and 1.5 s. At 0.5 s the added report has no reading, and the value 3
        // comes from interpolating between its 2 and 4.
        QCOMPARE(drawn.size(), 4);
        for (const QPointF& p : drawn) QCOMPARE(p.y(), 0.0);
        QCOMPARE(drawn.last().x(), 1.5);

        // This file has one sensor, so the reference's sensor 2 has no counterpart and the report
        // is refused.
        QVERIFY(!window.addReport(dir.filePath(QStringLiteral("narrow.txt"))));
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QVERIFY(dialogs.messages[0].text.contains(QStringLiteral("does not have the sensors")));
        QVERIFY(!window.addReport(dir.filePath(QStringLiteral("missing.txt"))));
        // The reference and the two reports added before: neither refused file left a trace.
        QCOMPARE(window.members().size(), std::size_t(3));

        CurveChartWindow normalised(dialogs);
        normalised.setCurves(reference);
        normalised.setReadingsNormalised(true);
        // The same file was accepted above, so the normalised readings are the only reason left to
        // refuse it.
        QVERIFY(!normalised.addReport(dir.filePath(QStringLiteral("b.txt"))));
        // Both windows report to the same dialogs, so the newest message is the last one.
        QVERIFY(dialogs.messages.back().text.contains(QStringLiteral("normalised")));
    }

    void exampleChartRenders() {
        QTemporaryDir dir;
        const QString path = dir.filePath("example.png");
        QString error;
        // Called on the class, so rendering needs no window built by the caller.
        QVERIFY2(CurveChartWindow::renderExampleChart(path, 800, 480, &error), qPrintable(error));
        QCOMPARE(QImage(path).size(), QSize(800, 480));
        const measurements_t report = plot::exampleReport();
        // The example's durations have to add up to its total, or it would have no bands at all.
        QCOMPARE(plot::phaseBands(report).size(), std::size_t{6});
    }
};

QTEST_MAIN(CurveChartWindowTest)
#include "CurveChartWindowTest.moc"
