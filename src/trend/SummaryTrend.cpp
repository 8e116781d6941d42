/*
 * Reads a summary of runs from a workbook or CSV file and computes a control chart for one of its
 * columns. Both formats are first brought into one grid of text cells, from which readSummary
 * takes the header, the runs and their times. computeTrend then turns the runs with a number in
 * the chosen column into points, sorts them by time when every point has one, selects the
 * reference points, and applies the limits and run rules. The reference can be taken from a
 * network's model card. The last functions present a finished trend as a table or as lines of
 * text. Failures found here are thrown as TrendError.
 */
#include "trend/SummaryTrend.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

#include "io/BoundedRead.h"
#include "nn/ModelCard.h"
#include "table/NumberText.h"
#include "trend/DateTimeText.h"
#include "xlsx/WorkbookReader.h"

namespace orvane::trend {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, hence the cast for
               // bytes above 0x7F.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && sameIgnoringCase(s.substr(s.size() - end.size()), end);
}

std::string baseName(std::string_view path) {
    // Both separators count, whatever the platform, so "lot/a.txt" and "lot\a.txt" both give
    // "a.txt".
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<double> numberOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars refuses a leading plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "12 x" gives nothing. "inf" and "nan" do read, so callers
    // must test for finite values themselves.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A table of text cells with a kind per cell: whether the cell held a number (a workbook's
// number cell; every CSV field counts as text).
struct Grid {
    // Both members have the same shape, and the code that fills them must add to both in step;
    // numericAt looks up the same row and column as cellOf.
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<bool>> numeric;
};

Grid workbookGrid(const std::string& path) {
    const xlsx::WorkbookReader reader(path);
    const auto& names = reader.sheetNames();
    // A sheet named exactly "Summary" is preferred; otherwise the first sheet is read.
    const bool hasSummary = std::find(names.begin(), names.end(), "Summary") != names.end();
    const xlsx::ReadSheet sheet = reader.sheet(hasSummary ? "Summary" : names.front());
    Grid grid;
    for (const auto& row : sheet.rows) {
        auto& texts = grid.cells.emplace_back();
        auto& kinds = grid.numeric.emplace_back();
        for (const auto& cell : row) {
            texts.push_back(cell.text);
            kinds.push_back(cell.kind == xlsx::ReadCell::Kind::Number);
        }
    }
    return grid;
}

// RFC 4180: fields between double quotes may hold commas, quotes (doubled) and line ends.
Grid csvGrid(const std::string& path) {
    io::BoundedText file = io::readBounded(path, io::kMaxReadBackCsvBytes, "a summary");
    if (!file.text) throw TrendError("'" + path + "' cannot be opened: " + file.error);
    const std::string text = std::move(*file.text);
    Grid grid;
    std::vector<std::string> row;
    std::string field;
    // `any` records that the current row has had a character outside quotes, the opening quote
    // included. It tells a last line without a line end from the nothing that follows a final line
    // end.
    bool quoted = false, any = false;
    // Skips a UTF-8 byte-order mark, which would otherwise become part of the first column's name
    // and keep it from being found.
    std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const auto endRow = [&] {
        row.push_back(std::move(field));
        field.clear();
        // The row's size is needed here, so this must come before the row is moved away.
        grid.numeric.emplace_back(row.size(), false);
        grid.cells.push_back(std::move(row));
        row.clear();
        any = false;
    };
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote must be tested before a closing one: "a ""b""" between its outer
            // quotes reads as a "b". Commas and line ends inside quotes reach the last branch and
            // are kept.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        any = true;
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            // A blank line becomes a row with one empty field, which readSummary skips later.
            endRow();
        } else if (c != '\r') {
            // A carriage return outside quotes is dropped, so CRLF and LF files read alike.
            field += c;
        }
    }
    // Ends a last row that has no line end; after a final line end the three tests are false and
    // no empty row is added.
    if (any || !row.empty() || !field.empty()) endRow();
    return grid;
}

std::optional<std::size_t> findColumn(const std::vector<std::string>& columns,
                                      std::initializer_list<std::string_view> names) {
    // The order of the names comes before the order of the columns: the first name in the list
    // that has a column wins.
    for (const std::string_view name : names) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (sameIgnoringCase(columns[i], name)) return i;
        }
    }
    return std::nullopt;
}

const std::string& cellOf(const Grid& g, std::size_t row, std::size_t column) {
    // Static, so that the returned reference stays valid. Rows may be shorter than the header, and
    // their absent cells read as empty.
    static const std::string empty;
    const auto& r = g.cells[row];
    return column < r.size() ? r[column] : empty;
}

