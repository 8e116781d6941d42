#include "BatchJob.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "DiagnosticsCapture.h"
#include "Provenance.h"
#include "analysis/ReadingText.h"
#include "analysis/ResultsTable.h"
#include "analysis/SensorValues.h"
#include "export/CsvFile.h"
#include "export/ExcelWrapper.h"
#include "io/AtomicFile.h"
#include "io/ErrnoText.h"
#include "io/SaveFailure.h"
#include "nn/Training.h"
#include "report/measurements.h"
#include "run/OrderedPipeline.h"
#include "run/WorkerPool.h"
#include "table/DataTable.h"
#include "text/CountedWords.h"
#include "xlsx/XmlText.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSheetName = "Table";

bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix.data(), suffix.size()) == 0;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool endsWithIgnoringCase(const std::string& s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = s[s.size() - suffix.size() + i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != suffix[i]) return false;
    }
    return true;
}

// Why a directory entry named like a report is not one, or nothing when it is a report.
std::optional<std::string> notAReport(const fs::directory_entry& entry) {
    std::error_code ec;
    const fs::file_status link = entry.symlink_status(ec);
    if (ec) return "skipped: " + io::errorText(ec);
    const fs::file_status target = entry.status(ec);
    if (fs::is_symlink(link) && ec) {
        if (ec == std::errc::too_many_symbolic_link_levels) {
            return std::string("skipped: a symbolic link that loops");
        }
        if (ec == std::errc::no_such_file_or_directory) {
            return std::string("skipped: a symbolic link to nothing");
        }
        return "skipped: a symbolic link that cannot be followed (" + io::errorText(ec) + ")";
    }
    if (ec) return "skipped: " + io::errorText(ec);
    if (fs::is_regular_file(target)) return std::nullopt;
    if (fs::is_directory(target)) return std::string("skipped: a folder");
    return std::string("skipped: not a regular file (a pipe, socket or device)");
}

// Room for the descriptors of one conversion: the report, the new workbook and what the workbook
// library keeps open while it writes, with some to spare.
constexpr unsigned kDescriptorsPerWorker = 6;
constexpr unsigned kDescriptorsKept = 8;  // standard streams, libraries, the calling thread

unsigned openDescriptors() {
    std::error_code ec;
    unsigned n = 0;
    for (fs::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec))
        ++n;
    return ec ? 3 : n;
}

// How many workers the limit of open files allows, at least one.
unsigned workersForOpenFileLimit(unsigned wanted) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
    const std::size_t open = openDescriptors();
    const std::size_t max = static_cast<std::size_t>(limit.rlim_cur);
    const std::size_t spare = max > open + kDescriptorsKept ? max - open - kDescriptorsKept : 0;
    return static_cast<unsigned>(std::clamp<std::size_t>(spare / kDescriptorsPerWorker, 1, wanted));
}

class Stopwatch {
  public:
    double lap() {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return seconds;
    }

