/*
 * Answers in two stages of rising cost whether a report's outputs can stand. outputsNotOlder
 * compares the report's modification time with that of each path outputPaths lists for the format;
 * outputsUpToDate runs that check first and then searches the properties inside both workbooks for
 * the hash and settings. Nothing is cached, so each call judges the disk as it is at that moment.
 */
#include "UpToDate.h"

#include <sys/stat.h>

#include <optional>
#include <vector>

#include "table/NumberText.h"
#include "xlsx/ZipReader.h"

namespace orvane {

namespace {

// Uses stat, which follows links, so a link to a regular file counts with its target's time.
std::optional<struct timespec> modified(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_mtim;
}

// Nanoseconds decide only when the seconds are equal, and equal times pass: 10 s 500 ns against
// itself is true, 10 s 400 ns against 10 s 500 ns is false.
bool notBefore(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

std::vector<std::string> outputPaths(const std::string& outputFolder, const std::string& name,
                                     OutputFormat format) {
    std::vector<std::string> paths;
    // Each test excludes one format, so a format that is neither Csv nor Xlsx gets all four paths.
    if (format != OutputFormat::Csv) {
        paths.push_back(sensorValuesPath(outputFolder, name));
        paths.push_back(resultsPath(outputFolder, name));
    }
    if (format != OutputFormat::Xlsx) {
        paths.push_back(sensorValuesCsvPath(outputFolder, name));
        paths.push_back(resultsCsvPath(outputFolder, name));
    }
    return paths;
}

}  // namespace

bool outputsNotOlder(const std::string& reportPath, const std::string& outputFolder,
                     OutputFormat format) {
    const std::optional<struct timespec> report = modified(reportPath);
    if (!report) return false;
    for (const std::string& path : outputPaths(outputFolder, reportFileName(reportPath), format)) {
        const std::optional<struct timespec> output = modified(path);
        if (!output || !notBefore(*output, *report)) return false;
    }
    return true;
}

bool outputsUpToDate(const std::string& reportPath, const std::string& outputFolder,
                     const std::string& sha256, const ConvertSettings& settings) {
    if (settings.format == OutputFormat::Csv || sha256.empty()) return false;
    if (!outputsNotOlder(reportPath, outputFolder, settings.format)) return false;
    // The properties as the workbooks' comments hold them (see workbookProperties).
    const std::string expected = "SHA-256: " + sha256 +
                                 "\nThreshold: " + numberText(settings.threshold) +
                                 "\nStable count: " + std::to_string(settings.stableCount) + "\n";
    const std::string name = reportFileName(reportPath);
    for (const std::string& path :
         {sensorValuesPath(outputFolder, name), resultsPath(outputFolder, name)}) {
        const std::optional<std::string> core = xlsx::readZipEntry(path, "docProps/core.xml");
        // The block must match as one piece; its closing line break keeps a stable count of 5 from
        // matching a stored 50.
        if (!core || core->find(expected) == std::string::npos) return false;
    }
    return true;
}

}  // namespace orvane
