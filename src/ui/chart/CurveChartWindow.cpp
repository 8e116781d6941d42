/*
 * Draws sensor curves over time and compares those of several reports. The reports are held in
 * members_; showMembers() makes one curve set of them, and showCurves() rebuilds from it all that
 * is kept per curve. The line series carry the legend entries and the visibility, while the curve
 * layer receives the points, thinned to the pixels at hand. Changes of the axes or the plot area
 * come back as signals and have the points thinned again. Images are taken from the view itself,
 * and renderChart() uses a window of its own for that.
 */
#include "ui/chart/CurveChartWindow.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMimeData>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "plot/ExampleReport.h"
#include "plot/Ticks.h"
#include "report/measurements.h"
#include "ui/CoreText.h"
#include "ui/Settings.h"
#include "ui/chart/CurveChartView.h"
#include "ui/chart/CurveLayer.h"
#include "ui/chart/PhaseBandItems.h"

namespace orvane::ui {

namespace {

// Sixteen colours that stay apart from each other on white; more curves reuse them in turn.
constexpr std::array<QRgb, 16> curveColours{
    0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b, 0xe377c2, 0x7f7f7f,
    0xbcbd22, 0x17becf, 0x393b79, 0xad494a, 0x637939, 0x843c39, 0x3182bd, 0xe6550d};

}  // namespace

CurveChartWindow::CurveChartWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs) {
    setWindowTitle(tr("Curves"));
    setObjectName(QStringLiteral("CurveChartWindow"));

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setShowToolTips(true);
    axisX_ = new QValueAxis;
    axisX_->setTitleText(tr("Time (s)"));
    axisY_ = new QValueAxis;
    axisY_->setTitleText(tr("Sensor value"));
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    for (QValueAxis* axis : {axisX_, axisY_}) {
        // Dynamic ticks stand at the anchor plus multiples of the interval, so they can fall on
        // round values wherever the range begins and ends.
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0.0);
        axis->setRange(0.0, 1.0);
    }
    bandItems_ = new PhaseBandItems(chart);
    curveLayer_ = new CurveLayer(chart, *axisX_, *axisY_);

    view_ = new CurveChartView(chart, this, [this] { resetZoom(); });
    saveImageBtn_ = new QPushButton(tr("&Save image"), this);
    saveImageBtn_->setObjectName(QStringLiteral("saveImageBtn"));
    addReportBtn_ = new QPushButton(tr("&Add report"), this);
    addReportBtn_->setObjectName(QStringLiteral("addReportBtn"));
    addReportBtn_->setToolTip(
        tr("Draw the same sensors of other reports over these "
           "(or drop report files on the window)"));
    differenceBox_ = new QCheckBox(tr("&Difference to the reference"), this);
    differenceBox_->setObjectName(QStringLiteral("differenceBox"));
    // Stays off until addReport() has added a second report, since a difference needs two.
    differenceBox_->setEnabled(false);
    setAcceptDrops(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addReportBtn_);
    buttons->addWidget(differenceBox_);
    buttons->addStretch(1);
    buttons->addWidget(saveImageBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    resize(1000, 620);
    // Opens where and as large as it was last closed.
    rememberGeometry(this, QStringLiteral("curves"));

    connect(saveImageBtn_, &QPushButton::clicked, this, &CurveChartWindow::saveImageBtn_Click);
    connect(addReportBtn_, &QPushButton::clicked, this, &CurveChartWindow::addReportBtn_Click);
    connect(differenceBox_, &QCheckBox::toggled, this, [this](bool on) { setDifference(on); });
    // The tick step must follow the range before the chart lays the axis out again: a step left
    // from a deep zoom on the whole record would ask for millions of ticks. The chart lays out
    // on rangeChanged, which comes after minChanged and maxChanged.
    for (QValueAxis* axis : {axisX_, axisY_}) {
        connect(axis, &QValueAxis::minChanged, this, [this, axis] { updateTicks(axis); });
        connect(axis, &QValueAxis::maxChanged, this, [this, axis] { updateTicks(axis); });
    }
    connect(axisX_, &QValueAxis::rangeChanged, this, [this] {
        redecimate();
        bandItems_->place(*axisX_);
        curveLayer_->update();
    });
    // The value range has no say in which points are picked, so no thinning is needed here.
    connect(axisY_, &QValueAxis::rangeChanged, this, [this] { curveLayer_->update(); });
    // The size of the plot area decides both the tick spacing and the number of points worth
    // drawing, so a resize works out both again.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        updateTicks(axisX_);
        updateTicks(axisY_);
        curveLayer_->areaChanged();
        redecimate();
        bandItems_->place(*axisX_);
    });
    // The ranges above were set before the signals were connected, so the first ticks have to be
    // asked for here.
    updateTicks(axisX_);
    updateTicks(axisY_);
}

