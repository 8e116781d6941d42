#include "nn/TrainingRun.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>

#include "nn/LinearStart.h"
#include "nn/MessageText.h"
#include "nn/Training.h"
#include "run/Cores.h"
#include "run/OrderedPipeline.h"
#include "run/WorkerPool.h"

namespace orvane {

using nn_text::countText;
using nn_text::plural;

void Confusion::add(std::int32_t label, std::optional<double> p) {
    const bool scored = p && std::isfinite(*p);
    if (label == 1) {
        (scored && *p >= kEvidenceThreshold ? positive_as_positive : positive_as_negative) += 1;
    } else {
        (scored && *p < kEvidenceThreshold ? negative_as_negative : negative_as_positive) += 1;
    }
}

std::size_t Confusion::reports() const {
    return positive_as_positive + positive_as_negative + negative_as_positive +
           negative_as_negative;
}

std::size_t Confusion::correct() const { return positive_as_positive + negative_as_negative; }

Confusion confusionOf(const NeuralNetwork& network, const std::vector<NNReport>& samples) {
    Confusion c;
    for (const NNReport& s : samples) c.add(s.label, network.predict(s));
    return c;
}

std::optional<std::string> findUnsoundNormalization(const NeuralNetwork& network,
                                                    const std::vector<std::int32_t>& sensors) {
    const std::size_t n = std::min(network.norm_means.size(), network.norm_stddevs.size());
    for (std::size_t c = 0; c < n; ++c) {
        const std::string name = c < sensors.size() ? "Sensor-" + std::to_string(sensors[c])
                                                    : "The sensor in column " + countText(c + 1);
        const double mean = network.norm_means[c], sd = network.norm_stddevs[c];
        if (!std::isfinite(mean) || !std::isfinite(sd)) {
            return name +
                   " has readings whose mean or deviation is not a finite number (readings too "
                   "large, or not numbers), so the network cannot be trained on it; untick it to "
                   "train.";
        }
        if (!std::isnormal(sd)) {
            return name +
                   " varies too little over the training reports (its deviation is 0 or too "
                   "small to divide by), so the network cannot tell the reports apart by it: "
                   "untick it to train.";
        }
    }
    return std::nullopt;
}

namespace {

std::string percentText(double fraction);

std::string percentText(std::size_t part, std::size_t whole) {
    return percentText(whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole));
}

std::string percentText(double fraction) {
    const double value = 100.0 * fraction;
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    return std::string(buf, res.ptr) + " %";
}

std::string ofReports(std::size_t part, std::size_t whole) {
    return countText(part) + " of " + plural(whole, "report", "reports");
}

std::string lossText(double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 3);
    return std::string(buf, res.ptr);
}

// The samples normalised with values pooled from all of them, and those values.
struct Prepared {
    std::vector<NNReport> samples;
    std::vector<double> means;
    std::vector<double> stddevs;
    std::size_t sensors = 0;
    std::size_t points = 0;
    std::vector<NNReport> visits;  // with the smaller class repeated; empty: `samples`
};

Prepared prepare(const std::vector<NNReport>& raw, const std::vector<std::int32_t>& sensors) {
    if (raw.empty() || raw.front().rows.empty()) {
        throw std::invalid_argument("a network is sized from a first sample with data points");
    }
    Prepared p;
    p.sensors = raw.front().rows.front().size();
    p.points = raw.front().rows.size();
    // A network without hidden neurons is enough to hold the values.
    NeuralNetwork holder(p.sensors, p.points, 0, 0);
    holder.compute_normalization_values(raw);
    if (auto problem = findConstantSensor(raw, sensors)) throw TrainingSetError(*problem);
    if (auto problem = findUnsoundNormalization(holder, sensors)) {
        throw TrainingSetError(*problem);
    }
    p.samples = raw;
    holder.normalize_data(p.samples);
    p.means = std::move(holder.norm_means);
    p.stddevs = std::move(holder.norm_stddevs);
    // The two classes interleaved through every epoch, and the smaller class visited as often as
    // the larger one (each of its samples repeated, spread evenly), so that an epoch never ends
    // on a run of one class and 5 Positives beside 40 Negatives are not outvoted into a network
    // that calls everything Negative.
    std::size_t positives = 0;
    for (const NNReport& s : p.samples) positives += s.label == 1 ? 1 : 0;
    const std::size_t negatives = p.samples.size() - positives;
    const std::size_t smaller = std::min(positives, negatives);
    const std::size_t larger = std::max(positives, negatives);
    const std::size_t repeat = smaller == 0 ? 1 : (larger + smaller / 2) / smaller;
    if (smaller > 0) {
        const std::int32_t minority = positives < negatives ? 1 : 0;
        std::vector<const NNReport*> small, large;
        for (const NNReport& s : p.samples) (s.label == minority ? small : large).push_back(&s);
        std::size_t next = 0;
        for (std::size_t i = 0; i < large.size(); ++i) {
            p.visits.push_back(*large[i]);
            // After every larger-class sample, the smaller-class samples due by then.
            const std::size_t due = (i + 1) * small.size() * repeat / large.size();
            for (; next < due; ++next) p.visits.push_back(*small[next % small.size()]);
        }
    }
    return p;
}

