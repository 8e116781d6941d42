// Main window tests: training a network and loading and saving weights files.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <cmath>
#include <functional>

#include "Language.h"
#include "MainFrmFixture.h"
#include "TestSupport.h"
#include "nn/WeightsFile.h"
#include "support/TempDir.h"
#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/Translation.h"

using namespace orvane::test::mainfrm;

// Drives the main window through its own widgets, from training on listed reports to saving and
// loading weights files, and checks what the user is left with. A case usually opens a report in a
// fresh Fixture, queues the answers its file dialogs will give, then clicks or calls select(Train)
// and next(). Results are read straight after next() returns, so next() has to keep events running
// until the training has ended. A held network is recognised by its address: the same pointer
// means it was kept. Standard output is captured around runs, and empty output shows that no epoch
// ran. Loading is checked by opening further windows on files that an earlier window of the same
// case wrote.
class MainFrmTrainingStepTest : public MainFrmTestBase {
    Q_OBJECT

  private slots:
    // Qt Test calls this once before the first test slot, so what prepare() sets up is shared by
    // all cases.
    void initTestCase() { prepare(); }

    void trainingWithOnePositiveAndOneNegativeFile();
    void trainingRunsOffTheWindowThread();
    void unparsableLearningRateStaysOnThePage();
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills a table,
    // and the test then runs once per row, with a new Fixture each time.
    void emptyListSkipsTraining_data();
    void emptyListSkipsTraining();
    void trainingRefusalsKeepTheHeldNetwork_data();
    void trainingRefusalsKeepTheHeldNetwork();
    void addingAndDeletingTrainingFiles();
    void severalFilesAreDeletedAndPutBack();
    void trainingShowsItsEvidence();
    void aGermanTrainingShowsItsEvidenceInGerman();
    void reportsItCannotTellApartAreRefused();
    void aNetworkWithNonFiniteWeightsIsNotKept();
    void networkSensorsAreTickedOnEveryReportOpened();

    void openDatasetWithoutReportSaysWhatToOpen();
    void openDatasetCancelledKeepsWhatWasHeld();
    void openDatasetOfAnotherShapeLoadsNothing();
    void weightsFilesThatCannotBeOpened();
    void savedDatasetLoadsBack();
};

// Training

// These cases are about the epochs (the bar, the epoch lines, a run long enough to click into,
// weights that overflow): the network starts from random weights, as the Start box offers.
static void startFromRandomWeights(Fixture& f) {
    // The entry is picked by position, so reordering the box changes what these tests train from
    // without any compile error. Call it before the training starts.
    f.child<QComboBox>("NNTrainStartBox")->setCurrentIndex(1);
}

void MainFrmTrainingStepTest::trainingWithOnePositiveAndOneNegativeFile() {
    Fixture f;
    f.open(report(QStringLiteral("classify.txt")));
    startFromRandomWeights(f);
    auto* bar = f.child<QProgressBar>("NNTrainProgressBar");
    // The window keeps painting while it trains: a timer sees the bar lying across both lists.
    QTimer probe;
    // A default QRect is invalid, so the isValid() check further down passes only if a timer tick
    // really found the bar on screen.
    QRect barWhileTraining;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // The geometry is copied while the bar shows, because the bar is hidden again by the time
        // the checks run.
        if (bar->isVisible()) barWhileTraining = bar->geometry();
    });
    // An interval of 0 fires on every pass of the event loop. If training blocked the window's
    // thread, no tick would come and the rectangle would stay invalid.
    probe.start(0);
    QString out;
    {
        orvane::test::StdoutCapture capture;
        train(f);
        // The text has to be taken before the block ends, since the capture ends with its object.
        out = capture.text();
    }
    probe.stop();
    QVERIFY(barWhileTraining.isValid());
    // Wider than one list is how the test tells that the bar spans more than a single column of
    // the page.
    QVERIFY(barWhileTraining.width() > f.child<QListWidget>("NNTrainPositiveFileList")->width());
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(f.window->network() != nullptr);
    // The 8 sensors relative to their baseline and the humidity, one input row per data point
    // (30 data points are about 60 / 2 blocks of one).
    QCOMPARE(f.window->network()->num_sensors(), std::size_t{9});
    QCOMPARE(f.window->network()->num_measurements(), std::size_t{30});
    QCOMPARE(bar->maximum(), 102);
    QCOMPARE(bar->value(), 102);
    QVERIFY(bar->isHidden());
    QString expected = QStringLiteral("2");
    for (int e = 0; e < 100; ++e) expected += QStringLiteral("Epoch 1/1 completed\n");
    QCOMPARE(out, expected);
    const QString evidence = f.child<QLabel>("NNTrainEvidenceLbl")->text();
    QVERIFY2(evidence.startsWith(QStringLiteral("Seed: ")), qPrintable(evidence));
    // With one report in each class both can be classified, giving 2 of 2, but there are too few
    // to hold one back. The label therefore gives the reason in place of a cross-validated figure.
    QVERIFY2(evidence.contains(QStringLiteral("\nTraining accuracy: 100.0 % (2 of 2 reports)\n"
                                              "Cross-validation needs at least 2 reports of each "
                                              "class")),
             qPrintable(evidence));
    // The page stays with the result until the next Next, which moves on without training.
    QCOMPARE(f.page(), int(Train));
    QVERIFY(f.child<LinkLabel>("NNTrainSaveDatasetBtn")->isEnabled());
    QVERIFY(f.child<QCheckBox>("reportNormalizeCheckBox")->isEnabled());
    // Kept only for comparing addresses. It must not be dereferenced after the retraining below
    // has replaced the network.
    const orvane::NeuralNetwork* first = f.window->network();
    {
        orvane::test::StdoutCapture capture;
        f.next();
        // A training prints epoch lines, so empty output proves that this Next only changed the
        // page.
        QCOMPARE(capture.text(), QString());
    }
    QCOMPARE(f.page(), int(View));
    QCOMPARE(f.window->network(), first);
    // The lists stay for the next training.
    QCOMPARE(f.child<QListWidget>("NNTrainPositiveFileList")->count(), 1);

    // Retraining replaces the network; the lines of the one before are gone while it runs.
    bool staleWhileTraining = true;
    QMetaObject::Connection probeRun = QObject::connect(bar, &QProgressBar::valueChanged, [&] {
        // The bar's value can change outside a run too. Those changes say nothing about stale
        // lines and are skipped.
        if (!f.window->training()) return;
        // Each change of the bar overwrites the flag, so the last one during the run decides. Both
        // the evidence text and the enabled save link count as left over from the network before.
        staleWhileTraining = !f.child<QLabel>("NNTrainEvidenceLbl")->text().isEmpty() ||
                             f.child<LinkLabel>("NNTrainSaveDatasetBtn")->isEnabled();
    });
    {
        orvane::test::StdoutCapture capture;
        f.select(Train);
        f.next();
    }
    // The lambda holds references to local variables and the bar is used again by the next
    // training, so the hook is removed as soon as its answer is known.
    QObject::disconnect(probeRun);
    QVERIFY(!staleWhileTraining);
    QVERIFY(f.window->network() != nullptr);
    QVERIFY(f.window->network() != first);
    QCOMPARE(f.page(), int(Train));
    // Changing what the training reads makes the next Next train again instead of moving on.
    const orvane::NeuralNetwork* second = f.window->network();
    // The runs so far used 100 epochs, as the captured lines showed, so 150 is a real change of a
    // training setting.
    f.child<QSpinBox>("NNTrainEpochsCountBox")->setValue(150);
    {
        orvane::test::StdoutCapture capture;
        f.next();
    }
    QCOMPARE(f.page(), int(Train));
    QVERIFY(f.window->network() != second);
}