bool numericAt(const Grid& g, std::size_t row, std::size_t column) {
    const auto& r = g.numeric[row];
    return column < r.size() && r[column];
}

}  // namespace

std::vector<std::string> SummaryTable::valueColumns() const {
    std::vector<std::string> out;
    for (const std::string& name : columns) {
        // rfind with position 0 tests only the start of the name. Unlike the lookup by name, this
        // match is case-sensitive.
        if (name.rfind("Sensor-", 0) == 0 || name == "P score" || name == "N score") {
            out.push_back(name);
        }
    }
    return out;
}

std::size_t SummaryTable::column(const std::string& name) const {
    // An exact match is tried over all columns before case is ignored, so columns that differ only
    // in case can both be reached.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name) return i;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (sameIgnoringCase(columns[i], name)) return i;
    std::string message = "the summary has no column \"" + name + "\"";
    // The message names the sensors as a range from first to last and the scores one by one.
    std::vector<std::string> sensors, scores;
    for (const std::string& c : valueColumns())
        (c.rfind("Sensor-", 0) == 0 ? sensors : scores).push_back(c);
    std::vector<std::string> parts;
    if (!sensors.empty()) {
        parts.push_back("\"" + sensors.front() + "\"" +
                        (sensors.size() > 1 ? " to \"" + sensors.back() + "\"" : ""));
    }
    for (const std::string& c : scores) parts.push_back("\"" + c + "\"");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Three parts read: "Sensor-1" to "Sensor-9", "P score" and "N score". With no parts, the
        // message ends after the unknown name.
        message += i == 0                  ? "; its columns for a trend are "
                   : i + 1 == parts.size() ? " and "
                                           : ", ";
        message += parts[i];
    }
    throw TrendError(message);
}

SummaryTable readSummary(const std::string& path) {
    Grid grid;
    try {
        // The extension alone decides, in any case of letters: everything but .csv is opened as a
        // workbook.
        grid = endsWith(path, ".csv") ? csvGrid(path) : workbookGrid(path);
    } catch (const xlsx::ReadError& e) {
        throw TrendError(e.what());
    }
    if (grid.cells.empty() || grid.cells.front().empty()) {
        throw TrendError("'" + path + "' holds no summary: it has no header row");
    }
    SummaryTable table;
    // The first row is taken as the header, and the column indexes found here apply to all rows
    // below it.
    table.columns = grid.cells.front();
    const auto file = findColumn(table.columns, {"File"});
    // "File" is the one required column; the fields of any other absent column keep their
    // defaults.
    if (!file) throw TrendError("'" + path + "' holds no summary: it has no column \"File\"");
    const auto folder = findColumn(table.columns, {"Folder"});
    const auto sha = findColumn(table.columns, {"SHA-256"});
    const auto verdict = findColumn(table.columns, {"Verdict"});
    const auto dateTime =
        findColumn(table.columns, {"Date-time", "Date and time", "Date/time", "DateTime"});
    const auto dateText = findColumn(table.columns, {"Date text"});
    const auto date = findColumn(table.columns, {"Date"});
    const auto time = findColumn(table.columns, {"Time"});

    for (std::size_t r = 1; r < grid.cells.size(); ++r) {
        // Also true for a row without cells, so blank lines do not become runs.
        if (std::all_of(grid.cells[r].begin(), grid.cells[r].end(),
                        [](const std::string& c) { return c.empty(); })) {
            continue;
        }
        SummaryRun run;
        run.file = cellOf(grid, r, *file);
        // A run of a subfolder is named with its folder, as the report is found.
        if (folder && !cellOf(grid, r, *folder).empty()) {
            run.file = cellOf(grid, r, *folder) + "/" + run.file;
        }
        if (sha) run.sha256 = cellOf(grid, r, *sha);
        if (verdict) run.verdict = cellOf(grid, r, *verdict);
        // The sources are tried by rank, and the first that is filled decides for this run: when a
        // date-time cell cannot be read, its text is kept and the other date columns are not
        // consulted.
        if (dateTime && !cellOf(grid, r, *dateTime).empty()) {
            const std::string& cell = cellOf(grid, r, *dateTime);
            // A spreadsheet date is a number cell; a CSV holds the date as text, or as the
            // serial number when a program wrote it so.
            if (!numericAt(grid, r, *dateTime)) run.seconds = dateTimeText(cell);
            if (!run.seconds) {
                // The text "45471.5" fails as a date because its first part has more than four
                // digits; as a serial it gives 2024-06-28T12:00:00.
                if (const auto serial = numberOf(cell)) run.seconds = serialDateTime(*serial);
            }
            if (!run.seconds) run.dateText = cell;
        } else if (dateText && !cellOf(grid, r, *dateText).empty()) {
            run.dateText = cellOf(grid, r, *dateText);
            // The text is kept even when it reads, unlike in the other two branches.
            run.seconds = dateTimeText(run.dateText);
        } else if (date && time) {
            run.seconds = reportDateTime(cellOf(grid, r, *date), cellOf(grid, r, *time));
            if (!run.seconds) {
                run.dateText = cellOf(grid, r, *date) + " " + cellOf(grid, r, *time);
                // Two empty cells join to a single space, which stands for no date.
                if (run.dateText == " ") run.dateText.clear();
            }
        }
        run.values.reserve(table.columns.size());
        // Each run gets exactly one value per header column: short rows are filled with empty
        // texts and surplus cells dropped. computeTrend relies on this when it indexes values by
        // column.
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            run.values.push_back(cellOf(grid, r, c));
        }
        table.runs.push_back(std::move(run));
    }
    return table;
}

