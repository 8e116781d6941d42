#include "ResultsTable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CurveAnalysis.h"
#include "DiagnosticSensor.h"
#include "ReadingText.h"
#include "SensorValues.h"
#include "run/WorkerPool.h"

namespace orvane {

namespace {

using Series = std::vector<std::vector<double>>;

// The feature of each builder, computed on the private copy `v` of one series. The builders and
// the parallel path of fillResultsTable both call these, so both give the same doubles.
void amplitudeOf(std::vector<double>& v, double& maxAmplitude, double& minAmplitude) {
    calculateAmplitude(v, maxAmplitude, minAmplitude);
}
double areaOf(std::vector<double>& v) { return trapezoidalArea(v, 1.0); }
double stabilizeOf(std::vector<double>& v, double threshold, std::int32_t stableCount) {
    return static_cast<double>(timeToStabilize(v, threshold, stableCount));
}
double sdRatioOf(std::vector<double>& v) {
    double maxAmplitude = 0.0;
    double minAmplitude = 0.0;
    calculateAmplitude(v, maxAmplitude, minAmplitude);
    return calculateSDRatio(v, (maxAmplitude + minAmplitude) / 2.0);
}
void gradientOf(std::vector<double>& v, double& max, double& min) {
    calculateMaxMinGradient(v, max, min);
}
double smoothnessOf(std::vector<double>& v, double ts) { return computeSmoothness(v, ts); }
double curveLengthOf(std::vector<double>& v, double ts) { return calculateCurveLength(v, ts); }
double skewnessOf(std::vector<double>& v) { return calculateSkewness(v); }
double surfaceOf(std::vector<double>& v, double ts) { return surfaceAreaToVolumeRatio(v, ts); }

// While fillResultsTable runs on this thread, the series of its report, transposed once for all
// nine builders; each builder still computes on its own copy of every series.
struct SharedSeries {
    const measurements_t* report = nullptr;
    const Series* series = nullptr;
};
thread_local SharedSeries tShared;

class SharedSeriesScope {
  public:
    SharedSeriesScope(const measurements_t& report, const Series& series) : previous_(tShared) {
        tShared = SharedSeries{&report, &series};
    }
    ~SharedSeriesScope() { tShared = previous_; }
    SharedSeriesScope(const SharedSeriesScope&) = delete;
    SharedSeriesScope& operator=(const SharedSeriesScope&) = delete;

