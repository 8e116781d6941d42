#include "ui/chart/CurveChartWindow.h"

#include <QApplication>
#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineF>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace orvane::ui {

namespace {

// Sixteen colours that stay apart from each other on white; more curves reuse them in turn.
constexpr std::array<QRgb, 16> curveColours{
    0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b, 0xe377c2, 0x7f7f7f,
    0xbcbd22, 0x17becf, 0x393b79, 0xad494a, 0x637939, 0x843c39, 0x3182bd, 0xe6550d};

// Pale fills for the six phases, light enough for the curves and grid to read through.
constexpr std::array<QRgb, 6> bandColours{0xdfe9f5, 0xfbe3cf, 0xe4e4e4,
                                          0xdcefd9, 0xefe0f3, 0xf6f1c9};

// Z-values within the chart: above its backgrounds (-1, 0) and below the grid, axes and series.
constexpr qreal bandZ = 0.5;
constexpr qreal bandLabelZ = 0.6;
// The curves go where Qt Charts puts its series: above the grid (2) and axes (3).
constexpr qreal curveZ = 4.0;
// Above this many drawn points in all, the curves are drawn 1 px wide.
constexpr qsizetype thinLinePoints = 16'000;

// A step of 1, 2 or 5 times a power of ten that splits `range` into about `ticks` parts.
double niceStep(double range, double ticks) {
    const double raw = range / std::max(ticks, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double mantissa = raw / power;
    const double step = mantissa < 1.5 ? 1.0 : mantissa < 3.5 ? 2.0 : mantissa < 7.5 ? 5.0 : 10.0;
    return step * power;
}

// printf format for tick labels at `step`: as many decimals as the step needs, exponent form for
// steps so large or small that plain digits would crowd the axis.
QString labelFormat(double step) {
    if (step >= 1e7 || step < 1e-6) return QStringLiteral("%.3g");
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    return QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f");
}

}  // namespace

// The chart view with the window's mouse and key handling: wheel zoom around the cursor, rubber
// band zoom (left button, from QChartView), panning with the right or middle button and the
// arrow keys, and a double click that shows everything again.
class CurveChartView : public QChartView {
  public:
    CurveChartView(QChart* chart, QWidget* parent, std::function<void()> reset)
        : QChartView(chart, parent), reset_(std::move(reset)) {
        setRubberBand(QChartView::RectangleRubberBand);
        setRenderHint(QPainter::Antialiasing);
        setFocusPolicy(Qt::StrongFocus);
        setFrameShape(QFrame::NoFrame);
        setObjectName(QStringLiteral("curveChartView"));
    }

    double minTimeSpan = 0.0;  // seconds; the wheel zooms no further in

