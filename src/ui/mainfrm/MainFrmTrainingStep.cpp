// MainFrm: the "Train neural network" page: training, saving and loading the weights.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <string>

#include "nn/ModelCard.h"
#include "nn/Random.h"
#include "nn/ReportNetwork.h"
#include "nn/Training.h"
#include "nn/TrainingRun.h"
#include "nn/WeightsFileCheck.h"
#include "ui/BackgroundWork.h"
#include "ui/ControlBlock.h"
#include "ui/CoreText.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/WindowText.h"

namespace orvane::ui {

void MainFrm::addReportFiles(QListWidget* list) {
    const QStringList files = dialogs_.openFiles(this, reportFilter());
    for (const QString& file : files) list->addItem(file);
}

void MainFrm::removeSelectedFiles(QListWidget* list) {
    if (list->count() == 0 || training()) return;
    RemovedFiles removed{list, {}};
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected()) removed.rows.emplace_back(row, list->item(row)->text());
    }
    if (removed.rows.empty()) return;
    for (auto it = removed.rows.rbegin(); it != removed.rows.rend(); ++it) {
        delete list->takeItem(it->first);
    }
    removedFiles_.push_back(std::move(removed));
    setStatus(tr("Removed %n file(s): Ctrl+Z on the list puts them back.", nullptr,
                 static_cast<int>(removedFiles_.back().rows.size())));
}

void MainFrm::undoRemovedFiles() {
    if (removedFiles_.empty() || training()) return;
    RemovedFiles last = std::move(removedFiles_.back());
    removedFiles_.pop_back();
    last.list->clearSelection();
    // Ascending rows: each goes back to the place it had.
    for (const auto& [row, text] : last.rows) {
        last.list->insertItem(std::min(row, last.list->count()), text);
        last.list->item(std::min(row, last.list->count() - 1))->setSelected(true);
    }
    setStatus(QString());
}

void MainFrm::NNTrainAddPositiveReportsBtn_Click() { addReportFiles(NNTrainPositiveFileList); }
void MainFrm::NNTrainAddNegativeReportsBtn_Click() { addReportFiles(NNTrainNegativeFileList); }
void MainFrm::NNTrainRmPositiveReportsBtn_Click() { removeSelectedFiles(NNTrainPositiveFileList); }
void MainFrm::NNTrainRmNegativeReportsBtn_Click() { removeSelectedFiles(NNTrainNegativeFileList); }

void MainFrm::NNTrainStep() {
    if (selectedStep() != static_cast<int>(ApplStep::NNTrainStep)) return;
    // The result of the last training has been seen: this Next moves on.
    if (trainingShown_) {
        trainingShown_ = false;
        selectStep(ApplStep::ReportOpenedStep);
        return;
    }
    if (NNTrainPositiveFileList->count() == 0 || NNTrainNegativeFileList->count() == 0) {
        selectStep(ApplStep::ReportOpenedStep);
        return;
    }
    const std::optional<double> learningRate = parseRegionalDouble(NNTrainLearningRateBox->text());
    if (!learningRate) {
        refuseNumber(NNTrainLearningRateBox, tr("Learning rate value couldn't be parsed"), true);
        return;
    }
    // The page stays with the seed, the accuracy lines and any warning; the next Next moves on.
    if (trainNetwork(*learningRate)) trainingShown_ = true;
}

void MainFrm::trainingInputsChanged() { trainingShown_ = false; }

bool MainFrm::training() const { return trainingProgress_ != nullptr; }

void MainFrm::NNTrainCancelBtn_Click() {
    if (trainingProgress_) trainingProgress_->requestStop();
}