// The samples one epoch visits.
const std::vector<NNReport>& visits(const Prepared& p) {
    return p.visits.empty() ? p.samples : p.visits;
}

struct Start {
    std::unique_ptr<NeuralNetwork> network;
    double loss = std::numeric_limits<double>::infinity();
    bool finite = false;
    Confusion training;
    double spread = 0.0;
    bool weak() const {
        return balancedAccuracy(training) < kWeakBalancedAccuracy || !(spread >= kWeakSpread);
    }
};

// An untrained network of the samples' shape from `seed`, with their normalisation values.
Start freshStart(const Prepared& p, std::uint32_t seed) {
    Start start;
    start.network = std::make_unique<NeuralNetwork>(p.sensors, p.points, kHiddenLayerSize, seed);
    start.network->norm_means = p.means;
    start.network->norm_stddevs = p.stddevs;
    return start;
}

// The kept start as the caller receives it: start `index` of `starts`, from `seed`.
TrainedNetwork keptNetwork(Start&& start, unsigned index, unsigned starts, std::uint32_t seed) {
    TrainedNetwork result;
    result.start = index;
    result.starts = starts;
    result.seed = seed;
    result.loss = start.loss;
    result.training = start.training;
    result.spread = start.spread;
    result.network = std::move(start.network);
    return result;
}

// Sets a trained start's loss, its calls of its own training reports and the spread of its
// scores over them.
void judge(Start& start, const Prepared& p) {
    start.finite = start.network->all_finite();
    if (start.finite) {
        start.loss = start.network->mean_loss(visits(p));
        if (!std::isfinite(start.loss)) start.finite = false;
    }
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const NNReport& s : p.samples) {
        const double y = start.network->predict(s);
        start.training.add(s.label, y);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    start.spread = p.samples.empty() ? 0.0 : hi - lo;
}

// One start: a network from `seed` trained on the prepared samples, judged on them. Nothing when
// `epoch_done` asked to stop.
std::optional<Start> runStart(const Prepared& p, const TrainingSettings& settings,
                              std::uint32_t seed,
                              const std::function<bool(std::uint64_t, double)>& epoch_done) {
    Start start = freshStart(p, seed);
    for (std::uint64_t e = 0; e < settings.epochs; ++e) {
        const double loss = start.network->train_epoch(
            visits(p), settings.learning_rate, settings.weight_decay, settings.label_smoothing);
        if (epoch_done && !epoch_done(e + 1, loss)) return std::nullopt;
    }
    judge(start, p);
    return start;
}

// The network set from the linear fit of the prepared samples, judged on them; nothing when the
// fit does not settle. Its epochs are not trained: measured, every number of them from this
// start (1 to 1000, learning rates 0.003 down to 0.00003, with and without weight decay) moved
// it away from the fit and lost accuracy.
std::optional<Start> linearStart(const Prepared& p, const TrainingSettings& settings) {
    const std::optional<LinearFit> fit =
        fitLogistic(p.samples, settings.linear_penalty, settings.label_smoothing);
    if (!fit) return std::nullopt;
    Start start = freshStart(p, settings.seed);
    setLinearStart(*start.network, *fit, p.samples);
    judge(start, p);
    return start;
}

// The index of the finite start with the lowest loss (the first of equals) among those that are
// not weak, or with `weak` among all finite ones; nothing when there is none.
std::optional<std::size_t> bestStart(const std::vector<Start>& starts, bool weak = false) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (!starts[i].finite || (!weak && starts[i].weak())) continue;
        if (!best || starts[i].loss < starts[*best].loss) best = i;
    }
    return best;
}

