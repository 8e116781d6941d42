#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "map/ReportMap.h"
#include "report/measurements.h"

// The features a map is made of: the eleven rows of the results table of every selected sensor,
// computed by the results-table builders with the calculation parameters in use.
namespace orvane {

// A report that cannot be placed on the map; what() names the file and the reason.
class MapError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct MapSettings {
    std::optional<std::vector<std::int32_t>> sensors;  // nothing: every sensor of the first report
    double threshold = 1.0;                            // of the time to stabilise
    std::int32_t stableCount = 5;                      // of the time to stabilise
};

// The value of a results-table cell: its number text read back ("NaN", "Infinity" and
// "-Infinity" included); NaN for any other text.
double featureValue(std::string_view cellText);

// The results table of `report` cut to `sensors` (report indexes), read back as numbers: for each
// sensor in list order its eleven rows in table order. `names`, when given, receives
// "Sensor-<index> <row name>" for each value. Nothing when the report has no data points;
// std::out_of_range when a listed sensor is not in the report.
std::optional<std::vector<double>> reportFeatures(const measurements_t& report,
                                                  const std::vector<std::int32_t>& sensors,
                                                  double threshold, std::int32_t stableCount,
                                                  std::vector<std::string>* names = nullptr);

// Opens a report file into a new record (openReport, or a stand-in in tests).
using MapReportOpener = std::function<std::unique_ptr<measurements_t>(const std::string&)>;

// Reads each report of `paths` and computes its features; the row of paths[i] has classes[i].
// `fileDone` is called after each file and stops the reading (nothing returned) when it returns
// false. Throws MapError naming the file when a report cannot be read or parsed, has no data
// points, lacks a listed sensor, or (without a list) has another number of sensors than the
// first; and for no report at all or an empty sensor list.
std::optional<FeatureSet> readMapFeatures(const std::vector<std::string>& paths,
                                          const std::vector<MapClass>& classes,
                                          const MapSettings& settings,
                                          const std::function<bool()>& fileDone = {},
                                          const MapReportOpener& open = {});

}  // namespace orvane
