/*
 * Gathers the data of one report's verdict page: header fields, network description, score and
 * verdict, curves and results table. The overload that takes a weights path loads the network and
 * its card, then hands them to the overload that does the work. That one reads and hashes the
 * report, classifies it, and cuts a copy down to the network's sensors for the curves and the
 * table. Failing to load the network or read the report throws, whereas a report that cannot be
 * classified still gets a page, with the reason in its verdict.
 */
#include "batch/VerdictSheet.h"

#include <new>
#include <stdexcept>

#include "analysis/ResultsTable.h"
#include "analysis/SensorValues.h"
#include "nn/ModelCard.h"
#include "nn/NetworkLoad.h"
#include "nn/Sha256.h"
#include "nn/Training.h"
#include "nn/TrainingRun.h"
#include "report/measurements.h"
#include "table/NumberText.h"
#include "text/TimeText.h"

namespace orvane {

namespace {

// A path without a slash comes back whole; one that ends in a slash gives an empty name.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "Total data points stored" is the number the header states, while "Data points read" counts the
// rows actually present, so the two can differ. The sensor count is taken from the first row and
// is 0 when there are no rows.
std::vector<std::pair<std::string, std::string>> headerFields(const measurements_t& r) {
    const auto n = [](std::int32_t v) { return std::to_string(v); };
    return {
        {"Date", ansiToDisplay(r.date)},
        {"Time", ansiToDisplay(r.time)},
        {"Name of the experiment", ansiToDisplay(r.experiment_name)},
        {"Repeat No.", ansiToDisplay(r.repeat_no)},
        {"BaseLine", n(r.baseline)},
        {"Absorb", n(r.absorb)},
        {"Pause", n(r.pause)},
        {"Desorb", n(r.desorb)},
        {"Flush", n(r.flush)},
        {"Wait", n(r.wait)},
        {"Total profile time", n(r.total_profile_time) + " sec"},
        {"Acquired data point per second", n(r.points_per_second)},
        {"Total data points stored", n(r.points_stored)},
        {"Data points read", std::to_string(r.tbl_rows.size())},
        {"Sensors", std::to_string(r.tbl_rows.empty() ? 0 : r.tbl_rows.front().readings.size())}};
}

// The network's part of the page: its file, hash and card.
void describeNetwork(VerdictSheet& sheet, const SheetNetwork& network) {
    sheet.networkFile = network.file.empty() ? "not saved" : network.file;
    sheet.networkSha256 = network.sha256;
    // Without a card the function stops here, and the seed, training time, sensors and
    // cross-validation text keep their defaults.
    if (!network.card) {
        if (!network.cardWarning.empty()) sheet.warnings.push_back(network.cardWarning);
        return;
    }
    const ModelCard& c = *network.card;
    sheet.seed = std::to_string(c.kept_seed);
    sheet.trainedAt = c.written.empty() ? "not saved yet" : c.written;
    sheet.sensors = sensorListText(c.sensors);
    if (c.cross_validation) {
        std::string line = crossValidatedAccuracyLine(*c.cross_validation);
        const std::string prefix = "Cross-validated accuracy: ";
        // Matches at position 0 only, so "Cross-validated accuracy: X" becomes "X" and a line that
        // starts otherwise is kept whole.
        if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
        sheet.crossValidated = line;
    } else {
        sheet.crossValidated =
            c.cross_validation_note.empty() ? "not cross-validated" : c.cross_validation_note;
    }
}

}  // namespace

VerdictSheet verdictSheet(const std::string& reportPath, const std::string& weightsPath,
                          const VerdictSheetSettings& settings) {
    const LoadedNetwork loaded = loadNetwork(weightsPath);
    // A network that does not load ends the call, while a problem with its card only travels on as
    // a warning.
    if (!loaded.network) throw std::runtime_error(loaded.error);
    const ModelCardLoad card = loadModelCard(weightsPath);
    SheetNetwork network;
    // The network and card pointers are borrowed from `loaded` and `card`, which must stay alive
    // until the call below returns.
    network.network = loaded.network.get();
    network.card = card.card ? &*card.card : nullptr;
    network.cardWarning = card.warning;
    network.file = baseName(weightsPath);
    network.sha256 = loaded.sha256;
    return verdictSheet(reportPath, network, settings);
}

VerdictSheet verdictSheet(const std::string& reportPath, const SheetNetwork& network,
                          const VerdictSheetSettings& settings) {
    VerdictSheet sheet;
    sheet.fileName = baseName(reportPath);
    sheet.threshold = settings.threshold;
    sheet.program = settings.program;
    sheet.written = settings.written.empty() ? text::utcTimestamp() : settings.written;

    ReportRead read;
    try {
        read = readReport(reportPath);
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so this handler has to come first; otherwise
        // running out of memory would be reported as an error of this report.
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(reportPath + ": " + e.what());
    }
    for (std::string& w : read.warnings) sheet.warnings.push_back(std::move(w));
    // Refers into `read`, which therefore has to live to the end of the function.
    const measurements_t& report = *read.record;
    std::string error;
    const std::optional<std::string> hash = sha256OfFile(reportPath, &error);
    if (!hash) throw std::runtime_error(error);
    sheet.sha256 = *hash;
    sheet.header = headerFields(report);
    describeNetwork(sheet, network);

    // The network's sensors: the card's, else the given ones, else every sensor of the report.
    const std::optional<std::vector<std::int32_t>> chosen =
        network.card ? std::optional(network.card->sensors) : network.sensors;
    // `chosen` goes to the classifier as it is, even when it holds no list; `sensors` is the
    // concrete list that names the page's columns. With no choice and three readings in the first
    // row it becomes 0, 1, 2.
    std::vector<std::int32_t> sensors;
    if (chosen) {
        sensors = *chosen;
    } else if (!report.tbl_rows.empty()) {
        for (std::size_t s = 0; s < report.tbl_rows.front().readings.size(); ++s)
            sensors.push_back(static_cast<std::int32_t>(s));
    }
    const Classification c = classifyReport(*network.network, report, chosen);
    if (c.p_score) {
        // The score is stored even when it is not a number; the verdict text then says so.
        sheet.pScore = *c.p_score;
        const Verdict v = verdictFor(*c.p_score, settings.threshold);
        sheet.verdict = v == Verdict::Positive   ? "Positive"
                        : v == Verdict::Negative ? "Negative"
                                                 : "Not classified: the P score is not a number";
    } else {
        sheet.verdict = "Not classified: " + c.error;
    }

    // Works on a copy, because the selection changes the record while the phase bands and the
    // title below are still taken from the full report.
    measurements_t selected = report;
    try {
        selected.apply_sensor_list(sensors);
    } catch (const std::out_of_range&) {
        // A report without the network's sensors: its verdict says so; the page shows them all.
        selected = report;
        // The list must be rebuilt along with the restored copy, since the names below pair
        // sensors[i] with curve i.
        sensors.clear();
        if (!selected.tbl_rows.empty()) {
            for (std::size_t s = 0; s < selected.tbl_rows.front().readings.size(); ++s)
                sensors.push_back(static_cast<std::int32_t>(s));
        }
    }
    sheet.curves = plot::makeCurveSet(selected, nullptr, timeStep(selected));
    // After a selection of sensors 2 and 5, curves 0 and 1 get the names of sensors 2 and 5. The
    // loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < sheet.curves.names.size() && i < sensors.size(); ++i)
        sheet.curves.names[i] = sensorColumnName(static_cast<std::size_t>(sensors[i]));
    sheet.curves.phases = plot::phaseBands(report);
    sheet.curves.title = ansiToDisplay(report.experiment_name);
    sheet.curves.fileName = sheet.fileName;
    if (!selected.tbl_rows.empty()) {
        // Gives `selected` away, so the curves have to be made before this point.
        fillResultsTable(std::move(selected), sheet.results, settings.stabilityThreshold,
                         settings.stableCount);
        // Columns named by the sensors' report indexes, as in the window.
        DataTable named(sheet.results.name());
        named.addColumn(sheet.results.columnCount() > 0 ? sheet.results.columnName(0) : "Name");
        // Column 0 holds the row names, so column i belongs to sensors[i - 1]: with sensors 2 and
        // 5, column 1 is named for sensor 2 and column 2 for sensor 5. A column beyond the list
        // keeps its name.
        for (std::size_t i = 1; i < sheet.results.columnCount(); ++i) {
            named.addColumn(i - 1 < sensors.size()
                                ? sensorColumnName(static_cast<std::size_t>(sensors[i - 1]))
                                : sheet.results.columnName(i));
        }
        for (std::size_t r = 0; r < sheet.results.rowCount(); ++r) {
            DataRow row = named.newRow();
            for (std::size_t i = 0; i < sheet.results.columnCount(); ++i)
                row.set(i, sheet.results.cell(r, i));
            named.addRow(row);
        }
        // Replaced only now, because the loops above still read names and cells from the old
        // table.
        sheet.results = std::move(named);
    }
    return sheet;
}

}  // namespace orvane
