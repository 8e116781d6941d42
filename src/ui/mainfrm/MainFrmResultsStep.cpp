// MainFrm: calculating the results table and the "Results" page.

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/ResultsTable.h"
#include "batch/BatchJob.h"
#include "batch/Provenance.h"
#include "export/ExcelWrapper.h"
#include "ui/DataTableModel.h"
#include "ui/MainFrm.h"
#include "ui/WindowText.h"

namespace orvane::ui {

// Calculates the results table from the opened report and the two numbers typed on the parameters
// page, then shows it and lets the user save it. Both numbers are parsed before the table is
// touched, so a refused one leaves the earlier table and the page as they were. The accepted
// numbers are kept, because saveOptionsFor passes them on as the origin of a saved workbook.
void MainFrm::calculateResultsStep() {
    if (selectedStep() != static_cast<int>(ApplStep::EnterCalcParamsStep) || !report) return;
    if (!report->tbl_rows.empty()) {
        const std::optional<double> threshold =
            parseRegionalDouble(reportTimeToStabilizeThresholdBox->text());
        if (!threshold) {
            refuseNumber(reportTimeToStabilizeThresholdBox,
                         tr("Time To Stabilize threshold value couldn't be parsed"), true);
            return;
        }
        const std::optional<std::int32_t> stableCount =
            regional_.parseInt32(reportTimeToStabilizeStableCntBox->text().toStdString());
        if (!stableCount) {
            refuseNumber(reportTimeToStabilizeStableCntBox,
                         tr("Time To Stabilize stable count value couldn't be parsed") +
                             QLatin1Char('\n') +
                             tr("The stable count is a whole number, such as 5 (group separators "
                                "only between whole thousands)."),
                         false);
            return;
        }
        {
            DataTableModel::Change change(*resultsModel_);
            // Takes the full report, so the sensor ticks do not limit the results.
            fillResultsTable(*report, SensorReportDT, *threshold, *stableCount);
        }
        resultsThreshold_ = *threshold;
        resultsStableCount_ = *stableCount;
        showGridTable(reporResultTbl, resultsModel_, SensorReportDT);
        resultsReportLbl->setText(tr("Report: ") + QFileInfo(reportFilePath).fileName());
    }
    // A report without data points skips the parsing and the filling and still reaches this page.
    selectStep(ApplStep::calcShowResults);
    SaveResultTblBtn->setEnabled(true);
}

void MainFrm::SaveResultTblBtn_Click() {
    saveTableAs(SensorReportDT,
                resultsPath(".", QFileInfo(reportFilePath).fileName().toStdString()),
                saveOptionsFor(WorkbookKind::Results));
}

}  // namespace orvane::ui
