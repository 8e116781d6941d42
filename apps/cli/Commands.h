#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/ExcelWrapper.h"
#include "nn/TrainingRun.h"
#include "report/measurements.h"
#include "trend/SummaryTrend.h"

namespace CLI {
class App;
}

// The subcommands of orvane-cli. Each returns the process exit code: 0 when everything
// succeeded, 1 when a file failed (usage errors, 2, are found before these run).
namespace orvane::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// With --exit-verdict, classify exits with this code when a report is Negative.
constexpr int kExitNegative = 3;

struct ConvertArgs {
    std::vector<std::string> inputs;  // report files and folders
    std::string outputFolder;
    bool recursive = false;
    bool skipUpToDate = false;
    double threshold = 1.0;
    std::int32_t stableCount = 5;
    unsigned jobs = 1;
    bool timings = false;
    std::string format = "xlsx";  // xlsx, csv or both
    bool summary = false;
    std::string summaryName = "summary.xlsx";
    std::string network;  // empty: no classification
    double verdictThreshold = 0.5;
    Compression compression = Compression::Fast;
};
int runConvert(const ConvertArgs& args);
// Converts what is not up to date, then every new or changed report until SIGINT or SIGTERM;
// `settle`: seconds a report's size must stay unchanged when its last line is not the end.
int runWatch(const ConvertArgs& args, double settle);

struct TrainArgs {
    std::vector<std::string> positive;
    std::vector<std::string> negative;
    std::optional<std::vector<std::int32_t>> sensors;  // nothing: every sensor
    std::uint64_t epochs = kDefaultEpochs;
    double learningRate = kDefaultLearningRate;
    std::optional<std::uint32_t> seed;  // nothing: the clock
    unsigned restarts = kDefaultRestarts;
    bool crossValidate = true;
    bool rawInputs = false;    // --inputs raw
    bool randomStart = false;  // --start random
    bool allowWeak = false;
    std::string output;
};
int runTrain(const TrainArgs& args);

struct ClassifyArgs {
    std::string network;
    std::optional<std::vector<std::int32_t>> sensors;  // nothing: the model card's, else every
                                                       // sensor of each report
    double threshold = 0.5;
    std::vector<std::string> reports;
    std::string format = "text";  // text, csv or json, on standard output
    std::string output;           // .csv or .xlsx file of the verdicts; empty: none
    bool exitVerdict = false;     // exit kExitNegative when a report is Negative
};
int runClassify(const ClassifyArgs& args);

struct MapArgs {
    std::vector<std::string> positive;
    std::vector<std::string> negative;
    std::vector<std::string> reports;                  // unlabelled
    std::optional<std::vector<std::int32_t>> sensors;  // nothing: every sensor
    double threshold = 1.0;
    std::int32_t stableCount = 5;
    std::string output;
};
int runMap(const MapArgs& args);

int runDump(const std::string& report);

struct TrendArgs {
    std::string summary;            // summary.xlsx (or summary.csv)
    std::string column;             // "Sensor-2 Maximum amplitude", "P score"
    std::string reference = "all";  // all, first:N, files:A,B or network:NET.nn
    std::string output;             // .csv, or .xlsx by its extension
};
int runTrend(const TrendArgs& args);

struct ReportArgs {
    std::string report;
    std::string network;
    std::string output;  // REPORT.pdf
    std::string paper;   // a4 or letter; empty: the locale's
    double verdictThreshold = 0.5;
    double threshold = 1.0;  // of the time to stabilise
    std::int32_t stableCount = 5;
};
// Writes the one-page PDF of a report's verdict; refused (kExitUsage) in a build without Qt.
// orvane-cli hands the whole command line to orvane-cli-pdf, which has Qt to draw it.
int runReport(const ReportArgs& args);

// The command line the program was started with (argv, ending in a null pointer), kept by main
// for handing a command to another program.
void keepCommandLine(char** argv);
char** commandLine();

// --reference of trend: "all", "first:N", "files:A.txt,B.txt" or "network:NET.nn"; nothing and
// `error` set when the text is none of them or the network's card cannot be used.
std::optional<trend::TrendReference> parseTrendReference(const std::string& text,
                                                         std::string& error);

// Gives every command of `app` the option --code-page NAME (stored in `codePage`): the code page
// of reports that are not UTF-8. Every command reads reports, and any new one takes it too.
void addCodePageOption(CLI::App& app, std::string& codePage);
// Decides the code pages from the locale and `chosen` as the window does, and sets them; a
// warning when a name was not taken.
void useCodePages(const std::string& chosen);

// One warning of the reader on standard error: "warning: <text>".
void printWarning(const std::string& warning);
// readReport with its warnings printed; the record, or the reader's error. "-" reads standard
// input (once per run).
std::unique_ptr<measurements_t> readReportWarning(const std::string& path,
                                                  const ReportLimits& limits = {});

}  // namespace orvane::cli
