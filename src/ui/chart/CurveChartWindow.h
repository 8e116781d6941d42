#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "plot/CurveSet.h"
#include "plot/Overlay.h"
#include "ui/Dialogs.h"

class QChart;
class QCheckBox;
class QLegendMarker;
class QLineSeries;
class QPushButton;
class QValueAxis;

namespace orvane::ui {

class CurveChartView;
class CurveLayer;
class PhaseBandItems;

// Window with one line per curve over time in seconds, phase bands behind the curves, a legend
// whose markers hide and show a curve, zoom (mouse wheel, rubber band; double click resets),
// panning (right or middle button drag, arrow keys) and a "Save image" button writing PNG.
// "Add report" (or dropping report files on the window) draws the same sensors of other reports
// over the first, one colour per report, on the first one's time grid; "Difference to the
// reference" then shows each added report's curves minus the first one's at the same time.
// Curves are decimated to the pixels of the plot area and decimated again whenever the visible
// time range or the plot width changes.
class CurveChartWindow : public QWidget {
    Q_OBJECT

  public:
    // The filter of the "Save image" file dialog.
    static QString imageFilter() { return tr("PNG image (*.png)|*.png"); }

    explicit CurveChartWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~CurveChartWindow() override;

    // Replaces what the window shows (the reference, without added reports) and resets the zoom
    // to the whole record.
    void setCurves(plot::CurveSet curves);

    // Draws the same sensors of the report at `path` over the reference. False, after an error
    // message, when it cannot be read, lacks the sensors, or the reference shows normalised
    // readings.
    bool addReport(const QString& path);
    // Shows the added reports' curves minus the reference's (needs an added report).
    void setDifference(bool difference);
    // The reference's readings are normalised: reports cannot be added.
    void setReadingsNormalised(bool normalised) { normalised_ = normalised; }
    // The reference first, then each added report.
    const std::vector<plot::OverlayMember>& members() const { return members_; }
    QPushButton* addReportButton() const { return addReportBtn_; }
    QCheckBox* differenceBox() const { return differenceBox_; }

    // Writes the chart as it is shown as a PNG file. On failure returns false and, when `error`
    // is given, sets it to a message for the user.
    bool saveImage(const QString& path, QString* error = nullptr);

    // Shows the whole record again: all data points, the values of the shown curves.
    void resetZoom();

    // Shows or hides curve `index` (as clicking its legend marker does).
    void setCurveVisible(int index, bool visible);

    // For tests and the screenshot program.
    QChart* chart() const;
    QWidget* chartView() const;
    QPushButton* saveImageButton() const { return saveImageBtn_; }
    // One line series per curve, in curve order, for the legend; they hold no points.
    const std::vector<QLineSeries*>& curveSeries() const { return series_; }
    // The tooltip of curve i's legend entry (the sensor of the report it shows), or empty.
    QString legendToolTip(std::size_t i) const;
    // The points drawn for curve `index` (seconds, value): its decimated visible range.
    QList<QPointF> drawnPoints(int index) const;
    QStringList curveNames() const;
    QStringList visibleCurveNames() const;
    struct BandView {
        QString name;
        double startSeconds;
        double endSeconds;
    };
    std::vector<BandView> bands() const;
    QValueAxis* timeAxis() const { return axisX_; }
    QValueAxis* valueAxis() const { return axisY_; }

    // Renders `curves` as the window shows them into a PNG file whose size is that of the chart
    // (the window itself is never put on the screen). Needs a QApplication.
    static bool renderChart(plot::CurveSet curves, const QString& path, int width = 1000,
                            int height = 600, QString* error = nullptr);
    // Renders the chart of the built-in example report (plot::exampleReport: eight sensors over
    // the six phases) into a PNG file of the given size. Needs a QApplication.
    static bool renderExampleChart(const QString& path, int width = 1000, int height = 600,
                                   QString* error = nullptr);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void saveImageBtn_Click();
    void addReportBtn_Click();
    // Draws `curves` (the reference alone, or an overlay) and resets the zoom.
    void showCurves(plot::CurveSet curves);
    void showMembers();
    void legendMarker_Clicked();
    void redecimate();
    void decimateSeries(std::size_t index);
    void updateTicks(QValueAxis* axis);
    void fitValueAxis();
    double fullTimeEnd() const;

    Dialogs& dialogs_;
    plot::CurveSet curves_;
    CurveChartView* view_ = nullptr;
    QPushButton* saveImageBtn_ = nullptr;
    QPushButton* addReportBtn_ = nullptr;
    QCheckBox* differenceBox_ = nullptr;
    std::vector<plot::OverlayMember> members_;
    bool difference_ = false;
    bool normalised_ = false;
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    std::vector<QLineSeries*> series_;
    QHash<const QLegendMarker*, QString> legendToolTips_;
    std::vector<std::pair<double, double>> ranges_;  // finite min and max of each curve
    std::vector<plot::MinMaxIndex> indexes_;         // over curves_.series, one per curve
    PhaseBandItems* bandItems_ = nullptr;
    CurveLayer* curveLayer_ = nullptr;  // a child of the chart
    bool updating_ = false;
};

}  // namespace orvane::ui