  private:
    SharedSeries previous_;
};

// The report's series: the shared ones of fillResultsTable, else transposed into `own`.
const Series& seriesOf(const measurements_t& report, Series& own) {
    if (tShared.report == &report) return *tShared.series;
    own = transpose_sensor_values(report.tbl_rows);
    return own;
}

bool hasReadings(const measurements_t& report) {
    return !report.tbl_rows.empty() && !report.tbl_rows.front().readings.empty();
}

void setNumberCell(DataRow& row, std::size_t column, double value, std::string& text) {
    text.clear();
    appendReadingText(text, value);
    row.set(column, std::string_view(text));
}

// Appends one row named `name` whose cell s + 1 is feature(copy of series s).
template <class Feature>
void appendFeatureRow(const measurements_t& report, DataTable& tbl, const char* name,
                      Feature feature) {
    if (!hasReadings(report)) return;
    Series own;
    const Series& series = seriesOf(report, own);
    DataRow row = tbl.newRow();
    row.set(0, name);
    std::string text;
    std::vector<double> copy;  // one buffer, refilled with each sensor's private copy
    for (std::size_t s = 0; s < series.size(); ++s) {
        copy.assign(series[s].begin(), series[s].end());
        const DiagnosticSensorScope sensor(s);
        setNumberCell(row, s + 1, feature(copy), text);
    }
    tbl.addRow(row);
}

// Appends two rows, the first's and the second's value of feature(copy, first, second), both
// starting at 0.0 for every sensor.
template <class Feature>
void appendFeatureRowPair(const measurements_t& report, DataTable& tbl, const char* firstName,
                          const char* secondName, Feature feature) {
    if (!hasReadings(report)) return;
    Series own;
    const Series& series = seriesOf(report, own);
    DataRow first = tbl.newRow();
    DataRow second = tbl.newRow();
    first.set(0, firstName);
    second.set(0, secondName);
    std::string text;
    std::vector<double> copy;
    for (std::size_t s = 0; s < series.size(); ++s) {
        copy.assign(series[s].begin(), series[s].end());
        double a = 0.0;
        double b = 0.0;
        {
            const DiagnosticSensorScope sensor(s);
            feature(copy, a, b);
        }
        setNumberCell(first, s + 1, a, text);
        setNumberCell(second, s + 1, b, text);
    }
    tbl.addRow(first);
    tbl.addRow(second);
}

// The eleven values of one sensor, in the order of the table's rows.
constexpr std::size_t kResultRows = 11;
using SensorResults = std::array<double, kResultRows>;

// Every value of one sensor, computed on its series itself, which the sensor then uses up: the
// skewness, last, sorts the series in place. A sensor so needs no copy of its series. The ratio of
// standard deviations (row 4) is left as its two deviations, for the calling thread to divide
// where its line belongs.
void computeSensor(std::vector<double>& series, double threshold, std::int32_t stableCount,
                   double ts, SensorResults& out, std::optional<SpikeFlushDeviations>& ratio) {
    out[0] = out[1] = 0.0;
    amplitudeOf(series, out[0], out[1]);
    out[2] = areaOf(series);
    out[3] = stabilizeOf(series, threshold, stableCount);
    // sdRatioOf's threshold: the middle of the amplitudes just computed.
    ratio = spikeFlushDeviations(series, (out[0] + out[1]) / 2.0);
    out[5] = out[6] = 0.0;
    gradientOf(series, out[5], out[6]);
    out[7] = smoothnessOf(series, ts);
    out[8] = curveLengthOf(series, ts);
    out[10] = surfaceOf(series, ts);
    out[9] = skewnessOf(series);
}

constexpr const char* kRowNames[kResultRows] = {
    "Maximum amplitude",
    "Minimum amplitude",
    "Enclosed trapezoidal area",
    "Time to stabilize",
    "Ratio of standard deviations",
    "Maximum gradient",
    "Minimum gradient",
    "Smoothness",
    "Curve length",
    "Skewness of curve",
    "Surface area to volume ratio (about revolution)",
};

// Readings from which a report's sensors are computed at once on the shared pool.
constexpr std::size_t kParallelReadings = std::size_t{1} << 18;

// The rows of the results, sensor by sensor: the ratio of standard deviations is divided here,
// on the calling thread, sensor by sensor, so that its diagnostic lines come in the order the
// builders write them (it is the only calculation that can write one for a series of two or more
// readings).
void appendResultRows(std::vector<SensorResults>& results,
                      const std::vector<std::optional<SpikeFlushDeviations>>& ratios,
                      DataTable& tbl) {
    const std::size_t sensors = results.size();
    for (std::size_t s = 0; s < sensors; ++s) {
        const DiagnosticSensorScope sensor(s);
        results[s][4] = ratios[s] ? divideDeviations(*ratios[s]) : 1.0;
    }
    std::string text;
    for (std::size_t r = 0; r < kResultRows; ++r) {
        DataRow row = tbl.newRow();
        row.set(0, kRowNames[r]);
        for (std::size_t s = 0; s < sensors; ++s) setNumberCell(row, s + 1, results[s][r], text);
        tbl.addRow(row);
    }
}

// Every sensor's values computed on lanes of the shared pool, at most half of the sensors at
// once: a sensor sorting its series needs a buffer of the series' size, so these buffers never
// take more than half of what the series do. `sensorSeries(s, buffer)` gives the series of
// sensor s, used up by the sensor (moved out of the caller's series, or gathered into `buffer`).
// A series of the caller's is freed as soon as its sensor is done; the lane's buffer is kept for
// the lane's next sensor, which then gathers into memory already there (no allocation, no page
// faults, no zero fill per sensor).
struct SensorLanes {
    explicit SensorLanes(std::size_t sensorCount) : results(sensorCount), ratios(sensorCount) {}

