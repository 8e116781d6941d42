#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <vector>

class QChart;
class QValueAxis;

namespace orvane::ui {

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

    CurveLayer(QChart* chart, const QValueAxis& x, const QValueAxis& y);

    std::vector<Curve> curves;

    // Follows the chart's plot area, which is what the layer covers.
    void areaChanged();

    QRectF boundingRect() const override { return area_; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

  private:
    QChart* chart_;
    const QValueAxis& x_;
    const QValueAxis& y_;
    QRectF area_;
};

}  // namespace orvane::ui
