// MainFrm: the calculation parameters page.

#include <QLineEdit>

#include "ui/MainFrm.h"

namespace orvane::ui {

// Moves from the opened-report step to the calculation parameters and enables their two input
// boxes; without a report it does nothing.
void MainFrm::enterCalculationParamsStep() {
    if (selectedStep() != static_cast<int>(ApplStep::ReportOpenedStep) || !report) return;
    selectStep(ApplStep::EnterCalcParamsStep);
    reportTimeToStabilizeThresholdBox->setEnabled(true);
    reportTimeToStabilizeStableCntBox->setEnabled(true);
}

}  // namespace orvane::ui