  private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

std::size_t cellCount(const DataTable& t) { return (t.rowCount() + 1) * t.columnCount(); }

// The sensor-values sheet of a record, made row by row as it is written. With the sizes of the
// record's table as read, the sheet needs no pass to measure its cells.
class RecordSensorRows : public SheetRows {
  public:
    RecordSensorRows(const measurements_t& record, std::size_t sensors, RegionalFormat format,
                     const std::optional<TableTextSizes>& read = std::nullopt)
        : record_(record), sensors_(sensors), format_(std::move(format)) {
        if (read) sizes_ = sensorRowSizes(*read, record.tbl_rows.size(), sensors, format_);
    }
    std::optional<RowTextSizes> textSizes() const override { return sizes_; }
    std::size_t columnCount() const override { return sensors_ + 2; }
    std::string columnName(std::size_t column) const override {
        if (column == 0) return "ID";
        if (column == sensors_ + 1) return "Humidity";
        return sensorColumnName(column - 1);
    }
    std::size_t rowCount() const override { return record_.tbl_rows.size(); }
    const RegionalFormat& numberFormat() const override { return format_; }
    void forEachRow(const Visit& visit) const override {
        forEachSensorValueRow(record_, sensors_, format_, visit);
    }
    bool forEachRowIn(std::size_t first, std::size_t last, const Visit& visit) const override {
        forEachSensorValueRowIn(record_, first, last, sensors_, format_, visit);
        return true;
    }
    // The cells of forEachSensorValueRowIn written straight from the record: a reading whose
    // text is a plain decimal is written into the sheet in place, with no text made first.
    bool writeRowsIn(std::size_t first, std::size_t last, xlsx::CellWriter& out) const override {
        std::string text;  // the cells off that path
        std::array<char, 16> id{};
        last = std::min(last, record_.tbl_rows.size());
        for (std::size_t r = first; r < last; ++r) {
            const measurements_t::tbl_row_t& point = record_.tbl_rows[r];
            out.beginRow();
            const char* idEnd = std::to_chars(id.data(), id.data() + id.size(), point.id).ptr;
            writeSheetCell(out,
                           std::string_view(id.data(), static_cast<std::size_t>(idEnd - id.data())),
                           format_);
            const std::size_t shown = std::min(point.readings.size(), sensors_);
            for (std::size_t s = 0; s < shown; ++s) {
                const double value = point.readings[s];
                if (!out.numberTextWith(kPlainReadingRoom, [value](char* at) {
                        return writePlainReadingText(at, value);
                    })) {
                    text.clear();
                    appendReadingText(text, value);
                    writeSheetCell(out, text, format_);
                }
            }
            if (shown < sensors_) out.skipCells(sensors_ - shown);
            text.clear();
            appendHumidityText(text, point.humidity, format_);
            writeSheetCell(out, text, format_);
        }
        return true;
    }

  private:
    const measurements_t& record_;
    std::size_t sensors_;
    RegionalFormat format_;
    std::optional<RowTextSizes> sizes_;
};

}  // namespace

// The humidity's texts are its number texts with the format's separator for "." and sign for
// "-"; the characters of such a text add up from its pieces (ASCII digits around every symbol).
std::optional<RowTextSizes> sensorRowSizes(const TableTextSizes& read, std::size_t rows,
                                           std::size_t sensors, const RegionalFormat& format) {
    if (read.rows != rows || read.readings.size() != sensors) return std::nullopt;
    RowTextSizes sizes;
    sizes.cells = static_cast<std::uint64_t>(rows) * (sensors + 2);
    sizes.widest.push_back(read.ids.widest);
    sizes.bytes += read.ids.bytes;
    for (const TableTextSizes::Texts& texts : read.readings) {
        sizes.widest.push_back(texts.widest);
        sizes.bytes += texts.bytes;
    }
    std::size_t humidity = 0;
    const auto symbol = [&](std::uint64_t count, const std::string& text) {
        if (count == 0) return;
        humidity = std::max(humidity, xlsx::characterCount(text));
        sizes.bytes += count * text.size();
    };
    symbol(read.humidityNaN, format.nanSymbol);
    symbol(read.humidityInfinity, format.positiveInfinitySymbol);
    symbol(read.humidityMinusInfinity, format.negativeInfinitySymbol);
    const std::size_t separator = xlsx::characterCount(format.decimalSeparator);
    const std::size_t sign = xlsx::characterCount(format.negativeSign);
    for (std::size_t dots = 0; dots < 2; ++dots) {
        for (std::size_t minuses = 0; minuses < 3; ++minuses) {
            const TableTextSizes::Texts& texts = read.humidity[dots * 3 + minuses];
            if (texts.count == 0) continue;
            const std::size_t digits = texts.widest - dots - minuses;
            humidity = std::max(humidity, digits + dots * separator + minuses * sign);
            sizes.bytes += texts.bytes - texts.count * (dots + minuses) +
                           texts.count * (dots * format.decimalSeparator.size() +
                                          minuses * format.negativeSign.size());
        }
    }
    sizes.widest.push_back(humidity);
    return sizes;
}

