// orvane-cli: the batch conversion, the network training and the classification without the
// window, for servers, scripts and production lines.

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>

#include "Commands.h"
#include "Options.h"
#include "OutputCheck.h"
#include "Quiet.h"
#include "batch/BatchJob.h"
#include "batch/Summary.h"
#include "io/Allocator.h"
#include "io/Temporaries.h"
#include "orvane/Version.h"
#include "run/Cores.h"
#include "xlsx/Deflate.h"

namespace {

using namespace orvane::cli;

// CLI11 takes an empty string from a validator as acceptance and anything else as the error text.
// The second argument is the validator's description, which CLI11 would append to the type name in
// the help; left empty, the help shows only the type_name set on the option.
CLI::Validator pointNumber() { return CLI::Validator(checkPointNumber, ""); }

// Accepts the text of a list only; the numbers are read later by sensorsOf, once a command has
// been chosen.
CLI::Validator sensorList() { return CLI::Validator(checkSensorList, ""); }

// Both bounds are inclusive. They are 64-bit so that one helper serves the signed range of a
// stable count (INT32_MIN to INT32_MAX) as well as a seed up to UINT32_MAX. The run functions
// parse the same text again with the same bounds and dereference the result unchecked, so a range
// changed here in an option must be changed there too.
CLI::Validator wholeNumber(std::int64_t min, std::int64_t max) {
    // The bounds are captured by value because the validator is stored in the option and runs
    // during parsing, long after this call has returned.
    return CLI::Validator(
        [min, max](const std::string& text) -> std::string {
            if (parseWholeNumber(text, min, max)) return {};
            return "\"" + text + "\" is not a whole number from " + std::to_string(min) + " to " +
                   std::to_string(max);
        },
        "");
}

// An option that was not typed leaves its string empty, and that becomes nullopt, so a command can
// tell "no choice made" from a list. For text that was typed, the sensorList validator has already
// run, and the parsed list is passed on as it is.
std::optional<std::vector<std::int32_t>> sensorsOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return parseSensorList(text);
}

// Tests for emptiness alone, which suits outputs that need not exist yet. Inputs of convert and
// watch are looked up on disk in the callback of addConvertPaths.
CLI::Validator nonEmptyPath() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            return text.empty() ? "an empty path names no file or folder" : std::string();
        },
        "");
}

// --threshold and --stable-count of the time to stabilise, as typed.
void addStabilityOptions(CLI::App& cmd, std::string& threshold, std::string& stableCount) {
    // The value stays text here and becomes a number only in the run functions.
    // capture_default_str copies the bound string at this moment into the help, so the string must
    // already hold its default when the option is added.
    cmd.add_option("--threshold", threshold,
                   "Threshold of the time to stabilise: largest step between neighbouring "
                   "readings that counts as stable")
        ->type_name("NUMBER")
        ->check(pointNumber())
        ->capture_default_str();
    // The check spans the whole int32 range, negative numbers included, so the later static_cast
    // to std::int32_t cannot change the value.
    cmd.add_option("--stable-count", stableCount,
                   "Minimum number of consecutive stable steps of the time to stabilise")
        ->type_name("INTEGER")
        ->check(wholeNumber(INT32_MIN, INT32_MAX))
        ->capture_default_str();
}

// --positive and --negative: one or more reports each, both required.
void addLabelledReports(CLI::App& cmd, std::vector<std::string>& positive,
                        std::vector<std::string>& negative) {
    // An upper count of -1 means no limit: the option takes each following word until the next
    // option. With "-p a.txt b.txt -n c.txt", a.txt and b.txt are positive and c.txt is negative.
    cmd.add_option("--positive,-p", positive, "Reports marked Positive")
        ->type_name("REPORT")
        ->required()
        ->expected(1, -1);
    cmd.add_option("--negative,-n", negative, "Reports marked Negative")
        ->type_name("REPORT")
        ->required()
        ->expected(1, -1);
}

// Each command's options as typed, bound to CLI11 by address (so they stay where they are made),
// and the command once parsed.
struct ConvertInput {
    // Points to the subcommand, which the CLI::App owns. It is set by the add function before any
    // option is attached, and runCommand asks it after parsing whether this command was the one
    // typed.
    CLI::App* cmd = nullptr;
    ConvertArgs args;
    std::vector<std::string> paths;  // the inputs, then the output folder
    // Defaults are kept as text, in the form the help prints. jobs has no initial value because it
    // depends on the machine; addConvert and addWatch fill it before they register the option.
    std::string convertThreshold = "1.0", stableCount = "5", jobs, verdictThreshold = "0.5";
    // Only watch registers an option for this and only runWatch reads it; for convert it stays at
    // its default unread.
    std::string settle = "2s";
};

// Settings that need a conversion or an inversion are held here as typed and moved into args by
// runTrain; the labelled reports and the output path are bound to args directly.
struct TrainInput {
    CLI::App* cmd = nullptr;
    TrainArgs args;
    // Validators run on typed values, not on defaults, yet runTrain reads both back with the same
    // ranges and dereferences the result. kDefaultEpochs must therefore lie in 1 to 10000 and
    // kDefaultRestarts in 1 to 100. An empty seed means that none was typed.
    std::string trainSensors,
        epochs = std::to_string(orvane::kDefaultEpochs), learningRate = "0.003", seed,
        restarts = std::to_string(orvane::kDefaultRestarts), inputs = "baseline", start = "linear";
    // The first flag is stored in the negative sense of its option and is turned round in
    // runTrain, which sets crossValidate to its opposite.
    bool noCrossValidation = false, allowWeak = false;
};

