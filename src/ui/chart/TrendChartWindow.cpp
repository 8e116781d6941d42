/*
 * Draws one column of a run summary as a control chart and lets the user pick the reference its
 * limits come from. Data moves one way: openSummary fills summary_, recompute turns it and the
 * chosen column and reference into trend_, fill copies trend_ into the drawing layer, and
 * resetZoom fits the axes to what the layer holds. resetZoom therefore has to come after
 * recompute. A non-empty message_ means that the limits could not be computed as asked; limits,
 * flags and the table export are then held back while points may still be drawn.
 */
#include "ui/chart/TrendChartWindow.h"

#include <QChart>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QTimeZone>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "export/CsvFile.h"
#include "export/ExcelWrapper.h"
#include "table/NumberText.h"
#include "ui/CoreText.h"
#include "ui/Settings.h"
#include "ui/Style.h"
#include "ui/chart/CurveChartView.h"
#include "ui/chart/TrendLayer.h"

namespace orvane::ui {

namespace {

// The verdict colours of the network results page.
const QColor positiveColour = kPositiveVerdictColour;
const QColor negativeColour = kNegativeVerdictColour;
const QColor otherColour(110, 110, 110);
const QColor flaggedColour(255, 140, 0);

// The comparison is exact, so an empty verdict or one in another spelling gets the grey of the
// unclassified runs.
QColor verdictColour(const std::string& verdict) {
    if (verdict == "Positive") return positiveColour;
    if (verdict == "Negative") return negativeColour;
    return otherColour;
}

QString text(const std::string& s) { return QString::fromStdString(s); }

// The chart view with the trend's pointer: hover names the point, a click opens it, Shift+click
// selects it; the rest (zoom, pan) as in the curve chart.
class TrendChartView : public CurveChartView {
  public:
    TrendChartView(QChart* chart, QWidget* parent, std::function<void()> reset)
        : CurveChartView(chart, parent, std::move(reset)) {
        setMouseTracking(true);
        setObjectName(QStringLiteral("trendChartView"));
    }

    // These three are empty until the window sets them, which it does after construction; the
    // mouse handlers test them before calling.
    std::function<int(QPointF)> pointAt;  // chart coordinates -> point index or -1
    std::function<void(int, QPoint)> hovered;
    std::function<void(int, bool)> clicked;  // point, with Shift

