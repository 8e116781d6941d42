// Main window tests: training a network and loading and saving weights files.

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "MainFrmFixture.h"
#include "TestSupport.h"
#include "nn/WeightsFile.h"
#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"

using orvane::RegionalFormat;
using orvane::test::numberCell;
using orvane::test::ReportContent;
using orvane::test::writeReport;
using orvane::ui::LinkLabel;
using orvane::ui::MainFrm;
using orvane::ui::ScriptedDialogs;
using namespace orvane::test::mainfrm;

class MainFrmTrainingStepTest : public MainFrmTestBase {
    Q_OBJECT

  private slots:
    void initTestCase() { prepare(); }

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
};

// Training

void MainFrmTrainingStepTest::trainingWithOnePositiveAndOneNegativeFile() {
    Fixture f;
    f.open(report(QStringLiteral("classify.txt")));
    auto* bar = f.child<QProgressBar>("NNTrainProgressBar");
    // The window keeps painting while it trains: a timer sees the bar lying across both lists.
    QTimer probe;
    QRect barWhileTraining;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (bar->isVisible()) barWhileTraining = bar->geometry();
    });
    probe.start(0);
    QString out;
    {
        orvane::test::StdoutCapture capture;
        train(f);
        out = capture.text();
    }
    probe.stop();
    QVERIFY(barWhileTraining.isValid());
    QVERIFY(barWhileTraining.width() > f.child<QListWidget>("NNTrainPositiveFileList")->width());
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(f.window->network() != nullptr);
    QCOMPARE(f.window->network()->num_sensors(), std::size_t{8});
    QCOMPARE(f.window->network()->num_measurements(), std::size_t{30});
    QCOMPARE(bar->maximum(), 102);
    QCOMPARE(bar->value(), 102);
    QVERIFY(bar->isHidden());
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
        f.next();
    }
    QVERIFY(f.window->network() != nullptr);
    QVERIFY(f.window->network() != first);
}

void MainFrmTrainingStepTest::unparsableLearningRateStaysOnThePage() {
    Fixture f;
    f.open(report(QStringLiteral("rate.txt")));
    f.child<QLineEdit>("NNTrainLearningRateBox")->setText(QStringLiteral("fast"));
    {
        orvane::test::StdoutCapture capture;
        train(f);
        QCOMPARE(capture.text(), QString());
    }
    QCOMPARE(f.messageTexts(), QStringList{"Learning rate value couldn't be parsed"});
    QCOMPARE(f.page(), int(Train));
    QVERIFY(f.window->network() == nullptr);
    QCOMPARE(f.child<QListWidget>("NNTrainPositiveFileList")->count(), 1);
    QCOMPARE(f.child<QListWidget>("NNTrainNegativeFileList")->count(), 1);
    QVERIFY(f.child<QProgressBar>("NNTrainProgressBar")->isHidden());
    QCOMPARE(f.child<QProgressBar>("NNTrainProgressBar")->value(), -1);
}

void MainFrmTrainingStepTest::emptyListSkipsTraining_data() {
    QTest::addColumn<bool>("positive");
    QTest::addColumn<bool>("negative");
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
        f.dialogs.fileAnswers.push_back({p});
        f.click("NNTrainAddPositiveReportsBtn");
    }
    if (negative) {
        f.dialogs.fileAnswers.push_back({p});
        f.click("NNTrainAddNegativeReportsBtn");
    }
    f.child<QLineEdit>("NNTrainLearningRateBox")->setText(QStringLiteral("not read"));
    f.select(Train);
    f.next();
    QCOMPARE(f.page(), int(View));
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(f.window->network() == nullptr);
}