ResultsCells ResultsCells::of(const DataTable& results) {
    ResultsCells cells;
    cells.sensors = results.columnCount() > 0 ? results.columnCount() - 1 : 0;
    cells.rowNames.reserve(results.rowCount());
    cells.values.reserve(results.rowCount() * cells.sensors);
    for (std::size_t r = 0; r < results.rowCount(); ++r) {
        const std::size_t width = results.rowWidth(r);
        cells.rowNames.emplace_back(width > 0 ? results.cell(r, 0) : std::string_view());
        for (std::size_t s = 0; s < cells.sensors; ++s) {
            cells.values.emplace_back(s + 1 < width ? results.cell(r, s + 1) : std::string_view());
        }
    }
    return cells;
}

std::string_view ResultsCells::at(std::size_t r, std::size_t s) const {
    if (r >= rowNames.size() || s >= sensors) return {};
    return values[r * sensors + s];
}

ConvertTimes& ConvertTimes::operator+=(const ConvertTimes& o) {
    read += o.read;
    sensorTable += o.sensorTable;
    sensorWrite += o.sensorWrite;
    results += o.results;
    resultsWrite += o.resultsWrite;
    return *this;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) {
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::vector<std::string> listReportFiles(const std::string& folder) {
    std::vector<std::string> skipped;
    return listReportFiles(folder, skipped);
}

std::vector<std::string> listReportFiles(const std::string& folder,
                                         std::vector<std::string>& skipped) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        throw BatchError("Cannot list the folder \"" + folder + "\": " + io::errorText(ec));
    }
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> notes;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!endsWith(name, ".txt")) {
            if (endsWithIgnoringCase(name, ".txt")) {
                notes.emplace_back(name,
                                   "skipped: only names ending in \".txt\" (lower case) are "
                                   "reports");
            }
            continue;
        }
        if (std::optional<std::string> why = notAReport(*it)) {
            notes.emplace_back(name, std::move(*why));
        } else {
            names.push_back(name);
        }
    }
    if (ec) throw BatchError("Cannot list the folder \"" + folder + "\": " + io::errorText(ec));
    std::sort(names.begin(), names.end());
    std::sort(notes.begin(), notes.end());
    for (const auto& [name, why] : notes) skipped.push_back(printable(name) + ": " + why);
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) paths.push_back(joinPath(folder, name));
    return paths;
}

std::string reportFileName(const std::string& reportPath) {
    return fs::path(reportPath).filename().string();
}

std::string sensorValuesPath(const std::string& outputFolder, const std::string& name) {
    return joinPath(outputFolder, name + ".xlsx");
}

std::string resultsPath(const std::string& outputFolder, const std::string& name) {
    return joinPath(outputFolder, name + ".report.xlsx");
}

std::string sensorValuesCsvPath(const std::string& outputFolder, const std::string& name) {
    return joinPath(outputFolder, name + ".csv");
}

std::string resultsCsvPath(const std::string& outputFolder, const std::string& name) {
    return joinPath(outputFolder, name + ".report.csv");
}

std::string fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    // The change time moves with every write and cannot be set back by a program, unlike the
    // modification time.
    return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
           std::to_string(st.st_ctim.tv_nsec) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_dev);
}

std::string convertedLine(const std::string& name, const std::string& extension) {
    return "Report: " + printable(name) + extension + " converted";
}

std::string doneLine(const std::string& name, const std::string& extension) {
    return "Process: " + printable(name) + ".report" + extension + " done";
}