  protected:
    // Mouse positions come in view pixels, while pointAt expects the chart's own coordinates, so
    // the position goes through the scene first.
    QPointF chartPoint(QMouseEvent* event) const {
        return chart()->mapFromScene(mapToScene(event->position().toPoint()));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        CurveChartView::mouseMoveEvent(event);
        // With a button held the move belongs to a pan or a rubber band, so no point is looked up
        // and the tooltip is left as it is.
        if (event->buttons() == Qt::NoButton && pointAt && hovered) {
            hovered(pointAt(chartPoint(event)), event->globalPosition().toPoint());
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Stored before the early return below, because the release handler measures the distance
        // from here whichever way the press was handled.
        pressedAt_ = event->position();
        if (event->button() == Qt::LeftButton && pointAt && pointAt(chartPoint(event)) >= 0) {
            // A press on a point is a click, not the start of a rubber band.
            event->accept();
            return;
        }
        CurveChartView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The distance is the sum of the horizontal and vertical moves: 1 and 2 pixels give 3 and
        // still count as a click, 2 and 2 give 4 and do not.
        const bool still = (event->position() - pressedAt_).manhattanLength() < 4;
        const int index = pointAt ? pointAt(chartPoint(event)) : -1;
        if (event->button() == Qt::LeftButton && still && index >= 0 && clicked) {
            clicked(index, event->modifiers().testFlag(Qt::ShiftModifier));
            event->accept();
            return;
        }
        CurveChartView::mouseReleaseEvent(event);
    }

  private:
    QPointF pressedAt_;
};

// The series gets no data and no parent here; it belongs to the caller until addSeries hands it to
// the chart.
QScatterSeries* legendPoints(const QString& name, const QColor& fill, const QColor& border) {
    auto* series = new QScatterSeries;
    series->setName(name);
    series->setMarkerSize(9);
    series->setColor(fill);
    series->setBorderColor(border);
    return series;
}

}  // namespace

TrendChartWindow::TrendChartWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs) {
    setWindowTitle(tr("Trends"));
    setObjectName(QStringLiteral("TrendChartWindow"));

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    axisY_ = new QValueAxis;
    timeAxis_ = new QDateTimeAxis;
    timeAxis_->setFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
    timeAxis_->setTitleText(tr("Date-time of the run"));
    timeAxis_->setTickCount(6);
    // This axis is created but not yet added to the chart. fill swaps it with the time axis when
    // the runs cannot be placed by time, so one of the two is outside the chart at any moment.
    runAxis_ = new QValueAxis;
    runAxis_->setTitleText(tr("Run"));
    runAxis_->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(timeAxis_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    // The series only name the colours in the legend and give the zoom its axes: the layer draws.
    QPen centre(QColor(0, 0, 0), 1.5);
    QPen limits(QColor(200, 0, 0), 1.5, Qt::DashLine);
    auto* centreSeries = new QLineSeries;
    centreSeries->setName(tr("Centre"));
    centreSeries->setPen(centre);
    auto* limitSeries = new QLineSeries;
    limitSeries->setName(tr("Limits (3 sigma)"));
    limitSeries->setPen(limits);
    auto* flagged = legendPoints(tr("Breaks a rule"), Qt::transparent, flaggedColour);
    // The order of this list is the order in the legend. A series can be attached to an axis once
    // both are in the chart, which is why the axes were added above and addSeries comes first
    // here.
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{
             legendPoints(tr("Positive"), positiveColour, positiveColour.darker(150)),
             legendPoints(tr("Negative"), negativeColour, negativeColour.darker(150)),
             legendPoints(tr("Not classified"), otherColour, otherColour.darker(150)), flagged,
             centreSeries, limitSeries}) {
        chart->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(axisY_);
    }
    // The layer asks for the ranges through this callback instead of keeping a copy, so it sees
    // the axes as they are when it asks.
    layer_ = new TrendLayer(chart, [this] { return visibleRanges(); });

    view_ = new TrendChartView(chart, this, [this] { resetZoom(); });
    auto* trendView = static_cast<TrendChartView*>(view_);
    trendView->pointAt = [this](QPointF at) { return layer_->pointAt(at, 6.0); };
    trendView->hovered = [this](int index, QPoint global) {
        if (index < 0) {
            QToolTip::hideText();
            return;
        }
        // The index counts points of the layer, which fill keeps in step with trend_->points, so
        // it can be passed on unchanged.
        QToolTip::showText(global, pointText(static_cast<std::size_t>(index)), view_);
    };
    trendView->clicked = [this](int index, bool shift) {
        if (!trend_ || index < 0) return;
        const std::size_t i = static_cast<std::size_t>(index);
        if (shift) {
            // The selection holds run numbers of the summary, not point indexes: the two can
            // differ, and a run number still fits after a change of column.
            toggleSelected(trend_->points[i].run);
        } else {
            openPoint(i);
        }
    };

    openSummaryBtn_ = new QPushButton(tr("&Open summary"), this);
    openSummaryBtn_->setObjectName(QStringLiteral("openSummaryBtn"));
    summaryLbl_ = new QLabel(this);
    summaryLbl_->setObjectName(QStringLiteral("summaryLbl"));
    columnBox_ = new QComboBox(this);
    columnBox_->setObjectName(QStringLiteral("columnBox"));
    columnBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    referenceBox_ = new QComboBox(this);
    referenceBox_->setObjectName(QStringLiteral("referenceBox"));
    // The items must stand in the order of the Reference enumerators, because the box index is
    // cast to Reference and back.
    referenceBox_->addItems({tr("All runs"), tr("The first runs"),
                             tr("Selected runs (Shift+click)"),
                             tr("The network's Positive training reports")});
    firstRunsBox_ = new QSpinBox(this);
    firstRunsBox_->setObjectName(QStringLiteral("firstRunsBox"));
    firstRunsBox_->setRange(2, 1'000'000);
    firstRunsBox_->setValue(firstRuns_);
    firstRunsBox_->setVisible(false);
    rulesLbl_ = new QLabel(this);
    rulesLbl_->setObjectName(QStringLiteral("rulesLbl"));
    rulesLbl_->setWordWrap(true);
    rulesLbl_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    rulesLbl_->setFixedWidth(260);
    rulesLbl_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    saveImageBtn_ = new QPushButton(tr("&Save image"), this);
    saveImageBtn_->setObjectName(QStringLiteral("saveImageBtn"));
    saveTableBtn_ = new QPushButton(tr("Save &table"), this);
    saveTableBtn_->setObjectName(QStringLiteral("saveTableBtn"));

    auto* top = new QHBoxLayout;
    top->addWidget(openSummaryBtn_);
    top->addWidget(summaryLbl_, 1);
    auto* columnLbl = new QLabel(tr("&Column:"), this);
    columnLbl->setBuddy(columnBox_);
    top->addWidget(columnLbl);
    top->addWidget(columnBox_);
    auto* referenceLbl = new QLabel(tr("&Reference:"), this);
    referenceLbl->setBuddy(referenceBox_);
    top->addWidget(referenceLbl);
    top->addWidget(referenceBox_);
    top->addWidget(firstRunsBox_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(view_, 1);
    middle->addWidget(rulesLbl_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tr("Hover a point for its file; click it to open "
                                    "the report; Shift+click selects runs."),
                                 this));
    bottom->addStretch(1);
    bottom->addWidget(saveImageBtn_);
    bottom->addWidget(saveTableBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(1100, 640);
    // Opens where and as large as it was last closed.
    rememberGeometry(this, QStringLiteral("trends"));

    // Connected after the boxes have been filled and given their start values, so that setting up
    // the window does not start a computation.
    connect(openSummaryBtn_, &QPushButton::clicked, this, &TrendChartWindow::openSummaryBtn_Click);
    connect(saveImageBtn_, &QPushButton::clicked, this, &TrendChartWindow::saveImageBtn_Click);
    connect(saveTableBtn_, &QPushButton::clicked, this, &TrendChartWindow::saveTableBtn_Click);
    // updating_ is set while the code itself changes the box. Without the test, clearing and
    // refilling it in openSummary would run a computation on the way.
    connect(columnBox_, &QComboBox::currentTextChanged, this, [this](const QString& column) {
        if (!updating_ && !column.isEmpty()) setColumn(column);
    });
    // activated is emitted for a choice by the user but not for setCurrentIndex, so setReference
    // can set the box without being called again.
    connect(referenceBox_, &QComboBox::activated, this, &TrendChartWindow::referenceBox_Changed);
    connect(firstRunsBox_, &QSpinBox::valueChanged, this, [this](int n) { setFirstRuns(n); });
    // The layer is not a chart series and has to be told to repaint when zooming or panning moves
    // an axis.
    connect(timeAxis_, &QDateTimeAxis::rangeChanged, this, [this] { layer_->update(); });
    connect(runAxis_, &QValueAxis::rangeChanged, this, [this] { layer_->update(); });
    connect(axisY_, &QValueAxis::rangeChanged, this, [this] { layer_->update(); });
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        layer_->areaChanged();
        layer_->update();
    });
    // Nothing can be saved yet; recompute enables the buttons according to its result.
    saveImageBtn_->setEnabled(false);
    saveTableBtn_->setEnabled(false);
}

