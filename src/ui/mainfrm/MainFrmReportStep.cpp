// MainFrm: opening a report and the report view page ("View report results").

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "analysis/SensorValues.h"
#include "batch/BatchJob.h"
#include "export/ExcelWrapper.h"
#include "io/FileIdentity.h"
#include "nn/ModelCard.h"
#include "nn/ReportNetwork.h"
#include "plot/CurveSet.h"
#include "report/CodePages.h"
#include "report/ReportContent.h"
#include "ui/Application.h"
#include "ui/CoreText.h"
#include "ui/DataTableModel.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/ReportCodePageSetting.h"
#include "ui/WindowText.h"
#include "ui/WorkbookCompressionSetting.h"
#include "ui/chart/CurveChartWindow.h"

namespace orvane::ui {

namespace {

// Reads a measurement report the user picks and shows its sensors, header values and sensor table.
// openReportFile tests the file in a first read, and only then replaces the current path and
// refills the tick list; analyzeReport then reads the file again into report and builds the table
// from the ticked sensors. The tick list has to be filled before analyzeReport runs, since
// GetEnabledSensorList takes the selection from it. shownRecord_, shownNormalized_ and
// shownSensors_ keep what the table was built from, so the chart and the saved workbook describe
// the same data as the grid.
QString noSensorValuesText() {
    return QCoreApplication::translate("orvane::ui::MainFrm",
                                       "Opened report doesn't contains a sensor values");
}

// A reader's error as a message box tells it: the file's name first, then the reader's words.
QString readerErrorText(const QString& path, std::exception_ptr error) {
    return QFileInfo(path).fileName() + QStringLiteral(": ") + errorDescription(error);
}

}  // namespace

void MainFrm::openReportBtn_Click() {
    const QString path = dialogs_.openFile(this, reportFilter());
    if (path.isEmpty()) return;
    openReportFile(path);
}

void MainFrm::reportCodePageBox_SelectedIndexChanged() {
    const QString name = reportCodePageBox->currentText();
    // The new code pages are applied before the file is opened again, so that its texts are shown
    // with them. Going through openReportFile also resets the ticks and clears the computed
    // results.
    applyCodePages(chooseCodePages(environmentCodeset(), name.toStdString()));
    rememberReportCodePage(name);
    if (!reportFilePath.isEmpty()) openReportFile(reportFilePath);
}

void MainFrm::workbookCompressionBox_SelectedIndexChanged() {
    rememberWorkbookCompression(workbookCompressionBox->currentIndex() == 1 ? Compression::Small
                                                                            : Compression::Fast);
}

void MainFrm::openReportFile(const QString& path) {
    // A file that fails this first read, or holds nothing of a report, changes nothing: the
    // report opened before stays current.
    ReportRead read;
    try {
        // Its results are computed for every sensor: the bound that convert keeps applies.
        ReportLimits limits;
        limits.boundResults = true;
        read = readReport(nativePath(path), limits);
    } catch (const std::exception&) {
        dialogs_.error(this, readerErrorText(path, std::current_exception()));
        return;
    }
    std::unique_ptr<measurements_t> record = std::move(read.record);
    if (holdsNoReport(*record)) {
        dialogs_.error(this, QFileInfo(path).fileName() + QStringLiteral(": ") +
                                 noSensorValuesText() +
                                 tr("\nThe file '%1' holds neither a report header "
                                    "nor data points; it was not opened.")
                                     .arg(path));
        return;
    }
    clearComputedPages();
    rememberRecentReport(path);
    QStringList warnings;
    for (const std::string& warning : read.warnings) warnings << coreText(warning);
    reportWarningLbl->setText(warnings.join(QLatin1Char('\n')));
    reportWarningLbl->setVisible(!warnings.isEmpty());
    reportFileLbl->setFullText(path);
    // analyzeReport takes no argument and reads whatever reportFilePath names, so the path is set
    // before the call at the end.
    reportFilePath = path;
    updateWindowTitle();
    nextBtn->setEnabled(true);

    SensorSelectListBox->clear();
    // The first row decides the sensor count. A report with a header but no data points gives 0
    // and leaves the list empty.
    const std::size_t sensors =
        record->tbl_rows.empty() ? 0 : record->tbl_rows.front().readings.size();
    // Only the count is needed from here on. Freeing the record now keeps it from taking memory
    // beside the report and the copy that analyzeReport makes.
    record.reset();
    for (std::size_t i = 0; i < sensors; ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(sensorColumnName(i)));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       Qt::ItemNeverHasChildren);
        // The state is set before the item joins the list, so the list sends no itemChanged signal
        // for it.
        item->setCheckState(Qt::Checked);
        SensorSelectListBox->addItem(item);
    }
    tickNetworkSensors();
    analyzeReport();
}