  protected:
    void wheelEvent(QWheelEvent* event) override {
        const double steps = event->angleDelta().y() / 120.0;
        if (steps == 0.0) return QChartView::wheelEvent(event);
        zoomAround(chart()->mapFromScene(mapToScene(event->position().toPoint())),
                   std::pow(1.25, steps));
        event->accept();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            reset_();
            event->accept();
            return;
        }
        QChartView::mouseDoubleClickEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        // QChartView zooms out on a right click in rubber band mode; here right and middle pan.
        if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
            panning_ = true;
            panFrom_ = event->position();
            setCursor(Qt::ClosedHandCursor);
            event->accept();
            return;
        }
        QChartView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (panning_) {
            const QPointF delta = event->position() - panFrom_;
            panFrom_ = event->position();
            chart()->scroll(-delta.x(), delta.y());
            event->accept();
            return;
        }
        QChartView::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
            panning_ = false;
            unsetCursor();
            event->accept();
            return;
        }
        QChartView::mouseReleaseEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const QRectF area = chart()->plotArea();
        switch (event->key()) {
            case Qt::Key_Left:
                chart()->scroll(-area.width() / 10, 0);
                break;
            case Qt::Key_Right:
                chart()->scroll(area.width() / 10, 0);
                break;
            case Qt::Key_Up:
                chart()->scroll(0, area.height() / 10);
                break;
            case Qt::Key_Down:
                chart()->scroll(0, -area.height() / 10);
                break;
            case Qt::Key_Plus:
                zoomAround(area.center(), 1.25);
                break;
            case Qt::Key_Minus:
                zoomAround(area.center(), 1 / 1.25);
                break;
            case Qt::Key_Home:
                reset_();
                break;
            default:
                QChartView::keyPressEvent(event);
                return;
        }
        event->accept();
    }

  private:
    // Magnifies by `factor` (> 1 zooms in) keeping the value under `at` (chart coordinates) put.
    // Zooming in stops at a few data points across, where there is nothing more to see.
    void zoomAround(QPointF at, double factor) {
        const QRectF area = chart()->plotArea();
        const auto* time = qobject_cast<const QValueAxis*>(chart()->axes(Qt::Horizontal).value(0));
        if (factor > 1.0 && time && (time->max() - time->min()) / factor < minTimeSpan) return;
        if (!area.contains(at)) at = area.center();
        const QRectF zoomed(at.x() - (at.x() - area.left()) / factor,
                            at.y() - (at.y() - area.top()) / factor, area.width() / factor,
                            area.height() / factor);
        chart()->zoomIn(zoomed);
    }

    std::function<void()> reset_;
    bool panning_ = false;
    QPointF panFrom_;
};

// The curves themselves. Qt Charts' own line items rebuild a stroked outline of every line for
// mouse hit tests on each range change, which costs more than all the rest of a pan step; this
// layer only draws: each curve's decimated points, clipped to the plot area, as connected line
// segments. The (empty) line series stay in the chart for the legend and its markers.
class CurveLayer : public QGraphicsItem {
  public:
    struct Curve {
        QPen pen;
        bool visible = true;
        QList<QPointF> points;  // data coordinates: seconds, value
    };

    CurveLayer(QChart* chart, const QValueAxis& x, const QValueAxis& y)
        : QGraphicsItem(chart), chart_(chart), x_(x), y_(y) {
        setZValue(curveZ);
    }

    std::vector<Curve> curves;

    void areaChanged() {
        prepareGeometryChange();
        area_ = chart_->plotArea();
    }

    QRectF boundingRect() const override { return area_; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF area = chart_->plotArea();
        const double xmin = x_.min(), xmax = x_.max(), ymin = y_.min(), ymax = y_.max();
        if (area.isEmpty() || !(xmax > xmin) || !(ymax > ymin)) return;
        const double sx = area.width() / (xmax - xmin);
        const double sy = area.height() / (ymax - ymin);
        // Clipping in data coordinates keeps every drawn coordinate near the plot area, however
        // deep the zoom: the paint engine's fixed-point coordinates would overflow otherwise.
        const double mx = 2.0 / sx, my = 2.0 / sy;
        const ClipRect clip{xmin - mx, xmax + mx, ymin - my, ymax + my};
        const auto map = [&](double t, double v) {
            return QPointF(area.left() + (t - xmin) * sx, area.bottom() - (v - ymin) * sy);
        };

        painter->save();
        painter->setClipRect(area);
        QPolygonF line;
        std::vector<QLineF> segments;
        // Separate segments, as Qt Charts draws solid lines too: a long polyline goes through the
        // path stroker with joins, which is several times slower.
        const auto flush = [&] {
            if (line.size() == 1) {
                painter->drawPoint(line.front());
            } else if (line.size() > 1) {
                segments.clear();
                for (qsizetype i = 1; i < line.size(); ++i)
                    segments.emplace_back(line[i - 1], line[i]);
                painter->drawLines(segments.data(), static_cast<int>(segments.size()));
            }
            line.clear();
        };
        // Antialiased lines of 1 px take the paint engine's fast path: use them when many points
        // are drawn (a long record zoomed out), the fuller 1.5 px otherwise.
        qsizetype drawn = 0;
        for (const Curve& curve : curves)
            if (curve.visible) drawn += curve.points.size();
        const qreal width = drawn > thinLinePoints ? 1.0 : 1.5;
        for (const Curve& curve : curves) {
            if (!curve.visible || curve.points.isEmpty()) continue;
            QPen pen = curve.pen;
            pen.setWidthF(width);
            painter->setPen(pen);
            line.reserve(curve.points.size());
            const QPointF* p = curve.points.constData();
            const qsizetype n = curve.points.size();
            if (n == 1 && clip.contains(p[0].x(), p[0].y())) line << map(p[0].x(), p[0].y());
            for (qsizetype i = 1; i < n; ++i) {
                double x0 = p[i - 1].x(), y0 = p[i - 1].y(), x1 = p[i].x(), y1 = p[i].y();
                const bool startInside = clip.contains(x0, y0);
                const bool endInside = clip.contains(x1, y1);
                if (startInside && endInside) {
                    if (line.isEmpty()) line << map(x0, y0);
                    line << map(x1, y1);
                    continue;
                }
                if (!clip.segment(x0, y0, x1, y1)) {
                    flush();
                    continue;
                }
                if (!startInside || line.isEmpty()) {
                    flush();
                    line << map(x0, y0);
                }
                line << map(x1, y1);
                if (!endInside) flush();
            }
            flush();
        }
        painter->restore();
    }

