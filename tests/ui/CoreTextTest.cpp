// The core's English sentences in the German window: each known shape, made by the core function
// that words it, comes out in German under the German translation and unchanged without it.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Language.h"
#include "QtWarnings.h"
#include "batch/BatchJob.h"
#include "batch/BatchRun.h"
#include "export/ExcelWrapper.h"
#include "io/ErrnoText.h"
#include "io/FileIdentity.h"
#include "io/OutputPolicy.h"
#include "io/SaveFailure.h"
#include "map/MapFeatures.h"
#include "map/MapTables.h"
#include "nn/InputPreparation.h"
#include "nn/ModelCard.h"
#include "nn/NeuralNetwork.h"
#include "nn/ReportNetwork.h"
#include "nn/Training.h"
#include "nn/TrainingRun.h"
#include "nn/WeightsFile.h"
#include "nn/WeightsFileCheck.h"
#include "report/ReportFile.h"
#include "report/measurements.h"
#include "support/EncodedReports.h"
#include "support/Reports.h"
#include "table/RegionalFormat.h"
#include "trend/ControlChart.h"
#include "trend/SummaryTrend.h"
#include "ui/CoreText.h"
#include "ui/Dialogs.h"
#include "ui/Translation.h"
#include "ui/chart/TrendChartWindow.h"
#include "ui/pdf/VerdictPdf.h"

using orvane::Confusion;
using orvane::CrossValidation;
using orvane::NNReport;
using orvane::test::Language;
using orvane::ui::coreText;
using orvane::ui::coreWarningsText;
using orvane::ui::TrendChartWindow;

