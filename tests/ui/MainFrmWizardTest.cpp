// Main window tests: what Next does on each page, the batch window link and Exit.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "MainFrmFixture.h"
#include "TestSupport.h"
#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/BatchProcessForm.h"
#include "ui/Dialogs.h"
#include "ui/HelpWindow.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"

using namespace orvane::test::mainfrm;

// Presses the main window's buttons and keys and checks what the window then shows and holds. Each
// test builds its own Fixture, so a window and its loaded report do not carry over to the next
// test; the stored list of recent reports outlives a window, and its test clears it first. Answers
// to dialogs are queued in f.dialogs before the click or key that asks for them, and the messages,
// questions and suggested names recorded there are compared afterwards. The wizard's steps are
// tested one page at a time from a table of rows, and later tests chain those steps to fill the
// result pages.
class MainFrmWizardTest : public MainFrmTestBase {
    Q_OBJECT

  private slots:
    void initTestCase() { prepare(); }

    // Qt Test pairs a test with its rows by name: the slot ending in _data runs first, then the
    // test once per row, so the two must be renamed together.
    void nextRunsOneStepOfTheSelectedPage_data();
    void nextRunsOneStepOfTheSelectedPage();
    void nextIsEnabledByReportsAndPageChanges();
    void openingAReportClearsThePagesOfTheOneBefore();
    void gridRangeIsCopiedAsTabSeparatedText_data();
    void gridRangeIsCopiedAsTabSeparatedText();
    void saveDialogsSuggestTheFileName();
    void recentReportsAreRememberedAcrossWindows();
    void exitAsksBeforeAnUnsavedNetworkIsLost();
    void keyboardShortcuts();

    void useEntireFolderOpensTheBatchWindow();
    void exitClosesTheWindowAndReleasesTheReport();
};

// The wizard

void MainFrmWizardTest::nextRunsOneStepOfTheSelectedPage_data() {
    // The setup column is a list of words separated by spaces, and effect names the branch of
    // checks to run. A new effect needs its own branch, because the test fails on one it does not
    // know.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<QString>("effect");

    QTest::newRow("0 no report") << 0 << "" << 0 << "nothing";
    QTest::newRow("0 report") << 0 << "report" << 1 << "analysed";
    // The file goes away after it was opened. Next still moves on to page 1, but with a message
    // and without a current report.
    QTest::newRow("0 report deleted") << 0 << "report deleted" << 1 << "not found";
    // The page stays with the training's result; the next Next moves on (the training tests).
    QTest::newRow("1 both lists, rate parses") << 1 << "report lists" << 1 << "trained";
    QTest::newRow("1 both lists, rate does not parse")
        << 1 << "report lists bad-rate" << 1 << "rate message";
    // With only the negative list filled, Next skips the training and moves to page 2 without a
    // message.
    QTest::newRow("1 Positive list empty") << 1 << "report negative" << 2 << "not trained";
    QTest::newRow("2 report") << 2 << "report" << 3 << "boxes enabled";
    QTest::newRow("2 no report") << 2 << "" << 2 << "nothing";
    QTest::newRow("3 report") << 3 << "report" << 4 << "results";
    QTest::newRow("3 threshold does not parse")
        << 3 << "report bad-threshold" << 3 << "threshold message";
    QTest::newRow("3 no report") << 3 << "" << 3 << "nothing";
    // This row and the next share one setup and differ in the page. From page 4 Next only moves
    // on, so the old verdict stays; on page 5 it predicts again, and the unreadable threshold
    // replaces the verdict.
    QTest::newRow("4 always") << 4 << "report network" << 5 << "no prediction";
    QTest::newRow("5 network and report") << 5 << "report network" << 5 << "prediction";
    QTest::newRow("5 no network") << 5 << "report" << 5 << "nothing";
}