namespace {

// The stages of a training run on its worker, for the progress bar.
enum TrainingStage { kTrainingStage = 0, kCrossValidationStage = 1 };

// What a training run on the worker thread hands back to the window.
struct TrainingOutcome {
    std::optional<TrainedNetwork> trained;
    std::optional<ModelCard> card;
    std::vector<std::string> warnings;  // for the user, when the network is kept
    std::string error;                  // a refusal or failure, for the user
    bool stopped = false;
};

// The whole run off the UI thread: reading the listed reports, then the training run that the
// command-line tool runs too (input preparation, starts, the rule for weak networks and the
// cross-validation), and the card. Touches no widget; `progress` counts the files and epochs.
TrainingOutcome trainOffTheWindow(const std::vector<std::string>& positive,
                                  const std::vector<std::string>& negative,
                                  const std::vector<std::int32_t>& sensors,
                                  const TrainingSettings& settings, bool crossValidation,
                                  BackgroundProgress& progress) {
    TrainingOutcome out;
    const std::uint64_t total = positive.size() + negative.size() + settings.epochs;
    std::uint64_t done = 0;
    const auto advance = [&] {
        progress.report(kTrainingStage, ++done, total);
        return !progress.stopRequested();
    };
    std::optional<TrainingSet> set;
    std::optional<TrainingRunResult> run;
    try {
        set = readTrainingSet(positive, negative, sensors, advance);
        if (!set) {
            out.stopped = true;
            return out;
        }
        TrainingHooks hooks;
        // The window's own lines on standard output: the sample count, then one per epoch of
        // the first start; later starts (and further ones after weak starts) only check for a
        // stop.
        hooks.epoch_done = [&](unsigned start, std::uint64_t epoch, double) {
            if (start != 0) return !progress.stopRequested();
            if (epoch == 1) std::cout << set->samples.size();
            std::cout << "Epoch 1/1 completed" << std::endl;
            return advance();
        };
        hooks.cv_progress = [&](std::uint64_t d, std::uint64_t t) {
            progress.report(kCrossValidationStage, d, t);
            return !progress.stopRequested();
        };
        run = orvane::runTraining(*set, settings,
                                  crossValidation
                                      ? std::nullopt
                                      : std::optional<std::string>("Cross-validation was skipped."),
                                  hooks);
    } catch (const std::runtime_error& e) {
        // TrainingSetError, TrainingError or a weak network: nothing is kept, the network held
        // before stays.
        out.error = e.what();
        return out;
    }
    if (!run) {
        out.stopped = true;
        return out;
    }
    out.card = orvane::cardOfTraining(*run, set->sensors, settings, positive, negative, "orvane",
                                      out.error);
    // A training report that vanished or became unreadable since it was read: nothing is kept.
    if (!out.card) return out;
    out.warnings = run->warnings;
    out.trained = std::move(run->trained);
    return out;
}

}  // namespace

void MainFrm::showTrainingProgress(const BackgroundProgress::State& state) {
    const bool crossValidating = state.stage == kCrossValidationStage;
    NNTrainProgressBar->setFormat(crossValidating ? tr("Cross-validating %p%")
                                                  : tr("Training %p%"));
    if (state.total == 0) {
        NNTrainProgressBar->setRange(0, 0);
        return;
    }
    // The bar's numbers are int: long runs are shown in steps of a thousandth.
    const bool scaled = state.total > 1000000;
    const auto bar = [scaled, &state](std::uint64_t v) {
        return static_cast<int>(scaled ? v * 1000 / state.total : v);
    };
    NNTrainProgressBar->setRange(0, bar(state.total));
    NNTrainProgressBar->setValue(bar(state.done));
}