namespace {

// Both classes the same readings: no start tells them apart.
std::vector<NNReport> indistinguishable() {
    // The rows are built without looking at `label`, so the four reports hold identical readings
    // and no network can do better than a balanced accuracy of 50 %. Both columns still change
    // over the ten points, which keeps the constant-sensor refusal out of the way. The positives
    // come first, to match the positive_count of 2 set where this list becomes a TrainingSet.
    std::vector<NNReport> set;
    for (int label : {1, 1, 0, 0}) {
        std::vector<std::vector<double>> rows(10, std::vector<double>(2));
        for (std::size_t t = 0; t < rows.size(); ++t) {
            rows[t] = {std::sin(0.3 * static_cast<double>(t)), 0.1 * static_cast<double>(t)};
        }
        set.emplace_back(label, rows);
    }
    return set;
}

// Keeps the trainings in these tests short. The quality of the network does not matter here: the
// rows need the refusals and warnings of a training, not a good result. Callers copy the settings
// and change one field, such as the learning rate or allow_weak, for their case.
orvane::TrainingSettings quickSettings() {
    orvane::TrainingSettings s;
    s.epochs = 5;
    s.restarts = 1;
    s.start = orvane::StartKind::Random;
    return s;
}

// The reader's error for `path`.
std::string readerError(const std::string& path) {
    // The error is returned as text so that a row can be built from it. When nothing is thrown the
    // answer is "read", which matches no German sentence, so a reader that stops refusing shows up
    // as a failed row.
    try {
        orvane::openReport(path);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "read";
}

// The warning of reading `bytes` as a report file at `path`.
std::string damagedReportWarning(const std::string& path, const std::string& bytes) {
    // Returns the warning only when there is exactly one; with none or several, a fixed text comes
    // back that cannot match the German of the row. A new warning for one of the damaged reports
    // therefore fails its row instead of being overlooked.
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return "not written";
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Closing flushes what QFile has buffered. Without it the reader could open the file while
    // part of `bytes` is still in memory and complain about a cut report instead of the damage
    // under test.
    file.close();
    const orvane::ReportRead read = orvane::readReport(path);
    return read.warnings.size() == 1 ? read.warnings.front() : "not one warning";
}

// The reader's error for a file holding `bytes`.
std::string readerErrorOf(const std::string& path, const std::string& bytes) {
    // Writes the file, then leaves the reading to readerError. The bytes are written as they are,
    // in binary mode, so line ends and NUL characters reach the reader unchanged and line numbers
    // worked out on the string hold for the file.
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return "not written";
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    return readerError(path);
}

// The reader's error for `bytes` read with the bounds the window reads with.
std::string boundedReaderErrorOf(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return "not written";
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    try {
        orvane::ReportLimits limits;
        // With boundResults set, the reader also refuses reports whose results would need far more
        // memory than their table takes. readerError reads without this bound, so the two rows
        // about the 8-fold size have to come through here.
        limits.boundResults = true;
        orvane::openReportWithin(path, limits);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "read";
}

// A report whose "Data Points" line names `sensors` sensors over `rows` lines of ids only.
std::string wideReport(std::size_t sensors, std::size_t rows) {
    // For 2 sensors and 1 row the text is "Data Points", tab, "S", tab, "S", newline, "1",
    // newline, "End of iteration.", newline. A row has no tab and so no reading, which makes a
    // small file that claims a very large table: the two numbers can be chosen freely to reach a
    // limit.
    std::string text = "Data Points";
    for (std::size_t s = 0; s < sensors; ++s) text += "\tS";
    text += '\n';
    for (std::size_t r = 1; r <= rows; ++r) text += std::to_string(r) + "\n";
    return text + "End of iteration.\n";
}

// A sparse file of `bytes` bytes at `path`.
bool sparseFile(const std::string& path, std::uintmax_t bytes) {
    // The size is set by resizing and nothing is written, so on a file system with sparse files
    // even a length of 64 GiB takes next to no space or time. The answer is false when the file
    // cannot be opened or resized, and callers check it with QVERIFY.
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.resize(static_cast<qint64>(bytes));
}

// The error of reading `path` as a summary.
std::string summaryError(const std::string& path) {
    // Catches TrendError alone, the type that carries sentences meant for the user. An exception
    // of another type leaves this function and fails the test, so a refusal thrown with the wrong
    // type does not pass for a worded one.
    try {
        orvane::trend::readSummary(path);
    } catch (const orvane::trend::TrendError& e) {
        return e.what();
    }
    return "read";
}

// A summary of nine runs a day apart in `dir`: the P score steady but for the eighth, the ninth
// without one; the second sensor's column has a value in the first run alone.
std::string writeTrendSummary(const std::string& dir) {
    const std::string path = dir + "/summary.csv";
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return "not written";
    file.write("File,Date-time,Sensor-0 Maximum amplitude,Sensor-1 Maximum amplitude,P score\n");
    // The eighth score, 0.2, pulls the mean of the eight values down to 6.51 / 8 = 0.81375, so the
    // first seven all lie above it. That gives theTrendsWindowSaysWhyInGerman its seven in a row
    // on one side. Changing a score can change which rules are broken.
    const char* scores[] = {"0.9", "0.92", "0.88", "0.91", "0.89", "0.9", "0.91", "0.2", ""};
    for (int i = 0; i < 9; ++i) {
        // `%1` stands twice and the first arg() fills both places, so run 1 becomes
        // "r1.txt,2024-07-01T10:00:00,10,3,0.9" and run 2 "r2.txt,2024-07-02T10:00:00,11,,0.92".
        // The fixed "0" before the day holds for up to nine runs; a tenth would give the day
        // "010".
        file.write(QStringLiteral("r%1.txt,2024-07-0%1T10:00:00,%2,%3,%4\n")
                       .arg(i + 1)
                       .arg(10 + i)
                       .arg(i == 0 ? QStringLiteral("3") : QString())
                       .arg(QString::fromUtf8(scores[i]))
                       .toUtf8());
    }
    // The file is closed by its destructor when the function ends, so the rows are on disk by the
    // time the caller reads the path.
    return path;
}

// The refusal of reading `positive` and `negative` as a training set (through `reader` when one
// is given).
std::string trainingSetError(const std::vector<std::string>& positive,
                             const std::vector<std::string>& negative,
                             const std::optional<std::vector<std::int32_t>>& sensors = std::nullopt,
                             const orvane::ReportOpener& reader = {}) {
    // `sensors` keeps two cases apart that are worded differently: std::nullopt means that no
    // selection is passed, an empty list that nothing is ticked. `reader` takes the place of the
    // normal report reader and lets a row feed in readings that are changed after parsing.
    try {
        if (reader) {
            orvane::readTrainingSet(positive, negative, sensors, {}, reader);
        } else {
            orvane::readTrainingSet(positive, negative, sensors);
        }
    } catch (const orvane::TrainingSetError& e) {
        return e.what();
    }
    return "read";
}

// Why parseModelCard refuses `text`.
std::string cardRefusal(const std::string& text) {
    // A refusal arrives as a std::runtime_error whose text is only the reason, such as "it is not
    // a model card" in the core's words. The answer "parsed" has a use of its own: modelCardRows
    // compares with it to prove that the unchanged card is accepted.
    try {
        orvane::parseModelCard(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "parsed";
}

// A card's JSON with the value of `key` (a number, a text or a list) replaced by `value`.
std::string withValue(const std::string& json, const char* key, const char* value) {
    QString text = QString::fromStdString(json);
    // Group 1 holds the quoted key with its colon and blank, group 2 the value: a whole list in
    // brackets, or else the text up to the next comma or line end. A list needs its own
    // alternative because its commas would end the second one too early. The pattern relies on one
    // blank after the colon, as modelCardJson writes it.
    const QRegularExpression member(
        QStringLiteral(R"x(("%1": )(\[[^\]]*\]|[^,\n]*))x").arg(QLatin1String(key)));
    // Replaces the value of each member of that name, nested ones included. The pattern has two
    // groups, so in a replacement such as "\199" Qt reads group 1 followed by the text "99", not a
    // group 19. A text value must bring its own quotation marks to keep the JSON well formed.
    text.replace(member, QStringLiteral("\\1") + QLatin1String(value));
    return text.toStdString();
}

// The refusal of putting `paths` on a map (every report Positive) with `sensors` ticked.
std::string mapError(const std::vector<std::string>& paths,
                     const std::optional<std::vector<std::int32_t>>& sensors = std::nullopt) {
    // Settings other than the sensors keep their defaults. The list of classes must be as long as
    // `paths`, one class per report, so it is built from paths.size(); with no paths both lists
    // are empty, which is the case "nothing to map".
    orvane::MapSettings settings;
    settings.sensors = sensors;
    try {
        orvane::readMapFeatures(
            paths, std::vector<orvane::MapClass>(paths.size(), orvane::MapClass::Positive),
            settings);
    } catch (const orvane::MapError& e) {
        return e.what();
    }
    return "on the map";
}

// The line number (from 1) of the line of `text` that begins at `at`.
int lineAt(const std::string& text, std::size_t at) {
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) +
           1;
}

// The run has taken no report, so all its counts are 0 and the sentence is the same each time.
// `countUpToDate` decides whether the sentence also names the reports that are up to date, which
// is a second shape to translate.
std::string doneLine(bool countUpToDate) {
    orvane::BatchRunOptions options;
    options.countUpToDate = countUpToDate;
    return orvane::BatchRun(options).doneLine();
}

// Trains on the reports that cannot be told apart, with sensor indexes for their two columns. The
// settings decide which refusal comes: the quick ones end in the weak-network refusal, a huge
// learning rate in the one about weights that are not finite.
std::string refusal(const orvane::TrainingSettings& settings) {
    try {
        orvane::trainNetwork(indistinguishable(), {0, 1}, settings);
    } catch (const orvane::TrainingError& e) {
        return e.what();
    }
    return "kept";
}

// The warnings of a classification of a report unlike the training reports in every respect.
std::vector<std::string> guardWarnings() {
    // Four things differ, one for each warning: 3 sensors against 2, a rate of 1 against 2, a last
    // phase of 61 against 60, and an input of 9.0 where training saw 0 to 1. The first column's
    // 0.5 lies inside its range and adds no fifth warning, which classificationRows relies on when
    // it expects exactly four.
    orvane::InputSpec spec;
    spec.profile.points_per_second = 2;
    spec.profile.phases = orvane::PhaseDurations{10, 20, 30, 40, 50, 60};
    spec.profile.report_sensors = 2;
    spec.profile.input_min = {0.0, 0.0};
    spec.profile.input_max = {1.0, 1.0};
    orvane::ReportProfile profile;
    profile.points_per_second = 1;
    profile.phases = {10, 20, 30, 40, 50, 61};
    profile.sensors = 3;
    const NNReport prepared(0, std::vector<std::vector<double>>{{0.5, 9.0}});
    // The list names a sensor for the first column only. The second column, the one far out of
    // range, has no index and is worded as the humidity, so the German row expects "Feuchte" and
    // not a sensor number.
    return orvane::profileWarnings(spec, prepared, profile, {4});
}

}  // namespace

// Qt Test calls initTestCase once at the start, then the other private slots in turn. A slot whose
// name ends in _data is not a test: it fills the table for the slot of the same name, which then
// runs once per row. The two names must stay in step, and new tests must be private slots to be
// found.
class CoreTextTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { orvane::test::failOnQtWarnings(); }
    void knownSentencesAreWordedInGerman_data();
    void knownSentencesAreWordedInGerman();
    void unknownTextPassesUnchanged();
    void decimalNumbersTakeTheWindowsSeparator();
    void theTrendsWindowSaysWhyInGerman();
    void aPdfThatCannotBeWrittenSaysWhyInGerman();
};

// A row of knownSentencesAreWordedInGerman: the core's sentence and the window's German for it.
static void germanRow(const char* name, const std::string& english, const QString& german) {
    // Here the German is a ready QString, for rows that put a path or a number into it. Several
    // groups use a local `row` taking plain UTF-8 text instead, for sentences that are fixed.
    QTest::newRow(name) << QString::fromStdString(english) << german;
}

// Writes `text` as the file `name` in `dir`; its path.
static std::string writtenIn(const std::string& dir, const char* name, const std::string& text) {
    // The file object closes the file at the end of the function, before the caller can read it.
    // The path is built the same way for opening and for the answer, with "/" as separator, so it
    // also appears in the sentences exactly as the rows expect it.
    QFile file(QString::fromStdString(dir + "/" + name));
    if (file.open(QIODevice::WriteOnly)) file.write(text.data(), qint64(text.size()));
    return dir + "/" + name;
}

// A scratch folder for the files that a group of rows reads, and the way to write them.
struct RowFiles {
    // `folder` must stay the first member: members are initialised in the order of their
    // declaration, and `dir` and `at` take their values from it. Both hold the same path, once for
    // the core and once for the expected German. The folder and its files are deleted with the
    // struct, so sentences that need a file must be made while it lives.
    QTemporaryDir folder;
    std::string dir = folder.path().toStdString();
    QString at = folder.path();
    auto writer() const {
        // The lambda holds `this`, so it may be used only while its RowFiles exists and stays in
        // place. The row functions keep both as locals, with the struct declared first.
        return [this](const char* name, const std::string& text) {
            return writtenIn(dir, name, text);
        };
    }
};

// The rows of knownSentencesAreWordedInGerman, by where the sentences come from.
static void evidenceRows() {
    // The expected text goes through fromUtf8 because the sentences contain umlauts and German
    // quotation marks, which are several bytes each in the source.
    const auto row = [](const char* name, const std::string& english, const char* german) {
        QTest::newRow(name) << QString::fromStdString(english) << QString::fromUtf8(german);
    };
    // The four counts are, in order, true P called P, true P called N, true N called P and true N
    // called N. Here 3 + 2 = 5 of 6 reports are right, which is 83.3 %. The balanced accuracy
    // averages the two classes: (3/4 + 2/2) / 2 = 87.5 %.
    const Confusion c{3, 1, 0, 2};
    CrossValidation cv;
    cv.folds = 2;
    // All six reports are called rightly here, so this accuracy is 100.0 %. It serves two rows:
    // its own sentence, and the warning for which the training accuracy has to lie far below it.
    cv.confusion = {4, 0, 0, 2};
    row("training accuracy", orvane::trainingAccuracyLine(c),
        "Trainingsgenauigkeit: 83.3 % (5 von 6 Berichten)");
    // A total of one report gives the singular "Bericht", a form of its own in German that the
    // plural rows do not reach.
    row("one report", orvane::trainingAccuracyLine({1, 0, 0, 0}),
        "Trainingsgenauigkeit: 100.0 % (1 von 1 Bericht)");
    row("cross-validated accuracy", orvane::crossValidatedAccuracyLine(cv),
        "Kreuzvalidierte Genauigkeit: 100.0 % (6 von 6 Berichten, 2-fach)");
    row("confusion", orvane::confusionLine(c),
        "Verwechslungen (wahr P: erkannt als P, N; wahr N: erkannt als P, N): 3 1; 0 2");
    row("balanced accuracy", orvane::balancedAccuracyLine(c),
        "Balancierte Genauigkeit: 87.5 % (positiv 3 von 4, negativ 2 von 2)");
    row("too few for cross-validation", orvane::crossValidationTooFewText(),
        "Die Kreuzvalidierung braucht mindestens 2 Berichte jeder Klasse");
    row("reports called wrongly", orvane::trainingAccuracyWarning(c),
        "Das Netz ordnet 1 seiner 6 Trainingsberichte falsch ein: Dieser Start hat sie nicht "
        "getrennt.");
    // Two of these four reports are right, so the sentence sets 50.0 % against the 100.0 % of
    // `cv`. The call takes the training counts first and the cross-validation second.
    row("training far below cross-validation",
        orvane::trainingBelowCrossValidationWarning({1, 1, 1, 1}, cv),
        "Die Trainingsgenauigkeit (50.0 %) liegt weit unter der kreuzvalidierten Genauigkeit "
        "(100.0 %): Das behaltene Netz passt zu seinen eigenen Berichten schlechter als die Netze "
        "der Teilmengen zu ihren, die kreuzvalidierte Zahl überschätzt es also.");
}

static void trainingRefusalRows() {
    const auto row = [](const char* name, const std::string& english, const char* german) {
        QTest::newRow(name) << QString::fromStdString(english) << QString::fromUtf8(german);
    };
    // Refusals of two sentences, worded sentence by sentence.
    orvane::TrainingSettings weak = quickSettings();
    // The count, the spread and the learning rate are cut out of the English sentence and put into
    // the German one, so the row does not depend on the numbers a training happens to give. The
    // 50.0 % can stay fixed: identical reports all get the same call, which is right for one class
    // and wrong for the other.
    const std::string weakRefusal = refusal(weak);
    QVERIFY2(weakRefusal.starts_with("None of the "), weakRefusal.c_str());
    const std::size_t starts = weakRefusal.find(" starts");
    // "None of the " has 12 characters, so the count begins at index 12 and runs up to " starts".
    // The check above makes sure that the sentence really opens with these words before they are
    // skipped.
    const std::string count = weakRefusal.substr(12, starts - 12);
    const std::size_t by = weakRefusal.find("varying by ") + 11;
    const std::string spread = weakRefusal.substr(by, weakRefusal.find(" at most") - by);
    const std::size_t rateAt = weakRefusal.find("learning rate (") + 15;
    // "learning rate (" has 15 characters. If it is not found, find gives npos, and adding 15
    // wraps round to 14; the check for more than 15 catches that before substr is called with a
    // wrong start.
    QVERIFY2(rateAt > 15, weakRefusal.c_str());
    const std::string rate = weakRefusal.substr(rateAt, weakRefusal.find(')', rateAt) - rateAt);
    // The three texts go into one arg() call, which fills the places in a single pass, so nothing
    // inside an inserted value can be taken for a later placeholder. The percent sign after 50.0
    // is followed by a comma and not by a digit, so arg() leaves it alone.
    QTest::newRow("weak network refused")
        << QString::fromStdString(weakRefusal)
        << QStringLiteral(
               "Keiner der %1 Starts des Trainings hat ein Netz ergeben, das seine "
               "eigenen Trainingsberichte unterscheidet (beste balancierte Genauigkeit "
               "50.0 %, P-Werte schwanken um höchstens %2), deshalb wurde es nicht "
               "behalten. Wahrscheinliche Ursache: Das Netz gibt jedem Bericht fast "
               "denselben Wert, was eine für diese Berichte zu große oder zu kleine "
               "Lernrate (%3) bewirkt; oder die ausgewählten Sensoren unterscheiden "
               "sich zwischen den Listen nicht.")
               .arg(QString::fromStdString(count), QString::fromStdString(spread),
                    QString::fromStdString(rate));
    orvane::TrainingSettings huge = quickSettings();
    // Near the largest double, about 1.8e308, so the updates overflow and the weights stop being
    // finite numbers. This has to be refused with its own sentence and not as a weak network,
    // although the reports are the same as above.
    huge.learning_rate = 1e308;
    row("weights not finite", refusal(huge),
        "Das Training hat Gewichte hinterlassen, die keine endlichen Zahlen sind, deshalb wurde "
        "das Netz nicht behalten; trainieren Sie mit einer kleineren Lernrate.");

    // A weak network kept on request: its warning holds a "; " of its own.
    weak.allow_weak = true;
    orvane::TrainingSet set;
    set.samples = indistinguishable();
    set.sensors = {0, 1};
    set.positive_count = 2;
    const auto kept = orvane::runTraining(set, weak, std::string("skipped"));
    // Checked before front() is called: on an empty list that call is undefined, and an empty
    // `kept` has no warnings to look at.
    QVERIFY(kept && !kept->warnings.empty());
    row("weak network kept", kept->warnings.front(),
        "Das Netz ist schwach: Kein Start hat seine eigenen Trainingsberichte unterschieden, und "
        "es wurde nur behalten, weil das verlangt war; jede Klassifizierung damit sagt es.");

    // A fold that cannot train: the second sensor varies in one report alone.
    orvane::TrainingSet folds;
    for (int label : {1, 1, 0, 0}) {
        std::vector<std::vector<double>> rows(10, std::vector<double>(2, 0.0));
        for (std::size_t t = 0; t < rows.size(); ++t) {
            // The first sensor rises by 1.5 per point in the positives and by 1.0 in the
            // negatives, so the classes do differ. The second sensor stays 0 except in the very
            // first report, the one added while the list is still empty. The fold that leaves this
            // report out trains on three reports whose second sensor never changes.
            rows[t][0] = (label ? 1.5 : 1.0) * static_cast<double>(t);
            if (folds.samples.empty()) rows[t][1] = static_cast<double>(t);
        }
        folds.samples.emplace_back(label, rows);
    }
    folds.sensors = {0, 1};
    folds.positive_count = 2;
    const auto run = orvane::runTraining(folds, weak, std::nullopt);
    QVERIFY(run);
    std::string failedFolds;
    // The run may give other warnings as well, such as one about a weak network, and their order
    // is not what is tested. The wanted one is therefore searched for by its words instead of
    // being taken from a fixed place.
    for (const std::string& w : run->warnings) {
        if (w.find("folds could not be trained") != std::string::npos) failedFolds = w;
    }
    // One of two folds fails: the one holding out the first report. The other has that report
    // among its training reports, so both of its sensors vary. The row covers the singular verb
    // "konnte" that German needs for a single fold.
    row("folds not trained", failedFolds,
        "1 von 2 Teilmengen konnte nicht trainiert werden (ein Sensor ändert sich in den anderen "
        "Teilmengen nicht, oder kein Start hat ihre Berichte unterschieden); ihre Berichte gelten "
        "als falsch eingeordnet.");
}

static void classificationRows() {
    // The warnings of a classification, joined by "; " as the results page shows them.
    const std::vector<std::string> guards = guardWarnings();
    // The phase warning is taken by its index below, so the number of warnings is checked first.
    // Their order is sensors, rate, phases, inputs, which puts the phases at index 2.
    QCOMPARE(guards.size(), std::size_t{4});
    // The phase durations are named as the report format names them, in German too.
    const std::string& phases = guards[2];
    // The warning has two bracketed lists, the report's own durations first and those of the
    // training reports last. Searching from the front and from the back finds the two opening
    // brackets without knowing the text between them.
    const std::size_t own = phases.find('(') + 1, theirs = phases.rfind('(') + 1;
    const QString ownPhases = QString::fromStdString(phases.substr(own, phases.find(')') - own));
    // The sentence ends with the closing bracket of the second list, so size() - 1 is the position
    // of that bracket, and subtracting `theirs` gives the length of the text inside.
    const QString theirPhases =
        QString::fromStdString(phases.substr(theirs, phases.size() - 1 - theirs));
    QTest::newRow("classification warnings")
        << QString::fromStdString(orvane::warningsText(guards))
        << QStringLiteral(
               "er hat 3 Sensoren, die Trainingsberichte hatten 2; seine Rate (1 Punkte pro "
               "Sekunde) weicht von der der Trainingsberichte (2) ab; seine Phasendauern (%1) "
               "weichen von denen der Trainingsberichte (%2) ab; seine Eingaben der Feuchte "
               "liegen weit außerhalb des Bereichs, auf dem das Netz trainiert wurde")
               .arg(ownPhases, theirPhases);
}

// Messages of weights files, model cards, saves, ticks and conversions; `dir` a scratch folder.
static void weightsSaveAndRunRows(const std::string& dir, const QString& folderPath) {
    const auto row = [](const char* name, const std::string& english, const char* german) {
        QTest::newRow(name) << QString::fromStdString(english) << QString::fromUtf8(german);
    };
    // A weights file without its model card, or with one that cannot be read.
    const std::string weights = dir + "/net.nn";
    const std::string cardPath = orvane::modelCardPath(weights);
    // Saving writes the weights and no model card, which is what the next row needs. The file
    // stays in the folder for the rows after it: first with a damaged card beside it, then as a
    // file for a network of another shape.
    QVERIFY(orvane::NeuralNetwork(2, 3, 5, 1).save_weights(weights).error.empty());
    const QString cardText = QString::fromStdString(cardPath);
    QTest::newRow("no model card")
        << QString::fromStdString(orvane::loadModelCard(weights).warning)
        << QStringLiteral(
               "Neben der Gewichtsdatei „%1“ liegt keine Modellkarte „%2“: Die "
               "Sensoren, mit denen das Netz trainiert wurde, lassen sich nicht prüfen.")
               .arg(QString::fromStdString(weights), cardText);
    {
        // The inner block closes the file before loadModelCard reads it. A lone "{" is JSON that
        // breaks off, so the card is there but cannot be parsed, which is a different sentence
        // from a card that is missing.
        QFile card(cardText);
        QVERIFY(card.open(QIODevice::WriteOnly));
        card.write("{");
    }
    // The reason is worded too; the JSON reader's own words stay as they are.
    const std::string unusable = orvane::loadModelCard(weights).warning;
    // "(it is not JSON (" has 17 characters, so `reasonAt` is where the JSON reader's own message
    // begins; it ends before ")) and". The message is copied into the expected German because its
    // words belong to the JSON library and may differ between its releases.
    const std::size_t reasonAt = unusable.find("(it is not JSON (") + 17;
    const std::string reason = unusable.substr(reasonAt, unusable.find(")) and") - reasonAt);
    QTest::newRow("model card unusable")
        << QString::fromStdString(unusable)
        << QStringLiteral(
               "Die Modellkarte „%1“ ist nicht verwendbar (sie ist kein JSON (%2)) und wird "
               "übergangen: Die Sensoren, mit denen das Netz trainiert wurde, lassen sich nicht "
               "prüfen.")
               .arg(cardText, QString::fromStdString(reason));
    QTest::newRow("weights of another shape")
        << QString::fromStdString(*orvane::weightsFileRefusal(weights, "net.nn", {3, 3, 5}))
        << QStringLiteral(
               "Die Gewichtsdatei „net.nn“ wurde für ein Netz aus 2 Sensoren, 3 "
               "Datenpunkten und 5 verdeckten Neuronen gespeichert; das verwendete Netz "
               "hat 3 Sensoren, 3 Datenpunkte und 5 verdeckte Neuronen. Es wurde nichts "
               "geladen.");
    // The path is used for reading and the bare name for the message, so the expected sentences
    // need no scratch path. The asked shape is the same for the three files; each is refused for
    // its contents alone. "loaded" stands for no refusal.
    const auto refusedWeights = [&dir](const char* name, const QByteArray& text) {
        const std::string path = dir + "/" + name;
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly)) return std::string("not written");
        file.write(text);
        file.close();
        return orvane::weightsFileRefusal(path, name, {2, 3, 5}).value_or("loaded");
    };
    // These three files fail at different points: no content at all, one line of numbers where at
    // least 4 are needed, and a word where a number should be. For the last, the quoted word and
    // its line number are variable parts that pass through unchanged.
    row("weights file empty", refusedWeights("empty.nn", ""),
        "Die Gewichtsdatei „empty.nn“ kann nicht geladen werden: sie ist leer.");
    row("weights file of one line", refusedWeights("one.nn", "1 2\n"),
        "Die Gewichtsdatei „one.nn“ kann nicht geladen werden: sie hat 1 Zeile mit Zahlen, eine "
        "Gewichtsdatei mindestens 4.");
    row("weights file of text", refusedWeights("text.nn", "hello\n"),
        "Die Gewichtsdatei „text.nn“ kann nicht geladen werden: sie enthält Text, keine Zahlen "
        "(Zeile 1 enthält \"hello\").");
    // The result is filled in by hand, without a file, because only its wording is tested. 60
    // numbers are needed and 40 were read, so the last 60 - 40 = 20 values keep what they had.
    // With `stopped_at_text` the sentence says that the 40 numbers stand before some text.
    orvane::LoadWeightsResult shortFile;
    shortFile.network_shape = {2, 3, 5};
    shortFile.opened = true;
    shortFile.numbers_needed = 60;
    shortFile.numbers_read = 40;
    shortFile.numbers_in_file = 40;
    shortFile.stopped_at_text = true;
    row("weights file too short", shortFile.message("net.nn"),
        "Die Gewichtsdatei „net.nn“ enthält 40 Zahlen vor einem Text, der keine Zahl ist; ein "
        "Netz aus 2 Sensoren, 3 Datenpunkten und 5 verdeckten Neuronen braucht 60. Die letzten 20 "
        "Werte des Netzes blieben, wie sie waren.");
    // One number missing, 60 - 59 = 1, changes the last German sentence to the singular: "Der
    // letzte Wert" and "blieb, wie er war". Both counts are changed together to keep the result
    // consistent.
    orvane::LoadWeightsResult oneShort = shortFile;
    oneShort.numbers_read = 59;
    oneShort.numbers_in_file = 59;
    row("weights file one number short", oneShort.message("net.nn"),
        "Die Gewichtsdatei „net.nn“ enthält 59 Zahlen vor einem Text, der keine Zahl ist; ein "
        "Netz aus 2 Sensoren, 3 Datenpunkten und 5 verdeckten Neuronen braucht 60. Der letzte "
        "Wert des Netzes blieb, wie er war.");
    // Here the network got all the 60 numbers it needs and the file has 10 more. `stopped_at_text`
    // is taken back to false, since the copy would otherwise describe a text that follows the
    // numbers.
    orvane::LoadWeightsResult longFile = shortFile;
    longFile.numbers_read = 60;
    longFile.numbers_in_file = 70;
    longFile.stopped_at_text = false;
    row("weights file too long", longFile.message("net.nn"),
        "Die Gewichtsdatei „net.nn“ enthält 70 Zahlen; ein Netz aus 2 Sensoren, 3 Datenpunkten "
        "und 5 verdeckten Neuronen braucht 60. Sie wurde wahrscheinlich für ein anderes Netz "
        "gespeichert.");

