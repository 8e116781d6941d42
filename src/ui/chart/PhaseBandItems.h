#pragma once

#include <QString>
#include <vector>

#include "plot/CurveSet.h"
#include "ui/chart/CurveChartWindow.h"

class QChart;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QValueAxis;

namespace orvane::ui {

// The shaded phase rectangles and their names, kept in place over the plot area as the axes and
// the plot area change.
class PhaseBandItems {
  public:
    explicit PhaseBandItems(QChart* chart) : chart_(chart) {}
    ~PhaseBandItems() { clear(); }
    PhaseBandItems(const PhaseBandItems&) = delete;
    PhaseBandItems& operator=(const PhaseBandItems&) = delete;

    // Replaces the bands: one shaded rectangle and one name per band, in the chart.
    void setBands(const std::vector<plot::PhaseBand>& bands);

    // Puts the bands where the time axis `x` shows them, cut to the plot area; a band thinner
    // than half a pixel is hidden, and so is a name wider than its band.
    void place(const QValueAxis& x);

    std::vector<CurveChartWindow::BandView> views() const;

  private:
    struct Band {
        QString name;
        double start = 0;
        double end = 0;
        QGraphicsRectItem* rect = nullptr;
        QGraphicsSimpleTextItem* label = nullptr;
    };

    void clear();

    QChart* chart_;
    std::vector<Band> bands_;
};

}  // namespace orvane::ui
