// MainFrm: the "Trends" window of a folder's summary, from page 0 or after a batch run.
#include "trend/SummaryTrend.h"
#include "ui/Application.h"
#include "ui/CoreText.h"
#include "ui/MainFrm.h"
#include "ui/chart/TrendChartWindow.h"

namespace orvane::ui {

// The handler only picks the file; showTrends does the rest, so a batch run can hand over its own
// summary the same way.
void MainFrm::TrendsBtn_LinkClicked() {
    const QString path = dialogs_.openFile(this, TrendChartWindow::summaryFilter());
    if (path.isEmpty()) return;
    showTrends(path);
}

void MainFrm::showTrends(const QString& summaryPath, const QString& reportsFolder) {
    auto* window = new TrendChartWindow(dialogs_, this);
    window->setWindowFlag(Qt::Window, true);
    // Closing frees the window, which otherwise would live as long as its parent.
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    try {
        window->openSummary(summaryPath, reportsFolder);
    } catch (const trend::TrendError& e) {
        // The window was never shown, so closing cannot free it and it is deleted here. Other
        // exception types pass to the caller.
        delete window;
        dialogs_.error(this, coreText(e.what()));
        return;
    }
    connect(window, &TrendChartWindow::reportRequested, this, [this](const QString& report) {
        raise();
        activateWindow();
        runHandler(dialogs_, this, [this, report] { openReportFile(report); });
    });
    window->show();
}

}  // namespace orvane::ui
