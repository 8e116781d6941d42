// MainFrm: the "Train neural network" page: training, saving and loading the weights.

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSpinBox>
#include <QThread>
#include <atomic>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

#include "nn/ModelCard.h"
#include "nn/Random.h"
#include "nn/ReportNetwork.h"
#include "nn/Training.h"
#include "nn/TrainingRun.h"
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
        refuseNumber(NNTrainLearningRateBox,
                     QStringLiteral("Learning rate value couldn't be parsed"), true);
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

    TrainingSettings settings;
    settings.learning_rate = learningRate;
    settings.epochs = static_cast<std::uint64_t>(epochs);
    settings.seed = trainingSeed_.value_or(timeSeed());
    std::optional<TrainedNetwork> trained;
    try {
        // The window's own lines on standard output: the sample count, then one per epoch.
        trained = orvane::trainNetwork(set->samples, set->sensors, settings,
                                       [&](unsigned, std::uint64_t epoch, double) {
                                           if (epoch == 1) std::cout << set->samples.size();
                                           std::cout << "Epoch 1/1 completed" << std::endl;
                                           return advance();
                                       });
    } catch (const std::runtime_error& e) {
        // TrainingSetError or TrainingError: nothing is kept, the network held before stays.
        keepPainting(true);
        dialogs_.error(this, QString::fromStdString(e.what()));
        return false;
    }
    if (!trained) return false;

    std::string cardError;
    std::optional<ModelCard> described = orvane::cardOfTraining(
        *trained, set->sensors, settings, positive, negative, "orvane", cardError);
    if (!described) {
        // A training report that vanished or became unreadable since it was read: nothing is
        // kept, as for any other training failure.
        keepPainting(true);
        dialogs_.error(this, QString::fromStdString(cardError));
        return false;
    }
    ModelCard& card = *described;
    if (NNTrainCrossValidateCheckBox->isChecked()) {
        card.cross_validation = crossValidateInBackground(set->samples, set->sensors, settings,
                                                          card.cross_validation_note);
    } else {
        card.cross_validation_note = "Cross-validation was skipped.";
    }
    keepPainting(true);
    NN = std::move(trained->network);
    NNCard_ = std::move(card);
    networkUnsaved_ = true;

    NNTrainSaveDatasetBtn->setEnabled(true);
    NNTrainProgressBar->hide();
    reportNormalizeCheckBox->setEnabled(true);
    tickNetworkSensors();
    showEvidence();
    const std::string warning = trainingAccuracyWarning(NNCard_->training);
    if (!warning.empty()) {
        dialogs_.message(this,
                         QString::fromStdString(warning) +
                             QStringLiteral(" Train again: every training starts from a new seed."),
                         QStringLiteral("Warning"), Dialogs::Icon::Warning);
    }
    return true;
}

std::optional<CrossValidation> MainFrm::crossValidateInBackground(
    const std::vector<NNReport>& samples, const std::vector<std::int32_t>& sensors,
    const TrainingSettings& settings, std::string& note) {
    std::size_t positives = 0;
    for (const NNReport& s : samples) positives += s.label == 1 ? 1 : 0;
    if (crossValidationFolds(positives, samples.size() - positives) == 0) {
        note = crossValidationTooFewText();
        return std::nullopt;
    }
    std::atomic<std::uint64_t> done{0}, total{0};
    std::atomic<bool> finished{false};
    std::optional<CrossValidation> result;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            result =
                crossValidate(samples, sensors, settings, 0, [&](std::uint64_t d, std::uint64_t t) {
                    total.store(t);
                    done.store(d);
                    return true;
                });
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true);
    });
    const QString format = NNTrainProgressBar->format();
    NNTrainProgressBar->setFormat(QStringLiteral("Cross-validating %p%"));
    NNTrainProgressBar->setRange(0, 1);
    NNTrainProgressBar->setValue(0);
    keepPainting(true);
    while (!finished.load()) {
        if (total.load() > 0) {
            NNTrainProgressBar->setRange(0, static_cast<int>(total.load()));
            NNTrainProgressBar->setValue(static_cast<int>(done.load()));
        }
        keepPainting(false);
        QThread::msleep(5);
    }
    worker.join();
    NNTrainProgressBar->setFormat(format);
    if (failure) std::rethrow_exception(failure);
    return result;
}