std::string weakText(const std::vector<Start>& starts, const TrainingSettings& settings) {
    double bestBalanced = 0.0, widest = 0.0;
    for (const Start& s : starts) {
        if (!s.finite) continue;
        bestBalanced = std::max(bestBalanced, balancedAccuracy(s.training));
        widest = std::max(widest, s.spread);
    }
    const std::string tried = starts.size() == 1
                                  ? std::string("The one start")
                                  : "None of the " + countText(starts.size()) + " starts";
    std::string text = tried +
                       " of the training gave a network that tells its own training "
                       "reports apart (best balanced accuracy " +
                       percentText(bestBalanced) + ", P scores varying by " + lossText(widest) +
                       " at most), so it was not kept. ";
    if (widest < kWeakSpread) {
        char rate[32];
        const auto res = std::to_chars(rate, rate + sizeof rate, settings.learning_rate);
        text +=
            "Likely cause: the network gives every report nearly the same score, which a "
            "learning rate (" +
            std::string(rate, res.ptr) +
            ") too large or too small for these reports does; or the selected sensors do "
            "not differ between the lists.";
    } else {
        text +=
            "Likely cause: the Positive and Negative reports do not differ in the selected "
            "sensors, or many reports are in the wrong list.";
    }
    return text;
}

std::string nonFiniteText(unsigned restarts) {
    return std::string(restarts == 1 ? "The training" : "Every start of the training") +
           " left weights that are not finite numbers, so the network was not kept; train with "
           "a smaller learning rate.";
}

void checkSettings(const TrainingSettings& settings) {
    if (settings.restarts == 0) throw std::invalid_argument("a training needs at least one start");
}

}  // namespace

std::string startKindName(StartKind kind) {
    return kind == StartKind::LinearFit ? "linear fit" : "random";
}

std::optional<StartKind> startKindFromName(const std::string& name) {
    if (name == "linear fit") return StartKind::LinearFit;
    if (name == "random") return StartKind::Random;
    return std::nullopt;
}

unsigned startBound(unsigned restarts) { return restarts + std::max(restarts, 5u); }

double balancedAccuracy(const Confusion& c) {
    const std::size_t positives = c.positive_as_positive + c.positive_as_negative;
    const std::size_t negatives = c.negative_as_positive + c.negative_as_negative;
    const double p = positives == 0 ? 0.5
                                    : static_cast<double>(c.positive_as_positive) /
                                          static_cast<double>(positives);
    const double n = negatives == 0 ? 0.5
                                    : static_cast<double>(c.negative_as_negative) /
                                          static_cast<double>(negatives);
    return (p + n) / 2.0;
}

std::optional<TrainedNetwork> trainNetwork(const std::vector<NNReport>& samples,
                                           const std::vector<std::int32_t>& sensors,
                                           const TrainingSettings& settings,
                                           const EpochDone& epoch_done) {
    checkSettings(settings);
    const Prepared p = prepare(samples, sensors);
    if (settings.start == StartKind::LinearFit) {
        if (std::optional<Start> linear = linearStart(p, settings);
            linear && linear->finite && !linear->weak()) {
            TrainedNetwork result = keptNetwork(std::move(*linear), 0, 1, settings.seed);
            result.linear_fit = true;
            return result;
        }
        // A fit that does not tell the reports apart: random starts, as without it.
    }
    std::vector<Start> starts;
    const unsigned bound = startBound(settings.restarts);
    std::optional<std::size_t> best;
    for (unsigned r = 0; r < bound; ++r) {
        // The asked-for starts all run; further ones only until one is sound, and only when
        // some start ended finite (a rate that overflows every start is not cured by more).
        if (r >= settings.restarts && (best || !bestStart(starts, true))) break;
        auto start =
            runStart(p, settings, settings.seed + r, [&](std::uint64_t epoch, double loss) {
                return !epoch_done || epoch_done(r, epoch, loss);
            });
        if (!start) return std::nullopt;
        starts.push_back(std::move(*start));
        best = bestStart(starts);
    }
    bool weak = false;
    if (!best) {
        const std::optional<std::size_t> anyFinite = bestStart(starts, true);
        if (!anyFinite) throw TrainingError(nonFiniteText(settings.restarts));
        if (!settings.allow_weak) throw WeakNetworkError(weakText(starts, settings));
        best = anyFinite;
        weak = true;
    }

    const auto kept = static_cast<unsigned>(*best);
    TrainedNetwork result = keptNetwork(std::move(starts[*best]), kept,
                                        static_cast<unsigned>(starts.size()), settings.seed + kept);
    result.weak = weak;
    return result;
}

