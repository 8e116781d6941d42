/*
 * Turns a report's sensor readings into network inputs and checks a report against the ones used
 * for training. fitInputSpec chooses the block size and whether humidity is an input,
 * prepareSample applies that choice to one report, recordTrainingProfile stores the input range
 * and shared header values of the training reports in the same InputSpec, and profileWarnings
 * compares another report with them. The InputSpec carries the state between these calls, so they
 * go in that order. A report that fails a check in prepareSample comes back as an error sentence
 * without a sample.
 */
#include "nn/InputPreparation.h"

#include <algorithm>
#include <cmath>

#include "nn/MessageText.h"

namespace orvane {

using nn_text::countText;
using nn_text::plural;
using nn_text::quoted;

namespace {

const char* const kPhaseNames[6] = {"BaseLine", "Absorb", "Pause", "Desorb", "Flush", "Wait"};

// The data points of the report's BaseLine phase: its seconds times the rate (a rate of 0 or
// less counts one data point per second, as the time step does), at most every data point.
std::size_t baselinePoints(const ReportProfile& profile, std::size_t data_points) {
    if (profile.phases[0] <= 0) return 0;
    const std::int64_t rate = profile.points_per_second > 0 ? profile.points_per_second : 1;
    // Widened before multiplying, since seconds times rate can exceed 32 bits; 10 s at 20 points
    // per second give 200, or 150 if the report has only 150 data points.
    const std::int64_t points = static_cast<std::int64_t>(profile.phases[0]) * rate;
    return static_cast<std::size_t>(
        std::min<std::int64_t>(points, static_cast<std::int64_t>(data_points)));
}

std::string sensorName(const std::vector<std::int32_t>& sensors, std::size_t c) {
    return c < sensors.size() ? "Sensor-" + std::to_string(sensors[c])
                              : "the sensor in column " + countText(c + 1);
}

// "The report \"NAME\"", or "The report" without a name.
std::string theReport(const std::string& name) {
    return name.empty() ? std::string("The report") : "The report " + quoted(name);
}

std::string phasesText(const PhaseDurations& p) {
    std::string text;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::string(kPhaseNames[i]) + " " + integerText(p[i]);
    }
    return text + " s";
}

}  // namespace

bool ReportProfile::has_humidity() const {
    return std::any_of(humidity.begin(), humidity.end(), [](double h) { return h != 0.0; });
}

ReportProfile ReportProfile::of(const measurements_t& report) {
    ReportProfile p;
    p.points_per_second = report.points_per_second;
    // The order is fixed: baselinePoints takes index 0 as the BaseLine duration, and phasesText
    // pairs each position with the name in kPhaseNames.
    p.phases = {report.baseline, report.absorb, report.pause,
                report.desorb,   report.flush,  report.wait};
    p.humidity.reserve(report.tbl_rows.size());
    for (const auto& row : report.tbl_rows) p.humidity.push_back(row.humidity);
    p.sensors = report.tbl_rows.empty() ? 0 : report.tbl_rows.front().readings.size();
    return p;
}

std::string inputKindName(InputKind kind) {
    return kind == InputKind::Raw ? "raw" : "relative to baseline";
}

// Inverse of inputKindName: the texts in both must change together, or a written name no longer
// reads back. Other text, a different capitalisation included, gives nullopt.
std::optional<InputKind> inputKindFromName(const std::string& name) {
    if (name == "raw") return InputKind::Raw;
    if (name == "relative to baseline") return InputKind::RelativeToBaseline;
    return std::nullopt;
}

InputSpec fitInputSpec(InputKind kind, std::size_t data_points,
                       const std::vector<ReportProfile>& profiles) {
    InputSpec spec;
    spec.kind = kind;
    if (kind == InputKind::Raw) {
        spec.blocks = data_points;
        return spec;
    }
    spec.data_points = data_points;
    // The block size whose block count lies nearest the target, at least one data point.
    spec.block_size = std::max<std::size_t>(1, (data_points + kTargetBlocks / 2) / kTargetBlocks);
    // With 1000 data points the size is (1000 + 30) / 60 = 17, which gives 58 blocks and leaves 14
    // over; 20 data points give size 1 and 20 blocks.
    spec.blocks = data_points / spec.block_size;
    spec.left_over = data_points - spec.blocks * spec.block_size;
    // A humidity that reads the same everywhere tells the reports nothing (and cannot be
    // normalised): it is left out like a missing one.
    const bool every =
        !profiles.empty() && std::all_of(profiles.begin(), profiles.end(),
                                         [](const ReportProfile& p) { return p.has_humidity(); });
    // Compared across all reports, not within each: 45 throughout one report and 50 throughout
    // another still counts as varying.
    bool varies = false;
    for (const ReportProfile& p : profiles) {
        for (double h : p.humidity) varies = varies || h != profiles.front().humidity.front();
    }
    spec.humidity = every && varies;
    return spec;
}