CurveChartWindow::~CurveChartWindow() {
    // The band items are children of the chart; remove them while the chart still exists.
    delete bandItems_;
}

QChart* CurveChartWindow::chart() const { return view_->chart(); }

QWidget* CurveChartWindow::chartView() const { return view_; }

// Starts over with a single report, the reference for those added later. members_ gets a copy, as
// the set itself is moved on into showCurves().
void CurveChartWindow::setCurves(plot::CurveSet curves) {
    members_.clear();
    members_.push_back(
        {curves.fileName.empty() ? std::string("reference") : curves.fileName, curves});
    difference_ = false;
    // Unchecking a checked box runs setDifference() through its signal, and that draws members_ at
    // once. The reference must therefore be in place before this line.
    differenceBox_->setChecked(false);
    differenceBox_->setEnabled(false);
    showCurves(std::move(curves));
}

void CurveChartWindow::showMembers() {
    if (members_.size() == 1) {
        // A lone report is drawn from its own set without merging; the copy leaves the member
        // intact for later overlays.
        showCurves(members_.front().curves);
        return;
    }
    showCurves(plot::overlay(members_, difference_));
}

// Without a second report the wish for a difference is turned down and the box is set back to
// match.
void CurveChartWindow::setDifference(bool difference) {
    difference_ = difference && members_.size() > 1;
    if (differenceBox_->isChecked() != difference_) {
        // Without the block, setting the box would emit toggled and call this method again from
        // within itself.
        const QSignalBlocker block(differenceBox_);
        differenceBox_->setChecked(difference_);
    }
    showMembers();
}

// Returns false without a message when no curves are shown yet, and with one when the curves are
// normalised or the report fails. members_ grows only after reading and building have succeeded,
// so a failed report leaves the chart as it was.
bool CurveChartWindow::addReport(const QString& path) {
    if (members_.empty()) return false;
    if (normalised_) {
        dialogs_.error(this, tr("These curves show normalised readings; other reports "
                                "are drawn as read. Show the curves without "
                                "normalising to compare reports."));
        return false;
    }
    const plot::CurveSet& reference = members_.front().curves;
    std::vector<std::int32_t> sensors = reference.sensors;
    // Without a sensor list the curves count as the report's first sensors in order: three series
    // ask for 0, 1 and 2.
    if (sensors.empty()) {
        for (std::size_t i = 0; i < reference.series.size(); ++i)
            sensors.push_back(static_cast<std::int32_t>(i));
    }
    const QString name = QFileInfo(path).fileName();
    try {
        ReportRead read = readReport(QFile::encodeName(path).toStdString());
        measurements_t& record = *read.record;
        if (record.tbl_rows.empty())
            throw std::runtime_error(tr("the report has no data points").toStdString());
        const double step = timeStep(record);
        record.apply_sensor_list(sensors);
        plot::CurveSet curves = plot::makeCurveSet(record, nullptr, step);
        curves.sensors = sensors;
        members_.push_back({name.toStdString(), std::move(curves)});
    } catch (const std::out_of_range&) {
        // This handler stands before the one for std::exception, the base class of
        // std::out_of_range, which would otherwise catch the error and show its raw text.
        dialogs_.error(this, tr("%1 does not have the sensors these curves show.").arg(name));
        return false;
    } catch (const std::exception& e) {
        dialogs_.error(this, QStringLiteral("%1: %2").arg(name, coreText(e.what())));
        return false;
    }
    differenceBox_->setEnabled(true);
    showMembers();
    return true;
}

void CurveChartWindow::addReportBtn_Click() {
    for (const QString& path :
         dialogs_.openFiles(this, tr("Text report (*.txt)|*.txt|Any file (*.*)|*.*"))) {
        // The first report that fails ends the loop; those added before it stay in the chart.
        if (!addReport(path)) break;
    }
}

void CurveChartWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CurveChartWindow::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        // Links that are not local files are passed over, while a local file that fails ends the
        // loop.
        if (url.isLocalFile() && !addReport(url.toLocalFile())) break;
    }
    event->acceptProposedAction();
}