bool MainFrm::trainNetwork(double learningRate) {
    const std::vector<std::int32_t> sensors = GetEnabledSensorList();
    if (sensors.empty()) {
        dialogs_.error(this, report ? tr("No sensor is selected: tick at least one "
                                         "sensor on the first page to train.")
                                    : tr("No report is opened: open a report on the "
                                         "first page and tick the sensors to train "
                                         "with."));
        return false;
    }
    std::vector<std::string> positive, negative;
    for (int i = 0; i < NNTrainPositiveFileList->count(); ++i)
        positive.push_back(nativePath(NNTrainPositiveFileList->item(i)->text()));
    for (int i = 0; i < NNTrainNegativeFileList->count(); ++i)
        negative.push_back(nativePath(NNTrainNegativeFileList->item(i)->text()));

    TrainingSettings settings;
    settings.learning_rate = learningRate;
    settings.epochs = static_cast<std::uint64_t>(NNTrainEpochsCountBox->value());
    settings.seed = trainingSeed_.value_or(timeSeed());
    settings.inputs =
        NNTrainInputsBox->currentIndex() == 1 ? InputKind::Raw : InputKind::RelativeToBaseline;
    settings.start =
        NNTrainStartBox->currentIndex() == 1 ? StartKind::Random : StartKind::LinearFit;
    const bool crossValidation = NNTrainCrossValidateCheckBox->isChecked();

    // The lines of the network held before belong to it: they go while the new one trains.
    NNTrainEvidenceLbl->clear();
    NNTrainProgressBar->setFormat(tr("Training %p%"));
    NNTrainProgressBar->setRange(
        0, static_cast<int>(positive.size() + negative.size()) + static_cast<int>(settings.epochs));
    NNTrainProgressBar->setValue(0);
    NNTrainProgressBar->show();
    NNTrainCancelBtn->show();
    NNTrainCancelBtn->setFocus(Qt::OtherFocusReason);

    BackgroundProgress progress;
    TrainingOutcome outcome;
    {
        // Only what would change this training waits; every other control, the other pages and
        // the other windows stay usable. A click on a blocked control reaches nothing.
        const ControlBlock blocked(trainingControls());
        trainingProgress_ = &progress;
        struct RunEnd {
            MainFrm* w;
            ~RunEnd() {
                w->trainingProgress_ = nullptr;
                w->NNTrainProgressBar->hide();
                w->NNTrainCancelBtn->hide();
            }
        } runEnd{this};
        runInBackground(
            progress,
            [&] {
                outcome = trainOffTheWindow(positive, negative, sensors, settings, crossValidation,
                                            progress);
            },
            [this](const BackgroundProgress::State& state) { showTrainingProgress(state); });
    }
    if (exitAfterTraining_) {
        exitAfterTraining_ = false;
        showEvidence();
        QTimer::singleShot(0, this, [this] { prevBtn_Click(); });
        return false;
    }
    if (outcome.stopped || !outcome.card) {
        // Stopped, refused or failed: the network held before stays, with its lines.
        showEvidence();
        if (outcome.stopped) setStatus(tr("Training cancelled: the network held before stays."));
        if (!outcome.stopped)
            dialogs_.error(
                this, coreText(outcome.error, QString::fromStdString(regional_.decimalSeparator)));
        return false;
    }

    NN = std::move(outcome.trained->network);
    NNCard_ = std::move(outcome.card);
    NNPath_.clear();
    networkUnsaved_ = true;

    NNTrainSaveDatasetBtn->setEnabled(true);
    reportNormalizeCheckBox->setEnabled(true);
    tickNetworkSensors();
    showEvidence();
    if (!outcome.warnings.empty()) {
        QStringList lines;
        for (const std::string& w : outcome.warnings)
            lines << coreText(w, QString::fromStdString(regional_.decimalSeparator));
        dialogs_.message(this,
                         lines.join(QLatin1Char(' ')) +
                             tr(" Train again: every training starts from a new seed."),
                         tr("Warning"), Dialogs::Icon::Warning);
    }
    return true;
}

std::vector<QWidget*> MainFrm::trainingControls() const {
    return {openReportBtn,
            recentReportsBox,
            SensorSelectListBox,
            reportCodePageBox,
            reportNormalizeCheckBox,
            nextBtn,
            NNTrainOpenDatasetBtn,
            NNTrainShowMapBtn,
            NNTrainAddPositiveReportsBtn,
            NNTrainRmPositiveReportsBtn,
            NNTrainAddNegativeReportsBtn,
            NNTrainRmNegativeReportsBtn,
            NNTrainEpochsCountBox,
            NNTrainLearningRateBox,
            NNTrainCrossValidateCheckBox,
            NNTrainInputsBox,
            NNTrainStartBox,
            NNTrainSaveDatasetBtn};
}

void MainFrm::showEvidence() {
    if (!NNCard_) {
        NNTrainEvidenceLbl->clear();
        return;
    }
    const ModelCard& card = *NNCard_;
    // The percentages with the decimal separator of the window's other numbers.
    const QString decimal = QString::fromStdString(regional_.decimalSeparator);
    QStringList lines;
    lines << tr("Seed: %1").arg(card.kept_seed);
    lines << coreText(trainingAccuracyLine(card.training), decimal);
    if (card.cross_validation) {
        lines << coreText(crossValidatedAccuracyLine(*card.cross_validation), decimal);
        lines << coreText(confusionLine(card.cross_validation->confusion));
        lines << coreText(balancedAccuracyLine(card.cross_validation->confusion), decimal);
    } else if (!card.cross_validation_note.empty()) {
        lines << coreText(card.cross_validation_note);
    }
    NNTrainEvidenceLbl->setText(lines.join(QLatin1Char('\n')));
}

