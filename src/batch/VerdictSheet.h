#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plot/CurveSet.h"
#include "table/DataTable.h"

// What the one-page report of a verdict shows: a report classified by a network, with the
// report's header, the curves and results of the network's sensors, the scores and the verdict,
// where the network comes from, and what the page can be checked against (the source's SHA-256).
// The page itself is drawn by the window's code; this is everything it needs, without Qt.
namespace orvane {

struct VerdictSheet {
    std::string fileName;  // the report's name, without its folder
    std::string sha256;    // of the report's bytes
    // The header fields as the report view shows them ("Date", "28/06/2024"), display text.
    std::vector<std::pair<std::string, std::string>> header;
    plot::CurveSet curves;  // the network's sensors (named by their report index), phases shaded
    // "Name" and one column per sensor of the network ("Sensor-2"), the eleven results rows.
    DataTable results{"report-values"};

    std::optional<double> pScore;  // nothing: not classified (see verdict)
    double threshold = 0.5;
    std::string verdict;  // "Positive", "Negative", or "Not classified: <why>"

    std::string networkFile;  // the weights file's name
    std::string networkSha256;
    std::string seed;            // from the model card; empty without one
    std::string trainedAt;       // the card's time written, UTC
    std::string crossValidated;  // "95.0 % (38 of 40 reports, 5-fold)", or why there is none
    std::string sensors;         // "0, 2, 5"

    std::vector<std::string> warnings;  // the reader's, the card's, the classification's
    std::string program;                // "Orvane PASS/FAIL 0.2.0"
    std::string written;                // UTC, "2026-05-04T13:02:11Z"
};

struct VerdictSheetSettings {
    double threshold = 0.5;           // P scores from this up are Positive
    double stabilityThreshold = 1.0;  // of the time to stabilise
    std::int32_t stableCount = 5;
    std::string program;
    std::string written;  // empty: now
};

class NeuralNetwork;
struct ModelCard;

// The network a sheet is made with, as the window holds it.
struct SheetNetwork {
    const NeuralNetwork* network = nullptr;
    const ModelCard* card = nullptr;  // null: no usable card (`cardWarning` says why)
    std::string cardWarning;
    std::string file;    // the weights file's name; empty: not saved
    std::string sha256;  // of the weights file
    // The sensors to classify with when there is no card (the ticked ones); nothing: every one.
    std::optional<std::vector<std::int32_t>> sensors;
};

// The sheet of the report at `reportPath` (read again here) classified by `network`. Throws
// std::runtime_error, naming the report, when it cannot be read.
VerdictSheet verdictSheet(const std::string& reportPath, const SheetNetwork& network,
                          const VerdictSheetSettings& settings);

// Reads the report and the network (with its model card) and classifies the report. Throws
// std::runtime_error with a sentence for the user when the report or the network cannot be
// read; a report that does not fit the network is not an error: its verdict says why.
VerdictSheet verdictSheet(const std::string& reportPath, const std::string& weightsPath,
                          const VerdictSheetSettings& settings);

}  // namespace orvane
