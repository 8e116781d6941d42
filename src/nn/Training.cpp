/*
 * Reads labelled reports into a training set, builds and trains a network on them, and scores a
 * single report with a finished network. readTrainingSet checks the files against one another and
 * keeps the readings as they were read; buildAndNormalize then sizes a network and normalises
 * those samples, and trainEpochs runs on the result. classifyReport repeats the sensor cut and the
 * normalisation with the network's stored values, so that predict sees input on the scale used in
 * training. verdictFor and verdictText turn the score into words. Training faults are thrown,
 * whereas classification faults are returned as text in the result.
 */
#include "nn/Training.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "nn/MessageText.h"
#include "nn/SampleFit.h"
#include "nn/Sha256.h"

namespace orvane {

using nn_text::countText;
using nn_text::plural;
using nn_text::quoted;

namespace {

// A message when a reading of the (already cut) record is NaN or infinite, naming the file, the
// data point by its number in the file and the sensor by its report index.
std::optional<std::string> findNonFiniteReading(
    const measurements_t& record, const std::string& path,
    const std::optional<std::vector<std::int32_t>>& sensors) {
    for (const auto& row : record.tbl_rows) {
        for (std::size_t c = 0; c < row.readings.size(); ++c) {
            const double v = row.readings[c];
            if (std::isfinite(v)) continue;
            // The record is already cut, so c is a position in the selection and not a report
            // index. With sensors 2 and 5 selected, column 1 is named Sensor-5; without a
            // selection the column number is the index itself.
            const std::size_t sensor =
                sensors && c < sensors->size() ? static_cast<std::size_t>((*sensors)[c]) : c;
            const char* what = std::isnan(v) ? "not a number" : "infinite";
            return "The training report " + quoted(path) + " has a reading that is " + what +
                   " at data point " + integerText(row.id) + ", Sensor-" + countText(sensor) +
                   ": a network cannot be trained on it; correct the report or untick that "
                   "sensor.";
        }
    }
    return std::nullopt;
}

// A message when a file of the Positive list has the same bytes as one of the Negative list (the
// same report marked both ways), naming both. Files that cannot be read are left to the reader.
std::optional<std::string> findReportInBothLists(const std::vector<std::string>& positive,
                                                 const std::vector<std::string>& negative) {
    // A clash needs a file on both sides, so with one list empty no file is hashed.
    if (positive.empty() || negative.empty()) return std::nullopt;
    // The second member points into `positive`, which outlives this vector, and serves to name the
    // other file in the message.
    std::vector<std::pair<std::string, const std::string*>> hashes;
    for (const std::string& path : positive) {
        if (auto hash = sha256OfFile(path)) hashes.emplace_back(std::move(*hash), &path);
    }
    for (const std::string& path : negative) {
        const std::optional<std::string> hash = sha256OfFile(path);
        if (!hash) continue;
        for (const auto& [h, p] : hashes) {
            if (h != *hash) continue;
            // Comparing bytes also finds a copy under another name; the message then gives both
            // paths, and a single one when the path itself is in both lists.
            const bool same = *p == path;
            return "The report " + quoted(path) + " is in both the Positive and the Negative list" +
                   (same ? std::string() : " (as " + quoted(*p) + ", the same bytes)") +
                   ": a report cannot teach the network both verdicts; remove it from one list.";
        }
    }
    return std::nullopt;
}

}  // namespace

// The checks on the lists come first, so that a bad selection or a report marked both ways is
// refused before any report is parsed. Then each file is read, cut to the selection, checked and
// appended in turn, and the search for constant sensors comes last because it needs the whole set.
// An empty result means that file_done asked to stop; faults are thrown as TrainingSetError.
std::optional<TrainingSet> readTrainingSet(
    const std::vector<std::string>& positive_paths, const std::vector<std::string>& negative_paths,
    const std::optional<std::vector<std::int32_t>>& sensor_list, const FileDone& file_done,
    const ReportOpener& reader) {
    // A missing list and an empty one differ: without a list the sensors are numbered from the
    // full width further down, while an empty list means nothing is ticked.
    if (sensor_list && sensor_list->empty()) {
        throw TrainingSetError("No sensor is selected: tick at least one sensor to train.");
    }
    if (positive_paths.empty() && negative_paths.empty()) {
        throw TrainingSetError("There are no training reports.");
    }
    if (auto problem = findReportInBothLists(positive_paths, negative_paths)) {
        throw TrainingSetError(*problem);
    }

    TrainingSet set;
    // The positive paths are read first, so the first positive_count samples are those with label
    // 1 and the rest have label 0. The loop below must keep that order.
    set.positive_count = positive_paths.size();
    set.samples.reserve(positive_paths.size() + negative_paths.size());
    std::string first_path;
    for (const auto* paths : {&positive_paths, &negative_paths}) {
        const std::int32_t label = paths == &positive_paths ? 1 : 0;
        for (const std::string& path : *paths) {
            std::unique_ptr<measurements_t> record;
            std::size_t sensorsBefore = 0;
            try {
                record = reader(path);
                // Thrown inside the try block so that the handler below adds the file's path to
                // it.
                if (!record) throw std::runtime_error("no report was read");
                // Counted before the cut, since afterwards the row holds only the selected
                // sensors.
                sensorsBefore =
                    record->tbl_rows.empty() ? 0 : record->tbl_rows.front().readings.size();
                record->apply_sensor_list(sensor_list);
            } catch (const std::bad_alloc&) {
                // std::bad_alloc is itself a std::exception, so this handler has to stand before
                // the general one to give its own wording.
                throw TrainingSetError("Could not read the training report " + quoted(path) +
                                       ": out of memory");
            } catch (const std::exception& e) {
                throw TrainingSetError("Could not read the training report " + quoted(path) + ": " +
                                       e.what());
            }
            // Looked for while the record still has the data points' own numbers, and before the
            // sample can reach the normalisation values, where one NaN would spoil a sum taken
            // over the set.
            if (auto problem = findNonFiniteReading(*record, path, sensor_list)) {
                throw TrainingSetError(*problem);
            }
            NNReport sample(label, *record);
            ReportProfile profile = ReportProfile::of(*record);
            // The profile is taken from the cut record, so its sensor count is put back to that of
            // the whole report. classifyReport takes its profile from the uncut report, which
            // keeps the two counts comparable.
            profile.sensors = sensorsBefore;
            // The sample and the profile hold what is needed from here on, so the record is freed
            // before the next file is read.
            record.reset();

            // The first report sets the measure for all later ones. Its rows and first row must
            // not be empty, because the width is read from first.front() below and again after the
            // loop.
            if (set.samples.empty()) {
                if (sample.rows.empty()) {
                    throw TrainingSetError("The first training report " + quoted(path) +
                                           " has no data points, so no network can be sized "
                                           "from it.");
                }
                if (sample.rows.front().empty()) {
                    throw TrainingSetError("The training report " + quoted(path) +
                                           " has no sensor readings to train on.");
                }
                first_path = path;
            }
            // The first report is compared with itself, which looks pointless for the number of
            // data points but does catch rows of differing lengths within that report.
            const auto& first = set.samples.empty() ? sample.rows : set.samples.front().rows;
            if (sample.rows.size() != first.size()) {
                throw TrainingSetError("The training report " + quoted(path) + " has " +
                                       plural(sample.rows.size(), "data point", "data points") +
                                       ", the first report " + quoted(first_path) + " has " +
                                       countText(first.size()) +
                                       ": all training reports must have the same number "
                                       "of data points.");
            }
            const std::size_t width = first.front().size();
            // All rows are checked and not just the first, so that a set returned from here is
            // rectangular: code that takes its width from the first row can index the others.
            for (std::size_t r = 0; r < sample.rows.size(); ++r) {
                if (sample.rows[r].size() != width) {
                    throw TrainingSetError(
                        "The training report " + quoted(path) + " has " +
                        plural(sample.rows[r].size(), "reading", "readings") + " at data point " +
                        countText(r + 1) + ", the first report " + quoted(first_path) + " has " +
                        countText(width) + ": all training reports must have the same sensors.");
                }
            }
            // `first` may refer to this sample's rows, so it must not be used after the move. The
            // three vectors grow together, and index i in each belongs to the same file.
            set.samples.push_back(std::move(sample));
            set.profiles.push_back(std::move(profile));
            set.names.push_back(path);
            // Asked after the file has been added, and for the last file as well. A stop at any
            // point drops the whole set, so callers never get a partial one.
            if (file_done && !file_done()) return std::nullopt;
        }
    }

    // Both front() calls hold because at least one path was given and the first report was refused
    // if it had no rows.
    const std::size_t width = set.samples.front().rows.front().size();
    if (sensor_list) {
        set.sensors = *sensor_list;
    } else {
        // Without a selection, column and report index coincide: a width of 3 gives sensors 0, 1
        // and 2.
        for (std::size_t c = 0; c < width; ++c) set.sensors.push_back(static_cast<std::int32_t>(c));
    }
    if (auto problem = findConstantSensor(set.samples, set.sensors)) {
        throw TrainingSetError(*problem);
    }
    return set;
}

// Takes the very first reading of a column as the reference and looks for one that differs.
// Readings 3, 3 in one report and 3, 4 in the next leave the column varying; 3 throughout makes it
// constant. A set with a single data point in total has nothing to vary against, so its first
// finite column is reported. Only the first constant column is named, so another may show up once
// that one is unticked.
std::optional<std::string> findConstantSensor(const std::vector<NNReport>& samples,
                                              const std::vector<std::int32_t>& sensors) {
    if (samples.empty() || samples.front().rows.empty()) return std::nullopt;
    const std::size_t width = samples.front().rows.front().size();
    for (std::size_t c = 0; c < width; ++c) {
        const double first = samples.front().rows.front()[c];
        bool constant = true;
        for (const NNReport& sample : samples) {
            for (const auto& row : sample.rows) {
                // A NaN reading never compares equal, so a column holding one is not constant.
                if (c >= row.size() || !(row[c] == first)) {
                    constant = false;
                    break;
                }
            }
            if (!constant) break;
        }
        if (constant) {
            // `sensors` may be shorter than the rows are wide; the column is then named by its
            // position, counted from 1.
            const std::string name = c < sensors.size()
                                         ? "Sensor-" + std::to_string(sensors[c])
                                         : "The sensor in column " + countText(c + 1);
            return name +
                   " has the same reading at every data point of every training report, "
                   "so the network cannot tell the reports apart by it: untick it to train.";
        }
    }
    return std::nullopt;
}

// Changes the caller's samples: they come back normalised, ready for trainEpochs, and must not be
// passed in a second time. The network's size is read from the first sample alone.
std::unique_ptr<NeuralNetwork> buildAndNormalize(std::vector<NNReport>& samples) {
    if (samples.empty() || samples.front().rows.empty()) {
        throw std::invalid_argument("a network is sized from a first sample with data points");
    }
    auto network = std::make_unique<NeuralNetwork>(samples.front().rows.front().size(),
                                                   samples.front().rows.size(), kHiddenLayerSize);
    // The values have to be computed from the readings as they were read, over the whole set,
    // before normalize_data rewrites those same samples with them.
    network->compute_normalization_values(samples);
    network->normalize_data(samples);
    // Only once the samples are known to fit, so that a refused set leaves no stray count.
    std::cout << countText(samples.size()) << std::flush;
    return network;
}

// Trains one epoch per call so that epoch_done can stop the run between epochs. The network keeps
// the epochs already done when the result is false, and a stop asked for after the last epoch also
// gives false. With 0 epochs nothing is trained and the result is true.
bool trainEpochs(NeuralNetwork& network, const std::vector<NNReport>& samples, double learning_rate,
                 std::uint64_t epochs, const std::function<bool()>& epoch_done) {
    for (std::uint64_t e = 0; e < epochs; ++e) {
        network.train(samples, learning_rate, 1);
        if (epoch_done && !epoch_done()) return false;
    }
    return true;
}

namespace {

// Cuts `copy` to the selected sensors; false, with the reason in `result`, when the selection
// does not fit the report.
bool selectSensors(measurements_t& copy,
                   const std::optional<std::vector<std::int32_t>>& sensor_list,
                   Classification& result) {
    // A selection that does not suit this report is the user's to correct, so the exception
    // becomes a sentence in the result and the callers return at once.
    try {
        copy.apply_sensor_list(sensor_list);
        return true;
    } catch (const std::exception& e) {
        result.error =
            std::string("The sensor selection does not fit this report: ") + e.what() + ".";
        return false;
    }
}

}  // namespace

Classification classifyReport(const NeuralNetwork& network, const measurements_t& report,
                              const std::optional<std::vector<std::int32_t>>& sensor_list) {
    Classification result;
    // The sensor cut changes the record it is applied to, so it is made on a copy.
    measurements_t copy(report);
    if (!selectSensors(copy, sensor_list, result)) return result;
    NNReport sample(0, copy);
    // The fit is settled before normalising, so a mismatch gives the user a sentence and the
    // sample goes no further.
    if (auto problem = fitProblem(network, sample, FitCheck::Classification)) {
        result.error = *problem;
        return result;
    }
    network.normalize_data(sample);
    result.p_score = network.predict(sample);
    return result;
}

std::string warningsText(const std::vector<std::string>& warnings) {
    std::string text;
    for (const std::string& w : warnings) {
        // The separator goes in front of a warning once there is text: "a" and "b" give "a; b",
        // and no warnings give an empty string.
        if (!text.empty()) text += "; ";
        text += w;
    }
    return text;
}

// Scores a report for a network with prepared inputs: cut, prepare, check the fit, collect
// warnings, normalise, predict. The fit is checked on the prepared sample, since preparation can
// change the number of rows and columns. A refusal leaves p_score as constructed and carries no
// warnings.
Classification classifyReport(const NeuralNetwork& network, const measurements_t& report,
                              const std::optional<std::vector<std::int32_t>>& sensor_list,
                              const InputSpec& inputs, bool weak) {
    Classification result;
    measurements_t copy(report);
    if (!selectSensors(copy, sensor_list, result)) return result;
    // Taken from the uncut report, so that its sensor count is the whole report's, as in the
    // training profiles.
    const ReportProfile profile = ReportProfile::of(report);
    NNReport raw(0, copy);
    // `raw` was built from these rows and is used in their place, so the copy's readings need not
    // stay in memory during preparation.
    copy.tbl_rows.clear();
    std::vector<std::int32_t> sensors;
    if (sensor_list) {
        sensors = *sensor_list;
    } else {
        // Without a selection the cut left the report whole, so the list is 0 up to the sensor
        // count less one.
        for (std::size_t c = 0; c < profile.sensors; ++c)
            sensors.push_back(static_cast<std::int32_t>(c));
    }
    PreparedSample prepared = prepareSample(inputs, raw, profile, sensors, "");
    if (!prepared.sample) {
        result.error = prepared.error;
        return result;
    }
    NNReport& sample = *prepared.sample;
    if (auto problem = fitProblem(network, sample, FitCheck::Classification)) {
        result.error = *problem;
        return result;
    }
    // Has to come before normalize_data, which overwrites the prepared readings that the warnings
    // are judged on.
    result.warnings = profileWarnings(inputs, sample, profile, sensors);
    // Being weak adds a warning but does not withhold the score.
    if (weak) {
        result.warnings.push_back(
            "the network was saved weak: it did not tell its own training reports apart");
    }
    network.normalize_data(sample);
    result.p_score = network.predict(sample);
    return result;
}

Verdict verdictFor(double p, double threshold) {
    // A NaN compares false with any threshold and would fall through to Positive, so it is singled
    // out first.
    if (std::isnan(p)) return Verdict::Unclassifiable;
    // A score equal to the threshold is Positive: with a threshold of 0.5, 0.5 is Positive and
    // 0.49 is Negative.
    return p < threshold ? Verdict::Negative : Verdict::Positive;
}

std::string verdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::Negative:
            return "This report is Negative";
        case Verdict::Positive:
            return "This report is Positive";
        case Verdict::Unclassifiable:
            // Leaves the switch for the return below, which also covers a value outside the
            // enumeration, so the function has a text for whatever it is given.
            break;
    }
    return "This report cannot be classified with this network (its P score is not a number)";
}

}  // namespace orvane
