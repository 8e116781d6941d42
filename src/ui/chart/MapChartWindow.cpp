/*
 * Draws a scatter map with one point per report and saves it as a PNG image or a workbook table.
 * setMap spreads the reports over four series and records in reportsOf_ which report each point
 * stands for; hovering follows that record back to a file name and class for the tooltip. The
 * order of pointSeries is the shared key between the series and reportsOf_. Axis ranges are fitted
 * to the points by resetZoom and rounded again on later range changes. The two save buttons ask
 * for a path and report failures in a dialog, while renderMap produces the image without putting a
 * window on the screen.
 */
#include "ui/chart/MapChartWindow.h"

#include <QApplication>
#include <QChart>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLegend>
#include <QLegendMarker>
#include <QPixmap>
#include <QPushButton>
#include <QScatterSeries>
#include <QShortcut>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "export/ExcelWrapper.h"
#include "io/FileIdentity.h"
#include "map/MapTables.h"
#include "ui/CoreText.h"
#include "ui/Settings.h"
#include "ui/Style.h"
#include "ui/WorkbookCompressionSetting.h"
#include "ui/chart/CurveChartView.h"

namespace orvane::ui {

namespace {

// The returned series has no owner yet; the chart takes it over when the constructor adds it.
// `size` is in pixels, so zooming spreads the points out without enlarging the markers.
QScatterSeries* makeSeries(const QString& name, const QColor& colour,
                           QScatterSeries::MarkerShape shape, qreal size) {
    auto* series = new QScatterSeries;
    series->setName(name);
    series->setColor(colour);
    series->setBorderColor(colour.darker(150));
    series->setMarkerShape(shape);
    series->setMarkerSize(size);
    return series;
}

// The coordinate of report r on component c; 0 on a component the map does not have.
double scoreOf(const ReportMap& map, std::size_t r, std::size_t c) {
    // With a one-component map the second coordinate is 0 for each report, so the points lie on a
    // horizontal line. A report without a row in `scores` gets 0 on both axes and is still drawn.
    return c < map.components() && r < map.scores.size() ? map.scores[r][c] : 0.0;
}

}  // namespace

MapChartWindow::MapChartWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs) {
    setWindowTitle(tr("Map of reports"));
    setObjectName(QStringLiteral("MapChartWindow"));

    // Square corners and no margins let the chart fill the view up to its edges, which also shows
    // in the saved image because that is a grab of the view.
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->setAlignment(Qt::AlignRight);
    axisX_ = new QValueAxis;
    axisY_ = new QValueAxis;
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);

    positive_ =
        makeSeries(tr("Positive"), kPositiveVerdictColour, QScatterSeries::MarkerShapeCircle, 11);
    negative_ =
        makeSeries(tr("Negative"), kNegativeVerdictColour, QScatterSeries::MarkerShapeCircle, 11);
    unlabelled_ = makeSeries(QStringLiteral("unlabelled"), QColor(128, 128, 128),
                             QScatterSeries::MarkerShapeCircle, 11);
    opened_ = makeSeries(tr("Opened report"), QColor(0, 90, 200),
                         QScatterSeries::MarkerShapeRectangle, 16);
    // Series and axes must both belong to the chart before attachAxis can link them, so the axes
    // are added above and each series is added before it is attached.
    for (QScatterSeries* series : pointSeries()) {
        chart->addSeries(series);
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
        connect(series, &QScatterSeries::hovered, this,
                [this, series](const QPointF& point, bool state) {
                    point_Hovered(series, point, state);
                });
    }

    chartView_ = new CurveChartView(chart, this, [this] { resetZoom(); });
    chartView_->setObjectName(QStringLiteral("mapChartView"));
    saveImageBtn_ = new QPushButton(tr("&Save image"), this);
    saveImageBtn_->setObjectName(QStringLiteral("saveImageBtn"));
    saveTableBtn_ = new QPushButton(tr("Save &table"), this);
    saveTableBtn_->setObjectName(QStringLiteral("saveTableBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveTableBtn_);
    buttons->addWidget(saveImageBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chartView_, 1);
    layout->addLayout(buttons);
    resize(900, 640);
    // Opens where and as large as it was last closed.
    rememberGeometry(this, QStringLiteral("map"));

    // Escape closes this window (and only this one).
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    // Ticks on round numbers at every zoom, not only when the map is fitted: the range is widened
    // to the next round values, as when it is fitted.
    for (QValueAxis* axis : {axisX_, axisY_}) {
        connect(axis, &QValueAxis::rangeChanged, this, [this, axis] {
            // applyNiceNumbers changes the range itself and so emits rangeChanged again; the flag
            // ends that recursion after one rounding.
            if (roundingTicks_) return;
            roundingTicks_ = true;
            axis->applyNiceNumbers();
            roundingTicks_ = false;
        });
    }

    connect(saveImageBtn_, &QPushButton::clicked, this, &MapChartWindow::saveImageBtn_Click);
    connect(saveTableBtn_, &QPushButton::clicked, this, &MapChartWindow::saveTableBtn_Click);
}

QChart* MapChartWindow::chart() const { return chartView_->chart(); }

QWidget* MapChartWindow::chartView() const { return chartView_; }

std::vector<QScatterSeries*> MapChartWindow::pointSeries() const {
    // The positions are a contract with setMap, which picks a series by number: 0 positive, 1
    // negative, 2 unlabelled, 3 opened. Changing the order or the count means changing setMap too.
    return {positive_, negative_, unlabelled_, opened_};
}

void MapChartWindow::setMap(MapView view) {
    view_ = std::move(view);
    // reportsOf_[s][i] is the index in view_.files of point i of series s. Skipped reports make
    // the two numberings differ: with files 0 and 2 positive and file 1 opened, reportsOf_[0] is
    // {0, 2}, so the second positive point is report 2.
    reportsOf_.assign(4, {});
    std::vector<QList<QPointF>> points(4);
    for (std::size_t r = 0; r < view_.files.size(); ++r) {
        const double x = scoreOf(view_.map, r, 0), y = scoreOf(view_.map, r, 1);
        // A report with a feature that is not a number has no place on the map.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        // Unlabelled is the fallback, also for reports beyond the end of `classes`. The opened
        // report is tested first and goes to its own series whatever its class; its tooltip still
        // names the class.
        std::size_t s = 2;
        if (static_cast<int>(r) == view_.opened) {
            s = 3;
        } else if (r < view_.classes.size() && view_.classes[r] == MapClass::Positive) {
            s = 0;
        } else if (r < view_.classes.size() && view_.classes[r] == MapClass::Negative) {
            s = 1;
        }
        // Both lists grow together; appending to one alone would make tooltips name the wrong
        // report.
        points[s].append(QPointF(x, y));
        reportsOf_[s].push_back(r);
    }
    const std::vector<QScatterSeries*> series = pointSeries();
    for (std::size_t s = 0; s < series.size(); ++s) {
        series[s]->replace(points[s]);
        // An empty class keeps out of the legend.
        const QList<QLegendMarker*> markers = chart()->legend()->markers(series[s]);
        for (QLegendMarker* marker : markers) marker->setVisible(!points[s].isEmpty());
    }
    axisX_->setTitleText(coreText(componentTitle(view_.map, 0)));
    axisY_->setTitleText(coreText(componentTitle(view_.map, 1)));
    resetZoom();
}

void MapChartWindow::resetZoom() {
    // This comes first because zoomReset brings back the ranges from before the zooming, which
    // would otherwise overwrite the ones fitted below.
    chart()->zoomReset();
    double lo[2] = {std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[2] = {-lo[0], -lo[1]};
    for (QScatterSeries* series : pointSeries()) {
        for (const QPointF& p : series->points()) {
            lo[0] = std::min(lo[0], p.x());
            hi[0] = std::max(hi[0], p.x());
            lo[1] = std::min(lo[1], p.y());
            hi[1] = std::max(hi[1], p.y());
        }
    }
    QValueAxis* axes[2] = {axisX_, axisY_};
    for (int a = 0; a < 2; ++a) {
        // True only when no point was found, as lo is then still plus infinity and hi minus
        // infinity; the axis falls back to -1 to 1.
        if (!(lo[a] <= hi[a])) {
            lo[a] = -1;
            hi[a] = 1;
        }
        // Adds 8 % of the spread on each side: points from 0 to 10 give -0.8 to 10.8 before
        // rounding. When all values are equal the spread is 0, and a margin of 1 keeps the range
        // from being empty.
        const double pad = hi[a] > lo[a] ? (hi[a] - lo[a]) * 0.08 : 1.0;
        axes[a]->setRange(lo[a] - pad, hi[a] + pad);
        axes[a]->applyNiceNumbers();
    }
}

QString MapChartWindow::pointText(const QScatterSeries* series, int index) const {
    const std::vector<QScatterSeries*> all = pointSeries();
    const auto it = std::find(all.begin(), all.end(), series);
    // An unknown series, a negative index or one past the end gives an empty text, which
    // point_Hovered takes as nothing to show.
    if (it == all.end() || index < 0) return {};
    const auto& reports = reportsOf_[static_cast<std::size_t>(it - all.begin())];
    if (static_cast<std::size_t>(index) >= reports.size()) return {};
    const std::size_t r = reports[static_cast<std::size_t>(index)];
    QString text = QFileInfo(QString::fromStdString(view_.files[r])).fileName();
    text += QStringLiteral(" (") +
            QString::fromUtf8(
                mapClassText(r < view_.classes.size() ? view_.classes[r] : MapClass::Unlabelled)) +
            QStringLiteral(")");
    if (static_cast<int>(r) == view_.opened) text += tr(", the opened report");
    return text;
}

void MapChartWindow::point_Hovered(QScatterSeries* series, const QPointF& point, bool state) {
    if (!state) {
        QToolTip::hideText();
        return;
    }
    // The hovered signal carries a position but no index, so the index is found as the nearest
    // point of the series. Squared distances suffice for comparing, and among points at the same
    // place the first one wins. An empty series leaves -1.
    const QList<QPointF> points = series->points();
    int nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < points.size(); ++i) {
        const QPointF d = points[i] - point;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    const QString text = pointText(series, nearest);
    if (!text.isEmpty()) QToolTip::showText(QCursor::pos(), text, chartView_);
}

bool MapChartWindow::saveImage(const QString& path, QString* error) {
    // Grabs the view as it currently looks, zoom included. The format is PNG whatever the suffix
    // of `path`.
    const QPixmap image = chartView_->grab();
    if (!image.isNull() && image.save(path, "PNG")) return true;
    if (error)
        *error = tr("The image could not be written to '%1'.").arg(QDir::toNativeSeparators(path));
    return false;
}

void MapChartWindow::saveTable(const QString& path) const {
    std::vector<std::string> names;
    names.reserve(view_.files.size());
    SaveOptions options;
    options.compression = rememberedWorkbookCompression();
    // The workbook never replaces one of the reports on the map.
    for (const std::string& file : view_.files) {
        // One name per file, including reports left off the map for lack of finite coordinates, so
        // that names stay aligned with the rows of the scores and with `classes`.
        names.push_back(QFileInfo(QString::fromStdString(file)).fileName().toStdString());
        // A file whose identity cannot be determined is left out of the protected list.
        if (const std::optional<io::FileIdentity> id = io::identityOf(file)) {
            options.protectedFiles.push_back({*id, file});
        }
    }
    ExcelWrapper::SaveDataTable(mapScoresTable(view_.map, names, view_.classes),
                                QDir::toNativeSeparators(path).toStdString(), "Table", options);
}

QString MapChartWindow::suggestedName(const QString& suffix) const {
    const QString report =
        view_.opened >= 0 && static_cast<std::size_t>(view_.opened) < view_.files.size()
            ? QFileInfo(QString::fromStdString(view_.files[static_cast<std::size_t>(view_.opened)]))
                  .fileName()
            : QStringLiteral("reports");
    // The report's own suffix stays in the name: run.xlsx gives run.xlsx.map.png. Without a valid
    // opened index the name is reports.map.png.
    return report + QStringLiteral(".map.") + suffix;
}

void MapChartWindow::saveImageBtn_Click() {
    const QString path = dialogs_.saveFileAs(this, imageFilter(), suggestedName("png"));
    if (path.isEmpty()) return;
    QString error;
    if (!saveImage(path, &error)) dialogs_.error(this, error);
}

void MapChartWindow::saveTableBtn_Click() {
    const QString path = dialogs_.saveFileAs(this, tableFilter(), suggestedName("xlsx"));
    if (path.isEmpty()) return;
    // saveTable has no return value to check; failures arrive as exceptions and are turned into a
    // message here.
    try {
        saveTable(path);
    } catch (const std::exception& e) {
        dialogs_.error(this, coreText(e.what()));
    }
}

bool MapChartWindow::renderMap(MapView view, const QString& path, int width, int height,
                               QString* error) {
    // Declared before the window, which keeps a reference to it, so it is destroyed after the
    // window.
    ScriptedDialogs dialogs;
    MapChartWindow window(dialogs);
    // Must be set before show(). The window still has to be shown for its layout to run; the fixed
    // view size then overrides the size set in the constructor, and processEvents lets pending
    // resizes take effect before the grab.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setMap(std::move(view));
    window.show();
    window.chartView_->setFixedSize(width, height);
    window.adjustSize();
    QApplication::processEvents();
    return window.saveImage(path, error);
}

}  // namespace orvane::ui