namespace {

// The summary's header fields of a report that was read, and its verdict when the run has a
// network.
void summarize(const measurements_t& report, const ConvertSettings& settings,
               ReportSummary& summary) {
    summary.read = true;
    summary.date = ansiToDisplay(report.date);
    summary.time = ansiToDisplay(report.time);
    summary.experimentName = ansiToDisplay(report.experiment_name);
    summary.repeatNo = ansiToDisplay(report.repeat_no);
    summary.dataPoints = report.tbl_rows.size();
    if (settings.network && settings.network->network && !report.tbl_rows.empty()) {
        summary.classified = true;
        const ConvertNetwork& net = *settings.network;
        Classification c = classifyReport(*net.network, report, net.sensors, net.inputs, net.weak);
        summary.pScore = c.p_score;
        summary.classifyError = c.error;
        summary.classifyWarning = warningsText(c.warnings);
    }
}

// Why a report that no worksheet can hold is not converted, for the sensor-values workbook at
// `path`.
std::string tooLargeReason(const ReportTooLarge& e, const std::string& path) {
    const std::string cannot = "Cannot save \"" + path + "\": ";
    if (e.limit() == ReportTooLarge::Limit::Sensors) {
        return cannot + "the report has " + text::groupedCount(e.count()) +
               " sensors; a worksheet holds at most " + text::groupedCount(kWorksheetMaxColumns) +
               " columns (" + text::groupedCount(kWorksheetMaxColumns - 2) +
               " sensors beside the ID and Humidity columns)";
    }
    return cannot + "the report has more than " + text::groupedCount(e.maximum()) +
           " data points; a worksheet holds at most " + text::groupedCount(kWorksheetMaxRows) +
           " rows (" + text::groupedCount(kWorksheetMaxRows - 1) + " below the header)";
}

// From this size on a report's hash is taken beside its reading: below it, handing the work to
// a pool thread costs about what it saves.
constexpr std::size_t kHashBesideTheReadBytes = std::size_t{4} << 20;

// The SHA-256 of a report (empty when it cannot be read), taken on the worker pool from the
// start when `beside`, else when asked for. The work is always waited for before the object
// goes, also when the conversion fails on its way.
class SourceHash {
  public:
    SourceHash(const std::string& path, bool beside) : path_(path) {
        if (beside) {
            task_ = run::WorkerPool::shared().post([this] { sha256_ = hashOf(path_); });
        }
    }
    ~SourceHash() {
        if (!task_) return;
        try {
            task_->wait();
        } catch (...) {
            // Nobody is left to take the hash.
        }
    }
    SourceHash(const SourceHash&) = delete;
    SourceHash& operator=(const SourceHash&) = delete;

    std::string get() {
        if (!task_) return hashOf(path_);
        std::shared_ptr<run::PoolTask> task = std::move(task_);
        task->wait();
        return sha256_;
    }

  private:
    static std::string hashOf(const std::string& path) {
        return provenanceOf(path, 0, 0, {}).sourceSha256;
    }

    std::string path_;
    std::string sha256_;
    std::shared_ptr<run::PoolTask> task_;
};

// Where a conversion stages the files that replace files: only for a caller that commits them.
std::shared_ptr<io::StagedReplacements> stagingFor(const ConvertSettings& settings) {
    if (!settings.stageReplacements || settings.sync != DiskSync::WhenReplacing) return nullptr;
    return std::make_shared<io::StagedReplacements>();
}

// Notes the file just saved with log line `line` if its save was staged.
void noteStaged(ConvertResult& result, ConvertStage at, const std::string& line) {
    if (result.staged && result.staged->size() > result.stagedFiles.size()) {
        result.stagedFiles.push_back({at, line});
    }
}

// What a conversion reads of a report. A report that no worksheet can hold is refused while it
// is read, before its rows take the memory: more data points than rows below the header, more
// sensors than columns beside the ID and Humidity columns. CSV files have no such limits.
ReportLimits convertLimits(bool workbooks) {
    ReportLimits limits;
    limits.boundResults = true;
    if (workbooks) {
        limits.maxDataPoints = kWorksheetMaxRows - 1;
        limits.maxSensors = kWorksheetMaxColumns - 2;
    }
    return limits;
}

}  // namespace

