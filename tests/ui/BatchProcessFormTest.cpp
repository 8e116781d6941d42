/*
 * Drives the window that converts a whole folder of device reports, through mouse clicks and
 * scripted dialog answers, and checks its log, its messages and the workbooks it writes. A Batch
 * holds one open window with its dialogs; a test writes reports into temporary folders, queues the
 * folder answers, clicks Process and compares the outcome. User settings are shared between
 * windows, so they are cleared before each test, and tests of remembered values open a second
 * Batch. Two tests run the command-line tool on the same input and expect the same results from
 * it.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "Language.h"
#include "TestSupport.h"
#include "nn/NeuralNetwork.h"
#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/BatchProcessForm.h"
#include "ui/Dialogs.h"
#include "ui/Labels.h"
#include "ui/Settings.h"
#include "ui/Translation.h"

using orvane::RegionalFormat;
using orvane::test::ReportContent;
using orvane::test::writeReport;
using orvane::ui::BatchProcessForm;
using orvane::ui::LinkLabel;
using orvane::ui::ScriptedDialogs;
using orvane::ui::withoutMnemonic;

namespace {

// Records, with every message, how many log lines the window showed at that moment.
class LoggingDialogs : public ScriptedDialogs {
  public:
    // Set by Batch once the window exists; until then a message is recorded with -1 lines.
    QListWidget* log = nullptr;
    std::vector<int> linesAtMessage;
    void message(QWidget* parent, const QString& text, const QString& caption, Icon icon) override {
        // The count is taken before the base class stores the message, so entry i here belongs to
        // entry i of messages.
        linesAtMessage.push_back(log ? log->count() : -1);
        ScriptedDialogs::message(parent, text, caption, icon);
    }
};

// One open window together with the dialogs that answer it. Destroying it and creating another
// stands for closing and reopening the window, with only the user settings carried over.
struct Batch {
    explicit Batch(const RegionalFormat& regional = RegionalFormat::decimalComma())
        : form(dialogs, regional) {
        // The list is a child of the form, so it can be looked up only after the form has been
        // constructed.
        dialogs.log = list();
        form.show();
    }
    template <class T>
    T* child(const char* name) const {
        // Gives null if no child has both this type and this object name. The callers use the
        // result directly, so a renamed widget must be renamed in the tests too.
        return form.findChild<T*>(QString::fromLatin1(name));
    }
    QListWidget* list() const { return child<QListWidget>("ProcessedFilesList"); }
    void click(const char* name) {
        // Looked up as a plain QWidget so that the same helper clicks push buttons and link
        // labels. The click lands in the middle of the widget.
        QWidget* w = child<QWidget>(name);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    // Queues an answer before the click that opens the dialog, because the click handles the
    // dialog before it returns. Input comes first: the output link is disabled until an input
    // folder is known.
    void choose(const QString& in, const QString& out) {
        dialogs.folderAnswers.push_back(in);
        click("OpenInputDirBtn");
        dialogs.folderAnswers.push_back(out);
        click("OpenOutputDirBtn");
    }
    QStringList lines() const {
        QStringList l;
        // Reads the items from the top, so the result has the order in which the window shows its
        // log.
        for (int i = 0; i < list()->count(); ++i) l << list()->item(i)->text();
        return l;
    }
    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& m : dialogs.messages) texts << m.text;
        return texts;
    }

    // Declared before form because form is constructed with it; members are built in this order
    // and destroyed in reverse, so the dialogs outlive the window.
    LoggingDialogs dialogs;
    BatchProcessForm form;
};

QStringList filesIn(const QString& folder) {
    // Folders are left out and the names sorted, so the result can be compared with a fixed list.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Content for a report with no data rows, which the window skips and counts apart from failures.
ReportContent noDataPoints() {
    ReportContent content;
    content.points = 0;
    return content;
}

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    // Truncate makes a second write replace the first, which the watching test needs when it
    // completes a half-written report. A QVERIFY here would only leave this helper and let the
    // test run on, so a failure to open ends the program.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    // The file is flushed and closed when f goes out of scope, so the text is on disk once the
    // function returns.
    f.write(text);
}

}  // namespace

class BatchProcessFormTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        orvane::test::failOnQtWarnings();
        QVERIFY(settingsDir_.isValid());
        // Redirects native user settings to the temporary folder on systems where Qt keeps them in
        // files. It affects only QSettings objects created later, so it has to come before the
        // first window.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    }
    // Every test starts as a first run: nothing remembered.
    void init() { orvane::ui::userSettings().clear(); }
    void windowStartsWithTheFolderChain();
    void unattendedRunLogsReportsWithoutDataPoints();
    void aGermanRunLogsInGerman();
    void aGermanRunWordsItsVerdicts();
    void sizePlaceAndFoldersAreRemembered();
    void longLinesWrapWithTheirTooltip();
    void foldersEnableTheNextStep();
    void threeReportsWhoseSecondHasNoDataPoints();
    void workbooksHoldTheTablesUnderTheirNames();
    void secondRunAppendsToTheLog();
    void onlyReportFilesOfTheFolderItselfAreConverted();
    void inputFolderGoneIsOneError();
    void failureIsLoggedAndTheRunGoesOn_data();
    void failureIsLoggedAndTheRunGoesOn();
    void sameResultsAsTheCommandLineTool();
    void summaryWithVerdictsAsTheCommandLineToolWritesIt();
    void keepWatchingConvertsNewReportsWithLiveCounts();

  private:
    // A member and not a local, because the folder has to last until the final test has run.
    QTemporaryDir settingsDir_;
};

// First-run state: only the input link can be used, and each later step waits for the one before
// it.
void BatchProcessFormTest::windowStartsWithTheFolderChain() {
    Batch b;
    QCOMPARE(b.form.windowTitle(), QStringLiteral("Computer results for entire directory"));
    QVERIFY(b.form.isModal());
    const auto* in = b.child<LinkLabel>("OpenInputDirBtn");
    const auto* out = b.child<LinkLabel>("OpenOutputDirBtn");
    const auto* process = b.child<QPushButton>("ProcessBtn");
    QCOMPARE(withoutMnemonic(in->text()), QStringLiteral("Open directory with device reports"));
    QCOMPARE(withoutMnemonic(out->text()), QStringLiteral("Open directory where to save results"));
    QCOMPARE(withoutMnemonic(process->text()), QStringLiteral("Process"));
    QVERIFY(in->isEnabled());
    QVERIFY(!out->isEnabled());
    QVERIFY(!process->isEnabled());
    QCOMPARE(b.list()->count(), 0);
    // Empty optionals, not empty paths, stand for folders that have not been chosen.
    QVERIFY(!b.form.inputFolderPath().has_value());
    QVERIFY(!b.form.outputFolderPath().has_value());
    // Resizable, never below the designed client size, opening wider; no text cut.
    QVERIFY(b.form.maximumWidth() > b.form.minimumWidth());
    QVERIFY(b.form.maximumHeight() > b.form.minimumHeight());
    QVERIFY(b.form.minimumWidth() >= BatchProcessForm::designWidth);
    QVERIFY(b.form.minimumHeight() >= BatchProcessForm::designHeight);
    QVERIFY(b.form.width() >= BatchProcessForm::openWidth);
    QVERIFY(!b.child<LinkLabel>("OpenOutputFolderBtn")->isEnabled());
    // The log takes the room the window gains.
    const int logHeight = b.list()->height();
    // The log must grow by exactly the 150 pixels of added height, so no other widget may take a
    // share of it.
    b.form.resize(b.form.width() + 100, b.form.height() + 150);
    // Lets the pending layout events run; the list's height is read only after that.
    QTest::qWait(0);
    QCOMPARE(b.list()->height(), logHeight + 150);
    // A link narrower than its size hint would show its text cut off.
    QVERIFY(in->width() >= in->sizeHint().width());
    QVERIFY(out->width() >= out->sizeHint().width());
}

// With the stop box unticked, a report without data points gets a log line in place of a message
// box, and the run needs nobody at the screen.
void BatchProcessFormTest::unattendedRunLogsReportsWithoutDataPoints() {
    QTemporaryDir in, out;
    writeReport(in.filePath(QStringLiteral("a.txt")));
    writeReport(in.filePath(QStringLiteral("b.txt")), noDataPoints());
    writeReport(in.filePath(QStringLiteral("c.txt")));
    {
        // Lives in its own block so that this window is gone before the next one is opened and
        // reads the stored choice.
        Batch b;
        auto* stop = b.child<QCheckBox>("StopForNoDataCheckBox");
        QCOMPARE(withoutMnemonic(stop->text()),
                 QStringLiteral("Stop for reports without data points"));
        // Ticked is the first-run default, so a test that wants an unattended run has to untick
        // it.
        QVERIFY(stop->isChecked());
        // In the window's layout, beside nothing else: not lying over the folder links.
        QVERIFY(b.form.layout()->indexOf(stop) >= 0);
        stop->setChecked(false);
        b.choose(in.path(), out.path());
        b.click("ProcessBtn");
        // No box stops the run: only the closing message, and the report is in the log.
        const QString done =
            QStringLiteral("Done: 2 reports converted, 1 skipped (no data points), 0 failed");
        // The closing message is the last log line with a full stop added.
        QCOMPARE(b.messageTexts(), QStringList{done + "."});
        // Reports are taken in name order, so the line for b.txt stands between those of its
        // neighbours: 2 + 1 + 2 lines and the summary make 6.
        QCOMPARE(
            b.lines(),
            (QStringList{"Report: a.txt.xlsx converted", "Process: a.txt.report.xlsx done",
                         "b.txt: Opened report doesn't contains a sensor values",
                         "Report: c.txt.xlsx converted", "Process: c.txt.report.xlsx done", done}));
    }
    // The choice is kept for the next window.
    Batch again;
    QVERIFY(!again.child<QCheckBox>("StopForNoDataCheckBox")->isChecked());
}

void BatchProcessFormTest::aGermanRunLogsInGerman() {
    // Created before the window, so that the window's texts are German from its construction on,
    // and destroyed after it.
    const orvane::test::Language german(QLocale(QStringLiteral("de_DE")));
    // Without an installed translation the window would stay English, and the comparisons below
    // would fail without showing why.
    QVERIFY(!german.installed().isEmpty());
    QTemporaryDir in, out;
    writeReport(in.filePath(QStringLiteral("a.txt")));
    writeReport(in.filePath(QStringLiteral("b.txt")), noDataPoints());
    Batch b;
    b.child<QCheckBox>("StopForNoDataCheckBox")->setChecked(false);
    b.choose(in.path(), out.path());
    b.click("ProcessBtn");
    // One converted report calls for the singular "Bericht", so this covers the plural handling as
    // well as the words.
    const QString done = QStringLiteral(
        "Fertig: 1 Bericht umgewandelt, 1 übersprungen (keine Datenpunkte), 0 fehlgeschlagen");
    QCOMPARE(b.messageTexts(), QStringList{done + "."});
    // Only the wording is translated; the names of the written files stay as in an English run.
    QCOMPARE(
        b.lines(),
        (QStringList{"Bericht: a.txt.xlsx umgewandelt", "Verarbeitung: a.txt.report.xlsx fertig",
                     "b.txt: Der geöffnete Bericht enthält keine Sensorwerte", done}));
}

// Needs a network, since verdicts appear only when one has been chosen; its quality plays no part,
// only the wording of the log line.
void BatchProcessFormTest::aGermanRunWordsItsVerdicts() {
    const orvane::test::Language german(QLocale(QStringLiteral("de_DE")));
    QTemporaryDir in, out, nets;
    writeReport(in.filePath(QStringLiteral("a.txt")));
    // A network of the report's shape (8 sensors, 30 data points), without a model card.
    const QString net = nets.filePath(QStringLiteral("net.nn"));
    orvane::NeuralNetwork network(8, 30, 5, 1);
    // One entry for each of the 8 sensors. Mean 0 and standard deviation 1 are neutral for the
    // usual scaling, (x - mean) / deviation.
    network.norm_means.assign(8, 0.0);
    network.norm_stddevs.assign(8, 1.0);
    // The result carries an error text, and an empty one means that the file was written.
    QVERIFY(network.save_weights(net.toStdString()).error.empty());
    Batch b;
    // Comes before the click on the network link, which is disabled while no summary is wanted.
    b.child<QCheckBox>("WriteSummaryCheckBox")->setChecked(true);
    b.dialogs.fileAnswers.push_back({net});
    b.click("NetworkFileBtn");
    b.choose(in.path(), out.path());
    b.click("ProcessBtn");
    // The blank after the colon matters: "Bericht: a.txt.xlsx umgewandelt" does not contain
    // "a.txt: ", so only the verdict line is left.
    const QStringList verdicts = b.lines().filter(QStringLiteral("a.txt: "));
    // The network is untrained, so either verdict is accepted, and the pattern stops before the
    // score itself.
    const QRegularExpression line(
        QStringLiteral(R"(^Urteil: a\.txt: (positiv|negativ) \(P-Wert )"));
    // Prints the whole log on failure, because the filtered list may well be empty then.
    QVERIFY2(verdicts.size() == 1 && line.match(verdicts.front()).hasMatch(),
             qPrintable(b.lines().join('\n')));
}

// Uses three windows in turn: one sets the values, the second must open with them, and the third
// must drop a folder that has been deleted meanwhile.
void BatchProcessFormTest::sizePlaceAndFoldersAreRemembered() {
    QTemporaryDir in, out;
    QRect placed;
    {
        Batch b;
        b.choose(in.path(), out.path());
        b.form.setGeometry(QRect(40, 60, 710, 530));
        QTest::qWait(0);
        // Read back after the events have run, not taken from the rectangle above, since the
        // window system may adjust what was asked for.
        placed = b.form.geometry();
        b.form.close();
    }
    Batch b;
    QCOMPARE(b.form.geometry(), placed);
    // Dereferencing needs a remembered folder; in and out both still exist at this point, so both
    // are offered.
    QCOMPARE(*b.form.inputFolderPath(), in.path());
    QCOMPARE(*b.form.outputFolderPath(), out.path());
    // Both folders are restored, so a run can start without choosing anything again.
    QVERIFY(b.child<QPushButton>("ProcessBtn")->isEnabled());
    QCOMPARE(withoutMnemonic(b.child<LinkLabel>("OpenInputDirBtn")->text()),
             QStringLiteral("Input: ") + in.path());

    // A remembered folder that is gone is not offered.
    b.form.close();
    // Kept as a copy so that the path is still at hand after the folder has been removed.
    const QString gone = in.path();
    in.remove();
    Batch later;
    QVERIFY(!later.form.inputFolderPath().has_value());
    // The output folder is still there, but Process needs both folders.
    QVERIFY(!later.child<QPushButton>("ProcessBtn")->isEnabled());
    QVERIFY(!QFileInfo::exists(gone));
}

// Checks that a log line wider than the list is wrapped and not reached by scrolling sideways.
void BatchProcessFormTest::longLinesWrapWithTheirTooltip() {
    QTemporaryDir in, out;
    const QString name = QStringLiteral(
        "a-report-with-a-name-long-enough-to-need-wrapping-in-the-"
        "log-of-this-window-0001.txt");
    writeReport(in.filePath(name));
    Batch b;
    // Only 40 pixels above the design width, which keeps the list too narrow for the long name on
    // one line.
    b.form.resize(BatchProcessForm::designWidth + 40, b.form.height());
    b.choose(in.path(), out.path());
    b.click("ProcessBtn");
    QListWidget* log = b.list();
    QVERIFY(log->wordWrap());
    QCOMPARE(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The tooltip repeats the full line, so the text can also be read in one piece.
    QCOMPARE(log->item(0)->toolTip(), log->item(0)->text());
    QVERIFY(log->item(0)->text().contains(name));
    // Nothing reaches past the visible width.
    QCOMPARE(log->horizontalScrollBar()->maximum(), 0);
}

// Walks through the chain input, output, Process, cancelling each dialog once before answering it.
// No run is started, so the paths are mere names and need no folders behind them.
void BatchProcessFormTest::foldersEnableTheNextStep() {
    Batch b;
    // No answer has been queued, which the scripted dialog treats as a cancel; the state must stay
    // as it was.
    b.click("OpenInputDirBtn");  // cancelled
    QVERIFY(!b.child<LinkLabel>("OpenOutputDirBtn")->isEnabled());
    QVERIFY(!b.form.inputFolderPath().has_value());

    b.dialogs.folderAnswers.push_back(QStringLiteral("/data/in"));
    b.click("OpenInputDirBtn");
    QCOMPARE(withoutMnemonic(b.child<LinkLabel>("OpenInputDirBtn")->text()),
             QStringLiteral("Input: /data/in"));
    QVERIFY(b.child<LinkLabel>("OpenOutputDirBtn")->isEnabled());
    QVERIFY(!b.child<QPushButton>("ProcessBtn")->isEnabled());

    // Cancelling the output choice must not undo the input folder chosen before.
    b.click("OpenOutputDirBtn");  // cancelled
    QVERIFY(!b.child<QPushButton>("ProcessBtn")->isEnabled());
    b.dialogs.folderAnswers.push_back(QStringLiteral("/data/out"));
    b.click("OpenOutputDirBtn");
    QCOMPARE(withoutMnemonic(b.child<LinkLabel>("OpenOutputDirBtn")->text()),
             QStringLiteral("Output: /data/out"));
    QVERIFY(b.child<QPushButton>("ProcessBtn")->isEnabled());
    QCOMPARE(*b.form.outputFolderPath(), QStringLiteral("/data/out"));
    QVERIFY(b.child<LinkLabel>("OpenOutputFolderBtn")->isEnabled());
    // Opening the folder goes through the dialogs object, which records the path, so the test can
    // compare it.
    b.click("OpenOutputFolderBtn");
    QCOMPARE(b.dialogs.openedExternally, std::vector<QString>{QStringLiteral("/data/out")});

    // Choosing the input again keeps the rest enabled.
    b.dialogs.folderAnswers.push_back(QStringLiteral("/data/other"));
    b.click("OpenInputDirBtn");
    QVERIFY(b.child<QPushButton>("ProcessBtn")->isEnabled());
    QCOMPARE(*b.form.inputFolderPath(), QStringLiteral("/data/other"));
}

// The stop box keeps its default here, so the report without data points raises a message in the
// middle of the run, and the run goes on once it is answered.
void BatchProcessFormTest::threeReportsWhoseSecondHasNoDataPoints() {
    QTemporaryDir in, out;
    writeReport(in.filePath(QStringLiteral("a.txt")));
    writeReport(in.filePath(QStringLiteral("b.txt")), noDataPoints());
    writeReport(in.filePath(QStringLiteral("c.txt")));
    Batch b;
    b.choose(in.path(), out.path());
    b.click("ProcessBtn");

    const QString done =
        QStringLiteral("Done: 2 reports converted, 1 skipped (no data points), 0 failed");
    QCOMPARE(b.messageTexts(),
             (QStringList{"b.txt: Opened report doesn't contains a sensor values", done + "."}));
    QCOMPARE(b.dialogs.messages.front().caption, QStringLiteral("Error"));
    QCOMPARE(b.dialogs.messages.back().icon, ScriptedDialogs::Icon::Information);
    // The box came after the first file's lines and before the third's; the closing message
    // after the summary line.
    QCOMPARE(b.dialogs.linesAtMessage, (std::vector<int>{2, 5}));
    // There is no line for b.txt because the message box took its place: 5 lines, against 6 in the
    // unattended run.
    QCOMPARE(
        b.lines(),
        (QStringList{"Report: a.txt.xlsx converted", "Process: a.txt.report.xlsx done",
                     "Report: c.txt.xlsx converted", "Process: c.txt.report.xlsx done", done}));
    // Two workbooks for each converted report and none for the skipped one.
    QCOMPARE(filesIn(out.path()),
             (QStringList{"a.txt.report.xlsx", "a.txt.xlsx", "c.txt.report.xlsx", "c.txt.xlsx"}));
    auto* bar = b.child<QProgressBar>("ProcessProgressBar");
    // The maximum counts all three reports, and the skipped one moves the bar on too; otherwise it
    // would stop at 2.
    QCOMPARE(bar->maximum(), 3);
    QCOMPARE(bar->value(), 3);
    // The bar is shown only for a run; isHidden asks for the widget's own state, whatever its
    // parent's is.
    QVERIFY(bar->isHidden());
    QVERIFY(b.child<QPushButton>("ProcessBtn")->isEnabled());
}

// Reads both workbooks of one small report back and compares the cells with the values the report
// was written from.
void BatchProcessFormTest::workbooksHoldTheTablesUnderTheirNames() {
    QTemporaryDir in, out;
    ReportContent content;
    content.sensors = 3;
    content.points = 5;
    content.pointsPerSecond = 0;  // no rate: the time step is 1
    writeReport(in.filePath(QStringLiteral("Test-report-2806241141.txt")), content);
    Batch b;
    b.choose(in.path(), out.path());
    b.click("ProcessBtn");
    // A single report gives "1 report", while a count of 0 or 2 takes the plural.
    QCOMPARE(b.messageTexts(),
             QStringList{"Done: 1 report converted, 0 skipped (no data points), 0 failed."});
    QCOMPARE(b.lines(), (QStringList{"Report: Test-report-2806241141.txt.xlsx converted",
                                     "Process: Test-report-2806241141.txt.report.xlsx done",
                                     "Done: 1 report converted, 0 skipped (no data points), 0 "
                                     "failed"}));

    const orvane::test::Workbook values =
        orvane::test::readWorkbook(out.filePath(QStringLiteral("Test-report-2806241141.txt.xlsx")));
    QVERIFY2(values.error.isEmpty(), qPrintable(values.error));
    QCOMPARE(values.sheets, QStringList{"Table"});
    // A header row and 5 data points.
    QCOMPARE(values.rows.size(), qsizetype(6));
    QCOMPARE(values.rows[0], (QVariantList{"ID", "Sensor-0", "Sensor-1", "Sensor-2", "Humidity"}));
    for (int p = 0; p < 5; ++p) {
        // Row 0 is the header, so point p stands in row p + 1, and its ID counts from 1: point 0
        // is in row 1 with ID 1.
        const QVariantList& row = values.rows[p + 1];
        QVERIFY(orvane::test::cellMatches(row[0], QString::number(p + 1)));
        // Column 0 holds the ID, so sensor s stands in column s + 1. With 3 sensors these are
        // columns 1 to 3, and the humidity follows in column 4.
        for (int s = 0; s < 3; ++s)
            QVERIFY(orvane::test::cellMatches(
                row[s + 1], orvane::test::numberCell(orvane::test::defaultReading(p, s))));
        QVERIFY(orvane::test::cellMatches(
            row[4], orvane::test::numberCell(orvane::test::defaultHumidity(p))));
    }

    const orvane::test::Workbook results = orvane::test::readWorkbook(
        out.filePath(QStringLiteral("Test-report-2806241141.txt.report.xlsx")));
    QVERIFY2(results.error.isEmpty(), qPrintable(results.error));
    QCOMPARE(results.sheets, QStringList{"Table"});
    // A header row and 11 rows of results. The columns are the name and the 3 sensors; humidity is
    // not among them.
    QCOMPARE(results.rows.size(), qsizetype(12));
    QCOMPARE(results.rows[0], (QVariantList{"Name", "Sensor-0", "Sensor-1", "Sensor-2"}));
}

// The folders stay chosen after a run, so Process can be clicked again at once. The log grows from
// 3 to 6 lines while the workbooks are replaced under the same names.
void BatchProcessFormTest::secondRunAppendsToTheLog() {
    QTemporaryDir in, out;
    writeReport(in.filePath(QStringLiteral("only.txt")));
    Batch b;
    b.choose(in.path(), out.path());
    b.click("ProcessBtn");
    b.click("ProcessBtn");
    const QString done =
        QStringLiteral("Done: 1 report converted, 0 skipped (no data points), 0 failed");
    QCOMPARE(b.lines(),
             (QStringList{"Report: only.txt.xlsx converted", "Process: only.txt.report.xlsx done",
                          done, "Report: only.txt.xlsx converted",
                          "Process: only.txt.report.xlsx done", done}));
    QCOMPARE(filesIn(out.path()), (QStringList{"only.txt.report.xlsx", "only.txt.xlsx"}));
}

// Entries named like reports that are not taken are logged, one line each, as the command-line
// tool prints them; a folder with no report starts no run and shows no message.
void BatchProcessFormTest::onlyReportFilesOfTheFolderItselfAreConverted() {
    QTemporaryDir in, out;
    QVERIFY(QDir(in.path()).mkdir(QStringLiteral("sub")));
    // Reports in subfolders are neither converted nor mentioned in the log.
    writeReport(in.filePath(QStringLiteral("sub/inner.txt")));
    // A folder whose name ends like a report's has to be told apart by its type, not by its name.
    QVERIFY(QDir(in.path()).mkdir(QStringLiteral("folder.txt")));
    writeReport(in.filePath(QStringLiteral("upper.TXT")));
    // Valid report content under another ending: it is left out without a log line, since its name
    // does not look like a report's.
    writeReport(in.filePath(QStringLiteral("notes.csv")));
    // The link's target is not created, so the entry is found in the folder but has nothing to
    // read.
    QVERIFY(QFile::link(in.filePath(QStringLiteral("missing")),
                        in.filePath(QStringLiteral("dangling.txt"))));
    Batch b;
    b.choose(in.path(), out.path());
    b.click("ProcessBtn");
    QVERIFY(b.dialogs.messages.empty());
    QCOMPARE(b.lines(),
             (QStringList{"dangling.txt: skipped: a symbolic link to nothing",
                          "folder.txt: skipped: a folder",
                          "upper.TXT: skipped: only names ending in \".txt\" (lower case) are "
                          "reports"}));
    QVERIFY(filesIn(out.path()).isEmpty());
}

// An input folder that is gone by the time of the run: one error naming it, nothing written.
void BatchProcessFormTest::inputFolderGoneIsOneError() {
    QTemporaryDir parent, out;
    // A folder inside the temporary one, so the test can delete it while parent stays valid and
    // cleans up at the end.
    const QString in = parent.filePath(QStringLiteral("reports"));
    QVERIFY(QDir(parent.path()).mkdir(QStringLiteral("reports")));
    writeReport(in + QStringLiteral("/a.txt"));
    Batch b;
    b.choose(in, out.path());
    // Removed after the choice and before the run, so the window holds a path that was good when
    // it was picked.
    QVERIFY(QDir(in).removeRecursively());
    b.click("ProcessBtn");
    QCOMPARE(b.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(b.dialogs.messages.front().icon, ScriptedDialogs::Icon::Error);
    const QString text = b.dialogs.messages.front().text;
    // Only the beginning is compared; the reason that follows the quoted path is left open.
    QVERIFY2(text.startsWith(QStringLiteral("Cannot list the folder \"") + in + QLatin1Char('"')),
             qPrintable(text));
    // The run ended before the first report, so not even a summary line is logged.
    QCOMPARE(b.list()->count(), 0);
    QVERIFY(b.child<QPushButton>("ProcessBtn")->isEnabled());
}

// The two faults strike at different stages: "parse" spoils the second report only, while "export"
// takes the output folder away and so fails all three.
void BatchProcessFormTest::failureIsLoggedAndTheRunGoesOn_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("report does not parse") << "parse";
    QTest::newRow("workbook cannot be written") << "export";
}

void BatchProcessFormTest::failureIsLoggedAndTheRunGoesOn() {
    QFETCH(QString, fault);
    QTemporaryDir in, out;
    writeReport(in.filePath(QStringLiteral("a.txt")));
    const QString second = in.filePath(QStringLiteral("b.txt"));
    writeReport(in.filePath(QStringLiteral("c.txt")));
    QString outFolder = out.path();
    if (fault == "parse") {
        // The reading "abc" is not a number. It has to turn up in the closing message, so the user
        // can find the bad value in the file.
        writeText(second, "Date=1\nData Points\tS1\n1\tabc\n");
    } else {
        writeReport(second);
        // Output into a folder that is gone by the time of the run.
        outFolder = out.filePath(QStringLiteral("gone"));
        QVERIFY(QDir(out.path()).mkdir(QStringLiteral("gone")));
    }
    Batch b;
    b.choose(in.path(), outFolder);
    // Must come after the choice, which should see an existing folder, and before the click that
    // writes into it.
    if (fault == "export") QVERIFY(QDir(outFolder).removeRecursively());
    b.click("ProcessBtn");

    // One closing message, a warning that names every failed file with its reason.
    QCOMPARE(b.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(b.dialogs.messages.front().icon, ScriptedDialogs::Icon::Warning);
    const QString text = b.dialogs.messages.front().text;
    const QStringList lines = b.lines();
    // The whole output folder is missing, so three failure lines and the summary make 4.
    if (fault == "export") {
        // Every report fails, each named in its own line.
        QCOMPARE(lines.size(), 4);
        for (int i = 0; i < 3; ++i) {
            // Builds a.txt, b.txt and c.txt from i = 0, 1 and 2.
            const QString name = QStringLiteral("%1.txt").arg(QChar(u'a' + i));
            QVERIFY2(lines[i].startsWith(QStringLiteral("Failed: ") + name), qPrintable(lines[i]));
            QVERIFY2(text.contains(name + QStringLiteral(": ")), qPrintable(text));
        }
        QCOMPARE(lines[3],
                 QStringLiteral("Done: 0 reports converted, 0 skipped (no data points), 3 failed"));
    } else {
        QVERIFY2(text.contains(QStringLiteral("b.txt: ")) && text.contains(QStringLiteral("abc")),
                 qPrintable(text));
        // Two lines for a.txt, one for the failure, two for c.txt and the summary.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral("Report: a.txt.xlsx converted"));
        QCOMPARE(lines[1], QStringLiteral("Process: a.txt.report.xlsx done"));
        QVERIFY2(lines[2].startsWith(QStringLiteral("Failed: b.txt")), qPrintable(lines[2]));
        // The report after the failed one is converted too.
        QCOMPARE(lines[3], QStringLiteral("Report: c.txt.xlsx converted"));
        QCOMPARE(lines[4], QStringLiteral("Process: c.txt.report.xlsx done"));
        QCOMPARE(lines[5],
                 QStringLiteral("Done: 2 reports converted, 0 skipped (no data points), 1 failed"));
        // The message opens with the summary line, and the failed files with their reasons come
        // after it.
        QVERIFY(text.startsWith(lines[5]));
        QCOMPARE(filesIn(outFolder), (QStringList{"a.txt.report.xlsx", "a.txt.xlsx",
                                                  "c.txt.report.xlsx", "c.txt.xlsx"}));
    }
    // The window stays usable: the next run goes on from the start.
    QVERIFY(b.child<QPushButton>("ProcessBtn")->isEnabled());
    QVERIFY(b.child<LinkLabel>("OpenInputDirBtn")->isEnabled());
    QVERIFY(b.child<QProgressBar>("ProcessProgressBar")->isHidden());
    // Cleared so that the count below belongs to the second run alone. The log is not cleared, so
    // its length doubles, from 4 to 8 or from 6 to 12 lines.
    b.dialogs.messages.clear();
    b.click("ProcessBtn");
    QCOMPARE(b.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(b.lines().size(), 2 * lines.size());
}

// Converts one folder with the window and with the command-line tool, and expects the same log
// lines, file names and cell contents. The build passes the tool's path in the ORVANE_CLI macro;
// without it the test is skipped.
void BatchProcessFormTest::sameResultsAsTheCommandLineTool() {
#ifndef ORVANE_CLI
    QSKIP("orvane-cli is not part of this build");
#else
    QTemporaryDir in, windowOut, cliOut;
    // Another rate and sensor count than the default report, so the comparison does not rest on a
    // single table shape.
    ReportContent fast;
    fast.pointsPerSecond = 10;
    fast.sensors = 4;
    writeReport(in.filePath(QStringLiteral("one.txt")));
    writeReport(in.filePath(QStringLiteral("two.txt")), fast);
    writeReport(in.filePath(QStringLiteral("three.txt")), noDataPoints());

    Batch b;
    b.choose(in.path(), windowOut.path());
    b.click("ProcessBtn");

    QProcess cli;
    // With --jobs 2 the tool must still print its lines in the same order as the window logs them.
    cli.start(QStringLiteral(ORVANE_CLI), {QStringLiteral("convert"), in.path(), cliOut.path(),
                                           QStringLiteral("--jobs"), QStringLiteral("2")});
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    const QStringList cliLines =
        QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The summary is taken off the end before the comparison, since the tool prints it on standard
    // error and the other lines on standard output.
    QStringList lines = b.lines();
    // The window's summary line is the tool's last line on standard error.
    const QString done = lines.takeLast();
    const QStringList cliErrors =
        QString::fromUtf8(cli.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(cliErrors.last(), done);
    QCOMPARE(cliLines, lines);

    const QStringList files = filesIn(windowOut.path());
    // Two converted reports with two workbooks each; three.txt has no data points and yields none.
    QCOMPARE(files.size(), 4);
    QCOMPARE(filesIn(cliOut.path()), files);
    for (const QString& name : files) {
        // Compares the sheets and cells as read back, not the bytes of the files.
        const auto mine = orvane::test::readWorkbook(windowOut.filePath(name));
        const auto theirs = orvane::test::readWorkbook(cliOut.filePath(name));
        QVERIFY2(mine.error.isEmpty() && theirs.error.isEmpty(),
                 qPrintable(mine.error + theirs.error));
        QCOMPARE(mine.sheets, theirs.sheets);
        QCOMPARE(mine.rows, theirs.rows);
    }
#endif
}

// Has the tool train a small network, then lets the window and the tool judge the same reports
// with it and compares the two summaries cell by cell.
void BatchProcessFormTest::summaryWithVerdictsAsTheCommandLineToolWritesIt() {
#ifndef ORVANE_CLI
    QSKIP("orvane-cli is not part of this build");
#else
    QTemporaryDir in, train, windowOut, cliOut;
    ReportContent other;
    // Gives two.txt its own curves to set it apart from one.txt in training. They start at 0.5 and
    // rise faster for higher sensors: point 10 of sensor 1 reads 0.5 + 0.01 * 10 * 2 = 0.7.
    other.reading = [](int point, int sensor) { return 0.5 + 0.01 * point * (sensor + 1); };
    writeReport(in.filePath(QStringLiteral("one.txt")));
    writeReport(in.filePath(QStringLiteral("two.txt")), other);
    writeReport(in.filePath(QStringLiteral("three.txt")), noDataPoints());
    const QString net = train.filePath(QStringLiteral("net.nn"));
    QProcess trainer;
    // The fixed seed makes the random start repeatable. Five epochs are too few for a good
    // network, so --allow-weak is there to have it saved anyway.
    trainer.start(QStringLiteral(ORVANE_CLI),
                  {QStringLiteral("train"), QStringLiteral("--allow-weak"),
                   QStringLiteral("--start"), QStringLiteral("random"), QStringLiteral("-p"),
                   in.filePath("one.txt"), QStringLiteral("-n"), in.filePath("two.txt"),
                   QStringLiteral("--epochs"), QStringLiteral("5"), QStringLiteral("--seed"),
                   QStringLiteral("1"), QStringLiteral("-o"), net});
    QVERIFY(trainer.waitForFinished(120000));
    QCOMPARE(trainer.exitCode(), 0);

    Batch b;
    const auto* networkLink = b.child<LinkLabel>("NetworkFileBtn");
    // The network is of use only for the summary's verdicts, so its link follows the summary box.
    QVERIFY(!networkLink->isEnabled());
    b.child<QCheckBox>("WriteSummaryCheckBox")->setChecked(true);
    QVERIFY(networkLink->isEnabled());
    b.dialogs.fileAnswers.push_back({net});
    b.click("NetworkFileBtn");
    QCOMPARE(b.form.networkFilePath(), std::optional<QString>(net));
    b.choose(in.path(), windowOut.path());
    b.click("ProcessBtn");
    // The last line is the count of reports; the summary is written just before it.
    QCOMPARE(b.lines().at(b.lines().size() - 2), QStringLiteral("Summary: summary.xlsx written"));
    // The run's summary can be drawn as trends: the link closes the window and names it.
    QVERIFY(b.child<LinkLabel>("ShowTrendsBtn")->isEnabled());
    QCOMPARE(b.form.summaryPath(), windowOut.filePath(QStringLiteral("summary.xlsx")));
    // The window only notes the wish and closes; whoever opened it asks trendsRequested and
    // summaryPath afterwards.
    b.click("ShowTrendsBtn");
    QVERIFY(b.form.trendsRequested());

    QProcess cli;
    cli.start(QStringLiteral(ORVANE_CLI),
              {QStringLiteral("convert"), in.path(), cliOut.path(), QStringLiteral("--summary"),
               QStringLiteral("--network"), net});
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    const auto mine = orvane::test::readWorkbook(windowOut.filePath("summary.xlsx"));
    const auto theirs = orvane::test::readWorkbook(cliOut.filePath("summary.xlsx"));
    QVERIFY2(mine.error.isEmpty() && theirs.error.isEmpty(), qPrintable(mine.error + theirs.error));
    QCOMPARE(mine.sheets, (QStringList{"Summary", "Features", "Settings"}));
    // A header row and one row for each of the three reports, the skipped one included.
    QCOMPARE(mine.rows.size(), qsizetype(4));
    QCOMPARE(mine.rows, theirs.rows);
    // The verdict beside the file name: File, P score, N score, Verdict, Warning, Status, ...
    QCOMPARE(mine.rows[0][4].toString(), QStringLiteral("Warning"));
    // Five epochs and --allow-weak: every verdict carries the warning, in the summary and the
    // window's log, naming the report.
    QVERIFY2(mine.rows[1][4].toString().contains(QStringLiteral("saved weak")),
             qPrintable(mine.rows[1][4].toString()));
    // The two judged reports each bring the warning into the log, hence at least two lines.
    QVERIFY2(b.lines().filter(QStringLiteral("saved weak")).size() >= 2 &&
                 !b.lines().filter(QStringLiteral("one.txt: the network")).isEmpty(),
             qPrintable(b.lines().join('\n')));
    // Rows follow the names, so one.txt is row 1, three.txt row 2 and two.txt row 3. Row 2 is thus
    // the report without data points, and column 5 is its status.
    QCOMPARE(mine.rows[2][5].toString(), QStringLiteral("no data points"));
#endif
}

// Covers a watch from start to stop: the files already there, a report that arrives in two pieces,
// one without data points, and a file that comes after the end.
void BatchProcessFormTest::keepWatchingConvertsNewReportsWithLiveCounts() {
    QTemporaryDir in, out;
    writeReport(in.filePath(QStringLiteral("old.txt")));
    Batch b;
    // A minute is twice the 30 seconds the waits below allow, so a file that merely stopped
    // changing cannot make them pass.
    b.form.setSettleTime(std::chrono::milliseconds(60000));  // only the end line completes one
    b.child<QCheckBox>("WriteSummaryCheckBox")->setChecked(true);
    b.child<QCheckBox>("KeepWatchingCheckBox")->setChecked(true);
    b.choose(in.path(), out.path());
    b.click("ProcessBtn");
    // The click returns while the watch goes on; old.txt has been converted by then, as the log
    // shows below.
    QVERIFY(b.form.watching());
    QVERIFY2(b.dialogs.messages.empty(), "no box stops an unattended watch");
    QVERIFY(!b.child<QPushButton>("ProcessBtn")->isEnabled());
    // The box has to stay usable during the watch, since unticking it is how the watch is ended.
    QVERIFY(b.child<QCheckBox>("KeepWatchingCheckBox")->isEnabled());
    QVERIFY(b.lines().contains(QStringLiteral("Process: old.txt.report.xlsx done")));

    // A report written in two pieces is converted once it is complete; one without data points
    // is logged, not boxed.
    QTemporaryDir scratch;
    const QString path = in.filePath(QStringLiteral("new.txt"));
    // Written outside the watched folder first, so that the complete text can be read and then
    // handed over in two pieces.
    writeReport(scratch.filePath(QStringLiteral("new.txt")));
    QFile full(scratch.filePath(QStringLiteral("new.txt")));
    QVERIFY(full.open(QIODevice::ReadOnly));
    const QByteArray text = full.readAll();
    full.close();
    writeText(path, text.left(text.size() / 2));
    // Leaves the watch time to notice the half file, so that the next check shows it was held back
    // and not just unseen.
    QTest::qWait(300);
    QVERIFY(!b.lines().contains(QStringLiteral("Process: new.txt.report.xlsx done")));
    writeText(path, text);
    writeReport(in.filePath(QStringLiteral("empty.txt")), noDataPoints());
    // The waiting macros keep the event loop running, which the watch needs to get on with its
    // work.
    QTRY_VERIFY_WITH_TIMEOUT(
        b.lines().contains(QStringLiteral("Process: new.txt.report.xlsx done")), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(b.lines().contains(QStringLiteral(
                                 "empty.txt: Opened report doesn't contains a sensor values")),
                             30000);
    // The two are old.txt and new.txt. No network was chosen, so both verdict counts stay at 0,
    // and empty.txt is in none of these numbers.
    QTRY_COMPARE_WITH_TIMEOUT(
        b.child<QLabel>("WatchCountsLbl")->text(),
        QStringLiteral("Watching: 2 converted, 0 Positive, 0 Negative, 0 failed"), 30000);
    // Two writes to the same file must lead to one conversion.
    QCOMPARE(b.lines().count(QStringLiteral("Process: new.txt.report.xlsx done")), 1);
    // A header row and the rows of old.txt, new.txt and empty.txt. The workbook is read again on
    // each try, so the check waits for the summary to catch up.
    QTRY_VERIFY_WITH_TIMEOUT(
        orvane::test::readWorkbook(out.filePath("summary.xlsx")).rows.size() == 4, 30000);

    // Unticking stops the watch and gives the controls back.
    b.child<QCheckBox>("KeepWatchingCheckBox")->setChecked(false);
    QVERIFY(!b.form.watching());
    QVERIFY(b.child<QPushButton>("ProcessBtn")->isEnabled());
    // The closing line of a watch also counts reports that were up to date, which that of a plain
    // run does not.
    QCOMPARE(b.lines().last(), QStringLiteral("Done: 2 reports converted, 0 up to date, 1 skipped "
                                              "(no data points), 0 failed"));
    writeReport(in.filePath(QStringLiteral("late.txt")));
    // Gives a watch that was still running the time to pick up late.txt; its workbook must not
    // appear.
    QTest::qWait(500);
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("late.txt.xlsx"))));
}

// The application object has to exist before the first window is created, and it outlives the test
// object.
int main(int argc, char** argv) {
    orvane::ui::Application app(argc, argv);
    BatchProcessFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BatchProcessFormTest.moc"