PreparedSample prepareSample(const InputSpec& spec, const NNReport& raw,
                             const ReportProfile& profile, const std::vector<std::int32_t>& sensors,
                             const std::string& name) {
    PreparedSample result;
    if (spec.kind == InputKind::Raw) {
        result.sample = raw;
        return result;
    }
    const std::size_t points = raw.rows.size();
    // Tested first, because the averaging loops index rows up to blocks * block_size, which is
    // derived from spec.data_points and not from this report.
    if (points != spec.data_points) {
        result.error = theReport(name) + " has " + plural(points, "data point", "data points") +
                       ", the network was trained on reports of " + countText(spec.data_points) +
                       ".";
        return result;
    }
    const std::size_t base = baselinePoints(profile, points);
    if (base == 0) {
        result.error = "The report " + quoted(name) +
                       " has no BaseLine phase in its header, so its readings cannot be taken "
                       "relative to their baseline; train with raw inputs to use such reports.";
        return result;
    }
    if (spec.humidity && profile.humidity.size() != points) {
        result.error = "The report " + quoted(name) +
                       " has no humidity column, which the network takes as an input.";
        return result;
    }
    const std::size_t width = points == 0 ? 0 : raw.rows.front().size();
    for (std::size_t r = 0; r < points; ++r) {
        if (raw.rows[r].size() != width) {
            result.error = theReport(name) + " has " +
                           plural(raw.rows[r].size(), "reading", "readings") + " at data point " +
                           countText(r + 1) + " and " + countText(width) +
                           " at the first: its data points must have the same sensors.";
            return result;
        }
    }
    std::vector<double> baseline(width, 0.0);
    // Sums only the first base data points; base is at least 1 here, so the division below is
    // defined.
    for (std::size_t r = 0; r < base; ++r) {
        for (std::size_t c = 0; c < width; ++c) baseline[c] += raw.rows[r][c];
    }
    for (std::size_t c = 0; c < width; ++c) {
        baseline[c] /= static_cast<double>(base);
        // These means become divisors, so a 0 or non-finite one would ruin the sensor's whole
        // column. The first such sensor ends the preparation.
        if (!std::isfinite(baseline[c]) || baseline[c] == 0.0) {
            result.error =
                theReport(name) + " has a BaseLine-phase mean of " +
                (std::isfinite(baseline[c]) ? std::string("0") : std::string("no finite value")) +
                " for " + sensorName(sensors, c) +
                ", so its readings cannot be taken relative to it; untick that sensor "
                "or train with raw inputs.";
            return result;
        }
    }

    const std::size_t columns = spec.columns(width);
    // Sums start at 0. The humidity, when taken, sits after the last sensor at index width;
    // profileWarnings relies on that position to name it.
    std::vector<std::vector<double>> rows(spec.blocks, std::vector<double>(columns, 0.0));
    const double scale = 1.0 / static_cast<double>(spec.block_size);
    for (std::size_t b = 0; b < spec.blocks; ++b) {
        std::vector<double>& out = rows[b];
        for (std::size_t k = 0; k < spec.block_size; ++k) {
            // Block 2 with size 17 covers data points 34 to 50, counted from 0.
            const std::size_t r = b * spec.block_size + k;
            const std::vector<double>& row = raw.rows[r];
            // The ratios are averaged: with baseline 200 and a block of 210 and 230 the input is
            // (1.05 + 1.15) / 2 = 1.1. Humidity is averaged too, but not divided by a baseline.
            for (std::size_t c = 0; c < width; ++c) out[c] += row[c] / baseline[c];
            if (spec.humidity) out[width] += profile.humidity[r];
        }
        for (double& v : out) v *= scale;
    }
    result.sample = NNReport(raw.label, std::move(rows));
    return result;
}

