#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nn/NNReport.h"
#include "report/measurements.h"

namespace orvane {

// How a report's readings become the network's inputs.
//
// Raw: the selected sensors' readings as they are, one input row per data point (every network
// saved before inputs were prepared, and `train --inputs raw`).
//
// RelativeToBaseline: each selected sensor's readings divided by that sensor's own mean over the
// report's BaseLine phase (the first baseline x rate data points, from the header), so that a
// unit's baseline level, its gain and a slow drift cancel out; then averaged over blocks of
// block_size data points, so that each sensor gives about kTargetBlocks inputs (the data points
// after the last whole block are left over and not used). When every training report has a
// humidity column (and it is not one value everywhere), the humidity averaged over the same
// blocks is one more input column.
enum class InputKind { Raw, RelativeToBaseline };

constexpr std::size_t kTargetBlocks = 60;

// The six profile phases of a report header, BaseLine first.
using PhaseDurations = std::array<std::int32_t, 6>;

// What a report brings beside its selected readings: its header's rate and phases, its humidity
// and its own sensor count before the selection.
struct ReportProfile {
    std::int32_t points_per_second = 0;
    PhaseDurations phases{};
    std::vector<double> humidity;  // one per data point
    std::size_t sensors = 0;       // readings per data point before the selection

    // A report has a humidity column when some data point's humidity is not 0: the reader
    // leaves a missing humidity at 0.
    bool has_humidity() const;
    static ReportProfile of(const measurements_t& report);
};

// The training range of the prepared inputs and the profile that the training reports shared,
// against which a classified report is checked.
struct TrainingProfile {
    std::optional<std::int32_t> points_per_second;  // when every training report has the same
    std::optional<PhaseDurations> phases;           // likewise
    std::size_t report_sensors = 0;                 // 0: not known
    std::vector<double> input_min, input_max;       // per input column, prepared values
    bool operator==(const TrainingProfile&) const = default;
};

// The preparation a network was trained with, as its model card records it.
struct InputSpec {
    InputKind kind = InputKind::Raw;
    std::size_t data_points = 0;  // of every report; RelativeToBaseline only
    std::size_t block_size = 1;
    std::size_t blocks = 0;     // input rows per sensor
    std::size_t left_over = 0;  // data points after the last block
    bool humidity = false;      // one more input column
    TrainingProfile profile;
    bool operator==(const InputSpec&) const = default;

    // Input columns for `sensors` selected sensors.
    std::size_t columns(std::size_t sensors) const { return sensors + (humidity ? 1 : 0); }
};

// "relative to baseline" or "raw".
std::string inputKindName(InputKind kind);
std::optional<InputKind> inputKindFromName(const std::string& name);

// The preparation for training reports of `data_points` data points: the block size that gives
// about kTargetBlocks inputs per sensor, and the humidity column when every profile has one and
// it varies.
// Raw: one row per data point, no humidity.
InputSpec fitInputSpec(InputKind kind, std::size_t data_points,
                       const std::vector<ReportProfile>& profiles);

// The prepared inputs of one report whose readings (`raw`, already cut to the selected sensors)
// and profile are given. Raw gives `raw` as it is. An error sentence instead (naming `name`, the
// report, and for a baseline the sensor by its report index from `sensors`) when the report has
// no BaseLine phase, another number of data points than `spec`, no humidity where `spec`
// takes it, or a sensor whose baseline mean is 0 or not finite.
struct PreparedSample {
    std::optional<NNReport> sample;
    std::string error;
};
PreparedSample prepareSample(const InputSpec& spec, const NNReport& raw,
                             const ReportProfile& profile, const std::vector<std::int32_t>& sensors,
                             const std::string& name);

// Sets spec.profile from the training reports and their prepared samples.
void recordTrainingProfile(InputSpec& spec, const std::vector<NNReport>& prepared,
                           const std::vector<ReportProfile>& profiles);

// Why a classified report, prepared as `prepared` (not normalised) with `profile`, lies outside
// what the network was trained on: each reason one phrase ("its rate (20 points per second)
// differs from the training reports' (10)"). Empty when nothing is out of the ordinary, or when
// `spec` records no training profile.
// Input columns are named by their sensor's report index from `sensors`.
std::vector<std::string> profileWarnings(const InputSpec& spec, const NNReport& prepared,
                                         const ReportProfile& profile,
                                         const std::vector<std::int32_t>& sensors);

// How far beyond the training range (in widths of that range) a prepared input may lie before it
// counts as far outside it.
constexpr double kRangeMargin = 0.5;

}  // namespace orvane