    // A file that could not be saved: the sentence, and in it the reason, each worded.
    row("workbook not saved",
        orvane::ExportError("/o/a.xlsx", orvane::io::saveFailureText(EACCES)).what(),
        "„/o/a.xlsx“ kann nicht gespeichert werden: keine Berechtigung, dort zu schreiben");
    // A reason without a translation stays as it is, but the sentence around it is still worded.
    // The user then at least reads in German which file was not saved.
    row("reason not known", orvane::ExportError("/o/a.xlsx", "the moon is full").what(),
        "„/o/a.xlsx“ kann nicht gespeichert werden: the moon is full");
    // The folder "none" is never created, so the save must fail. The reason names that folder, not
    // the file, and the scratch path therefore appears twice in the expected sentence; one arg()
    // fills both places.
    const std::string unsaved = dir + "/none/net.nn";
    QTest::newRow("weights not saved")
        << QString::fromStdString(orvane::NeuralNetwork(2, 3, 5, 1).save_weights(unsaved).error)
        << QStringLiteral(
               "Die Gewichtsdatei „%1/none/net.nn“ konnte nicht gespeichert werden: "
               "der Ordner „%1/none“ existiert nicht.")
               .arg(folderPath);

    // Ticks that differ from the network's sensors; the window's advice follows as it is.
    orvane::ModelCard card;
    // The sensor lists have no number in common and appear in the sentence in the order given. The
    // advice "tick them." is handed in by the caller and is no sentence of the core, so it has to
    // come out unchanged after the semicolon.
    card.sensors = {0, 3, 6};
    QTest::newRow("ticks differ")
        << QString::fromStdString(
               *orvane::sensorSelectionConflict(card, {1, 2, 4}, "/n/net.nn", "tick them."))
        << QStringLiteral(
               "Das Netz „/n/net.nn“ wurde mit den Sensoren 0, 3, 6 trainiert (so steht "
               "es in seiner Modellkarte „%1“), ausgewählt sind aber die Sensoren 1, 2, "
               "4; tick them.")
               .arg(QString::fromStdString(orvane::modelCardPath("/n/net.nn")));
    // An empty path gives the sentence without file names, and an empty list of ticks the words
    // "kein Sensor" in place of numbers. Both are shapes of their own and need their own
    // translation.
    row("nothing ticked", *orvane::sensorSelectionConflict(card, {}, "", "tick them."),
        "Das Netz wurde mit den Sensoren 0, 3, 6 trainiert (so steht es in seiner Modellkarte), "
        "ausgewählt ist aber kein Sensor; tick them.");

