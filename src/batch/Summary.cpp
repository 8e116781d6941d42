/*
 * Collects the outcome of each report of a run and writes them as one summary, either a workbook
 * or a pair of CSV files, together with a JSON index for later runs. add() stores entries by
 * folder and file name, tables() lays them out as summary, features and settings tables, and
 * saveSummaryAs() picks the writer by the file's extension. The tables carry some column positions
 * with them, which the workbook writer needs for its print setup. indexText() and readIndex() are
 * two halves of one format: an index is accepted only under equal settings, and indexed() then
 * looks up what it held.
 */
#include "Summary.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "Provenance.h"
#include "analysis/ResultsTable.h"
#include "analysis/SensorValues.h"
#include "export/CellNumber.h"
#include "export/CsvFile.h"
#include "io/FileIdentity.h"
#include "table/NumberText.h"
#include "text/Ascii.h"
#include "text/TimeText.h"
#include "xlsx/XmlText.h"

namespace orvane {

namespace {

// Sensors and results row names over every report that has a results table.
struct FeatureLayout {
    std::size_t sensors = 0;
    std::vector<std::string> rowNames;
};

// Takes the largest sensor count and the longest list of row names, which may come from different
// reports; between lists of equal length the first stays. Reports with 8 and 64 sensors give a
// layout of 64.
template <class Entries>
FeatureLayout featureLayout(const Entries& entries) {
    FeatureLayout layout;
    for (const auto* e : entries) {
        if (!e->report.results) continue;
        const ResultsCells& t = *e->report.results;
        layout.sensors = std::max(layout.sensors, t.sensors);
        if (t.rowNames.size() > layout.rowNames.size()) layout.rowNames = t.rowNames;
    }
    // No report was converted: the sheets still have their columns.
    if (layout.rowNames.empty()) layout.rowNames = resultsRowNames();
    return layout;
}

// On the left the file and the sheet's name (a printed summary is three tables), on the right
// "Page <n> of <pages>".
constexpr const char* kSummaryFooter = "&L&F, &A&RPage &P of &N";

void addSetting(DataTable& t, const char* name, const std::string& value) {
    DataRow row = t.newRow();
    row.set(0, name);
    row.set(1, value);
    t.addRow(row);
}

}  // namespace

// indexText() compares this text with "converted" to choose its reports, so that word cannot be
// changed here alone.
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

// Takes YYYY-MM-DD, or day, month and year parted by two equal signs out of "/", "." and "-", with
// a time of HH:MM or HH:MM:SS. For example "05/03/24" and "14:07" give "2024-03-05T14:07:00".
// Anything else gives nullopt, and tables() then shows the raw text instead.
std::optional<std::string> reportDateTime(std::string_view date, std::string_view time) {
    const auto trim = [](std::string_view t) {
        while (!t.empty() && text::isSpace(t.front())) t.remove_prefix(1);
        while (!t.empty() && text::isSpace(t.back())) t.remove_suffix(1);
        return t;
    };
    date = trim(date);
    time = trim(time);
    // Reads exactly n digits from position at. It fails on a text too short or on any other
    // character, so signs and blanks inside a field are refused; with at most four digits the
    // value cannot overflow.
    const auto number = [](std::string_view t, std::size_t at, std::size_t n, unsigned& v) {
        if (at + n > t.size()) return false;
        v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (!text::isDigit(t[i])) return false;
            v = v * 10 + static_cast<unsigned>(t[i] - '0');
        }
        return true;
    };
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // The length is tested first in each branch, which keeps the fixed positions 2, 4, 5 and 7
    // within the text.
    if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
        if (!number(date, 0, 4, y) || !number(date, 5, 2, mo) || !number(date, 8, 2, d))
            return std::nullopt;
    } else if ((date.size() == 10 || date.size() == 8) && date[2] == date[5] &&
               (date[2] == '/' || date[2] == '.' || date[2] == '-')) {
        if (!number(date, 0, 2, d) || !number(date, 3, 2, mo) ||
            !number(date, 6, date.size() - 6, y))
            return std::nullopt;
        // A year of two digits is accepted only between slashes, and always as 20xx: "24" becomes
        // 2024, while "05.03.24" is refused.
        if (date.size() == 8 && date[2] == '/') {
            y += 2000;
        } else if (date.size() == 8) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // Only lengths 5 and 8 pass, so the positions used below exist. Without seconds, sec keeps its
    // 0.
    if (time.size() != 5 && time.size() != 8) return std::nullopt;
    if (!number(time, 0, 2, h) || time[2] != ':' || !number(time, 3, 2, mi)) return std::nullopt;
    if (time.size() == 8 && (time[5] != ':' || !number(time, 6, 2, sec))) return std::nullopt;
    std::string iso;
    // Pads with zeros on the left, so 7 in two digits becomes "07"; an after of 0 adds no
    // separator.
    const auto put = [&](unsigned v, int digits, char after) {
        std::string part = std::to_string(v);
        if (part.size() < static_cast<std::size_t>(digits))
            iso.append(static_cast<std::size_t>(digits) - part.size(), '0');
        iso += part;
        if (after != 0) iso += after;
    };
    put(y, 4, '-');
    put(mo, 2, '-');
    put(d, 2, 'T');
    put(h, 2, ':');
    put(mi, 2, ':');
    put(sec, 2, 0);
    // The calendar check (days of the month, leap years, the hours) is the workbook cell's.
    if (!isoDateTimeSerial(iso)) return std::nullopt;
    return iso;
}

