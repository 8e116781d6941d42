#include <sys/stat.h>

#include <iostream>
#include <new>
#include <string>

#include "Commands.h"
#include "Quiet.h"
#include "batch/BatchJob.h"
#include "export/CsvFile.h"
#include "io/FileIdentity.h"
#include "map/MapFeatures.h"
#include "map/MapTables.h"

namespace orvane::cli {

namespace {

// The report among `paths` that `output` is the same file as (device and inode), if any.
const std::string* reportAt(const std::vector<std::string>& paths, const std::string& output) {
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0) return nullptr;
    for (const std::string& path : paths) {
        struct stat in {};
        if (::stat(path.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
            return &path;
        }
    }
    return nullptr;
}

}  // namespace

int runMap(const MapArgs& args) {
    std::vector<std::string> paths;
    std::vector<MapClass> classes;
    const auto add = [&](const std::vector<std::string>& list, MapClass c) {
        for (const std::string& path : list) {
            paths.push_back(path);
            classes.push_back(c);
        }
    };
    add(args.positive, MapClass::Positive);
    add(args.negative, MapClass::Negative);
    add(args.reports, MapClass::Unlabelled);

    // "-o -": the map on standard output, its explained variance on standard error, no loadings.
    const bool toStdout = args.output == "-";
    const std::string loadings = toStdout ? std::string() : loadingsPath(args.output);
    for (const std::string* target : {&args.output, &loadings}) {
        if (toStdout) break;
        if (const std::string* report = reportAt(paths, *target)) {
            std::cerr << "Not writing the map to \"" << printable(*target)
                      << "\": it is the report \"" << printable(*report) << "\"" << std::endl;
            return kExitFailed;
        }
    }

    MapSettings settings;
    settings.sensors = args.sensors;
    settings.threshold = args.threshold;
    settings.stableCount = args.stableCount;
    FeatureSet set;
    try {
        set = *readMapFeatures(paths, classes, settings, {}, [](const std::string& path) {
            // Every sensor's features are computed.
            ReportLimits limits;
            limits.boundResults = true;
            return readReportWarning(path, limits);
        });
    } catch (const MapError& e) {
        std::cerr << printable(e.what()) << std::endl;
        return kExitFailed;
    }
    const ReportMap map = computeMap(set);
    for (const std::string& note : map.notes) info() << "Note: " << note << std::endl;
    if (map.components() == 0) {
        std::cerr << "No map: no feature varies across the labelled reports" << std::endl;
        return kExitFailed;
    }

    // Neither file may replace a report of the map (checked above for a clear message before
    // any work; the save checks again, at the moment it replaces the file).
    SaveOptions options;
    for (const std::string& path : paths) {
        if (const std::optional<io::FileIdentity> id = io::identityOf(path)) {
            options.protectedFiles.push_back({*id, path});
        }
    }
    // With the map on standard output, the explained variance is one of the lines --quiet
    // leaves out.
    std::ostream& notes = toStdout ? info() : std::cout;
    if (toStdout) {
        std::cout << CsvText(mapScoresTable(map, paths, classes)) << std::flush;
        notes << "Explained variance:";
        for (std::size_t c = 0; c < map.components() && c < kMapTableComponents; ++c) {
            notes << (c == 0 ? " " : ", ") << componentTitle(map, c);
        }
        notes << std::endl;
        return std::cout ? kExitOk : kExitFailed;
    }
    try {
        SaveCsv(mapScoresTable(map, paths, classes), args.output, options);
        // Nor may the loadings replace the map just written (a link between the two names).
        if (const std::optional<io::FileIdentity> id = io::identityOf(args.output)) {
            options.protectedFiles.push_back({*id, args.output, "the map"});
        }
        SaveCsv(mapLoadingsTable(map), loadings, options);
    } catch (const ExportError& e) {
        std::cerr << printable(e.what()) << std::endl;
        return kExitFailed;
    }

    std::cout << "Explained variance:";
    for (std::size_t c = 0; c < map.components() && c < kMapTableComponents; ++c) {
        std::cout << (c == 0 ? " " : ", ") << componentTitle(map, c);
    }
    std::cout << std::endl;
    info() << "Map of " << paths.size() << " reports from " << map.features.size()
           << " features written to \"" << printable(args.output) << "\" with its loadings \""
           << printable(loadings) << "\"" << std::endl;
    return kExitOk;
}

}  // namespace orvane::cli