    // The lines of a conversion run.
    row("converted", orvane::convertedLine("Pos-1"), "Bericht: Pos-1.xlsx umgewandelt");
    row("results written", orvane::doneLine("Pos-1", ".csv"),
        "Verarbeitung: Pos-1.report.csv fertig");
    // This is the helper above, which asks an empty run for its closing line. The line two rows
    // earlier comes from the core function of the same name, which takes a report name and an
    // extension.
    row("run done", doneLine(false),
        "Fertig: 0 Berichte umgewandelt, 0 übersprungen (keine Datenpunkte), 0 fehlgeschlagen");
    row("run done, up to date counted", doneLine(true),
        "Fertig: 0 Berichte umgewandelt, 0 aktuell, 0 übersprungen (keine Datenpunkte), 0 "
        "fehlgeschlagen");
    // The file name itself contains ": ", the same characters that separate it from the message.
    // The split must not happen at the first of them, or "1.txt" would be taken for a part of the
    // sentence. The folder "/r/" is left out of the line.
    row("no data points", orvane::noDataPointsLine("/r/Empty: 1.txt"),
        "Empty: 1.txt: Der geöffnete Bericht enthält keine Sensorwerte");

    row("decimal comma", orvane::RegionalFormat::decimalComma().decimalSeparatorNote(),
        "Dieser Computer verwendet ein Komma als Dezimaltrennzeichen, wie in „0,5“.");
    row("decimal point", orvane::RegionalFormat::invariant().decimalSeparatorNote(),
        "Dieser Computer verwendet einen Punkt als Dezimaltrennzeichen, wie in „0.5“.");
}

static void fileRows() {
    // Why a report file could not be read, the system's own reason too.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string dir = folder.path().toStdString();
    // The folder exists and only the file is missing, which gives the short "nicht gefunden". When
    // the folder is missing too, as in the next row, the sentence names the folder instead, since
    // that is what the user has to correct.
    QTest::newRow("report not found")
        << QString::fromStdString(readerError(dir + "/gone.txt"))
        << QStringLiteral("Berichtsdatei „%1/gone.txt“ nicht gefunden").arg(folder.path());
    QTest::newRow("report folder missing")
        << QString::fromStdString(readerError(dir + "/none/gone.txt"))
        << QStringLiteral(
               "Berichtsdatei „%1/none/gone.txt“ kann nicht geöffnet werden: Der "
               "Ordner „%1/none“ existiert nicht")
               .arg(folder.path());
    const std::string folderError = readerError(dir);
    const std::string opening = "cannot open report file \"" + dir + "\": ";
    // Checked before the row is added, so that a change of the English opening is reported with
    // the real text. Otherwise it would show only as a sentence left untranslated.
    QVERIFY2(folderError.starts_with(opening), folderError.c_str());
    QTest::newRow("report is a folder")
        << QString::fromStdString(folderError)
        << QStringLiteral("Berichtsdatei „%1“ kann nicht geöffnet werden: Ist ein Ordner")
               .arg(folder.path());

    // A line the reader cannot read.
    const std::string good = orvane::test::reportText(orvane::test::ReportContent());
    // The position is found in the undamaged text and used three times: as the end of the part
    // kept, as the place to look for the line end from, and for the expected line number. The
    // number still holds for the damaged text, because the replacement adds no line before it.
    const std::size_t header = good.find("BaseLine=");
    // (Built from parts: replace and insert trip a false warning of GCC 12.)
    const std::string badHeader =
        good.substr(0, header) + "BaseLine=ten" + good.substr(good.find('\n', header));
    QTest::newRow("header value not a number")
        << QString::fromStdString(readerErrorOf(dir + "/header.txt", badHeader))
        << QStringLiteral("Zeile %1: Der Wert von \"BaseLine\" (\"ten\") ist keine ganze Zahl")
               .arg(lineAt(good, header));
    // One past the end of the "Data Points" line, so the first character of the first data row.
    // The reading begins after the first tab of that row, behind the data point's number, and ends
    // at the next tab; the sample report must therefore have a second reading in the row.
    const std::size_t firstRow = good.find('\n', good.find("Data Points")) + 1;
    const std::size_t reading = good.find('\t', firstRow) + 1;
    const std::string badReading =
        good.substr(0, reading) + "x1" + good.substr(good.find('\t', reading));
    QTest::newRow("reading not a number")
        << QString::fromStdString(readerErrorOf(dir + "/reading.txt", badReading))
        << QStringLiteral("Zeile %1: Messwert 1 von Datenpunkt 1 (\"x1\") ist keine Zahl")
               .arg(lineAt(good, firstRow));
    // The extra line end goes in right before the first data row, so the blank line takes over
    // that row's line number and lineAt on the undamaged text gives the expected one.
    const std::string blank = good.substr(0, firstRow) + "\n" + good.substr(firstRow);
    QTest::newRow("blank line in the table")
        << QString::fromStdString(readerErrorOf(dir + "/blank.txt", blank))
        << QStringLiteral(
               "Zeile %1: Leerzeile in der Datenpunkttabelle (erwartet: ein "
               "Datenpunkt oder „End of iteration.“)")
               .arg(lineAt(good, firstRow));

    // What looked wrong in a report that was read all the same.
    for (const orvane::test::DamagedCase& damaged : orvane::test::damagedCases()) {
        const std::string name = damaged.name;
        const std::string path = dir + "/" + name + ".txt";
        // The path is put in first and the rest of the sentence added behind it. In the NUL case
        // arg() is called on that rest alone, before the two are joined, so a percent sign in a
        // scratch path could not be mistaken for a placeholder.
        const QString quoted = QStringLiteral("„%1“: ").arg(QString::fromStdString(path));
        if (name == "SpacesInsteadOfTabs") {
            QTest::newRow("no tab")
                << QString::fromStdString(damagedReportWarning(path, damaged.bytes))
                << quoted + QStringLiteral(
                                "2 Datenpunktzeile(n) ohne Tabulator (die erste ist Zeile 15), "
                                "obwohl die Zeile „Data Points“ 2 Sensor(en) nennt: Ihre "
                                "Messwerte werden als 0 gelesen. Sind die Spalten durch "
                                "Leerzeichen getrennt?");
        } else if (name == "EightBitTextBeforeUtf16") {
            QTest::newRow("8-bit text before UTF-16")
                << QString::fromStdString(damagedReportWarning(path, damaged.bytes))
                << quoted + QStringLiteral(
                                "als UTF-16 ohne Bytereihenfolge-Markierung gelesen, "
                                "aber die ersten Bytes sind kein UTF-16-Text (8-Bit-"
                                "Text vor UTF-16?): Sie werden als andere Zeichen "
                                "gelesen");
        } else if (name == "TableCutAtANul") {
            // The byte position and the size are computed from the same bytes that are written, so
            // the row follows the sample when it changes. find gives a position counted from 0,
            // and the sentence shows it as it is.
            QTest::newRow("cut at a NUL")
                << QString::fromStdString(damagedReportWarning(path, damaged.bytes))
                << quoted + QStringLiteral(
                                "Der Text endet an einem NUL-Zeichen bei Byte %1 von "
                                "%2; der Rest der Datei wird nicht gelesen")
                                .arg(damaged.bytes.find('\0'))
                                .arg(damaged.bytes.size());
        }
    }

    // Called while `folder` still exists: these rows save weights and cards in the same scratch
    // folder. By the time the tests run it has been deleted, which does no harm because the table
    // holds finished texts.
    weightsSaveAndRunRows(dir, folder.path());
}

// Files that are not read, reports too large to read, and the system's own reasons.
static void limitRows() {
    const auto& row = germanRow;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string dir = folder.path().toStdString();
    const QString at = folder.path();

    // The system's reason inside the reader's sentence.
    QVERIFY(sparseFile(dir + "/plain.txt", 10));
    row("report path through a file", readerError(dir + "/plain.txt/r.txt"),
        QStringLiteral("Berichtsdatei „%1/plain.txt/r.txt“ kann nicht geöffnet werden: Ist kein "
                       "Ordner")
            .arg(at));
    // 64 << 30 is 68719476736, the limit named in the sentence, and one byte more is the smallest
    // length that is refused. The value is a 64-bit type before the shift, because the result does
    // not fit in 32 bits.
    QVERIFY(sparseFile(dir + "/huge.txt", (std::uintmax_t{64} << 30) + 1));
    row("report too long", readerError(dir + "/huge.txt"),
        QStringLiteral("Berichtsdatei „%1/huge.txt“ kann nicht geöffnet werden: sie ist länger "
                       "als 68719476736 Bytes, mehr, als ein Bericht haben kann")
            .arg(at));

    // A model card that is too long, or a folder.
    const std::string weights = dir + "/net.nn";
    QVERIFY(orvane::NeuralNetwork(2, 3, 5, 1).save_weights(weights).error.empty());
    const std::string card = orvane::modelCardPath(weights);
    // 8 << 20 is 8388608 bytes, the longest card that is taken, plus one. The card is put beside
    // weights saved just before, as a missing or wrong weights file would be a different case.
    QVERIFY(sparseFile(card, (std::uintmax_t{8} << 20) + 1));
    // The second half of both card sentences. It is added after arg() has filled the first half,
    // so only the reason in the brackets differs between the two rows.
    const QString unchecked = QStringLiteral(
        " und wird übergangen: Die Sensoren, mit denen das Netz trainiert wurde, lassen sich "
        "nicht prüfen.");
    row("model card too long", orvane::loadModelCard(weights).warning,
        QStringLiteral("Die Modellkarte „%1“ ist nicht verwendbar (sie ist länger als 8388608 "
                       "Bytes, mehr, als eine Modellkarte haben kann)")
                .arg(QString::fromStdString(card)) +
            unchecked);
    // The long card has to go before a folder can take its name, since mkdir fails on a name that
    // exists. Both steps are checked; if either failed silently, the next row would see the
    // sentence of the long card again.
    QVERIFY(QFile::remove(QString::fromStdString(card)));
    QVERIFY(QDir().mkdir(QString::fromStdString(card)));
    row("model card a folder", orvane::loadModelCard(weights).warning,
        QStringLiteral("Die Modellkarte „%1“ ist nicht verwendbar (es ist ein Ordner)")
                .arg(QString::fromStdString(card)) +
            unchecked);
    row("weights file missing", orvane::read_weights_file(dir + "/gone.nn").error,
        QStringLiteral("Die Gewichtsdatei „%1/gone.nn“ konnte nicht geöffnet werden: die Datei "
                       "existiert nicht.")
            .arg(at));
    // Reading this device never comes to an end, so the refusal has to come from the kind of file
    // and not from its contents. The fixed path also means that the expected German needs no
    // scratch folder.
    row("weights file a device", orvane::read_weights_file("/dev/zero").error,
        QStringLiteral("Die Gewichtsdatei „/dev/zero“ konnte nicht geöffnet werden: es ist ein "
                       "Gerät, keine gewöhnliche Datei."));

    // Reports larger than the reader takes.
    row("too many sensors",
        orvane::ReportTooLarge(orvane::ReportTooLarge::Limit::Sensors, 20000, 16382).what(),
        QStringLiteral("der Bericht hat 20000 Sensoren, mehr als die 16382, die gelesen werden"));
    row("too many data points",
        orvane::ReportTooLarge(orvane::ReportTooLarge::Limit::DataPoints, 1048576, 1048575).what(),
        QStringLiteral("der Bericht hat mehr als 1048575 Datenpunkte, so viele werden höchstens "
                       "gelesen"));
    row("readings far fewer than sensors",
        boundedReaderErrorOf(dir + "/ids.txt", wideReport(100000, 100)),
        QStringLiteral("Zeile 85: Die Datenpunktzeilen enthalten weit weniger Messwerte als die "
                       "100,000 Sensoren der Zeile „Data Points“; als 0 gelesen, bräuchten die "
                       "fehlenden mehr als das 8-Fache der Größe der Tabelle im Speicher"));
    // With a single row the limit is not met while the rows are read but for the results as a
    // whole, so this sentence has no line number. 20000 sensors over one row make a small table
    // with many results.
    row("results far larger than the table",
        boundedReaderErrorOf(dir + "/wide.txt", wideReport(20000, 1)),
        QStringLiteral("die Zeile „Data Points“ nennt 20,000 Sensoren über nur 1 "
                       "Datenpunktzeile(n): Ihre Ergebnisse bräuchten mehr als das 8-Fache der "
                       "Größe der Tabelle im Speicher"));
    QDir().mkdir(at + QStringLiteral("/in"));
    QDir().mkdir(at + QStringLiteral("/out"));
    {
        QFile wide(at + QStringLiteral("/in/wide.txt"));
        QVERIFY(wide.open(QIODevice::WriteOnly));
        // 16383 sensors and the columns ID and Humidity make 16385 columns, one more than a
        // worksheet holds. The surrounding block closes the file before it is converted, and the
        // separate "out" folder keeps the result away from the input.
        wide.write(QByteArray::fromStdString(wideReport(16383, 2)));
    }
    // Nothing is thrown here: a conversion reports its failure in the result, and `reason` already
    // holds the whole sentence with the path of the workbook.
    const orvane::ConvertResult tooWide = orvane::convertReport(dir + "/in/wide.txt", dir + "/out");
    row("too wide for a worksheet", tooWide.reason,
        QStringLiteral(
            "„%1/out/wide.txt.xlsx“ kann nicht gespeichert werden: der Bericht hat 16,383 "
            "Sensoren; ein Arbeitsblatt fasst höchstens 16,384 Spalten (16,382 "
            "Sensoren neben den Spalten ID und Humidity)")
            .arg(at));

    // Entries of a folder that are not taken, and a folder that cannot be listed.
    QDir().mkdir(at + QStringLiteral("/list"));
    // Both entries end in .txt like a report, so they are looked at and then skipped with a
    // reason: one is a folder, the other a link to a name that was never created. QFile::link
    // takes the target first and the name of the link second.
    QDir().mkdir(at + QStringLiteral("/list/a.txt"));
    QVERIFY(QFile::link(at + QStringLiteral("/list/none"), at + QStringLiteral("/list/b.txt")));
    std::vector<std::string> skipped;
    orvane::listReportFiles(dir + "/list", skipped);
    // The entries are used by index below, a.txt first and b.txt second, so the size is checked
    // before either is read.
    QCOMPARE(skipped.size(), std::size_t{2});
    row("skipped folder", skipped[0], QStringLiteral("a.txt: übersprungen: ein Ordner"));
    row("skipped link", skipped[1],
        QStringLiteral("b.txt: übersprungen: eine symbolische Verknüpfung ins Leere"));
    std::string unlisted;
    try {
        // Called without the list for skipped entries, because here the folder itself does not
        // exist and nothing can be listed. The system's reason ends up inside the core's sentence
        // and has to be translated along with it.
        orvane::listReportFiles(dir + "/gone");
    } catch (const orvane::BatchError& e) {
        unlisted = e.what();
    }
    row("folder not listed", unlisted,
        QStringLiteral("Der Inhalt des Ordners „%1/gone“ kann nicht aufgelistet werden: Datei oder "
                       "Ordner nicht vorhanden")
            .arg(at));
}