SummaryBuilder::SummaryBuilder(SummarySettings settings) : settings_(std::move(settings)) {}

void SummaryBuilder::add(const std::string& fileName, ConvertResult& result,
                         const std::string& folder) {
    // The status is a text of its own, so it outlives the result. The summary is moved rather than
    // copied, since its table of cells can be large.
    Entry entry{fileName, folder, summaryStatus(result), std::move(result.summary)};
    // A moved-from object holds unspecified values; the caller gets back an empty summary instead.
    result.summary = {};
    // index_ maps folder and file name to a position in entries_. Adding the same report again
    // overwrites its entry in place, so positions handed out earlier stay right and the report has
    // one row.
    const auto [at, inserted] = index_.emplace(std::make_pair(folder, fileName), entries_.size());
    if (inserted) {
        entries_.push_back(std::move(entry));
    } else {
        entries_[at->second] = std::move(entry);
    }
}

namespace {

// The columns before the features.
struct HeaderColumns {
    // Column 0 is always File, so a 0 left in folder or firstScore means that the column was not
    // added; tables() uses them only under the same conditions.
    std::size_t folder = 0, firstScore = 0, status = 0, dateTime = 0, dateText = 0, name = 0,
                repeat = 0, points = 0, sha = 0, firstFeature = 0;
};

// Each position is read from columnCount() just before its column is added, so the optional Folder
// and score columns shift the later ones without any fixed numbers.
HeaderColumns addHeaderColumns(DataTable& summary, bool folders, bool network) {
    HeaderColumns c;
    summary.addColumn("File");
    if (folders) {
        c.folder = summary.columnCount();
        summary.addColumn("Folder");
    }
    // The verdict right beside the file name, on the screen and on paper.
    if (network) {
        c.firstScore = summary.columnCount();
        for (const char* name : {"P score", "N score", "Verdict", "Warning"}) {
            summary.addColumn(name);
        }
    }
    // Runs in parallel with names below: both need the same length and order, or values would land
    // under the wrong heading.
    std::size_t* const places[] = {&c.status, &c.dateTime, &c.dateText, &c.name,
                                   &c.repeat, &c.points,   &c.sha};
    const char* const names[] = {
        "Status",     "Date and time", "Date text", "Name of the experiment",
        "Repeat No.", "Data points",   "SHA-256"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        *places[i] = summary.columnCount();
        summary.addColumn(names[i]);
    }
    c.firstFeature = summary.columnCount();
    return c;
}

}  // namespace