    template <class SensorSeries>
    void start(std::size_t lanes, double threshold, std::int32_t stableCount, double ts,
               SensorSeries sensorSeries) {
        const std::size_t sensors = results.size();
        const std::size_t atOnce =
            std::clamp<std::size_t>(lanes, 1, std::max<std::size_t>(1, sensors / 2));
        const auto lane = [this, sensors, threshold, stableCount, ts, sensorSeries] {
            std::vector<double> buffer;
            for (std::size_t s = next.fetch_add(1); s < sensors; s = next.fetch_add(1)) {
                std::vector<double>& series = sensorSeries(s, buffer);
                computeSensor(series, threshold, stableCount, ts, results[s], ratios[s]);
                if (&series != &buffer) std::vector<double>().swap(series);
            }
        };
        run::WorkerPool& pool = run::WorkerPool::shared();
        tasks.reserve(atOnce);
        try {
            for (std::size_t l = 0; l < atOnce; ++l) tasks.push_back(pool.post(lane));
        } catch (...) {
            stop();
            throw;
        }
    }
    // Waits for the lanes; rethrows what one of them threw.
    void wait() { run::waitForAll(tasks); }
    // Lanes not yet started take no sensor; waits for those that did, whatever they threw.
    void stop() noexcept {
        next = results.size();
        for (const std::shared_ptr<run::PoolTask>& task : tasks) {
            try {
                task->wait();
            } catch (...) {
                // Nobody takes the results.
            }
        }
    }

