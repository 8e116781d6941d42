#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <set>

#include "trend/SummaryTrend.h"
#include "ui/Dialogs.h"

class QChart;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QPushButton;
class QSpinBox;
class QValueAxis;

namespace orvane::ui {

class CurveChartView;
class TrendLayer;

// The "Trends" window: one column of a folder's summary (a feature of a sensor or the P score)
// over the runs' date-times, the points in the verdict colours, the centre line and the limits
// at 3 sigma from a reference set of runs, the points that break a run rule ringed, and the
// rules broken named beside the chart. Hovering a point shows its file; clicking it asks for the
// report to be opened (reportRequested); Shift+click adds a run to the selected runs or takes it
// out, which the reference "Selected runs" uses. Zoom and pan as in the curve chart. "Save image"
// writes PNG or SVG, "Save table" the points with their limits and flags as CSV or a workbook.
class TrendChartWindow : public QWidget {
    Q_OBJECT

  public:
    static QString summaryFilter() {
        return tr("Summary (*.xlsx *.csv)|*.xlsx;*.csv|Any file (*.*)|*.*");
    }
    static QString imageFilter() { return tr("PNG image (*.png)|*.png|SVG image (*.svg)|*.svg"); }
    static QString tableFilter() {
        return tr("Comma-separated values (*.csv)|*.csv|Excel 2007 sheet (*.xlsx)|*.xlsx");
    }
    static QString networkFilter() { return tr("NN dataset (*.nn)|*.nn"); }

    // The choices of the reference box, in its order.
    enum class Reference { All, First, Selected, Network };

    explicit TrendChartWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TrendChartWindow() override;

    // Reads the summary and shows its first column for a trend (the P score when it has one).
    // `reportsFolder`: where the reports are when they are not beside the summary (the batch
    // run's input folder); may be empty. Throws trend::TrendError.
    void openSummary(const QString& path, const QString& reportsFolder = {});

    // Chooses what is drawn; each redraws.
    void setColumn(const QString& column);
    void setReference(Reference reference);
    void setFirstRuns(int n);
    void setNetwork(const QString& weightsPath);
    void toggleSelected(std::size_t run);  // a row of the summary

    // The trend drawn, when the reference holds enough runs.
    const std::optional<trend::Trend>& trend() const { return trend_; }
    // The message beside the chart: the limits and the rules broken, or why there are none.
    QString rulesText() const;
    QStringList columns() const;

    // The text shown when the pointer rests on point `index` (in time order).
    QString pointText(std::size_t index) const;
    // The report of point `index`: beside the summary, else in the reports folder; asks for
    // the folder when it is in neither. Empty when it cannot be found (after a message).
    QString reportPath(std::size_t index);
    // What a click on point `index` does: emits reportRequested with its report.
    void openPoint(std::size_t index);

    bool saveImage(const QString& path, QString* error = nullptr);
    // Writes the table (File, Date-time, Value, Centre, Lower limit, Upper limit, Flag), .csv or
    // .xlsx by the extension; throws ExportError.
    void saveTable(const QString& path) const;
    void resetZoom();

    // For tests and the benchmark.
    QChart* chart() const;
    QWidget* chartView() const;
    TrendLayer* layer() const { return layer_; }
    QComboBox* columnBox() const { return columnBox_; }
    QComboBox* referenceBox() const { return referenceBox_; }
    QPushButton* saveImageButton() const { return saveImageBtn_; }
    QPushButton* saveTableButton() const { return saveTableBtn_; }

  signals:
    void reportRequested(const QString& path);

  private:
    void openSummaryBtn_Click();
    void saveImageBtn_Click();
    void saveTableBtn_Click();
    void referenceBox_Changed(int index);
    void recompute();
    void fill();
    QRectF visibleRanges() const;

    Dialogs& dialogs_;
    QString summaryPath_;
    QString reportsFolder_;
    QString networkPath_;
    trend::SummaryTable summary_;
    std::optional<trend::Trend> trend_;
    QString message_;  // why there are no limits
    std::set<std::size_t> selected_;
    Reference reference_ = Reference::All;
    int firstRuns_ = 20;
    bool updating_ = false;

    CurveChartView* view_ = nullptr;
    TrendLayer* layer_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QDateTimeAxis* timeAxis_ = nullptr;
    QValueAxis* runAxis_ = nullptr;  // when some run's date-time does not read
    QLabel* summaryLbl_ = nullptr;
    QLabel* rulesLbl_ = nullptr;
    QComboBox* columnBox_ = nullptr;
    QComboBox* referenceBox_ = nullptr;
    QSpinBox* firstRunsBox_ = nullptr;
    QPushButton* openSummaryBtn_ = nullptr;
    QPushButton* saveImageBtn_ = nullptr;
    QPushButton* saveTableBtn_ = nullptr;
};

}  // namespace orvane::ui