  private:
    // Liang-Barsky clipping against an axis-aligned rectangle.
    struct ClipRect {
        double left, right, bottom, top;

        bool contains(double x, double y) const {
            return x >= left && x <= right && y >= bottom && y <= top;
        }

        // Cuts the segment to the rectangle; false when nothing of it is inside.
        bool segment(double& x0, double& y0, double& x1, double& y1) const {
            const double dx = x1 - x0, dy = y1 - y0;
            if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
            double t0 = 0.0, t1 = 1.0;
            const auto edge = [&](double p, double q) {
                if (p == 0.0) return q >= 0.0;
                const double r = q / p;
                if (p < 0.0) {
                    if (r > t1) return false;
                    t0 = std::max(t0, r);
                } else {
                    if (r < t0) return false;
                    t1 = std::min(t1, r);
                }
                return true;
            };
            if (!edge(-dx, x0 - left) || !edge(dx, right - x0) || !edge(-dy, y0 - bottom) ||
                !edge(dy, top - y0))
                return false;
            const double sx0 = x0, sy0 = y0;
            x0 = sx0 + t0 * dx;
            y0 = sy0 + t0 * dy;
            x1 = sx0 + t1 * dx;
            y1 = sy0 + t1 * dy;
            return true;
        }
    };

    QChart* chart_;
    const QValueAxis& x_;
    const QValueAxis& y_;
    QRectF area_;
};

// The shaded phase rectangles and their names, kept in place over the plot area as the axes and
// the plot area change.
class PhaseBandItems {
  public:
    explicit PhaseBandItems(QChart* chart) : chart_(chart) {}
    ~PhaseBandItems() { clear(); }
    PhaseBandItems(const PhaseBandItems&) = delete;
    PhaseBandItems& operator=(const PhaseBandItems&) = delete;

    void setBands(const std::vector<plot::PhaseBand>& bands) {
        clear();
        for (std::size_t i = 0; i < bands.size(); ++i) {
            Band band;
            band.name = QString::fromStdString(bands[i].name);
            band.start = bands[i].startSeconds;
            band.end = bands[i].endSeconds;
            band.rect = new QGraphicsRectItem(chart_);
            band.rect->setBrush(QColor(bandColours[i % bandColours.size()]));
            band.rect->setPen(Qt::NoPen);
            band.rect->setZValue(bandZ);
            band.label = new QGraphicsSimpleTextItem(band.name, chart_);
            band.label->setBrush(QColor(0x55, 0x55, 0x55));
            band.label->setZValue(bandLabelZ);
            bands_.push_back(band);
        }
    }