void recordTrainingProfile(InputSpec& spec, const std::vector<NNReport>& prepared,
                           const std::vector<ReportProfile>& profiles) {
    TrainingProfile& t = spec.profile;
    // Starts afresh, so that a second call keeps nothing of an earlier profile.
    t = TrainingProfile{};
    if (!profiles.empty()) {
        const ReportProfile& first = profiles.front();
        const auto sameRate = [&](const ReportProfile& p) {
            return p.points_per_second == first.points_per_second;
        };
        const auto samePhases = [&](const ReportProfile& p) { return p.phases == first.phases; };
        // A rate or set of phases that differs between the reports stays unset, and
        // profileWarnings then skips that check.
        if (std::all_of(profiles.begin(), profiles.end(), sameRate)) {
            t.points_per_second = first.points_per_second;
        }
        if (std::all_of(profiles.begin(), profiles.end(), samePhases)) t.phases = first.phases;
        for (const ReportProfile& p : profiles)
            t.report_sensors = std::max(t.report_sensors, p.sensors);
    }
    // Without samples input_min stays empty, which profileWarnings reads as no known range.
    if (prepared.empty() || prepared.front().rows.empty()) return;
    const std::size_t columns = prepared.front().rows.front().size();
    // Opposite infinities let the first number set both ends. A NaN leaves them as they are, since
    // std::min and std::max return their first argument when the comparison fails; swapping the
    // arguments would change that.
    t.input_min.assign(columns, INFINITY);
    t.input_max.assign(columns, -INFINITY);
    for (const NNReport& s : prepared) {
        for (const auto& row : s.rows) {
            for (std::size_t c = 0; c < columns && c < row.size(); ++c) {
                t.input_min[c] = std::min(t.input_min[c], row[c]);
                t.input_max[c] = std::max(t.input_max[c], row[c]);
            }
        }
    }
}

std::vector<std::string> profileWarnings(const InputSpec& spec, const NNReport& prepared,
                                         const ReportProfile& profile,
                                         const std::vector<std::int32_t>& sensors) {
    std::vector<std::string> warnings;
    const TrainingProfile& t = spec.profile;
    // Only more sensors than the largest training report had are worth a warning; fewer pass
    // silently.
    if (t.report_sensors != 0 && profile.sensors > t.report_sensors) {
        warnings.push_back("it has " + plural(profile.sensors, "sensor", "sensors") +
                           ", the training reports had " + countText(t.report_sensors));
    }
    if (t.points_per_second && profile.points_per_second != *t.points_per_second) {
        warnings.push_back("its rate (" + integerText(profile.points_per_second) +
                           " points per second) differs from the training reports' (" +
                           integerText(*t.points_per_second) + ")");
    }
    if (t.phases && profile.phases != *t.phases) {
        warnings.push_back("its phase durations (" + phasesText(profile.phases) +
                           ") differ from the training reports' (" + phasesText(*t.phases) + ")");
    }
    if (!t.input_min.empty() && !prepared.rows.empty()) {
        const std::size_t columns = std::min(t.input_min.size(), prepared.rows.front().size());
        for (std::size_t c = 0; c < columns; ++c) {
            const double lo = t.input_min[c], hi = t.input_max[c];
            // A training range from 0.9 to 1.1 has width 0.2, so inputs from 0.8 to 1.2 pass. The
            // 1e-12 floor gives a column that was constant in training, at a value other than 0, a
            // little room for rounding.
            const double width = std::max(hi - lo, 1e-12 * std::max(std::abs(lo), std::abs(hi)));
            const double below = lo - kRangeMargin * width, above = hi + kRangeMargin * width;
            bool outside = false;
            for (const auto& row : prepared.rows) {
                // Written as a negated inside test so that a NaN counts as outside; testing for
                // below or above directly would let it through.
                if (c < row.size() && !(row[c] >= below && row[c] <= above)) {
                    outside = true;
                    break;
                }
            }
            if (outside) {
                const std::string what = c < sensors.size() ? "Sensor-" + std::to_string(sensors[c])
                                                            : std::string("the humidity");
                warnings.push_back("its inputs of " + what +
                                   " lie far outside the range the network was trained on");
                // The first column found outside ends the search, so at most one range warning is
                // given per report.
                break;
            }
        }
    }
    return warnings;
}

}  // namespace orvane