TrendReference networkReference(const std::string& weightsPath) {
    const ModelCardLoad load = loadModelCard(weightsPath);
    if (!load.card) {
        // The loader's reason, with what it means here instead of what it means to classify.
        std::string why = load.warning;
        // Cuts the warning from its last ": the sensors" onwards; a warning without that phrase is
        // used whole.
        if (const std::size_t cut = why.rfind(": the sensors"); cut != std::string::npos) {
            why.resize(cut);
        }
        throw TrendError(why + ": the network's Positive training reports are not known");
    }
    TrendReference reference;
    reference.kind = TrendReference::Kind::Files;
    for (const TrainingFileEntry& f : load.card->training_files) {
        // Only files marked positive form the reference. Name and hash are both taken, since
        // computeTrend accepts a match on either.
        if (!f.positive) continue;
        reference.files.push_back(f.name);
        reference.sha256s.push_back(f.sha256);
    }
    if (reference.files.empty()) {
        throw TrendError("the model card of '" + weightsPath + "' names no Positive report");
    }
    reference.description = "the network's Positive training reports";
    return reference;
}

std::size_t Trend::flagged() const {
    // Counts points, not broken rules: a point with two bits set counts once.
    return static_cast<std::size_t>(std::count_if(
        points.begin(), points.end(), [](const TrendPoint& p) { return p.flags != 0; }));
}