// The two limits are for outputs with bounded sheets and cells; 0 means no limit for either. Rows
// follow the order of index_, not the order in which reports were added.
SummaryTables SummaryBuilder::tables(std::size_t maxColumns, std::size_t maxCellCharacters) const {
    SummaryTables out;
    std::vector<const Entry*> entries;
    entries.reserve(index_.size());
    for (const auto& [key, at] : index_) entries.push_back(&entries_[at]);
    const FeatureLayout layout = featureLayout(entries);
    const bool network = !settings_.networkFile.empty();
    const bool folders = settings_.folders;

    DataTable& summary = out.summary;
    const HeaderColumns columns = addHeaderColumns(summary, folders, network);
    out.dateTimeColumn = columns.dateTime;
    out.nameColumns = folders ? 2 : 1;
    out.shaColumn = columns.sha;
    std::size_t sensorsShown = layout.sensors;
    const std::size_t fixedColumns = columns.firstFeature;
    if (maxColumns > fixedColumns && !layout.rowNames.empty()) {
        // Whole sensors only: with 12 fixed columns, 8 row names and a limit of 100, (100 - 12) /
        // 8 gives 11 sensors and 96 columns in use.
        sensorsShown = std::min(sensorsShown, (maxColumns - fixedColumns) / layout.rowNames.size());
    }
    // Tells the caller how many sensors the wide table lacks; the features table below still gets
    // a row for each sensor of a report.
    out.sensorsLeftOut = layout.sensors - sensorsShown;
    for (std::size_t s = 0; s < sensorsShown; ++s) {
        for (const std::string& row : layout.rowNames) {
            summary.addColumn(sensorColumnName(s) + " " + row);
        }
    }
    const std::size_t firstScore = columns.firstScore;

    DataTable& features = out.features;
    features.addColumn("File");
    if (folders) features.addColumn("Folder");
    features.addColumn("Sensor");
    // Is 2, or 3 with a Folder column; the Sensor column is the one just before it.
    const std::size_t firstLongFeature = features.columnCount();
    for (const std::string& row : layout.rowNames) features.addColumn(row);

    for (const Entry* entry : entries) {
        const Entry& e = *entry;
        const ReportSummary& r = e.report;
        DataRow row = summary.newRow();
        row.set(0, e.file);
        if (folders) row.set(columns.folder, e.folder);
        row.set(columns.status, e.status);
        // A header text as long as a cell holds, when cells are bounded.
        const auto fitted = [&](const std::string& text, const char* column) {
            // A text that had to be cut is also listed in out.cut with its file and column, so the
            // loss can be reported.
            if (maxCellCharacters == 0) return text;
            std::string kept = xlsx::cutToCharacters(text, maxCellCharacters);
            if (kept.size() != text.size()) out.cut.push_back(e.file + " (" + column + ")");
            return kept;
        };
        // A report that was not read keeps its row with the file, status and hash cells, but its
        // header cells stay unset.
        if (r.read) {
            // Either the parsed time or the raw text is filled in, never both, so the date column
            // holds nothing but ISO times.
            if (std::optional<std::string> when = reportDateTime(r.date, r.time)) {
                row.set(columns.dateTime, *when);
            } else if (!r.date.empty() || !r.time.empty()) {
                // The blank is put in only when both parts exist, so a lone date or time is shown
                // without a stray space.
                const std::string shown = fitted(
                    r.date.empty() || r.time.empty() ? r.date + r.time : r.date + " " + r.time,
                    "Date text");
                row.set(columns.dateText, shown);
                // Named in a warning: at most the first 80 characters.
                out.undated.push_back(e.file + ": \"" + xlsx::cutToCharacters(shown, 80) + "\"");
            }
            row.set(columns.name, fitted(r.experimentName, "Name of the experiment"));
            row.set(columns.repeat, fitted(r.repeatNo, "Repeat No."));
            row.set(columns.points, std::to_string(r.dataPoints));
        }
        row.set(columns.sha, r.sha256);
        if (r.results) {
            std::size_t column = columns.firstFeature;
            // Runs over the shared layout, not over this report's own size, so at() is also asked
            // for cells beyond a report with fewer sensors or rows.
            for (std::size_t s = 0; s < sensorsShown; ++s) {
                for (std::size_t f = 0; f < layout.rowNames.size(); ++f) {
                    row.set(column++, r.results->at(f, s));
                }
            }
            // Here the report's own sensor count is the limit, so a small report adds no blank
            // rows for sensors it does not have.
            for (std::size_t s = 0; s < r.results->sensors; ++s) {
                DataRow long_ = features.newRow();
                long_.set(0, e.file);
                if (folders) long_.set(1, e.folder);
                long_.set(firstLongFeature - 1, sensorColumnName(s));
                for (std::size_t f = 0; f < layout.rowNames.size(); ++f) {
                    long_.set(firstLongFeature + f, r.results->at(f, s));
                }
                features.addRow(long_);
            }
        }
        if (network && r.classified) {
            if (r.pScore) {
                const double p = *r.pScore;
                row.set(firstScore, roundTripText(p));
                // The N score is the complement of the P score: 0.75 gives 0.25. The verdict is
                // derived here from the score and the current threshold rather than stored with
                // the report.
                row.set(firstScore + 1, roundTripText(1.0 - p));
                row.set(firstScore + 2, verdictWord(verdictFor(p, settings_.verdictThreshold)));
                row.set(firstScore + 3, r.classifyWarning);
            } else {
                // Without a score the reason takes the place of the verdict, and both score cells
                // stay unset.
                row.set(firstScore + 2, "not classified: " + r.classifyError);
            }
        }
        summary.addRow(row);
    }
    fillSettings(out.settings);
    return out;
}