// The chart can still be asked here, since the view is a child widget and goes later, in the
// QWidget destructor. An axis taken out with removeAxis belongs to this window and would leak
// otherwise.
TrendChartWindow::~TrendChartWindow() {
    // The axis that is not in the chart is not the chart's to delete.
    if (!chart()->axes().contains(runAxis_)) delete runAxis_;
    if (!chart()->axes().contains(timeAxis_)) delete timeAxis_;
}

QChart* TrendChartWindow::chart() const { return view_->chart(); }
QWidget* TrendChartWindow::chartView() const { return view_; }

QStringList TrendChartWindow::columns() const {
    QStringList out;
    for (const std::string& c : summary_.valueColumns()) out << text(c);
    return out;
}

// Reading and checking happen on a local table, so a TrendError leaves the summary shown so far
// untouched. The chosen reference and the network carry over to the new summary.
void TrendChartWindow::openSummary(const QString& path, const QString& reportsFolder) {
    trend::SummaryTable summary = trend::readSummary(path.toStdString());
    if (summary.valueColumns().empty()) {
        throw trend::TrendError(tr("'%1' has no column to draw: no sensor's results and no P score")
                                    .arg(path)
                                    .toStdString());
    }
    summary_ = std::move(summary);
    summaryPath_ = path;
    reportsFolder_ = reportsFolder;
    // The selected run numbers refer to the previous summary and would point at unrelated runs in
    // the new one.
    selected_.clear();
    summaryLbl_->setText(QDir::toNativeSeparators(path));
    setWindowTitle(tr("Trends - ") + QFileInfo(path).fileName());
    updating_ = true;
    columnBox_->clear();
    columnBox_->addItems(columns());
    // "P score" is preferred when the summary has it, otherwise the first column is taken. Index 0
    // exists because a summary without value columns was rejected above.
    const int score = columnBox_->findText(QStringLiteral("P score"));
    columnBox_->setCurrentIndex(score >= 0 ? score : 0);
    updating_ = false;
    recompute();
    resetZoom();
}

