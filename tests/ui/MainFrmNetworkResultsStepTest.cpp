// Main window tests: classifying the opened report with the held network.

#include <QLineEdit>
#include <QTest>

#include "MainFrmFixture.h"
#include "TestSupport.h"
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

class MainFrmNetworkResultsStepTest : public MainFrmTestBase {
    Q_OBJECT

  private slots:
    void initTestCase() { prepare(); }

    void verdictAgainstTheThreshold_data();
    void verdictAgainstTheThreshold();
    void notANumberScoreCannotBeClassified();
    void selectionThatDoesNotFitTheNetwork();
};

void MainFrmNetworkResultsStepTest::verdictAgainstTheThreshold_data() {
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("P equal to the threshold") << "0,5"
                                              << "This report is Positive" << QColor(0, 128, 0);
    QTest::newRow("P below the threshold") << "0,6"
                                           << "This report is Negative" << QColor(255, 0, 0);
    QTest::newRow("P above the threshold") << "0,25"
                                           << "This report is Positive" << QColor(0, 128, 0);
    QTest::newRow("point under a decimal comma reads as 5")
        << "0.5"
        << "This report is Negative" << QColor(255, 0, 0);
    QTest::newRow("not a number") << "abc"
                                  << "Wrong threshold" << QColor(255, 0, 0);
}

void MainFrmNetworkResultsStepTest::verdictAgainstTheThreshold() {
    QFETCH(QString, threshold);
    QFETCH(QString, verdict);
    QFETCH(QColor, colour);
    Fixture f;
    f.open(report(QStringLiteral("verdict.txt")));
    f.loadNetwork(writeWeights(path(QStringLiteral("half.nn")), 8, 30, 0.0, 1.0));
    QCOMPARE(f.page(), int(NetworkResults));
    f.child<QLineEdit>("NNReportThresholdBox")->setText(threshold);
    for (int press = 0; press < 2; ++press) {  // the same answer on every press
        f.next();
        QCOMPARE(f.child<QLabel>("NNResultPScoreLbl")->text(), QStringLiteral("P score: 0,5"));
        QCOMPARE(f.child<QLabel>("NNResultNScoreLbl")->text(), QStringLiteral("N score: 0,5"));
        QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(), verdict);
        QCOMPARE(textColour(f.child<QLabel>("NNResultTotalScoreLbl")), colour);
    }
    QCOMPARE(textColour(f.child<QLabel>("NNResultPScoreLbl")), QColor(0, 192, 0));
    QVERIFY(f.onlyUncheckedSensorsWarning());
}

void MainFrmNetworkResultsStepTest::notANumberScoreCannotBeClassified() {
    Fixture f;
    ReportContent flat;
    flat.sensors = 1;
    flat.reading = [](int, int) { return 1.0; };
    f.open(report(QStringLiteral("flat.txt"), flat));
    // Mean 1 and deviation 0: every normalised reading is 0/0.
    f.loadNetwork(writeWeights(path(QStringLiteral("nan.nn")), 1, 30, 1.0, 0.0));
    QVERIFY(f.onlyUncheckedSensorsWarning());
    QCOMPARE(f.child<QLabel>("NNResultPScoreLbl")->text(), QStringLiteral("P score: NaN"));
    QCOMPARE(f.child<QLabel>("NNResultNScoreLbl")->text(), QStringLiteral("N score: NaN"));
    const QString verdict = f.child<QLabel>("NNResultTotalScoreLbl")->text();
    QVERIFY2(verdict.contains(QStringLiteral("cannot be classified")), qPrintable(verdict));
    QVERIFY(!verdict.contains(QStringLiteral("Negative")));
}

void MainFrmNetworkResultsStepTest::selectionThatDoesNotFitTheNetwork() {
    Fixture f;
    f.open(report(QStringLiteral("fit.txt")));
    f.loadNetwork(writeWeights(path(QStringLiteral("fit.nn")), 8, 30, 0.0, 1.0));
    const QString shown = f.child<QLabel>("NNResultTotalScoreLbl")->text();
    f.setTicks({0, 1, 2, 3, 4, 5, 6});
    f.dialogs.messages.clear();
    f.select(NetworkResults);
    f.next();
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const QString text = f.dialogs.messages.front().text;
    QVERIFY2(text.contains(QStringLiteral("8 selected sensors")) &&
                 text.contains(QStringLiteral("7 selected sensors")),
             qPrintable(text));
    QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(), shown);

    // A report of another length does not fit either.
    f.setTicks({0, 1, 2, 3, 4, 5, 6, 7});
    ReportContent longer;
    longer.points = 31;
    f.open(report(QStringLiteral("fit-longer.txt"), longer));
    f.dialogs.messages.clear();
    f.select(NetworkResults);
    f.next();
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QVERIFY(f.dialogs.messages.front().text.contains(QStringLiteral("31 data points")));
}

int main(int argc, char** argv) {
    orvane::ui::Application app(argc, argv);
    MainFrmNetworkResultsStepTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrmNetworkResultsStepTest.moc"
