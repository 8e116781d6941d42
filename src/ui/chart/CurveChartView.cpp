/*
 * Turns wheel, mouse and key input into scrolling and zooming of the chart. The wheel and the plus
 * and minus keys meet in zoomAround(), which applies the limit on the time span. Input not handled
 * here goes on to QChartView, which also does the rubber band zoom.
 */
#include "ui/chart/CurveChartView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QValueAxis>
#include <QWheelEvent>
#include <cmath>

namespace orvane::ui {

// `reset` must hold a function, as it is called without a check.
CurveChartView::CurveChartView(QChart* chart, QWidget* parent, std::function<void()> reset)
    : QChartView(chart, parent), reset_(std::move(reset)) {
    setRubberBand(QChartView::RectangleRubberBand);
    setRenderHint(QPainter::Antialiasing);
    // Lets a click or the Tab key give the view the keyboard focus that keyPressEvent() depends
    // on.
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setObjectName(QStringLiteral("curveChartView"));
}

void CurveChartView::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch is 120 units: one notch forward magnifies by 1.25, two by 1.5625, and
    // one back by 0.8.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0.0) return QChartView::wheelEvent(event);
    zoomAround(chart()->mapFromScene(mapToScene(event->position().toPoint())),
               std::pow(1.25, steps));
    event->accept();
}

void CurveChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        reset_();
        event->accept();
        return;
    }
    QChartView::mouseDoubleClickEvent(event);
}

void CurveChartView::mousePressEvent(QMouseEvent* event) {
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

void CurveChartView::mouseMoveEvent(QMouseEvent* event) {
    if (panning_) {
        const QPointF delta = event->position() - panFrom_;
        panFrom_ = event->position();
        // scroll() moves the visible range, so the range goes left for the picture to follow the
        // cursor right. Vertically the mouse counts downwards and the chart upwards, so that sign
        // stays.
        chart()->scroll(-delta.x(), delta.y());
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void CurveChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        panning_ = false;
        unsetCursor();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void CurveChartView::keyPressEvent(QKeyEvent* event) {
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

void CurveChartView::zoomAround(QPointF at, double factor) {
    const QRectF area = chart()->plotArea();
    const auto* time = qobject_cast<const QValueAxis*>(chart()->axes(Qt::Horizontal).value(0));
    // The span after the zoom counts: 4 s at a factor of 1.25 would leave 3.2 s, which a minimum
    // of 3.5 s refuses. Zooming out is not held back.
    if (factor > 1.0 && time && (time->max() - time->min()) / factor < minTimeSpan) return;
    // Over the labels or the legend there is no value to hold, so the middle is held instead.
    if (!area.contains(at)) at = area.center();
    // Keeps `at` at the same fraction of the width: in an area from 0 to 500 with `at` at 100, a
    // factor of 1.25 gives a left edge of 20 and a width of 400, and `at` stays one fifth across.
    const QRectF zoomed(at.x() - (at.x() - area.left()) / factor,
                        at.y() - (at.y() - area.top()) / factor, area.width() / factor,
                        area.height() / factor);
    chart()->zoomIn(zoomed);
}

}  // namespace orvane::ui