// When the call comes from the box, its text already equals the column and the box is left alone.
// recompute reads the column from the box, so the box must be set first.
void TrendChartWindow::setColumn(const QString& column) {
    if (columnBox_->currentText() != column) {
        updating_ = true;
        columnBox_->setCurrentText(column);
        updating_ = false;
    }
    recompute();
    resetZoom();
}

void TrendChartWindow::setReference(Reference reference) {
    reference_ = reference;
    referenceBox_->setCurrentIndex(static_cast<int>(reference));
    firstRunsBox_->setVisible(reference == Reference::First);
    recompute();
    resetZoom();
}

// For an n within the box's range, setValue emits valueChanged and comes back into this method;
// the box then holds n already, so the nesting ends there.
void TrendChartWindow::setFirstRuns(int n) {
    firstRuns_ = n;
    if (firstRunsBox_->value() != n) firstRunsBox_->setValue(n);
    if (reference_ != Reference::First) return;
    recompute();
    resetZoom();
}

// The path is kept even when another reference is in use, so that choosing the network later does
// not ask for a file.
void TrendChartWindow::setNetwork(const QString& weightsPath) {
    networkPath_ = weightsPath;
    if (reference_ != Reference::Network) return;
    recompute();
    resetZoom();
}

// A selection that serves as the reference changes the limits, so the trend is computed again;
// otherwise redrawing the marks is enough. The zoom is left alone in both cases, so that the user
// can go on picking points in the same view.
void TrendChartWindow::toggleSelected(std::size_t run) {
    if (!selected_.erase(run)) selected_.insert(run);
    if (reference_ == Reference::Selected) {
        recompute();
    } else {
        fill();
    }
}

void TrendChartWindow::referenceBox_Changed(int index) {
    const auto reference = static_cast<Reference>(index);
    if (reference == Reference::Network && networkPath_.isEmpty()) {
        const QString path = dialogs_.openFile(this, networkFilter());
        if (path.isEmpty()) {
            // The user has already switched the box to the network entry; a cancelled dialog puts
            // it back to the reference still in use.
            referenceBox_->setCurrentIndex(static_cast<int>(reference_));
            return;
        }
        networkPath_ = path;
    }
    setReference(reference);
}