ConvertResult convertReport(const std::string& reportPath, const std::string& outputFolder,
                            const ConvertSettings& settings, const ConvertHooks& hooks) {
    ConvertResult result;
    const std::string name = reportFileName(reportPath);
    const auto log = [&](std::string line) {
        if (hooks.logLine) hooks.logLine(line);
        result.log.push_back(std::move(line));
    };
    const auto fail = [&](ConvertStage stage, const std::string& reason) {
        result.status = ConvertStatus::Failed;
        result.failedAt = stage;
        result.reason = printable(reason);
        result.error = printable(name + ": " + reason);
        return result;
    };

    const bool xlsx = settings.format != OutputFormat::Csv;
    const bool csv = settings.format != OutputFormat::Xlsx;
    // Every save replaces a link at its path instead of following it, and never replaces one of
    // the run's reports.
    std::vector<io::ProtectedFile> protectedFiles = settings.inputs;
    if (const std::optional<io::FileIdentity> self = io::identityOf(reportPath)) {
        protectedFiles.push_back({*self, name});
    }
    result.staged = stagingFor(settings);
    const auto guarded = [&](SaveOptions options) {
        options.replaceLinks = true;
        options.protectedFiles = protectedFiles;
        options.compression = settings.compression;
        options.stageReplacements = result.staged.get();
        return options;
    };
    const auto saved = [&](ConvertStage at, std::string line) {
        noteStaged(result, at, line);
        log(std::move(line));
    };
    SaveOptions csvOptions;
    csvOptions.sync = settings.sync;
    csvOptions = guarded(csvOptions);
    Stopwatch clock;
    ConvertStage stage = ConvertStage::Read;
    try {
        struct stat st {};
        if (::stat(reportPath.c_str(), &st) == 0)
            result.inputBytes = static_cast<std::size_t>(st.st_size);
        if (settings.keepSummary) result.summary.stamp = fileStamp(reportPath);

        const ReportLimits limits = convertLimits(xlsx);
        // The SHA-256 of a big report is taken on the pool while the report is read.
        const bool hashed = xlsx || settings.keepSummary;
        SourceHash hash(reportPath, hashed && result.inputBytes >= kHashBesideTheReadBytes);
        // The sizes of the table's texts, found while it is read, spare the sensor-values
        // sheet a pass that makes every cell text only to measure it.
        ReportRead read =
            readReport(reportPath, limits, xlsx ? TextSizes::measure : TextSizes::skip);
        result.warnings = std::move(read.warnings);
        std::unique_ptr<measurements_t> report = std::move(read.record);
        result.times.read = clock.lap();
        Provenance provenance{name, {}, settings.threshold, settings.stableCount, settings.program};
        if (hashed) {
            provenance.sourceSha256 = hash.get();
            provenance.source = name;
        }
        if (settings.keepSummary) {
            summarize(*report, settings, result.summary);
            result.summary.sha256 = provenance.sourceSha256;
            if (!result.summary.classifyWarning.empty()) {
                result.warnings.push_back(std::filesystem::path(reportPath).filename().string() +
                                          ": " + result.summary.classifyWarning);
            }
        }
        if (report->tbl_rows.empty()) {
            result.status = ConvertStatus::NoDataPoints;
            return result;
        }
        const std::size_t sensors = report->tbl_rows.front().readings.size();
        const std::string experiment = ansiToDisplay(report->experiment_name);

        stage = ConvertStage::SensorValues;
        // The results of a big report are computed on the pool while its sensor values are
        // written.
        std::optional<ResultsBeside> resultsBeside;
        {
            const std::string path = sensorValuesPath(outputFolder, name);
            // A report too long for a worksheet is refused before its table takes the memory.
            if (xlsx) ExcelWrapper::CheckWorksheetSize(report->tbl_rows.size(), sensors + 2, path);
            resultsBeside.emplace(*report, settings.threshold, settings.stableCount);
            result.times.sensorTable = clock.lap();
            if (hooks.beforeFirstWrite) hooks.beforeFirstWrite();
            if (xlsx) {
                // The sheet is made from the record while it is written, so that its cells
                // never take the memory as a whole.
                const RecordSensorRows rows(*report, sensors, settings.numberFormat,
                                            read.textSizes);
                ExcelWrapper::SaveSheetRows(
                    rows, path, kSheetName,
                    guarded(reportSaveOptions(experiment, WorkbookKind::SensorValues, provenance,
                                              settings.sync)));
                result.cellsWritten += (report->tbl_rows.size() + 1) * (sensors + 2);
                result.times.sensorWrite += clock.lap();
                saved(stage, convertedLine(name));
            }
            if (csv) {
                // Made from the record as it is written too, in ranges of rows on the pool.
                const RecordSensorRows rows(*report, sensors, settings.numberFormat);
                SaveCsvRows(rows, sensorValuesCsvPath(outputFolder, name), csvOptions);
                result.cellsWritten += (report->tbl_rows.size() + 1) * (sensors + 2);
                result.times.sensorWrite += clock.lap();
                saved(stage, convertedLine(name, ".csv"));
            }
        }

        stage = ConvertStage::Results;
        DataTable results("Report: " + name, settings.numberFormat);
        resultsBeside->finish(results);
        resultsBeside.reset();
        report.reset();
        result.times.results = clock.lap();
        if (xlsx) {
            ExcelWrapper::SaveDataTable(results, resultsPath(outputFolder, name), kSheetName,
                                        guarded(reportSaveOptions(experiment, WorkbookKind::Results,
                                                                  provenance, settings.sync)));
            result.cellsWritten += cellCount(results);
            result.times.resultsWrite += clock.lap();
            saved(stage, doneLine(name));
        }
        if (csv) {
            SaveCsv(results, resultsCsvPath(outputFolder, name), csvOptions);
            result.cellsWritten += cellCount(results);
            result.times.resultsWrite += clock.lap();
            saved(stage, doneLine(name, ".csv"));
        }
        if (settings.keepSummary) result.summary.results = ResultsCells::of(results);
        result.status = ConvertStatus::Converted;
        return result;
    } catch (const ReportTooLarge& e) {
        return fail(stage, tooLargeReason(e, sensorValuesPath(outputFolder, name)));
    } catch (const ExportError& e) {
        return fail(stage, e.what());
    } catch (const ReportFileError& e) {
        return fail(stage, e.what());
    } catch (const std::bad_alloc&) {
        return fail(stage, "out of memory");
    } catch (const std::exception& e) {
        if (stage == ConvertStage::Read)
            return fail(stage, std::string("the report does not parse: ") + e.what());
        return fail(stage, e.what());
    }
}