// Trains through the window with long runs, calling `during` once on the UI thread while the
// training runs (from the first progress the bar shows).
static void trainWhile(Fixture& f, const std::function<void()>& during) {
    auto* bar = f.child<QProgressBar>("NNTrainProgressBar");
    bool called = false;
    QMetaObject::Connection hook = QObject::connect(bar, &QProgressBar::valueChanged, [&] {
        // The flag is set before the callback is called: the callback sends input, which can move
        // the bar and enter this lambda again. Without that order the callback could run more than
        // once.
        if (called || !f.window->training()) return;
        called = true;
        during();
    });
    {
        orvane::test::StdoutCapture capture;
        f.select(Train);
        f.next();
    }
    // The lambda refers to this function's local flag and to its parameter, so it must not stay
    // connected to the bar after the return.
    QObject::disconnect(hook);
    // A failed QVERIFY in a helper marks the test as failed but returns only from the helper. The
    // calling test goes on with its own checks.
    QVERIFY(called);
}

void MainFrmTrainingStepTest::trainingRunsOffTheWindowThread() {
    Fixture f;
    f.open(report(QStringLiteral("thread.txt")));
    startFromRandomWeights(f);
    {
        orvane::test::StdoutCapture capture;
        train(f);
    }
    // The network and its lines from this finished run are what the cancelled run must leave
    // untouched.
    const orvane::NeuralNetwork* held = f.window->network();
    const QString heldEvidence = f.child<QLabel>("NNTrainEvidenceLbl")->text();
    f.next();  // on to the report view
    // A long run leaves time for the whole callback, Cancel included, before the last epoch is
    // reached.
    f.child<QSpinBox>("NNTrainEpochsCountBox")->setValue(10000);

    // Clicks on what would change the training reach nothing, then or later; the other controls
    // take input at once; Cancel stops the run and the network held before stays.
    const std::size_t dialogsBefore = f.dialogs.filtersAsked.size();
    auto* threshold = f.child<QLineEdit>("NNReportThresholdBox");
    bool blocked = false;
    trainWhile(f, [&] {
        // The states are only collected here and checked after the run. A failing QVERIFY inside
        // the callback would return before Cancel is clicked and leave 10000 epochs to run.
        blocked = !f.child<QWidget>("NNTrainAddPositiveReportsBtn")->isEnabled() &&
                  !f.child<QWidget>("nextBtn")->isEnabled() &&
                  !f.child<QWidget>("SensorSelectListBox")->isEnabled();
        f.click("NNTrainAddPositiveReportsBtn");
        f.click("nextBtn");
        f.click("openReportBtn");
        // Moving to another page and typing there must work at once. This is the part of the
        // window that stays in use while the training runs.
        f.select(NetworkResults);
        threshold->clear();
        QTest::keyClicks(threshold, QStringLiteral("0,7"));
        // Cancel comes last, because the blocked controls are enabled again once the run has
        // stopped.
        f.click("NNTrainCancelBtn");
    });
    QVERIFY(blocked);
    // Delivers whatever the clicks may have left in the event queue, so that a delayed reaction
    // shows up before the checks and not after them.
    QCoreApplication::processEvents();
    QCOMPARE(threshold->text(), QStringLiteral("0,7"));
    QCOMPARE(f.dialogs.filtersAsked.size(), dialogsBefore);
    QCOMPARE(f.child<QListWidget>("NNTrainPositiveFileList")->count(), 1);
    // The address and the evidence text are both compared: a cancelled run may replace neither the
    // network nor the lines that describe it.
    QCOMPARE(f.window->network(), held);
    QCOMPARE(f.child<QLabel>("NNTrainEvidenceLbl")->text(), heldEvidence);
    QVERIFY(f.window->statusText().contains(QStringLiteral("cancelled")));
    QVERIFY(f.child<QWidget>("NNTrainCancelBtn")->isHidden());
    QVERIFY(f.child<QWidget>("NNTrainAddPositiveReportsBtn")->isEnabled());
    QVERIFY(f.child<QWidget>("nextBtn")->isEnabled());
    QVERIFY(!f.window->training());
}

void MainFrmTrainingStepTest::unparsableLearningRateStaysOnThePage() {
    Fixture f;
    f.open(report(QStringLiteral("rate.txt")));
    // Text that is no number in any notation, so the refusal does not depend on the decimal sign
    // in use.
    f.child<QLineEdit>("NNTrainLearningRateBox")->setText(QStringLiteral("fast"));
    {
        orvane::test::StdoutCapture capture;
        train(f);
        QCOMPARE(capture.text(), QString());
    }
    QCOMPARE(f.messageTexts(),
             QStringList{refusedNumber("Learning rate value couldn't be parsed")});
    // The focus is back in the refused box.
    QCOMPARE(f.window->focusWidget(), f.child<QLineEdit>("NNTrainLearningRateBox"));
    QCOMPARE(f.page(), int(Train));
    QVERIFY(f.window->network() == nullptr);
    // A refusal leaves both lists filled, so the user can correct the rate and press Next again
    // without choosing the files anew.
    QCOMPARE(f.child<QListWidget>("NNTrainPositiveFileList")->count(), 1);
    QCOMPARE(f.child<QListWidget>("NNTrainNegativeFileList")->count(), 1);
    QVERIFY(f.child<QProgressBar>("NNTrainProgressBar")->isHidden());
    // A QProgressBar that was reset or never started has the value minimum() - 1, here -1. The
    // refusal therefore came before any progress was reported.
    QCOMPARE(f.child<QProgressBar>("NNTrainProgressBar")->value(), -1);
}

void MainFrmTrainingStepTest::emptyListSkipsTraining_data() {
    QTest::addColumn<bool>("positive");
    QTest::addColumn<bool>("negative");
    // The three rows are the combinations with at least one empty list. Both lists filled would
    // start a training and is covered by other cases.
    QTest::newRow("both empty") << false << false;
    QTest::newRow("Negative empty") << true << false;
    QTest::newRow("Positive empty") << false << true;
}

void MainFrmTrainingStepTest::emptyListSkipsTraining() {
    QFETCH(bool, positive);
    QFETCH(bool, negative);
    Fixture f;
    const QString p = report(QStringLiteral("lists.txt"));
    f.open(p);
    if (positive) {
        // The answer is queued before the click, because the click opens the file dialog, which
        // takes it from the queue.
        f.dialogs.fileAnswers.push_back({p});
        f.click("NNTrainAddPositiveReportsBtn");
    }
    if (negative) {
        f.dialogs.fileAnswers.push_back({p});
        f.click("NNTrainAddNegativeReportsBtn");
    }
    // This text would be refused if it were read. That no message appears shows that the empty
    // list is noticed before the learning rate is parsed.
    f.child<QLineEdit>("NNTrainLearningRateBox")->setText(QStringLiteral("not read"));
    f.select(Train);
    f.next();
    // With nothing to train on, Next moves to the report view instead of staying on the page as it
    // does after a refusal.
    QCOMPARE(f.page(), int(View));
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(f.window->network() == nullptr);
}

void MainFrmTrainingStepTest::trainingRefusalsKeepTheHeldNetwork_data() {
    QTest::addColumn<QString>("problem");
    // Only a telling part of each message is compared, so the wording around it can change without
    // breaking the rows.
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("listed file missing") << "missing"
                                         << "missing.txt";
    QTest::newRow("listed file does not parse") << "unparsable"
                                                << "abc";
    QTest::newRow("another number of data points") << "points"
                                                   << "data points";
    QTest::newRow("first report without data points") << "empty"
                                                      << "no data points";
    QTest::newRow("sensor constant in every report") << "constant"
                                                     << "Sensor-3";
    QTest::newRow("no sensor ticked") << "no sensor"
                                      << "tick";
    QTest::newRow("reading not a number") << "nan"
                                          << "not a number at data point 3, Sensor-1";
}