// Computes trend_ from the summary, the column in the box and the chosen reference, then redraws.
// It does not touch the axis ranges; callers that want them fitted call resetZoom afterwards.
void TrendChartWindow::recompute() {
    message_.clear();
    const std::string column = columnBox_->currentText().toStdString();
    if (summary_.columns.empty() || column.empty()) return;
    trend::TrendReference reference;
    using Kind = trend::TrendReference::Kind;
    try {
        switch (reference_) {
            // The default reference stays as it is, the same one that the fallback below passes as
            // {}.
            case Reference::All:
                break;
            case Reference::First:
                reference.kind = Kind::First;
                reference.first = static_cast<std::size_t>(firstRuns_);
                reference.description = "the first " + std::to_string(firstRuns_) + " runs";
                break;
            case Reference::Selected:
                reference.kind = Kind::Runs;
                reference.runs.assign(selected_.begin(), selected_.end());
                reference.description = "the selected runs";
                break;
            case Reference::Network:
                reference = trend::networkReference(networkPath_.toStdString());
                break;
        }
        trend_ = trend::computeTrend(summary_, column, reference);
    } catch (const trend::TrendError& e) {
        // Set before the second attempt and kept even if that succeeds: it marks the limits in
        // trend_ as belonging to another reference than the one asked for, so fill, rulesText and
        // pointText leave them out.
        message_ = coreText(e.what());
        // The points are still drawn (so that runs can be selected), without limits or flags.
        try {
            trend_ = trend::computeTrend(summary_, column, {});
        } catch (const trend::TrendError&) {
            trend_.reset();
        }
    }
    // The table is withheld when there is a message, because its trend comes from the fallback
    // reference. The image shows the points without limits and may still be saved.
    saveTableBtn_->setEnabled(trend_.has_value() && message_.isEmpty());
    saveImageBtn_->setEnabled(trend_.has_value());
    fill();
}

// Rebuilds the layer from trend_, message_ and selected_. Point i of the layer must remain point i
// of trend_->points, since hovering and clicking look up the run by that index.
void TrendChartWindow::fill() {
    layer_->points.clear();
    rulesLbl_->setText(rulesText());
    if (!trend_) {
        // Nothing to draw in this column (fewer than two values): neither the last column's
        // limits nor its name stay on the chart.
        layer_->showLimits = false;
        axisY_->setTitleText(columnBox_->currentText());
        layer_->update();
        return;
    }
    const bool limits = message_.isEmpty();
    const bool byTime = trend_->timeOrdered;
    QAbstractAxis* wanted = byTime ? static_cast<QAbstractAxis*>(timeAxis_) : runAxis_;
    QAbstractAxis* other = byTime ? static_cast<QAbstractAxis*>(runAxis_) : timeAxis_;
    if (!chart()->axes(Qt::Horizontal).contains(wanted)) {
        // removeAxis detaches the old axis from the series and hands it back to this window. The
        // new one must be in the chart before the series can be attached, and without the
        // attachment zooming would not move it.
        chart()->removeAxis(other);
        chart()->addAxis(wanted, Qt::AlignBottom);
        for (QAbstractSeries* series : chart()->series()) series->attachAxis(wanted);
    }
    axisY_->setTitleText(text(trend_->column));
    layer_->showLimits = limits;
    layer_->centre = trend_->limits.centre;
    layer_->lower = trend_->limits.lower;
    layer_->upper = trend_->limits.upper;
    layer_->points.reserve(trend_->points.size());
    for (std::size_t i = 0; i < trend_->points.size(); ++i) {
        const trend::TrendPoint& p = trend_->points[i];
        TrendLayer::Point point;
        // The time axis counts in milliseconds, so 10 s become 10000. seconds can be read without
        // a test because timeOrdered is relied on to mean that the points have one. Without times
        // the first point stands at 1, the second at 2.
        point.x = byTime ? *p.seconds * 1000.0 : static_cast<double>(i + 1);
        point.y = p.value;
        point.colour = verdictColour(p.verdict);
        point.flagged = limits && p.flags != 0;
        point.selected = selected_.count(p.run) > 0;
        layer_->points.push_back(point);
    }
    layer_->update();
}