// An empty classifySensors means that --sensors was not given, which leaves the choice to the
// model card or, without one, to every sensor, as the option's help says.
struct ClassifyInput {
    CLI::App* cmd = nullptr;
    ClassifyArgs args;
    std::string classifySensors, classifyThreshold = "0.5";
};

struct MapInput {
    CLI::App* cmd = nullptr;
    MapArgs args;
    std::string mapSensors, mapThreshold = "1.0", mapStableCount = "5";
};

struct TrendInput {
    CLI::App* cmd = nullptr;
    TrendArgs args;
};

// The two numbers of the stability options and the verdict threshold wait here as text until
// runReport converts them; the paths and the paper size go straight into args.
struct ReportInput {
    CLI::App* cmd = nullptr;
    ReportArgs args;
    std::string threshold = "1.0", stableCount = "5", verdictThreshold = "0.5";
};

struct DumpInput {
    CLI::App* cmd = nullptr;
    std::string report;
};

// The seconds of a settle time as typed: "2s", "500ms", "1.5s" or a plain number of seconds.
std::optional<double> parseSettle(const std::string& text) {
    std::string number = text;
    double scale = 1.0;
    // "ms" has to be tested before "s", because "500ms" ends in both; the other order would leave
    // "500m", which is no number. So "500ms" becomes 500 with scale 0.001, that is 0.5 seconds,
    // while "1.5s" and "1.5" both give 1.5. The size test demands at least one character before
    // the unit.
    if (number.size() > 2 && number.compare(number.size() - 2, 2, "ms") == 0) {
        number.resize(number.size() - 2);
        scale = 0.001;
    } else if (number.size() > 1 && number.back() == 's') {
        number.pop_back();
    }
    const std::optional<double> value = parsePointNumber(number);
    if (!value || *value < 0 || *value > 3600) return std::nullopt;
    return *value * scale;
}

// The inputs and the output folder, which convert and watch share; watch takes one input
// folder.
void addConvertPaths(ConvertInput& in, bool watch) {
    // Inputs and output share one positional list, since the number of inputs is open. The last
    // entry is the output folder, and finishConvertArgs splits the list there. Needs in.cmd to be
    // set already.
    in.cmd
        ->add_option("PATHS", in.paths,
                     watch ? "INPUT_DIR OUTPUT_DIR: the folder the device writes its reports "
                             "into, then the folder for the workbooks (created when missing)"
                           : "INPUT... OUTPUT_DIR: report files and folders of reports (any "
                             "mix), then the folder for the workbooks (created when missing); "
                             "existing workbooks of the same names are replaced")
        ->type_name(watch ? "DIR" : "REPORT")
        ->required()
        ->expected(1, -1)
        ->check(nonEmptyPath());
    // CLI11 calls this once the subcommand has been parsed, so flags typed after the paths are
    // known here too. A ValidationError thrown here is a CLI::ParseError: parseCommandLine prints
    // it and returns the usage exit code before any report is touched. in is captured by reference
    // and must outlive the parse; watch is a parameter and is copied.
    in.cmd->callback([&in, watch] {
        // The option itself accepts a single path, so a lone one is caught here. At least two
        // entries also guarantee finishConvertArgs one input besides the output folder.
        if (in.paths.size() < 2) throw CLI::ValidationError("OUTPUT_DIR is required");
        // Only the pure csv format is refused; "both" writes the workbooks as well, and their
        // properties are what the comparison reads.
        if (in.args.skipUpToDate && in.args.format == "csv") {
            throw CLI::ValidationError(
                "--skip-up-to-date needs the workbooks, whose properties name the report's "
                "SHA-256: not with --format csv");
        }
        // With the check above this leaves exactly two paths for watch, whereas convert takes as
        // many inputs as were typed.
        if (watch && in.paths.size() > 2) {
            throw CLI::ValidationError("watch takes one INPUT_DIR and one OUTPUT_DIR");
        }
        // The bound i + 1 < size leaves out the last path: the output folder may be missing at
        // this point and is created later. With three paths, entries 0 and 1 are looked up.
        for (std::size_t i = 0; i + 1 < in.paths.size(); ++i) {
            std::error_code ec;
            // The overload with an error_code reports trouble through the returned status instead
            // of throwing. A filesystem_error thrown here would not be a CLI::ParseError, so
            // parseCommandLine would let it through, and neither runCommand, whose try block
            // starts after parsing, nor main catches it.
            const auto status = std::filesystem::status(in.paths[i], ec);
            if (!std::filesystem::exists(status)) {
                throw CLI::ValidationError("\"" + in.paths[i] + "\" does not exist");
            }
            // status follows symbolic links, so a link to a folder is accepted as the input
            // folder.
            if (watch && !std::filesystem::is_directory(status)) {
                throw CLI::ValidationError("\"" + in.paths[i] + "\" is not a folder");
            }
        }
    });
    in.cmd->add_flag("--recursive,-r", in.args.recursive,
                     "Also take the reports of every subfolder, and write their workbooks into "
                     "the same subfolders of OUTPUT_DIR; the summary gets a \"Folder\" column. "
                     "Links to folders or files outside the input folder are not followed");
}