void MainFrmWizardTest::nextRunsOneStepOfTheSelectedPage() {
    QFETCH(int, page);
    QFETCH(QString, setup);
    QFETCH(int, expectedPage);
    QFETCH(QString, effect);

    Fixture f;
    // SkipEmptyParts makes an empty setup an empty list instead of a list with one empty word.
    // Whole words are matched, so "report lists bad-rate" gives three.
    const QStringList parts = setup.split(' ', Qt::SkipEmptyParts);
    const QString reportPath = report(QStringLiteral("next.txt"));
    // The report is opened before it is deleted, so that the window already holds its path when
    // Next looks for the file.
    if (parts.contains("report")) f.open(reportPath);
    if (parts.contains("deleted")) QFile::remove(reportPath);
    if (parts.contains("lists") || parts.contains("negative")) {
        // The answer has to be queued before the click, which asks for the file. The word "lists"
        // fills the negative list here and the positive one below; "negative" stops after this
        // one.
        f.dialogs.fileAnswers.push_back({report(QStringLiteral("next-n.txt"))});
        f.click("NNTrainAddNegativeReportsBtn");
    }
    if (parts.contains("lists")) {
        ReportContent positive;
        // Higher after the BaseLine phase (its first 20 data points), so that the
        // reports differ in their level and in their readings relative to the baseline.
        positive.reading = [](int p, int s) {
            // Point 19 keeps its default reading and point 20 gets 1.5 times it.
            return orvane::test::defaultReading(p, s) * (p < 20 ? 1.0 : 1.5);
        };
        f.dialogs.fileAnswers.push_back({report(QStringLiteral("next-p.txt"), positive)});
        f.click("NNTrainAddPositiveReportsBtn");
    }
    if (parts.contains("bad-rate")) f.child<QLineEdit>("NNTrainLearningRateBox")->setText("x");
    if (parts.contains("bad-threshold"))
        f.child<QLineEdit>("reportTimeToStabilizeThresholdBox")->setText("abc");
    if (parts.contains("network")) {
        f.loadNetwork(writeWeights(path(QStringLiteral("next.nn")), 8, 30, 0.0, 1.0));
        // The prediction is shown; "abc" makes the next prediction say "Wrong threshold".
        QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(),
                 QStringLiteral("This report is Positive"));
        f.child<QLineEdit>("NNReportThresholdBox")->setText("abc");
    }
    // Drops what the setup reported, so that the checks below see only the messages of this Next.
    f.dialogs.messages.clear();
    f.select(page);
    const orvane::NeuralNetwork* networkBefore = f.window->network();

    {
        // The block ends before the checks, so the capture is gone by the time a failure has to be
        // reported.
        orvane::test::StdoutCapture quiet;  // the epoch lines of a training
        f.next();
    }
    QCOMPARE(f.page(), expectedPage);

    const auto verdict = f.child<QLabel>("NNResultTotalScoreLbl")->text();
    if (effect == "nothing") {
        QVERIFY(f.dialogs.messages.empty());
        QCOMPARE(f.window->network(), networkBefore);
        QCOMPARE(f.window->results().rowCount(), std::size_t{0});
        // Next on page 2 is what enables this box, so finding it disabled shows that this step did
        // not run either.
        QVERIFY(!f.child<QLineEdit>("reportTimeToStabilizeThresholdBox")->isEnabled());
    } else if (effect == "analysed") {
        QVERIFY(f.dialogs.messages.empty());
        QCOMPARE(f.window->sensorValues().rowCount(), std::size_t{30});
    } else if (effect == "not found") {
        // The whole list is compared, so a second message would fail the row as well.
        QCOMPARE(f.messageTexts(),
                 QStringList{QStringLiteral("File '%1' not found").arg(reportPath)});
        QVERIFY(f.window->currentReport() == nullptr);
    } else if (effect == "trained") {
        QVERIFY(f.dialogs.messages.empty());
        QVERIFY(f.window->network() != nullptr);
    } else if (effect == "rate message") {
        QCOMPARE(f.messageTexts(),
                 QStringList{refusedNumber("Learning rate value couldn't be parsed")});
        QVERIFY(f.window->network() == nullptr);
    } else if (effect == "not trained") {
        QVERIFY(f.dialogs.messages.empty());
        QVERIFY(f.window->network() == nullptr);
    } else if (effect == "boxes enabled") {
        QVERIFY(f.child<QLineEdit>("reportTimeToStabilizeThresholdBox")->isEnabled());
        QVERIFY(f.child<QLineEdit>("reportTimeToStabilizeStableCntBox")->isEnabled());
    } else if (effect == "results") {
        QCOMPARE(f.window->results().rowCount(), std::size_t{11});
        QVERIFY(f.child<QPushButton>("SaveResultTblBtn")->isEnabled());
    } else if (effect == "threshold message") {
        QCOMPARE(
            f.messageTexts(),
            QStringList{refusedNumber("Time To Stabilize threshold value couldn't be parsed")});
        QCOMPARE(f.window->results().rowCount(), std::size_t{0});
    } else if (effect == "no prediction") {
        QCOMPARE(verdict, QStringLiteral("This report is Positive"));
    } else if (effect == "prediction") {
        // A refused threshold is reported in the verdict label itself, where the other refused
        // numbers give a message.
        QCOMPARE(verdict, refusedNumber(QStringLiteral("Wrong threshold")));
    } else {
        // Keeps a row with a mistyped effect from passing without its checks.
        QFAIL("unknown effect");
    }
}

