#include "Summary.h"

#include <algorithm>

#include "Provenance.h"
#include "analysis/SensorValues.h"
#include "table/NumberText.h"
#include "text/TimeText.h"

namespace orvane {

namespace {

// Sensors and results row names over every report that has a results table.
struct FeatureLayout {
    std::size_t sensors = 0;
    std::vector<std::string> rowNames;
};

template <class Entries>
FeatureLayout featureLayout(const Entries& entries) {
    FeatureLayout layout;
    for (const auto& e : entries) {
        if (!e.report.results) continue;
        const ResultsCells& t = *e.report.results;
        layout.sensors = std::max(layout.sensors, t.sensors);
        if (t.rowNames.size() > layout.rowNames.size()) layout.rowNames = t.rowNames;
    }
    return layout;
}

void addSetting(DataTable& t, const char* name, const std::string& value) {
    DataRow row = t.newRow();
    row.set(0, name);
    row.set(1, value);
    t.addRow(row);
}

}  // namespace

std::string summaryStatus(const ConvertResult& result) {
    switch (result.status) {
        case ConvertStatus::Converted:
            return "converted";
        case ConvertStatus::NoDataPoints:
            return "no data points";
        case ConvertStatus::Failed:
            break;
    }
    return "failed: " + result.reason;
}

std::string verdictWord(Verdict verdict) {
    switch (verdict) {
        case Verdict::Negative:
            return "Negative";
        case Verdict::Positive:
            return "Positive";
        case Verdict::Unclassifiable:
            break;
    }
    return "Unclassifiable";
}

SummaryBuilder::SummaryBuilder(SummarySettings settings) : settings_(std::move(settings)) {}

void SummaryBuilder::add(const std::string& fileName, ConvertResult& result) {
    entries_.push_back(Entry{fileName, summaryStatus(result), std::move(result.summary)});
    result.summary = {};
}

SummaryTables SummaryBuilder::tables() const {
    SummaryTables out;
    const FeatureLayout layout = featureLayout(entries_);
    const bool network = !settings_.networkFile.empty();

    DataTable& summary = out.summary;
    for (const char* name : {"File", "Status", "Date", "Time", "Name of the experiment",
                             "Repeat No.", "Data points"}) {
        summary.addColumn(name);
    }
    constexpr std::size_t kFirstFeature = 7;
    for (std::size_t s = 0; s < layout.sensors; ++s) {
        for (const std::string& row : layout.rowNames) {
            summary.addColumn(sensorColumnName(s) + " " + row);
        }
    }
    const std::size_t firstScore = summary.columnCount();
    if (network) {
        for (const char* name : {"P score", "N score", "Verdict"}) summary.addColumn(name);
    }

    DataTable& features = out.features;
    features.addColumn("File");
    features.addColumn("Sensor");
    for (const std::string& row : layout.rowNames) features.addColumn(row);

    for (const Entry& e : entries_) {
        const ReportSummary& r = e.report;
        DataRow row = summary.newRow();
        row.set(0, e.file);
        row.set(1, e.status);
        if (r.read) {
            row.set(2, r.date);
            row.set(3, r.time);
            row.set(4, r.experimentName);
            row.set(5, r.repeatNo);
            row.set(6, std::to_string(r.dataPoints));
        }
        if (r.results) {
            std::size_t column = kFirstFeature;
            for (std::size_t s = 0; s < layout.sensors; ++s) {
                for (std::size_t f = 0; f < layout.rowNames.size(); ++f) {
                    row.set(column++, r.results->at(f, s));
                }
            }
            for (std::size_t s = 0; s < r.results->sensors; ++s) {
                DataRow long_ = features.newRow();
                long_.set(0, e.file);
                long_.set(1, sensorColumnName(s));
                for (std::size_t f = 0; f < layout.rowNames.size(); ++f) {
                    long_.set(2 + f, r.results->at(f, s));
                }
                features.addRow(long_);
            }
        }
        if (network && r.classified) {
            if (r.pScore) {
                const double p = *r.pScore;
                row.set(firstScore, numberText(p));
                row.set(firstScore + 1, numberText(1.0 - p));
                row.set(firstScore + 2, verdictWord(verdictFor(p, settings_.verdictThreshold)));
            } else {
                row.set(firstScore + 2, "not classified: " + r.classifyError);
            }
        }
        summary.addRow(row);
    }

    DataTable& settings = out.settings;
    settings.addColumn("Setting");
    settings.addColumn("Value");
    addSetting(settings, "Threshold", numberText(settings_.threshold));
    addSetting(settings, "Stable count", std::to_string(settings_.stableCount));
    addSetting(settings, "Network file", settings_.networkFile);
    addSetting(settings, "Network SHA-256", settings_.networkSha256);
    if (network) addSetting(settings, "Verdict threshold", numberText(settings_.verdictThreshold));
    addSetting(settings, "Program", settings_.program);
    addSetting(settings, "Written",
               settings_.written.empty() ? text::utcTimestamp() : settings_.written);
    return out;
}

void saveSummary(const SummaryTables& tables, const std::string& path, DiskSync sync) {
    SaveOptions options;
    options.sync = sync;
    options.autoFilter = true;
    // The run waits for the summary alone: deflate it on every worker.
    options.chunkBytes = std::size_t{64} << 10;
    options.properties.title = "Summary";
    options.properties.subject = "Results";
    for (std::size_t r = 0; r < tables.settings.rowCount(); ++r) {
        if (!options.properties.comments.empty()) options.properties.comments += '\n';
        options.properties.comments += std::string(tables.settings.cell(r, 0)) + ": " +
                                       std::string(tables.settings.cell(r, 1));
    }
    // Wide: landscape with the header on every page, but not shrunk to one page width.
    options.pageSetup = printLayout();
    options.pageSetup->fitToWidth = false;
    ExcelWrapper::SaveDataTables({{&tables.summary, "Summary"},
                                  {&tables.features, "Features"},
                                  {&tables.settings, "Settings"}},
                                 path, options);
}

}  // namespace orvane
