/*
 * Drives the real main window through its six pages and checks what a user would meet: texts,
 * enabled states, page changes, tables, message boxes and saved files. A Fixture joins one window
 * to scripted dialogs: a test queues the answers, clicks a control, then reads the recorded
 * messages and the window's accessors. An answer has to be queued before the click that asks for
 * it, and a dialog without one counts as cancelled. Reports and weights files go into one
 * temporary folder, and writeWeights makes networks with a known score, so that verdicts can be
 * tested without training.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cmath>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "nn/WeightsFile.h"
#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/BatchProcessForm.h"
#include "ui/Dialogs.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/chart/CurveChartWindow.h"

using orvane::RegionalFormat;
using orvane::test::numberCell;
using orvane::test::ReportSpec;
using orvane::test::writeReport;
using orvane::ui::LinkLabel;
using orvane::ui::MainFrm;
using orvane::ui::ScriptedDialogs;

namespace {

// The values are the tab indexes, passed straight to setCurrentIndex and compared with
// currentIndex. frameHasPagesLimitsAndSize checks the order of the tabs; moving a tab means
// changing the numbers here too.
enum Page { OpenFile = 0, Train = 1, View = 2, Params = 3, Results = 4, NetworkResults = 5 };

// A weights file for a network of `sensors` x `points` with five hidden neurons: the given
// normalisation values, small input and hidden weights, and an output neuron of zeros, so that
// every finite sample scores exactly 0.5.
QString writeWeights(const QString& path, int sensors, int points, double mean, double stddev) {
    // The text has one line of means, one of deviations, a line per sensor, five hidden lines and
    // one output line. For 8 sensors that makes 1 + 1 + 8 + 5 + 1 = 16 lines.
    QString text;
    // Writes the same value count times, with a space after each, and ends the line with CR LF.
    const auto line = [&text](int count, double value) {
        for (int i = 0; i < count; ++i) text += numberCell(value) + QLatin1Char(' ');
        text += QStringLiteral("\r\n");
    };
    line(sensors, mean);
    line(sensors, stddev);
    // A neuron's line holds one number more than the neuron has inputs: 31 for 30 points, 9 for 8
    // sensors and 6 for the five hidden neurons.
    for (int s = 0; s < sensors; ++s) line(points + 1, 0.01);
    for (int h = 0; h < 5; ++h) line(sensors + 1, 0.1);
    // Zero weights cancel any finite input, but zero times NaN is still NaN.
    // notANumberScoreCannotBeClassified depends on that to get a NaN score through this neuron.
    line(6, 0.0);
    QFile file(path);
    // QVERIFY returns without a value and so cannot be used in a function that returns a QString;
    // qFatal ends the run instead.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write weights");
    file.write(text.toUtf8());
    return path;
}

// Labels draw their text in the WindowText role, so this is the colour the user sees.
QColor textColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

// Turns the names into a QStringList, so that one QCOMPARE covers their number, order and
// spelling.
QStringList columnNames(const orvane::DataTable& t) {
    QStringList names;
    for (const std::string& n : t.columnNames()) names << QString::fromStdString(n);
    return names;
}

// Row and column count from 0. The column names are kept apart, so row 0 is the first row of data.
QString cell(const orvane::DataTable& t, std::size_t r, std::size_t c) {
    return QString::fromStdString(std::string(t.cell(r, c)));
}

// One window with scripted dialogs, shown offscreen.
struct Fixture {
    // The decimal comma is the default, which is why expected texts in this file read "0,01" or
    // "1,0". A test of other settings passes its own format.
    explicit Fixture(const RegionalFormat& regional = RegionalFormat::decimalComma())
        : window(std::make_unique<MainFrm>(dialogs, regional)) {
        // Several tests read isVisible() or the sizes of controls, which mean little before the
        // window has been shown.
        window->show();
    }

    // Finds a control by object name. The result is null unless a child has both this name and the
    // type T.
    template <class T>
    T* child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QTabWidget* tabs() const { return child<QTabWidget>("tabControl1"); }
    int page() const { return tabs()->currentIndex(); }
    // Changing the index makes the tab widget report a page change, just as a click on a tab does,
    // so the window's reactions to it run as well.
    void select(int p) { tabs()->setCurrentIndex(p); }
    // Goes to the page that holds the control and then clicks it. A test must therefore select the
    // page it wants after such clicks, not before.
    void click(const char* name) {
        QWidget* w = child<QWidget>(name);
        if (w == nullptr) qFatal("no control %s", name);
        // Clicked on the page it belongs to, as the user would.
        for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
            // indexOf gives -1 for a widget that is not a page, and the climb goes on to its
            // parent. The Next button lies outside the pages, so no page is selected for it and
            // next() acts on the current one.
            const int index = tabs()->indexOf(p);
            if (index >= 0) {
                select(index);
                break;
            }
        }
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    // Runs the step of whichever page is selected at this moment, so a select() usually comes
    // first.
    void next() { click("nextBtn"); }
    // The answer is a list because a file dialog may return several files. The click leaves the
    // window on the OpenFile page.
    void open(const QString& path) {
        dialogs.fileAnswers.push_back({path});
        click("openReportBtn");
    }
    // Sets all the items, not just the given ones, so earlier ticks do not linger. Ticking does
    // not redo the table by itself; the next step that runs reads the ticks.
    void setTicks(const QList<int>& ticked) {
        auto* list = child<QListWidget>("SensorSelectListBox");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(ticked.contains(i) ? Qt::Checked : Qt::Unchecked);
    }
    // Loads a weights file through "or open dataset" (needs an opened report).
    void loadNetwork(const QString& path) {
        // The link is on the Train page. A file that fits the report leads on to NetworkResults
        // with a prediction; one of another shape leaves the window on Train.
        dialogs.fileAnswers.push_back({path});
        click("NNTrainOpenDatasetBtn");
    }
    // Gives the texts in the order shown, so comparing with a list of one text also proves that
    // there was just one message.
    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& m : dialogs.messages) texts << m.text;
        return texts;
    }

    // Declared before the window because members are built in this order and destroyed in reverse:
    // the window is handed these dialogs and must not outlive them.
    ScriptedDialogs dialogs;
    std::unique_ptr<MainFrm> window;
};

}  // namespace

// The private slots are the tests. They share the temporary folder and nothing else: a file
// written by one test is still there for the next, while windows are made afresh in each.
class MainFrmTest : public QObject {
    Q_OBJECT

  private:
    // Removed together with its contents when the test object goes.
    QTemporaryDir dir_;
    // Just builds a name. Nothing is created, and tests use this to get paths of files that do not
    // exist.
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Writes the report and returns its path. The default spec gives 8 sensors and 30 data points,
    // and the expected counts in the tests rely on that shape.
    QString report(const QString& name, const ReportSpec& spec = {}) const {
        return writeReport(path(name), spec);
    }
    // Trains through the window with one Positive and one Negative report of the default shape.
    void train(Fixture& f);

  private slots:
    void initTestCase();

    // A slot ending in _data runs first and fills a table; the slot with the same name without the
    // ending then runs once per row.
    void controlsHaveTheirNamesTextsAndStates_data();
    void controlsHaveTheirNamesTextsAndStates();
    void frameHasPagesLimitsAndSize();
    void welcomeTextIsShownOnLoad();
    void gridsAndListsTakeTheExtraRoom();

    void nextRunsOneStepOfTheSelectedPage_data();
    void nextRunsOneStepOfTheSelectedPage();
    void nextIsEnabledByReportsAndPageChanges();

    void reportViewShowsTheTickedSensors_data();
    void reportViewShowsTheTickedSensors();
    void headerLabelsShowTheReportHeader();
    void reportWithoutDataPoints();
    void fileDeletedAfterOpening();
    void unreadableReportShowsTheReadersError();
    void normalisingRereadsTheFileAndUsesTheNetwork();
    void normalisingRefusesAnotherSensorCount();
    void humidityUsesTheRegionalFormat_data();
    void humidityUsesTheRegionalFormat();
    void savingTheSensorValues();
    void failedSaveIsShownAndKeepsTheTable();
    void droppedFileOpensLikeOpenReport();
    void showCurvesOpensTheChartOfWhatThePageShows();

    void parameterMessages_data();
    void parameterMessages();
    void resultsCoverEverySensorWhateverIsTicked();
    void resultsMatchTheBatchWindow();
    void savingTheResults();

    void trainingWithOnePositiveAndOneNegativeFile();
    void unparsableLearningRateStaysOnThePage();
    void emptyListSkipsTraining_data();
    void emptyListSkipsTraining();
    void trainingRefusalsKeepTheHeldNetwork_data();
    void trainingRefusalsKeepTheHeldNetwork();
    void addingAndDeletingTrainingFiles();

    void openDatasetWithoutReportDoesNothing();
    void openDatasetCancelledStillHoldsANetwork();
    void openDatasetOfAnotherShapeLoadsNothing();
    void weightsFilesThatCannotBeOpened();
    void savedDatasetLoadsBack();

    void verdictAgainstTheThreshold_data();
    void verdictAgainstTheThreshold();
    void notANumberScoreCannotBeClassified();
    void selectionThatDoesNotFitTheNetwork();

    void useEntireFolderOpensTheBatchWindow();
    void exitClosesTheWindowAndReleasesTheReport();
};

void MainFrmTest::initTestCase() {
    // Installed here: Qt Test puts its own message handler in place when the run starts.
    orvane::test::quietOffscreenNotes();
    // Without a folder no report could be written. A failure here makes Qt Test skip the tests.
    QVERIFY(dir_.isValid());
}

// Queues and adds the two files, then presses Next on the Train page. Success leaves the window on
// View, a refusal on Train. The callers hold a StdoutCapture meanwhile, since training prints to
// standard output.
void MainFrmTest::train(Fixture& f) {
    ReportSpec positive;
    // Lifts all readings by 0.3 over the Negative report, so that the two classes really differ.
    // The arguments are the point and the sensor, both from 0.
    positive.reading = [](int p, int s) { return orvane::test::defaultReading(p, s) + 0.3; };
    const QString p = report(QStringLiteral("train-p.txt"), positive);
    const QString n = report(QStringLiteral("train-n.txt"));
    f.dialogs.fileAnswers.push_back({p});
    f.click("NNTrainAddPositiveReportsBtn");
    f.dialogs.fileAnswers.push_back({n});
    f.click("NNTrainAddNegativeReportsBtn");
    // Next trains only from this page, whatever page the clicks above have left.
    f.select(Train);
    f.next();
}

// ---------------------------------------------------------------------------------------------
// Layout

void MainFrmTest::controlsHaveTheirNamesTextsAndStates_data() {
    // A row holds a control's object name, class, text and enabled state in a window that has just
    // opened with no report.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    // The name serves as the row's tag too, so a failure report tells which control is wrong.
    const auto row = [](const char* name, const char* kind, const char* text, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                            << QString::fromUtf8(text) << enabled;
    };
    row("label1", "QLabel", "Open report file", true);
    row("openReportBtn", "QPushButton", "Open report", true);
    row("label2", "QLabel", "Report: ", true);
    // The meta-object gives class names with their namespace, so the window's own label classes
    // are written in full.
    row("reportFileLbl", "orvane::ui::ElidedLabel", "", true);
    row("BatchProcessWndShowBtn", "orvane::ui::LinkLabel", "Use entire folder", true);
    row("SensorSelectListBox", "QListWidget", "", true);
    row("label22", "QLabel", "Training simple neural network", true);
    row("NNTrainOpenDatasetBtn", "orvane::ui::LinkLabel", "or open dataset", true);
    row("label23", "QLabel", "List with files marked Positive (P)", true);
    row("label24", "QLabel", "List with files marked Negative (N)", true);
    row("NNTrainPositiveFileList", "QListWidget", "", true);
    row("NNTrainNegativeFileList", "QListWidget", "", true);
    row("NNTrainAddPositiveReportsBtn", "QPushButton", "Add P file", true);
    row("NNTrainRmPositiveReportsBtn", "QPushButton", "Delete P file", true);
    row("NNTrainAddNegativeReportsBtn", "QPushButton", "Add N file", true);
    row("NNTrainRmNegativeReportsBtn", "QPushButton", "Delete N file", true);
    row("label27", "QLabel", "Epochs:", true);
    row("label28", "QLabel", "Learning rate:", true);
    // Defaults are shown with the decimal comma of the Fixture; humidityUsesTheRegionalFormat
    // covers the decimal point.
    row("NNTrainLearningRateBox", "QLineEdit", "0,01", true);
    // Disabled until a training has succeeded; asking for a dataset and cancelling does not enable
    // it.
    row("NNTrainSaveDatasetBtn", "orvane::ui::LinkLabel", "Save dataset (NN dataset)", false);
    row("label3", "QLabel", "View report results", true);
    row("label4", "QLabel", "Date:", true);
    row("reportTSLbl", "QLabel", "01/01/1970 00:00:00", true);
    row("label5", "QLabel", "Name:", true);
    row("reportNameLbl", "QLabel", "Test 0", true);
    row("label14", "QLabel", "Total profile time:", true);
    row("reportTotalProfileTimeValLbl", "QLabel", "0 sec", true);
    row("label6", "QLabel", "BaseLine:", true);
    row("reportBaseLineValLbl", "QLabel", "0", true);
    row("label7", "QLabel", "Absorb:", true);
    row("reportAbsorbValLbl", "QLabel", "0", true);
    row("label15", "QLabel", "Acquired data point per second:", true);
    row("reportDataPointPerSecValLbl", "QLabel", "0", true);
    row("label8", "QLabel", "Pause:", true);
    row("reportPauseValLbl", "QLabel", "0", true);
    row("label9", "QLabel", "Desorb:", true);
    row("reportDesorbValLbl", "QLabel", "0", true);
    row("label16", "QLabel", "Total data points stored:", true);
    row("reportTotalPointsCountValLbl", "QLabel", "0", true);
    row("label11", "QLabel", "Flush:", true);
    row("reportFlushValLbl", "QLabel", "0", true);
    row("label12", "QLabel", "Wait:", true);
    row("reportWaitValLbl", "QLabel", "0", true);
    row("label18", "QLabel", "Sensors count:", true);
    row("reportSensorCountValLbl", "QLabel", "0", true);
    row("reportSensorValGridView", "QTableView", "", true);
    // Enabled by opening a report that has data points.
    row("SaveParsedTableBtn", "QPushButton", "Save table", false);
    row("reportNormalizeCheckBox", "QCheckBox", "Normalize sensor values", false);
    row("ShowCurvesBtn", "orvane::ui::LinkLabel", "Show curves", false);
    row("label10", "QLabel", "Enter a comparable values", true);
    row("label13", "QLabel", "Time to stablize - Threshold:", true);
    // This box and the one for the stable count are enabled by the step of the View page.
    row("reportTimeToStabilizeThresholdBox", "QLineEdit", "1,0", false);
    row("label17", "QLabel", "Time to stabilize - Minimum stable count:", true);
    row("reportTimeToStabilizeStableCntBox", "QLineEdit", "5", false);
    row("label20", "QLabel", "Calculation results", true);
    row("reporResultTbl", "QTableView", "", true);
    row("SaveResultTblBtn", "QPushButton", "Save to file", false);
    row("label25", "QLabel", "Neural network analysis results", true);
    row("label26", "QLabel", "Analysis per sensor", true);
    row("NNResultPScoreLbl", "QLabel", "P-Score:", true);
    row("NNResultNScoreLbl", "QLabel", "N-Score:", true);
    row("label29", "QLabel", "Threshold:", true);
    row("NNReportThresholdBox", "QLineEdit", "0,5", true);
    // Empty until there has been a prediction, which fills in the verdict.
    row("NNResultTotalScoreLbl", "QLabel", "", true);
    // The button is named prevBtn, yet it reads "Exit" and closes the window.
    row("prevBtn", "QPushButton", "Exit", true);
    // Disabled at first; opening a report or going to the View page enables it.
    row("nextBtn", "QPushButton", "Next", false);
}

void MainFrmTest::controlsHaveTheirNamesTextsAndStates() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    Fixture f;
    auto* w = f.window->findChild<QWidget*>(name);
    QVERIFY2(w != nullptr, qPrintable(name));
    // An exact comparison of class names, which a derived class would fail although a cast to the
    // base would succeed.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
    // A cast to another class gives null, so just the fitting one sets the text. Lists and grids
    // fit none and keep the empty text that their rows expect.
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) shown = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) shown = edit->text();
    QCOMPARE(shown, text);
    QCOMPARE(w->isEnabled(), enabled);
}

// Checks the window as a whole: tab order, limits of the number box, fonts, colours and sizes. The
// last part visits the controls one by one.
void MainFrmTest::frameHasPagesLimitsAndSize() {
    Fixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Orvane PASS/FAIL user interface"));
    const QStringList expected = {QStringLiteral("Open report file"),
                                  QStringLiteral("Train neural network"),
                                  QStringLiteral("View report results"),
                                  QStringLiteral("Enter a calculation parameters"),
                                  QStringLiteral("Results"),
                                  QStringLiteral("Neural network results")};
    const QStringList names = {QStringLiteral("openFileTab"),    QStringLiteral("NNTrainTab"),
                               QStringLiteral("checkReportTab"), QStringLiteral("calcParamValTab"),
                               QStringLiteral("resultsTab"),     QStringLiteral("NNResultsTab")};
    QCOMPARE(f.tabs()->count(), 6);
    // Position i of both lists has to agree with value i of Page, for the texts as well as the
    // object names.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(f.tabs()->tabText(i), expected[i]);
        QCOMPARE(f.tabs()->widget(i)->objectName(), names[i]);
    }
    QCOMPARE(f.page(), 0);

    auto* epochs = f.child<QSpinBox>("NNTrainEpochsCountBox");
    // The default matters elsewhere: trainingWithOnePositiveAndOneNegativeFile expects exactly 100
    // epoch lines.
    QCOMPARE(epochs->value(), 100);
    QCOMPARE(epochs->minimum(), 1);
    QCOMPARE(epochs->maximum(), 10000);
    // isHidden() tells that the bar itself was hidden. isVisible() would be false in any case,
    // because the bar's page is not the current one.
    QVERIFY(f.child<QProgressBar>("NNTrainProgressBar")->isHidden());

    auto* textBox = f.child<QPlainTextEdit>("textBox1");
    QVERIFY(textBox->isReadOnly());
    // The sensor table has an ID column that counts its rows; the results table has none and keeps
    // the row numbers at the side.
    QVERIFY(f.child<QTableView>("reportSensorValGridView")->verticalHeader()->isHidden());
    QVERIFY(!f.child<QTableView>("reporResultTbl")->verticalHeader()->isHidden());
    // Both grids are for reading: cells stay on one line and no click or key starts an edit.
    for (const char* grid : {"reportSensorValGridView", "reporResultTbl"}) {
        auto* view = f.child<QTableView>(grid);
        QVERIFY(!view->wordWrap());
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // pointSizeF() is needed because these sizes have fractions, which the whole-number
    // pointSize() cannot give.
    QCOMPARE(f.child<QLabel>("label1")->font().pointSizeF(), 15.75);
    QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->font().pointSizeF(), 21.75);
    // These are the fixed colours of the score labels. The verdict label has other shades, checked
    // in verdictAgainstTheThreshold.
    QCOMPARE(textColour(f.child<QLabel>("NNResultPScoreLbl")), QColor(0, 192, 0));
    QCOMPARE(textColour(f.child<QLabel>("NNResultNScoreLbl")), QColor(192, 0, 0));

    // The designed client size, grown only as far as the fonts need.
    const QSize size = f.window->size();
    QVERIFY(size.width() >= MainFrm::designWidth && size.height() >= MainFrm::designHeight);
    const QSize needed = f.window->minimumSizeHint();
    // expandedTo takes the larger value in each direction by itself: 800 x 600 expanded to 900 x
    // 500 gives 900 x 600.
    QCOMPARE(size, QSize(MainFrm::designWidth, MainFrm::designHeight).expandedTo(needed));

    // No text is clipped: every label, button and check box is given at least its own width.
    for (QWidget* w : f.window->findChildren<QWidget*>()) {
        // This label shortens a long path to the room it has, so its width says nothing about
        // clipping.
        if (qobject_cast<orvane::ui::ElidedLabel*>(w) && w->objectName() == "reportFileLbl")
            continue;
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
        // Nameless widgets include parts that Qt makes itself, such as the corner button of a
        // table.
        if (w->objectName().isEmpty() || w->parentWidget() == nullptr) continue;
        // A control gets its real size and visibility only while its page is shown, so the page
        // that contains it is selected first.
        for (int i = 0; i < 6; ++i) {
            if (f.tabs()->widget(i)->isAncestorOf(w)) f.select(i);
        }
        // Lets the pending layout work of the page change run before anything is measured.
        QCoreApplication::processEvents();
        if (!w->isVisible()) continue;
        QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
    }
}

void MainFrmTest::welcomeTextIsShownOnLoad() {
    // The text is compared with its CR LF line ends first, and then as the text box shows it.
    const QString text = MainFrm::welcomeText();
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // The closing line end is cut off before splitting; otherwise there would be an empty
    // seventeenth entry.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 16);
    QVERIFY(lines[0].contains(QStringLiteral("Orvane PASS/FAIL")));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[2],
             QStringLiteral("With application could be analyzed a report file from the "
                            "device(like: 'Test-report-2806241141.txt').In the first step, the "
                            "application will be trying to open and parse it and do next "
                            "calculations per sensor : "));
    QCOMPARE(lines[4], QStringLiteral("* Finding minimum and maximum values in sensors values "));
    QCOMPARE(lines[8], QStringLiteral("* Calculating 'Maximum and minimum gradients'"));
    QCOMPARE(lines[12],
             QStringLiteral("* Calculating 'Surface area to volume ratio (about revolution)'"));
    QCOMPARE(lines[14],
             QStringLiteral("The next values will be compared with some relative values, which "
                            "are next gives an answer, was tested measurement pass or fail"));
    QCOMPARE(lines[15], QString());

    Fixture f;
    // Waits for the window to appear on screen, so that the box is read after loading.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QString shown = text;
    // QPlainTextEdit returns plain line feeds whatever it was given, so the expected text is
    // brought to that form.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(f.child<QPlainTextEdit>("textBox1")->toPlainText(), shown);
}

// Enlarges the window by 300 x 200 and expects the grid to take the whole gain, which proves that
// nothing around it grows.
void MainFrmTest::gridsAndListsTakeTheExtraRoom() {
    Fixture f;
    f.open(report(QStringLiteral("room.txt")));
    f.select(View);
    // Finishes the layout of the newly selected page; otherwise the first size could be one from
    // before it.
    QCoreApplication::processEvents();
    auto* grid = f.child<QTableView>("reportSensorValGridView");
    const QSize before = grid->size();
    f.window->resize(f.window->size() + QSize(300, 200));
    QCoreApplication::processEvents();
    QCOMPARE(grid->size(), before + QSize(300, 200));
    f.select(OpenFile);
    QCoreApplication::processEvents();
    auto* list = f.child<QListWidget>("SensorSelectListBox");
    // Compares the list with the grid's width before the resize: both fill their page, so the list
    // in the wider window must exceed it.
    QVERIFY(list->width() > before.width());
}

// ---------------------------------------------------------------------------------------------
// The wizard

void MainFrmTest::nextRunsOneStepOfTheSelectedPage_data() {
    // A row names the page to start from, the words that prepare the window, the page expected
    // after one press of Next and the effect to check.
    QTest::addColumn<int>("page");
    // The words are split at spaces and tested one by one, so "report lists bad-rate" opens a
    // report, fills both lists and spoils the learning rate.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<QString>("effect");

    QTest::newRow("0 no report") << 0 << "" << 0 << "nothing";
    QTest::newRow("0 report") << 0 << "report" << 1 << "analysed";
    // The message does not stop the wizard: it moves on to Train although the report is gone.
    QTest::newRow("0 report deleted") << 0 << "report deleted" << 1 << "not found";
    QTest::newRow("1 both lists, rate parses") << 1 << "report lists" << 2 << "trained";
    // Here the wizard does stop, so that the user can correct the rate on the page where it
    // stands.
    QTest::newRow("1 both lists, rate does not parse")
        << 1 << "report lists bad-rate" << 1 << "rate message";
    // With nothing in one of the lists training is passed over without a message, and the wizard
    // goes on to View.
    QTest::newRow("1 Positive list empty") << 1 << "report negative" << 2 << "not trained";
    QTest::newRow("2 report") << 2 << "report" << 3 << "boxes enabled";
    QTest::newRow("2 no report") << 2 << "" << 2 << "nothing";
    QTest::newRow("3 report") << 3 << "report" << 4 << "results";
    QTest::newRow("3 threshold does not parse")
        << 3 << "report bad-threshold" << 3 << "threshold message";
    QTest::newRow("3 no report") << 3 << "" << 3 << "nothing";
    // Leaving the results page is just a page change; a prediction needs another press on page 5.
    QTest::newRow("4 always") << 4 << "report network" << 5 << "no prediction";
    // Page 5 is the last one, so Next stays there and predicts again.
    QTest::newRow("5 network and report") << 5 << "report network" << 5 << "prediction";
    QTest::newRow("5 no network") << 5 << "report" << 5 << "nothing";
}

// Prepares the window from the setup words, presses Next once and checks the page and the effect.
// Pages are chosen last, because the preparing clicks change them.
void MainFrmTest::nextRunsOneStepOfTheSelectedPage() {
    QFETCH(int, page);
    QFETCH(QString, setup);
    QFETCH(int, expectedPage);
    QFETCH(QString, effect);

    Fixture f;
    const QStringList parts = setup.split(' ', Qt::SkipEmptyParts);
    const QString reportPath = report(QStringLiteral("next.txt"));
    if (parts.contains("report")) f.open(reportPath);
    // Removed after opening: the window already holds the report, and the loss shows when the step
    // reads the file again.
    if (parts.contains("deleted")) QFile::remove(reportPath);
    // "lists" fills both lists, while "negative" fills this one alone and so leaves the Positive
    // list empty.
    if (parts.contains("lists") || parts.contains("negative")) {
        f.dialogs.fileAnswers.push_back({report(QStringLiteral("next-n.txt"))});
        f.click("NNTrainAddNegativeReportsBtn");
    }
    if (parts.contains("lists")) {
        ReportSpec positive;
        positive.reading = [](int p, int s) { return orvane::test::defaultReading(p, s) + 0.3; };
        f.dialogs.fileAnswers.push_back({report(QStringLiteral("next-p.txt"), positive)});
        f.click("NNTrainAddPositiveReportsBtn");
    }
    if (parts.contains("bad-rate")) f.child<QLineEdit>("NNTrainLearningRateBox")->setText("x");
    if (parts.contains("bad-threshold"))
        f.child<QLineEdit>("reportTimeToStabilizeThresholdBox")->setText("abc");
    // Spoiling the threshold after a good prediction separates the two rows: a step that predicts
    // replaces the verdict, a step that just turns the page leaves it standing.
    if (parts.contains("network")) {
        f.loadNetwork(writeWeights(path(QStringLiteral("next.nn")), 8, 30, 0.0, 1.0));
        // The prediction is shown; "abc" makes the next prediction say "Wrong threshold".
        QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(),
                 QStringLiteral("This report is Positive"));
        f.child<QLineEdit>("NNReportThresholdBox")->setText("abc");
    }
    // Drops the messages of the preparation, so that those counted below come from the one press
    // of Next.
    f.dialogs.messages.clear();
    f.select(page);
    // Kept to show in the "nothing" rows that the press neither made nor replaced a network.
    const orvane::NeuralNetwork* networkBefore = f.window->network();

    {
        // The output goes back to normal at the end of this block, before the checks report
        // anything.
        orvane::test::StdoutCapture quiet;  // the epoch lines of a training
        f.next();
    }
    QCOMPARE(f.page(), expectedPage);

    const auto verdict = f.child<QLabel>("NNResultTotalScoreLbl")->text();
    if (effect == "nothing") {
        QVERIFY(f.dialogs.messages.empty());
        QCOMPARE(f.window->network(), networkBefore);
        QCOMPARE(f.window->results().rowCount(), std::size_t{0});
        // The step of View would have enabled this box, so a disabled box shows that it did not
        // run.
        QVERIFY(!f.child<QLineEdit>("reportTimeToStabilizeThresholdBox")->isEnabled());
    } else if (effect == "analysed") {
        QVERIFY(f.dialogs.messages.empty());
        QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{30});
    } else if (effect == "not found") {
        QCOMPARE(f.messageTexts(),
                 QStringList{QStringLiteral("File '%1' not found").arg(reportPath)});
        // A failed read drops the report that was held; the window does not go on with old data.
        QVERIFY(f.window->currentReport() == nullptr);
    } else if (effect == "trained") {
        QVERIFY(f.dialogs.messages.empty());
        QVERIFY(f.window->network() != nullptr);
    } else if (effect == "rate message") {
        QCOMPARE(f.messageTexts(), QStringList{"Learning rate value couldn't be parsed"});
        QVERIFY(f.window->network() == nullptr);
    } else if (effect == "not trained") {
        // An empty list is no error: no message, and no network either.
        QVERIFY(f.dialogs.messages.empty());
        QVERIFY(f.window->network() == nullptr);
    } else if (effect == "boxes enabled") {
        QVERIFY(f.child<QLineEdit>("reportTimeToStabilizeThresholdBox")->isEnabled());
        QVERIFY(f.child<QLineEdit>("reportTimeToStabilizeStableCntBox")->isEnabled());
    } else if (effect == "results") {
        QCOMPARE(f.window->results().rowCount(), std::size_t{11});
        QVERIFY(f.child<QPushButton>("SaveResultTblBtn")->isEnabled());
    } else if (effect == "threshold message") {
        QCOMPARE(f.messageTexts(),
                 QStringList{"Time To Stabilize threshold value couldn't be parsed"});
        QCOMPARE(f.window->results().rowCount(), std::size_t{0});
    } else if (effect == "no prediction") {
        // A prediction would have read "abc" and changed this text, so the old verdict proves that
        // none was made.
        QCOMPARE(verdict, QStringLiteral("This report is Positive"));
    } else if (effect == "prediction") {
        QCOMPARE(verdict, QStringLiteral("Wrong threshold"));
    } else {
        // Catches an effect misspelt in the data rows, which would otherwise pass without a check.
        QFAIL("unknown effect");
    }
}

// Uses two windows, because Next stays enabled once it has been enabled and a single window could
// not show both causes.
void MainFrmTest::nextIsEnabledByReportsAndPageChanges() {
    {
        Fixture f;
        auto* next = f.child<QPushButton>("nextBtn");
        QVERIFY(!next->isEnabled());
        // Going to this page does not enable Next, whereas going to View just below does.
        f.select(NetworkResults);
        QVERIFY(!next->isEnabled());
        f.select(View);
        QVERIFY(next->isEnabled());
        f.select(NetworkResults);
        QVERIFY(next->isEnabled());  // nothing disables it again
        f.select(OpenFile);
        f.next();  // no report opened: nothing happens
        QCOMPARE(f.page(), 0);
    }
    {
        Fixture f;
        f.open(report(QStringLiteral("enable.txt")));
        QVERIFY(f.child<QPushButton>("nextBtn")->isEnabled());
        QCOMPARE(f.page(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Report view

void MainFrmTest::reportViewShowsTheTickedSensors_data() {
    // The rows hold positions in the sensor list, counted from 0; an empty list means that nothing
    // is ticked.
    QTest::addColumn<QList<int>>("ticked");
    QTest::newRow("all sensors") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("sensors 3 and 6") << QList<int>{3, 6};
    QTest::newRow("none") << QList<int>{};
}

void MainFrmTest::reportViewShowsTheTickedSensors() {
    QFETCH(QList<int>, ticked);
    Fixture f;
    f.open(report(QStringLiteral("ticks.txt")));
    auto* list = f.child<QListWidget>("SensorSelectListBox");
    QCOMPARE(list->count(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(list->item(i)->text(), QStringLiteral("Sensor-%1").arg(i));
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);
    }
    f.setTicks(ticked);
    f.next();  // the analysis runs again with the ticks of this moment
    QCOMPARE(f.page(), int(Train));
    QVERIFY(f.dialogs.messages.empty());
    // The window reports the ticked positions in ascending order, the order in which the rows list
    // them.
    QCOMPARE(f.window->GetEnabledSensorList(),
             std::vector<std::int32_t>(ticked.begin(), ticked.end()));

    const orvane::DataTable& t = f.window->sensorValues();
    QStringList expectedColumns{QStringLiteral("ID")};
    // Columns are numbered by their place among the ticked sensors, not by the sensor's number:
    // with 3 and 6 ticked the table has Sensor-0 and Sensor-1.
    for (int k = 0; k < ticked.size(); ++k) expectedColumns << QStringLiteral("Sensor-%1").arg(k);
    expectedColumns << QStringLiteral("Humidity");
    QCOMPARE(columnNames(t), expectedColumns);
    QCOMPARE(t.rowCount(), std::size_t{30});
    // The first, a middle and the last row stand for the 30.
    for (std::size_t r : {std::size_t{0}, std::size_t{17}, std::size_t{29}}) {
        QCOMPARE(cell(t, r, 0), QString::number(r + 1));
        for (int k = 0; k < ticked.size(); ++k) {
            // ID takes column 0, so ticked sensor k is in column k + 1. With 3 and 6 ticked,
            // column 2 holds the readings of sensor 6.
            QCOMPARE(cell(t, r, std::size_t(k) + 1),
                     numberCell(orvane::test::defaultReading(int(r), ticked[k])));
        }
    }
    // This label counts the sensors of the report, whatever is ticked.
    QCOMPARE(f.child<QLabel>("reportSensorCountValLbl")->text(), QStringLiteral("8"));
    // The window keeps every sensor of the report.
    QCOMPARE(f.window->currentReport()->tbl_rows.front().readings.size(), std::size_t{8});
    QVERIFY(f.child<QPushButton>("SaveParsedTableBtn")->isEnabled());

    auto* grid = f.child<QTableView>("reportSensorValGridView");
    QCOMPARE(grid->model()->rowCount(), 30);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
}

// The six phase values all differ, so two labels that had been swapped would be noticed.
void MainFrmTest::headerLabelsShowTheReportHeader() {
    Fixture f;
    ReportSpec spec;
    spec.name = "Coffee blend A";
    spec.baseline = 30;
    spec.absorb = 60;
    spec.pause = 15;
    spec.desorb = 61;
    spec.flush = 31;
    spec.wait = 16;
    f.open(report(QStringLiteral("header.txt"), spec));
    const auto text = [&f](const char* name) { return f.child<QLabel>(name)->text(); };
    QCOMPARE(text("reportTSLbl"), QStringLiteral("12/03/2024 11:41:00"));
    QCOMPARE(text("reportNameLbl"), QStringLiteral("Coffee blend A"));
    QCOMPARE(text("reportBaseLineValLbl"), QStringLiteral("30"));
    QCOMPARE(text("reportAbsorbValLbl"), QStringLiteral("60"));
    QCOMPARE(text("reportPauseValLbl"), QStringLiteral("15"));
    QCOMPARE(text("reportDesorbValLbl"), QStringLiteral("61"));
    QCOMPARE(text("reportFlushValLbl"), QStringLiteral("31"));
    QCOMPARE(text("reportWaitValLbl"), QStringLiteral("16"));
    // This is not the sum of the phases, which would be 30 + 60 + 15 + 61 + 31 + 16 = 213. It
    // agrees with 140 points at 2 a second.
    QCOMPARE(text("reportTotalProfileTimeValLbl"), QStringLiteral("70 sec"));
    QCOMPARE(text("reportDataPointPerSecValLbl"), QStringLiteral("2 p/s"));
    // Comes from the report's header: the file written here has the default 30 rows of data.
    QCOMPARE(text("reportTotalPointsCountValLbl"), QStringLiteral("140 p"));
    QCOMPARE(f.child<orvane::ui::ElidedLabel>("reportFileLbl")->text(), path("header.txt"));
    QCOMPARE(f.window->openedReportPath(), path("header.txt"));
}

void MainFrmTest::reportWithoutDataPoints() {
    // Once in a fresh window and once after a good report, since some controls keep the state they
    // had before.
    for (bool openedBefore : {false, true}) {
        Fixture f;
        if (openedBefore) f.open(report(QStringLiteral("good.txt")));
        f.dialogs.messages.clear();
        ReportSpec empty;
        empty.points = 0;
        empty.name = "Empty run";
        f.open(report(QStringLiteral("empty.txt"), empty));
        QCOMPARE(f.messageTexts(), QStringList{"Opened report doesn't contains a sensor values"});
        QCOMPARE(f.dialogs.messages.front().caption, QStringLiteral("Error"));
        QCOMPARE(f.child<QLabel>("reportNameLbl")->text(), QStringLiteral("Empty run"));
        // The sensors of an earlier report must not stay on offer, so the list is emptied.
        QCOMPARE(f.child<QListWidget>("SensorSelectListBox")->count(), 0);
        QCOMPARE(f.window->sensorValues().columnCount(), std::size_t{0});
        QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{0});
        // "Save table" and the sensor count keep their state.
        QCOMPARE(f.child<QPushButton>("SaveParsedTableBtn")->isEnabled(), openedBefore);
        QCOMPARE(f.child<QLabel>("reportSensorCountValLbl")->text(),
                 openedBefore ? QStringLiteral("8") : QStringLiteral("0"));
        // A report without data is still the current one: its header is shown and later steps can
        // run.
        QVERIFY(f.window->currentReport() != nullptr);
    }
}

// The window has read the report once, but the step of the first page reads the file again and
// finds it gone.
void MainFrmTest::fileDeletedAfterOpening() {
    Fixture f;
    const QString p = report(QStringLiteral("deleted.txt"));
    f.open(p);
    QVERIFY(QFile::remove(p));
    f.select(OpenFile);
    f.next();
    QCOMPARE(f.messageTexts(), QStringList{QStringLiteral("File '%1' not found").arg(p)});
    // The error does not hold the wizard back; the page changes all the same.
    QCOMPARE(f.page(), int(Train));
    QVERIFY(f.window->currentReport() == nullptr);
    // Without a report the later steps do nothing.
    f.select(View);
    // View would lead to Params if a report were held; here the press has no effect.
    f.next();
    QCOMPARE(f.page(), int(View));
}

void MainFrmTest::unreadableReportShowsTheReadersError() {
    Fixture f;
    const QString good = report(QStringLiteral("before.txt"));
    f.open(good);
    QFile bad(path(QStringLiteral("bad.txt")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The third line has "abc" where a number belongs, so the message is expected to contain both
    // that text and the line number 3.
    bad.write("Date=1\nData Points\tS1\tS2\n1\t0.5\tabc\t40\n");
    bad.close();
    f.dialogs.messages.clear();
    f.open(bad.fileName());
    // The error escapes "Open report" and reaches the top-level handling: its box tells the
    // reader's own words; nothing of the window changed.
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const QString text = f.dialogs.messages.front().text;
    QVERIFY2(text.contains(QStringLiteral("abc")) && text.contains(QStringLiteral("3")),
             qPrintable(text));
    // The path and the eight sensors are still those of the good report, because the reader failed
    // before anything was replaced.
    QCOMPARE(f.window->openedReportPath(), good);
    QCOMPARE(f.child<QListWidget>("SensorSelectListBox")->count(), 8);

    // The same file met again by the analysis shows the generic message with that text.
    QVERIFY(QFile::remove(good));
    // QFile::copy does not overwrite, so the good file has to be removed first. Its path now leads
    // to the bad content.
    QVERIFY(QFile::copy(bad.fileName(), good));
    f.dialogs.messages.clear();
    f.select(OpenFile);
    f.next();
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    // This route wraps the reader's text in a general message, whereas opening the file showed the
    // text alone.
    QCOMPARE(f.dialogs.messages.front().text,
             QStringLiteral("Exception '%1'\r\nMake a screenshot of this window and send to the "
                            "developers")
                 .arg(text));
    // Here the held report is dropped, unlike after the failed opening above.
    QVERIFY(f.window->currentReport() == nullptr);
}

// Follows the box through three states: ticked without a network, ticked with one, and cleared
// again. The file is rewritten in between to show when it is read.
void MainFrmTest::normalisingRereadsTheFileAndUsesTheNetwork() {
    Fixture f;
    const QString p = report(QStringLiteral("norm.txt"));
    f.open(p);
    auto* box = f.child<QCheckBox>("reportNormalizeCheckBox");

    // Without a network: the message, the columns and no rows.
    box->setEnabled(true);
    // The change of state is enough to make the window act, with no press of Next.
    box->setChecked(true);
    QCOMPARE(f.messageTexts(), QStringList{"Model is not trained yet, can't normalize data"});
    // ID, eight sensors and Humidity make ten columns; they are set up although no row can be
    // filled.
    QCOMPARE(f.window->sensorValues().columnCount(), std::size_t{10});
    QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{0});
    box->setChecked(false);

    // Mean 0.5 and deviation 2 for all sensors, so a normalised reading is (raw - 0.5) / 2. A raw
    // 2.5 would be shown as 1.
    f.loadNetwork(writeWeights(path(QStringLiteral("norm.nn")), 8, 30, 0.5, 2.0));
    f.dialogs.messages.clear();

    // Every change of the box reads the file again: change it in between.
    ReportSpec changed;
    // Adding 1 makes the new readings differ from those already held, so old values in the table
    // would be noticed.
    changed.reading = [](int pt, int s) { return orvane::test::defaultReading(pt, s) + 1.0; };
    writeReport(p, changed);
    box->setChecked(true);
    QVERIFY(f.dialogs.messages.empty());
    // The reference stays good through the next change of the box and is used again at the end.
    const orvane::DataTable& t = f.window->sensorValues();
    QCOMPARE(t.rowCount(), std::size_t{30});
    for (std::size_t r : {std::size_t{0}, std::size_t{29}}) {
        // The first and the last sensor, on the first and the last row.
        for (int s : {0, 7}) {
            const double raw = orvane::test::defaultReading(int(r), s) + 1.0;
            QCOMPARE(cell(t, r, std::size_t(s) + 1), numberCell((raw - 0.5) / 2.0));
        }
        // The humidity stays raw.
        QCOMPARE(cell(t, r, 9), RegionalFormat::decimalComma()
                                    .formatNumber(orvane::test::defaultHumidity(int(r)))
                                    .c_str());
    }

    // Puts the default readings back. Clearing the box must bring them in raw: cell (5, 3) is
    // sensor 2 at the sixth point.
    writeReport(p);
    box->setChecked(false);
    QCOMPARE(cell(t, 5, 3), numberCell(orvane::test::defaultReading(5, 2)));
}

void MainFrmTest::normalisingRefusesAnotherSensorCount() {
    Fixture f;
    f.open(report(QStringLiteral("norm-count.txt")));
    f.loadNetwork(writeWeights(path(QStringLiteral("norm-count.nn")), 8, 30, 0.0, 1.0));
    // Three sensors are ticked while the network was loaded for eight, so its means and deviations
    // do not match the columns.
    f.setTicks({0, 1, 2});
    f.dialogs.messages.clear();
    auto* box = f.child<QCheckBox>("reportNormalizeCheckBox");
    box->setEnabled(true);
    box->setChecked(true);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    // The message has to name both numbers, so that the user can see what does not agree.
    QVERIFY2(f.dialogs.messages.front().text.contains(QStringLiteral("8 sensors")),
             qPrintable(f.dialogs.messages.front().text));
    QVERIFY(f.dialogs.messages.front().text.contains(QStringLiteral("3 sensors")));
    // ID, three sensors and Humidity are set up, but no rows follow.
    QCOMPARE(f.window->sensorValues().columnCount(), std::size_t{5});
    QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{0});
    // A refusal to normalise does not cost the window its report.
    QVERIFY(f.window->currentReport() != nullptr);
}

void MainFrmTest::humidityUsesTheRegionalFormat_data() {
    // The third row sets the C library's locale as well, which must not change how numbers are
    // written in the table.
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("processLocale");
    QTest::newRow("decimal comma") << true << QString();
    QTest::newRow("decimal point") << false << QString();
    QTest::newRow("decimal comma, German process locale") << true << QStringLiteral("de_DE.UTF-8");
}

void MainFrmTest::humidityUsesTheRegionalFormat() {
    QFETCH(bool, comma);
    QFETCH(QString, processLocale);
    // Given a null name, setlocale just tells the current locale. The text is copied because a
    // later call may overwrite it.
    std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    if (!processLocale.isEmpty() &&
        std::setlocale(LC_ALL, processLocale.toLatin1().constData()) == nullptr) {
        // A failed setlocale changes nothing, so there is nothing to put back when the row is
        // skipped here.
        QSKIP("the de_DE.UTF-8 locale is not installed");
    }
    // Puts the locale back in a destructor because a failing QCOMPARE leaves the function early;
    // later tests would otherwise run under the German locale.
    struct Restore {
        std::string locale;
        ~Restore() { std::setlocale(LC_ALL, locale.c_str()); }
    } restore{savedLocale};

    // Built after the locale has been changed, so the window is created and filled under it.
    Fixture f(comma ? RegionalFormat::decimalComma() : RegionalFormat::invariant());
    f.open(report(QStringLiteral("humidity.txt")));
    const orvane::DataTable& t = f.window->sensorValues();
    // Column 9 is the humidity, after the ID and eight sensors. It follows the settings of the
    // window, unlike the readings.
    QCOMPARE(cell(t, 0, 9), comma ? QStringLiteral("40,2") : QStringLiteral("40.2"));
    QCOMPARE(cell(t, 1, 9), comma ? QStringLiteral("40,7") : QStringLiteral("40.7"));
    // The readings keep their points whatever the settings.
    QCOMPARE(cell(t, 0, 1), numberCell(orvane::test::defaultReading(0, 0)));
    QVERIFY(cell(t, 0, 1).contains(QLatin1Char('.')));
    // The defaults of the number boxes use the decimal separator of the settings.
    QCOMPARE(f.child<QLineEdit>("NNTrainLearningRateBox")->text(),
             comma ? QStringLiteral("0,01") : QStringLiteral("0.01"));
    // The threshold keeps its decimal digit, 1,0 or 1.0, and does not shrink to a bare 1.
    QCOMPARE(f.child<QLineEdit>("reportTimeToStabilizeThresholdBox")->text(),
             comma ? QStringLiteral("1,0") : QStringLiteral("1.0"));
    QCOMPARE(f.child<QLineEdit>("NNReportThresholdBox")->text(),
             comma ? QStringLiteral("0,5") : QStringLiteral("0.5"));
}

void MainFrmTest::savingTheSensorValues() {
    Fixture f;
    f.open(report(QStringLiteral("save.txt")));
    // Sensors 1 and 4 become the columns Sensor-0 and Sensor-1 once Next has run, and the workbook
    // must carry those names.
    f.setTicks({1, 4});
    f.next();
    const QString out = path(QStringLiteral("save-values.xlsx"));
    f.dialogs.saveAnswers.push_back(out);
    f.click("SaveParsedTableBtn");
    // Filters are written as pairs of description and pattern, divided by a bar.
    QCOMPARE(f.dialogs.filtersAsked.back(), QStringLiteral("Excel 2007 sheet (*.xlsx)|*.xlsx"));
    QVERIFY(f.dialogs.messages.empty());

    const orvane::test::Workbook book = orvane::test::readWorkbook(out);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheets, QStringList{"Table"});
    const orvane::DataTable& t = f.window->sensorValues();
    // One row more than the table, for the column names in row 0 of the sheet.
    QCOMPARE(book.rows.size(), qsizetype(t.rowCount() + 1));
    QCOMPARE(book.rows[0], (QVariantList{"ID", "Sensor-0", "Sensor-1", "Humidity"}));
    for (std::size_t r = 0; r < t.rowCount(); ++r) {
        for (std::size_t c = 0; c < t.columnCount(); ++c) {
            // The comma is handed over because the humidity texts in the table are written with a
            // decimal comma.
            QVERIFY2(orvane::test::cellMatches(book.rows[qsizetype(r) + 1][qsizetype(c)],
                                               cell(t, r, c), QLatin1Char(',')),
                     qPrintable(cell(t, r, c)));
        }
    }
    // The table stays as it was; a cancelled dialog writes nothing.
    QCOMPARE(t.rowCount(), std::size_t{30});
    QFile::remove(out);
    // No answer is queued this time, so the dialog counts as cancelled. The file was removed just
    // before, so a file found now would be a new one.
    f.click("SaveParsedTableBtn");
    QVERIFY(!QFile::exists(out));
}

void MainFrmTest::failedSaveIsShownAndKeepsTheTable() {
    Fixture f;
    f.open(report(QStringLiteral("fail-save.txt")));
    // The folder is not created anywhere, so the file cannot be written.
    const QString out = path(QStringLiteral("no-such-folder/values.xlsx"));
    f.dialogs.saveAnswers.push_back(out);
    f.click("SaveParsedTableBtn");
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    // The message must name the path, so that the user knows which file was not saved.
    QVERIFY2(f.dialogs.messages.front().text.contains(out),
             qPrintable(f.dialogs.messages.front().text));
    QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{30});
    // The window goes on working.
    f.select(OpenFile);
    // Runs an ordinary step to show that the failed export has left the window usable.
    f.next();
    QCOMPARE(f.page(), int(Train));
}

void MainFrmTest::droppedFileOpensLikeOpenReport() {
    Fixture f;
    const QString p = report(QStringLiteral("dropped.txt"));
    QMimeData mime;
    // A drop hands over files as a list of URLs; exactly one local file is taken for a report.
    mime.setUrls({QUrl::fromLocalFile(p)});
    const QPointF at(f.window->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, without the event loop, so the result can be checked on the next
    // line.
    QCoreApplication::sendEvent(f.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    // The drop is sent apart from the drag-enter event. In real use a drop follows only if the
    // enter event was accepted, hence the check before it.
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &drop);
    QCOMPARE(f.window->openedReportPath(), p);
    // The drop has analysed the report as well, just as the "Open report" button does.
    QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{30});

    // Two files, or a folder, are not a report.
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(p), QUrl::fromLocalFile(p)});
    QDragEnterEvent enterTwo(at.toPoint(), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &enterTwo);
    // The refusal comes when the files enter the window, before anything is dropped.
    QVERIFY(!enterTwo.isAccepted());
}

void MainFrmTest::showCurvesOpensTheChartOfWhatThePageShows() {
    Fixture f;
    f.open(report(QStringLiteral("curves.txt")));
    // The chart is expected to show these two sensors, so the ticks must be applied by Next before
    // the link is clicked.
    f.setTicks({2, 5});
    f.next();
    auto* link = f.child<LinkLabel>("ShowCurvesBtn");
    QVERIFY(link->isEnabled());
    f.click("ShowCurvesBtn");
    const auto charts = f.window->findChildren<orvane::ui::CurveChartWindow*>();
    // The chart is a child of the main window, which is how it can be found here.
    QCOMPARE(charts.size(), qsizetype(1));
    // Same names as the table's columns, without ID and Humidity.
    QCOMPARE(charts.front()->curveNames(), (QStringList{"Sensor-0", "Sensor-1"}));
    // Although it has a parent, the chart is a window of its own and not embedded in the page.
    QVERIFY(charts.front()->isWindow());
    charts.front()->close();

    // A report without data points shows no curves.
    ReportSpec empty;
    empty.points = 0;
    f.open(report(QStringLiteral("curves-empty.txt"), empty));
    // The link was enabled by the first report and has to be switched off again by the empty one.
    QVERIFY(!link->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// Parameters and results

void MainFrmTest::parameterMessages_data() {
    // A row has the two texts typed and the expected message; an empty message stands for values
    // that are accepted.
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::newRow("threshold abc") << "abc"
                                   << "5"
                                   << "Time To Stabilize threshold value couldn't be parsed";
    QTest::newRow("empty threshold") << ""
                                     << "5"
                                     << "Time To Stabilize threshold value couldn't be parsed";
    // With a decimal comma this is two and a half, while the count must be whole.
    QTest::newRow("count with a decimal separator")
        << "1,0"
        << "2,5"
        << "Time To Stabilize stable count value couldn't be parsed";
    // The point is no decimal separator here, and the text is not taken as a count either.
    QTest::newRow("count with a point")
        << "1,0"
        << "2.5"
        << "Time To Stabilize stable count value couldn't be parsed";
    // Just the threshold's message appears, so the step ends before the count is read.
    QTest::newRow("both wrong: the threshold is read first")
        << "x"
        << "y"
        << "Time To Stabilize threshold value couldn't be parsed";
    // Neither zero nor, in the next row, a negative count is refused by the parsing step.
    QTest::newRow("count 0 is accepted") << "1,0"
                                         << "0"
                                         << "";
    QTest::newRow("negative count is accepted") << "1,0"
                                                << "-3"
                                                << "";
    // The threshold means 1000.5 and the count 5: outer spaces, the group separator and a plus
    // sign do no harm.
    QTest::newRow("threshold with group separator and spaces") << " 1.000,5 "
                                                               << " +5 "
                                                               << "";
}

// The first run with the defaults supplies a table; the second, with the row's texts, either
// replaces it or has to leave it as it is.
void MainFrmTest::parameterMessages() {
    QFETCH(QString, threshold);
    QFETCH(QString, count);
    QFETCH(QString, message);
    Fixture f;
    f.open(report(QStringLiteral("params.txt")));
    f.select(Params);
    f.next();  // first results, with the defaults
    QCOMPARE(f.page(), int(Results));
    // Held by value, so that it still shows the first run when the window's table is compared with
    // it.
    const orvane::DataTable before = f.window->results();

    f.child<QLineEdit>("reportTimeToStabilizeThresholdBox")->setText(threshold);
    f.child<QLineEdit>("reportTimeToStabilizeStableCntBox")->setText(count);
    f.select(Params);
    f.next();
    // For an accepted row the new page is proof enough; what follows describes a refusal.
    if (message.isEmpty()) {
        QVERIFY(f.dialogs.messages.empty());
        QCOMPARE(f.page(), int(Results));
        return;
    }
    QCOMPARE(f.messageTexts(), QStringList{message});
    // The wizard waits on the page with the boxes, so the text can be corrected there.
    QCOMPARE(f.page(), int(Params));
    // The previous results are untouched.
    const orvane::DataTable& after = f.window->results();
    QCOMPARE(after.rowCount(), before.rowCount());
    for (std::size_t r = 0; r < after.rowCount(); ++r)
        for (std::size_t c = 0; c < after.columnCount(); ++c)
            QCOMPARE(cell(after, r, c), cell(before, r, c));
}

// The ticks shape the sensor table but not the calculation: one ticked sensor out of four still
// gives four result columns.
void MainFrmTest::resultsCoverEverySensorWhateverIsTicked() {
    Fixture f;
    ReportSpec four;
    four.sensors = 4;
    f.open(report(QStringLiteral("four.txt"), four));
    f.setTicks({1});
    f.next();
    f.select(Params);
    f.next();
    // Bound to the window's own table, so the check after the second report reads its state at
    // that time.
    const orvane::DataTable& t = f.window->results();
    QCOMPARE(columnNames(t), (QStringList{"Name", "Sensor-0", "Sensor-1", "Sensor-2", "Sensor-3"}));
    QCOMPARE(t.rowCount(), std::size_t{11});
    QCOMPARE(cell(t, 0, 0), QStringLiteral("Maximum amplitude"));
    auto* grid = f.child<QTableView>("reporResultTbl");
    QCOMPARE(grid->model()->rowCount(), 11);
    // Row numbers in the grid start at 1, although row 0 is asked for.
    QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));

    // A report without data points goes to the results with the table as it was.
    ReportSpec empty;
    empty.points = 0;
    f.open(report(QStringLiteral("four-empty.txt"), empty));
    // Opening a report without data shows a message of its own, which does not belong to the step
    // that follows.
    f.dialogs.messages.clear();
    f.select(Params);
    f.next();
    QCOMPARE(f.page(), int(Results));
    // The step moved to the results without calculating, so the rows are those of the first
    // report.
    QCOMPARE(t.rowCount(), std::size_t{11});
    QVERIFY(f.child<QPushButton>("SaveResultTblBtn")->isEnabled());
}

// The same report goes through the wizard and through the batch window, and the workbook of the
// second must agree with the table of the first, cell by cell.
void MainFrmTest::resultsMatchTheBatchWindow() {
    // Threshold "1,0" under a decimal comma and count 5 against the batch window's 1.0 and 5.
    QTemporaryDir in, out;
    ReportSpec spec;
    spec.pointsPerSecond = 10;
    const QString p = writeReport(in.filePath(QStringLiteral("same.txt")), spec);

    Fixture f;
    f.open(p);
    f.select(Params);
    f.next();
    const orvane::DataTable& t = f.window->results();
    QCOMPARE(t.rowCount(), std::size_t{11});

    ScriptedDialogs batchDialogs;
    // Answers are used up in order, the input folder and then the output folder, which fixes the
    // order of the first two clicks.
    batchDialogs.folderAnswers = {in.path(), out.path()};
    orvane::ui::BatchProcessForm batch(batchDialogs, RegionalFormat::decimalComma());
    QTest::mouseClick(batch.findChild<QWidget*>("OpenInputDirBtn"), Qt::LeftButton);
    QTest::mouseClick(batch.findChild<QWidget*>("OpenOutputDirBtn"), Qt::LeftButton);
    QTest::mouseClick(batch.findChild<QWidget*>("ProcessBtn"), Qt::LeftButton);
    // A batch run without trouble ends with no message here, so one would point to a failed file.
    QVERIFY(batchDialogs.messages.empty());

    const orvane::test::Workbook book =
        orvane::test::readWorkbook(out.filePath(QStringLiteral("same.txt.report.xlsx")));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    // The heading and 11 results. The loops below therefore shift the workbook's row by one.
    QCOMPARE(book.rows.size(), qsizetype(12));
    for (std::size_t c = 0; c < t.columnCount(); ++c)
        QCOMPARE(book.rows[0][qsizetype(c)].toString(), QString::fromStdString(t.columnName(c)));
    for (std::size_t r = 0; r < t.rowCount(); ++r)
        for (std::size_t c = 0; c < t.columnCount(); ++c)
            QVERIFY2(
                orvane::test::cellMatches(book.rows[qsizetype(r) + 1][qsizetype(c)], cell(t, r, c)),
                qPrintable(
                    QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(cell(t, r, c))));
}

void MainFrmTest::savingTheResults() {
    Fixture f;
    f.open(report(QStringLiteral("save-results.txt")));
    f.select(Params);
    f.next();
    const QString out = path(QStringLiteral("results.xlsx"));
    // Has to come before the click, because the save dialog is answered while the click is
    // handled.
    f.dialogs.saveAnswers.push_back(out);
    f.click("SaveResultTblBtn");
    const orvane::test::Workbook book = orvane::test::readWorkbook(out);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheets, QStringList{"Table"});
    QCOMPARE(book.rows.size(), qsizetype(12));
    // Row 0 of the sheet holds the column names, so the first result is in row 1.
    QCOMPARE(book.rows[1][0].toString(), QStringLiteral("Maximum amplitude"));

    // An export error reaches the top-level handling; the table stays.
    f.dialogs.saveAnswers.push_back(path(QStringLiteral("missing/results.xlsx")));
    // The folder of this path does not exist. The failure gives a single message and costs no
    // result.
    f.click("SaveResultTblBtn");
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(f.window->results().rowCount(), std::size_t{11});
}

// ---------------------------------------------------------------------------------------------
// Training

void MainFrmTest::trainingWithOnePositiveAndOneNegativeFile() {
    // Follows one full training: the bar on screen, the printed output, the shape of the network
    // and the controls that it enables. A second training then replaces the first network.
    Fixture f;
    f.open(report(QStringLiteral("classify.txt")));
    auto* bar = f.child<QProgressBar>("NNTrainProgressBar");
    // The window keeps painting while it trains: a timer sees the bar lying across both lists.
    QTimer probe;
    // A QRect made like this is invalid and stays so unless the timer sees the bar, which the
    // isValid() check uses.
    QRect barWhileTraining;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (bar->isVisible()) barWhileTraining = bar->geometry();
    });
    // An interval of 0 makes the timer fire whenever events are processed. It can see the bar only
    // if the training lets events through.
    probe.start(0);
    QString out;
    {
        orvane::test::StdoutCapture capture;
        train(f);
        // The text is taken while the capture still exists; it ends with this block.
        out = capture.text();
    }
    probe.stop();
    QVERIFY(barWhileTraining.isValid());
    // Wider than one list, so the bar does not fit within the column of the Positive files.
    QVERIFY(barWhileTraining.width() > f.child<QListWidget>("NNTrainPositiveFileList")->width());
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(f.window->network() != nullptr);
    // The shape comes from the data: 8 ticked sensors and 30 points per report.
    QCOMPARE(f.window->network()->num_sensors(), std::size_t{8});
    QCOMPARE(f.window->network()->num_measurements(), std::size_t{30});
    // With 100 epochs and two listed reports the bar runs to 102, and it has reached its end
    // before being hidden.
    QCOMPARE(bar->maximum(), 102);
    QCOMPARE(bar->value(), 102);
    QVERIFY(bar->isHidden());
    // The output opens with "2" and no line break. Each of the 100 epochs then prints the same
    // "1/1" instead of a rising number.
    QString expected = QStringLiteral("2");
    for (int e = 0; e < 100; ++e) expected += QStringLiteral("Epoch 1/1 completed\n");
    QCOMPARE(out, expected);
    QCOMPARE(f.page(), int(View));
    QVERIFY(f.child<LinkLabel>("NNTrainSaveDatasetBtn")->isEnabled());
    QVERIFY(f.child<QCheckBox>("reportNormalizeCheckBox")->isEnabled());
    // The lists stay for the next training.
    QCOMPARE(f.child<QListWidget>("NNTrainPositiveFileList")->count(), 1);

    // Retraining replaces the network.
    const orvane::NeuralNetwork* first = f.window->network();
    {
        orvane::test::StdoutCapture capture;
        f.select(Train);
        // Needs no new files, because both lists still hold theirs.
        f.next();
    }
    QVERIFY(f.window->network() != nullptr);
    QVERIFY(f.window->network() != first);
}

void MainFrmTest::unparsableLearningRateStaysOnThePage() {
    Fixture f;
    f.open(report(QStringLiteral("rate.txt")));
    // Spoiled before train(), whose last press of Next then meets the bad text with both lists
    // filled.
    f.child<QLineEdit>("NNTrainLearningRateBox")->setText(QStringLiteral("fast"));
    {
        orvane::test::StdoutCapture capture;
        train(f);
        // No output at all means that not a single epoch ran.
        QCOMPARE(capture.text(), QString());
    }
    QCOMPARE(f.messageTexts(), QStringList{"Learning rate value couldn't be parsed"});
    QCOMPARE(f.page(), int(Train));
    QVERIFY(f.window->network() == nullptr);
    // Both files are still listed, so correcting the rate is enough to try again.
    QCOMPARE(f.child<QListWidget>("NNTrainPositiveFileList")->count(), 1);
    QCOMPARE(f.child<QListWidget>("NNTrainNegativeFileList")->count(), 1);
    QVERIFY(f.child<QProgressBar>("NNTrainProgressBar")->isHidden());
    // A QProgressBar that was never given a value holds -1, so the training did not get as far as
    // setting it.
    QCOMPARE(f.child<QProgressBar>("NNTrainProgressBar")->value(), -1);
}

void MainFrmTest::emptyListSkipsTraining_data() {
    // The rows cover the three cases with at least one empty list; with both filled the training
    // would run.
    QTest::addColumn<bool>("positive");
    QTest::addColumn<bool>("negative");
    QTest::newRow("both empty") << false << false;
    QTest::newRow("Negative empty") << true << false;
    QTest::newRow("Positive empty") << false << true;
}

void MainFrmTest::emptyListSkipsTraining() {
    QFETCH(bool, positive);
    QFETCH(bool, negative);
    Fixture f;
    const QString p = report(QStringLiteral("lists.txt"));
    f.open(p);
    if (positive) {
        f.dialogs.fileAnswers.push_back({p});
        f.click("NNTrainAddPositiveReportsBtn");
    }
    if (negative) {
        f.dialogs.fileAnswers.push_back({p});
        f.click("NNTrainAddNegativeReportsBtn");
    }
    // This text cannot be parsed. That no message follows proves that the rate is not looked at
    // when a list is empty.
    f.child<QLineEdit>("NNTrainLearningRateBox")->setText(QStringLiteral("not read"));
    f.select(Train);
    f.next();
    // Skipping the training still counts as finishing the page.
    QCOMPARE(f.page(), int(View));
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(f.window->network() == nullptr);
}

void MainFrmTest::trainingRefusalsKeepTheHeldNetwork_data() {
    // The first column picks the way the lists or ticks are spoiled below; the second is a piece
    // of text that the message must contain.
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("listed file missing") << "missing"
                                         << "missing.txt";
    QTest::newRow("listed file does not parse") << "unparsable"
                                                << "abc";
    QTest::newRow("another number of data points") << "points"
                                                   << "data points";
    // The empty report has to be the first one read, so the test puts it alone in the Positive
    // list.
    QTest::newRow("first report without data points") << "empty"
                                                      << "no data points";
    // A sensor with one value throughout has a deviation of 0, and normalising would divide by it.
    QTest::newRow("sensor constant in every report") << "constant"
                                                     << "Sensor-3";
    QTest::newRow("no sensor ticked") << "no sensor"
                                      << "tick";
}

// Trains a network, spoils one thing, trains again and expects a refusal with one message. The
// network held before, the page and the hidden bar must show no trace of the attempt.
void MainFrmTest::trainingRefusalsKeepTheHeldNetwork() {
    QFETCH(QString, problem);
    QFETCH(QString, messagePart);
    Fixture f;
    f.open(report(QStringLiteral("refuse.txt")));
    {
        orvane::test::StdoutCapture capture;
        train(f);
    }
    const orvane::NeuralNetwork* held = f.window->network();
    QVERIFY(held != nullptr);
    auto* positives = f.child<QListWidget>("NNTrainPositiveFileList");
    auto* negatives = f.child<QListWidget>("NNTrainNegativeFileList");

    // Stays empty for "no sensor", where the ticks are at fault and not a file.
    QString bad;
    if (problem == "missing") {
        // The name is made but the file is not, so reading it fails.
        bad = path(QStringLiteral("missing.txt"));
    } else if (problem == "unparsable") {
        bad = path(QStringLiteral("unparsable.txt"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Data Points\tS1\n1\tabc\n");
    } else if (problem == "points") {
        ReportSpec shorter;
        // 12 points against the 30 of the reports already listed.
        shorter.points = 12;
        bad = report(QStringLiteral("short.txt"), shorter);
    } else if (problem == "empty") {
        ReportSpec empty;
        empty.points = 0;
        bad = report(QStringLiteral("empty-first.txt"), empty);
        positives->clear();
    } else if (problem == "constant") {
        ReportSpec flat;
        // Sensor 3 reads 0.25 at all points and the others stay as usual, so the message can name
        // the one at fault.
        flat.reading = [](int p, int s) {
            return s == 3 ? 0.25 : orvane::test::defaultReading(p, s);
        };
        // Both lists are replaced, since one report with a varying sensor 3 would be enough to
        // make its deviation differ from 0.
        positives->clear();
        negatives->clear();
        positives->addItem(report(QStringLiteral("flat-p.txt"), flat));
        bad = report(QStringLiteral("flat-n.txt"), flat);
    } else if (problem == "no sensor") {
        f.setTicks({});
    }
    if (!bad.isEmpty()) {
        // The empty report goes into the cleared Positive list; the other bad files are added
        // after the good one in the Negative list.
        if (problem == "empty")
            positives->addItem(bad);
        else
            negatives->addItem(bad);
    }
    if (positives->count() == 0) positives->addItem(path(QStringLiteral("train-p.txt")));

    f.dialogs.messages.clear();
    QString out;
    {
        orvane::test::StdoutCapture capture;
        f.select(Train);
        f.next();
        out = capture.text();
    }
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const QString text = f.dialogs.messages.front().text;
    QVERIFY2(text.contains(messagePart), qPrintable(text));
    // The file is named when the file is at fault. For "constant" the message names the sensor,
    // and for "no sensor" there is no file.
    if (!bad.isEmpty() && problem != "constant") QVERIFY2(text.contains(bad), qPrintable(text));
    // The same address as before: the held network was not even rebuilt.
    QCOMPARE(f.window->network(), held);
    QCOMPARE(out, QString());  // refused before any network was built
    QVERIFY(f.child<QProgressBar>("NNTrainProgressBar")->isHidden());
    QCOMPARE(f.page(), int(Train));
}

void MainFrmTest::addingAndDeletingTrainingFiles() {
    Fixture f;
    auto* list = f.child<QListWidget>("NNTrainPositiveFileList");
    // These paths do not exist. Adding a file just lists its name; reading is left to the
    // training.
    f.dialogs.fileAnswers.push_back({"/a/one.txt", "/a/two.txt"});
    f.click("NNTrainAddPositiveReportsBtn");
    QCOMPARE(f.dialogs.filtersAsked.back(),
             QStringLiteral("Text report (*.txt)|*.txt|Any file (*.*)|*.*"));
    f.dialogs.fileAnswers.push_back({"/a/one.txt"});  // duplicates are kept
    f.click("NNTrainAddPositiveReportsBtn");
    f.click("NNTrainAddPositiveReportsBtn");  // cancelled
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("/a/one.txt"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("/a/two.txt"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("/a/one.txt"));

    list->clearSelection();
    // Clears the current item besides the selection, so that neither of them marks an entry for
    // deletion.
    list->setCurrentItem(nullptr);
    f.click("NNTrainRmPositiveReportsBtn");  // nothing selected
    QCOMPARE(list->count(), 3);
    // Removes the middle entry. The third one moves up, which is why index 1 then shows
    // "/a/one.txt".
    list->item(1)->setSelected(true);
    f.click("NNTrainRmPositiveReportsBtn");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("/a/one.txt"));

    // Deleting from an empty list must pass without harm.
    f.click("NNTrainRmNegativeReportsBtn");  // empty list
    QCOMPARE(f.child<QListWidget>("NNTrainNegativeFileList")->count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Weights files

void MainFrmTest::openDatasetWithoutReportDoesNothing() {
    // Without a report the shape of a network is unknown, so the link must not even ask for a
    // file.
    Fixture f;
    f.click("NNTrainOpenDatasetBtn");
    // The dialogs record a filter whenever a file is asked for; an empty record means that no
    // dialog came up.
    QVERIFY(f.dialogs.filtersAsked.empty());
    QVERIFY(f.window->network() == nullptr);
    // The page is Train because click() went there to reach the link.
    QCOMPARE(f.page(), int(Train));
}

void MainFrmTest::openDatasetCancelledStillHoldsANetwork() {
    Fixture f;
    f.open(report(QStringLiteral("cancel.txt")));
    // Three ticks, so that the network's sensor count can be told apart from the report's eight.
    f.setTicks({0, 2, 4});
    // No answer is queued, so the dialog is cancelled. By then a network of the report's shape is
    // held all the same.
    f.click("NNTrainOpenDatasetBtn");
    QCOMPARE(f.dialogs.filtersAsked.back(), QStringLiteral("NN dataset (*.nn)|*.nn"));
    QVERIFY(f.window->network() != nullptr);
    // Ticked sensors by data points: 3 x 30.
    QCOMPARE(f.window->network()->num_sensors(), std::size_t{3});
    QCOMPARE(f.window->network()->num_measurements(), std::size_t{30});
    QCOMPARE(f.page(), int(Train));
    // Loading enables neither saving nor normalising.
    QVERIFY(!f.child<LinkLabel>("NNTrainSaveDatasetBtn")->isEnabled());
    QVERIFY(!f.child<QCheckBox>("reportNormalizeCheckBox")->isEnabled());
}

// A file for 2 sensors and 3 points meets a held network of 8 x 30. It must be refused as a whole,
// without a single weight being taken over.
void MainFrmTest::openDatasetOfAnotherShapeLoadsNothing() {
    Fixture f;
    f.open(report(QStringLiteral("shape.txt")));
    f.click("NNTrainOpenDatasetBtn");  // cancelled: a network of 8 x 30 is held
    // A copy of the weights, so that a partial load into the same network would show up as a
    // difference.
    const std::vector<double> before = f.window->network()->output_neuron.weights;
    f.dialogs.messages.clear();
    f.loadNetwork(writeWeights(path(QStringLiteral("other.nn")), 2, 3, 0.0, 1.0));
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const QString text = f.dialogs.messages.front().text;
    QVERIFY2(
        text.contains(QStringLiteral("2 sensors")) && text.contains(QStringLiteral("8 sensors")),
        qPrintable(text));
    QCOMPARE(f.window->network()->output_neuron.weights, before);
    QCOMPARE(f.page(), int(Train));
    // Still the text of a new window: a refused file leads to no prediction.
    QCOMPARE(f.child<QLabel>("NNResultPScoreLbl")->text(), QStringLiteral("P-Score:"));
}

// Fails once at saving and once at loading. Both times one message names the path; after the
// failed load the window still predicts with the network it holds.
void MainFrmTest::weightsFilesThatCannotBeOpened() {
    Fixture f;
    f.open(report(QStringLiteral("weights.txt")));
    {
        orvane::test::StdoutCapture capture;
        train(f);
    }
    // Saving into a folder that does not exist.
    const QString unsaved = path(QStringLiteral("nowhere/net.nn"));
    f.dialogs.saveAnswers.push_back(unsaved);
    f.click("NNTrainSaveDatasetBtn");
    QCOMPARE(f.dialogs.filtersAsked.back(), QStringLiteral("NN dataset (*.nn)|*.nn"));
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(f.dialogs.messages.front().text.contains(unsaved),
             qPrintable(f.dialogs.messages.front().text));

    // Loading a file that is not there: the box, and the prediction all the same.
    f.dialogs.messages.clear();
    const QString missing = path(QStringLiteral("missing.nn"));
    f.loadNetwork(missing);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(f.dialogs.messages.front().text.contains(missing),
             qPrintable(f.dialogs.messages.front().text));
    QCOMPARE(f.page(), int(NetworkResults));
    // A prediction writes "P score: " and a number, unlike the "P-Score:" that the label starts
    // with.
    QVERIFY(f.child<QLabel>("NNResultPScoreLbl")->text().startsWith(QStringLiteral("P score: ")));
}

// Saves a trained network and lets a second window load it; both must give nearly the same score
// for the same report.
void MainFrmTest::savedDatasetLoadsBack() {
    Fixture f;
    f.open(report(QStringLiteral("roundtrip.txt")));
    {
        orvane::test::StdoutCapture capture;
        train(f);
    }
    const QString saved = path(QStringLiteral("roundtrip.nn"));
    f.dialogs.saveAnswers.push_back(saved);
    f.click("NNTrainSaveDatasetBtn");
    QVERIFY(f.dialogs.messages.empty());
    // Reads the shape from the file itself, without any window, to show that the file describes
    // the network that was trained.
    const orvane::WeightsShapeResult shape = orvane::read_weights_shape(saved.toStdString());
    QVERIFY(shape.shape.has_value());
    QCOMPARE(shape.shape->num_sensors, std::size_t{8});
    QCOMPARE(shape.shape->num_measurements, std::size_t{30});

    // A second window loads it and classifies the same report.
    f.select(NetworkResults);
    // On this page Next predicts, so the first window now shows its score for the opened report.
    f.next();
    const QString score = f.child<QLabel>("NNResultPScoreLbl")->text();
    Fixture g;
    // The report that the first window wrote and still has open is read again from the same path.
    g.open(path(QStringLiteral("roundtrip.txt")));
    g.loadNetwork(saved);
    QVERIFY(g.dialogs.messages.empty());
    QCOMPARE(g.page(), int(NetworkResults));
    const double p1 = score.mid(9).replace(',', '.').toDouble();
    const double p2 =
        g.child<QLabel>("NNResultPScoreLbl")->text().mid(9).replace(',', '.').toDouble();
    // Both scores have passed through rounded text, so they are compared within 0.001 and not for
    // equality.
    QVERIFY2(std::abs(p1 - p2) < 1e-3, qPrintable(QStringLiteral("%1 %2").arg(p1).arg(p2)));
}

// ---------------------------------------------------------------------------------------------
// Network results

void MainFrmTest::verdictAgainstTheThreshold_data() {
    // The score is 0.5 in all rows, because of the network that writeWeights makes; just the
    // threshold changes.
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("colour");
    // Equality counts as Positive: the score has to reach the threshold, not exceed it.
    QTest::newRow("P equal to the threshold") << "0,5"
                                              << "This report is Positive" << QColor(0, 128, 0);
    QTest::newRow("P below the threshold") << "0,6"
                                           << "This report is Negative" << QColor(255, 0, 0);
    QTest::newRow("P above the threshold") << "0,25"
                                           << "This report is Positive" << QColor(0, 128, 0);
    // The point is a group separator in these settings, so the threshold becomes 5 and a score of
    // 0.5 falls short of it.
    QTest::newRow("point under a decimal comma reads as 5")
        << "0.5"
        << "This report is Negative" << QColor(255, 0, 0);
    // The scores are shown even so; the verdict alone is replaced by this warning.
    QTest::newRow("not a number") << "abc"
                                  << "Wrong threshold" << QColor(255, 0, 0);
}

void MainFrmTest::verdictAgainstTheThreshold() {
    QFETCH(QString, threshold);
    QFETCH(QString, verdict);
    QFETCH(QColor, colour);
    Fixture f;
    f.open(report(QStringLiteral("verdict.txt")));
    f.loadNetwork(writeWeights(path(QStringLiteral("half.nn")), 8, 30, 0.0, 1.0));
    // Loading has already led here and predicted once, with the default threshold.
    QCOMPARE(f.page(), int(NetworkResults));
    f.child<QLineEdit>("NNReportThresholdBox")->setText(threshold);
    for (int press = 0; press < 2; ++press) {  // the same answer on every press
        f.next();
        QCOMPARE(f.child<QLabel>("NNResultPScoreLbl")->text(), QStringLiteral("P score: 0,5"));
        QCOMPARE(f.child<QLabel>("NNResultNScoreLbl")->text(), QStringLiteral("N score: 0,5"));
        QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(), verdict);
        // Green for Positive, red for Negative and for a threshold that cannot be read.
        QCOMPARE(textColour(f.child<QLabel>("NNResultTotalScoreLbl")), colour);
    }
    // The score label keeps its own green whatever the verdict is.
    QCOMPARE(textColour(f.child<QLabel>("NNResultPScoreLbl")), QColor(0, 192, 0));
    QVERIFY(f.dialogs.messages.empty());
}

// Brings a NaN score about through the normalisation and expects a verdict that is neither
// Positive nor Negative.
void MainFrmTest::notANumberScoreCannotBeClassified() {
    Fixture f;
    ReportSpec flat;
    flat.sensors = 1;
    // One sensor that reads 1 at all points, equal to the mean in the weights file.
    flat.reading = [](int, int) { return 1.0; };
    f.open(report(QStringLiteral("flat.txt"), flat));
    // Mean 1 and deviation 0: every normalised reading is 0/0.
    f.loadNetwork(writeWeights(path(QStringLiteral("nan.nn")), 1, 30, 1.0, 0.0));
    QVERIFY(f.dialogs.messages.empty());
    QCOMPARE(f.child<QLabel>("NNResultPScoreLbl")->text(), QStringLiteral("P score: NaN"));
    QCOMPARE(f.child<QLabel>("NNResultNScoreLbl")->text(), QStringLiteral("N score: NaN"));
    const QString verdict = f.child<QLabel>("NNResultTotalScoreLbl")->text();
    QVERIFY2(verdict.contains(QStringLiteral("cannot be classified")), qPrintable(verdict));
    // Comparisons with NaN are false, so a plain test of score against threshold would end up at
    // Negative; the case needs its own answer.
    QVERIFY(!verdict.contains(QStringLiteral("Negative")));
}

// Tries both ways in which a report can fail to fit the 8 x 30 network: too few ticked sensors,
// then too many data points.
void MainFrmTest::selectionThatDoesNotFitTheNetwork() {
    Fixture f;
    f.open(report(QStringLiteral("fit.txt")));
    f.loadNetwork(writeWeights(path(QStringLiteral("fit.nn")), 8, 30, 0.0, 1.0));
    // The verdict of the fitting selection, kept to show that a refused prediction does not touch
    // it.
    const QString shown = f.child<QLabel>("NNResultTotalScoreLbl")->text();
    f.setTicks({0, 1, 2, 3, 4, 5, 6});
    f.dialogs.messages.clear();
    f.select(NetworkResults);
    f.next();
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const QString text = f.dialogs.messages.front().text;
    // Names what the network wants and what is ticked, 8 and 7.
    QVERIFY2(text.contains(QStringLiteral("8 selected sensors")) &&
                 text.contains(QStringLiteral("7 selected sensors")),
             qPrintable(text));
    QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(), shown);

    // A report of another length does not fit either.
    f.setTicks({0, 1, 2, 3, 4, 5, 6, 7});
    ReportSpec longer;
    // One point more than the network's 30; the number of sensors fits again, so the length is the
    // only difference.
    longer.points = 31;
    f.open(report(QStringLiteral("fit-longer.txt"), longer));
    f.dialogs.messages.clear();
    f.select(NetworkResults);
    f.next();
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY(f.dialogs.messages.front().text.contains(QStringLiteral("31 data points")));
}

// ---------------------------------------------------------------------------------------------
// Batch window and exit

void MainFrmTest::useEntireFolderOpensTheBatchWindow() {
    Fixture f;
    QString title;
    bool modal = false;
    // Must be set before the click, which does not return while the modal window is open. The
    // timer fires in that window's own event loop, notes its title and closes it, so the click can
    // end.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // If no modal window came up, the title stays empty and the comparison below fails instead
        // of a null pointer being used.
        if (w != nullptr) {
            title = w->windowTitle();
            modal = w->isModal();
            w->close();
        }
    });
    f.click("BatchProcessWndShowBtn");
    QCOMPARE(title, QStringLiteral("Computer results for entire directory"));
    QVERIFY(modal);
    // The batch window is gone once closed and does not pile up as a child of the main window.
    QVERIFY(f.window->findChildren<orvane::ui::BatchProcessForm*>().isEmpty());
}

// Closing must also let go of the report. The Fixture owns the window, so the object is still
// there to be asked after it has closed.
void MainFrmTest::exitClosesTheWindowAndReleasesTheReport() {
    Fixture f;
    f.open(report(QStringLiteral("exit.txt")));
    QVERIFY(f.window->currentReport() != nullptr);
    f.click("prevBtn");
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.window->currentReport() == nullptr);
}

// The application object comes first because the tests create widgets. qExec returns 0 when all
// tests passed, and the process hands that on as its exit code.
int main(int argc, char** argv) {
    orvane::ui::Application app(argc, argv);
    MainFrmTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrmTest.moc"