void MainFrm::tickNetworkSensors() {
    const int entries = SensorSelectListBox->count();
    // The card's sensors are in ascending order: back() is the highest one, and the binary search
    // below relies on it. With sensors 0, 2 and 5 and a list of 8 entries, exactly these three end
    // up ticked; with 4 entries, 5 < 4 fails, the ticks stay as they are and only the note
    // changes.
    if (NN && NNCard_ && !NNCard_->sensors.empty() && NNCard_->sensors.back() < entries) {
        const std::vector<std::int32_t>& sensors = NNCard_->sensors;
        // Without the blocker each changed tick would send its own itemChanged signal. The sensor
        // table is not rebuilt here: a caller that needs it to follow runs analyzeReport
        // afterwards, as openReportFile does.
        const QSignalBlocker quiet(SensorSelectListBox);
        for (int i = 0; i < entries; ++i) {
            const bool used = std::binary_search(sensors.begin(), sensors.end(), i);
            SensorSelectListBox->item(i)->setCheckState(used ? Qt::Checked : Qt::Unchecked);
        }
    }
    updateSensorNote();
}

// Works from the list alone, unlike GetEnabledSensorList. openReportFile needs that: it updates
// the note when the list is already the new file's but report still holds the one before. The
// indices come out ascending, so updateSensorNote can compare them with the card's list by ==.
std::vector<std::int32_t> MainFrm::tickedSensors() const {
    std::vector<std::int32_t> ticked;
    for (int i = 0; i < SensorSelectListBox->count(); ++i) {
        if (SensorSelectListBox->item(i)->checkState() == Qt::Checked) ticked.push_back(i);
    }
    return ticked;
}

void MainFrm::updateSensorNote() {
    const int entries = SensorSelectListBox->count();
    if (!NN || !NNCard_ || NNCard_->sensors.empty() || entries == 0) {
        SensorSelectNoteLbl->clear();
        SensorSelectNoteLbl->hide();
        return;
    }
    const std::vector<std::int32_t>& sensors = NNCard_->sensors;
    const QString names = QString::fromStdString(sensorListText(sensors));
    const std::vector<std::int32_t> ticked = tickedSensors();
    // Tested before the ticks, because no choice of ticks helps when the report lacks a sensor: a
    // network trained with 0, 2 and 5 cannot be served by 4 entries, which end at sensor 3.
    if (sensors.back() >= entries) {
        SensorSelectNoteLbl->setText(
            tr("The network was trained with sensors %1; this report has %2 sensors.")
                .arg(names)
                .arg(entries));
    } else if (ticked == sensors) {
        SensorSelectNoteLbl->setText(
            tr("Sensors %1 are ticked: the network was trained with them.").arg(names));
    } else if (ticked.empty()) {
        SensorSelectNoteLbl->setText(
            tr("The network was trained with sensors %1, but no sensor is ticked: tick its "
               "sensors again to classify with it.")
                .arg(names));
    } else {
        SensorSelectNoteLbl->setText(
            tr("The network was trained with sensors %1, but sensors %2 are ticked: tick its "
               "sensors again to classify with it.")
                .arg(names, QString::fromStdString(sensorListText(ticked))));
    }
    SensorSelectNoteLbl->show();
}

std::vector<std::int32_t> MainFrm::GetEnabledSensorList() const {
    std::vector<std::int32_t> list;
    if (!report || report->tbl_rows.empty() || SensorSelectListBox->count() == 0) return list;
    const std::size_t sensors = report->tbl_rows.front().readings.size();
    const auto entries = static_cast<std::size_t>(SensorSelectListBox->count());
    // The file is read anew by analyzeReport and may have grown since the list was filled. With 8
    // entries and 10 sensors, item(8) would be null, so this stops before the loop; analyzeReport
    // turns the exception into a message.
    if (sensors > entries) {
        throw std::out_of_range("the sensor list has " + std::to_string(entries) +
                                " entries, but the report now has " + std::to_string(sensors) +
                                " sensors; open the report again to update the list");
    }
    // The loop ends at the report's own count. If the report now has 6 sensors and the list 8
    // entries, ticks on entries 6 and 7 are ignored.
    for (std::size_t i = 0; i < sensors; ++i) {
        if (SensorSelectListBox->item(static_cast<int>(i))->checkState() == Qt::Checked) {
            list.push_back(static_cast<std::int32_t>(i));
        }
    }
    return list;
}