// The options of the conversion itself, which convert and watch share.
// watch classifies with --network also without --summary: its verdict lines are its output.
void addConvertOptions(ConvertInput& in, bool watch) {
    // Expects in.cmd to be set and the bound strings to hold their defaults, as both callers
    // arrange before the call.
    addStabilityOptions(*in.cmd, in.convertThreshold, in.stableCount);
    in.cmd
        ->add_option(
            "--jobs,-j", in.jobs,
            "Reports converted at the same time (default: the number of cores this process may "
            "use, its CPU affinity within any cgroup CPU quota)")
        ->type_name("INTEGER")
        ->check(wholeNumber(1, 4096))
        ->capture_default_str();
    in.cmd
        ->add_option("--format", in.args.format,
                     "Files per table: xlsx (<name>.txt.xlsx, <name>.txt.report.xlsx), csv "
                     "(<name>.txt.csv, <name>.txt.report.csv: UTF-8, comma-separated, the "
                     "tables' own number text) or both")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"xlsx", "csv", "both"}))
        ->capture_default_str();
    // The option is kept so that others can name it as a condition: --summary-name always needs
    // it, and --network needs it for convert. CLI11 reports an unmet need as a parse error, which
    // ends as a usage error.
    CLI::Option* summaryFlag = in.cmd->add_flag(
        "--summary", in.args.summary,
        "Also write one summary workbook of the run into OUTPUT_DIR: sheet \"Summary\" with one "
        "row per report (file, status, header fields, every sensor's results, and with "
        "--network its P score, N score and verdict), \"Features\" with one row per report and "
        "sensor, and \"Settings\"");
    in.cmd
        ->add_option("--summary-name", in.args.summaryName,
                     "File name of the summary in OUTPUT_DIR; its extension picks the format: "
                     ".xlsx a workbook, .csv the sheet Summary as NAME.csv and Features as "
                     "NAME.features.csv (with --format csv or both, a workbook's name also gets "
                     "these two beside it)")
        ->type_name("NAME")
        ->needs(summaryFlag)
        ->check(CLI::Validator(
            [](const std::string& name) -> std::string {
                // The name is meant to be placed in OUTPUT_DIR, so anything that could lead
                // elsewhere is refused: "run7.xlsx" passes, "sub/run7.xlsx" and ".." do not. This
                // comes before the extension test so that a path is told about the folder and not
                // about its ending.
                if (name.empty() || name == "." || name == ".." ||
                    name.find('/') != std::string::npos) {
                    return "\"" + name + "\" is not a file name (no folder allowed)";
                }
                // Asks the summary code itself which names it can write, so the rule for
                // extensions is kept in one place.
                if (!orvane::summaryFormatOf(name)) {
                    return "\"" + name + "\": a summary is written as .xlsx or .csv";
                }
                return {};
            },
            ""))
        ->capture_default_str();
    // The needs form a chain for convert: --verdict-threshold requires --network, which in turn
    // requires --summary. For watch the second link is left out. ExistingFile is tested while
    // parsing, so a missing weights file stops the run before the first conversion.
    CLI::Option* networkOption =
        in.cmd
            ->add_option("--network", in.args.network,
                         watch ? "Weights file (NET.nn) that classifies every report (a "
                                 "\"Verdict:\" line each, and in the summary), on the sensors "
                                 "of its model card NET.nn.json when there is one"
                               : "Weights file (NET.nn) that classifies every report for the "
                                 "summary (and a \"Verdict:\" line each on standard output), on "
                                 "the sensors of its model card NET.nn.json when there is one")
            ->type_name("FILE")
            ->check(CLI::Validator(CLI::ExistingFile).description(""));
    if (!watch) networkOption->needs(summaryFlag);
    in.cmd
        ->add_option("--verdict-threshold", in.verdictThreshold,
                     "With --network: P scores from this value up are Positive, below it Negative")
        ->type_name("NUMBER")
        ->check(pointNumber())
        ->needs(networkOption)
        ->capture_default_str();
    // CheckedTransformer keeps its own copy of the table, so the map may be local to this
    // function.
    const std::map<std::string, orvane::Compression> compressions = {
        {"fast", orvane::Compression::Fast}, {"small", orvane::Compression::Small}};
    // A transform, unlike a check, may rewrite the typed text: the word is replaced by its enum
    // value before CLI11 stores it in args.compression. Case is ignored, so "Small" and "small"
    // select the same value.
    in.cmd
        ->add_option("--compression", in.args.compression,
                     "How hard the workbooks are compressed: fast (the default) writes several "
                     "times faster, small writes files about a sixth smaller")
        ->type_name("fast|small")
        ->transform(CLI::CheckedTransformer(compressions, CLI::ignore_case).description(""));
    in.cmd->add_flag("--timings", in.args.timings,
                     "After the run, print to standard error the time spent reading, "
                     "building the tables, computing and writing");
}