// These rows serve twice: as the settings table and, in saveSummary(), as the comments of the
// document, one "name: value" line each.
void SummaryBuilder::fillSettings(DataTable& settings) const {
    const bool network = !settings_.networkFile.empty();
    settings.addColumn("Setting");
    settings.addColumn("Value");
    addSetting(settings, "Threshold", numberText(settings_.threshold));
    addSetting(settings, "Stable count", std::to_string(settings_.stableCount));
    addSetting(settings, "Network file", settings_.networkFile);
    addSetting(settings, "Network SHA-256", settings_.networkSha256);
    // Left out without a network, since no verdict was then made that the number could explain.
    if (network) addSetting(settings, "Verdict threshold", numberText(settings_.verdictThreshold));
    addSetting(settings, "Program", settings_.program);
    // A time set by the caller is used as it stands, which keeps repeated output equal; otherwise
    // it is the moment tables() runs.
    addSetting(settings, "Written",
               settings_.written.empty() ? text::utcTimestamp() : settings_.written);
}

// Lists the files a summary must not overwrite. Identities are looked up at the time of the call
// and paths without one are left out, so the outputs of the run have to be written before this is
// called.
std::vector<io::ProtectedFile> runFiles(const std::vector<std::string>& reportPaths,
                                        const std::string& outputFolder) {
    std::vector<io::ProtectedFile> files;
    const auto add = [&](const std::string& path, const std::string& name, const char* role) {
        if (const std::optional<io::FileIdentity> id = io::identityOf(path)) {
            files.push_back({*id, name, role});
        }
    };
    for (const std::string& report : reportPaths) {
        const std::string name = reportFileName(report);
        add(report, name, "the report");
        // The paths are worked out for workbooks and CSV files alike, whichever the run wrote;
        // those that do not exist drop out in add.
        for (const std::string& out :
             {sensorValuesPath(outputFolder, name), resultsPath(outputFolder, name),
              sensorValuesCsvPath(outputFolder, name), resultsCsvPath(outputFolder, name)}) {
            add(out, reportFileName(out), "the file written by this run");
        }
    }
    return files;
}