void MainFrmTrainingStepTest::trainingRefusalsKeepTheHeldNetwork() {
    QFETCH(QString, problem);
    QFETCH(QString, messagePart);
    Fixture f;
    f.open(report(QStringLiteral("refuse.txt")));
    {
        orvane::test::StdoutCapture capture;
        train(f);
    }
    // Each row first trains a valid network. The refusal that follows has to leave exactly this
    // one in place.
    const orvane::NeuralNetwork* held = f.window->network();
    QVERIFY(held != nullptr);
    auto* positives = f.child<QListWidget>("NNTrainPositiveFileList");
    auto* negatives = f.child<QListWidget>("NNTrainNegativeFileList");

    // Stays empty for the row without a ticked sensor, where the selection is wrong and no file is
    // to blame.
    QString bad;
    if (problem == "missing") {
        bad = path(QStringLiteral("missing.txt"));
    } else if (problem == "unparsable") {
        bad = path(QStringLiteral("unparsable.txt"));
        // The file object ends with this branch, which closes the file and writes out its buffer
        // before the training reads it.
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Data Points\tS1\n1\tabc\n");
    } else if (problem == "points") {
        ReportContent shorter;
        // The reports already listed have 30 data points, so one with 12 cannot share the same
        // input rows.
        shorter.points = 12;
        bad = report(QStringLiteral("short.txt"), shorter);
    } else if (problem == "empty") {
        ReportContent empty;
        empty.points = 0;
        bad = report(QStringLiteral("empty-first.txt"), empty);
        // The list is cleared so that the report without data points is the first one read, which
        // is the case this row is about.
        positives->clear();
    } else if (problem == "constant") {
        ReportContent flat;
        // Sensor 3 reads 0.25 at each data point and the other sensors keep their usual readings,
        // so exactly one sensor can be named in the message.
        flat.reading = [](int p, int s) {
            return s == 3 ? 0.25 : orvane::test::defaultReading(p, s);
        };
        // Both lists are emptied because a single remaining report with a varying sensor 3 would
        // mean that it is not constant in every report.
        positives->clear();
        negatives->clear();
        positives->addItem(report(QStringLiteral("flat-p.txt"), flat));
        flat.name = "Other run";  // other bytes, so that it is not the same report in both lists
        bad = report(QStringLiteral("flat-n.txt"), flat);
    } else if (problem == "no sensor") {
        f.setTicks({});
    } else if (problem == "nan") {
        ReportContent odd;
        // Data points are counted from 0 here and from 1 in the message, while sensors count from
        // 0 in both. The reading at p = 2, s = 1 is therefore reported as data point 3, Sensor-1.
        odd.reading = [](int p, int s) {
            return p == 2 && s == 1 ? std::nan("") : orvane::test::defaultReading(p, s);
        };
        bad = report(QStringLiteral("nan.txt"), odd);
    }
    if (!bad.isEmpty()) {
        // Other bad files go behind the valid negative report that the first training listed, so
        // the refusal must also work for a file that is not the first.
        if (problem == "empty")
            positives->addItem(bad);
        else
            negatives->addItem(bad);
    }
    if (positives->count() == 0) positives->addItem(path(QStringLiteral("train-p.txt")));

    // Leaves only messages of the second run, so the count of one below belongs to the refusal.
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
    // Where one file is at fault, the message has to give its full path. A constant sensor is a
    // property of all the reports together, so no path is required there.
    if (!bad.isEmpty() && problem != "constant") QVERIFY2(text.contains(bad), qPrintable(text));
    QCOMPARE(f.window->network(), held);
    QCOMPARE(out, QString());  // refused before any network was built
    QVERIFY(f.child<QProgressBar>("NNTrainProgressBar")->isHidden());
    QCOMPARE(f.page(), int(Train));
}

