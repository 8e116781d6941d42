#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "map/ReportMap.h"
#include "table/DataTable.h"

// The map as tables: the scores of the reports and the loadings of the features, with numbers in
// the tables' number text, for a CSV file (SaveCsv) or a workbook.
namespace orvane {

// Components shown in the tables and the chart.
constexpr std::size_t kMapTableComponents = 3;

// Columns "File", "Class", "PC1", "PC2", "PC3"; one row per report with files[r] and the class
// text of row r. A component the map does not have leaves its cells empty.
DataTable mapScoresTable(const ReportMap& map, const std::vector<std::string>& files,
                         const std::vector<MapClass>& classes);

// Columns "Feature", "PC1", "PC2", "PC3"; one row per feature that entered the map, then the row
// "Explained variance" with the share of each component (0.623 for 62.3 %).
DataTable mapLoadingsTable(const ReportMap& map);

// The loadings file beside a map file: "map.csv" gives "map.loadings.csv", a name without the
// ".csv" extension gets ".loadings.csv" appended.
std::string loadingsPath(const std::string& mapPath);

// Axis title of component c (from 0): "PC1 (62.3 %)", the share with one decimal; "PC2 (none)"
// when the map has no such component.
std::string componentTitle(const ReportMap& map, std::size_t c);

}  // namespace orvane
