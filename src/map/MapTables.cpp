/*
 * Lays a computed map out as two tables, the scores per report and the loadings per feature, and
 * makes the path and the column titles that go with them. Both tables have a fixed number of
 * component columns, whatever the map holds, so their headers do not change with the data.
 */
#include "MapTables.h"

#include <charconv>

#include "table/NumberText.h"

namespace orvane {

namespace {

// Components are counted from 0 in the code and from 1 in the text: 0 gives "PC1".
std::string componentName(std::size_t c) { return "PC" + std::to_string(c + 1); }

}  // namespace

DataTable mapScoresTable(const ReportMap& map, const std::vector<std::string>& files,
                         const std::vector<MapClass>& classes) {
    DataTable table("Map");
    table.addColumn("File");
    table.addColumn("Class");
    for (std::size_t c = 0; c < kMapTableComponents; ++c) table.addColumn(componentName(c));
    for (std::size_t r = 0; r < files.size(); ++r) {
        DataRow row = table.newRow();
        row.set(0, files[r]);
        row.set(1, mapClassText(r < classes.size() ? classes[r] : MapClass::Unlabelled));
        // A map with fewer components than columns leaves the remaining cells unset, and a file
        // without scores keeps its name and class.
        for (std::size_t c = 0; c < kMapTableComponents && c < map.components(); ++c) {
            if (r < map.scores.size()) row.set(2 + c, numberText(map.scores[r][c]));
        }
        table.addRow(row);
    }
    return table;
}

DataTable mapLoadingsTable(const ReportMap& map) {
    DataTable table("Loadings");
    table.addColumn("Feature");
    for (std::size_t c = 0; c < kMapTableComponents; ++c) table.addColumn(componentName(c));
    const auto addRow = [&](const std::string& name, const std::vector<double>& values) {
        DataRow row = table.newRow();
        row.set(0, name);
        for (std::size_t c = 0; c < kMapTableComponents && c < values.size(); ++c) {
            row.set(1 + c, numberText(values[c]));
        }
        table.addRow(row);
    };
    // map.loadings is indexed by feature without a check, so it needs at least as many rows as
    // map.features.
    for (std::size_t f = 0; f < map.features.size(); ++f) addRow(map.features[f], map.loadings[f]);
    addRow("Explained variance", map.explained);
    return table;
}

std::string loadingsPath(const std::string& mapPath) {
    constexpr std::string_view ext = ".csv";
    const std::size_t slash = mapPath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The name must be longer than the ending: "maps/run.csv" becomes "maps/run.loadings.csv", but
    // "maps/.csv" is kept whole and becomes "maps/.csv.loadings.csv".
    if (mapPath.size() > nameStart + ext.size() &&
        mapPath.compare(mapPath.size() - ext.size(), ext.size(), ext) == 0) {
        return mapPath.substr(0, mapPath.size() - ext.size()) + ".loadings.csv";
    }
    return mapPath + ".loadings.csv";
}

std::string componentTitle(const ReportMap& map, std::size_t c) {
    if (c >= map.components()) return componentName(c) + " (none)";
    char buf[32];
    // The explained part is a fraction: 0.4237 for the first component gives "PC1 (42.4 %)".
    // to_chars writes a decimal point in any locale and no closing null, hence the string built
    // from two pointers.
    const auto end =
        std::to_chars(buf, buf + sizeof buf, 100.0 * map.explained[c], std::chars_format::fixed, 1)
            .ptr;
    return componentName(c) + " (" + std::string(buf, end) + " %)";
}

}  // namespace orvane