// The message replaces the limits and rule counts, while the notes on left-out runs and on the
// order are added in either case.
QString TrendChartWindow::rulesText() const {
    if (summary_.columns.empty()) return tr("Open a summary (summary.xlsx) to draw.");
    QStringList lines;
    if (!message_.isEmpty()) {
        lines << tr("No limits: %1.").arg(message_);
    } else if (trend_) {
        const trend::ControlLimits& l = trend_->limits;
        const auto number = [](double v) { return QString::number(v, 'g', 6); };
        lines << tr("Centre %1\nLimits %2 to %3\nSigma %4, from %5 reference runs")
                     .arg(number(l.centre), number(l.lower), number(l.upper), number(l.sigma))
                     .arg(l.count);
        for (const trend::RunRule rule : trend::kAllRules) {
            // flags is a bit set, so a point that breaks two rules is counted under both, and the
            // counts can add up to more than the number of flagged points.
            const auto n =
                std::count_if(trend_->points.begin(), trend_->points.end(),
                              [rule](const trend::TrendPoint& p) { return (p.flags & rule) != 0; });
            if (n > 0)
                lines << QStringLiteral("%1: %2")
                             .arg(coreText(std::string(trend::ruleName(rule))))
                             .arg(n);
        }
        if (trend_->flagged() == 0) lines << tr("No point breaks a rule.");
    }
    if (trend_ && trend_->withoutValue > 0) {
        lines << tr("%1 run(s) without a value left out.").arg(trend_->withoutValue);
    }
    if (trend_ && !trend_->timeOrdered) {
        lines << tr(
            "Some runs have no date-time that reads: the runs are drawn in "
            "the summary's order.");
    }
    return lines.join(QStringLiteral("\n\n"));
}

// Gives the visible part in axis units, not pixels: milliseconds since the epoch or run numbers
// across, column values upwards. The rectangle's top is therefore the lowest value.
QRectF TrendChartWindow::visibleRanges() const {
    double x0 = 0, x1 = 1;
    if (chart()->axes(Qt::Horizontal).contains(timeAxis_)) {
        x0 = static_cast<double>(timeAxis_->min().toMSecsSinceEpoch());
        x1 = static_cast<double>(timeAxis_->max().toMSecsSinceEpoch());
    } else {
        x0 = runAxis_->min();
        x1 = runAxis_->max();
    }
    return {x0, axisY_->min(), x1 - x0, axisY_->max() - axisY_->min()};
}

void TrendChartWindow::resetZoom() {
    // Must come before the setRange calls, because zoomReset also drops ranges set since the first
    // zoom.
    chart()->zoomReset();
    // Starts with the ends reversed, so the first point replaces all four. With no points x0 stays
    // above x1, and the test below falls back to 0 to 1 on both axes.
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const TrendLayer::Point& p : layer_->points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The limits can lie outside the data and are taken into the range, so that their lines are
    // visible after a reset.
    if (layer_->showLimits) {
        y0 = std::min(y0, layer_->lower);
        y1 = std::max(y1, layer_->upper);
    }
    if (!(x0 <= x1)) x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    const bool byTime = chart()->axes(Qt::Horizontal).contains(timeAxis_);
    // Runs 1 to 11 get a margin of 0.2 and an axis from 0.8 to 11.2. A single position has no
    // width to take a share of and gets an hour on either side, or one run.
    const double xPad = x1 > x0 ? (x1 - x0) * 0.02 : byTime ? 3'600'000.0 : 1.0;
    // If the values and limits coincide at 5, the margin is 0.5 and the axis runs from 4.5 to 5.5;
    // at 0 a tenth would give an empty range, so 1 is used.
    const double yPad = y1 > y0 ? (y1 - y0) * 0.05 : (y0 == 0 ? 1.0 : std::abs(y0) * 0.1);
    if (byTime) {
        timeAxis_->setRange(
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x0 - xPad), QTimeZone::utc()),
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x1 + xPad), QTimeZone::utc()));
    } else {
        runAxis_->setRange(x0 - xPad, x1 + xPad);
    }
    axisY_->setRange(y0 - yPad, y1 + yPad);
    layer_->update();
}

QString TrendChartWindow::pointText(std::size_t index) const {
    if (!trend_ || index >= trend_->points.size()) return {};
    const trend::TrendPoint& p = trend_->points[index];
    QString tip = QDir::toNativeSeparators(text(p.file));
    tip += tr("\nDate-time: ") + text(p.dateTime);
    tip += QStringLiteral("\n") + text(trend_->column) + QStringLiteral(": ") + text(p.valueText);
    if (!p.verdict.empty()) tip += tr("\nVerdict: ") + text(p.verdict);
    if (message_.isEmpty() && p.flags != 0) {
        tip += tr("\nBreaks: ") + coreText(trend::flagText(p.flags));
    }
    return tip;
}

