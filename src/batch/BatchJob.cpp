#include "BatchJob.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "DiagnosticsCapture.h"
#include "analysis/ResultsTable.h"
#include "analysis/SensorValues.h"
#include "export/ExcelWrapper.h"
#include "io/ErrnoText.h"
#include "report/measurements.h"
#include "table/DataTable.h"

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

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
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

}  // namespace

ConvertTimes& ConvertTimes::operator+=(const ConvertTimes& o) {
    read += o.read;
    sensorTable += o.sensorTable;
    sensorWrite += o.sensorWrite;
    results += o.results;
    resultsWrite += o.resultsWrite;
    return *this;
}

std::vector<std::string> listReportFiles(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        throw BatchError("Cannot list the folder \"" + folder + "\": " + io::errorText(ec));
    }
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!endsWith(name, ".txt")) continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(name);
    }
    if (ec) throw BatchError("Cannot list the folder \"" + folder + "\": " + io::errorText(ec));
    std::sort(names.begin(), names.end());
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

std::string convertedLine(const std::string& name) { return "Report: " + name + ".xlsx converted"; }

std::string doneLine(const std::string& name) { return "Process: " + name + ".report.xlsx done"; }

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
        result.error = oneLine(name + ": " + reason);
        return result;
    };

    SaveOptions save;
    save.sync = settings.sync;
    Stopwatch clock;
    ConvertStage stage = ConvertStage::Read;
    try {
        struct stat st {};
        if (::stat(reportPath.c_str(), &st) == 0)
            result.inputBytes = static_cast<std::size_t>(st.st_size);

        std::unique_ptr<measurements_t> report = openReport(reportPath);
        result.times.read = clock.lap();
        if (report->tbl_rows.empty()) {
            result.status = ConvertStatus::NoDataPoints;
            return result;
        }
        const std::size_t sensors = report->tbl_rows.front().readings.size();

        stage = ConvertStage::SensorValues;
        {
            const std::string path = sensorValuesPath(outputFolder, name);
            // A report too long for a worksheet is refused before its table takes the memory.
            ExcelWrapper::CheckWorksheetSize(report->tbl_rows.size(), sensors + 2, path);
            DataTable values("File: " + name, settings.numberFormat);
            addSensorValueColumns(values, sensors);
            addSensorValueRows(values, *report);
            result.times.sensorTable = clock.lap();
            if (hooks.beforeFirstWrite) hooks.beforeFirstWrite();
            ExcelWrapper::SaveDataTable(values, path, kSheetName, save);
            result.cellsWritten += cellCount(values);
            result.times.sensorWrite = clock.lap();
        }
        log(convertedLine(name));

        stage = ConvertStage::Results;
        DataTable results("Report: " + name, settings.numberFormat);
        fillResultsTable(*report, results, settings.threshold, settings.stableCount);
        report.reset();
        result.times.results = clock.lap();
        ExcelWrapper::SaveDataTable(results, resultsPath(outputFolder, name), kSheetName, save);
        result.cellsWritten += cellCount(results);
        result.times.resultsWrite = clock.lap();
        log(doneLine(name));
        result.status = ConvertStatus::Converted;
        return result;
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

void convertFiles(const std::vector<std::string>& reportPaths, const std::string& outputFolder,
                  const ConvertSettings& settings, const ConvertFilesOptions& options,
                  const ResultHandler& onResult, const ProgressHandler& onProgress) {
    const std::size_t total = reportPaths.size();
    if (total == 0) return;
    const std::size_t workers = std::min<std::size_t>(std::max<unsigned>(options.jobs, 1u), total);

    std::optional<CerrRouter> router;
    if (options.captureDiagnostics) router.emplace();

    std::vector<std::optional<ConvertResult>> results(total);
    std::mutex mutex;
    std::condition_variable finishedOne;
    std::size_t finished = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};

    const auto work = [&] {
        while (!stop.load()) {
            const std::size_t i = next.fetch_add(1);
            if (i >= total) break;
            ConvertResult r;
            if (options.captureDiagnostics) {
                std::string diagnostics;
                {
                    CerrRouter::CaptureOnThisThread capture(diagnostics);
                    r = convertReport(reportPaths[i], outputFolder, settings);
                }
                r.diagnostics = std::move(diagnostics);
            } else {
                r = convertReport(reportPaths[i], outputFolder, settings);
            }
            std::lock_guard<std::mutex> lock(mutex);
            results[i] = std::move(r);
            ++finished;
            finishedOne.notify_one();
        }
    };

    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w) threads.emplace_back(work);

    std::exception_ptr failure;
    try {
        std::size_t delivered = 0;
        std::size_t reported = 0;
        while (delivered < total) {
            std::optional<ConvertResult> ready;
            std::size_t finishedNow = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                finishedOne.wait(
                    lock, [&] { return results[delivered].has_value() || finished > reported; });
                finishedNow = finished;
                if (results[delivered]) {
                    ready = std::move(results[delivered]);
                    results[delivered].reset();
                }
            }
            if (onProgress && finishedNow > reported) onProgress(finishedNow, total);
            reported = finishedNow;
            if (ready) {
                onResult(delivered, reportPaths[delivered], *ready);
                ++delivered;
            }
        }
    } catch (...) {
        failure = std::current_exception();
        stop = true;
    }
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace orvane