void MainFrmTrainingStepTest::addingAndDeletingTrainingFiles() {
    Fixture f;
    auto* list = f.child<QListWidget>("NNTrainPositiveFileList");
    // These paths need not exist: adding only lists the names, and the files are not read until a
    // training starts.
    f.dialogs.fileAnswers.push_back({"/a/one.txt", "/a/two.txt"});
    f.click("NNTrainAddPositiveReportsBtn");
    QCOMPARE(f.dialogs.filtersAsked.back(),
             QStringLiteral("Text report (*.txt)|*.txt|Any file (*.*)|*.*"));
    f.dialogs.fileAnswers.push_back({"/a/one.txt"});  // duplicates are kept
    f.click("NNTrainAddPositiveReportsBtn");
    // No answer is queued for this click, and the fixture treats that as a cancelled dialog. The
    // list stays at three entries.
    f.click("NNTrainAddPositiveReportsBtn");  // cancelled
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("/a/one.txt"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("/a/two.txt"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("/a/one.txt"));

    list->clearSelection();
    // The current item is cleared along with the selection, so the button has neither to go by and
    // must remove nothing.
    list->setCurrentItem(nullptr);
    f.click("NNTrainRmPositiveReportsBtn");  // nothing selected
    QCOMPARE(list->count(), 3);
    list->item(1)->setSelected(true);
    f.click("NNTrainRmPositiveReportsBtn");
    QCOMPARE(list->count(), 2);
    // Removing index 1 moves the second one.txt up from index 2. The equal entry at index 0 stays,
    // so removal goes by row and not by text.
    QCOMPARE(list->item(1)->text(), QStringLiteral("/a/one.txt"));

    f.click("NNTrainRmNegativeReportsBtn");  // empty list
    QCOMPARE(f.child<QListWidget>("NNTrainNegativeFileList")->count(), 0);
}

// Trains through the window on two Positive and two Negative reports, with the ticks given.
static void trainOnTwoOfEach(
    MainFrmTestBase& base, Fixture& f,
    const std::function<QString(const QString&, const ReportContent&)>& make) {
    ReportContent positive;
    // Higher after the BaseLine phase (its first 20 data points).
    positive.reading = [](int p, int s) {
        return orvane::test::defaultReading(p, s) * (p < 20 ? 1.0 : 1.5);
    };
    ReportContent negative;
    // Two reports in each class are the fewest that cross-validation accepts, which gives the
    // 2-fold result over 4 reports that the callers expect.
    for (int i = 0; i < 2; ++i) {
        f.dialogs.fileAnswers.push_back({make(QStringLiteral("two-p%1.txt").arg(i), positive)});
        f.click("NNTrainAddPositiveReportsBtn");
        f.dialogs.fileAnswers.push_back({make(QStringLiteral("two-n%1.txt").arg(i), negative)});
        f.click("NNTrainAddNegativeReportsBtn");
    }
    (void)base;
    // Lives until the function returns, so the epoch lines of the whole run are kept out of the
    // test log.
    orvane::test::StdoutCapture capture;
    f.select(Train);
    f.next();
}

void MainFrmTrainingStepTest::severalFilesAreDeletedAndPutBack() {
    Fixture f;
    auto* list = f.child<QListWidget>("NNTrainNegativeFileList");
    f.dialogs.fileAnswers.push_back({"/r/a.txt", "/r/b.txt", "/r/c.txt", "/r/d.txt"});
    f.click("NNTrainAddNegativeReportsBtn");
    // Reads the list anew on each call, so one lambda serves the checks after each deletion and
    // each undo.
    const auto texts = [list] {
        QStringList t;
        for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
        return t;
    };
    // Ctrl-click selects a and c; the button removes both.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    // The Ctrl modifier adds the third row to the selection. A plain click would replace the first
    // one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(2)).center());
    f.click("NNTrainRmNegativeReportsBtn");
    QCOMPARE(texts(), (QStringList{"/r/b.txt", "/r/d.txt"}));
    // Delete on the list removes d; Ctrl+Z puts back d, then a and c, each where it was.
    QApplication::setActiveWindow(f.window.get());
    // Keyboard focus needs an active window, so the test waits for that before it sends Delete and
    // Ctrl+Z.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    list->setFocus();
    list->clearSelection();
    // After the first deletion the list holds b and d, so row 1 is d.
    list->item(1)->setSelected(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::qWait(200);  // the button's animated click
    QCOMPARE(texts(), QStringList{"/r/b.txt"});
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(texts(), (QStringList{"/r/b.txt", "/r/d.txt"}));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    // One undo restores a whole deletion: a returns to row 0 and c to row 2, between b and d. Undo
    // goes backwards, the latest deletion first.
    QCOMPARE(texts(), (QStringList{"/r/a.txt", "/r/b.txt", "/r/c.txt", "/r/d.txt"}));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);  // nothing more to put back
    QCOMPARE(list->count(), 4);
}

void MainFrmTrainingStepTest::trainingShowsItsEvidence() {
    const auto make = [this](const QString& name, const ReportContent& spec) {
        return report(name, spec);
    };
    Fixture f;
    f.open(report(QStringLiteral("evidence.txt")));
    startFromRandomWeights(f);
    auto* bar = f.child<QProgressBar>("NNTrainProgressBar");
    // Checks that cross-validation is on without the test touching the box, since the lines
    // expected below depend on it.
    QVERIFY(f.child<QCheckBox>("NNTrainCrossValidateCheckBox")->isChecked());
    // The cross-validation runs on another thread: the window keeps painting its progress.
    bool sawCrossValidation = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // The bar's format text tells the two phases apart. Visibility alone would also be true
        // during the plain training.
        if (bar->isVisible() && bar->format().startsWith(QStringLiteral("Cross-validating")))
            sawCrossValidation = true;
    });
    probe.start(0);
    trainOnTwoOfEach(*this, f, make);
    probe.stop();
    QVERIFY(sawCrossValidation);
    QVERIFY(bar->isHidden());
    QVERIFY2(f.dialogs.messages.empty(), qPrintable(f.messageTexts().join('\n')));
    const QStringList lines = f.child<QLabel>("NNTrainEvidenceLbl")->text().split('\n');
    // The order is fixed: seed, training accuracy, cross-validated accuracy, confusion counts,
    // balanced accuracy. The checks below go by index.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].startsWith(QStringLiteral("Seed: ")));
    // "Seed: " has 6 characters, so mid(6) leaves the number alone. It has to match the seed on
    // the network's card, or the line would describe another start.
    QCOMPARE(lines[0].mid(6).toUInt(), f.window->networkCard()->kept_seed);
    QCOMPARE(lines[1], QStringLiteral("Training accuracy: 100.0 % (4 of 4 reports)"));
    // The number of correct reports is left open, because the start is random. Only the text
    // around it is certain.
    QVERIFY2(lines[2].startsWith(QStringLiteral("Cross-validated accuracy: ")) &&
                 lines[2].endsWith(QStringLiteral(" of 4 reports, 2-fold)")),
             qPrintable(lines[2]));
    QVERIFY(lines[3].startsWith(QStringLiteral("Confusion (true P: called P, N; true N: ")));
    QVERIFY2(lines[4].startsWith(QStringLiteral("Balanced accuracy: ")) &&
                 lines[4].contains(QStringLiteral("(Positive ")),
             qPrintable(lines[4]));

    // Changing this box also makes the next Next train again instead of moving on to the report
    // view.
    f.child<QCheckBox>("NNTrainCrossValidateCheckBox")->setChecked(false);
    {
        orvane::test::StdoutCapture capture;
        f.select(Train);
        f.next();
    }
    const QString skipped = f.child<QLabel>("NNTrainEvidenceLbl")->text();
    QVERIFY2(!skipped.contains(QStringLiteral("Cross-validated")) &&
                 skipped.contains(QStringLiteral("skipped")),
             qPrintable(skipped));
    // The card must agree with the label: a skipped cross-validation leaves no result on it that
    // could be saved with the network.
    QVERIFY(!f.window->networkCard()->cross_validation);
}

