#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "nn/InputPreparation.h"
#include "nn/NNReport.h"
#include "nn/NeuralNetwork.h"
#include "nn/Training.h"

namespace orvane {

// A training run as the window and the command-line tool share it: seeded networks, several
// starts, the evidence of how well the network calls its reports (on its own training reports
// and by cross-validation), and the checks that keep a network with non-finite values from
// being kept. Nothing here prints.

// The defaults of `train` and of the window, settled by measurement over the scenario kinds of
// bench/verdict (the README has the table).
constexpr double kDefaultLearningRate = 0.003;
constexpr std::uint64_t kDefaultEpochs = 1000;
constexpr unsigned kDefaultRestarts = 3;
// Weight decay of every training: against 0 it cut the confidently wrong verdicts of the
// benchmark (P >= 0.9 on a Negative, <= 0.1 on a Positive) by two thirds at the same accuracy.
constexpr double kDefaultWeightDecay = 0.003;
// Targets 0.05 and 0.95 in place of 0 and 1 (see NeuralNetwork::train_epoch): on the benchmark
// it brought the confidently wrong verdicts to no more than scaled logistic regression's in every
// scenario, at the same accuracy.
constexpr double kDefaultLabelSmoothing = 0.05;

// Where the first start of a training begins.
//
// LinearFit: from the penalised logistic regression of the normalised training reports (see
// nn/LinearStart.h), kept as it is when it tells the training reports apart; only when it does
// not do random starts follow, trained as with Random. On the benchmark's scenarios it was within
// 0.02 of the best baseline in 22 of 24 scenario runs, where the random starts were in 14.
// Random: every start from seeded random weights, trained `epochs` epochs (every network saved
// before the linear fit was added).
enum class StartKind { LinearFit, Random };

// "linear fit" or "random".
std::string startKindName(StartKind kind);
std::optional<StartKind> startKindFromName(const std::string& name);

// The penalty of the linear fit (an L2 penalty of kDefaultLinearPenalty / 2 times the squared
// weights beside the class-weighted loss of the reports), chosen by measurement: a tenth of it
// lost 0.05-0.10 on mislabelled and few reports, ten times it lost on weak effects.
constexpr double kDefaultLinearPenalty = 0.1;

struct TrainingSettings {
    double learning_rate = kDefaultLearningRate;
    std::uint64_t epochs = kDefaultEpochs;
    std::uint32_t seed = 0;                // start r uses seed + r
    unsigned restarts = kDefaultRestarts;  // starts; the sound one with the lowest loss is kept
    double weight_decay = kDefaultWeightDecay;        // see NeuralNetwork::train_epoch
    double label_smoothing = kDefaultLabelSmoothing;  // likewise
    StartKind start = StartKind::LinearFit;
    double linear_penalty = kDefaultLinearPenalty;
    InputKind inputs = InputKind::RelativeToBaseline;
    // Keep a weak network (see isWeak) when no start gives a sound one, instead of refusing.
    bool allow_weak = false;
};

// A network is weak when its balanced accuracy on its own training reports is at chance (below
// kWeakBalancedAccuracy) or its P scores over them hardly vary (a spread below kWeakSpread): it
// has learnt nothing that tells the reports apart.
constexpr double kWeakBalancedAccuracy = 0.6;
constexpr double kWeakSpread = 0.05;

// Starts a training tries at most when the first `restarts` all give weak networks.
unsigned startBound(unsigned restarts);

// P scores from this value up are called Positive, as classify and the window do by default.
constexpr double kEvidenceThreshold = 0.5;

// How a set of reports was called. A report without a finite score counts as called wrongly.
struct Confusion {
    std::size_t positive_as_positive = 0;
    std::size_t positive_as_negative = 0;
    std::size_t negative_as_positive = 0;
    std::size_t negative_as_negative = 0;