void MainFrm::NNTrainSaveDatasetBtn_LinkClicked() {
    if (!NN || training()) return;
    const QString path = dialogs_.saveFileAs(this, weightsFilter(), QStringLiteral("network.nn"));
    if (path.isEmpty()) return;
    std::string bytes;
    MarshalString(path.toStdString(), bytes);
    SaveWeightsResult saved;
    // The weights file as always, and the card that says what it was trained on beside it.
    saveInBackground(path, [this, &bytes, &saved] {
        saved = NNCard_ ? saveNetworkWithCard(*NN, *NNCard_, bytes) : NN->save_weights(bytes);
    });
    if (saved) {
        networkUnsaved_ = false;
        NNPath_ = path;
    }
    if (!saved) setStatus(tr("Not saved: %1").arg(path));
    if (!saved && NNCard_) {
        dialogs_.error(this, coreText(saved.error));
    } else if (!saved) {
        dialogs_.error(
            this,
            tr("The network could not be saved to '%1': %2").arg(path, coreText(saved.error)));
    }
}

void MainFrm::NNTrainOpenDatasetBtn_LinkClicked() {
    if (training()) return;
    if (!report) {
        dialogs_.message(this,
                         tr("Open a report first (\"Open report\" on the first page): a loaded "
                            "network classifies the opened report at once."),
                         tr("Open dataset"), Dialogs::Icon::Information);
        return;
    }
    const QString path = dialogs_.openFile(this, weightsFilter());
    // A cancelled dialog changes nothing: the network held before (or none) stays.
    if (path.isEmpty()) return;
    loadNetworkFile(path);
}

void MainFrm::loadNetworkFile(const QString& path) {
    std::string bytes;
    MarshalString(path.toStdString(), bytes);

    ModelCardLoad card = loadModelCard(bytes);
    if (card.card && card.shape) {
        // A card comes only with a weights file whose own shape it matches: a network of that
        // shape (read from the file, never sized from the card's numbers) takes the place of the
        // one held, and the opened report gets the card's sensors ticked.
        const WeightsShape& s = *card.shape;
        auto sized =
            std::make_unique<NeuralNetwork>(s.num_sensors, s.num_measurements, s.hidden_layer_size);
        if (const auto refusal = weightsFileRefusal(bytes, path.toStdString(), sized->shape())) {
            dialogs_.error(this, coreText(*refusal));
            return;
        }
        const LoadWeightsResult loaded = sized->load_weights(bytes);
        if (!loaded.matches_shape()) {
            dialogs_.error(this, coreText(loaded.opened ? loaded.message(bytes) : loaded.error));
            return;
        }
        NN = std::move(sized);
        NNCard_ = std::move(card.card);
        NNPath_ = path;
        networkUnsaved_ = false;
        tickNetworkSensors();
        showEvidence();
        analyzeReport();
        printPrediction();
        selectStep(ApplStep::NNShowResultsStep);
        return;
    }

    // Without a card the file is read into the shape of the network held, or one sized for the
    // opened report; the held network is replaced only when the file loads.
    std::unique_ptr<NeuralNetwork> candidate;
    if (NN) {
        candidate = std::make_unique<NeuralNetwork>(NN->num_sensors(), NN->num_measurements(),
                                                    NN->hidden_layer_size());
    } else {
        SizedNetwork sized = networkSizedFor(*report, GetEnabledSensorList());
        if (!sized.network) {
            dialogs_.error(this, coreText(sized.error));
            return;
        }
        candidate = std::move(sized.network);
    }
    if (const auto refusal = weightsFileRefusal(bytes, path.toStdString(), candidate->shape())) {
        dialogs_.error(this, coreText(*refusal));
        return;
    }
    const LoadWeightsResult loaded = candidate->load_weights(bytes);
    if (!loaded.opened) {
        dialogs_.error(
            this,
            tr("The weights file '%1' could not be opened: %2").arg(path, coreText(loaded.error)));
        return;
    }
    if (!loaded.matches_shape()) {
        dialogs_.error(this, coreText(loaded.message(bytes)));
        return;
    }
    NN = std::move(candidate);
    NNCard_.reset();
    NNPath_ = path;
    networkUnsaved_ = false;
    tickNetworkSensors();
    showEvidence();
    dialogs_.message(this, coreText(card.warning), tr("Warning"), Dialogs::Icon::Warning);
    printPrediction();
    selectStep(ApplStep::NNShowResultsStep);
}

}  // namespace orvane::ui