Trend computeTrend(const SummaryTable& summary, const std::string& column,
                   const TrendReference& reference) {
    Trend trend;
    // Throws when there is no such column, before any run is looked at.
    const std::size_t c = summary.column(column);
    // Keeps the summary's own spelling, as the caller's may differ in case.
    trend.column = summary.columns[c];
    for (std::size_t r = 0; r < summary.runs.size(); ++r) {
        const SummaryRun& run = summary.runs[r];
        const auto value = numberOf(run.values[c]);
        // Empty cells, other text and non-finite numbers are counted and left out, so each point
        // has a finite value for the limits and rules.
        if (!value || !std::isfinite(*value)) {
            ++trend.withoutValue;
            continue;
        }
        TrendPoint p;
        // The index into summary.runs stays with the point through the sort; the reference
        // selection below needs it to find the run again.
        p.run = r;
        p.file = run.file;
        p.seconds = run.seconds;
        p.dateTime = run.seconds ? isoDateTime(*run.seconds) : run.dateText;
        p.value = *value;
        p.valueText = run.values[c];
        p.verdict = run.verdict;
        // One point without a time keeps the whole trend in the order of the summary. This also
        // means that the sort below never dereferences an empty time. Runs already skipped for
        // lack of a value have no say.
        if (!run.seconds) trend.timeOrdered = false;
        trend.points.push_back(std::move(p));
    }
    if (trend.timeOrdered) {
        // Stable, so runs with equal times keep the order of the summary; the run rules depend on
        // the order of the points.
        std::stable_sort(
            trend.points.begin(), trend.points.end(),
            [](const TrendPoint& a, const TrendPoint& b) { return *a.seconds < *b.seconds; });
    }

    std::vector<double> referenceValues;
    std::set<std::string> files, hashes(reference.sha256s.begin(), reference.sha256s.end());
    // Folders are dropped on both sides, so a report matches by name wherever it was kept.
    for (const std::string& f : reference.files) files.insert(baseName(f));
    for (TrendPoint& p : trend.points) {
        switch (reference.kind) {
            case TrendReference::Kind::All:
                p.reference = true;
                break;
            case TrendReference::Kind::First:
                // The list grows as points are accepted, so its size is the number taken so far:
                // with first = 20, points 0 to 19 are taken. As the sort is done, these are the
                // earliest runs when times are known.
                p.reference = referenceValues.size() < reference.first;
                break;
            case TrendReference::Kind::Runs:
                // Compares indexes in the summary, not positions in the sorted trend.
                p.reference = std::find(reference.runs.begin(), reference.runs.end(), p.run) !=
                              reference.runs.end();
                break;
            case TrendReference::Kind::Files: {
                const std::string& sha = summary.runs[p.run].sha256;
                // The hash finds a report that has been renamed. An empty hash is left out, as it
                // would otherwise match any empty entry in the reference.
                p.reference =
                    files.count(baseName(p.file)) > 0 || (!sha.empty() && hashes.count(sha) > 0);
                break;
            }
        }
        if (p.reference) referenceValues.push_back(p.value);
    }
    const auto limits = controlLimits(referenceValues);
    // All values here are finite, so the limits are absent only when fewer than two points were
    // selected.
    if (!limits) {
        const std::string what =
            reference.description.empty() ? std::string("the reference") : reference.description;
        if (referenceValues.empty() && reference.kind == TrendReference::Kind::Files &&
            !reference.files.empty()) {
            // Most often the training reports were never converted with this lot.
            std::string names;
            // Names at most three files; a longer list ends in ", ...".
            for (std::size_t i = 0; i < reference.files.size() && i < 3; ++i) {
                names += (i == 0 ? "" : ", ") + baseName(reference.files[i]);
            }
            if (reference.files.size() > 3) names += ", ...";
            throw TrendError("none of " + what + " (" + names + ") is in the summary with a " +
                             "value in \"" + trend.column +
                             "\"; convert them with the lot to use them as the reference");
        }
        // Only 0 or 1 can appear here, hence the choice between "run" and "runs".
        throw TrendError(what + " holds " + std::to_string(referenceValues.size()) + " run" +
                         (referenceValues.size() == 1 ? "" : "s") + " with a value in \"" +
                         trend.column + "\"; control limits need at least 2");
    }
    trend.limits = *limits;
    std::vector<double> values;
    values.reserve(trend.points.size());
    for (const TrendPoint& p : trend.points) values.push_back(p.value);
    // The rules go over all points, those of the reference included, and return one entry per
    // point in the same order, so flags[i] belongs to points[i].
    const std::vector<unsigned> flags = runRules(values, trend.limits);
    for (std::size_t i = 0; i < flags.size(); ++i) trend.points[i].flags = flags[i];
    return trend;
}

DataTable trendTable(const Trend& trend) {
    DataTable table("Trend");
    // The order of these names must agree with the column numbers used in row.set below.
    for (const char* name :
         {"File", "Date-time", "Value", "Centre", "Lower limit", "Upper limit", "Flag"}) {
        table.addColumn(name);
    }
    // The limits are the same for the whole trend, so they are formatted once and repeated in each
    // row.
    const std::string centre = numberText(trend.limits.centre);
    const std::string lower = numberText(trend.limits.lower);
    const std::string upper = numberText(trend.limits.upper);
    for (const TrendPoint& p : trend.points) {
        DataRow row = table.newRow();
        row.set(0, p.file);
        row.set(1, p.dateTime);
        row.set(2, numberText(p.value));
        row.set(3, centre);
        row.set(4, lower);
        row.set(5, upper);
        row.set(6, flagText(p.flags));
        table.addRow(row);
    }
    return table;
}

std::vector<std::string> trendSummaryLines(const Trend& trend) {
    const ControlLimits& l = trend.limits;
    std::vector<std::string> lines;
    lines.push_back("Centre " + numberText(l.centre) + ", limits " + numberText(l.lower) + " to " +
                    numberText(l.upper) + " (sigma " + numberText(l.sigma) + ") from " +
                    std::to_string(l.count) + " reference run" + (l.count == 1 ? "" : "s"));
    for (const RunRule rule : kAllRules) {
        // A point that breaks two rules is counted under both, so these counts can add up to more
        // than Trend::flagged.
        const auto n = std::count_if(trend.points.begin(), trend.points.end(),
                                     [rule](const TrendPoint& p) { return (p.flags & rule) != 0; });
        // Rules that no point breaks get no line; a trend without flags gives the limits line
        // alone.
        if (n == 0) continue;
        lines.push_back(std::string(ruleName(rule)) + ": " + std::to_string(n) + " point" +
                        (n == 1 ? "" : "s"));
    }
    return lines;
}

}  // namespace orvane::trend
