// MainFrm: "Show map" on the training page, the map of the listed reports and the opened one.

#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <exception>

#include "io/FileIdentity.h"
#include "map/MapFeatures.h"
#include "ui/BackgroundWork.h"
#include "ui/ControlBlock.h"
#include "ui/CoreText.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/WindowText.h"
#include "ui/chart/MapChartWindow.h"

namespace orvane::ui {

// The opened report does not count towards the minimum, only the two lists do. The click handler
// repeats the same test, so change both together.
void MainFrm::updateShowMapLink() {
    NNTrainShowMapBtn->setEnabled(
        NNTrainPositiveFileList->count() + NNTrainNegativeFileList->count() >= kMapMinimumReports);
}

// Checks the input first, then collects the files and their classes, reads and computes on a
// worker, and last hands the result to a new window. Each early return leaves before that window
// is created.
void MainFrm::NNTrainShowMapBtn_LinkClicked() {
    if (busy_ ||
        NNTrainPositiveFileList->count() + NNTrainNegativeFileList->count() < kMapMinimumReports) {
        return;
    }
    MapSettings settings;
    // With no report open, the sensors stay unset, which is distinct from an empty selection: only
    // the latter is refused.
    if (report) {
        settings.sensors = GetEnabledSensorList();
        if (settings.sensors->empty()) {
            dialogs_.error(this, tr("No sensor is selected: tick at least one sensor "
                                    "on the first page to show the map."));
            return;
        }
    }
    // Both boxes are parsed even when no report is open, and before any report is read, so bad
    // text costs no waiting.
    const std::optional<double> threshold =
        parseRegionalDouble(reportTimeToStabilizeThresholdBox->text());
    if (!threshold) {
        dialogs_.error(this, tr("Time To Stabilize threshold value couldn't be parsed"));
        return;
    }
    const std::optional<std::int32_t> stableCount =
        regional_.parseInt32(reportTimeToStabilizeStableCntBox->text().toStdString());
    if (!stableCount) {
        dialogs_.error(this, tr("Time To Stabilize stable count value couldn't be parsed"));
        return;
    }
    settings.threshold = *threshold;
    settings.stableCount = *stableCount;

    MapView view;
    // Files and classes are parallel: index i in both means the same report, so every push to one
    // needs a push to the other.
    const auto add = [&view](QListWidget* list, MapClass c) {
        for (int i = 0; i < list->count(); ++i) {
            view.files.push_back(nativePath(list->item(i)->text()));
            view.classes.push_back(c);
        }
    };
    add(NNTrainPositiveFileList, MapClass::Positive);
    add(NNTrainNegativeFileList, MapClass::Negative);
    if (report && !reportFilePath.isEmpty()) {
        // A listed report that is the opened one stays one point: marked as opened, drawn on top
        // and one row of the table.
        const std::string opened = nativePath(reportFilePath);
        const std::optional<io::FileIdentity> openedId = io::identityOf(opened);
        // Files are matched by identity, not by path text, so two spellings of one path can still
        // match. Without the openedId test, a listed file with no identity would equal an opened
        // one with none.
        for (std::size_t i = 0; i < view.files.size() && openedId; ++i) {
            if (io::identityOf(view.files[i]) == openedId) {
                view.opened = static_cast<int>(i);
                break;
            }
        }
        // An unlisted opened report goes last: after 3 positive and 2 negative files it gets index
        // 5. A listed one keeps the class of its list.
        if (view.opened < 0) {
            view.opened = static_cast<int>(view.files.size());
            view.files.push_back(opened);
            view.classes.push_back(MapClass::Unlabelled);
        }
    }

    // The reports are read and the components computed on a worker thread; the window paints
    // the progress and stays usable, except for what would change the map's input.
    std::optional<ReportMap> map;
    std::exception_ptr failure;
    BackgroundProgress progress;
    // Taken after the opened report may have been added, so the bar's range covers it too: 3 of 6
    // files read shows 50%.
    const auto files = static_cast<std::uint64_t>(view.files.size());
    NNTrainProgressBar->setFormat(tr("Map %p%"));
    NNTrainProgressBar->setRange(0, static_cast<int>(files));
    NNTrainProgressBar->setValue(0);
    NNTrainProgressBar->show();
    {
        std::vector<QWidget*> blocked = trainingControls();
        blocked.insert(blocked.end(), {prevBtn, reportTimeToStabilizeThresholdBox,
                                       reportTimeToStabilizeStableCntBox});
        // Lives until the closing brace, so the block spans the whole run and ends after busy_ is
        // cleared.
        const ControlBlock block(blocked);
        busy_ = true;
        std::uint64_t filesDone = 0;
        runInBackground(
            progress,
            [&] {
                // The exception is kept here and rethrown after the run, where a dialog can be
                // shown. The lambdas use locals by reference, so the work must have ended when
                // runInBackground returns.
                try {
                    const std::optional<FeatureSet> set =
                        readMapFeatures(view.files, view.classes, settings, [&] {
                            progress.report(0, ++filesDone, files);
                            return true;
                        });
                    if (set) map = computeMap(*set);
                } catch (...) {
                    failure = std::current_exception();
                }
            },
            [this](const BackgroundProgress::State& state) {
                NNTrainProgressBar->setValue(static_cast<int>(state.done));
            });
        busy_ = false;
    }
    NNTrainProgressBar->hide();

    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const MapError& e) {
            dialogs_.error(this, coreText(e.what()));
            return;
        }
    }
    // No failure and no map means that readMapFeatures gave no feature set; this ends without a
    // message.
    if (!map) return;
    if (map->components() == 0) {
        dialogs_.error(this, tr("No map: no feature varies across the listed "
                                "reports."));
        return;
    }
    view.map = std::move(*map);
    auto* window = new MapChartWindow(dialogs_, this);
    // The flag makes it a separate window although it has a parent.
    window->setWindowFlag(Qt::Window, true);
    // Each click creates a new window; without this, closed ones would stay in memory until the
    // parent is destroyed.
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    window->setMap(std::move(view));
    window->show();
}

}  // namespace orvane::ui