void MainFrmTrainingStepTest::trainingRefusalsKeepTheHeldNetwork_data() {
    QTest::addColumn<QString>("problem");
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
    const orvane::NeuralNetwork* held = f.window->network();
    QVERIFY(held != nullptr);
    auto* positives = f.child<QListWidget>("NNTrainPositiveFileList");
    auto* negatives = f.child<QListWidget>("NNTrainNegativeFileList");

    QString bad;
    if (problem == "missing") {
        bad = path(QStringLiteral("missing.txt"));
    } else if (problem == "unparsable") {
        bad = path(QStringLiteral("unparsable.txt"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Data Points\tS1\n1\tabc\n");
    } else if (problem == "points") {
        ReportContent shorter;
        shorter.points = 12;
        bad = report(QStringLiteral("short.txt"), shorter);
    } else if (problem == "empty") {
        ReportContent empty;
        empty.points = 0;
        bad = report(QStringLiteral("empty-first.txt"), empty);
        positives->clear();
    } else if (problem == "constant") {
        ReportContent flat;
        flat.reading = [](int p, int s) {
            return s == 3 ? 0.25 : orvane::test::defaultReading(p, s);
        };
        positives->clear();
        negatives->clear();
        positives->addItem(report(QStringLiteral("flat-p.txt"), flat));
        bad = report(QStringLiteral("flat-n.txt"), flat);
    } else if (problem == "no sensor") {
        f.setTicks({});
    }
    if (!bad.isEmpty()) {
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
    if (!bad.isEmpty() && problem != "constant") QVERIFY2(text.contains(bad), qPrintable(text));
    QCOMPARE(f.window->network(), held);
    QCOMPARE(out, QString());  // refused before any network was built
    QVERIFY(f.child<QProgressBar>("NNTrainProgressBar")->isHidden());
    QCOMPARE(f.page(), int(Train));
}

void MainFrmTrainingStepTest::addingAndDeletingTrainingFiles() {
    Fixture f;
    auto* list = f.child<QListWidget>("NNTrainPositiveFileList");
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
    list->setCurrentItem(nullptr);
    f.click("NNTrainRmPositiveReportsBtn");  // nothing selected
    QCOMPARE(list->count(), 3);
    list->item(1)->setSelected(true);
    f.click("NNTrainRmPositiveReportsBtn");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("/a/one.txt"));

    f.click("NNTrainRmNegativeReportsBtn");  // empty list
    QCOMPARE(f.child<QListWidget>("NNTrainNegativeFileList")->count(), 0);
}

// Weights files

void MainFrmTrainingStepTest::openDatasetWithoutReportDoesNothing() {
    Fixture f;
    f.click("NNTrainOpenDatasetBtn");
    QVERIFY(f.dialogs.filtersAsked.empty());
    QVERIFY(f.window->network() == nullptr);
    QCOMPARE(f.page(), int(Train));
}

void MainFrmTrainingStepTest::openDatasetCancelledStillHoldsANetwork() {
    Fixture f;
    f.open(report(QStringLiteral("cancel.txt")));
    f.setTicks({0, 2, 4});
    f.click("NNTrainOpenDatasetBtn");
    QCOMPARE(f.dialogs.filtersAsked.back(), QStringLiteral("NN dataset (*.nn)|*.nn"));
    QVERIFY(f.window->network() != nullptr);
    QCOMPARE(f.window->network()->num_sensors(), std::size_t{3});
    QCOMPARE(f.window->network()->num_measurements(), std::size_t{30});
    QCOMPARE(f.page(), int(Train));
    // Loading enables neither saving nor normalising.
    QVERIFY(!f.child<LinkLabel>("NNTrainSaveDatasetBtn")->isEnabled());
    QVERIFY(!f.child<QCheckBox>("reportNormalizeCheckBox")->isEnabled());
}

void MainFrmTrainingStepTest::openDatasetOfAnotherShapeLoadsNothing() {
    Fixture f;
    f.open(report(QStringLiteral("shape.txt")));
    f.click("NNTrainOpenDatasetBtn");  // cancelled: a network of 8 x 30 is held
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

    // Loading a file that is not there: the box, and the prediction all the same.
    f.dialogs.messages.clear();
    const QString missing = path(QStringLiteral("missing.nn"));
    f.loadNetwork(missing);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(f.dialogs.messages.front().text.contains(missing),
             qPrintable(f.dialogs.messages.front().text));
    QCOMPARE(f.page(), int(NetworkResults));
    QVERIFY(f.child<QLabel>("NNResultPScoreLbl")->text().startsWith(QStringLiteral("P score: ")));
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
    const orvane::WeightsShapeResult shape = orvane::read_weights_shape(saved.toStdString());
    QVERIFY(shape.shape.has_value());
    QCOMPARE(shape.shape->num_sensors, std::size_t{8});
    QCOMPARE(shape.shape->num_measurements, std::size_t{30});

    // A second window loads it and classifies the same report.
    f.select(NetworkResults);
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
    QVERIFY2(std::abs(p1 - p2) < 1e-3, qPrintable(QStringLiteral("%1 %2").arg(p1).arg(p2)));
}

int main(int argc, char** argv) {
    orvane::ui::Application app(argc, argv);
    MainFrmTrainingStepTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrmTrainingStepTest.moc"