// The system's reasons that are worded, as the core words every errno value.
static void systemReasonRows() {
    const std::vector<std::pair<int, const char*>> reasons{
        {ENOENT, "Datei oder Ordner nicht vorhanden"},
        {EACCES, "Keine Berechtigung"},
        {EPERM, "Vorgang nicht zulässig"},
        {EISDIR, "Ist ein Ordner"},
        {ENOTDIR, "Ist kein Ordner"},
        {ENOTEMPTY, "Ordner nicht leer"},
        {ENOSPC, "Kein Platz mehr auf dem Gerät"},
        {EDQUOT, "Speicherkontingent überschritten"},
        {EROFS, "Dateisystem nur lesbar"},
        {EIO, "Ein-/Ausgabefehler"},
        {EMFILE, "Zu viele offene Dateien"},
        {ENFILE, "Zu viele offene Dateien im System"},
        {EEXIST, "Datei existiert bereits"},
        {ENAMETOOLONG, "Dateiname zu lang"},
        {EFBIG, "Datei zu groß"},
        {ELOOP, "Zu viele Ebenen symbolischer Verknüpfungen"},
        {ENOMEM, "Speicher kann nicht zugewiesen werden"},
        {EBUSY, "Gerät oder Ressource belegt"},
        {ETXTBSY, "Programmdatei belegt"},
        {ENXIO, "Gerät oder Adresse nicht vorhanden"},
        {ENODEV, "Gerät nicht vorhanden"},
        {EAGAIN, "Ressource vorübergehend nicht verfügbar"},
        {EINVAL, "Ungültiges Argument"},
        {ESTALE, "Veralteter Dateiverweis"},
        {EOPNOTSUPP, "Vorgang nicht unterstützt"},
        {ETIMEDOUT, "Zeitüberschreitung der Verbindung"},
        {EOVERFLOW, "Wert zu groß für den Datentyp"},
    };
    for (const auto& [err, german] : reasons) {
        // The English is asked from the core instead of being written out here, so the table needs
        // only the error value and its German. The English also goes into the name of the row,
        // which makes a failure readable; Qt Test copies that name, so the temporary string may
        // go.
        const std::string english = orvane::io::errnoText(err);
        QTest::newRow(("errno " + english).c_str())
            << QString::fromStdString(english) << QString::fromUtf8(german);
    }
    // Inside a sentence, where a save failure has no words of its own.
    QTest::newRow("save refused by the system")
        << QString::fromStdString(
               orvane::ExportError("/o/a.xlsx", orvane::io::saveFailureText(EEXIST)).what())
        << QStringLiteral("„/o/a.xlsx“ kann nicht gespeichert werden: Datei existiert bereits");
}

// Summaries that cannot be read, columns they lack, references that name no run, and the rules.
static void trendRows() {
    const auto& row = germanRow;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string dir = folder.path().toStdString();
    const QString at = folder.path();
    row("summary missing", summaryError(dir + "/gone.csv"),
        QStringLiteral("„%1/gone.csv“ kann nicht geöffnet werden: die Datei existiert nicht")
            .arg(at));
    // The link gives the device a .csv name, so the summary is refused for what the file is and
    // not for its extension. The sentence names the link, the path the user chose.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), at + QStringLiteral("/device.csv")));
    row("summary a device", summaryError(dir + "/device.csv"),
        QStringLiteral("„%1/device.csv“ kann nicht geöffnet werden: es ist ein Gerät, keine "
                       "gewöhnliche Datei")
            .arg(at));
    // Takes a QByteArray and gives back the path, so a file can be written inside the call that
    // reads it. The file closes when the lambda returns, which is before summaryError opens it.
    const auto written = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(QString::fromStdString(dir + "/" + name));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
        return dir + "/" + name;
    };
    row("summary empty", summaryError(written("empty.csv", "")),
        QStringLiteral("„%1/empty.csv“ enthält keine Zusammenfassung: Ihr fehlt die Kopfzeile")
            .arg(at));
    // This file has a header and a proper row but no "File" column, and the sentence names the
    // missing column. The empty file above lacks the header as a whole, which is worded
    // differently. Column names stay in English, because they are written that way in the file.
    row("summary without files", summaryError(written("nofile.csv", "Name,P score\na,0.5\n")),
        QStringLiteral("„%1/nofile.csv“ enthält keine Zusammenfassung: Ihr fehlt die Spalte "
                       "„File“")
            .arg(at));
    // The same kind of text content under an .xlsx name is treated as a workbook. Five bytes are
    // too few for a ZIP archive, which is what an .xlsx file is, so the reason is about the
    // length.
    row("summary not a workbook", summaryError(written("text.xlsx", "hello")),
        QStringLiteral("„%1/text.xlsx“ ist keine Arbeitsmappe: zu kurz für ein ZIP-Archiv")
            .arg(at));

    // A column the summary lacks: its columns for a trend are listed.
    const orvane::trend::SummaryTable summary = orvane::trend::readSummary(writeTrendSummary(dir));
    std::string noColumn;
    try {
        // "Humidity" is not among the columns of the summary written above. The sentence lists
        // those that can be used: the two sensor columns as a range from first to last, then "P
        // score".
        orvane::trend::computeTrend(summary, "Humidity", {});
    } catch (const orvane::trend::TrendError& e) {
        noColumn = e.what();
    }
    row("no such column", noColumn,
        QStringLiteral("die Zusammenfassung hat keine Spalte „Humidity“; ihre Spalten für einen "
                       "Trend sind „Sensor-0 Maximum amplitude“ bis „Sensor-1 Maximum "
                       "amplitude“ und „P score“"));

    // A network as the reference whose card does not name its training reports.
    const std::string weights = dir + "/net.nn";
    QVERIFY(orvane::NeuralNetwork(2, 3, 5, 1).save_weights(weights).error.empty());
    // A lambda and not a stored text, because it is called twice on the same weights: once with no
    // card beside them and once after a broken card has been written. The order of the two rows
    // therefore matters.
    const auto referenceError = [&weights] {
        try {
            orvane::trend::networkReference(weights);
        } catch (const orvane::trend::TrendError& e) {
            return std::string(e.what());
        }
        return std::string("a reference");
    };
    const QString card = QString::fromStdString(orvane::modelCardPath(weights));
    row("network without its card", referenceError(),
        QStringLiteral("Neben der Gewichtsdatei „%1/net.nn“ liegt keine Modellkarte „%2“: Die "
                       "positiven Trainingsberichte des Netzes sind nicht bekannt")
            .arg(at, card));
    {
        QFile file(card);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{");
    }
    // Cut in the same way as for the weights files: 17 characters for "(it is not JSON (", then up
    // to ")) and". Only the end of the German differs, as here the training reports are what stays
    // unknown.
    const std::string unusable = referenceError();
    const std::size_t reasonAt = unusable.find("(it is not JSON (") + 17;
    const std::string reason = unusable.substr(reasonAt, unusable.find(")) and") - reasonAt);
    row("network with a card that cannot be used", unusable,
        QStringLiteral("Die Modellkarte „%1“ ist nicht verwendbar (sie ist kein JSON (%2)) und "
                       "wird übergangen: Die positiven Trainingsberichte des Netzes sind nicht "
                       "bekannt")
            .arg(card, QString::fromStdString(reason)));

    // The rules a point breaks, as a point's tooltip names them.
    unsigned all = 0;
    // Each rule is a bit of its own, so OR-ing them gives a point that breaks all five. flagText
    // joins the names with "; ", and each part has to be translated by itself and stay in the
    // order of the rules.
    for (const orvane::trend::RunRule rule : orvane::trend::kAllRules) all |= rule;
    row("rules broken", orvane::trend::flagText(all),
        QStringLiteral("Außerhalb der Grenzen; 2 von 3 jenseits von 2 Sigma; 4 von 5 jenseits von "
                       "1 Sigma; 7 in Folge auf einer Seite; 6 in Folge steigend oder fallend"));
}