std::size_t crossValidationFolds(std::size_t positives, std::size_t negatives) {
    const std::size_t smaller = std::min(positives, negatives);
    return smaller < 2 ? 0 : std::min<std::size_t>(5, smaller);
}

std::string crossValidationTooFewText() {
    return "Cross-validation needs at least 2 reports of each class";
}

std::uint32_t foldSeed(std::uint32_t seed, std::size_t fold) {
    // splitmix64 of the seed and the fold: neighbouring seeds give unrelated fold seeds.
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) + fold + 1;
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z);
}

namespace {

// The samples of `indexes`, prepared with `spec` when there are profiles (names for messages are
// not needed: a fold's refusal is only counted). Nothing when one cannot be prepared.
std::optional<std::vector<NNReport>> foldSamples(const std::vector<NNReport>& samples,
                                                 const std::vector<ReportProfile>* profiles,
                                                 const std::vector<std::size_t>& indexes,
                                                 const InputSpec& spec,
                                                 const std::vector<std::int32_t>& sensors) {
    std::vector<NNReport> out;
    out.reserve(indexes.size());
    for (std::size_t i : indexes) {
        if (!profiles) {
            out.push_back(samples[i]);
            continue;
        }
        PreparedSample prepared = prepareSample(spec, samples[i], (*profiles)[i], sensors, "");
        if (!prepared.sample) return std::nullopt;
        out.push_back(std::move(*prepared.sample));
    }
    return out;
}

struct FoldResult {
    bool trained = false;
    std::vector<std::optional<double>> scores;  // of the held-out reports, in their order
};

// The stratified folds: each class dealt round the k folds in its own order; per fold the
// indexes held out and the indexes trained on.
struct Folds {
    std::vector<std::vector<std::size_t>> heldOut, rest;
};

Folds dealFolds(const std::vector<NNReport>& samples, std::size_t k) {
    Folds folds;
    folds.heldOut.resize(k);
    folds.rest.resize(k);
    std::size_t nextPositive = 0, nextNegative = 0;
    std::vector<std::size_t> foldOf(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        foldOf[i] = samples[i].label == 1 ? nextPositive++ % k : nextNegative++ % k;
    }
    for (std::size_t f = 0; f < k; ++f) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            (foldOf[i] == f ? folds.heldOut[f] : folds.rest[f]).push_back(i);
        }
    }
    return folds;
}

// One fold: the whole training on the other folds (their own input preparation, normalisation,
// starts and rule for weak networks), then the scores of its own reports. A refused training
// leaves `trained` false; nothing when `epoch_done` asked to stop.
std::optional<FoldResult> runFold(const std::vector<NNReport>& samples,
                                  const std::vector<ReportProfile>* profiles,
                                  const std::vector<std::int32_t>& sensors,
                                  const TrainingSettings& settings, std::size_t fold,
                                  const Folds& folds, const EpochDone& epoch_done) {
    FoldResult out;
    const std::vector<std::size_t>& part = folds.rest[fold];
    std::vector<ReportProfile> partProfiles;
    if (profiles) {
        for (std::size_t i : part) partProfiles.push_back((*profiles)[i]);
    }
    const std::size_t points = samples[part.front()].rows.size();
    const InputSpec spec = profiles ? fitInputSpec(settings.inputs, points, partProfiles)
                                    : fitInputSpec(InputKind::Raw, points, {});
    std::optional<std::vector<NNReport>> train =
        foldSamples(samples, profiles, part, spec, sensors);
    if (!train) return out;
    TrainingSettings foldSettings = settings;
    foldSettings.seed = foldSeed(settings.seed, fold);
    std::optional<TrainedNetwork> trained;
    try {
        trained = trainNetwork(*train, sensors, foldSettings, epoch_done);
    } catch (const TrainingSetError&) {
        return out;  // a sensor that does not vary within these folds
    } catch (const TrainingError&) {
        return out;  // weak or not finite: refused as the final training would be
    }
    if (!trained) return std::nullopt;
    out.trained = true;
    const NeuralNetwork& network = *trained->network;
    for (std::size_t i : folds.heldOut[fold]) {
        std::optional<NNReport> sample;
        if (profiles) {
            sample = prepareSample(spec, samples[i], (*profiles)[i], sensors, "").sample;
        } else {
            sample = samples[i];
        }
        std::optional<double> score;
        if (sample) {
            network.normalize_data(*sample);
            score = network.predict(*sample);
        }
        out.scores.push_back(score);
    }
    return out;
}