    void place(const QValueAxis& x) {
        const QRectF area = chart_->plotArea();
        const double span = x.max() - x.min();
        for (Band& band : bands_) {
            double left = area.left() + (band.start - x.min()) / span * area.width();
            double right = area.left() + (band.end - x.min()) / span * area.width();
            left = std::clamp(left, area.left(), area.right());
            right = std::clamp(right, area.left(), area.right());
            const bool shown = span > 0 && right - left >= 0.5;
            band.rect->setVisible(shown);
            band.rect->setRect(QRectF(left, area.top(), right - left, area.height()));
            const QRectF text = band.label->boundingRect();
            band.label->setVisible(shown && text.width() + 4 <= right - left);
            band.label->setPos((left + right - text.width()) / 2, area.top() + 2);
        }
    }

    std::vector<CurveChartWindow::BandView> views() const {
        std::vector<CurveChartWindow::BandView> out;
        for (const Band& band : bands_) out.push_back({band.name, band.start, band.end});
        return out;
    }

  private:
    struct Band {
        QString name;
        double start = 0;
        double end = 0;
        QGraphicsRectItem* rect = nullptr;
        QGraphicsSimpleTextItem* label = nullptr;
    };

    void clear() {
        for (Band& band : bands_) {
            delete band.rect;
            delete band.label;
        }
        bands_.clear();
    }

    QChart* chart_;
    std::vector<Band> bands_;
};

CurveChartWindow::CurveChartWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("Curves"));
    setObjectName(QStringLiteral("CurveChartWindow"));

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setShowToolTips(true);
    axisX_ = new QValueAxis;
    axisX_->setTitleText(QStringLiteral("Time (s)"));
    axisY_ = new QValueAxis;
    axisY_->setTitleText(QStringLiteral("Sensor value"));
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    for (QValueAxis* axis : {axisX_, axisY_}) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0.0);
        axis->setRange(0.0, 1.0);
    }
    bandItems_ = new PhaseBandItems(chart);
    curveLayer_ = new CurveLayer(chart, *axisX_, *axisY_);

    view_ = new CurveChartView(chart, this, [this] { resetZoom(); });
    saveImageBtn_ = new QPushButton(QStringLiteral("Save image"), this);
    saveImageBtn_->setObjectName(QStringLiteral("saveImageBtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveImageBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    resize(1000, 620);

    connect(saveImageBtn_, &QPushButton::clicked, this, &CurveChartWindow::saveImageBtn_Click);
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
    connect(axisY_, &QValueAxis::rangeChanged, this, [this] { curveLayer_->update(); });
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        updateTicks(axisX_);
        updateTicks(axisY_);
        curveLayer_->areaChanged();
        redecimate();
        bandItems_->place(*axisX_);
    });
    updateTicks(axisX_);
    updateTicks(axisY_);
}

CurveChartWindow::~CurveChartWindow() {
    // The band items are children of the chart; remove them while the chart still exists.
    delete bandItems_;
}

QChart* CurveChartWindow::chart() const { return view_->chart(); }

QWidget* CurveChartWindow::chartView() const { return view_; }