void MainFrm::fillHeaderLabels(const measurements_t& r) {
    const auto integer = [](std::int32_t v) { return QString::number(v); };
    reportTSLbl->setText(displayText(r.date) + QLatin1Char(' ') + displayText(r.time));
    reportNameLbl->setText(displayText(r.experiment_name));
    reportBaseLineValLbl->setText(integer(r.baseline));
    reportAbsorbValLbl->setText(integer(r.absorb));
    reportPauseValLbl->setText(integer(r.pause));
    reportDesorbValLbl->setText(integer(r.desorb));
    reportFlushValLbl->setText(integer(r.flush));
    reportWaitValLbl->setText(integer(r.wait));
    reportTotalProfileTimeValLbl->setText(integer(r.total_profile_time) + tr(" sec"));
    reportDataPointPerSecValLbl->setText(integer(r.points_per_second) + tr(" p/s"));
    reportTotalPointsCountValLbl->setText(integer(r.points_stored) + tr(" p"));
}

void MainFrm::analyzeReport() {
    if (reportFilePath.isEmpty()) return;
    ShowCurvesBtn->setEnabled(false);
    // What the chart draws is dropped before anything can fail, so an early return or an exception
    // leaves no curves of an older table behind the disabled button.
    shownRecord_.reset();
    shownNormalized_.reset();
    try {
        // While the file is read, and when reading fails, the window holds no report.
        report.reset();
        ReportLimits limits;
        limits.boundResults = true;
        report = openReportWithin(nativePath(reportFilePath), limits);
        {
            // The change ends with this block, before a message box below can open and let the
            // grid repaint.
            DataTableModel::Change change(*sensorValueModel_);
            SensorValueDT.clearRows();
            SensorValueDT.clearColumns();
        }
        fillHeaderLabels(*report);
        if (report->tbl_rows.empty()) {
            dialogs_.error(this, noSensorValuesText());
            return;
        }

        // Only the copy is cut down to the ticked sensors. report keeps all of them, because the
        // results are calculated from it and GetEnabledSensorList matches its count against the
        // list. With sensors 1 and 4 ticked out of 8, a row of the copy holds two readings, and
        // column Sensor-1 shows sensor 4.
        auto copy = std::make_unique<measurements_t>(*report);
        const std::vector<std::int32_t> ticked = GetEnabledSensorList();
        copy->apply_sensor_list(ticked);
        // Kept apart from the ticks, which can change while the table stays: saving and the chart
        // name the sensors the table really holds.
        shownSensors_ = ticked;
        const std::size_t tickedCount = copy->tbl_rows.front().readings.size();
        {
            DataTableModel::Change change(*sensorValueModel_);
            addSensorValueColumns(SensorValueDT, tickedCount);
        }
        // The columns count the ticked sensors from 0; their tooltips name each one's sensor.
        QStringList tips{QString()};
        // The list starts with an empty tip for the first column, so the tip of ticked sensor i
        // lands at position i + 1.
        for (std::size_t i = 0; i < ticked.size(); ++i) {
            tips << tr("%1: sensor %2 of the report")
                        .arg(QString::fromStdString(sensorColumnName(i)))
                        .arg(ticked[i]);
        }
        sensorValueModel_->setColumnToolTips(tips);
        reportSensorCountValLbl->setText(
            QString::number(static_cast<qulonglong>(report->tbl_rows.front().readings.size())));

        if (reportNormalizeCheckBox->isChecked()) {
            NormalizedReadings normalized = normalizedReadings(NN.get(), *copy, inputsOf(NNCard_));
            // After a refusal the table has its columns but no rows, so the row check further down
            // leaves the chart button disabled.
            if (!normalized.rows) {
                dialogs_.error(this, coreText(normalized.error));
            } else {
                {
                    DataTableModel::Change change(*sensorValueModel_);
                    addSensorValueRows(SensorValueDT, *copy, &*normalized.rows);
                }
                // The rows are moved out only after the table has been filled from them.
                shownNormalized_ =
                    std::make_unique<std::vector<std::vector<double>>>(std::move(*normalized.rows));
            }
        } else {
            DataTableModel::Change change(*sensorValueModel_);
            addSensorValueRows(SensorValueDT, *copy);
        }

        showGridTable(reportSensorValGridView, sensorValueModel_, SensorValueDT);
        SaveParsedTableBtn->setEnabled(true);
        if (SensorValueDT.rowCount() > 0) {
            // The copy is handed over last, once the table and the normalising are done with it.
            shownRecord_ = std::move(copy);
            ShowCurvesBtn->setEnabled(true);
        } else {
            // Keeps the rule that normalised readings are held only together with a shown record.
            shownNormalized_.reset();
        }
    } catch (const ReportFileNotFound&) {
        dialogs_.error(this, tr("File '%1' not found").arg(reportFilePath));
    } catch (...) {
        // report can be in either state here: null when reading failed, or the newly read one when
        // a later step threw, such as the sensor count check in GetEnabledSensorList.
        dialogs_.error(this, tr("Exception '%1'\r\nMake a screenshot of this window "
                                "and send to the developers")
                                 .arg(readerErrorText(reportFilePath, std::current_exception())));
    }
}