void MainFrmTrainingStepTest::aGermanTrainingShowsItsEvidenceInGerman() {
    // Set up before the window is built, so its texts are created in German, and destroyed after
    // it, because local objects go in reverse order.
    const orvane::test::Language german(QLocale(QStringLiteral("de_DE")));
    // Without an installed translation the window would stay in English and the comparisons below
    // would fail for a misleading reason.
    QVERIFY(!german.installed().isEmpty());
    Fixture f;
    f.open(report(QStringLiteral("german.txt")));
    startFromRandomWeights(f);
    trainOnTwoOfEach(*this, f, [this](const QString& name, const ReportContent& spec) {
        return report(name, spec);
    });
    QVERIFY2(f.dialogs.messages.empty(), qPrintable(f.messageTexts().join('\n')));
    const QStringList lines = f.child<QLabel>("NNTrainEvidenceLbl")->text().split('\n');
    QCOMPARE(lines.size(), 5);
    // The percentages with the window's decimal comma, as its other numbers.
    QCOMPARE(lines[1], QStringLiteral("Trainingsgenauigkeit: 100,0 % (4 von 4 Berichten)"));
    QVERIFY2(lines[2].startsWith(QStringLiteral("Kreuzvalidierte Genauigkeit: ")) &&
                 lines[2].endsWith(QStringLiteral(" von 4 Berichten, 2-fach)")),
             qPrintable(lines[2]));
    QVERIFY2(lines[3].startsWith(QStringLiteral("Verwechslungen (wahr P: erkannt als P, N; ")),
             qPrintable(lines[3]));
    QVERIFY2(lines[4].startsWith(QStringLiteral("Balancierte Genauigkeit: ")) &&
                 lines[4].contains(QStringLiteral("(positiv ")),
             qPrintable(lines[4]));
    // The longer German lines still let the window shrink to a 1600 x 1000 screen at scale 2.
    const QSize minimum = f.window->minimumSizeHint().expandedTo(f.window->minimumSize());
    // At scale 2 a screen of 1600 x 1000 offers 800 x 500 logical pixels. The limit of 440 keeps
    // 60 of the height free.
    QVERIFY2(minimum.width() <= 800 && minimum.height() <= 440,
             qPrintable(QStringLiteral("%1 x %2").arg(minimum.width()).arg(minimum.height())));

    // A refusal of the core, in German too.
    const QString same = report(QStringLiteral("german-same.txt"));
    ReportContent other;
    // Only the name differs, so the two files are not the same report while their readings are
    // equal and give the network nothing to learn from.
    other.name = "Other run";
    f.train(same, report(QStringLiteral("german-other.txt"), other));
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(f.dialogs.messages[0].text.contains(QStringLiteral("deshalb wurde es nicht behalten")),
             qPrintable(f.dialogs.messages[0].text));
}

void MainFrmTrainingStepTest::reportsItCannotTellApartAreRefused() {
    Fixture f;
    const QString same = report(QStringLiteral("same.txt"));
    f.open(same);
    // The same path in both lists would label one report as both classes. This is refused with its
    // own message, which names the file.
    f.train(same, same);
    // Reports that do not differ at all, in other files: no start tells them apart.
    ReportContent other;
    other.name = "Other run";
    f.train(same, report(QStringLiteral("other.txt"), other));
    // One message for each attempt, in order: index 0 belongs to the report in both lists, index 1
    // to the equal reports.
    QCOMPARE(f.dialogs.messages.size(), std::size_t{2});
    for (const auto& m : f.dialogs.messages) QCOMPARE(m.caption, QStringLiteral("Error"));
    QVERIFY2(f.dialogs.messages[0].text.contains(QStringLiteral("is in both the Positive and the "
                                                                "Negative list")) &&
                 f.dialogs.messages[0].text.contains(same),
             qPrintable(f.dialogs.messages[0].text));
    QVERIFY2(f.dialogs.messages[1].text.contains(QStringLiteral("so it was not kept")),
             qPrintable(f.dialogs.messages[1].text));
    // Nothing is kept, nothing can be saved.
    QVERIFY(f.window->network() == nullptr);
    QVERIFY(!f.child<QWidget>("NNTrainSaveDatasetBtn")->isEnabled());
}

void MainFrmTrainingStepTest::aNetworkWithNonFiniteWeightsIsNotKept() {
    Fixture f;
    f.open(report(QStringLiteral("diverge.txt")));
    startFromRandomWeights(f);
    {
        orvane::test::StdoutCapture capture;
        train(f);
    }
    const orvane::NeuralNetwork* held = f.window->network();
    // 1e308 is still a finite double, so the box accepts it. The weight updates then pass the
    // largest double, about 1.8e308, and the refusal comes from the trained weights and not from
    // the number.
    f.child<QLineEdit>("NNTrainLearningRateBox")->setText(QStringLiteral("1e308"));
    {
        orvane::test::StdoutCapture capture;
        f.select(Train);
        f.next();
    }
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs.messages.front().caption, QStringLiteral("Error"));
    QVERIFY2(f.dialogs.messages.front().text.contains(QStringLiteral("not finite")),
             qPrintable(f.dialogs.messages.front().text));
    // The network with the overflowing weights is dropped and the earlier one stays in use.
    QCOMPARE(f.window->network(), held);
    QCOMPARE(f.page(), int(Train));
}