// Looks in the known reports folder, then beside the summary, and asks the user if neither has the
// file. An empty result means that there is no such point, the user cancelled, or the chosen
// folder lacks the report.
QString TrendChartWindow::reportPath(std::size_t index) {
    if (!trend_ || index >= trend_->points.size()) return {};
    const QString file = text(trend_->points[index].file);
    const auto found = [&](const QString& folder) -> QString {
        // An empty folder has to be skipped, since QDir would take it for the current directory.
        if (folder.isEmpty()) return {};
        const QString path = QDir(folder).filePath(file);
        return QFileInfo(path).isFile() ? path : QString();
    };
    for (const QString& folder : {reportsFolder_, QFileInfo(summaryPath_).absolutePath()}) {
        if (const QString path = found(folder); !path.isEmpty()) return path;
    }
    dialogs_.message(this,
                     tr("The report \"%1\" is not beside the summary. Choose the "
                        "folder with the reports.")
                         .arg(QDir::toNativeSeparators(file)),
                     tr("Trends"), Dialogs::Icon::Information);
    const QString folder = dialogs_.chooseFolder(this);
    if (folder.isEmpty()) return {};
    if (const QString path = found(folder); !path.isEmpty()) {
        // The folder is remembered after the report was found in it, so a wrong choice does not
        // replace the previous folder, and a right one spares the question for its other reports.
        reportsFolder_ = folder;
        return path;
    }
    dialogs_.error(this,
                   tr("The report \"%1\" is not in \"%2\".")
                       .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(folder)));
    return {};
}

// The window does not open the report itself; it emits the path for whoever is connected. An empty
// path has already been dealt with in reportPath.
void TrendChartWindow::openPoint(std::size_t index) {
    const QString path = reportPath(index);
    if (!path.isEmpty()) emit reportRequested(path);
}

// The ending .svg in any case gives a vector file; any other name gets PNG data, whatever its
// ending.
bool TrendChartWindow::saveImage(const QString& path, QString* error) {
    bool ok = false;
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(view_->size());
        // The view box has the size of the view, so one drawing unit corresponds to one pixel on
        // screen.
        svg.setViewBox(QRect(QPoint(0, 0), view_->size()));
        svg.setTitle(windowTitle());
        QPainter painter;
        if (painter.begin(&svg)) {
            view_->render(&painter);
            // The drawing is finished by end(), so the file size can be checked after it but not
            // before.
            ok = painter.end() && QFileInfo(path).size() > 0;
        }
    } else {
        const QPixmap image = view_->grab();
        ok = !image.isNull() && image.save(path, "PNG");
    }
    if (!ok && error) {
        *error = tr("The image could not be written to '%1'.").arg(QDir::toNativeSeparators(path));
    }
    return ok;
}

// Does nothing without a trend, leaving no file behind. A name ending in .xlsx gives a workbook,
// any other a CSV file; export failures are left to the caller.
void TrendChartWindow::saveTable(const QString& path) const {
    if (!trend_) return;
    const DataTable table = trend::trendTable(*trend_);
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        ExcelWrapper::SaveDataTable(table, path.toStdString(), "Trend");
    } else {
        SaveCsv(table, path.toStdString());
    }
}

void TrendChartWindow::openSummaryBtn_Click() {
    const QString path = dialogs_.openFile(this, summaryFilter());
    if (path.isEmpty()) return;
    try {
        // Passes the current reports folder on, so a folder chosen for one summary is searched
        // first for the next one too.
        openSummary(path, reportsFolder_);
    } catch (const trend::TrendError& e) {
        dialogs_.error(this, coreText(e.what()));
    }
}

void TrendChartWindow::saveImageBtn_Click() {
    const QString path = dialogs_.saveFile(this, imageFilter());
    if (path.isEmpty()) return;
    QString error;
    if (!saveImage(path, &error)) dialogs_.error(this, error);
}

void TrendChartWindow::saveTableBtn_Click() {
    const QString path = dialogs_.saveFile(this, tableFilter());
    if (path.isEmpty()) return;
    try {
        saveTable(path);
    } catch (const ExportError& e) {
        dialogs_.error(this, coreText(e.what()));
    }
}

}  // namespace orvane::ui