void MainFrm::showEvidence() {
    if (!NNCard_) {
        NNTrainEvidenceLbl->clear();
        return;
    }
    const ModelCard& card = *NNCard_;
    QStringList lines;
    lines << QStringLiteral("Seed: %1").arg(card.kept_seed);
    lines << QString::fromStdString(trainingAccuracyLine(card.training));
    if (card.cross_validation) {
        lines << QString::fromStdString(crossValidatedAccuracyLine(*card.cross_validation));
        lines << QString::fromStdString(confusionLine(card.cross_validation->confusion));
    } else if (!card.cross_validation_note.empty()) {
        lines << QString::fromStdString(card.cross_validation_note);
    }
    NNTrainEvidenceLbl->setText(lines.join(QLatin1Char('\n')));
}

void MainFrm::NNTrainSaveDatasetBtn_LinkClicked() {
    if (!NN) return;
    const QString path = dialogs_.saveFileAs(this, weightsFilter, QStringLiteral("network.nn"));
    if (path.isEmpty()) return;
    std::string bytes;
    MarshalString(path.toStdString(), bytes);
    SaveWeightsResult saved;
    // The weights file as always, and the card that says what it was trained on beside it.
    saveInBackground(path, [this, &bytes, &saved] {
        saved = NNCard_ ? saveNetworkWithCard(*NN, *NNCard_, bytes) : NN->save_weights(bytes);
    });
    if (saved) networkUnsaved_ = false;
    if (!saved) setStatus(QStringLiteral("Not saved: %1").arg(path));
    if (!saved && NNCard_) {
        dialogs_.error(this, QString::fromStdString(saved.error));
    } else if (!saved) {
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

    ModelCardLoad card = loadModelCard(bytes);
    if (card.card) {
        // The card knows the network's shape and sensors: a network sized from it takes the
        // place of the one held, and the opened report gets the card's sensors ticked.
        const ModelCard& c = *card.card;
        auto sized =
            std::make_unique<NeuralNetwork>(c.sensors.size(), c.data_points, c.hidden_neurons);
        if (const auto refusal = weightsFileRefusal(bytes, path.toStdString(), sized->shape())) {
            dialogs_.error(this, QString::fromStdString(*refusal));
            return;
        }
        const LoadWeightsResult loaded = sized->load_weights(bytes);
        if (!loaded.matches_shape()) {
            dialogs_.error(
                this, QString::fromStdString(loaded.opened ? loaded.message(bytes) : loaded.error));
            return;
        }
        NN = std::move(sized);
        NNCard_ = std::move(card.card);
        networkUnsaved_ = false;
        tickNetworkSensors();
        showEvidence();
        analyzeReport();
        printPrediction();
        selectStep(ApplStep::NNShowResultsStep);
        return;
    }

    if (const auto refusal = weightsFileRefusal(bytes, path.toStdString(), NN->shape())) {
        dialogs_.error(this, QString::fromStdString(*refusal));
        return;
    }
    const LoadWeightsResult loaded = NN->load_weights(bytes);
    NNCard_.reset();
    tickNetworkSensors();
    showEvidence();
    if (!loaded.opened) {
        dialogs_.error(this, QStringLiteral("The weights file '%1' could not be opened: %2")
                                 .arg(path, QString::fromStdString(loaded.error)));
    } else if (!loaded.matches_shape()) {
        dialogs_.error(this, QString::fromStdString(loaded.message(bytes)));
    } else {
        dialogs_.message(this, QString::fromStdString(card.warning), QStringLiteral("Warning"),
                         Dialogs::Icon::Warning);
    }
    printPrediction();
    selectStep(ApplStep::NNShowResultsStep);
}

}  // namespace orvane::ui
