// MainFrm: classifying the opened report on the "Neural network results" page.

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "nn/ModelCard.h"
#include "nn/NNReport.h"
#include "nn/Training.h"
#include "ui/CoreText.h"
#include "ui/MainFrm.h"
#include "ui/Style.h"

namespace orvane::ui {

void MainFrm::NNResultsStep() {
    if (selectedStep() != static_cast<int>(ApplStep::NNShowResultsStep) || !NN || !report) return;
    printPrediction();
}

void MainFrm::resetPrediction() {
    NNResultPScoreLbl->setText(tr("P-Score:"));
    NNResultNScoreLbl->setText(tr("N-Score:"));
    NNResultTotalScoreLbl->clear();
    NNResultsReportLbl->clear();
}

QString MainFrm::verdictLabelText(Verdict verdict) {
    // The words of verdictText (the command-line tool and the saved files keep those), in the
    // window's language.
    switch (verdict) {
        case Verdict::Negative:
            return tr("This report is Negative");
        case Verdict::Positive:
            return tr("This report is Positive");
        case Verdict::Unclassifiable:
            break;
    }
    return tr("This report cannot be classified with this network (its P score is not a number)");
}

void MainFrm::setVerdict(const QString& text, const QColor& colour) {
    NNResultTotalScoreLbl->setText(text);
    setTextColour(NNResultTotalScoreLbl, colour);
}

std::optional<QString> MainFrm::tickConflict() const {
    if (!NNCard_ || NNCard_->sensors.empty()) return std::nullopt;
    const std::optional<std::string> conflict = sensorSelectionConflict(
        *NNCard_, GetEnabledSensorList(), NNPath_.toStdString(),
        tr("tick the network's sensors on the first page to classify with it.").toStdString());
    if (!conflict) return std::nullopt;
    return coreText(*conflict);
}

void MainFrm::printPrediction() {
    // The command-line tool refuses a selection that differs from the card's, and so does the
    // window: a network fed other sensors than it was trained on gives a verdict that means
    // nothing.
    if (const std::optional<QString> conflict = tickConflict()) {
        resetPrediction();
        dialogs_.error(this, *conflict);
        return;
    }
    // The report is prepared as the network's training reports were (its card says how; without
    // a card the readings go in raw, as always).
    const Classification result = classifyReport(*NN, *report, GetEnabledSensorList(),
                                                 inputsOf(NNCard_), NNCard_ && NNCard_->weak);
    if (!result.p_score) {
        // No score for a report the network was not built for, and none left from before.
        resetPrediction();
        dialogs_.error(this, coreText(result.error));
        return;
    }
    const double p = *result.p_score;
    const QString name = QFileInfo(reportFilePath).fileName();
    QString shown = tr("Report: ") + name;
    if (!result.warnings.empty()) {
        // The verdict is still given; the warning says why it may not hold.
        shown +=
            QLatin1Char('\n') + tr("Warning: %1: %2").arg(name, coreWarningsText(result.warnings));
        setStatus(tr("Warning: %1: %2").arg(name, coreWarningsText(result.warnings)));
    }
    NNResultsReportLbl->setText(shown);
    NNResultPScoreLbl->setText(tr("P score: ") + QString::fromStdString(regional_.formatNumber(p)));
    NNResultNScoreLbl->setText(tr("N score: ") +
                               QString::fromStdString(regional_.formatNumber(1.0 - p)));
    const std::optional<double> threshold = parseRegionalDouble(NNReportThresholdBox->text());
    if (!threshold) {
        // The verdict label is this box's message; it also tells the decimal separator to type.
        setVerdict(tr("Wrong threshold\n") + coreText(regional_.decimalSeparatorNote()),
                   kNegativeVerdictColour);
        NNReportThresholdBox->setFocus(Qt::OtherFocusReason);
        NNReportThresholdBox->selectAll();
        return;
    }
    const Verdict verdict = verdictFor(p, *threshold);
    setVerdict(verdictLabelText(verdict),
               verdict == Verdict::Positive ? kPositiveVerdictColour : kNegativeVerdictColour);
}

}  // namespace orvane::ui