// Runs task(0) ... task(count - 1) on up to `threads` threads of a pool of their own; when none
// can be started the calling thread runs the tasks itself. A task that throws, or `stop` set, ends
// the run: the tasks not yet started do not run, and the exception of the first task to throw in
// task order is rethrown here once the running ones have ended.
void runTasks(std::size_t count, unsigned threads, std::atomic<bool>& stop,
              const std::function<void(std::size_t)>& task) {
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));
    run::WorkerPool pool(threads);
    run::orderedParallel(
        &pool, count, 2 * static_cast<std::size_t>(std::max(threads, 1u)),
        [&](std::size_t t) {
            if (stop.load()) return false;
            try {
                task(t);
            } catch (...) {
                stop.store(true);
                throw;
            }
            return true;
        },
        [](std::size_t, bool) {},
        // Waiting this way, the calling thread runs no task while the pool's threads run.
        [](std::size_t) {});
}

}  // namespace

std::optional<CrossValidation> crossValidate(const std::vector<NNReport>& samples,
                                             const std::vector<std::int32_t>& sensors,
                                             const TrainingSettings& settings, unsigned jobs,
                                             const CrossValidationProgress& progress,
                                             const std::vector<ReportProfile>* profiles) {
    checkSettings(settings);
    if (profiles && profiles->size() != samples.size()) {
        throw std::invalid_argument("one profile per sample is needed");
    }
    std::size_t positives = 0;
    for (const NNReport& s : samples) positives += s.label == 1 ? 1 : 0;
    const std::size_t k = crossValidationFolds(positives, samples.size() - positives);
    if (k == 0) throw std::invalid_argument(crossValidationTooFewText());
    const Folds folds = dealFolds(samples, k);

    const std::uint64_t total = static_cast<std::uint64_t>(k) * settings.restarts * settings.epochs;
    std::vector<std::optional<FoldResult>> results(k);
    std::atomic<bool> stop{false};
    std::uint64_t done = 0;
    std::mutex progressMutex;
    const EpochDone epochDone = [&](unsigned, std::uint64_t, double) {
        if (stop.load()) return false;
        if (!progress) return true;
        std::lock_guard<std::mutex> lock(progressMutex);
        // Further starts after weak ones go beyond the planned total, which then grows.
        ++done;
        if (!progress(done, std::max(done, total))) stop.store(true);
        return !stop.load();
    };
    const unsigned threads = jobs != 0 ? jobs : run::usableCores();
    runTasks(k, threads, stop, [&](std::size_t f) {
        results[f] = runFold(samples, profiles, sensors, settings, f, folds, epochDone);
        if (!results[f]) stop.store(true);
    });
    if (stop.load()) return std::nullopt;

    CrossValidation cv;
    cv.folds = k;
    for (std::size_t f = 0; f < k; ++f) {
        const FoldResult& r = *results[f];
        if (!r.trained) ++cv.failed_folds;
        for (std::size_t j = 0; j < folds.heldOut[f].size(); ++j) {
            const NNReport& s = samples[folds.heldOut[f][j]];
            cv.confusion.add(s.label, r.trained ? r.scores[j] : std::nullopt);
        }
    }
    return cv;
}

std::string trainingAccuracyLine(const Confusion& c) {
    return "Training accuracy: " + percentText(c.correct(), c.reports()) + " (" +
           ofReports(c.correct(), c.reports()) + ")";
}

std::string crossValidatedAccuracyLine(const CrossValidation& cv) {
    const Confusion& c = cv.confusion;
    return "Cross-validated accuracy: " + percentText(c.correct(), c.reports()) + " (" +
           ofReports(c.correct(), c.reports()) + ", " + countText(cv.folds) + "-fold)";
}

std::string confusionLine(const Confusion& c) {
    return "Confusion (true P: called P, N; true N: called P, N): " +
           countText(c.positive_as_positive) + " " + countText(c.positive_as_negative) + "; " +
           countText(c.negative_as_positive) + " " + countText(c.negative_as_negative);
}