void addConvert(CLI::App& app, ConvertInput& in) {
    // Has to precede addConvertOptions, whose --jobs option copies the string into the help as its
    // default. The default is not validated by CLI11 but is read back with the range 1 to 4096, so
    // the core count must lie within it.
    in.jobs = std::to_string(orvane::run::usableCores());
    in.cmd = app.add_subcommand(
        "convert",
        "Convert report files and every *.txt report of folders (not their subfolders unless "
        "--recursive; in file name order) into <name>.txt.xlsx (sensor values) and "
        "<name>.txt.report.xlsx (results) in OUTPUT_DIR, as the batch window does. Prints "
        "\"Report: <name>.xlsx converted\" and \"Process: <name>.report.xlsx done\" per report "
        "on standard output, in file order whatever the number of jobs; reports without data "
        "points are skipped and failed files named on standard error, with a summary at the "
        "end. Exit code 1 when a file failed.");
    // The paths come first and the options second, both on the command just created; the false
    // selects the wording and the rules of convert in both.
    addConvertPaths(in, false);
    addConvertOptions(in, false);
    // Registered for convert alone. watch has no such option because runWatch switches the
    // behaviour on itself.
    in.cmd->add_flag("--skip-up-to-date", in.args.skipUpToDate,
                     "Leave a report alone when both its workbooks exist, are not older than the "
                     "report and name its SHA-256, threshold and stable count in their properties; "
                     "the summary still lists it (from the index beside the summary); not with "
                     "--format csv, whose files carry no SHA-256");
}

void addWatch(CLI::App& app, ConvertInput& in) {
    // The same order as in addConvert: the default must be in place before --jobs is registered.
    // This is a different ConvertInput, so nothing typed for one command reaches the other.
    in.jobs = std::to_string(orvane::run::usableCores());
    in.cmd = app.add_subcommand(
        "watch",
        "Convert (and with --network classify) every report of INPUT_DIR that is not up to "
        "date, then each new or changed report as it appears, as convert does, keeping the "
        "summary current after each one. A report is taken once its last line is \"End of "
        "iteration.\" or its size has not changed for the settle time. Runs until SIGINT or "
        "SIGTERM, which finish the report in hand and exit 0.");
    addConvertPaths(in, true);
    addConvertOptions(in, true);
    // Only watch waits for a report to be finished, so this option is not among those shared with
    // convert.
    in.cmd
        ->add_option("--settle", in.settle,
                     "How long a report's size must stay unchanged before it is taken when its "
                     "last line is not \"End of iteration.\" (2s, 500ms)")
        ->type_name("TIME")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                // Uses the same parser as runWatch, which therefore can dereference its result
                // without a test of its own.
                if (parseSettle(text)) return {};
                return "\"" + text + "\" is not a time such as 2s or 500ms (at most 3600s)";
            },
            ""))
        ->capture_default_str();
}

// Call once, after a successful parse. Each dereference here relies on a validator that accepted
// the same text with the same range, and the split of the paths relies on the callback having
// required at least two.
void finishConvertArgs(ConvertInput& in) {
    // Typing "a.txt runs out" gives outputFolder "out" and the inputs "a.txt" and "runs", in the
    // order typed.
    in.args.outputFolder = in.paths.back();
    in.args.inputs.assign(in.paths.begin(), in.paths.end() - 1);
    in.args.threshold = *parsePointNumber(in.convertThreshold);
    in.args.stableCount =
        static_cast<std::int32_t>(*parseWholeNumber(in.stableCount, INT32_MIN, INT32_MAX));
    in.args.jobs = static_cast<unsigned>(*parseWholeNumber(in.jobs, 1, 4096));
    in.args.verdictThreshold = *parsePointNumber(in.verdictThreshold);
}

int runConvert(ConvertInput& in) {
    finishConvertArgs(in);
    // The argument type picks the command's own function and not this wrapper again. In plain
    // lookup this runConvert hides the names brought in by the using-directive, so the other is
    // found through the namespace of its argument's type. The wrappers for watch, train, classify,
    // map and report work the same way.
    return runConvert(in.args);
}

int runWatch(ConvertInput& in) {
    finishConvertArgs(in);
    // Set after parsing, because watch has no option for it: reports converted in an earlier run
    // are left alone when watch starts again.
    in.args.skipUpToDate = true;
    return runWatch(in.args, *parseSettle(in.settle));
}