// Rebuilds all that is kept per curve. series_, ranges_, indexes_ and the layer's curves are
// filled in the same order, so one index means the same curve in each of them; the other methods
// rely on that.
void CurveChartWindow::showCurves(plot::CurveSet curves) {
    curves_ = std::move(curves);
    // The negated comparison catches NaN as well as zero and negative steps. decimateSeries()
    // divides by the step, and with 1.0 the time axis simply counts points.
    if (!(curves_.timeStep > 0.0) || !std::isfinite(curves_.timeStep)) curves_.timeStep = 1.0;
    QChart* chart = this->chart();
    // This deletes the old series, so the pointers in series_ must not be used again and are
    // dropped right after.
    chart->removeAllSeries();
    series_.clear();
    // The legend markers go with their series, so keys kept here would point to deleted objects.
    legendToolTips_.clear();
    ranges_.clear();
    indexes_.clear();
    indexes_.reserve(curves_.series.size());
    curveLayer_->curves.assign(curves_.series.size(), CurveLayer::Curve{});

    for (std::size_t i = 0; i < curves_.series.size(); ++i) {
        auto* series = new QLineSeries;
        series->setName(i < curves_.names.size() ? QString::fromStdString(curves_.names[i])
                                                 : QStringLiteral("Sensor-%1").arg(i));
        // A curve without a colour number takes its position instead. Number 16 gets the first
        // colour again, as 16 % 16 is 0.
        const std::size_t colour = i < curves_.colours.size() ? curves_.colours[i] : i;
        QPen pen{QColor(curveColours[colour % curveColours.size()])};
        pen.setWidthF(1.5);
        series->setPen(pen);
        curveLayer_->curves[i].pen = pen;
        chart->addSeries(series);
        // An axis can be attached only to a series that is already in the chart, so addSeries()
        // has to come first.
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
        series_.push_back(series);
        // The legend names the curve by its column; its tooltip by the sensor of the report.
        if (i < curves_.sensors.size()) {
            const QString tip =
                tr("%1: sensor %2 of the report").arg(series->name()).arg(curves_.sensors[i]);
            for (QLegendMarker* marker : chart->legend()->markers(series)) {
                connect(marker, &QLegendMarker::hovered, this, [tip](bool on) {
                    if (on)
                        QToolTip::showText(QCursor::pos(), tip);
                    else
                        QToolTip::hideText();
                });
                legendToolTips_.insert(marker, tip);
            }
        }

        indexes_.emplace_back(curves_.series[i]);
        // One bucket over everything: the first, the smallest, the largest and the last point.
        auto [lo, hi] = std::pair(std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity());
        const std::size_t size = curves_.series[i].size();
        for (const auto& point : indexes_.back().decimate(1.0, 0, size, 1)) {
            lo = std::min(lo, point.second);
            hi = std::max(hi, point.second);
        }
        // A curve that yields no points keeps plus and minus infinity here, which leave the
        // minimum and maximum in fitValueAxis() unchanged.
        ranges_.emplace_back(lo, hi);
    }
    for (QLegendMarker* marker : chart->legend()->markers())
        connect(marker, &QLegendMarker::clicked, this, &CurveChartWindow::legendMarker_Clicked);

    chart->setTitle(QString::fromStdString(curves_.title));
    setWindowTitle(curves_.fileName.empty()
                       ? tr("Curves")
                       : tr("Curves - ") + QString::fromStdString(curves_.fileName));
    bandItems_->setBands(curves_.phases);
    // Wheel and keys stop zooming in at four time steps: with a step of 0.5 s, a view of 2 s is
    // the narrowest.
    view_->minTimeSpan = 4.0 * curves_.timeStep;
    // Comes last because it reads the new series, ranges and phases, and also makes the first
    // thinned points of the curves.
    resetZoom();
}

// The longest curve sets the end: 101 points at 0.5 s end at 50 s, since the first stands at 0.
// Phases that run longer extend it. With nothing to measure the result is 1, so that the axis does
// not get an empty range.
double CurveChartWindow::fullTimeEnd() const {
    std::size_t points = 0;
    for (const auto& values : curves_.series) points = std::max(points, values.size());
    double end = points > 1 ? static_cast<double>(points - 1) * curves_.timeStep : 0.0;
    // Looks at the last phase alone and so counts on the phases being in order of time.
    if (!curves_.phases.empty()) end = std::max(end, curves_.phases.back().endSeconds);
    return end > 0.0 ? end : 1.0;
}