// Two things enable Next: selecting the View page, even without a report, and opening a report.
// Selecting NetworkResults neither enables nor disables it.
void MainFrmWizardTest::nextIsEnabledByReportsAndPageChanges() {
    {
        Fixture f;
        auto* next = f.child<QPushButton>("nextBtn");
        QVERIFY(!next->isEnabled());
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
        // A new window, so that here the button can only have been enabled by opening the report,
        // with the page still 0.
        Fixture f;
        f.open(report(QStringLiteral("enable.txt")));
        QVERIFY(f.child<QPushButton>("nextBtn")->isEnabled());
        QCOMPARE(f.page(), 0);
    }
}

// Batch window and exit

void MainFrmWizardTest::useEntireFolderOpensTheBatchWindow() {
    Fixture f;
    QString title;
    bool modal = false;
    // The click below does not return while the modal window is open. The timer is therefore
    // started first and fires inside that window's event loop, where it notes the title and closes
    // the window. Without it the test would hang. If no modal window is found, the title stays
    // empty and the comparison fails.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (w != nullptr) {
            title = w->windowTitle();
            modal = w->isModal();
            w->close();
        }
    });
    f.click("BatchProcessWndShowBtn");
    QCOMPARE(title, QStringLiteral("Computer results for entire directory"));
    QVERIFY(modal);
    // The batch window must be destroyed and not just hidden, or each click would leave another
    // one behind.
    QVERIFY(f.window->findChildren<orvane::ui::BatchProcessForm*>().isEmpty());
}

void MainFrmWizardTest::exitClosesTheWindowAndReleasesTheReport() {
    Fixture f;
    f.open(report(QStringLiteral("exit.txt")));
    QVERIFY(f.window->currentReport() != nullptr);
    f.click("prevBtn");
    // Closing only hides the window; the fixture still owns the object, so it can be asked for its
    // report afterwards.
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.window->currentReport() == nullptr);
}

void MainFrmWizardTest::openingAReportClearsThePagesOfTheOneBefore() {
    Fixture f;
    f.open(report(QStringLiteral("first.txt")));
    // With a report open, loading a network predicts at once, which fills the network page that
    // has to be cleared later.
    f.loadNetwork(writeWeights(path(QStringLiteral("stale.nn")), 8, 30, 0.0, 1.0));
    QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(),
             QStringLiteral("This report is Positive"));
    QCOMPARE(f.child<QLabel>("NNResultsReportLbl")->text(), QStringLiteral("Report: first.txt"));
    f.select(Params);
    f.next();
    QCOMPARE(f.window->results().rowCount(), std::size_t{11});
    QCOMPARE(f.child<QLabel>("resultsReportLbl")->text(), QStringLiteral("Report: first.txt"));

    f.open(report(QStringLiteral("second.txt")));
    // Nothing computed from first.txt is left to be read or saved as if it were second.txt's.
    QCOMPARE(f.window->results().rowCount(), std::size_t{0});
    // The view's model is checked besides the table behind it, since rows left on screen could
    // still be read.
    QCOMPARE(f.child<QTableView>("reporResultTbl")->model()->rowCount(), 0);
    QVERIFY(!f.child<QPushButton>("SaveResultTblBtn")->isEnabled());
    QCOMPARE(f.child<QLabel>("resultsReportLbl")->text(), QString());
    // The score labels go back to their bare captions, while the verdict and report labels become
    // empty.
    QCOMPARE(f.child<QLabel>("NNResultPScoreLbl")->text(), QStringLiteral("P-Score:"));
    QCOMPARE(f.child<QLabel>("NNResultNScoreLbl")->text(), QStringLiteral("N-Score:"));
    QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(), QString());
    QCOMPARE(f.child<QLabel>("NNResultsReportLbl")->text(), QString());

    // Computed again, the pages name the report they now belong to.
    f.select(Params);
    f.next();
    QCOMPARE(f.child<QLabel>("resultsReportLbl")->text(), QStringLiteral("Report: second.txt"));
    // The first Next only moves from page 4 to page 5; the second makes the prediction.
    f.next();
    f.next();
    QCOMPARE(f.child<QLabel>("NNResultsReportLbl")->text(), QStringLiteral("Report: second.txt"));
    // The network was not loaded again, so this verdict also shows that opening a report keeps the
    // network.
    QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(),
             QStringLiteral("This report is Positive"));
}

