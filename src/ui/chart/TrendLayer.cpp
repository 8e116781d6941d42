/*
 * Draws a trend inside a chart's plot area and finds the point under the pointer. Painting, hit
 * testing and position() share mapping(), which reads the plot area and the axis ranges afresh on
 * each call, so the three agree after a zoom or a pan. The owner fills points and the limit values
 * directly; areaChanged() has to follow a change of the plot area, because boundingRect() returns
 * the rectangle stored there. paint() converts the points to pixels once, then draws the limits,
 * the line and the marks, later ones over earlier ones.
 */
#include "ui/chart/TrendLayer.h"

#include <QChart>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <cmath>

namespace orvane::ui {

namespace {

// Above Qt Charts' grid (2) and axes (3), where its series go.
constexpr qreal layerZ = 4.0;
constexpr double pointRadius = 3.0;

const QColor flaggedColour(255, 140, 0);
const QColor selectedColour(0, 90, 200);

enum class Mark { Dot, Ring, Square };

// The picture of a mark: a point (a filled circle with a darker outline), the ring around a
// point that breaks a rule, or the square around a selected one; antialiased.
QPixmap mark(Mark kind, const QColor& colour, qreal ratio) {
    // Half the picture's side, with room for the pen: a dot of radius 3 with a 1 px outline
    // reaches 3.5 of 4, a ring of radius 6 with a 2 px pen reaches 7 of 8. A larger radius or pen
    // needs more room here, or its edge is cut off.
    const double half = kind == Mark::Dot ? pointRadius + 1 : pointRadius + 5;
    const int pixels = static_cast<int>(std::ceil(2 * half * ratio));
    QPixmap pixmap(pixels, pixels);
    // With the ratio set before the painter starts, the drawing below stays in logical pixels: at
    // ratio 2 a dot's picture has 16 pixels a side, but its centre is still at 4.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(half, half);
    switch (kind) {
        case Mark::Dot:
            p.setPen(QPen(colour.darker(150), 1.0));
            p.setBrush(colour);
            p.drawEllipse(centre, pointRadius, pointRadius);
            break;
        case Mark::Ring:
            p.setPen(QPen(colour, 2.0));
            p.drawEllipse(centre, pointRadius + 3, pointRadius + 3);
            break;
        case Mark::Square:
            p.setPen(QPen(colour, 2.0));
            p.drawRect(
                QRectF(centre - QPointF(half - 1, half - 1), QSizeF(2 * half - 2, 2 * half - 2)));
            break;
    }
    return pixmap;
}

}  // namespace

TrendLayer::TrendLayer(QChart* chart, Ranges ranges)
    : QGraphicsItem(chart), chart_(chart), ranges_(std::move(ranges)) {
    setZValue(layerZ);
}

void TrendLayer::areaChanged() {
    // Has to come before area_ changes: the scene still needs the old rectangle to repaint and
    // re-index the item.
    prepareGeometryChange();
    area_ = chart_->plotArea();
}

TrendLayer::Mapping TrendLayer::mapping() const {
    Mapping m;
    m.area = chart_->plotArea();
    m.ranges = ranges_();
    // Pixels per unit: a range of 1000 over 500 px gives 0.5. A range that is not positive gives 0
    // instead of a division by zero.
    m.sx = m.ranges.width() > 0 ? m.area.width() / m.ranges.width() : 0.0;
    m.sy = m.ranges.height() > 0 ? m.area.height() / m.ranges.height() : 0.0;
    return m;
}

QPointF TrendLayer::position(double x, double y) const { return mapping().at(x, y); }

// Compares squared distances, which needs no square root. Starting from the squared radius makes
// that the limit, and <= lets the later of two equally near points win.
int TrendLayer::pointAt(QPointF at, double radius) const {
    int best = -1;
    double bestDistance = radius * radius;
    const Mapping m = mapping();
    const QRectF area = m.area.adjusted(-radius, -radius, radius, radius);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF p = m.at(points[i].x, points[i].y);
        if (!area.contains(p)) continue;
        const double dx = p.x() - at.x(), dy = p.y() - at.y();
        const double d = dx * dx + dy * dy;
        if (d <= bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void TrendLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const Mapping m = mapping();
    const QRectF& area = m.area;
    const QRectF& r = m.ranges;
    // Written as !(width > 0) so that a NaN range is turned away too.
    if (area.isEmpty() || !(r.width() > 0) || !(r.height() > 0)) return;
    painter->save();
    painter->setClipRect(area);
    painter->setRenderHint(QPainter::Antialiasing, true);

    if (showLimits) {
        const auto horizontal = [&](double y, const QPen& pen) {
            const double py = m.at(r.left(), y).y();
            painter->setPen(pen);
            painter->drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
        };
        QPen limit(QColor(200, 0, 0), 1.5, Qt::DashLine);
        horizontal(lower, limit);
        horizontal(upper, limit);
        // Drawn after the limits, so that it stays visible where one of them falls on the same
        // pixels.
        horizontal(centre, QPen(QColor(0, 0, 0), 1.5));
    }

    std::vector<QPointF> drawn;
    drawn.reserve(points.size());
    for (const Point& p : points) drawn.push_back(m.at(p.x, p.y));
    paintLine(painter, drawn, area);
    paintMarkers(painter, drawn, area);
    painter->restore();
}

void TrendLayer::paintLine(QPainter* painter, const std::vector<QPointF>& drawn,
                           const QRectF& area) const {
    // The line through the points, in time order, thin and grey behind them: as separate
    // segments (a long polyline goes through the stroker with joins, several times slower), and
    // none where both ends fall on the same pixel.
    std::vector<QLineF> segments;
    segments.reserve(drawn.size());
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        const QPointF& a = drawn[i - 1];
        const QPointF& b = drawn[i];
        if (std::lround(a.x()) == std::lround(b.x()) && std::lround(a.y()) == std::lround(b.y()))
            continue;
        segments.emplace_back(a, b);
    }
    // Many short segments: aliased lines of 1 px are several times faster and look the same.
    const bool crowded = static_cast<double>(segments.size()) > area.width();
    painter->setRenderHint(QPainter::Antialiasing, !crowded);
    painter->setPen(QPen(QColor(150, 150, 150), 1.0));
    painter->drawLines(segments.data(), static_cast<int>(segments.size()));
    painter->setRenderHint(QPainter::Antialiasing, true);
}

void TrendLayer::paintMarkers(QPainter* painter, const std::vector<QPointF>& drawn,
                              const QRectF& area) const {
    // Each mark is a small picture drawn once per pixel: thousands of runs on a few hundred
    // pixels cost what is seen, not what is there.
    const auto width = static_cast<std::size_t>(std::ceil(area.width())) + 1;
    // One cell more than the rounded-up size, because contains() also accepts points on the right
    // and bottom edges: at a height of 400, the last row is 400.
    const auto height = static_cast<std::size_t>(std::ceil(area.height())) + 1;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    struct Stamp {
        QPixmap picture;
        std::vector<bool> taken;
    };
    const auto stamp = [&](Stamp& s, const QPointF& at) {
        // Callers pass points inside the area, so neither difference is negative before the cast.
        // With 601 cells a row, a point 10.7 px right and 2.3 px down takes cell 2 * 601 + 10 =
        // 1212.
        const auto px = static_cast<std::size_t>(at.x() - area.left());
        const auto py = static_cast<std::size_t>(at.y() - area.top());
        const std::size_t cell = py * width + px;
        if (cell >= s.taken.size() || s.taken[cell]) return;
        s.taken[cell] = true;
        const QSizeF size = s.picture.deviceIndependentSize();
        painter->drawPixmap(at - QPointF(size.width() / 2, size.height() / 2), s.picture);
    };
    std::vector<QColor> colours;
    std::vector<Stamp> dots;
    Stamp ring{mark(Mark::Ring, flaggedColour, ratio), std::vector<bool>(width * height)};
    Stamp square{mark(Mark::Square, selectedColour, ratio), std::vector<bool>(width * height)};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF& at = drawn[i];
        if (!area.contains(at)) continue;
        const Point& p = points[i];
        // One grid per colour, so that a point of another colour on a taken pixel is still drawn.
        std::size_t c = 0;
        while (c < colours.size() && colours[c] != p.colour) ++c;
        if (c == colours.size()) {
            colours.push_back(p.colour);
            dots.push_back({mark(Mark::Dot, p.colour, ratio), std::vector<bool>(width * height)});
        }
        stamp(dots[c], at);
    }
    // A second pass, so that no dot covers a ring or a square. Each of the two has its own grid,
    // so one point can carry both.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!area.contains(drawn[i])) continue;
        if (points[i].flagged) stamp(ring, drawn[i]);
        if (points[i].selected) stamp(square, drawn[i]);
    }
}

}  // namespace orvane::ui