std::string trainingAccuracyWarning(const Confusion& c) {
    const std::size_t wrong = c.reports() - c.correct();
    if (wrong == 0) return {};
    return "The network calls " + countText(wrong) + " of its " +
           plural(c.reports(), "training report", "training reports") +
           " wrongly: this start did not separate them.";
}

}  // namespace orvane

namespace orvane {

std::string balancedAccuracyLine(const Confusion& c) {
    const std::size_t positives = c.positive_as_positive + c.positive_as_negative;
    const std::size_t negatives = c.negative_as_positive + c.negative_as_negative;
    return "Balanced accuracy: " + percentText(balancedAccuracy(c)) + " (Positive " +
           countText(c.positive_as_positive) + " of " + countText(positives) + ", Negative " +
           countText(c.negative_as_negative) + " of " + countText(negatives) + ")";
}

std::string trainingBelowCrossValidationWarning(const Confusion& training,
                                                const CrossValidation& cv) {
    if (training.reports() == 0 || cv.confusion.reports() == 0) return {};
    const double t =
        static_cast<double>(training.correct()) / static_cast<double>(training.reports());
    const double v =
        static_cast<double>(cv.confusion.correct()) / static_cast<double>(cv.confusion.reports());
    if (t + 0.1 >= v) return {};
    return "The training accuracy (" + percentText(t) +
           ") is far below the cross-validated accuracy (" + percentText(v) +
           "): the kept network fits its own reports worse than the folds' networks fitted "
           "theirs, so the cross-validated figure overstates it.";
}

std::optional<TrainingRunResult> runTraining(
    const TrainingSet& set, const TrainingSettings& settings,
    const std::optional<std::string>& skip_cross_validation, const TrainingHooks& hooks) {
    if (set.samples.empty()) throw std::invalid_argument("no training samples");
    const bool profiled = set.profiles.size() == set.samples.size();
    const InputKind kind = profiled ? settings.inputs : InputKind::Raw;
    TrainingRunResult result;
    result.inputs = fitInputSpec(kind, set.samples.front().rows.size(), set.profiles);
    std::vector<NNReport> prepared;
    prepared.reserve(set.samples.size());
    for (std::size_t i = 0; i < set.samples.size(); ++i) {
        if (!profiled) {
            prepared.push_back(set.samples[i]);
            continue;
        }
        const std::string name = i < set.names.size() ? set.names[i] : std::string();
        PreparedSample p =
            prepareSample(result.inputs, set.samples[i], set.profiles[i], set.sensors, name);
        if (!p.sample) throw TrainingSetError(p.error);
        prepared.push_back(std::move(*p.sample));
    }
    std::optional<TrainedNetwork> trained =
        trainNetwork(prepared, set.sensors, settings, hooks.epoch_done);
    if (!trained) return std::nullopt;
    result.trained = std::move(*trained);
    if (profiled) recordTrainingProfile(result.inputs, prepared, set.profiles);
    prepared.clear();

    const std::size_t positives = set.positive_count;
    if (skip_cross_validation) {
        result.cross_validation_note = *skip_cross_validation;
    } else if (crossValidationFolds(positives, set.samples.size() - positives) == 0) {
        result.cross_validation_note = crossValidationTooFewText();
    } else {
        TrainingSettings cvSettings = settings;
        cvSettings.inputs = kind;
        result.cross_validation =
            crossValidate(set.samples, set.sensors, cvSettings, hooks.jobs, hooks.cv_progress,
                          profiled ? &set.profiles : nullptr);
        if (!result.cross_validation) return std::nullopt;
    }

    if (result.trained.weak) {
        result.warnings.push_back(
            "The network is weak: no start told its own training reports apart, and it was kept "
            "only because that was asked for; every classification with it will say so.");
    }
    const std::string wrong = trainingAccuracyWarning(result.trained.training);
    if (!wrong.empty() && !result.trained.weak) result.warnings.push_back(wrong);
    if (result.cross_validation) {
        const CrossValidation& cv = *result.cross_validation;
        if (cv.failed_folds > 0) {
            result.warnings.push_back(
                countText(cv.failed_folds) + " of " + countText(cv.folds) +
                " folds could not be trained (a sensor does not vary within the other folds, or "
                "no start told their reports apart); their reports count as called wrongly.");
        }
        const std::string below = trainingBelowCrossValidationWarning(result.trained.training, cv);
        if (!below.empty()) result.warnings.push_back(below);
    }
    return result;
}

}  // namespace orvane
