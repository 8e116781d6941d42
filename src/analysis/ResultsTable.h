#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "report/measurements.h"
#include "table/DataTable.h"

// Builders of the results table: one column "Name", then one column per sensor ("Sensor-0" ...).
// Each builder appends its row (two for the amplitude and the gradient) with the row name in cell
// 0 and the number text of sensor s's value in cell s + 1. Each transposes the report anew and
// computes on a private copy of every series, so builders are independent of each other and of
// their order. A report without data points, or whose first data point has no readings, adds
// nothing. The table must already have the columns; the builders never clear it.
namespace orvane {

// "Maximum amplitude" and "Minimum amplitude".
void dataRowCalculateAmplitude(const measurements_t& report, DataTable& tbl);
// "Enclosed trapezoidal area", per data point (dx 1).
void dataRowTrapezoidalArea(const measurements_t& report, DataTable& tbl);
// "Time to stabilize": a data-point index or -1.
void dataRowTimeToStabilize(const measurements_t& report, DataTable& tbl, double threshold,
                            std::int32_t stableCount);
// "Ratio of standard deviations", split at the middle of each series' range.
void dataRowCalculateSDRatio(const measurements_t& report, DataTable& tbl);
// "Maximum gradient" and "Minimum gradient".
void dataRowCalculateMaxMinGradient(const measurements_t& report, DataTable& tbl);
// "Smoothness" with the time step ts in seconds.
void dataRowComputeSmoothness(const measurements_t& report, DataTable& tbl, double ts);
// "Curve length" with the time step ts in seconds.
void dataRowCalculateCurveLength(const measurements_t& report, DataTable& tbl, double ts);
// "Skewness of curve".
void dataRowCalculateSkewness(const measurements_t& report, DataTable& tbl);
// "Surface area to volume ratio (about revolution)" with the time step ts in seconds.
void dataRowSurfaceAreaToVolumeRatio(const measurements_t& report, DataTable& tbl, double ts);

// Rebuilds tbl as the complete results table of report: removes all rows and columns, adds "Name"
// and "Sensor-0".."Sensor-(k-1)" (k = readings of the first data point; none without data
// points), then the eleven rows of the nine builders with ts = timeStep(report). The table keeps
// its name and number format. The builders share one transposition of the report here; a big
// report (2^18 readings or more) has its sensors computed at once on the shared worker pool. The
// values are the same doubles, and the lines on standard error the same, as when the nine
// builders are called one by one.
// The names of the results table's eleven rows, in order ("Maximum amplitude", ...).
const std::vector<std::string>& resultsRowNames();

void fillResultsTable(const measurements_t& report, DataTable& tbl, double threshold,
                      std::int32_t stableCount);

// The same table from a report that is not needed afterwards: a big report's data points are
// freed as they are transposed, so that they and the sensors' series are never held at once. The
// report keeps its header; its data points may be gone.
void fillResultsTable(measurements_t&& report, DataTable& tbl, double threshold,
                      std::int32_t stableCount);

// The results table of a report computed on the shared worker pool while the caller goes on with
// work that only reads the report (writing its sensor values, say). A big report (one that
// fillResultsTable computes on the pool) has two sensors at a time computed on the pool, each
// gathering its own series from the data points and freeing it when done, so the report is never
// transposed whole; a smaller one is computed by finish(). The report must stay as it is until
// finish() returns or the object goes (which waits for the work).
class ResultsBeside {
  public:
    ResultsBeside(const measurements_t& report, double threshold, std::int32_t stableCount);
    ~ResultsBeside();
    ResultsBeside(const ResultsBeside&) = delete;
    ResultsBeside& operator=(const ResultsBeside&) = delete;

    // Fills `tbl` as fillResultsTable(report, tbl, threshold, stableCount) does: the same
    // columns, rows and doubles, and the same lines on standard error (written here, on the
    // calling thread). Call once.
    void finish(DataTable& tbl);

  private:
    struct Work;
    const measurements_t& report_;
    double threshold_;
    std::int32_t stableCount_;
    std::unique_ptr<Work> work_;
};

}  // namespace orvane