// Training sets that cannot be trained on, and reports that do not fit the network's inputs.
static void trainingSetRows() {
    const auto& row = germanRow;
    const RowFiles files;
    QVERIFY(files.folder.isValid());
    const std::string& dir = files.dir;
    const QString& at = files.at;
    const auto written = files.writer();
    // `a` and `b` are two files with the same bytes, for the rows about a report that stands in
    // both lists. `shorter` has two data points instead of three but the same two sensors, so the
    // number of points is the one thing that does not fit.
    const std::string a = written("a.txt", orvane::test::reportText({{1, 2}, {2, 3}, {3, 5}}));
    const std::string b = written("b.txt", orvane::test::reportText({{1, 2}, {2, 3}, {3, 5}}));
    const std::string shorter = written("short.txt", orvane::test::reportText({{1, 2}, {2, 3}}));

    row("no sensor ticked", trainingSetError({a}, {b}, std::vector<std::int32_t>{}),
        QStringLiteral("Kein Sensor ist ausgewählt: Haken Sie mindestens einen Sensor an, um zu "
                       "trainieren."));
    row("no training reports", trainingSetError({}, {}),
        QStringLiteral("Es gibt keine Trainingsberichte."));
    // The same path on both sides gives the short sentence. With two paths and equal contents, as
    // in the next row, the second file is named as the report and the first is added in brackets,
    // so that the user can find both.
    row("report in both lists", trainingSetError({a}, {a}),
        QStringLiteral("Der Bericht „%1/a.txt“ steht sowohl in der Positiv- als auch in der "
                       "Negativliste: Ein Bericht kann dem Netz nicht beide Urteile beibringen; "
                       "entfernen Sie ihn aus einer Liste.")
            .arg(at));
    row("same bytes in both lists", trainingSetError({a}, {b}),
        QStringLiteral("Der Bericht „%1/b.txt“ steht sowohl in der Positiv- als auch in der "
                       "Negativliste (als „%1/a.txt“, dieselben Bytes): Ein Bericht kann dem Netz "
                       "nicht beide Urteile beibringen; entfernen Sie ihn aus einer Liste.")
            .arg(at));
    // The reader's reason, worded in its turn.
    row("training report missing", trainingSetError({dir + "/gone.txt"}, {}),
        QStringLiteral("Der Trainingsbericht „%1/gone.txt“ konnte nicht gelesen werden: "
                       "Berichtsdatei „%1/gone.txt“ nicht gefunden")
            .arg(at));
    row("other number of data points", trainingSetError({a}, {shorter}),
        QStringLiteral("Der Trainingsbericht „%1/short.txt“ hat 2 Datenpunkte, der erste Bericht "
                       "„%1/a.txt“ hat 3: Alle Trainingsberichte müssen gleich viele Datenpunkte "
                       "haben.")
            .arg(at));
    // Reads the report as usual and then spoils one reading. Index 1 in the rows and index 1 in
    // the readings become "Datenpunkt 2, Sensor-1" in the sentence: data points are counted from
    // 1, sensors from 0.
    const orvane::ReportOpener withNaN = [](const std::string& path) {
        auto record = orvane::openReport(path);
        record->tbl_rows[1].readings[1] = std::nan("");
        return record;
    };
    row("reading not a number", trainingSetError({a}, {}, std::nullopt, withNaN),
        QStringLiteral("Der Trainingsbericht „%1/a.txt“ hat bei Datenpunkt 2, Sensor-1, einen "
                       "Messwert, der keine Zahl ist: Darauf lässt sich kein Netz trainieren; "
                       "korrigieren Sie den Bericht oder entfernen Sie den Haken dieses Sensors.")
            .arg(at));

    // A sensor the network cannot be trained on, by its report index or, unnamed, its column.
    using Rows = std::vector<std::vector<double>>;
    // The first column is 1.0 at both points of both reports, the second one differs throughout.
    // With the list {4, 7} the first column is named Sensor-4; without a list it can only be
    // called column 1, counted from 1.
    const std::vector<NNReport> constant{NNReport(1, Rows{{1.0, 2.0}, {1.0, 3.0}}),
                                         NNReport(0, Rows{{1.0, 4.0}, {1.0, 5.0}})};
    row("constant sensor", orvane::findConstantSensor(constant, {4, 7}).value_or("none"),
        QStringLiteral("Sensor-4 hat an jedem Datenpunkt jedes Trainingsberichts denselben "
                       "Messwert, daher kann das Netz die Berichte daran nicht unterscheiden: "
                       "Entfernen Sie seinen Haken, um zu trainieren."));
    row("constant column", orvane::findConstantSensor(constant, {}).value_or("none"),
        QStringLiteral("Der Sensor in Spalte 1 hat an jedem Datenpunkt jedes Trainingsberichts "
                       "denselben Messwert, daher kann das Netz die Berichte daran nicht "
                       "unterscheiden: Entfernen Sie seinen Haken, um zu trainieren."));
    orvane::NeuralNetwork network(2, 2, 5, 1);
    network.norm_means = {0.5, 0.5};
    // 1e-320 is not 0, but dividing by it overflows: 1 / 1e-320 would be 1e320, beyond the largest
    // double of about 1.8e308. The first column is in order, so the sentence has to name the
    // second, which the list {2, 5} calls Sensor-5.
    network.norm_stddevs = {1.0, 1e-320};
    row("deviation too small", orvane::findUnsoundNormalization(network, {2, 5}).value_or("none"),
        QStringLiteral("Sensor-5 ändert sich über die Trainingsberichte zu wenig (seine "
                       "Abweichung ist 0 oder zu klein, um dadurch zu teilen), daher kann das Netz "
                       "die Berichte daran nicht unterscheiden: Entfernen Sie seinen Haken, um zu "
                       "trainieren."));
    // The small deviation of the second column is still there. The first column is examined first,
    // so its infinite mean is what gets reported, and without a list it is named by its column
    // number.
    network.norm_means = {HUGE_VAL, 0.5};
    row("mean not finite", orvane::findUnsoundNormalization(network, {}).value_or("none"),
        QStringLiteral("Der Sensor in Spalte 1 hat Messwerte, deren Mittelwert oder Abweichung "
                       "keine endliche Zahl ist (zu große Messwerte oder keine Zahlen), daher "
                       "lässt sich das Netz darauf nicht trainieren; entfernen Sie seinen Haken, "
                       "um zu trainieren."));

    // A report that the inputs relative to the baseline cannot be made of.
    orvane::InputSpec spec;
    spec.kind = orvane::InputKind::RelativeToBaseline;
    spec.data_points = 3;
    orvane::ReportProfile profile;
    profile.points_per_second = 1;
    const NNReport raw(1, Rows{{1.0, 2.0}, {0.0, 3.0}, {1.0, 4.0}});
    row("no baseline phase", orvane::prepareSample(spec, raw, profile, {0, 1}, "r.txt").error,
        QStringLiteral(
            "Der Bericht „r.txt“ hat keine BaseLine-Phase in seinem Kopf, daher lassen "
            "sich seine Messwerte nicht auf ihre Grundlinie beziehen; trainieren Sie mit "
            "Rohwerten als Eingaben, um solche Berichte zu verwenden."));
    // Two seconds at one point per second make a baseline of two points. In `zero` the first
    // sensor's mean over them is (0 + 0) / 2 = 0, which nothing can be divided by; it is Sensor-3
    // in the list {3, 6}. The empty name gives the sentence without the report in quotation marks.
    profile.phases[0] = 2;
    const NNReport zero(1, Rows{{0.0, 2.0}, {0.0, 3.0}, {1.0, 4.0}});
    row("baseline mean 0", orvane::prepareSample(spec, zero, profile, {3, 6}, "").error,
        QStringLiteral("Der Bericht hat für Sensor-3 einen Mittelwert von 0 in der BaseLine-Phase, "
                       "daher lassen sich seine Messwerte nicht darauf beziehen; entfernen Sie den "
                       "Haken dieses Sensors oder trainieren Sie mit Rohwerten als Eingaben."));
    // `raw` has three data points and now has to match four. Its baseline mean is not 0, (1 + 0) /
    // 2 = 0.5 for the first sensor, so the number of points is the one thing left to refuse.
    spec.data_points = 4;
    row("other number of points", orvane::prepareSample(spec, raw, profile, {0, 1}, "").error,
        QStringLiteral("Der Bericht hat 3 Datenpunkte, das Netz wurde mit Berichten aus 4 "
                       "trainiert."));

    // A report that does not fit the network that classifies or normalises it.
    const auto record =
        orvane::measurements_t::parse_results(orvane::test::reportText({{1, 2, 3}, {2, 3, 4}}));
    // Made for 2 sensors over 3 data points, while the record has 3 sensors over 2. Each call
    // below picks a selection that brings out one of the mismatches. The normalisation values are
    // set so that the network counts as trained.
    orvane::NeuralNetwork trained(2, 3, 5, 1);
    trained.norm_means = {0.0, 0.0};
    trained.norm_stddevs = {1.0, 1.0};
    // A null network stands for a model that has not been trained yet; it is answered with an
    // error text and no exception.
    row("not trained", orvane::normalizedReadings(nullptr, *record).error,
        QStringLiteral("Das Modell ist noch nicht trainiert, die Daten lassen sich nicht "
                       "normalisieren"));
    row("other ticks to normalise", orvane::normalizedReadings(&trained, *record).error,
        QStringLiteral("Das Netz wurde mit 2 Sensoren trainiert, angehakt sind aber 3. Haken Sie "
                       "die Sensoren an, mit denen das Netz trainiert wurde, um die Messwerte zu "
                       "normalisieren."));
    // Sensor 5 is asked of a report whose rows have 3 readings. This is refused before the shape
    // is compared, although the two data points would not fit the network either.
    row("selection not in the report",
        orvane::classifyReport(trained, *record, std::vector<std::int32_t>{0, 5}).error,
        QStringLiteral("Die Sensorauswahl passt nicht zu diesem Bericht: Sensor 5 ist nicht im "
                       "Bericht: Datenpunkt 1 hat 3 Messwerte."));
    // Two selected sensors are what the network expects, so only the data points differ: 2 instead
    // of 3. The sentence still names both numbers on both sides.
    row("report of another shape",
        orvane::classifyReport(trained, *record, std::vector<std::int32_t>{0, 1}).error,
        QStringLiteral("Das Netz wurde mit Berichten aus 3 Datenpunkten und 2 ausgewählten "
                       "Sensoren trainiert; dieser Bericht hat 2 Datenpunkte und 2 ausgewählte "
                       "Sensoren."));
    // One sensor: the singular.
    const auto oneSensor =
        orvane::measurements_t::parse_results(orvane::test::reportText({{1}, {2}}));
    row("one sensor ticked to normalise", orvane::normalizedReadings(&trained, *oneSensor).error,
        QStringLiteral("Das Netz wurde mit 2 Sensoren trainiert, angehakt ist aber 1. Haken Sie "
                       "die Sensoren an, mit denen das Netz trainiert wurde, um die Messwerte zu "
                       "normalisieren."));
    row("report of one selected sensor",
        orvane::classifyReport(trained, *record, std::vector<std::int32_t>{0}).error,
        QStringLiteral("Das Netz wurde mit Berichten aus 3 Datenpunkten und 2 ausgewählten "
                       "Sensoren trainiert; dieser Bericht hat 2 Datenpunkte und 1 ausgewählten "
                       "Sensor."));
    // This network has the shape of the record, 3 sensors over 2 data points, so the shape check
    // passes. It holds normalisation values for 2 sensors only, and that is what the three
    // selected ones run into.
    orvane::NeuralNetwork fewValues(3, 2, 5, 1);
    fewValues.norm_means = {0.0, 0.0};
    fewValues.norm_stddevs = {1.0, 1.0};
    row("too few normalisation values",
        orvane::classifyReport(fewValues, *record, std::vector<std::int32_t>{0, 1, 2}).error,
        QStringLiteral("Das Netz enthält Normalisierungswerte für 2 Sensoren; dieser Bericht hat "
                       "3 ausgewählte Sensoren."));
}