void saveSummary(const SummaryTables& tables, const std::string& path, DiskSync sync,
                 const std::vector<io::ProtectedFile>& runFiles) {
    SaveOptions options;
    options.sync = sync;
    // Used together with protectedFiles, which names the files of this run that the summary may
    // not take the place of.
    options.replaceLinks = true;
    options.protectedFiles = runFiles;
    options.autoFilter = true;
    // The run waits for the summary alone: deflate it on every worker.
    options.chunkBytes = std::size_t{64} << 10;
    options.properties.title = "Summary";
    options.properties.subject = "Results";
    for (std::size_t r = 0; r < tables.settings.rowCount(); ++r) {
        // The line break goes before each line but the first, so the comments do not end in an
        // empty line.
        if (!options.properties.comments.empty()) options.properties.comments += '\n';
        options.properties.comments += std::string(tables.settings.cell(r, 0)) + ": " +
                                       std::string(tables.settings.cell(r, 1));
    }
    // Every sheet one page wide with its header row and the columns that name a report on each
    // page. The Summary sheet prints the reports, their verdicts and headers; its SHA-256 and
    // its sensors' columns (far too many for a page) do not: the Features sheet prints the
    // same numbers, a row per sensor.
    xlsx::PageSetup page = printLayout();
    page.footer = kSummaryFooter;
    xlsx::PageSetup summaryPage = page;
    summaryPage.repeatColumns = tables.nameColumns;
    // The position of the SHA-256 column serves as a count: at position 11, the columns 0 to 10
    // before it are printed.
    summaryPage.printColumns = tables.shaColumn;
    xlsx::PageSetup featuresPage = page;
    featuresPage.repeatColumns = tables.nameColumns + 1;  // and Sensor
    options.pageSetup = page;
    ExcelWrapper::SaveDataTables(
        {{&tables.summary, "Summary", {tables.dateTimeColumn}, summaryPage},
         {&tables.features, "Features", {}, featuresPage},
         {&tables.settings, "Settings"}},
        path, options);
}

std::string summaryFeaturesCsvPath(const std::string& summaryCsvPath) {
    std::string stem = summaryCsvPath;
    // The 4 is the length of ".csv", in either case of letters: "run.csv" gives
    // "run.features.csv". A name without that ending keeps all of its text before the suffix.
    if (summaryFormatOf(stem) == SummaryFormat::Csv) stem.resize(stem.size() - 4);
    return stem + ".features.csv";
}

void saveSummaryCsv(const SummaryTables& tables, const std::string& path, DiskSync sync,
                    const std::vector<io::ProtectedFile>& runFiles) {
    SaveOptions options;
    options.sync = sync;
    options.replaceLinks = true;
    options.protectedFiles = runFiles;
    // Written first, because the protection added below needs the identity of a summary that
    // already exists on disk.
    SaveCsv(tables.summary, path, options);
    // The features file never replaces the summary just written (a link between the names).
    if (const std::optional<io::FileIdentity> id = io::entryIdentityOf(path)) {
        options.protectedFiles.push_back({*id, reportFileName(path), "the summary"});
    }
    SaveCsv(tables.features, summaryFeaturesCsvPath(path), options);
}

std::optional<SummaryFormat> summaryFormatOf(const std::string& name) {
    const auto endsWith = [&](std::string_view suffix) {
        // The name has to be longer than the suffix, so a bare ".csv" has no format; this also
        // keeps the index below from going under zero.
        if (name.size() <= suffix.size()) return false;
        for (std::size_t i = 0; i < suffix.size(); ++i) {
            const char c = name[name.size() - suffix.size() + i];
            // Lower-cases ASCII letters only and by hand, so the result does not depend on the
            // locale.
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower != suffix[i]) return false;
        }
        return true;
    };
    if (endsWith(".xlsx")) return SummaryFormat::Xlsx;
    if (endsWith(".csv")) return SummaryFormat::Csv;
    return std::nullopt;
}