namespace {

// Results of convertFiles whose files replace files, held in order until their files are
// flushed and renamed together: one flush of the disk (syncfs) for up to `maxFiles` files or
// kHeldSeconds of results instead of one per file. The flush and the renames run on a thread of
// their own while the next results come in; a result is handed on only once its files are in place,
// one whose rename failed as failed at that file's stage.
class HeldResults {
  public:
    using Hand = std::function<void(std::size_t, ConvertResult&)>;
    HeldResults(std::size_t maxFiles, Hand hand) : maxFiles_(maxFiles), hand_(std::move(hand)) {}

    void add(std::size_t index, ConvertResult&& r, const std::string& reportPath) {
        const std::size_t files = r.staged ? r.staged->size() : 0;
        if (files == 0 && held_.empty() && !flushing_) {
            hand_(index, r);
            return;
        }
        if (held_.empty()) since_ = std::chrono::steady_clock::now();
        // A slow report hands its files on at once: the next one may be long in coming.
        const bool slow = r.times.read + r.times.sensorTable + r.times.sensorWrite +
                              r.times.results + r.times.resultsWrite >=
                          kSlowReportSeconds;
        held_.push_back({index, std::move(r), reportPath});
        files_ += files;
        if (flushing_ && flushing_->done()) finishFlush();
        if (!flushing_ && files_ == 0) {
            // Only results without staged files are left: nothing holds them back.
            std::vector<Held> ready = std::move(held_);
            held_.clear();
            for (Held& h : ready) hand_(h.index, h.result);
            return;
        }
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - since_).count();
        if (files_ >= maxFiles_ || waited >= kHeldSeconds || slow) {
            startFlush();
            if (slow) finishFlush();
        }
    }