    std::vector<SensorResults> results;
    std::vector<std::optional<SpikeFlushDeviations>> ratios;
    std::atomic<std::size_t> next{0};
    std::vector<std::shared_ptr<run::PoolTask>> tasks;
};

// The eleven rows of a big report with its sensors computed at once on the shared pool; the
// series are used up, each freed when its sensor is done.
void appendRowsInParallel(Series& series, DataTable& tbl, double threshold,
                          std::int32_t stableCount, double ts) {
    SensorLanes lanes(series.size());
    lanes.start(series.size(), threshold, stableCount, ts,
                [&series](std::size_t s, std::vector<double>&) -> std::vector<double>& {
                    return series[s];
                });
    try {
        lanes.wait();
    } catch (...) {
        lanes.stop();
        throw;
    }
    appendResultRows(lanes.results, lanes.ratios, tbl);
}

}  // namespace

void dataRowCalculateAmplitude(const measurements_t& report, DataTable& tbl) {
    appendFeatureRowPair(report, tbl, "Maximum amplitude", "Minimum amplitude", amplitudeOf);
}

void dataRowTrapezoidalArea(const measurements_t& report, DataTable& tbl) {
    appendFeatureRow(report, tbl, "Enclosed trapezoidal area", areaOf);
}

void dataRowTimeToStabilize(const measurements_t& report, DataTable& tbl, double threshold,
                            std::int32_t stableCount) {
    appendFeatureRow(report, tbl, "Time to stabilize", [&](std::vector<double>& v) {
        return stabilizeOf(v, threshold, stableCount);
    });
}

void dataRowCalculateSDRatio(const measurements_t& report, DataTable& tbl) {
    appendFeatureRow(report, tbl, "Ratio of standard deviations", sdRatioOf);
}

void dataRowCalculateMaxMinGradient(const measurements_t& report, DataTable& tbl) {
    appendFeatureRowPair(report, tbl, "Maximum gradient", "Minimum gradient", gradientOf);
}

void dataRowComputeSmoothness(const measurements_t& report, DataTable& tbl, double ts) {
    appendFeatureRow(report, tbl, "Smoothness",
                     [ts](std::vector<double>& v) { return smoothnessOf(v, ts); });
}

void dataRowCalculateCurveLength(const measurements_t& report, DataTable& tbl, double ts) {
    appendFeatureRow(report, tbl, "Curve length",
                     [ts](std::vector<double>& v) { return curveLengthOf(v, ts); });
}

void dataRowCalculateSkewness(const measurements_t& report, DataTable& tbl) {
    appendFeatureRow(report, tbl, "Skewness of curve", skewnessOf);
}

void dataRowSurfaceAreaToVolumeRatio(const measurements_t& report, DataTable& tbl, double ts) {
    appendFeatureRow(report, tbl, "Surface area to volume ratio (about revolution)",
                     [ts](std::vector<double>& v) { return surfaceOf(v, ts); });
}

namespace {

// Whether a report's sensors are computed at once on the pool. Two or more data points: no
// calculation declines a series, so none writes a line but the ratio of standard deviations.
bool computedAtOnce(std::size_t points, std::size_t sensors) {
    return points >= 2 && sensors >= 2 && points * sensors >= kParallelReadings;
}

// `release`, when given, is the report itself, whose data points may go once transposed.
void fillResults(const measurements_t& report, DataTable& tbl, double threshold,
                 std::int32_t stableCount, measurements_t* release) {
    tbl.clearRows();
    tbl.clearColumns();
    tbl.addColumn("Name");
    const std::size_t sensors =
        report.tbl_rows.empty() ? 0 : report.tbl_rows.front().readings.size();
    for (std::size_t s = 0; s < sensors; ++s) tbl.addColumn(sensorColumnName(s));
    if (!hasReadings(report)) return;

    const double ts = timeStep(report);
    const std::size_t points = report.tbl_rows.size();
    if (computedAtOnce(points, sensors)) {
        // A report given away has its data points freed while they are transposed.
        Series series = release != nullptr ? transpose_sensor_values(std::move(release->tbl_rows))
                                           : transpose_sensor_values(report.tbl_rows);
        appendRowsInParallel(series, tbl, threshold, stableCount, ts);
        return;
    }
    const Series series = transpose_sensor_values(report.tbl_rows);
    SharedSeriesScope shared(report, series);
    dataRowCalculateAmplitude(report, tbl);
    dataRowTrapezoidalArea(report, tbl);
    dataRowTimeToStabilize(report, tbl, threshold, stableCount);
    dataRowCalculateSDRatio(report, tbl);
    dataRowCalculateMaxMinGradient(report, tbl);
    dataRowComputeSmoothness(report, tbl, ts);
    dataRowCalculateCurveLength(report, tbl, ts);
    dataRowCalculateSkewness(report, tbl);
    dataRowSurfaceAreaToVolumeRatio(report, tbl, ts);
}

}  // namespace

void fillResultsTable(const measurements_t& report, DataTable& tbl, double threshold,
                      std::int32_t stableCount) {
    fillResults(report, tbl, threshold, stableCount, nullptr);
}

void fillResultsTable(measurements_t&& report, DataTable& tbl, double threshold,
                      std::int32_t stableCount) {
    fillResults(report, tbl, threshold, stableCount, &report);
}

// Sensors computed at once beside other work: each lane holds its series and a sorting buffer
// while the report is still held whole. Two keep up with writing the sensor values of a report
// of 16 sensors on 15 cores (four were no faster there, and took 25 MB more).
constexpr std::size_t kLanesBeside = 2;

struct ResultsBeside::Work {
    explicit Work(std::size_t sensors) : lanes(sensors) {}
    SensorLanes lanes;
};

ResultsBeside::ResultsBeside(const measurements_t& report, double threshold,
                             std::int32_t stableCount)
    : report_(report), threshold_(threshold), stableCount_(stableCount) {
    const std::vector<measurements_t::tbl_row_t>& rows = report.tbl_rows;
    const std::size_t sensors = rows.empty() ? 0 : rows.front().readings.size();
    if (!computedAtOnce(rows.size(), sensors)) return;
    // A shorter row is transpose_sensor_values' error, which finish() then gives.
    for (const measurements_t::tbl_row_t& row : rows) {
        if (row.readings.size() < sensors) return;
    }
    work_ = std::make_unique<Work>(sensors);
    // Each sensor gathers its series from the data points, the same doubles the transposition
    // gives, into the lane's buffer.
    work_->lanes.start(kLanesBeside, threshold, stableCount, timeStep(report),
                       [&rows](std::size_t s, std::vector<double>& buffer) -> std::vector<double>& {
                           buffer.resize(rows.size());
                           for (std::size_t i = 0; i < rows.size(); ++i) {
                               buffer[i] = rows[i].readings[s];
                           }
                           return buffer;
                       });
}

ResultsBeside::~ResultsBeside() {
    if (work_) work_->lanes.stop();
}

void ResultsBeside::finish(DataTable& tbl) {
    if (!work_) {
        fillResultsTable(report_, tbl, threshold_, stableCount_);
        return;
    }
    const std::unique_ptr<Work> work = std::move(work_);
    try {
        work->lanes.wait();
    } catch (...) {
        work->lanes.stop();
        throw;
    }
    tbl.clearRows();
    tbl.clearColumns();
    tbl.addColumn("Name");
    for (std::size_t s = 0; s < work->lanes.results.size(); ++s) {
        tbl.addColumn(sensorColumnName(s));
    }
    appendResultRows(work->lanes.results, work->lanes.ratios, tbl);
}

const std::vector<std::string>& resultsRowNames() {
    static const std::vector<std::string> names(std::begin(kRowNames), std::end(kRowNames));
    return names;
}

}  // namespace orvane