    // Counts the call of a report of `label` (1 Positive, 0 Negative) with P score `p`.
    void add(std::int32_t label, std::optional<double> p);
    std::size_t reports() const;
    std::size_t correct() const;
    bool operator==(const Confusion&) const = default;
};

// The network's calls of `samples`, which are normalised already.
Confusion confusionOf(const NeuralNetwork& network, const std::vector<NNReport>& samples);

// A training run that could not give a usable network (every start ended with a non-finite
// weight); what() is a sentence for the user.
class TrainingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Called after each epoch: the start (0 ... restarts - 1), the epoch (1 ... epochs) and the mean
// loss of that epoch; returning false stops the run.
using EpochDone = std::function<bool(unsigned start, std::uint64_t epoch, double loss)>;

// Every start of a training gave a weak network; what() names the likely cause.
class WeakNetworkError : public TrainingError {
  public:
    using TrainingError::TrainingError;
};

// (Positive called Positive / Positives + Negative called Negative / Negatives) / 2; a class
// without reports counts its part as 0.5.
double balancedAccuracy(const Confusion& confusion);

struct TrainedNetwork {
    std::unique_ptr<NeuralNetwork> network;  // normalisation values set, trained
    std::uint32_t seed = 0;                  // the seed of the start that was kept
    unsigned start = 0;                      // which start was kept, from 0
    unsigned starts = 0;                     // starts trained
    double loss = 0.0;                       // its mean loss on the training reports at the end
    Confusion training;                      // its calls of its own training reports
    double spread = 0.0;                     // max - min of its P scores on them
    bool weak = false;                       // kept weak (settings.allow_weak)
    bool linear_fit = false;                 // the linear fit was kept (no epochs trained)
};

// Why the normalisation values of `network` cannot be divided by (a mean that is not finite, a
// deviation that is not finite, 0 or subnormal), naming the sensor by its report index from
// `sensors`; nothing when every value is sound.
std::optional<std::string> findUnsoundNormalization(const NeuralNetwork& network,
                                                    const std::vector<std::int32_t>& sensors);

// Trains settings.restarts networks from consecutive seeds on `samples` (prepared inputs, not
// normalised; all of one shape), each sized from the first sample with kHiddenLayerSize hidden
// neurons, normalised with values pooled from all samples, and trained settings.epochs epochs;
// keeps the start with the lowest final training loss among those whose every value is finite
// and that are not weak. When all are weak, further starts follow, up to startBound; then the
// weak one with the lowest loss is kept with settings.allow_weak, else WeakNetworkError.
// TrainingSetError (naming the sensor) for normalisation values that cannot be divided by;
// TrainingError when every start ended with a non-finite value; std::invalid_argument for no
// samples or restarts 0. Nothing when `epoch_done` asked to stop.
std::optional<TrainedNetwork> trainNetwork(const std::vector<NNReport>& samples,
                                           const std::vector<std::int32_t>& sensors,
                                           const TrainingSettings& settings,
                                           const EpochDone& epoch_done = {});

struct CrossValidation {
    std::size_t folds = 0;
    Confusion confusion;           // the calls of every report by the network not trained on it
    std::size_t failed_folds = 0;  // folds that could not train (their reports count as wrong)
    bool operator==(const CrossValidation&) const = default;
};

// The folds of a stratified cross-validation of that many Positive and Negative reports:
// min(5, the smaller count); 0 when a class has fewer than 2 reports.
std::size_t crossValidationFolds(std::size_t positives, std::size_t negatives);

// "Cross-validation needs at least 2 reports of each class".
std::string crossValidationTooFewText();

// The seed of fold `fold` (from 0) of a cross-validation of a training with `seed`.
std::uint32_t foldSeed(std::uint32_t seed, std::size_t fold);

// Called with the epochs done so far over all folds and their total, from the worker threads but
// one call at a time; returning false stops the cross-validation.
using CrossValidationProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Stratified k-fold cross-validation of `samples` (label 1 or 0), k from crossValidationFolds:
// the Positive samples go to folds 0, 1, ..., k - 1, 0, ... in their order, the Negative ones
// likewise. Each fold repeats the whole training on the other folds only: with `profiles` (one
// per sample) it fits the input preparation of settings.inputs on them and prepares both parts
// with it (without, the samples are taken as prepared already), then trains as trainNetwork does,
// with the same settings and foldSeed, the same starts and the same rule for weak networks, and
// calls its own reports. A fold whose training is refused counts its reports as called wrongly.
// The folds run on `jobs` threads (0: every core), on the calling thread alone when no thread can
// be started; the result does not depend on it. std::invalid_argument when a class has fewer
// than 2 reports; nothing when `progress` asked to stop.
std::optional<CrossValidation> crossValidate(const std::vector<NNReport>& samples,
                                             const std::vector<std::int32_t>& sensors,
                                             const TrainingSettings& settings, unsigned jobs = 0,
                                             const CrossValidationProgress& progress = {},
                                             const std::vector<ReportProfile>* profiles = nullptr);

// "Training accuracy: 100.0 % (6 of 6 reports)".
std::string trainingAccuracyLine(const Confusion& confusion);
// "Cross-validated accuracy: 95.0 % (38 of 40 reports, 5-fold)".
std::string crossValidatedAccuracyLine(const CrossValidation& cv);
// "Confusion (true P: called P, N; true N: called P, N): 19 1; 1 19".
std::string confusionLine(const Confusion& confusion);
// "Balanced accuracy: 92.5 % (Positive 19 of 20, Negative 18 of 20)".
std::string balancedAccuracyLine(const Confusion& confusion);
// When the training accuracy lies more than 10 points below the cross-validated one (the kept
// start fits its own reports worse than the folds' networks fit theirs), a sentence; else empty.
std::string trainingBelowCrossValidationWarning(const Confusion& training,
                                                const CrossValidation& cv);

// When some training reports are called wrongly: "The network calls 1 of its 6 training reports
// wrongly: this start did not separate them." Empty when all are called right.
std::string trainingAccuracyWarning(const Confusion& confusion);

// What the window and `train` run: the input preparation fitted on the training reports, the
// training of trainNetwork, the cross-validation when asked for and possible, and the warnings.
struct TrainingRunResult {
    TrainedNetwork trained;
    InputSpec inputs;  // with the training profile
    std::optional<CrossValidation> cross_validation;
    std::string cross_validation_note;  // why there is none
    std::vector<std::string> warnings;  // sentences for the user
};

struct TrainingHooks {
    EpochDone epoch_done;                 // the final training's epochs
    CrossValidationProgress cv_progress;  // the folds' epochs
    unsigned jobs = 0;                    // threads of the cross-validation; 0: every core
};

// Runs the training of `set` (readTrainingSet): the samples prepared as settings.inputs says
// (TrainingSetError naming the report when one cannot be), trainNetwork, then unless
// `skip_cross_validation` (its text becomes the note) the cross-validation, or the note
// crossValidationTooFewText when a class has fewer than 2 reports. Errors as trainNetwork.
// Nothing when a hook asked to stop.
std::optional<TrainingRunResult> runTraining(
    const TrainingSet& set, const TrainingSettings& settings,
    const std::optional<std::string>& skip_cross_validation, const TrainingHooks& hooks = {});

}  // namespace orvane
