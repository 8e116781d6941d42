// MainFrm: classifying the opened report on the "Neural network results" page.

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "nn/NNReport.h"
#include "nn/Training.h"
#include "ui/MainFrm.h"
#include "ui/mainfrm/MainFrmStyle.h"

namespace orvane::ui {

using namespace mainfrm;

void MainFrm::NNResultsStep() {
    if (selectedStep() != static_cast<int>(ApplStep::NNShowResultsStep) || !NN || !report) return;
    printPrediction();
}

void MainFrm::setVerdict(const QString& text, const QColor& colour) {
    NNResultTotalScoreLbl->setText(text);
    setTextColour(NNResultTotalScoreLbl, colour);
}

void MainFrm::printPrediction() {
    const Classification result = classifyReport(*NN, *report, GetEnabledSensorList());
    if (!result.p_score) {
        // No score for a report the network was not built for; the page keeps what it showed.
        dialogs_.error(this, QString::fromStdString(result.error));
        return;
    }
    const double p = *result.p_score;
    NNResultsReportLbl->setText(QStringLiteral("Report: ") + QFileInfo(reportFilePath).fileName());
    NNResultPScoreLbl->setText(QStringLiteral("P score: ") +
                               QString::fromStdString(regional_.formatNumber(p)));
    NNResultNScoreLbl->setText(QStringLiteral("N score: ") +
                               QString::fromStdString(regional_.formatNumber(1.0 - p)));
    const std::optional<double> threshold = parseRegionalDouble(NNReportThresholdBox->text());
    if (!threshold) {
        // The verdict label is this box's message; it also tells the decimal separator to type.
        setVerdict(QStringLiteral("Wrong threshold\n") +
                       QString::fromStdString(regional_.decimalSeparatorNote()),
                   kNegativeVerdictColour);
        NNReportThresholdBox->setFocus(Qt::OtherFocusReason);
        NNReportThresholdBox->selectAll();
        return;
    }
    const Verdict verdict = verdictFor(p, *threshold);
    setVerdict(QString::fromStdString(verdictText(verdict)),
               verdict == Verdict::Positive ? kPositiveVerdictColour : kNegativeVerdictColour);
}

}  // namespace orvane::ui