void MainFrmTrainingStepTest::networkSensorsAreTickedOnEveryReportOpened() {
    const QList<int> six = {0, 1, 2, 3, 4, 5};
    // Returns the ticked rows in ascending order, so the result can be compared directly with the
    // list that was set.
    const auto ticked = [](const Fixture& f) {
        QList<int> on;
        auto* list = f.child<QListWidget>("SensorSelectListBox");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) on << i;
        return on;
    };
    Fixture f;
    f.open(report(QStringLiteral("ticks.txt")));
    f.setTicks(six);
    // Raw readings, as every network without a card was trained: the card-less load below reads
    // the file that way.
    f.child<QComboBox>("NNTrainInputsBox")->setCurrentIndex(1);
    {
        orvane::test::StdoutCapture capture;
        train(f);
    }
    // The card records which sensors were ticked, by index. Both the ticks on later reports and
    // those after loading the saved file rest on this.
    QCOMPARE(f.window->networkCard()->sensors, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    f.child<QCheckBox>("reportNormalizeCheckBox")->setChecked(true);

    // Another report: the network's sensors are ticked again, the note says why, and the
    // normalised table fits without a message.
    f.open(report(QStringLiteral("ticks-other.txt")));
    QCOMPARE(ticked(f), six);
    auto* note = f.child<QLabel>("SensorSelectNoteLbl");
    QVERIFY(note->isVisible());
    QCOMPARE(
        note->text(),
        QStringLiteral("Sensors 0, 1, 2, 3, 4, 5 are ticked: the network was trained with them."));
    QVERIFY2(f.dialogs.messages.empty(), qPrintable(f.messageTexts().join('\n')));
    // Eight columns: the six ticked sensors and two others. The two unticked sensors have no
    // column.
    QCOMPARE(f.window->sensorValues().columnNames().size(), std::size_t{1 + 6 + 1});

    // Saved with its card, loaded in another window on a report with every sensor ticked.
    const QString saved = path(QStringLiteral("ticks.nn"));
    f.dialogs.saveAnswers.push_back(saved);
    f.click("NNTrainSaveDatasetBtn");
    // The card lies beside the weights file, with .json added to the full name: ticks.nn gets
    // ticks.nn.json.
    QVERIFY(QFile::exists(saved + QStringLiteral(".json")));
    Fixture g;
    g.open(path(QStringLiteral("ticks-other.txt")));
    // A window without a network ticks all eight sensors, so the six found after loading can only
    // come from the card.
    QCOMPARE(ticked(g).size(), 8);
    QVERIFY(g.child<QLabel>("SensorSelectNoteLbl")->isHidden());
    g.loadNetwork(saved);
    QVERIFY2(g.dialogs.messages.empty(), qPrintable(g.messageTexts().join('\n')));
    QCOMPARE(ticked(g), six);
    QCOMPARE(g.page(), int(NetworkResults));
    QVERIFY(g.child<QLabel>("NNResultPScoreLbl")->text().startsWith(QStringLiteral("P score: ")));
    QVERIFY(g.child<QLabel>("NNTrainEvidenceLbl")
                ->text()
                .contains(QStringLiteral("Training accuracy")));

    // Without its card: the network is loaded as before, with one warning, and the ticks stay.
    QFile::remove(saved + QStringLiteral(".json"));
    Fixture h;
    h.open(path(QStringLiteral("ticks-other.txt")));
    // Without a card the window cannot restore the ticks, so they are set by hand to fit the shape
    // of the weights before loading.
    h.setTicks(six);
    h.loadNetwork(saved);
    QVERIFY(h.onlyUncheckedSensorsWarning());
    QCOMPARE(ticked(h), six);
    QVERIFY(h.child<QLabel>("SensorSelectNoteLbl")->isHidden());
}

// Weights files

void MainFrmTrainingStepTest::openDatasetWithoutReportSaysWhatToOpen() {
    Fixture f;
    f.click("NNTrainOpenDatasetBtn");
    // No filter was recorded, so the refusal came before a file dialog was opened.
    QVERIFY(f.dialogs.filtersAsked.empty());
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(f.dialogs.messages.front().text.contains(QStringLiteral("Open a report first")),
             qPrintable(f.dialogs.messages.front().text));
    QVERIFY(f.window->network() == nullptr);
    QCOMPARE(f.page(), int(Train));
}

void MainFrmTrainingStepTest::openDatasetCancelledKeepsWhatWasHeld() {
    Fixture f;
    f.open(report(QStringLiteral("cancel.txt")));
    f.setTicks({0, 2, 4});
    // No answer is queued, so the dialog counts as cancelled. The filter checked next shows that
    // it was opened all the same.
    f.click("NNTrainOpenDatasetBtn");
    QCOMPARE(f.dialogs.filtersAsked.back(), QStringLiteral("NN dataset (*.nn)|*.nn"));
    // No network with random weights is left behind to classify as NaN.
    QVERIFY(f.window->network() == nullptr);
    QCOMPARE(f.page(), int(Train));

    // A trained network stays, with its lines and links.
    f.setTicks({0, 1, 2, 3, 4, 5, 6, 7});
    {
        orvane::test::StdoutCapture capture;
        train(f);
    }
    const orvane::NeuralNetwork* held = f.window->network();
    const QString evidence = f.child<QLabel>("NNTrainEvidenceLbl")->text();
    f.click("NNTrainOpenDatasetBtn");
    QCOMPARE(f.window->network(), held);
    QCOMPARE(f.child<QLabel>("NNTrainEvidenceLbl")->text(), evidence);
    QVERIFY(f.child<LinkLabel>("NNTrainSaveDatasetBtn")->isEnabled());
    QVERIFY(f.dialogs.messages.empty());
}

