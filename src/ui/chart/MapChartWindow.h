#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

#include "map/ReportMap.h"
#include "ui/Dialogs.h"

class QChart;
class QPushButton;
class QScatterSeries;
class QValueAxis;

namespace orvane::ui {

class CurveChartView;

// What the map window shows: the map, and for each of its reports the file and the class; the
// opened report, when it is one of them, is drawn with a marker of its own.
struct MapView {
    ReportMap map;
    std::vector<std::string> files;  // full paths; the hover text is the file name
    std::vector<MapClass> classes;
    int opened = -1;  // index of the opened report, or -1
};

// Window with the reports on their first two principal components: Positive and Negative in the
// verdict colours, unlabelled reports in grey and the opened report as a larger square. The axis
// titles give each component's share of the variance; hovering a point shows its file name.
// Zoom as in the curve chart (mouse wheel, rubber band, double click resets; panning with the
// right or middle button and the arrow keys). "Save image" writes PNG, "Save table" the scores as
// a workbook.
class MapChartWindow : public QWidget {
    Q_OBJECT

  public:
    static QString imageFilter() { return tr("PNG image (*.png)|*.png"); }
    static QString tableFilter() { return tr("Excel 2007 sheet (*.xlsx)|*.xlsx"); }

    explicit MapChartWindow(Dialogs& dialogs, QWidget* parent = nullptr);

    // Replaces what the window shows and fits the axes to all points.
    void setMap(MapView view);
    const MapView& mapView() const { return view_; }

    // Writes the chart as shown as a PNG file; false with a message in `error` on failure.
    bool saveImage(const QString& path, QString* error = nullptr);
    // Writes the scores table (File, Class, PC1, PC2, PC3) as a workbook; throws ExportError,
    // also for a path that names one of the reports on the map.
    void saveTable(const QString& path) const;

    // Fits both axes to all points again.
    void resetZoom();

    // The text shown when the pointer rests on point `index` of `series`.
    QString pointText(const QScatterSeries* series, int index) const;

    // For tests and the screenshot program.
    QChart* chart() const;
    QWidget* chartView() const;
    QPushButton* saveImageButton() const { return saveImageBtn_; }
    QPushButton* saveTableButton() const { return saveTableBtn_; }
    // The series of Positive, Negative, unlabelled and the opened report, in that order.
    std::vector<QScatterSeries*> pointSeries() const;
    QValueAxis* xAxis() const { return axisX_; }
    QValueAxis* yAxis() const { return axisY_; }

    // Renders the map as the window shows it into a PNG file of the given chart size.
    static bool renderMap(MapView view, const QString& path, int width = 900, int height = 620,
                          QString* error = nullptr);

  private:
    // "<opened report>.map.png" and so on, for the save dialogs.
    QString suggestedName(const QString& suffix) const;
    void saveImageBtn_Click();
    void saveTableBtn_Click();
    void point_Hovered(QScatterSeries* series, const QPointF& point, bool state);

    Dialogs& dialogs_;
    bool roundingTicks_ = false;  // the axes' ranges are being rounded
    MapView view_;
    CurveChartView* chartView_ = nullptr;
    QPushButton* saveImageBtn_ = nullptr;
    QPushButton* saveTableBtn_ = nullptr;
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QScatterSeries* positive_ = nullptr;
    QScatterSeries* negative_ = nullptr;
    QScatterSeries* unlabelled_ = nullptr;
    QScatterSeries* opened_ = nullptr;
    // For each series, the report index of each of its points.
    std::vector<std::vector<std::size_t>> reportsOf_;
};

}  // namespace orvane::ui
