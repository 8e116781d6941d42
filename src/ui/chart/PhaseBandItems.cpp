/*
 * Draws named, shaded time spans on a chart's plot area. setBands copies the names and seconds and
 * creates the graphics items as children of the chart, without a position yet. place turns the
 * seconds into pixels for the current axis range, so it has to run after setBands and again when
 * the axis or the plot area changes. The items are deleted through the stored pointers, so the
 * chart must outlive this object.
 */
#include "ui/chart/PhaseBandItems.h"

#include <QBrush>
#include <QChart>
#include <QColor>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QValueAxis>
#include <algorithm>
#include <array>

namespace orvane::ui {

namespace {

// Pale fills for the six phases, light enough for the curves and grid to read through.
constexpr std::array<QRgb, 6> bandColours{0xdfe9f5, 0xfbe3cf, 0xe4e4e4,
                                          0xdcefd9, 0xefe0f3, 0xf6f1c9};

// Z-values within the chart: above its backgrounds (-1, 0) and below the grid, axes and series.
constexpr qreal bandZ = 0.5;
constexpr qreal bandLabelZ = 0.6;

}  // namespace

void PhaseBandItems::setBands(const std::vector<plot::PhaseBand>& bands) {
    clear();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        Band band;
        band.name = QString::fromStdString(bands[i].name);
        band.start = bands[i].startSeconds;
        band.end = bands[i].endSeconds;
        band.rect = new QGraphicsRectItem(chart_);
        // The fills repeat from the seventh band on: i = 6 takes colour 0 again.
        band.rect->setBrush(QColor(bandColours[i % bandColours.size()]));
        band.rect->setPen(Qt::NoPen);
        band.rect->setZValue(bandZ);
        band.label = new QGraphicsSimpleTextItem(band.name, chart_);
        band.label->setBrush(QColor(0x55, 0x55, 0x55));
        band.label->setZValue(bandLabelZ);
        bands_.push_back(band);
    }
}

void PhaseBandItems::place(const QValueAxis& x) {
    const QRectF area = chart_->plotArea();
    const double span = x.max() - x.min();
    for (Band& band : bands_) {
        // On an axis of 0 to 100 s over a plot area 500 pixels wide, a band from 20 to 40 s lies
        // 100 to 200 pixels right of the area's left edge. A band wholly outside the range has
        // both ends clamped to the same edge, which makes its width 0 and hides it.
        double left = area.left() + (band.start - x.min()) / span * area.width();
        double right = area.left() + (band.end - x.min()) / span * area.width();
        left = std::clamp(left, area.left(), area.right());
        right = std::clamp(right, area.left(), area.right());
        const bool shown = span > 0 && right - left >= 0.5;
        band.rect->setVisible(shown);
        band.rect->setRect(QRectF(left, area.top(), right - left, area.height()));
        const QRectF text = band.label->boundingRect();
        // The 4 leaves two pixels free on either side of the centred name.
        band.label->setVisible(shown && text.width() + 4 <= right - left);
        band.label->setPos((left + right - text.width()) / 2, area.top() + 2);
    }
}

std::vector<CurveChartWindow::BandView> PhaseBandItems::views() const {
    std::vector<CurveChartWindow::BandView> out;
    for (const Band& band : bands_) out.push_back({band.name, band.start, band.end});
    return out;
}

void PhaseBandItems::clear() {
    for (Band& band : bands_) {
        delete band.rect;
        delete band.label;
    }
    bands_.clear();
}

}  // namespace orvane::ui