void saveSummaryAs(const SummaryTables& tables, const std::string& path, DiskSync sync,
                   const std::vector<io::ProtectedFile>& runFiles) {
    // The name is judged before anything is written, so a wrong extension leaves no file behind.
    const std::optional<SummaryFormat> format = summaryFormatOf(path);
    if (!format) {
        throw ExportError(path, "a summary is written as .xlsx or .csv; the name says neither");
    }
    if (*format == SummaryFormat::Csv) {
        saveSummaryCsv(tables, path, sync, runFiles);
    } else {
        saveSummary(tables, path, sync, runFiles);
    }
}

}  // namespace orvane

namespace orvane {

namespace {

using Json = nlohmann::json;

// readIndex() compares this object as a whole, so any setting added here makes earlier indexes
// invalid. The network counts by its hash, not its path, so a copy of the same network elsewhere
// still matches.
Json settingsJson(const SummarySettings& s) {
    return Json{{"threshold", numberText(s.threshold)},
                {"stable_count", s.stableCount},
                {"network_sha256", s.networkSha256},
                {"verdict_threshold", s.networkFile.empty() ? "" : numberText(s.verdictThreshold)}};
}

std::string joinedCells(const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += '\t';
        text += cells[i];
    }
    return text;
}

std::vector<std::string> splitCells(const std::string& text) {
    std::vector<std::string> cells;
    // An empty text means no cells at all, not one empty cell.
    if (text.empty()) return cells;
    std::size_t from = 0;
    for (std::size_t tab = text.find('\t'); tab != std::string::npos;
         from = tab + 1, tab = text.find('\t', from)) {
        cells.push_back(text.substr(from, tab - from));
    }
    // The rest after the last tab is a cell even when empty: "a", tab, tab, "b" gives "a", "" and
    // "b", and a trailing tab gives an empty last cell.
    cells.push_back(text.substr(from));
    return cells;
}

// Must stay in step with reportOf(), which reads the same keys. The folder and file name are added
// by indexText(), as they belong to the entry and not to the report.
Json reportJson(const ReportSummary& r) {
    Json j{{"sha256", r.sha256},
           {"stamp", r.stamp},
           {"date", r.date},
           {"time", r.time},
           {"experiment_name", r.experimentName},
           {"repeat_no", r.repeatNo},
           {"data_points", r.dataPoints},
           {"classified", r.classified},
           {"classify_error", r.classifyError}};
    // The P score as its exact number text, which a double survives.
    if (r.pScore) {
        char buf[64];
        // The shortest text of a double takes at most 24 characters, so the buffer always suffices
        // and only the end pointer is needed.
        const auto end = std::to_chars(buf, buf + sizeof buf, *r.pScore).ptr;
        j["p_score"] = std::string(buf, end);
    } else {
        j["p_score"] = nullptr;
    }
    if (r.results) {
        // The cells as one text each, tab-separated: number texts and row names hold no tab,
        // and a few long strings read and write many times faster than thousands of short ones.
        j["results"] = Json{{"row_names", joinedCells(r.results->rowNames)},
                            {"sensors", r.results->sensors},
                            {"values", joinedCells(r.results->values)}};
    }
    return j;
}

// at() throws on a missing key and get() on a wrong type; readIndex() catches both and drops the
// whole index. Only "stamp" may be missing, and is then empty.
ReportSummary reportOf(const Json& j) {
    ReportSummary r;
    r.read = true;
    r.sha256 = j.at("sha256").get<std::string>();
    r.stamp = j.value("stamp", std::string());
    r.date = j.at("date").get<std::string>();
    r.time = j.at("time").get<std::string>();
    r.experimentName = j.at("experiment_name").get<std::string>();
    r.repeatNo = j.at("repeat_no").get<std::string>();
    r.dataPoints = j.at("data_points").get<std::size_t>();
    r.classified = j.at("classified").get<bool>();
    r.classifyError = j.at("classify_error").get<std::string>();
    if (!j.at("p_score").is_null()) {
        const std::string text = j.at("p_score").get<std::string>();
        double p = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), p);
        // The number has to take up the whole text, so "0.5x" is refused rather than read as 0.5.
        if (ec != std::errc() || end != text.data() + text.size()) {
            throw std::invalid_argument("p_score");
        }
        r.pScore = p;
    }
    if (j.contains("results")) {
        ResultsCells cells;
        const Json& t = j.at("results");
        cells.rowNames = splitCells(t.at("row_names").get<std::string>());
        cells.sensors = t.at("sensors").get<std::size_t>();
        cells.values = splitCells(t.at("values").get<std::string>());
        // Cells are found by row and sensor, so the counts must agree: 3 row names and 8 sensors
        // need 24 values. Otherwise a lookup would hit the wrong cell or run past the end.
        if (cells.values.size() != cells.rowNames.size() * cells.sensors) {
            throw std::invalid_argument("results");
        }
        r.results = std::move(cells);
    }
    return r;
}

}  // namespace

