// MainFrm: the "Train neural network" page: training, saving and loading the weights.

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSpinBox>
#include <string>

#include "nn/ReportNetwork.h"
#include "nn/Training.h"
#include "nn/WeightsFileCheck.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/WindowText.h"

namespace orvane::ui {

void MainFrm::addReportFiles(QListWidget* list) {
    const QStringList files = dialogs_.openFiles(this, reportFilter);
    for (const QString& file : files) list->addItem(file);
}

void MainFrm::removeSelectedFile(QListWidget* list) {
    if (list->count() == 0) return;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return;
    delete list->takeItem(list->row(selected.front()));
}

void MainFrm::NNTrainAddPositiveReportsBtn_Click() { addReportFiles(NNTrainPositiveFileList); }
void MainFrm::NNTrainAddNegativeReportsBtn_Click() { addReportFiles(NNTrainNegativeFileList); }
void MainFrm::NNTrainRmPositiveReportsBtn_Click() { removeSelectedFile(NNTrainPositiveFileList); }
void MainFrm::NNTrainRmNegativeReportsBtn_Click() { removeSelectedFile(NNTrainNegativeFileList); }

void MainFrm::NNTrainStep() {
    if (selectedStep() != static_cast<int>(ApplStep::NNTrainStep)) return;
    if (NNTrainPositiveFileList->count() == 0 || NNTrainNegativeFileList->count() == 0) {
        selectStep(ApplStep::ReportOpenedStep);
        return;
    }
    const std::optional<double> learningRate = parseRegionalDouble(NNTrainLearningRateBox->text());
    if (!learningRate) {
        dialogs_.error(this, QStringLiteral("Learning rate value couldn't be parsed"));
        return;
    }
    if (trainNetwork(*learningRate)) selectStep(ApplStep::ReportOpenedStep);
}

void MainFrm::keepPainting(bool force) {
    if (!force && paintClock_.isValid() && paintClock_.elapsed() < kPaintIntervalMs) return;
    repaint();
    // Paint and window-system events only: the window shows its progress and stays drawn when it
    // is uncovered, but clicks and keys wait until the run is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    paintClock_.start();
}

bool MainFrm::trainNetwork(double learningRate) {
    const std::vector<std::int32_t> sensors = GetEnabledSensorList();
    if (sensors.empty()) {
        dialogs_.error(this, report ? QStringLiteral("No sensor is selected: tick at least one "
                                                     "sensor on the first page to train.")
                                    : QStringLiteral("No report is opened: open a report on the "
                                                     "first page and tick the sensors to train "
                                                     "with."));
        return false;
    }
    std::vector<std::string> positive, negative;
    for (int i = 0; i < NNTrainPositiveFileList->count(); ++i)
        positive.push_back(nativePath(NNTrainPositiveFileList->item(i)->text()));
    for (int i = 0; i < NNTrainNegativeFileList->count(); ++i)
        negative.push_back(nativePath(NNTrainNegativeFileList->item(i)->text()));

    const int epochs = NNTrainEpochsCountBox->value();
    NNTrainProgressBar->setRange(0, static_cast<int>(positive.size() + negative.size()) + epochs);
    NNTrainProgressBar->setValue(0);
    NNTrainProgressBar->show();
    busy_ = true;
    paintClock_.invalidate();
    keepPainting(true);
    // Whatever ends the run, the bar is hidden again and the window takes input.
    struct RunEnd {
        MainFrm* w;
        ~RunEnd() {
            w->NNTrainProgressBar->hide();
            w->busy_ = false;
        }
    } runEnd{this};
    const auto advance = [this] {
        NNTrainProgressBar->setValue(NNTrainProgressBar->value() + 1);
        keepPainting(false);
        return true;
    };

    std::optional<TrainingSet> set;
    try {
        set = readTrainingSet(positive, negative, sensors, advance);
    } catch (const TrainingSetError& e) {
        // The samples read so far are dropped; the network held before stays.
        keepPainting(true);
        dialogs_.error(this, QString::fromStdString(e.what()));
        return false;
    }
    if (!set) return false;

    std::unique_ptr<NeuralNetwork> network = buildAndNormalize(set->samples);
    trainEpochs(*network, set->samples, learningRate, static_cast<std::uint64_t>(epochs), advance);
    keepPainting(true);
    NN = std::move(network);

    NNTrainSaveDatasetBtn->setEnabled(true);
    NNTrainProgressBar->hide();
    reportNormalizeCheckBox->setEnabled(true);
    return true;
}

void MainFrm::NNTrainSaveDatasetBtn_LinkClicked() {
    if (!NN) return;
    const QString path = dialogs_.saveFile(this, weightsFilter);
    if (path.isEmpty()) return;
    std::string bytes;
    MarshalString(path.toStdString(), bytes);
    const SaveWeightsResult saved = NN->save_weights(bytes);
    if (!saved) {
        dialogs_.error(this, QStringLiteral("The network could not be saved to '%1': %2")
                                 .arg(path, QString::fromStdString(saved.error)));
    }
}

void MainFrm::NNTrainOpenDatasetBtn_LinkClicked() {
    if (!report) return;
    if (!NN) {
        SizedNetwork sized = networkSizedFor(*report, GetEnabledSensorList());
        if (!sized.network) {
            dialogs_.error(this, QString::fromStdString(sized.error));
            return;
        }
        NN = std::move(sized.network);
    }
    const QString path = dialogs_.openFile(this, weightsFilter);
    if (path.isEmpty()) return;
    loadNetworkFile(path);
}

void MainFrm::loadNetworkFile(const QString& path) {
    std::string bytes;
    MarshalString(path.toStdString(), bytes);

    if (const auto refusal = weightsFileRefusal(bytes, path.toStdString(), NN->shape())) {
        dialogs_.error(this, QString::fromStdString(*refusal));
        return;
    }
    const LoadWeightsResult loaded = NN->load_weights(bytes);
    if (!loaded.opened) {
        dialogs_.error(this, QStringLiteral("The weights file '%1' could not be opened: %2")
                                 .arg(path, QString::fromStdString(loaded.error)));
    } else if (!loaded.matches_shape()) {
        dialogs_.error(this, QString::fromStdString(loaded.message(bytes)));
    }
    printPrediction();
    selectStep(ApplStep::NNShowResultsStep);
}

}  // namespace orvane::ui
