// MainFrm: "Show map" on the training page, the map of the listed reports and the opened one.

#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QThread>
#include <atomic>
#include <exception>
#include <thread>

#include "map/MapFeatures.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/WindowText.h"
#include "ui/chart/MapChartWindow.h"

namespace orvane::ui {

void MainFrm::updateShowMapLink() {
    NNTrainShowMapBtn->setEnabled(
        NNTrainPositiveFileList->count() + NNTrainNegativeFileList->count() >= kMapMinimumReports);
}

void MainFrm::NNTrainShowMapBtn_LinkClicked() {
    if (busy_ ||
        NNTrainPositiveFileList->count() + NNTrainNegativeFileList->count() < kMapMinimumReports) {
        return;
    }
    MapSettings settings;
    if (report) {
        settings.sensors = GetEnabledSensorList();
        if (settings.sensors->empty()) {
            dialogs_.error(this, QStringLiteral("No sensor is selected: tick at least one sensor "
                                                "on the first page to show the map."));
            return;
        }
    }
    const std::optional<double> threshold =
        parseRegionalDouble(reportTimeToStabilizeThresholdBox->text());
    if (!threshold) {
        dialogs_.error(this,
                       QStringLiteral("Time To Stabilize threshold value couldn't be parsed"));
        return;
    }
    const std::optional<std::int32_t> stableCount =
        regional_.parseInt32(reportTimeToStabilizeStableCntBox->text().toStdString());
    if (!stableCount) {
        dialogs_.error(this,
                       QStringLiteral("Time To Stabilize stable count value couldn't be parsed"));
        return;
    }
    settings.threshold = *threshold;
    settings.stableCount = *stableCount;

    MapView view;
    const auto add = [&view](QListWidget* list, MapClass c) {
        for (int i = 0; i < list->count(); ++i) {
            view.files.push_back(nativePath(list->item(i)->text()));
            view.classes.push_back(c);
        }
    };
    add(NNTrainPositiveFileList, MapClass::Positive);
    add(NNTrainNegativeFileList, MapClass::Negative);
    if (report && !reportFilePath.isEmpty()) {
        view.opened = static_cast<int>(view.files.size());
        view.files.push_back(nativePath(reportFilePath));
        view.classes.push_back(MapClass::Unlabelled);
    }

    // The reports are read and the components computed on a worker thread; the window paints
    // the progress meanwhile but takes no input.
    std::atomic<int> filesDone{0};
    std::atomic<bool> finished{false};
    std::optional<ReportMap> map;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            const std::optional<FeatureSet> set =
                readMapFeatures(view.files, view.classes, settings, [&] {
                    ++filesDone;
                    return true;
                });
            if (set) map = computeMap(*set);
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true);
    });
    busy_ = true;
    const QString format = NNTrainProgressBar->format();
    NNTrainProgressBar->setFormat(QStringLiteral("Map %p%"));
    NNTrainProgressBar->setRange(0, static_cast<int>(view.files.size()));
    NNTrainProgressBar->setValue(0);
    NNTrainProgressBar->show();
    paintClock_.invalidate();
    keepPainting(true);
    while (!finished.load()) {
        NNTrainProgressBar->setValue(filesDone.load());
        keepPainting(false);
        QThread::msleep(5);
    }
    worker.join();
    NNTrainProgressBar->hide();
    NNTrainProgressBar->setFormat(format);
    busy_ = false;
    keepPainting(true);

    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const MapError& e) {
            dialogs_.error(this, QString::fromStdString(e.what()));
            return;
        }
    }
    if (!map) return;
    if (map->components() == 0) {
        dialogs_.error(this, QStringLiteral("No map: no feature varies across the listed "
                                            "reports."));
        return;
    }
    view.map = std::move(*map);
    auto* window = new MapChartWindow(dialogs_, this);
    window->setWindowFlag(Qt::Window, true);
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    window->setMap(std::move(view));
    window->show();
}

}  // namespace orvane::ui