void MainFrm::clearComputedPages() {
    {
        DataTableModel::Change change(*resultsModel_);
        SensorReportDT.clearRows();
        SensorReportDT.clearColumns();
    }
    // SaveResultTblBtn_Click saves the table as it stands, so the button goes off with the emptied
    // table until calculateResultsStep enables it again.
    SaveResultTblBtn->setEnabled(false);
    resultsReportLbl->clear();
    // The verdict page shows its texts from before the first prediction again.
    resetPrediction();
    // What was saved from the report before belongs to it.
    setStatus(QString());
}

void MainFrm::checkReportStep() {
    if (selectedStep() != static_cast<int>(ApplStep::SelectFileStep) || reportFilePath.isEmpty())
        return;
    // The table is built again with the current ticks. The page moves on even when reading fails;
    // the calculation steps test report themselves.
    analyzeReport();
    selectStep(ApplStep::NNTrainStep);
}

SaveOptions MainFrm::saveOptionsFor(WorkbookKind kind) const {
    const std::string experiment = report ? ansiToDisplay(report->experiment_name) : std::string();
    // The threshold and stable count are those of the last calculation, not what the input boxes
    // hold now.
    SaveOptions options = reportSaveOptions(
        experiment, kind,
        provenanceOf(nativePath(reportFilePath), resultsThreshold_, resultsStableCount_));
    options.compression = rememberedWorkbookCompression();
    // A link the user picked is followed, but no save replaces the report that is open.
    if (!reportFilePath.isEmpty()) {
        // The open report is recorded by file identity as well as by path, since a link can reach
        // the same file under another name. If no identity can be had, no entry is added.
        if (const std::optional<io::FileIdentity> id = io::identityOf(nativePath(reportFilePath))) {
            options.protectedFiles.push_back({*id, reportFilePath.toStdString()});
        }
    }
    return options;
}

void MainFrm::SaveTableBtn_Click() {
    SaveOptions options = saveOptionsFor(WorkbookKind::SensorValues);
    // Which sensors the columns Sensor-0, Sensor-1, ... hold, by their index in the report.
    options.properties.comments +=
        "\nTicked sensors: " +
        (shownSensors_.empty() ? std::string("none") : sensorListText(shownSensors_));
    // The options are a local passed on by reference, which holds because saveTableAs returns only
    // after the save has ended.
    saveTableAs(SensorValueDT,
                sensorValuesPath(".", QFileInfo(reportFilePath).fileName().toStdString()), options);
}

// Normalising happens while the table is built, so the file is read and the table filled again.
// The results and the verdict stay, as clearComputedPages is not called.
void MainFrm::reportNormalizeCheckBox_CheckedChanged() { analyzeReport(); }

void MainFrm::ShowCurvesBtn_LinkClicked() {
    if (!shownRecord_ || !report) return;
    // A null shownNormalized_ means the table shows plain readings. The time step and the phases
    // come from the whole report, as they do not depend on the ticks.
    plot::CurveSet curves =
        plot::makeCurveSet(*shownRecord_, shownNormalized_.get(), timeStep(*report));
    curves.phases = plot::phaseBands(*report);
    const QString fileName = QFileInfo(reportFilePath).fileName();
    const QString name = displayText(report->experiment_name);
    QString title = name.isEmpty() ? fileName : name + QStringLiteral(" - ") + fileName;
    if (shownNormalized_) title += tr(" (normalised)");
    curves.title = title.toStdString();
    curves.fileName = fileName.toStdString();
    // Reports added to the chart show the same sensors.
    curves.sensors = shownSensors_;

    auto* window = new CurveChartWindow(dialogs_, this);
    // Added reports are drawn as read: beside normalised readings they would mean nothing.
    window->setReadingsNormalised(shownNormalized_ != nullptr);
    // The main window is the parent, so without this flag the chart would be placed inside it
    // instead of opening as its own window.
    window->setWindowFlag(Qt::Window, true);
    // Each click makes a new chart; without this, closed ones would stay in memory until the main
    // window goes.
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    window->setCurves(std::move(curves));
    // Escape closes the chart.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    connect(close, &QShortcut::activated, window, &QWidget::close);
    window->show();
}

}  // namespace orvane::ui