void addTrain(CLI::App& app, TrainInput& in) {
    in.cmd = app.add_subcommand(
        "train",
        "Train a new network on reports marked positive and negative, as the window's training "
        "step does (positive samples first, the same network sizing, normalisation and epochs), "
        "and write its weights file NET.nn with its model card NET.nn.json beside it (sensors, "
        "settings, seed, training files and accuracy). Prints on standard output the seed, the "
        "training accuracy and, unless skipped, the cross-validated accuracy and its confusion "
        "counts; on standard error \"Epoch k/N: loss L\" (every epoch on a terminal, else every "
        "10th). All reports must have the first one's number of data points and sensors and "
        "finite readings; otherwise the report is named and nothing is written.");
    addLabelledReports(*in.cmd, in.args.positive, in.args.negative);
    in.cmd
        ->add_option("--sensors", in.trainSensors,
                     "Sensor indexes to train on, from 0, separated by commas (for example "
                     "0,2,5; taken in ascending order). Default: every sensor")
        ->type_name("LIST")
        ->check(sensorList());
    // Range and default are repeated in runTrain's conversion and in TrainInput; the three have to
    // agree.
    in.cmd
        ->add_option("--epochs", in.epochs,
                     "Training epochs of each random start, 1 to 10000 (see --start)")
        ->type_name("INTEGER")
        ->check(wholeNumber(1, 10000))
        ->capture_default_str();
    in.cmd
        ->add_option("--learning-rate", in.learningRate,
                     "Learning rate of the random starts' training (see --start)")
        ->type_name("NUMBER")
        ->check(pointNumber())
        ->capture_default_str();
    // No default is captured, since an empty string stands for "not typed" and the help explains
    // what happens then. The upper bound UINT32_MAX matches the 32-bit seed it is cast to.
    in.cmd
        ->add_option("--seed", in.seed,
                     "Seed of the network's starting weights; the same seed, settings and reports "
                     "give the same weights file. Default: the clock (printed)")
        ->type_name("INTEGER")
        ->check(wholeNumber(0, UINT32_MAX));
    // IsMember without a filter compares exactly, so "RAW" is refused. Once parsed, the text is
    // one of the two words, which lets runTrain reduce it to a bool with a single comparison.
    in.cmd
        ->add_option("--inputs", in.inputs,
                     "What the network reads of each report: 'baseline' takes each sensor's "
                     "readings relative to its own BaseLine-phase mean, averaged over blocks of "
                     "data points (about 60 inputs per sensor), with the humidity when every "
                     "training report has it; 'raw' takes the readings as they are")
        ->type_name("INPUTS")
        ->check(CLI::IsMember({"baseline", "raw"}))
        ->capture_default_str();
    in.cmd
        ->add_option("--start", in.start,
                     "Where the network begins: 'linear' sets it from the penalised logistic "
                     "regression of the normalised training reports and keeps it when it tells "
                     "them apart (no epochs are trained; random starts with --epochs, "
                     "--learning-rate and --restarts follow only when it does not); 'random' "
                     "trains every start from seeded random weights")
        ->type_name("START")
        ->check(CLI::IsMember({"linear", "random"}))
        ->capture_default_str();
    in.cmd->add_flag("--allow-weak", in.allowWeak,
                     "Save the network even when no start tells its own training reports apart "
                     "(balanced accuracy at chance, or nearly the same P score for every report); "
                     "its model card marks it weak and classify warns on every use");
    in.cmd
        ->add_option("--restarts", in.restarts,
                     "Random starts trained from consecutive seeds (see --start); the sound one "
                     "with the lowest "
                     "training loss is kept, and when every start is weak further ones follow "
                     "up to twice as many (at least 5 more)")
        ->type_name("INTEGER")
        ->check(wholeNumber(1, 100))
        ->capture_default_str();
    in.cmd->add_flag("--no-cross-validation", in.noCrossValidation,
                     "Skip the stratified cross-validation (k = min(5, the smaller class) "
                     "folds, run on all cores) that estimates how well the network calls "
                     "reports it was not trained on");
    in.cmd->add_option("--output,-o", in.args.output, "Weights file to write (NET.nn)")
        ->type_name("FILE")
        ->required()
        ->check(nonEmptyPath());
}

// Turns the typed text into TrainArgs and starts the training. It must not run before parsing has
// succeeded, because the dereferences below have no fallback for refused text.
int runTrain(TrainInput& in) {
    in.args.sensors = sensorsOf(in.trainSensors);
    in.args.epochs = static_cast<std::uint64_t>(*parseWholeNumber(in.epochs, 1, 10000));
    in.args.learningRate = *parsePointNumber(in.learningRate);
    // Without --seed the field is left as TrainArgs initialises it. Parsing an empty string here
    // would yield no number to dereference.
    if (!in.seed.empty()) {
        in.args.seed = static_cast<std::uint32_t>(*parseWholeNumber(in.seed, 0, UINT32_MAX));
    }
    in.args.restarts = static_cast<unsigned>(*parseWholeNumber(in.restarts, 1, 100));
    in.args.crossValidate = !in.noCrossValidation;
    // The other permitted word, "baseline", gives false; randomStart below treats "linear" the
    // same way. A third word added to either option would silently count as the false case here.
    in.args.rawInputs = in.inputs == "raw";
    in.args.randomStart = in.start == "random";
    in.args.allowWeak = in.allowWeak;
    return runTrain(in.args);
}

