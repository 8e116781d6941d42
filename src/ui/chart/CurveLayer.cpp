#include "ui/chart/CurveLayer.h"

#include <QChart>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace orvane::ui {

namespace {

// The curves go where Qt Charts puts its series: above the grid (2) and axes (3).
constexpr qreal curveZ = 4.0;
// Above this many drawn points in all, the curves are drawn 1 px wide.
constexpr qsizetype thinLinePoints = 16'000;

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

}  // namespace

CurveLayer::CurveLayer(QChart* chart, const QValueAxis& x, const QValueAxis& y)
    : QGraphicsItem(chart), chart_(chart), x_(x), y_(y) {
    setZValue(curveZ);
}

void CurveLayer::areaChanged() {
    prepareGeometryChange();
    area_ = chart_->plotArea();
}

void CurveLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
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
            for (qsizetype i = 1; i < line.size(); ++i) segments.emplace_back(line[i - 1], line[i]);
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

}  // namespace orvane::ui