void CurveChartWindow::setCurves(plot::CurveSet curves) {
    curves_ = std::move(curves);
    if (!(curves_.timeStep > 0.0) || !std::isfinite(curves_.timeStep)) curves_.timeStep = 1.0;
    QChart* chart = this->chart();
    chart->removeAllSeries();
    series_.clear();
    ranges_.clear();
    indexes_.clear();
    indexes_.reserve(curves_.series.size());
    curveLayer_->curves.assign(curves_.series.size(), CurveLayer::Curve{});

    for (std::size_t i = 0; i < curves_.series.size(); ++i) {
        auto* series = new QLineSeries;
        series->setName(i < curves_.names.size() ? QString::fromStdString(curves_.names[i])
                                                 : QStringLiteral("Sensor-%1").arg(i));
        QPen pen(QColor(curveColours[i % curveColours.size()]));
        pen.setWidthF(1.5);
        series->setPen(pen);
        curveLayer_->curves[i].pen = pen;
        chart->addSeries(series);
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
        series_.push_back(series);

        indexes_.emplace_back(curves_.series[i]);
        // One bucket over everything: the first, the smallest, the largest and the last point.
        auto [lo, hi] = std::pair(std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity());
        const std::size_t size = curves_.series[i].size();
        for (const auto& point : indexes_.back().decimate(1.0, 0, size, 1)) {
            lo = std::min(lo, point.second);
            hi = std::max(hi, point.second);
        }
        ranges_.emplace_back(lo, hi);
    }
    for (QLegendMarker* marker : chart->legend()->markers())
        connect(marker, &QLegendMarker::clicked, this, &CurveChartWindow::legendMarker_Clicked);

    chart->setTitle(QString::fromStdString(curves_.title));
    setWindowTitle(curves_.fileName.empty()
                       ? QStringLiteral("Curves")
                       : QStringLiteral("Curves - ") + QString::fromStdString(curves_.fileName));
    bandItems_->setBands(curves_.phases);
    view_->minTimeSpan = 4.0 * curves_.timeStep;
    resetZoom();
}

double CurveChartWindow::fullTimeEnd() const {
    std::size_t points = 0;
    for (const auto& values : curves_.series) points = std::max(points, values.size());
    double end = points > 1 ? static_cast<double>(points - 1) * curves_.timeStep : 0.0;
    if (!curves_.phases.empty()) end = std::max(end, curves_.phases.back().endSeconds);
    return end > 0.0 ? end : 1.0;
}

