#pragma once

#include <QChartView>
#include <QPointF>
#include <functional>

namespace orvane::ui {

// The chart view with the window's mouse and key handling: wheel zoom around the cursor, rubber
// band zoom (left button, from QChartView), panning with the right or middle button and the
// arrow keys, and a double click that shows everything again.
class CurveChartView : public QChartView {
  public:
    // `reset` shows everything again (double click, Home).
    CurveChartView(QChart* chart, QWidget* parent, std::function<void()> reset);

    double minTimeSpan = 0.0;  // seconds; the wheel zooms no further in

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Magnifies by `factor` (> 1 zooms in) keeping the value under `at` (chart coordinates) put.
    // Zooming in stops at a few data points across, where there is nothing more to see.
    void zoomAround(QPointF at, double factor);

    std::function<void()> reset_;
    bool panning_ = false;
    QPointF panFrom_;
};

}  // namespace orvane::ui