void MainFrmTrainingStepTest::openDatasetOfAnotherShapeLoadsNothing() {
    Fixture f;
    f.open(report(QStringLiteral("shape.txt")));
    {
        orvane::test::StdoutCapture capture;
        train(f);  // a network of 8 sensors and the humidity x 30 is held
    }
    const orvane::NeuralNetwork* held = f.window->network();
    // A copy of the values, not a reference. A load that wrote into the held network before
    // refusing would keep the address but change these numbers.
    const std::vector<double> before = held->output_neuron.weights;
    f.dialogs.messages.clear();
    f.loadNetwork(writeWeights(path(QStringLiteral("other.nn")), 2, 3, 0.0, 1.0));
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const QString text = f.dialogs.messages.front().text;
    // The message has to give both sides, the 2 sensors of the file and the 9 inputs of the
    // current selection, which are 8 sensors and the humidity.
    QVERIFY2(
        text.contains(QStringLiteral("2 sensors")) && text.contains(QStringLiteral("9 sensors")),
        qPrintable(text));
    QCOMPARE(f.window->network(), held);
    QCOMPARE(f.window->network()->output_neuron.weights, before);
    QCOMPARE(f.page(), int(Train));
    // The label still shows its first caption, "P-Score:". A classification would have replaced it
    // with text that starts with "P score: ".
    QCOMPARE(f.child<QLabel>("NNResultPScoreLbl")->text(), QStringLiteral("P-Score:"));
}

void MainFrmTrainingStepTest::weightsFilesThatCannotBeOpened() {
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

    // Loading a file that is not there: the box, and the network held before stays.
    f.dialogs.messages.clear();
    const orvane::NeuralNetwork* held = f.window->network();
    const QString missing = path(QStringLiteral("missing.nn"));
    f.loadNetwork(missing);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(f.dialogs.messages.front().text.contains(missing),
             qPrintable(f.dialogs.messages.front().text));
    QCOMPARE(f.window->network(), held);
    QCOMPARE(f.page(), int(Train));
}

void MainFrmTrainingStepTest::savedDatasetLoadsBack() {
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
    // Reads the sizes straight from the file, without a window, so a wrong shape is found here and
    // not hidden by a loader that makes the same mistake.
    const orvane::WeightsShapeResult shape = orvane::read_weights_shape(saved.toStdString());
    QVERIFY(shape.shape.has_value());
    QCOMPARE(shape.shape->num_sensors, std::size_t{9});  // 8 sensors and the humidity
    QCOMPARE(shape.shape->num_measurements, std::size_t{30});

    // A second window loads it and classifies the same report.
    f.select(NetworkResults);
    // On this page Next classifies the open report, and the label then holds the score to compare
    // with.
    f.next();
    const QString score = f.child<QLabel>("NNResultPScoreLbl")->text();
    Fixture g;
    g.open(path(QStringLiteral("roundtrip.txt")));
    g.loadNetwork(saved);
    QVERIFY(g.dialogs.messages.empty());
    QCOMPARE(g.page(), int(NetworkResults));
    const double p1 = score.mid(9).replace(',', '.').toDouble();
    const double p2 =
        g.child<QLabel>("NNResultPScoreLbl")->text().mid(9).replace(',', '.').toDouble();
    // The scores are compared with a tolerance because they pass through the weights file and the
    // label's decimal text.
    QVERIFY2(std::abs(p1 - p2) < 1e-3, qPrintable(QStringLiteral("%1 %2").arg(p1).arg(p2)));

    // A card that leaves the data points and hidden neurons out (0): the network is sized from
    // the weights file itself, never from the card's numbers, and loads the same.
    const std::string cardPath = saved.toStdString() + ".json";
    std::string card = orvane::test::readFile(cardPath);
    for (const char* key : {"\"data_points\":", "\"hidden_neurons\":"}) {
        const std::size_t at = card.find(key);
        QVERIFY(at != std::string::npos);
        // Finds the first digit after the key and replaces the whole run of digits with one 0, so
        // "data_points": 30 becomes "data_points": 0. The rest of the card stays as it was.
        const std::size_t digits = card.find_first_of("0123456789", at);
        card.replace(digits, card.find_first_not_of("0123456789", digits) - digits, "0");
    }
    orvane::test::writeFile(cardPath, card);
    Fixture h;
    h.open(path(QStringLiteral("roundtrip.txt")));
    h.loadNetwork(saved);
    QVERIFY2(h.dialogs.messages.empty(), qPrintable(h.messageTexts().join('\n')));
    // The changed card must still be accepted. Otherwise the right size could simply come from a
    // load without a card.
    QVERIFY(h.window->networkCard() != nullptr);
    QCOMPARE(h.window->network()->num_measurements(), std::size_t{30});
    // The second window loaded the same weights with the unchanged card, so equal sizes show that
    // the zeros in the card had no effect.
    QCOMPARE(h.window->network()->hidden_layer_size(), g.window->network()->hidden_layer_size());
}

int main(int argc, char** argv) {
    // The application object has to exist before a test creates a widget, and it has to outlive
    // them all.
    orvane::ui::Application app(argc, argv);
    MainFrmTrainingStepTest test;
    // Runs the slots in the order of their declaration and returns the number of failures, so the
    // process ends with 0 only if none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrmTrainingStepTest.moc"