// Fits the value axis to the visible curves with a margin of 5 % on each side: values from 10 to
// 30 give an axis from 9 to 31. If the margin is not finite, the range is set without one.
void CurveChartWindow::fitValueAxis() {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (std::size_t i = 0; i < series_.size(); ++i) {
        if (!series_[i]->isVisible()) continue;
        lo = std::min(lo, ranges_[i].first);
        hi = std::max(hi, ranges_[i].second);
    }
    // True when no visible curve has given a range: the limits are then still plus and minus
    // infinity.
    if (!(lo <= hi)) {
        lo = 0.0;
        hi = 1.0;
    } else if (lo == hi) {
        // A flat curve has no height to take a margin from, so its level gives one: 50 is shown
        // from 45 to 55, and 0 from -1 to 1. The absolute value keeps the margin positive below
        // zero.
        const double pad = lo == 0.0 ? 1.0 : std::abs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    } else if (const double pad = (hi - lo) * 0.05; std::isfinite(pad)) {
        lo -= pad;
        hi += pad;
    }
    axisY_->setRange(lo, hi);
}

void CurveChartWindow::resetZoom() {
    // The range changes below emit signals that call redecimate(). While this flag is set it
    // returns at once, so the curves are thinned a single time, when both axes are final.
    updating_ = true;
    // Goes before the new ranges, because it brings back the ranges from before the zooming and
    // would overwrite them.
    chart()->zoomReset();
    axisX_->setRange(0.0, fullTimeEnd());
    fitValueAxis();
    updating_ = false;
    redecimate();
    bandItems_->place(*axisX_);
    curveLayer_->update();
}

void CurveChartWindow::updateTicks(QValueAxis* axis) {
    const QRectF area = chart()->plotArea();
    const bool horizontal = axis == axisX_;
    const std::optional<plot::AxisTicks> ticks = plot::axisTicks(
        axis->min(), axis->max(), horizontal ? area.width() : area.height(), horizontal);
    // Without a result the axis keeps the ticks it has.
    if (!ticks) return;
    axis->setTickAnchor(ticks->anchor);
    axis->setTickInterval(ticks->interval);
    axis->setLabelFormat(QString::fromStdString(ticks->labelFormat));
}

// Replaces the layer's points of one curve with those its index picks for the visible time range
// and the present width. It must run again whenever either of them changes.
void CurveChartWindow::decimateSeries(std::size_t index) {
    const auto& values = curves_.series[index];
    const double ts = curves_.timeStep;
    const QRectF area = chart()->plotArea();
    // Device pixels, so that a high-density screen gets its full detail.
    const double width = area.width() > 0 ? area.width() : static_cast<double>(view_->width());
    // At a pixel ratio of 2, a plot area 600 wide asks for 1200 buckets. The lower limit of 1
    // keeps the count above zero.
    const auto pixels = static_cast<std::size_t>(std::max(1.0, width * devicePixelRatioF()));
    // One point beyond each edge, so that the lines run to the border of the plot area.
    const double from = std::floor(axisX_->min() / ts) - 1.0;
    // The end is exclusive, hence the 2: at a step of 0.5 s, an axis from 10 to 20 s covers points
    // 20 to 40, and the limits 19 and 42 take in points 19 to 41.
    const double to = std::ceil(axisX_->max() / ts) + 2.0;
    const double size = static_cast<double>(values.size());
    // Clamped while still a double, because converting a negative or too large value to an
    // unsigned integer is undefined.
    const auto first = static_cast<std::size_t>(std::clamp(from, 0.0, size));
    const auto last = static_cast<std::size_t>(std::clamp(to, 0.0, size));

    const auto points = indexes_[index].decimate(ts, first, last, pixels);
    QList<QPointF>& drawn = curveLayer_->curves[index].points;
    drawn.clear();
    drawn.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& [t, v] : points) drawn.append(QPointF(t, v));
}

void CurveChartWindow::redecimate() {
    if (updating_) return;
    for (std::size_t i = 0; i < series_.size(); ++i)
        if (series_[i]->isVisible()) decimateSeries(i);
}