void CurveChartWindow::fitValueAxis() {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (std::size_t i = 0; i < series_.size(); ++i) {
        if (!series_[i]->isVisible()) continue;
        lo = std::min(lo, ranges_[i].first);
        hi = std::max(hi, ranges_[i].second);
    }
    if (!(lo <= hi)) {
        lo = 0.0;
        hi = 1.0;
    } else if (lo == hi) {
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
    updating_ = true;
    chart()->zoomReset();
    axisX_->setRange(0.0, fullTimeEnd());
    fitValueAxis();
    updating_ = false;
    redecimate();
    bandItems_->place(*axisX_);
    curveLayer_->update();
}

void CurveChartWindow::updateTicks(QValueAxis* axis) {
    const double range = axis->max() - axis->min();
    if (!(range > 0.0) || !std::isfinite(range)) return;
    const QRectF area = chart()->plotArea();
    const bool horizontal = axis == axisX_;
    const double length = horizontal ? area.width() : area.height();
    // About one label per 90 px across and 45 px up; a plot area not laid out yet gets 8.
    const double ticks = length > 0 ? length / (horizontal ? 90.0 : 45.0) : 8.0;
    const double step = niceStep(range, ticks);
    axis->setTickAnchor(std::floor(axis->min() / step) * step);
    axis->setTickInterval(step);
    axis->setLabelFormat(labelFormat(step));
}

void CurveChartWindow::decimateSeries(std::size_t index) {
    const auto& values = curves_.series[index];
    const double ts = curves_.timeStep;
    const QRectF area = chart()->plotArea();
    // Device pixels, so that a high-density screen gets its full detail.
    const double width = area.width() > 0 ? area.width() : static_cast<double>(view_->width());
    const auto pixels = static_cast<std::size_t>(std::max(1.0, width * devicePixelRatioF()));
    // One point beyond each edge, so that the lines run to the border of the plot area.
    const double from = std::floor(axisX_->min() / ts) - 1.0;
    const double to = std::ceil(axisX_->max() / ts) + 2.0;
    const double size = static_cast<double>(values.size());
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

void CurveChartWindow::setCurveVisible(int index, bool visible) {
    if (index < 0 || static_cast<std::size_t>(index) >= series_.size()) return;
    QLineSeries* series = series_[static_cast<std::size_t>(index)];
    series->setVisible(visible);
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
    auto* marker = qobject_cast<QLegendMarker*>(sender());
    if (!marker) return;
    const auto it = std::find(series_.begin(), series_.end(), marker->series());
    if (it == series_.end()) return;
    setCurveVisible(static_cast<int>(it - series_.begin()), !(*it)->isVisible());
}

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

bool CurveChartWindow::saveImage(const QString& path, QString* error) {
    const QPixmap image = view_->grab();
    if (!image.isNull() && image.save(path, "PNG")) return true;
    if (error)
        *error = QStringLiteral("The image could not be written to '%1'.")
                     .arg(QDir::toNativeSeparators(path));
    return false;
}

void CurveChartWindow::saveImageBtn_Click() {
    const QString path = dialogs_.saveFile(this, imageFilter);
    if (path.isEmpty()) return;
    QString error;
    if (!saveImage(path, &error)) dialogs_.error(this, error);
}

measurements_t CurveChartWindow::exampleReport() {
    using namespace std::string_literals;
    measurements_t report;
    // Assigned as strings: GCC 12 misreads the inlined copy from a literal (-Wrestrict).
    report.date = "14/03/2025"s;
    report.time = "10:42:07"s;
    report.experiment_name = "Ethanol 50 ppm"s;
    report.repeat_no = "1"s;
    report.baseline = 60;
    report.absorb = 120;
    report.pause = 30;
    report.desorb = 120;
    report.flush = 60;
    report.wait = 30;
    report.total_profile_time = 420;
    report.points_per_second = 2;
    const int points = report.total_profile_time * report.points_per_second;
    report.points_stored = points;

    // Each sensor: a resting level, a rise while the gas is let in (Absorb), a hold (Pause), an
    // exponential fall back (Desorb, Flush), and a little noise. The noise comes straight from
    // mt19937, whose output is the same on every platform.
    std::mt19937 noise(20250314u);
    const auto jitter = [&noise] { return (static_cast<double>(noise()) / 4294967295.0) - 0.5; };
    constexpr int sensors = 8;
    report.tbl_rows.reserve(static_cast<std::size_t>(points));
    for (int r = 0; r < points; ++r) {
        const double t = r / 2.0;
        std::vector<double> readings;
        readings.reserve(sensors);
        for (int j = 0; j < sensors; ++j) {
            const double rest = 120.0 + 35.0 * j;
            const double gain = 260.0 - 22.0 * j;
            const double rise = 18.0 + 6.0 * j;
            const double fall = 25.0 + 5.0 * j;
            double level = 0.0;
            const double atPause = 1.0 - std::exp(-120.0 / rise);
            if (t < 60)
                level = 0.0;
            else if (t < 180)
                level = 1.0 - std::exp(-(t - 60) / rise);
            else if (t < 210)
                level = atPause;
            else
                level = atPause * std::exp(-(t - 210) / fall);
            readings.push_back(rest + gain * level + 3.0 * jitter());
        }
        report.tbl_rows.emplace_back(r + 1, std::move(readings), 41.5 + 0.4 * std::sin(t / 40.0));
    }
    return report;
}

bool CurveChartWindow::renderChart(plot::CurveSet curves, const QString& path, int width,
                                   int height, QString* error) {
    ScriptedDialogs dialogs;
    CurveChartWindow window(dialogs);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setCurves(std::move(curves));
    window.show();
    // The window is laid out around the chart; size the chart view itself to the image size.
    window.view_->setFixedSize(width, height);
    window.adjustSize();
    QApplication::processEvents();
    return window.saveImage(path, error);
}

bool CurveChartWindow::renderExampleChart(const QString& path, int width, int height,
                                          QString* error) {
    const measurements_t report = exampleReport();
    plot::CurveSet curves = plot::makeCurveSet(report, nullptr, timeStep(report));
    curves.phases = plot::phaseBands(report);
    curves.fileName = "example-ethanol.txt";
    curves.title = report.experiment_name + " - " + curves.fileName;
    return renderChart(std::move(curves), path, width, height, error);
}

}  // namespace orvane::ui