// Why a model card cannot be used, as parseModelCard says it.
static void modelCardRows() {
    const auto row = [](const char* name, const std::string& english, const char* german) {
        QTest::newRow(name) << QString::fromStdString(english) << QString::fromUtf8(german);
    };
    // The card is filled so that its JSON contains the members that are changed below, including
    // those of the inputs. Two training files, one of each class, are there for the row about an
    // unknown class.
    orvane::ModelCard card;
    card.sensors = {0, 2, 5};
    card.data_points = 4;
    card.hidden_neurons = 5;
    card.start = "linear fit";
    card.linear_penalty = 0.1;
    card.training_files = {{"p1.txt", true, "00"}, {"n1.txt", false, "11"}};
    orvane::InputSpec inputs;
    inputs.kind = orvane::InputKind::RelativeToBaseline;
    inputs.data_points = 4;
    // Two blocks of 2 points cover the 4 data points exactly. The row that changes "blocks" to 3
    // breaks this sum and nothing else.
    inputs.block_size = 2;
    inputs.blocks = 2;
    inputs.profile.input_min = {0.0};
    inputs.profile.input_max = {1.0};
    card.inputs = inputs;
    const std::string json = orvane::modelCardJson(card);
    // The untouched card must be accepted first. Otherwise each of the changed cards below might
    // be refused for a fault they all share, and the rows would not show the reason they are named
    // after.
    QCOMPARE(cardRefusal(json), std::string("parsed"));
    row("not a card", cardRefusal(R"({"format": "a list"})"), "sie ist keine Modellkarte");
    row("member missing", cardRefusal("{}"), "„format“ fehlt");
    row("not a card at all", cardRefusal("[]"), "sie ist keine Modellkarte");
    row("object expected", cardRefusal(withValue(json, "phases", "5")),
        "ein Objekt wurde erwartet");
    row("unknown format version", cardRefusal(withValue(json, "format_version", "99")),
        "ihre Formatversion 99 kennt dieses Programm nicht");
    row("not a count", cardRefusal(withValue(json, "data_points", "-1")),
        "„data_points“ ist keine Anzahl");
    row("not a text", cardRefusal(withValue(json, "weights_file", "1")),
        "„weights_file“ ist kein Text");
    // The replacement brings its own quotation marks, so the card is still valid JSON and fails
    // for the type of the value. Without them it would be refused as no JSON at all.
    row("not a number", cardRefusal(withValue(json, "learning_rate", "\"fast\"")),
        "„learning_rate“ ist keine Zahl");
    row("not true or false", cardRefusal(withValue(json, "humidity", "1")),
        "„humidity“ ist weder true noch false");
    row("not a list of sensors", cardRefusal(withValue(json, "sensors", "7")),
        "„sensors“ ist keine Liste von Sensoren");
    // The allowed range includes 0 and stops before 0.5. The decimal comma in "0,5" is part of the
    // translated sentence here, not a number converted on the way.
    row("label smoothing out of range", cardRefusal(withValue(json, "label_smoothing", "0.7")),
        "„label_smoothing“ ist keine Zahl von 0 bis unter 0,5");
    row("start not known", cardRefusal(withValue(json, "start", "\"guess\"")),
        "„start“ ist weder „linear fit“ noch „random“");
    row("penalty not above 0", cardRefusal(withValue(json, "linear_penalty", "0")),
        "„linear_penalty“ ist keine Zahl über 0");
    row("class not known", cardRefusal(withValue(json, "class", "\"Maybe\"")),
        "die Klasse einer Trainingsdatei ist weder Positive noch Negative");
    row("blocks do not add up", cardRefusal(withValue(json, "blocks", "3")),
        "die Blöcke von „inputs“ ergeben nicht seine Datenpunkte");
    row("inputs of another kind", cardRefusal(withValue(json, "kind", "\"cooked\"")),
        "„inputs“ hat eine Art, die dieses Programm nicht kennt");
}

// Reports that cannot be put on the map.
static void mapRows() {
    const auto& row = germanRow;
    const RowFiles files;
    QVERIFY(files.folder.isValid());
    const std::string& dir = files.dir;
    const QString& at = files.at;
    const auto written = files.writer();
    const std::string three =
        written("three.txt", orvane::test::reportText({{1, 2, 3}, {2, 3, 4}}));
    const std::string two = written("two.txt", orvane::test::reportText({{1, 2}, {2, 3}}));
    const std::string none =
        written("none.txt", orvane::test::reportText(std::vector<std::vector<double>>{}));
    row("nothing to map", mapError({}), QStringLiteral("Kein Bericht für die Karte"));
    // Components are counted from 0, so index 1 is the second axis, PC2. An empty map has no
    // component for it and the title says so.
    row("axis of no component", orvane::componentTitle(orvane::ReportMap(), 1),
        QStringLiteral("PC2 (keine)"));
    row("no sensor for the map", mapError({three}, std::vector<std::int32_t>{}),
        QStringLiteral("Kein Sensor ist ausgewählt: Die Karte hat keine Merkmale"));
    row("map report missing", mapError({dir + "/gone.txt"}),
        QStringLiteral("%1/gone.txt: Berichtsdatei „%1/gone.txt“ nicht gefunden").arg(at));
    row("map report without data points", mapError({none}),
        QStringLiteral("%1/none.txt: Der Bericht hat keine Datenpunkte").arg(at));
    // The first report in the list sets the number of sensors, here 3, and a later one that
    // differs is named in the sentence. The order of the two paths decides which file is blamed.
    row("map reports of other sensors", mapError({three, two}),
        QStringLiteral("%1/two.txt: Der Bericht hat 2 Sensoren, der erste 3 Sensoren").arg(at));
    // Sensors are counted from 0, so a report with two of them has the indexes 0 and 1. Index 0 is
    // found and 4 is not, and the sentence explains the counting to the user.
    row("map sensor not in the report", mapError({two}, std::vector<std::int32_t>{0, 4}),
        QStringLiteral("%1/two.txt: Der Bericht hat keinen Sensor 4 (er hat 2 Sensoren, von 0 an "
                       "gezählt)")
            .arg(at));
}

// Files the saves refuse to write, and what the summary could not hold.
static void outputRows() {
    const auto& row = germanRow;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string dir = folder.path().toStdString();
    const QString at = folder.path();
    // One column and no rows are enough, because the save is refused for its target and the table
    // does not matter. "saved" as an answer means that the refusal did not happen.
    const auto saveError = [](const std::string& path) {
        orvane::DataTable table("T");
        table.addColumn("A");
        try {
            orvane::ExcelWrapper::SaveDataTable(table, path, "T");
        } catch (const orvane::ExportError& e) {
            return std::string(e.what());
        }
        return std::string("saved");
    };
    row("save to a device", saveError("/dev/null"),
        QStringLiteral("„/dev/null“ kann nicht gespeichert werden: es ist ein Gerät, keine "
                       "gewöhnliche Datei; es wird nichts hineingeschrieben"));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), at + QStringLiteral("/null.xlsx")));
    // The device is the same as above but reached through a link in the scratch folder. The
    // sentence then speaks of a link to a device, so that the user understands why a name ending
    // in .xlsx is refused.
    row("save through a link to a device", saveError(dir + "/null.xlsx"),
        QStringLiteral("„%1/null.xlsx“ kann nicht gespeichert werden: es ist eine Verknüpfung auf "
                       "ein Gerät, nicht auf eine gewöhnliche Datei; es wird nichts "
                       "hineingeschrieben")
            .arg(at));
    const std::string report = dir + "/r.txt";
    QVERIFY(sparseFile(report, 10));
    // The German phrase carries the article and the relative pronoun as well, because they depend
    // on the gender: "der Bericht ..., der" but "die Gewichtsdatei ..., die". A translation that
    // only swapped the noun would be wrong for one of them.
    for (const auto& [role, german] :
         {std::pair<const char*, const char*>{"the report", "der Bericht „r.txt“, der"},
          {"the summary", "die Zusammenfassung „r.txt“, die"},
          {"the weights file", "die Gewichtsdatei „r.txt“, die"}}) {
        // New rules for each role, so that just one protected file is in the list. The identity is
        // taken from the existing file; the dereference needs the file created above. The target
        // is that same file, so replacing it has to be refused.
        orvane::io::OutputRules rules;
        rules.protectedFiles.push_back({*orvane::io::identityOf(report), "r.txt", role});
        QTest::newRow(role) << QString::fromStdString(orvane::io::replaceRefusal(report, rules))
                            << QStringLiteral("es ist dieselbe Datei wie %1 nicht ersetzt wird")
                                   .arg(QString::fromUtf8(german));
    }

    // A report whose date and time do not read, named once in the summary's warning.
    orvane::test::ReportContent content;
    // Only the date is spoiled. The time keeps the sample's value, which is why the summary's
    // warning quotes "someday 11:41:00" as a whole.
    content.date = "someday";
    QFile undated(at + QStringLiteral("/undated.txt"));
    QVERIFY(undated.open(QIODevice::WriteOnly));
    undated.write(QByteArray::fromStdString(orvane::test::reportText(content)));
    undated.close();
    orvane::BatchRunOptions options;
    options.summary = true;
    orvane::BatchRun run(options);
    // The report is converted with the settings of the run that will take it. `take` must come
    // before writeSummary, since the summary and its warning are made from the reports taken so
    // far.
    orvane::ConvertResult converted =
        orvane::convertReport(dir + "/undated.txt", dir, run.settings());
    run.take(dir + "/undated.txt", converted);
    row("undated report in the summary", run.writeSummary(dir + "/summary.xlsx"),
        QStringLiteral("1 Bericht(e) mit Datum und Uhrzeit, die sich nicht als Datum mit Uhrzeit "
                       "lesen lassen, als Text in der Spalte „Date text“ der Zusammenfassung "
                       "behalten: undated.txt: \"someday 11:41:00\""));
}