// An index outside the curves is ignored. The value axis keeps its range here; the next
// resetZoom() fits it to the curves then visible.
void CurveChartWindow::setCurveVisible(int index, bool visible) {
    if (index < 0 || static_cast<std::size_t>(index) >= series_.size()) return;
    QLineSeries* series = series_[static_cast<std::size_t>(index)];
    series->setVisible(visible);
    // The layer holds a visibility flag of its own, which has to agree with that of the series.
    curveLayer_->curves[static_cast<std::size_t>(index)].visible = visible;
    // Hidden curves are not decimated as the view moves; bring this one up to date.
    if (visible) decimateSeries(static_cast<std::size_t>(index));
    curveLayer_->update();
    const QList<QLegendMarker*> markers = chart()->legend()->markers(series);
    for (QLegendMarker* marker : markers) {
        // Hiding a series hides its marker too; keep it, dimmed, so that a click brings it back.
        marker->setVisible(true);
        const qreal alpha = visible ? 1.0 : 0.35;
        QColor label = marker->labelBrush().color();
        label.setAlphaF(alpha);
        marker->setLabelBrush(label);
        QColor fill = marker->brush().color();
        fill.setAlphaF(alpha);
        marker->setBrush(fill);
        QPen pen = marker->pen();
        QColor line = pen.color();
        line.setAlphaF(alpha);
        pen.setColor(line);
        marker->setPen(pen);
    }
}

void CurveChartWindow::legendMarker_Clicked() {
    // One slot serves all markers, so the sender tells which was clicked. Called directly, without
    // a signal, it finds no marker and does nothing.
    auto* marker = qobject_cast<QLegendMarker*>(sender());
    if (!marker) return;
    const auto it = std::find(series_.begin(), series_.end(), marker->series());
    if (it == series_.end()) return;
    setCurveVisible(static_cast<int>(it - series_.begin()), !(*it)->isVisible());
}

// Gives the points as last thinned, not the full data. For a hidden curve they may belong to an
// earlier view.
QList<QPointF> CurveChartWindow::drawnPoints(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= curveLayer_->curves.size()) return {};
    return curveLayer_->curves[static_cast<std::size_t>(index)].points;
}

QStringList CurveChartWindow::curveNames() const {
    QStringList names;
    for (const QLineSeries* series : series_) names << series->name();
    return names;
}

QStringList CurveChartWindow::visibleCurveNames() const {
    QStringList names;
    for (const QLineSeries* series : series_)
        if (series->isVisible()) names << series->name();
    return names;
}

std::vector<CurveChartWindow::BandView> CurveChartWindow::bands() const {
    return bandItems_->views();
}

// Takes the view as it stands, with its zoom and hidden curves, and writes PNG whatever the ending
// of the path. `error` may be null.
bool CurveChartWindow::saveImage(const QString& path, QString* error) {
    const QPixmap image = view_->grab();
    if (!image.isNull() && image.save(path, "PNG")) return true;
    if (error)
        *error = tr("The image could not be written to '%1'.").arg(QDir::toNativeSeparators(path));
    return false;
}

void CurveChartWindow::saveImageBtn_Click() {
    const QString path = dialogs_.saveFile(this, imageFilter());
    if (path.isEmpty()) return;
    QString error;
    if (!saveImage(path, &error)) dialogs_.error(this, error);
}

bool CurveChartWindow::renderChart(plot::CurveSet curves, const QString& path, int width,
                                   int height, QString* error) {
    ScriptedDialogs dialogs;
    CurveChartWindow window(dialogs);
    // Has to be set before show(), which then lays the window out without it appearing on the
    // screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setCurves(std::move(curves));
    window.show();
    // The window is laid out around the chart; size the chart view itself to the image size.
    window.view_->setFixedSize(width, height);
    window.adjustSize();
    // Lets the pending layout events run before the image is taken; a changed plot area also has
    // the curves thinned for the new size.
    QApplication::processEvents();
    return window.saveImage(path, error);
}

bool CurveChartWindow::renderExampleChart(const QString& path, int width, int height,
                                          QString* error) {
    const measurements_t report = plot::exampleReport();
    plot::CurveSet curves = plot::makeCurveSet(report, nullptr, timeStep(report));
    curves.phases = plot::phaseBands(report);
    // Serves as a label for the titles; the data comes from exampleReport(), not from a file of
    // this name.
    curves.fileName = "example-ethanol.txt";
    curves.title = report.experiment_name + " - " + curves.fileName;
    return renderChart(std::move(curves), path, width, height, error);
}

// Empty for an index past the end and for a curve that has no sensor number.
QString CurveChartWindow::legendToolTip(std::size_t i) const {
    if (i >= series_.size()) return {};
    for (const QLegendMarker* marker : chart()->legend()->markers(series_[i])) {
        if (legendToolTips_.contains(marker)) return legendToolTips_.value(marker);
    }
    return {};
}

}  // namespace orvane::ui
