#include "nn/TrainingRun.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "nn/MessageText.h"
#include "nn/Training.h"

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

// The samples normalised with values pooled from all of them, and those values.
struct Prepared {
    std::vector<NNReport> samples;
    std::vector<double> means;
    std::vector<double> stddevs;
    std::size_t sensors = 0;
    std::size_t points = 0;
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
    return p;
}

struct Start {
    std::unique_ptr<NeuralNetwork> network;
    double loss = std::numeric_limits<double>::infinity();
    bool finite = false;
};

// One start: a network from `seed` trained on the prepared samples. Nothing when `epoch_done`
// asked to stop.
std::optional<Start> runStart(const Prepared& p, const TrainingSettings& settings,
                              std::uint32_t seed,
                              const std::function<bool(std::uint64_t, double)>& epoch_done) {
    Start start;
    start.network = std::make_unique<NeuralNetwork>(p.sensors, p.points, kHiddenLayerSize, seed);
    start.network->norm_means = p.means;
    start.network->norm_stddevs = p.stddevs;
    for (std::uint64_t e = 0; e < settings.epochs; ++e) {
        const double loss = start.network->train_epoch(p.samples, settings.learning_rate);
        if (epoch_done && !epoch_done(e + 1, loss)) return std::nullopt;
    }
    start.finite = start.network->all_finite();
    if (start.finite) {
        start.loss = start.network->mean_loss(p.samples);
        if (!std::isfinite(start.loss)) start.finite = false;
    }
    return start;
}

// The index of the finite start with the lowest loss (the first of equals), or nothing.
std::optional<std::size_t> bestStart(const std::vector<Start>& starts) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (starts[i].finite && (!best || starts[i].loss < starts[*best].loss)) best = i;
    }
    return best;
}

std::string nonFiniteText(unsigned restarts) {
    return std::string(restarts == 1 ? "The training" : "Every start of the training") +
           " left weights that are not finite numbers, so the network was not kept; train with "
           "a smaller learning rate.";
}

void checkSettings(const TrainingSettings& settings) {
    if (settings.restarts == 0) throw std::invalid_argument("a training needs at least one start");
}

std::string percentText(std::size_t part, std::size_t whole) {
    const double value =
        whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    return std::string(buf, res.ptr) + " %";
}

std::string ofReports(std::size_t part, std::size_t whole) {
    return countText(part) + " of " + plural(whole, "report", "reports");
}

}  // namespace

std::optional<TrainedNetwork> trainNetwork(const std::vector<NNReport>& samples,
                                           const std::vector<std::int32_t>& sensors,
                                           const TrainingSettings& settings,
                                           const EpochDone& epoch_done) {
    checkSettings(settings);
    const Prepared p = prepare(samples, sensors);
    std::vector<Start> starts;
    for (unsigned r = 0; r < settings.restarts; ++r) {
        auto start =
            runStart(p, settings, settings.seed + r, [&](std::uint64_t epoch, double loss) {
                return !epoch_done || epoch_done(r, epoch, loss);
            });
        if (!start) return std::nullopt;
        starts.push_back(std::move(*start));
    }
    const std::optional<std::size_t> best = bestStart(starts);
    if (!best) throw TrainingError(nonFiniteText(settings.restarts));

    TrainedNetwork result;
    result.start = static_cast<unsigned>(*best);
    result.seed = settings.seed + result.start;
    result.loss = starts[*best].loss;
    result.network = std::move(starts[*best].network);
    result.training = confusionOf(*result.network, p.samples);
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

std::optional<CrossValidation> crossValidate(const std::vector<NNReport>& samples,
                                             const std::vector<std::int32_t>& sensors,
                                             const TrainingSettings& settings, unsigned jobs,
                                             const CrossValidationProgress& progress) {
    checkSettings(settings);
    std::size_t positives = 0;
    for (const NNReport& s : samples) positives += s.label == 1 ? 1 : 0;
    const std::size_t k = crossValidationFolds(positives, samples.size() - positives);
    if (k == 0) throw std::invalid_argument(crossValidationTooFewText());

    // Stratified: each class dealt round the folds in its own order.
    std::vector<std::size_t> foldOf(samples.size());
    std::size_t nextPositive = 0, nextNegative = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        foldOf[i] = samples[i].label == 1 ? nextPositive++ % k : nextNegative++ % k;
    }

    CrossValidation cv;
    cv.folds = k;
    std::vector<std::optional<Prepared>> training(k);
    std::vector<std::vector<NNReport>> heldOut(k);
    for (std::size_t f = 0; f < k; ++f) {
        std::vector<NNReport> rest;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            (foldOf[i] == f ? heldOut[f] : rest).push_back(samples[i]);
        }
        try {
            training[f] = prepare(rest, sensors);
        } catch (const TrainingSetError&) {
            // A sensor that does not vary within these folds: this fold cannot train.
        }
    }

    const std::size_t tasks = k * settings.restarts;
    const std::uint64_t total = static_cast<std::uint64_t>(tasks) * settings.epochs;
    std::vector<std::optional<Start>> starts(tasks);
    std::vector<std::exception_ptr> errors(tasks);
    std::atomic<std::size_t> nextTask{0};
    std::atomic<bool> stop{false};
    std::uint64_t done = 0;
    std::mutex progressMutex;

    const auto epochDone = [&](std::uint64_t, double) {
        if (stop.load()) return false;
        if (!progress) return true;
        std::lock_guard<std::mutex> lock(progressMutex);
        if (!progress(++done, total)) stop.store(true);
        return !stop.load();
    };
    const auto worker = [&] {
        while (!stop.load()) {
            const std::size_t t = nextTask.fetch_add(1);
            if (t >= tasks) return;
            const std::size_t f = t / settings.restarts;
            const auto r = static_cast<std::uint32_t>(t % settings.restarts);
            if (!training[f]) continue;
            try {
                starts[t] =
                    runStart(*training[f], settings, foldSeed(settings.seed, f) + r, epochDone);
                if (!starts[t]) stop.store(true);
            } catch (...) {
                errors[t] = std::current_exception();
                stop.store(true);
            }
        }
    };

    unsigned threads = jobs != 0 ? jobs : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, tasks));
    {
        std::vector<std::jthread> pool;
        for (unsigned i = 1; i < threads; ++i) pool.emplace_back(worker);
        worker();
    }
    for (const std::exception_ptr& e : errors) {
        if (e) std::rethrow_exception(e);
    }
    if (stop.load()) return std::nullopt;

    for (std::size_t f = 0; f < k; ++f) {
        std::optional<std::size_t> best;
        std::vector<Start> foldStarts;
        if (training[f]) {
            for (unsigned r = 0; r < settings.restarts; ++r) {
                foldStarts.push_back(std::move(*starts[f * settings.restarts + r]));
            }
            best = bestStart(foldStarts);
        }
        if (!best) {
            ++cv.failed_folds;
            for (const NNReport& s : heldOut[f]) cv.confusion.add(s.label, std::nullopt);
            continue;
        }
        const NeuralNetwork& network = *foldStarts[*best].network;
        std::vector<NNReport> own = heldOut[f];
        network.normalize_data(own);
        for (const NNReport& s : own) cv.confusion.add(s.label, network.predict(s));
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