void MainFrmWizardTest::gridRangeIsCopiedAsTabSeparatedText_data() {
    QTest::addColumn<bool>("decimalComma");
    QTest::newRow("decimal comma") << true;
    QTest::newRow("decimal point") << false;
}

void MainFrmWizardTest::gridRangeIsCopiedAsTabSeparatedText() {
    QFETCH(bool, decimalComma);
    Fixture f(decimalComma ? RegionalFormat::decimalComma() : RegionalFormat::invariant());
    ReportContent content;
    content.sensors = 2;
    // The fraction .25 makes sure that the humidity has a separator to check: row 1 holds 46.25
    // and row 2 holds 47.25. With two sensors the humidity is column 3, after the ID and both
    // readings.
    content.humidity = [](int p) { return 45.25 + p; };
    f.open(report(QStringLiteral("copy.txt"), content));
    f.select(View);
    auto* grid = f.child<QTableView>("reportSensorValGridView");
    const auto* model = grid->model();
    // Rows 1 and 2, from the ID to the humidity.
    grid->selectionModel()->select(QItemSelection(model->index(1, 0), model->index(2, 3)),
                                   QItemSelectionModel::Select);
    // Emptied first, so that the text read below can only come from this key press.
    QApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const orvane::DataTable& t = f.window->sensorValues();
    // Every number of a row with the one regional separator, the humidity's as the readings'.
    const QChar separator = decimalComma ? QLatin1Char(',') : QLatin1Char('.');
    QString expected;
    for (std::size_t r : {std::size_t{1}, std::size_t{2}}) {
        QStringList cells;
        // For the decimal point the replacement changes nothing. Cells are joined by tabs, and the
        // last row ends with a line break too.
        for (std::size_t c = 0; c < 4; ++c) cells << cell(t, r, c).replace('.', separator);
        expected += cells.join('\t') + '\n';
    }
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied, expected);
    // The other separator must not occur anywhere. The next check then finds 46,25 or 46.25, so a
    // text without fractions cannot pass.
    QCOMPARE(copied.contains(QLatin1Char(decimalComma ? '.' : ',')), false);
    QVERIFY(copied.contains(QStringLiteral("46") + separator + QStringLiteral("25")));
}

// No save answer is queued, so the three dialogs count as cancelled but still record the name
// offered, in the order of the clicks. The report's name keeps its extension: named.txt gives
// named.txt.xlsx and named.txt.report.xlsx. The network's name does not depend on the report.
void MainFrmWizardTest::saveDialogsSuggestTheFileName() {
    Fixture f;
    f.open(report(QStringLiteral("named.txt")));
    f.click("SaveParsedTableBtn");  // cancelled: nothing saved, the name was offered
    f.select(Params);
    // Computes the results first, because their save button is disabled while the table is empty.
    f.next();
    f.click("SaveResultTblBtn");
    train(f);
    f.click("NNTrainSaveDatasetBtn");
    QCOMPARE(f.dialogs.suggestedNames,
             (std::vector<QString>{"named.txt.xlsx", "named.txt.report.xlsx", "network.nn"}));
    QVERIFY(f.dialogs.messages.empty());
}

void MainFrmWizardTest::recentReportsAreRememberedAcrossWindows() {
    const QString first = report(QStringLiteral("recent-1.txt"));
    const QString second = report(QStringLiteral("recent-2.txt"));
    // Removes entries left by earlier tests or runs before a window reads them; otherwise the
    // count below would depend on what ran before.
    QSettings(QStringLiteral("orvane"), QStringLiteral("orvane"))
        .remove(QStringLiteral("recentReports"));
    {
        Fixture f;
        f.open(first);
        f.open(second);
        // Opening the first report again moves it to the front instead of listing it twice. The
        // box therefore holds three items: the caption, recent-1.txt and recent-2.txt.
        f.open(first);
    }
    // The first window is already destroyed, so this one can only know the reports from the stored
    // settings.
    Fixture g;
    auto* box = g.child<QComboBox>("recentReportsBox");
    QVERIFY(box->isEnabled());
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QStringLiteral("Recent reports"));
    QCOMPARE(box->itemData(1).toString(), first);
    QCOMPARE(box->itemData(2).toString(), second);
    // Qt sends activated for a user's choice and not for setCurrentIndex, so the signal is emitted
    // by hand. Afterwards the box shows its caption again and the chosen report has moved to the
    // front.
    emit box->activated(2);
    QCOMPARE(g.window->openedReportPath(), second);
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(box->itemData(1).toString(), second);
}