    // Commits every held file and hands every held result on, in order.
    void release() {
        startFlush();
        finishFlush();
    }

  private:
    static constexpr double kHeldSeconds = 0.2;
    static constexpr double kSlowReportSeconds = 0.05;
    struct Held {
        std::size_t index;
        ConvertResult result;
        std::string reportPath;
    };
    // Results whose files are being flushed and renamed.
    struct Group {
        std::vector<Held> results;
        io::StagedReplacements files;
        std::vector<std::pair<std::size_t, std::size_t>> owners;  // (result, its file) per file
        // The flush and the renames after it, on a thread of their own: the conversions go on
        // meanwhile, and only a full group waits for the one before it. Invalid: done already.
        std::future<std::vector<io::StagedReplacements::Failure>> committed;
        std::vector<io::StagedReplacements::Failure> failures;  // when committed here
        bool done() const {
            return !committed.valid() ||
                   committed.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }
    };

    void startFlush() {
        finishFlush();
        if (held_.empty()) return;
        auto group = std::make_unique<Group>();
        group->results = std::move(held_);
        held_.clear();
        files_ = 0;
        for (std::size_t k = 0; k < group->results.size(); ++k) {
            ConvertResult& r = group->results[k].result;
            if (!r.staged) continue;
            for (std::size_t f = 0; f < r.staged->size(); ++f) group->owners.emplace_back(k, f);
            group->files.append(std::move(*r.staged));
            r.staged.reset();
        }
        io::StagedReplacements* files = &group->files;
        try {
            group->committed = std::async(std::launch::async, [files] { return files->commit(); });
        } catch (const std::system_error&) {
            group->failures = files->commit();  // no thread to be had: here
        }
        flushing_ = std::move(group);
    }

    void finishFlush() {
        if (!flushing_) return;
        std::unique_ptr<Group> group = std::move(flushing_);
        if (group->committed.valid()) group->failures = group->committed.get();
        for (const io::StagedReplacements::Failure& f : group->failures) {
            const auto [k, file] = group->owners[f.index];
            failed(group->results[k], group->results[k].result.stagedFiles[file], f.error);
        }
        for (Held& h : group->results) hand_(h.index, h.result);
    }

    // The file was not put in place: the report failed there, as a failed save fails it.
    static void failed(Held& h, const ConvertResult::StagedFile& file,
                       const io::AtomicFileError& e) {
        ConvertResult& r = h.result;
        const auto line = std::find(r.log.begin(), r.log.end(), file.logLine);
        if (line != r.log.end()) r.log.erase(line);
        if (r.status == ConvertStatus::Failed) return;  // the first failure is the one told
        r.status = ConvertStatus::Failed;
        r.failedAt = file.stage;
        r.reason = printable(io::saveFailureText(e));
        r.error = printable(reportFileName(h.reportPath) + ": " + r.reason);
    }

    std::size_t maxFiles_;
    Hand hand_;
    std::vector<Held> held_;
    std::size_t files_ = 0;
    std::chrono::steady_clock::time_point since_;
    std::unique_ptr<Group> flushing_;
};