std::string summaryIndexPath(const std::string& summaryPath) { return summaryPath + ".index.json"; }

std::string SummaryBuilder::indexText() const {
    Json reports = Json::array();
    for (const auto& [key, at] : index_) {
        const Entry& e = entries_[at];
        // Only what a later run may leave alone: reports converted from their bytes as now.
        if (e.status != "converted" || !e.report.read || e.report.sha256.empty()) continue;
        Json j = reportJson(e.report);
        j["folder"] = e.folder;
        j["file"] = e.file;
        reports.push_back(std::move(j));
    }
    const Json index{{"version", 2}, {"settings", settingsJson(settings_)}, {"reports", reports}};
    // Report texts may hold bytes that are not valid UTF-8; with the replace handler they become
    // replacement characters, where the default would throw. The result is a single line.
    return index.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// All or nothing: it returns true with every report loaded, or false with none, and text that is
// no JSON counts as an ordinary false. Settings are compared with those of this builder, so an
// index made under another threshold is not used.
bool SummaryBuilder::readIndex(const std::string& text) {
    earlier_.clear();
    try {
        const Json index = Json::parse(text);
        // The version is tested first, so the settings of another layout are not even looked at.
        if (index.at("version") != 2 || index.at("settings") != settingsJson(settings_)) {
            return false;
        }
        for (const Json& j : index.at("reports")) {
            earlier_[{j.at("folder").get<std::string>(), j.at("file").get<std::string>()}] =
                reportOf(j);
        }
        return true;
    } catch (const std::exception&) {
        // A faulty entry may come after good ones, so those already stored are removed again.
        earlier_.clear();
        return false;
    }
}

// Finds a report by name alone and leaves it to the caller to judge whether it still fits the
// file. The pointer leads into earlier_ and is good until readIndex() is called again.
const ReportSummary* SummaryBuilder::indexed(const std::string& folder,
                                             const std::string& fileName) const {
    const auto found = earlier_.find({folder, fileName});
    return found == earlier_.end() ? nullptr : &found->second;
}

std::optional<ReportSummary> SummaryBuilder::indexed(const std::string& folder,
                                                     const std::string& fileName,
                                                     const std::string& sha256) const {
    const auto found = earlier_.find({folder, fileName});
    // The hash has to match as well, so a report whose bytes changed since the index was written
    // is treated as unknown. The result is a copy and does not depend on earlier_ afterwards.
    if (found == earlier_.end() || found->second.sha256 != sha256) return std::nullopt;
    return found->second;
}

}  // namespace orvane