void addClassify(CLI::App& app, ClassifyInput& in) {
    in.cmd = app.add_subcommand(
        "classify",
        "Classify reports with a trained network, as the window's network results step does. "
        "The network takes the shape that its weights file was written for and the sensors "
        "from its model card NET.nn.json (without a card: --sensors, else every sensor, with a "
        "warning that they cannot be checked). Prints per report "
        "a line: the file, \"P score: <p>\", \"N score: <1-p>\" and \"This report is Positive\" "
        "(p not below the threshold) or \"This report is Negative\", separated by tabs. A report "
        "that does not fit the network gets a message on standard error instead (exit code 1).");
    // The weights file must exist when the line is parsed, so a mistyped name is a usage error and
    // not a failed classification.
    in.cmd->add_option("--network", in.args.network, "Weights file of the network (NET.nn)")
        ->type_name("FILE")
        ->required()
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    in.cmd
        ->add_option("--sensors", in.classifySensors,
                     "Sensor indexes the network was trained on, as for train; refused (exit "
                     "code 2) when they differ from the model card's. Default: the model card's, "
                     "else every sensor of the report")
        ->type_name("LIST")
        ->check(sensorList());
    in.cmd
        ->add_option("--threshold", in.classifyThreshold,
                     "P scores from this value up are Positive, below it Negative")
        ->type_name("NUMBER")
        ->check(pointNumber())
        ->capture_default_str();
    in.cmd
        ->add_option("--format", in.args.format,
                     "Standard output: text (the lines above), csv (a header line File,P score,N "
                     "score,Verdict, then one line per report) or json (one object per line: "
                     "file, p_score, n_score, verdict, and error for a report without a score)")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "csv", "json"}))
        ->capture_default_str();
    // Accepts three forms: "-" alone, or a path ending in .csv or .xlsx. The check happens while
    // parsing, so an ending that cannot be written is refused before any report is read.
    in.cmd
        ->add_option("--output", in.args.output,
                     "Also write the verdicts (File, P score, N score, Verdict) to FILE: .csv or "
                     ".xlsx by its extension; - writes them as CSV to standard output instead of "
                     "the --format lines")
        ->type_name("FILE")
        ->check(CLI::Validator(
            [](const std::string& path) -> std::string {
                const auto ends = [&](const char* ext) {
                    const std::string e(ext);
                    // The strict comparison wants a name before the extension: ".csv" alone is
                    // refused, while "a.csv" has 5 characters against 4, and its last 4 match.
                    // Case counts, so "A.CSV" is refused too. The size test also keeps the
                    // subtraction in compare from wrapping round.
                    return path.size() > e.size() &&
                           path.compare(path.size() - e.size(), e.size(), e) == 0;
                };
                if (path == "-" || ends(".csv") || ends(".xlsx")) return {};
                return "\"" + path + "\" does not end with .csv or .xlsx";
            },
            ""));
    in.cmd->add_flag("--exit-verdict", in.args.exitVerdict,
                     "Exit with code 3 when a report is Negative (1 still wins when a report "
                     "could not be classified)");
    in.cmd
        ->add_option("REPORT", in.args.reports,
                     "Reports to classify; - reads one from standard input")
        ->type_name("REPORT")
        ->required();
}

// Converts the two text settings and hands over; format, output and the list of reports were
// already written into args by the parser.
int runClassify(ClassifyInput& in) {
    in.args.sensors = sensorsOf(in.classifySensors);
    in.args.threshold = *parsePointNumber(in.classifyThreshold);
    return runClassify(in.args);
}

void addMap(CLI::App& app, MapInput& in) {
    in.cmd = app.add_subcommand(
        "map",
        "Place reports on a map of their features: the eleven results rows of every selected "
        "sensor (computed as the results table is, with --threshold and --stable-count), "
        "standardised over the Positive and Negative reports, and their principal components. "
        "Unlabelled REPORTs are projected onto the components of the labelled ones; give them "
        "before the options or after \"--\". Writes MAP.csv (File, Class, PC1, PC2, PC3; one "
        "row per report) and MAP.loadings.csv beside it (Feature, PC1, PC2, PC3 and the row "
        "\"Explained variance\"), and prints the explained variance on standard output. A "
        "feature that is the same in every labelled report is left out with a note on standard "
        "error.");
    addLabelledReports(*in.cmd, in.args.positive, in.args.negative);
    in.cmd
        ->add_option("--sensors", in.mapSensors,
                     "Sensor indexes whose features make the map, from 0, separated by commas "
                     "(for example 0,2,5). Default: every sensor")
        ->type_name("LIST")
        ->check(sensorList());
    addStabilityOptions(*in.cmd, in.mapThreshold, in.mapStableCount);
    in.cmd
        ->add_option("--output,-o", in.args.output,
                     "Map file to write (MAP.csv); - writes the map to standard output, "
                     "without the loadings")
        ->type_name("FILE")
        ->required()
        ->check(nonEmptyPath());
    // Not required, since a map can be made of the labelled reports alone. --positive and
    // --negative take words without limit, so in "-p a.txt -n b.txt c.txt" the report c.txt counts
    // as negative; this is why unlabelled ones go before the options or after "--".
    in.cmd
        ->add_option("REPORT", in.args.reports,
                     "Unlabelled reports to place on the map; - reads one from standard input "
                     "(here or among the Positive or Negative reports)")
        ->type_name("REPORT");
}

// The threshold and the stable count go through the same two conversions as for convert and
// report, since all three commands register them with addStabilityOptions.
int runMap(MapInput& in) {
    in.args.sensors = sensorsOf(in.mapSensors);
    in.args.threshold = *parsePointNumber(in.mapThreshold);
    in.args.stableCount =
        static_cast<std::int32_t>(*parseWholeNumber(in.mapStableCount, INT32_MIN, INT32_MAX));
    return runMap(in.args);
}