// How many staged files a run may hold open besides its workers' descriptors, per group.
// Two groups can be held at once (one flushing, one filling), each of at most this many: together
// within half the open files left and half the slots of the registry of temporaries, which a
// signal empties (io/Temporaries.h).
std::size_t heldFileLimit(unsigned workers) {
    constexpr std::size_t kMost = 64;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMost;
    const std::size_t used =
        openDescriptors() + kDescriptorsKept + std::size_t{workers} * kDescriptorsPerWorker;
    const std::size_t max = static_cast<std::size_t>(limit.rlim_cur);
    return std::clamp<std::size_t>(max > used ? (max - used) / 4 : 0, 1, kMost);
}

}  // namespace

ConvertRun convertFiles(const std::vector<std::string>& reportPaths,
                        const std::string& outputFolder, const ConvertSettings& settings,
                        const ConvertFilesOptions& options, const ResultHandler& onResult,
                        const ProgressHandler& onProgress) {
    ConvertRun run;
    run.jobsAsked = std::max<unsigned>(options.jobs, 1u);
    const std::size_t total = reportPaths.size();
    if (total == 0) return run;
    unsigned wanted = static_cast<unsigned>(std::min<std::size_t>(run.jobsAsked, total));
    if (options.fitOpenFileLimit) {
        const unsigned fitting = workersForOpenFileLimit(wanted);
        if (fitting < wanted) {
            run.fewerWorkers = "the limit of open files allows " + std::to_string(fitting);
            wanted = fitting;
        }
    }

    std::optional<CerrRouter> router;
    if (options.captureDiagnostics) router.emplace();

    ConvertSettings runSettings = settings;
    runSettings.stageReplacements = settings.sync == DiskSync::WhenReplacing;
    for (const std::string& path : reportPaths) {
        if (const std::optional<io::FileIdentity> id = io::identityOf(path)) {
            runSettings.inputs.push_back({*id, reportFileName(path)});
        }
    }

    const auto convertOne = [&](std::size_t i) {
        const std::string& out =
            options.outputFolders.empty() ? outputFolder : options.outputFolders[i];
        ConvertResult r;
        try {
            if (options.captureDiagnostics) {
                std::string diagnostics;
                {
                    CerrRouter::CaptureOnThisThread capture(
                        diagnostics, options.tagDiagnostics
                                         ? printable(reportFileName(reportPaths[i])) + ": "
                                         : "");
                    r = convertReport(reportPaths[i], out, runSettings);
                }
                r.diagnostics = std::move(diagnostics);
            } else {
                r = convertReport(reportPaths[i], out, runSettings);
            }
        } catch (...) {
            // Only out of memory while wording a failure gets here: the result stays Failed
            // without a text, which the caller words.
            r = ConvertResult{};
        }
        return r;
    };

    // The conversions run on threads of their own, so that the calling thread only hands the
    // results over in order and reports progress; with no thread at all it converts the files
    // one by one itself.
    run::WorkerPool workers(wanted);
    if (workers.threadCount() < wanted) {
        run.fewerWorkers = "no more threads could be started (" + workers.startFailure() + ")";
    }
    run.workers = std::max<unsigned>(static_cast<unsigned>(workers.threadCount()), 1u);
    // Results finished out of order wait for those before them; no conversion starts further
    // ahead than the window, so what is held stays bounded.
    HeldResults held(heldFileLimit(run.workers),
                     [&](std::size_t i, ConvertResult& r) { onResult(i, reportPaths[i], r); });
    run::orderedParallel(
        &workers, total, 2 * static_cast<std::size_t>(run.workers), convertOne,
        [&](std::size_t i, ConvertResult&& r) { held.add(i, std::move(r), reportPaths[i]); },
        [&](std::size_t finished) {
            if (onProgress) onProgress(finished, total);
        });
    held.release();
    return run;
}

}  // namespace orvane