void MainFrmWizardTest::exitAsksBeforeAnUnsavedNetworkIsLost() {
    Fixture f;
    f.open(report(QStringLiteral("unsaved.txt")));
    {
        orvane::test::StdoutCapture quiet;
        train(f);
    }
    QVERIFY(f.window->network() != nullptr);
    // One "No" is queued for the first Exit. The count of questions is cumulative, so it must
    // still be 1 after the second.
    f.dialogs.askAnswers = {false};
    f.click("prevBtn");
    QCOMPARE(f.dialogs.questions.size(), std::size_t{1});
    QVERIFY(f.window->isVisible());  // "No" keeps the window and the network

    // Once saved, Exit asks nothing.
    const QString saved = path(QStringLiteral("unsaved.nn"));
    f.dialogs.saveAnswers.push_back(saved);
    f.click("NNTrainSaveDatasetBtn");
    // Makes sure that the network was really saved before Exit is tried again.
    QCOMPARE(f.window->statusText(), QStringLiteral("Saved to ") + saved);
    f.click("prevBtn");
    QCOMPARE(f.dialogs.questions.size(), std::size_t{1});
    QVERIFY(!f.window->isVisible());
}

void MainFrmWizardTest::keyboardShortcuts() {
    Fixture f;
    // Window shortcuts answer in the active window only.
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    const auto press = [&f](QKeyCombination keys) {
        QTest::keyClick(f.window.get(), keys.key(), keys.keyboardModifiers());
        // Lets the events that the key press queued be handled before the caller goes on. The QTRY
        // checks wait longer for effects that come later.
        QTest::qWait(0);
    };
    // Ctrl+O opens a report.
    const QString p = report(QStringLiteral("keys.txt"));
    f.dialogs.fileAnswers.push_back({p});
    press(Qt::CTRL | Qt::Key_O);
    QTRY_COMPARE(f.window->openedReportPath(), p);
    // Enter is Next.
    f.select(OpenFile);
    press(QKeyCombination(Qt::Key_Return));
    QCOMPARE(f.page(), int(Train));
    // Ctrl+S saves the table of the page shown.
    f.select(View);
    const QString saved = path(QStringLiteral("keys.xlsx"));
    f.dialogs.saveAnswers.push_back(saved);
    press(Qt::CTRL | Qt::Key_S);
    QTRY_VERIFY(QFile::exists(saved));
    // The name is that of the parsed table; the results table would have offered
    // keys.txt.report.xlsx.
    QCOMPARE(f.dialogs.suggestedNames, std::vector<QString>{"keys.txt.xlsx"});
    // F1 opens the user guide in the program, with its pictures.
    press(QKeyCombination(Qt::Key_F1));
    auto* help = f.window->findChild<orvane::ui::HelpWindow*>(QStringLiteral("helpWindow"));
    // QVERIFY leaves the test on failure, so the pointer is not used below when it is null.
    QVERIFY(help != nullptr);
    QTRY_VERIFY(help->isVisible());
    QVERIFY(help->browser()->source().toLocalFile().endsWith(QStringLiteral("workflow.md")));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Open report")));
    QCOMPARE(help->missingPictures(), QStringList());
    // The guide must not have been handed to another program.
    QVERIFY(f.dialogs.openedExternally.empty());
    // Closed before the search below, which takes a visible window belonging to the main window
    // for the chart.
    help->close();
    // Escape closes the chart.
    f.click("ShowCurvesBtn");
    QWidget* chart = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != f.window.get() && w->isVisible() && w->parentWidget() == f.window.get()) chart = w;
    QVERIFY(chart != nullptr);
    QApplication::setActiveWindow(chart);
    QVERIFY(QTest::qWaitForWindowActive(chart));
    QTest::keyClick(chart, Qt::Key_Escape);
    QVERIFY(!chart->isVisible());
    // The main window has to be active again, or Ctrl+Q would not reach its shortcut.
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // Ctrl+Q is Exit.
    press(Qt::CTRL | Qt::Key_Q);
    // This test trains no network, so Exit has nothing unsaved to ask about.
    QTRY_VERIFY(!f.window->isVisible());
    QVERIFY(f.dialogs.messages.empty());
}

int main(int argc, char** argv) {
    // Qt needs the application object before a widget is made, and being declared first it is also
    // destroyed last.
    orvane::ui::Application app(argc, argv);
    MainFrmWizardTest test;
    // The result is the number of failed tests, so the process ends with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrmWizardTest.moc"