// Every option is bound directly to TrendArgs, so there is no wrapper that converts text:
// runCommand passes trend.args on as it stands.
void addTrend(CLI::App& app, TrendInput& in) {
    in.cmd = app.add_subcommand(
        "trend",
        "Draw one column of a summary (convert --summary) over the runs as a control chart "
        "does: the runs in date-time order, the centre line and the limits at 3 standard "
        "deviations from the mean of a reference set of runs, and for each run the rule it "
        "breaks: \"Outside the limits\", \"2 of 3 beyond 2 sigma\", \"4 of 5 beyond 1 "
        "sigma\", \"7 in a row on one side\" or \"6 in a row rising or falling\". Writes the "
        "columns File, Date-time, Value, Centre, Lower limit, Upper limit and Flag, and prints "
        "the limits and the number of points per rule.");
    in.cmd->add_option("SUMMARY", in.args.summary, "Summary workbook (summary.xlsx) or summary.csv")
        ->type_name("FILE")
        ->required()
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    in.cmd
        ->add_option("--column", in.args.column,
                     "The summary's column to draw: \"Sensor-<s> <feature>\" (for example "
                     "\"Sensor-2 Maximum amplitude\") or \"P score\"")
        ->type_name("NAME")
        ->required();
    // The typed form is not checked here; the text goes to the command as it is. The default shown
    // in the help is the value that TrendArgs starts with.
    in.cmd
        ->add_option("--reference", in.args.reference,
                     "Runs that make the limits: all; first:N (the first N runs in time); "
                     "files:A.txt,B.txt (runs of those file names); network:NET.nn (the "
                     "Positive training reports of the network's model card, by name or "
                     "SHA-256)")
        ->type_name("REFERENCE")
        ->capture_default_str();
    in.cmd
        ->add_option("--output,-o", in.args.output,
                     "File to write: .csv, or .xlsx by its extension")
        ->type_name("FILE")
        ->required()
        ->check(nonEmptyPath());
}

void addReport(CLI::App& app, ReportInput& in) {
    in.cmd = app.add_subcommand(
        "report",
        "Write the one-page PDF of a report's verdict, to be filed: the report's header, the "
        "curves of the network's sensors with the phases shaded, the results table, the P and N "
        "scores and the verdict in large type, the network's file, seed, training date and "
        "cross-validated accuracy from its model card, any warning, the report's SHA-256 and the "
        "program. The text of the PDF is text (it can be searched and copied). Prints the file "
        "and the verdict; exit code 1 when the report could not be classified (the page says "
        "why). Needs a build with the window (Qt draws the page); a build without it refuses "
        "with exit code 2.");
    in.cmd->add_option("REPORT", in.args.report, "Report file")->type_name("REPORT")->required();
    in.cmd->add_option("--network", in.args.network, "Weights file of the network (NET.nn)")
        ->type_name("FILE")
        ->required()
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    in.cmd->add_option("--output,-o", in.args.output, "PDF file to write (REPORT.pdf)")
        ->type_name("FILE")
        ->required()
        ->check(nonEmptyPath());
    // A transform is used so that the typed word is replaced by its listed spelling: "A4" is
    // stored as "a4", and later code need not care about case. Without the option args.paper keeps
    // its initial value, and the help names the locale as the default.
    in.cmd
        ->add_option("--paper", in.args.paper,
                     "Paper size: a4 or letter (default: the locale's, letter in the Americas' "
                     "countries that use it, else a4)")
        ->type_name("a4|letter")
        ->transform(CLI::IsMember({"a4", "letter"}, CLI::ignore_case).description(""));
    in.cmd
        ->add_option("--verdict-threshold", in.verdictThreshold,
                     "P scores from this value up are Positive, below it Negative")
        ->type_name("NUMBER")
        ->check(pointNumber())
        ->capture_default_str();
    // Shares the wording and the checks of convert and map, but binds this command's own strings.
    addStabilityOptions(*in.cmd, in.threshold, in.stableCount);
}

// The verdict threshold and the stability threshold are separate numbers: the first is compared
// with the P score, the second with the steps between neighbouring readings.
int runReport(ReportInput& in) {
    in.args.threshold = *parsePointNumber(in.threshold);
    in.args.stableCount =
        static_cast<std::int32_t>(*parseWholeNumber(in.stableCount, INT32_MIN, INT32_MAX));
    in.args.verdictThreshold = *parsePointNumber(in.verdictThreshold);
    return runReport(in.args);
}

void addDump(CLI::App& app, DumpInput& in) {
    in.cmd = app.add_subcommand(
        "dump", "Print a report's header and data points as the reader understood them");
    // No existence check, because "-" is allowed and names no file.
    in.cmd->add_option("REPORT", in.report, "Report file; - reads it from standard input")
        ->type_name("REPORT")
        ->required();
}

