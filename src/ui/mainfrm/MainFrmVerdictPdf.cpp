// MainFrm: "Print / Export PDF" on the network results page, the verdict as one page to file.
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <exception>

#include "batch/Provenance.h"
#include "batch/VerdictSheet.h"
#include "nn/Sha256.h"
#include "nn/WeightsFile.h"
#include "ui/BackgroundWork.h"
#include "ui/CoreText.h"
#include "ui/MainFrm.h"
#include "ui/WindowText.h"
#include "ui/pdf/VerdictPdf.h"

namespace orvane::ui {

void MainFrm::NNResultsPdfBtn_Click() {
    // The file path is needed besides the network, because the sheet is built by reading the
    // report again from disk.
    if (!NN || reportFilePath.isEmpty()) {
        dialogs_.error(this, tr("Open a report, and train or open a network, to write "
                                "the report of its verdict."));
        return;
    }
    const std::optional<double> threshold = parseRegionalDouble(NNReportThresholdBox->text());
    if (!threshold) {
        refuseNumber(NNReportThresholdBox, tr("Wrong threshold"), true);
        return;
    }
    const QString path =
        dialogs_.saveFileAs(this, tr("PDF document (*.pdf)|*.pdf"),
                            QFileInfo(reportFilePath).completeBaseName() + QStringLiteral(".pdf"));
    if (path.isEmpty()) return;
    // Index 1 is Letter; any other index, including -1 for no selection, gives A4.
    const Paper paper = NNResultsPaperBox->currentIndex() == 1 ? Paper::Letter : Paper::A4;

    SheetNetwork network;
    // The sheet's network holds plain pointers into this window, so NN and NNCard_ must stay alive
    // and unchanged until the background work ends.
    network.network = NN.get();
    network.card = NNCard_ ? &*NNCard_ : nullptr;
    if (!NNCard_) network.cardWarning = "The network has no model card: its training is not known.";
    if (!NNPath_.isEmpty()) {
        network.file = QFileInfo(NNPath_).fileName().toStdString();
        // A file that yields no hash leaves the text empty, and the report is still made.
        network.sha256 =
            sha256OfFile(nativePath(NNPath_), nullptr, largestWeightsFileBytes()).value_or("");
    }
    network.sensors = GetEnabledSensorList();
    VerdictSheetSettings settings;
    settings.threshold = *threshold;
    settings.stabilityThreshold = resultsThreshold_;
    settings.stableCount = resultsStableCount_;
    settings.program = programName();

    // Reading a big report again and classifying it takes a moment: off the window's thread.
    const std::string report = nativePath(reportFilePath);
    VerdictSheet sheet;
    std::exception_ptr failure;
    // The lambda writes to locals by reference and `sheet` is read right after, so this relies on
    // runInBackground returning only once the work is over. The exception is stored rather than
    // thrown, to be reported from the window's own thread.
    runInBackground([&] {
        try {
            sheet = verdictSheet(report, network, settings);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure) {
        try {
            // Rethrowing is the way to reach the message of a stored exception. One not derived
            // from std::exception goes on to the caller.
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            dialogs_.error(this, coreText(e.what()));
            return;
        }
    }
    QString error;
    if (!writeVerdictPdf(sheet, path, paper, &error))
        dialogs_.error(this, coreText(error.toStdString()));
}

}  // namespace orvane::ui