// Tables no worksheet holds, and a failure the system words inside the program's words.
static void worksheetRows() {
    const auto& row = germanRow;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string path = folder.path().toStdString() + "/t.xlsx";
    const QString at = folder.path();
    // Differs from the helper in outputRows by taking the table and keeping the path fixed: here
    // the target is fine and the table is what cannot be saved.
    const auto saveError = [&path](const orvane::DataTable& table) {
        try {
            orvane::ExcelWrapper::SaveDataTable(table, path, "T");
        } catch (const orvane::ExportError& e) {
            return std::string(e.what());
        }
        return std::string("saved");
    };
    orvane::DataTable wide("T");
    // 16385 columns are one more than a worksheet has. The sentence writes the numbers with
    // grouping commas, and these are kept in German because only the words are translated.
    for (int c = 0; c < 16385; ++c) wide.addColumn(QStringLiteral("C%1").arg(c).toStdString());
    row("table too wide", saveError(wide),
        QStringLiteral("„%1/t.xlsx“ kann nicht gespeichert werden: die Tabelle hat 16,385 "
                       "Spalten; ein Arbeitsblatt fasst höchstens 16,384 Spalten")
            .arg(at));
    orvane::DataTable tall("T");
    tall.addColumn("A");
    // 1048576 rows would fit by themselves, but the header takes one row, so only 1048575 are left
    // for data. This is the smallest table that is too long; it is also by far the largest one
    // built in these tests.
    for (int r = 0; r < 1048576; ++r) tall.addRow(tall.newRow());
    row("table too long", saveError(tall),
        QStringLiteral("„%1/t.xlsx“ kann nicht gespeichert werden: die Tabelle hat 1,048,576 "
                       "Zeilen und eine Kopfzeile; ein Arbeitsblatt fasst höchstens 1,048,576 "
                       "Zeilen (1,048,575 unter der Kopfzeile)")
            .arg(at));
    orvane::DataTable longCell("T");
    longCell.addColumn("A");
    orvane::DataRow cell = longCell.newRow();
    // 32768 characters, one more than a cell holds. The cell is at row 0 and column 0 of the
    // table; in the worksheet it is row 2, column 1, because counting starts at 1 and the header
    // is the first row.
    cell.set(0, std::string(32768, 'x'));
    longCell.addRow(cell);
    row("cell too long", saveError(longCell),
        QStringLiteral("„%1/t.xlsx“ kann nicht gespeichert werden: die Zelle in Zeile 2, Spalte 1 "
                       "enthält 32,768 Zeichen; eine Zelle eines Arbeitsblatts fasst höchstens "
                       "32,767")
            .arg(at));
    row("workbook not started",
        orvane::io::writeFailureText(EEXIST, folder.path().toStdString(),
                                     "could not start the workbook"),
        QStringLiteral("die Arbeitsmappe ließ sich nicht beginnen (Datei existiert bereits)"));
}

void CoreTextTest::knownSentencesAreWordedInGerman_data() {
    // The columns must exist before the first row is added, and their names and type are what
    // QFETCH asks for in the test. A failed QVERIFY inside one of the helpers returns from that
    // helper alone, so the groups after it still add their rows.
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    evidenceRows();
    trainingRefusalRows();
    classificationRows();
    fileRows();
    limitRows();
    systemReasonRows();
    trendRows();
    trainingSetRows();
    modelCardRows();
    mapRows();
    outputRows();
    worksheetRows();
}

void CoreTextTest::knownSentencesAreWordedInGerman() {
    QFETCH(QString, english);
    QFETCH(QString, german);
    // Without the translation the window shows the core's words as they are.
    QCOMPARE(coreText(english.toStdString()), english);
    // Installed anew for each row and only after the first comparison, which needs the program
    // without a translation. Installing needs the application object, which the test's main has
    // already created.
    const QList<QTranslator*> installed = orvane::ui::installTranslations(
        *QCoreApplication::instance(), QLocale(QStringLiteral("de_DE")),
        orvane::ui::translationFolder());
    // An empty list means that no translation was found in the folder. Without this check each row
    // would fail with plain English text and hide the real cause.
    QVERIFY(!installed.isEmpty());
    const QString worded = coreText(english.toStdString());
    // Removed before the comparison, not after it: a failing QCOMPARE returns at once, and the
    // translation would stay installed and spoil the English check of the next row.
    orvane::ui::removeTranslations(*QCoreApplication::instance(), installed);
    QCOMPARE(worded, german);
}

void CoreTextTest::unknownTextPassesUnchanged() {
    const QList<QTranslator*> installed = orvane::ui::installTranslations(
        *QCoreApplication::instance(), QLocale(QStringLiteral("de_DE")),
        orvane::ui::translationFolder());
    // Not known, or known only in part: the unknown part stays English, group text and all.
    QCOMPARE(coreText("The file is gone."), QStringLiteral("The file is gone."));
    // The text is taken sentence by sentence: the first has no translation and stays, the second
    // has one and is replaced. A mix of both languages is accepted so that no information is lost.
    QCOMPARE(coreText("The file is gone. Cross-validation was skipped."),
             QStringLiteral("The file is gone. Die Kreuzvalidierung wurde übersprungen."));
    // A sentence that only begins like a known one is not taken for it.
    QCOMPARE(coreText("Training accuracy: 90.0 % (9 of 10 reports) on Monday"),
             QStringLiteral("Training accuracy: 90.0 % (9 of 10 reports) on Monday"));
    // A variable part that looks like a placeholder stays as it is.
    QCOMPARE(coreWarningsText({"its inputs of Sensor-%2 lie far outside the range the network "
                               "was trained on",
                               "its inputs of Sensor-7 lie far outside the range the network was "
                               "trained on"}),
             QStringLiteral("its inputs of Sensor-%2 lie far outside the range the network was "
                            "trained on; seine Eingaben von Sensor-7 liegen weit außerhalb des "
                            "Bereichs, auf dem das Netz trainiert wurde"));
    orvane::ui::removeTranslations(*QCoreApplication::instance(), installed);
}

void CoreTextTest::decimalNumbersTakeTheWindowsSeparator() {
    // The counts give (3/4 + 2/2) / 2 = 87.5 %, a number with a decimal point between whole
    // numbers. Only that point may become a comma.
    const std::string line = orvane::balancedAccuracyLine({3, 1, 0, 2});
    const QString comma = QStringLiteral(",");
    // English stays the core's text, point and all.
    QCOMPARE(coreText(line, comma), QString::fromStdString(line));
    const QList<QTranslator*> installed = orvane::ui::installTranslations(
        *QCoreApplication::instance(), QLocale(QStringLiteral("de_DE")),
        orvane::ui::translationFolder());
    // Both German texts are made while the translation is installed and compared after it has been
    // removed. The separator is passed in by the caller, so the result does not depend on the
    // regional settings of the computer running the test.
    const QString worded = coreText(line, comma);
    // Whole numbers and a file name with a point keep theirs.
    const QString name = coreText(orvane::convertedLine("Pos-1.5"), comma);
    orvane::ui::removeTranslations(*QCoreApplication::instance(), installed);
    QCOMPARE(worded, QStringLiteral("Balancierte Genauigkeit: 87,5 % (positiv 3 von 4, negativ 2 "
                                    "von 2)"));
    QCOMPARE(name, QStringLiteral("Bericht: Pos-1.5.xlsx umgewandelt"));
}

void CoreTextTest::theTrendsWindowSaysWhyInGerman() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Declared before the window, so the window is destroyed first and is worded in German for its
    // whole life. Locals go in reverse order of their declaration.
    const Language language{QLocale(QStringLiteral("de_DE"))};
    orvane::ui::ScriptedDialogs dialogs;
    TrendChartWindow window(dialogs);
    window.openSummary(QString::fromStdString(writeTrendSummary(folder.path().toStdString())));
    // The limits from every run: seven in a row lie above the centre, and the point that makes
    // them seven says so.
    const QString rule = QStringLiteral("7 in Folge auf einer Seite");
    // The count behind the rule's name is the number of points that break it. The scores have
    // seven values above their mean of 0.81375, then one far below, so the run reaches seven at
    // exactly one point.
    QVERIFY2(window.rulesText().contains(rule + QStringLiteral(": 1")),
             qPrintable(window.rulesText()));
    int flagged = 0;
    for (std::size_t i = 0; i < window.trend()->points.size(); ++i) {
        // pointText is asked for each point of the trend, and those whose text ends with the
        // rule's name are counted. That ties the tooltip of the point to the total shown in the
        // rules text.
        flagged += window.pointText(i).endsWith(rule) ? 1 : 0;
    }
    QCOMPARE(flagged, 1);
    // References too small for limits, each as the window describes it.
    const QString limits = QStringLiteral("; Kontrollgrenzen brauchen mindestens 2.");
    // This column has a value in the first run alone. Among the first five runs there is thus 1
    // value, one short of the 2 that limits need, and the sentence names the column, the number of
    // runs and the values found.
    window.setColumn(QStringLiteral("Sensor-1 Maximum amplitude"));
    window.setReference(TrendChartWindow::Reference::First);
    window.setFirstRuns(5);
    // section() takes the text before the first blank line, the paragraph that says why there are
    // no limits. What follows it in the rules text is not compared.
    QCOMPARE(window.rulesText().section(QStringLiteral("\n\n"), 0, 0),
             QStringLiteral("Keine Grenzen: Läufe mit einem Wert in „Sensor-1 Maximum amplitude“ "
                            "unter den ersten 5 Läufen: 1") +
                 limits);
    // Nothing has been selected in the window, so this reference finds 0 values. The reason is
    // worded differently from the one for the first runs, with the same ending.
    window.setReference(TrendChartWindow::Reference::Selected);
    QCOMPARE(window.rulesText().section(QStringLiteral("\n\n"), 0, 0),
             QStringLiteral("Keine Grenzen: Läufe mit einem Wert in „Sensor-1 Maximum amplitude“ "
                            "unter den ausgewählten Läufen: 0") +
                 limits);
    const QString weights = folder.filePath(QStringLiteral("net.nn"));
    QVERIFY(orvane::NeuralNetwork(2, 3, 5, 1).save_weights(weights.toStdString()).error.empty());
    // The network is saved without a card, so its training reports are unknown. The reason comes
    // from the core as a sentence of its own and ends with a full stop; the ending about at least
    // 2 values does not follow. The card's path is the weights' path with ".json" behind it.
    window.setNetwork(weights);
    window.setReference(TrendChartWindow::Reference::Network);
    QCOMPARE(window.rulesText().section(QStringLiteral("\n\n"), 0, 0),
             QStringLiteral("Keine Grenzen: Neben der Gewichtsdatei „%1“ liegt keine Modellkarte "
                            "„%1.json“: Die positiven Trainingsberichte des Netzes sind nicht "
                            "bekannt.")
                 .arg(weights));
}

void CoreTextTest::aPdfThatCannotBeWrittenSaysWhyInGerman() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("none/v.pdf"));
    QString error;
    // The folder "none" does not exist, so the file cannot be created and the call has to fail and
    // fill in `error`. This runs before German is switched on, which leaves the sentence in
    // English, the form that coreText takes as its input.
    QVERIFY(
        !orvane::ui::writeVerdictPdf(orvane::VerdictSheet(), path, orvane::ui::Paper::A4, &error));
    // Everything after the first "': ", that is after the quoted path, is the reason. The check
    // below makes sure that there is one, or the comparison at the end would prove nothing about
    // it.
    const QString reason = error.section(QStringLiteral("': "), 1);
    QVERIFY2(!reason.isEmpty(), qPrintable(error));
    const Language language{QLocale(QStringLiteral("de_DE"))};
    // The reason is Qt's, worded by the window where it is the system's known one.
    QCOMPARE(coreText(error.toStdString()),
             QStringLiteral("Das PDF konnte nicht nach „%1“ geschrieben werden: %2")
                 .arg(path, coreText(reason.toStdString())));
}

// Supplies main() with the application object that the tests get from
// QCoreApplication::instance(). The moc file has to be included after it because the test class,
// with its Q_OBJECT, is defined in this source file and not in a header.
QTEST_MAIN(CoreTextTest)
#include "CoreTextTest.moc"