// Parses the command line; an exit code when the run ends here (help, version, a usage error).
std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv) {
    // CLI11 would only say that a command is required when the first word is not one.
    if (argc > 1 && argv[1][0] != '-') {
        // Looks at the first word only, and only when it does not start with a dash; a wrong word
        // after an option such as --quiet is left to CLI11's own message.
        bool known = false;
        // The empty filter makes get_subcommands return every registered command. Called without
        // an argument it would return those already parsed, and there are none yet.
        for (const CLI::App* sub : app.get_subcommands({}))
            known = known || sub->check_name(argv[1]);
        if (!known) {
            std::cerr << "Unknown command \"" << argv[1]
                      << "\": the commands are convert, watch, train, classify, map, trend, "
                         "report and dump"
                      << std::endl;
            std::cerr << "Run with --help or --help-all for more information." << std::endl;
            return kExitUsage;
        }
    }
    try {
        // Fills the bound strings and also runs the subcommand's callback, so the path checks of
        // convert and watch happen inside this call and their errors land in the handlers below.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // The requests for help and version derive from CLI::ParseError in CLI11, so these
        // handlers have to stand before the general one. Behind it, --help would end with the
        // usage exit code. Here exit prints the text and returns the code for success.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints. Its return value is dropped, because CLI11 has a
        // different number for each kind of error while scripts are promised one code for all
        // usage errors.
        app.exit(e);
        return kExitUsage;
    }

    return std::nullopt;
}

// Builds the command line, parses it and runs the chosen command, returning the exit code. Errors
// of a command are caught at the end of this function; running out of memory before that, while
// options are built or parsed, is left to main.
int runCommand(int argc, char** argv) {
    CLI::App app{
        "Orvane PASS/FAIL on the command line: converts folders of device reports into workbooks, "
        "trains the classifier network, classifies reports with it, maps reports by their "
        "features, draws a summary's column as a control chart and writes a report's verdict as a "
        "PDF. Numbers are written with a point as decimal separator. Every command takes "
        "--code-page NAME (of reports not in Unicode) and --quiet (its results, warnings and "
        "errors only). Exit code 0 when everything succeeded, 1 when a file failed, 2 for a usage "
        "error, 3 from classify --exit-verdict when a report is Negative.",
        "orvane-cli"};
    // Exactly one command: none, or two in one line, is a parse error. At most one of the parsed()
    // tests below can therefore be true, and their order has no influence.
    app.require_subcommand(1);
    app.set_version_flag("--version",
                         std::string("orvane-cli ") + orvane::kVersion +
                             "\nworkbook compression: " + orvane::xlsx::deflateLibrary());
    app.set_help_all_flag("--help-all", "Print the help of every command and exit");

    // These objects stay in this frame until the command has returned, because the parser writes
    // into them and the run functions read them afterwards. They must not be moved or copied
    // elsewhere once their add function has run.
    ConvertInput convert;
    addConvert(app, convert);
    // convert and watch share a type but not an object: each needs its own cmd pointer, strings
    // and flags, since both sets of options are registered on every start.
    ConvertInput watch;
    addWatch(app, watch);
    TrainInput train;
    addTrain(app, train);
    ClassifyInput classify;
    addClassify(app, classify);
    MapInput map;
    addMap(app, map);
    TrendInput trend;
    addTrend(app, trend);
    ReportInput report;
    addReport(app, report);
    DumpInput dump;
    addDump(app, dump);
    std::string codePage;
    addCodePageOption(app, codePage);
    bool quietRun = false;
    addQuietOption(app, quietRun);

    // An ended run, such as help or a usage error, leaves here before the quiet setting and the
    // code page are applied and before any command starts.
    if (const std::optional<int> ended = parseCommandLine(app, argc, argv)) return *ended;
    // Both settings are filled in by the parser, so they can be applied only now, and they have to
    // be in place before a command starts reading and printing.
    setQuiet(quietRun);
    useCodePages(codePage);

    try {
        // parsed() is true for the subcommand that was typed; each branch returns that command's
        // exit code as the result of the run.
        if (convert.cmd->parsed()) return runConvert(convert);
        if (watch.cmd->parsed()) return runWatch(watch);
        if (train.cmd->parsed()) return runTrain(train);
        if (classify.cmd->parsed()) return runClassify(classify);
        if (map.cmd->parsed()) return runMap(map);
        if (trend.cmd->parsed()) return runTrend(trend.args);
        if (report.cmd->parsed()) return runReport(report);
        if (dump.cmd->parsed()) return runDump(dump.report);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to come first to give this
        // plain message. The text is a literal and needs no string to be built when memory is
        // short.
        std::cerr << "orvane-cli: out of memory" << std::endl;
        return kExitFailed;
    } catch (const std::exception& e) {
        // The message may quote text from reports or paths, so it goes through printable before it
        // reaches the terminal.
        std::cerr << "orvane-cli: " << orvane::printable(e.what()) << std::endl;
        return kExitFailed;
    }
    // A fallback that the compiler needs for a return on every path; require_subcommand(1) has
    // already turned a line without a command into a parse error.
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    orvane::cli::keepCommandLine(argv);
    // A file size limit (ulimit -f) fails the write with EFBIG, which names the file, instead of
    // killing the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ctrl-C or a kill during a save removes the save's temporary file.
    orvane::io::removeTemporariesOnSignals();
    // A few allocator arenas for the workers, two under a limit of the address space.
    orvane::io::boundAllocatorArenas();
    // Made before the try block so that it still exists when the handler has run, and finish is
    // reached whether the command returned or memory ran out.
    CheckedStdout out;
    // Starts as a failure, so that when runCommand throws and the assignment never happens, the
    // process still reports one.
    int code = kExitFailed;
    try {
        code = runCommand(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "orvane-cli: out of memory" << std::endl;
    }
    // The exit code of the process is what finish returns, with the command's code as its input.
    return out.finish(code);
}
