#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QRectF>
#include <functional>
#include <vector>

class QChart;

namespace orvane::ui {

// The points of a trend, the line through them, the centre line and the limits, drawn straight
// with the painter (Qt Charts' scatter items would build an item per point: too slow for ten
// thousand runs). The (empty) series of the chart stay for the legend and the axes.
class TrendLayer : public QGraphicsItem {
  public:
    struct Point {
        double x = 0.0;  // in the horizontal axis' unit (milliseconds, or the run's number)
        double y = 0.0;
        QColor colour;
        bool flagged = false;
        bool selected = false;
    };
    // The visible ranges of the axes: x from, x to, y from, y to.
    using Ranges = std::function<QRectF()>;

    TrendLayer(QChart* chart, Ranges ranges);

    std::vector<Point> points;
    bool showLimits = false;
    double centre = 0.0, lower = 0.0, upper = 0.0;

    // Follows the chart's plot area, which is what the layer covers.
    void areaChanged();
    // Where a point of data coordinates is drawn, in the chart's coordinates.
    QPointF position(double x, double y) const;
    // The point drawn nearest to `at` (chart coordinates) within `radius` pixels, or -1.
    int pointAt(QPointF at, double radius) const;

    QRectF boundingRect() const override { return area_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

  private:
    // Data to chart coordinates, taken once per paint or hit test.
    struct Mapping {
        QRectF area, ranges;
        double sx = 0.0, sy = 0.0;
        QPointF at(double x, double y) const {
            return {area.left() + (x - ranges.left()) * sx,
                    area.bottom() - (y - ranges.top()) * sy};
        }
    };
    Mapping mapping() const;
    void paintLine(QPainter* painter, const std::vector<QPointF>& drawn, const QRectF& area) const;
    void paintMarkers(QPainter* painter, const std::vector<QPointF>& drawn,
                      const QRectF& area) const;

    QChart* chart_;
    Ranges ranges_;
    QRectF area_;
};

}  // namespace orvane::ui
