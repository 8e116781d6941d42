/*
 * Trains a network from labelled reports, classifies reports with a saved network, and prints a
 * single report. Training and classifying both collect the identities of their input files first
 * and carry them in the save options, so the early check of the output path and the later save
 * apply the same protection. Training then runs in a fixed order: read the set, train, build the
 * model card, print the accuracies, save the network with its card. Classifying builds the network
 * from one reading of the weights file, then scores report by report, so a bad report costs its
 * own verdict and not the run. Messages about failures go to standard error, results to standard
 * output.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "Commands.h"
#include "Quiet.h"
#include "batch/BatchJob.h"
#include "batch/DiagnosticsCapture.h"
#include "batch/VerdictTable.h"
#include "export/CsvFile.h"
#include "export/ExcelWrapper.h"
#include "io/FileIdentity.h"
#include "io/Temporaries.h"
#include "nn/ModelCard.h"
#include "nn/NeuralNetwork.h"
#include "nn/Random.h"
#include "nn/Sha256.h"
#include "nn/Training.h"
#include "nn/TrainingRun.h"
#include "nn/WeightsFile.h"
#include "report/measurements.h"
#include "table/NumberText.h"

namespace orvane::cli {

namespace {

// Six significant digits, without trailing zeros and independent of the locale: 0.25 stays "0.25"
// and 0.000012345678 becomes "1.23457e-05". The longest such text has 13 characters, so the buffer
// cannot run out and the error code of to_chars is not looked at.
std::string lossText(double loss) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, loss, std::chars_format::general, 6);
    return std::string(buf, res.ptr);
}

// A report error for the user: "out of memory" rather than the library's "std::bad_alloc", and
// the path with its control characters escaped.
std::string failureLine(const std::string& path, const std::exception& e) {
    // The pointer form of the cast gives null for another exception type, where the reference form
    // would throw from inside the error handling.
    const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    return printable(path) + ": " + (memory ? std::string("out of memory") : printable(e.what()));
}

// The training report that `output` is the same file as (device and inode), if any: saving the
// network there would destroy a report it was trained on.
const std::string* trainingReportAt(const TrainArgs& args, const std::string& output) {
    struct stat out {};
    // An output that does not exist yet cannot be one of the reports. stat follows symbolic links,
    // so a link to a report is recognised as that report, as is a hard link.
    if (::stat(output.c_str(), &out) != 0) return nullptr;
    for (const auto* list : {&args.positive, &args.negative}) {
        for (const std::string& path : *list) {
            struct stat in {};
            // Both numbers are compared because an inode number is unique only within its device.
            // A report that cannot be examined is passed over here; reading it comes later.
            if (::stat(path.c_str(), &in) == 0 && in.st_dev == out.st_dev &&
                in.st_ino == out.st_ino) {
                // Points into the lists of `args`, so the result is good only as long as they are.
                return &path;
            }
        }
    }
    return nullptr;
}

// Files that a save of this command must never replace: its inputs.
std::vector<io::ProtectedFile> inputFiles(const std::vector<std::string>& reports,
                                          const std::string& network) {
    std::vector<io::ProtectedFile> files;
    for (const std::string& path : reports) {
        // A path without an identity adds no entry, so the list can be shorter than `reports`.
        if (const std::optional<io::FileIdentity> id = io::identityOf(path)) {
            files.push_back({*id, path});
        }
    }
    // Training passes no network, since there the network is the output and not an input;
    // classifying passes the one it reads, and its model card is then protected too.
    if (network.empty()) return files;
    for (const std::string& path : {network, modelCardPath(network)}) {
        if (const std::optional<io::FileIdentity> id = io::identityOf(path)) {
            files.push_back({*id, path, "the network file"});
        }
    }
    return files;
}

// Whether the output rules let `path` be saved; false, with the message shown, when not. Checked
// before any work so that a wrong path costs nothing; the save checks again when it happens.
bool outputAllowed(const std::string& path, const SaveOptions& options) {
    try {
        // Called only for the exception it throws; its result is not needed.
        ExcelWrapper::CheckedSaveTarget(path, options);
        return true;
    } catch (const ExportError& e) {
        std::cerr << printable(e.what()) << std::endl;
        return false;
    }
}

}  // namespace

// Every return before the save leaves the output path unwritten, whether the cause is a refused
// path, an unreadable set, a weak network or a card that cannot be made.
int runTrain(const TrainArgs& args) {
    const std::time_t runStart = std::time(nullptr);
    if (const std::string* report = trainingReportAt(args, args.output)) {
        std::cerr << "Not saving the network to \"" << printable(args.output)
                  << "\": it is the training report \"" << printable(*report) << "\"" << std::endl;
        return kExitFailed;
    }
    std::vector<std::string> trainingReports = args.positive;
    trainingReports.insert(trainingReports.end(), args.negative.begin(), args.negative.end());
    SaveOptions outputOptions;
    outputOptions.protectedFiles = inputFiles(trainingReports, {});
    // Training writes two files, so both paths must pass; the card's path is derived from the
    // network's and could hit a report even when the network's does not.
    if (!outputAllowed(args.output, outputOptions) ||
        !outputAllowed(modelCardPath(args.output), outputOptions)) {
        return kExitFailed;
    }
    {
        const std::filesystem::path out(args.output);
        // A bare name such as "net.nn" has an empty parent path, so "." stands for the current
        // folder.
        const std::string folder = out.has_parent_path() ? out.parent_path().string() : ".";
        io::sweepStaleTemporaries(folder, runStart, out.filename().string());
    }
    std::optional<TrainingSet> set;
    try {
        set = readTrainingSet(args.positive, args.negative, args.sensors, {},
                              [](const std::string& path) { return readReportWarning(path); });
    } catch (const TrainingSetError& e) {
        std::cerr << printable(e.what()) << std::endl;
        return kExitFailed;
    }

    TrainingSettings settings;
    settings.learning_rate = args.learningRate;
    settings.epochs = args.epochs;
    // Without a given seed the clock supplies one. It is printed even under --quiet, because the
    // run could not be repeated without knowing it.
    settings.seed = args.seed.value_or(timeSeed());
    settings.restarts = args.restarts;
    settings.inputs = args.rawInputs ? InputKind::Raw : InputKind::RelativeToBaseline;
    settings.allow_weak = args.allowWeak;
    settings.start = args.randomStart ? StartKind::Random : StartKind::LinearFit;
    std::cout << "Seed: " << settings.seed << std::endl;

    // Every epoch when someone watches, every 10th into a log.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    TrainingHooks hooks;
    hooks.epoch_done = [&](unsigned start, std::uint64_t epoch, double loss) {
        if (quiet()) return true;
        // `start` counts from 0 and each start has its own seed: with seed 40, the third of five
        // starts prints "Start 3 of 5 (seed 42)". A single start gets no such heading.
        if (epoch == 1 && (settings.restarts > 1 || start > 0)) {
            std::cerr << "Start " << start + 1 << " of " << settings.restarts << " (seed "
                      << settings.seed + start << ")" << std::endl;
        }
        // The last epoch is shown even when it is no multiple of ten: 25 epochs into a log print
        // 10, 20 and 25.
        if (terminal || epoch % 10 == 0 || epoch == settings.epochs) {
            std::cerr << "Epoch " << epoch << "/" << settings.epochs << ": loss " << lossText(loss)
                      << std::endl;
        }
        return true;
    };
    std::optional<TrainingRunResult> run;
    try {
        // The optional text is the reason for leaving cross-validation out; nothing means that
        // none was given by the user.
        run = runTraining(*set, settings,
                          args.crossValidate
                              ? std::nullopt
                              : std::optional<std::string>("skipped (--no-cross-validation)"),
                          hooks);
    } catch (const WeakNetworkError& e) {
        std::cerr << e.what() << " Nothing was saved; --allow-weak saves such a network anyway."
                  << std::endl;
        return kExitFailed;
    } catch (const TrainingSetError& e) {
        std::cerr << printable(e.what()) << std::endl;
        return kExitFailed;
    } catch (const TrainingError& e) {
        std::cerr << e.what() << std::endl;
        return kExitFailed;
    }
    // Points into `run`, which must therefore stay untouched until the last use below.
    const TrainedNetwork* trained = &run->trained;
    if (trained->linear_fit) {
        info() << "Kept the linear fit (loss " << lossText(trained->loss) << ")" << std::endl;
    } else if (settings.start == StartKind::LinearFit) {
        info() << "The linear fit did not tell the training reports apart; random starts "
                  "were trained"
               << std::endl;
    }
    if (trained->starts > 1) {
        info() << "Kept start " << trained->start + 1 << " of " << trained->starts << " (seed "
               << trained->seed << ", loss " << lossText(trained->loss) << ")" << std::endl;
    }

    std::string cardError;
    // The card is made before anything is saved, so a failure here does not leave a network
    // without its card.
    std::optional<ModelCard> described = cardOfTraining(*run, set->sensors, settings, args.positive,
                                                        args.negative, "orvane-cli", cardError);
    if (!described) {
        std::cerr << cardError << std::endl;
        return kExitFailed;
    }
    ModelCard& card = *described;

    std::cout << trainingAccuracyLine(trained->training) << std::endl;
    if (run->cross_validation) {
        const CrossValidation& cv = *run->cross_validation;
        std::cout << crossValidatedAccuracyLine(cv) << std::endl;
        std::cout << confusionLine(cv.confusion) << std::endl;
        std::cout << balancedAccuracyLine(cv.confusion) << std::endl;
    } else if (run->cross_validation_note == crossValidationTooFewText()) {
        std::cout << crossValidationTooFewText() << std::endl;
    }
    for (const std::string& warning : run->warnings) {
        std::cerr << "Warning: " << warning << std::endl;
    }

    // The weights file's own line ("Error: Could not open file for saving weights.") names
    // neither the path nor the reason; the message below names both, so it takes its place.
    SaveWeightsResult saved;
    {
        // The captured line is dropped. The string is declared first so that it outlives the
        // capture writing to it, and the block ends before `saved.error` is printed, so that
        // message is not captured as well.
        std::string ownLine;
        const CerrRouter router;
        const CerrRouter::CaptureOnThisThread capture(ownLine);
        saved =
            saveNetworkWithCard(*trained->network, card, args.output, outputRules(outputOptions));
    }
    if (!saved) {
        std::cerr << saved.error << std::endl;
        return kExitFailed;
    }
    if (card.inputs && card.inputs->kind == InputKind::RelativeToBaseline) {
        const InputSpec& in = *card.inputs;
        info() << "Inputs: each sensor relative to its BaseLine-phase mean, averaged over "
               << in.block_size << " data points (" << in.blocks << " inputs per sensor"
               << (in.left_over > 0 ? ", " + std::to_string(in.left_over) + " left over" : "")
               << ")" << (in.humidity ? ", and the humidity" : "") << std::endl;
    }
    // The number of data points is read from the first sample, so the set must hold at least one.
    info() << "Network of " << set->sensors.size() << " sensors and "
           << set->samples.front().rows.size() << " data points trained on " << set->samples.size()
           << " reports (" << set->positive_count << " positive) and saved to \"" << args.output
           << "\" with its model card \"" << modelCardPath(args.output) << "\"" << std::endl;
    return kExitOk;
}

// Problems with the network or the output path end the command before any report is read. After
// that, a failed report is noted in the exit code and the loop goes on.
int runClassify(const ClassifyArgs& args) {
    SaveOptions outputOptions;
    outputOptions.protectedFiles = inputFiles(args.reports, args.network);
    if (!args.output.empty() && !outputAllowed(args.output, outputOptions)) return kExitFailed;
    // The weights file is read once: its shape and its numbers come from the same bytes, and a
    // file that can be read only once (a pipe, <(...)) is refused at once with a reason.
    const WeightsFileText file = read_weights_file(args.network);
    if (!file.text) {
        std::cerr << file.error << std::endl;
        return kExitFailed;
    }
    // The shape comes first because the network is constructed with its dimensions; the numbers
    // are loaded into it afterwards.
    WeightsShapeResult shape = weights_shape_of(*file.text, args.network);
    if (!shape.shape) {
        std::cerr << shape.error << std::endl;
        return kExitFailed;
    }
    std::optional<std::vector<std::int32_t>> sensors = args.sensors;
    ModelCardLoad card = loadModelCard(args.network);
    const InputSpec inputs = inputsOf(card.card);
    const bool weak = card.card && card.card->weak;
    if (card.card) {
        // A selection by the user is only checked against the card, and a conflict counts as a
        // usage error. The card's own sensors are used in either case; without a card the user's
        // selection, or nothing, stays in force.
        if (sensors) {
            if (auto conflict = sensorSelectionConflict(*card.card, *sensors, args.network)) {
                std::cerr << *conflict << std::endl;
                return kExitUsage;
            }
        }
        sensors = card.card->sensors;
    } else {
        std::cerr << "Warning: " << card.warning << std::endl;
    }

    NeuralNetwork network(shape.shape->num_sensors, shape.shape->num_measurements,
                          shape.shape->hidden_layer_size);
    LoadWeightsResult loaded = network.load_weights_text(*file.text);
    if (!loaded.matches_shape()) {
        std::cerr << loaded.message(args.network) << std::endl;
        return kExitFailed;
    }

    // "--output -" puts the verdict table on standard output instead of the --format lines.
    const bool tableOnStdout = args.output == "-";
    // At most one of the three is true, and none when the table goes to standard output, so the
    // two kinds of output never mix there.
    const bool text = !tableOnStdout && args.format == "text";
    const bool csv = !tableOnStdout && args.format == "csv";
    const bool json = !tableOnStdout && args.format == "json";
    // Written before the first report, so the header is there even when every report fails.
    if (csv) std::cout << verdictCsvHeader() << std::flush;
    std::vector<VerdictRow> rows;
    int exitCode = kExitOk;
    bool negative = false;
    // The row is moved into the list last, since the lines above still read it. Rows are kept only
    // when a table will be written at the end.
    const auto emit = [&](VerdictRow row) {
        if (csv) std::cout << verdictCsvLine(row) << std::flush;
        if (json) std::cout << verdictJsonLine(row) << std::flush;
        if (!args.output.empty()) rows.push_back(std::move(row));
    };
    for (const std::string& path : args.reports) {
        std::unique_ptr<measurements_t> report;
        try {
            report = readReportWarning(path);
        } catch (const std::exception& e) {
            std::cerr << failureLine(path, e) << std::endl;
            // A failed report still gets its row, so the output accounts for it.
            emit(VerdictRow::failed(path, e.what()));
            exitCode = kExitFailed;
            continue;
        }
        Classification c = classifyReport(network, *report, sensors, inputs, weak);
        if (!c.p_score) {
            std::cerr << printable(path) << ": " << c.error << std::endl;
            emit(VerdictRow::failed(path, c.error));
            exitCode = kExitFailed;
            continue;
        }
        const double p = *c.p_score;
        const Verdict verdict = verdictFor(p, args.threshold);
        // Such a report has a score and is emitted as scored, yet the run counts as failed.
        if (verdict == Verdict::Unclassifiable) exitCode = kExitFailed;
        if (verdict == Verdict::Negative) negative = true;
        if (text) {
            // The N score is the complement of the P score: 0.75 gives 0.25.
            std::cout << printable(path) << "\tP score: " << numberText(p)
                      << "\tN score: " << numberText(1.0 - p) << "\t" << verdictText(verdict)
                      << std::endl;
        }
        const std::string warning = warningsText(c.warnings);
        if (!warning.empty())
            std::cerr << "Warning: " << printable(path) << ": " << warning << std::endl;
        emit(VerdictRow::scored(path, p, args.threshold, warning));
        if (!std::cout) break;  // the output is lost: classifying the rest would show nothing
    }
    if (!args.output.empty()) {
        try {
            const DataTable table = verdictTable(rows);
            const std::string& out = args.output;
            // The length is tested before the comparison because compare throws when its start
            // lies beyond the end of the text. For "v.csv" it starts at 5 - 4 = 1 and finds
            // ".csv"; other names get a workbook.
            if (tableOnStdout) {
                std::cout << CsvText(table) << std::flush;
            } else if (out.size() >= 4 && out.compare(out.size() - 4, 4, ".csv") == 0) {
                SaveCsv(table, out, outputOptions);
            } else {
                // The hash is taken from the text the network was loaded from, so it matches the
                // weights used even if the file has changed since.
                const VerdictSource source{args.network, sha256Hex(*file.text), args.threshold,
                                           std::string("orvane-cli ") + programVersion()};
                ExcelWrapper::SaveDataTable(table, out, "Verdicts",
                                            verdictSaveOptions(source, outputOptions));
            }
        } catch (const ExportError& e) {
            std::cerr << e.what() << std::endl;
            exitCode = kExitFailed;
        }
    }
    // A failure outranks a Negative verdict: one Negative report and one unreadable one give 1,
    // not 3.
    if (exitCode == kExitOk && negative && args.exitVerdict) return kExitNegative;
    return exitCode;
}

// A report that cannot be read prints one line on standard error and nothing of its contents.
int runDump(const std::string& reportPath) {
    std::unique_ptr<measurements_t> report;
    try {
        report = readReportWarning(reportPath);
    } catch (const std::exception& e) {
        std::cerr << failureLine(reportPath, e) << std::endl;
        return kExitFailed;
    }
    report->print();
    return kExitOk;
}

}  // namespace orvane::cli
