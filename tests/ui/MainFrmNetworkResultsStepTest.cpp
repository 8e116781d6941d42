// Main window tests: classifying the opened report with the held network.

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <clocale>
#include <string>

#include "MainFrmFixture.h"
#include "TestSupport.h"
#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/RegionalSettings.h"

using namespace orvane::test::mainfrm;

// Checks how the opened report is classified: the scores, the verdict against a threshold, the
// refusals and the PDF. Most tests open a report, load a network file written with fixed weights,
// whose P and N scores both come out at 0.5, and press next on the results page; one trains a
// network instead, to learn which sensors it remembers. Outcomes are read from the result labels
// and from the messages the fixture records. Loading a network leaves a warning there, so tests
// that count messages clear them or note the count first.
class MainFrmNetworkResultsStepTest : public MainFrmTestBase {
    Q_OBJECT

  private slots:
    void initTestCase() { prepare(); }

    void verdictAgainstTheThreshold_data();
    void verdictAgainstTheThreshold();
    void typedThresholdUnderTheLocale_data();
    void typedThresholdUnderTheLocale();
    void notANumberScoreCannotBeClassified();
    void selectionThatDoesNotFitTheNetwork();
    void ticksOtherThanTheCardsAreRefused();
    void theVerdictAsOnePagePdf();
};

void MainFrmNetworkResultsStepTest::verdictAgainstTheThreshold_data() {
    // The P score stays at 0.5 in all rows, so the threshold alone decides. Equality counts as
    // Positive: 0.5 against 0,5 passes, against 0,6 it doesn't. A refusal shares the red of a
    // Negative verdict, so text and colour are both compared.
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("P equal to the threshold") << "0,5"
                                              << "This report is Positive" << QColor(0, 128, 0);
    QTest::newRow("P below the threshold") << "0,6"
                                           << "This report is Negative" << QColor(255, 0, 0);
    QTest::newRow("P above the threshold") << "0,25"
                                           << "This report is Positive" << QColor(0, 128, 0);
    QTest::newRow("point under a decimal comma is refused")
        << "0.5" << refusedNumber("Wrong threshold") << QColor(255, 0, 0);
    QTest::newRow("not a number") << "abc" << refusedNumber("Wrong threshold") << QColor(255, 0, 0);
}

void MainFrmNetworkResultsStepTest::verdictAgainstTheThreshold() {
    QFETCH(QString, threshold);
    QFETCH(QString, verdict);
    QFETCH(QColor, colour);
    Fixture f;
    f.open(report(QStringLiteral("verdict.txt")));
    // Written for 8 sensors of 30 points, with mean 0 and deviation 1, which leave readings
    // unchanged by the normalisation.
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
    // The score label has a lighter green than the verdict's (0, 128, 0), and keeps it when the
    // verdict is Negative or the threshold is refused.
    QCOMPARE(textColour(f.child<QLabel>("NNResultPScoreLbl")), QColor(0, 192, 0));
    // Holds for the refused rows too: a wrong threshold is reported in the verdict label and adds
    // no message box.
    QVERIFY(f.onlyUncheckedSensorsWarning());
}

// The same P score 0.5 against thresholds typed as a user of each locale might type them: a point
// under a decimal comma (or a comma under a decimal point) that does not group whole thousands is
// refused with the separator to use, never read as another number.
void MainFrmNetworkResultsStepTest::typedThresholdUnderTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict");  // empty: refused
    const QString positive = QStringLiteral("This report is Positive");
    const QString negative = QStringLiteral("This report is Negative");
    QTest::newRow("de_DE 0,3") << "de_DE"
                               << "0,3" << positive;
    QTest::newRow("de_DE 0,6") << "de_DE"
                               << "0,6" << negative;
    QTest::newRow("de_DE 0.3") << "de_DE"
                               << "0.3" << QString();
    // Three digits follow the point, as in a thousands group, but with only a 0 in front there is
    // no whole thousand, so this is refused like 0.3.
    QTest::newRow("de_DE 0.002") << "de_DE"
                                 << "0.002" << QString();
    QTest::newRow("de_DE 0.5") << "de_DE"
                               << "0.5" << QString();
    // Here the point does group: the threshold is 1000, and 0.5 lies below it.
    QTest::newRow("de_DE 1.000 is a thousand") << "de_DE"
                                               << "1.000" << negative;
    QTest::newRow("de_DE 1.000,5") << "de_DE"
                                   << "1.000,5" << negative;
    QTest::newRow("C 0.3") << "C"
                           << "0.3" << positive;
    QTest::newRow("C 0.5") << "C"
                           << "0.5" << positive;
    QTest::newRow("C 0.6") << "C"
                           << "0.6" << negative;
    // The mirror case: under a decimal point the comma is the separator that doesn't fit.
    QTest::newRow("C 0,3") << "C"
                           << "0,3" << QString();
    QTest::newRow("C 0,5") << "C"
                           << "0,5" << QString();
    QTest::newRow("C 1,000 is a thousand") << "C"
                                           << "1,000" << negative;
}

void MainFrmNetworkResultsStepTest::typedThresholdUnderTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, verdict);
    // The process runs under the locale too, so that nothing reads it behind the window's back.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const QByteArray processLocale = locale == "C" ? QByteArray("C") : QByteArray("de_DE.UTF-8");
    // A failed setlocale changes nothing, so skipping before the guard exists leaves no locale to
    // put back.
    if (std::setlocale(LC_ALL, processLocale.constData()) == nullptr) {
        QSKIP("the de_DE.UTF-8 locale is not installed");
    }
    // A failing QCOMPARE or QVERIFY returns from the function at once. The destructor runs on that
    // path as well, so the tests that follow don't inherit de_DE.
    struct Restore {
        std::string locale;
        ~Restore() { std::setlocale(LC_ALL, locale.c_str()); }
    } restore{saved};

    const RegionalFormat regional = orvane::ui::regionalFormatFromLocale(QLocale(locale));
    // The window gets its number format from the row's locale; without the argument it would use
    // the fixture's default, which has a decimal comma.
    Fixture f(regional);
    f.open(report(QStringLiteral("typed.txt")));
    f.loadNetwork(writeWeights(path(QStringLiteral("typed.nn")), 8, 30, 0.0, 1.0));
    auto* box = f.child<QLineEdit>("NNReportThresholdBox");
    box->setText(typed);
    f.next();
    const QString shown = f.child<QLabel>("NNResultTotalScoreLbl")->text();
    // A refusal must name the separator that the locale expects, and the focus goes to the
    // threshold box so that the number can be retyped.
    if (verdict.isEmpty()) {
        QCOMPARE(shown, refusedNumber(QStringLiteral("Wrong threshold"), regional));
        QVERIFY(
            shown.contains(locale == "C" ? QStringLiteral("a point") : QStringLiteral("a comma")));
        QCOMPARE(f.window->focusWidget(), box);
    } else {
        QCOMPARE(shown, verdict);
    }
}

void MainFrmNetworkResultsStepTest::notANumberScoreCannotBeClassified() {
    Fixture f;
    ReportContent flat;
    // One sensor, to match the network written for one sensor below.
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
    // A comparison with NaN is false, so a bare "P at least the threshold" would fall through to
    // Negative. The verdict has to be a separate text.
    QVERIFY(!verdict.contains(QStringLiteral("Negative")));
}

void MainFrmNetworkResultsStepTest::selectionThatDoesNotFitTheNetwork() {
    Fixture f;
    f.open(report(QStringLiteral("fit.txt")));
    f.loadNetwork(writeWeights(path(QStringLiteral("fit.nn")), 8, 30, 0.0, 1.0));
    // Loading alone has already classified the report, as no next() comes before this. The text is
    // kept to prove later that there was a verdict to clear.
    const QString shown = f.child<QLabel>("NNResultTotalScoreLbl")->text();
    // Seven of the eight sensors the network expects; the message must give both numbers.
    f.setTicks({0, 1, 2, 3, 4, 5, 6});
    f.dialogs.messages.clear();
    f.select(NetworkResults);
    f.next();
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const QString text = f.dialogs.messages.front().text;
    QVERIFY2(text.contains(QStringLiteral("8 selected sensors")) &&
                 text.contains(QStringLiteral("7 selected sensors")),
             qPrintable(text));
    // No verdict from before stays beside the message.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(), QString());
    // The label goes back to its bare caption; a score would read "P score: ..." instead.
    QCOMPARE(f.child<QLabel>("NNResultPScoreLbl")->text(), QStringLiteral("P-Score:"));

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

void MainFrmNetworkResultsStepTest::ticksOtherThanTheCardsAreRefused() {
    Fixture f;
    f.open(report(QStringLiteral("ticks.txt")));
    // Ticked before training, because the network remembers the sensors that were selected when it
    // was trained.
    f.setTicks({0, 3, 6});
    {
        // The inner block limits the capture of standard output to the training.
        orvane::test::StdoutCapture capture;
        train(f);
    }
    auto* note = f.child<QLabel>("SensorSelectNoteLbl");
    QCOMPARE(note->text(),
             QStringLiteral("Sensors 0, 3, 6 are ticked: the network was trained with them."));
    // The line follows every tick.
    f.setTicks({1, 2, 4});
    QCOMPARE(note->text(), QStringLiteral("The network was trained with sensors 0, 3, 6, but "
                                          "sensors 1, 2, 4 are ticked: tick its sensors again to "
                                          "classify with it."));
    f.setTicks({});
    QVERIFY2(note->text().contains(QStringLiteral("no sensor is ticked")),
             qPrintable(note->text()));

    // Classifying is refused, naming both selections (and the file once it is saved), until the
    // card's sensors are ticked again.
    const QString saved = path(QStringLiteral("ticks.nn"));
    // Saving gives the network a file, whose path the refusal below must then include.
    f.dialogs.saveAnswers.push_back(saved);
    f.click("NNTrainSaveDatasetBtn");
    f.setTicks({1, 2, 4});
    f.dialogs.messages.clear();
    f.select(NetworkResults);
    f.next();
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const QString text = f.dialogs.messages.front().text;
    QVERIFY2(text.contains(QStringLiteral("trained on sensors 0, 3, 6")) &&
                 text.contains(QStringLiteral("sensors 1, 2, 4 were selected")) &&
                 text.contains(saved),
             qPrintable(text));
    QCOMPARE(f.child<QLabel>("NNResultPScoreLbl")->text(), QStringLiteral("P-Score:"));
    QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->text(), QString());

    // Ticking the same sensors again is enough; neither training nor loading is repeated.
    f.setTicks({0, 3, 6});
    QVERIFY(note->text().startsWith(QStringLiteral("Sensors 0, 3, 6 are ticked")));
    f.dialogs.messages.clear();
    f.next();
    QVERIFY(f.dialogs.messages.empty());
    // Only the start is compared, since the score comes from a trained network and isn't fixed in
    // advance like those of the written ones.
    QVERIFY(f.child<QLabel>("NNResultPScoreLbl")->text().startsWith(QStringLiteral("P score: ")));
}

// "Print / Export PDF": the opened report's verdict on one page of the chosen paper, its text
// searchable; without a network it says what is missing.
void MainFrmNetworkResultsStepTest::theVerdictAsOnePagePdf() {
    Fixture f;
    // Nothing is open yet, so the click must end in one message asking for a report.
    f.click("NNResultsPdfBtn");
    QCOMPARE(f.messageTexts().size(), qsizetype(1));
    QVERIFY(f.messageTexts().front().startsWith(QStringLiteral("Open a report")));

    f.open(report(QStringLiteral("filed.txt")));
    f.loadNetwork(writeWeights(path(QStringLiteral("pdf.nn")), 8, 30, 0.0, 1.0));
    // Index 1 is the letter size, which pdfinfo confirms at the end.
    f.child<QComboBox>("NNResultsPaperBox")->setCurrentIndex(1);
    const QString pdf = path(QStringLiteral("filed.pdf"));
    f.dialogs.saveAnswers.push_back(pdf);
    // Taken before the export, so that an equal count afterwards means the export itself raised no
    // message.
    const qsizetype shown = f.messageTexts().size();  // the network's card warning among them
    f.click("NNResultsPdfBtn");
    QCOMPARE(f.messageTexts().size(), shown);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QProcess text;
    // The "-" sends the extracted text to standard output, where it can be read without a second
    // file. If the tool can't be run, the test is skipped from here on, with the file's header
    // already checked.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForFinished(30000) || text.exitCode() != 0) QSKIP("pdftotext is not installed");
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(page.contains(QStringLiteral("Positive")), qPrintable(page));
    // The page writes the score with a point, although the window's label shows the same score as
    // 0,5.
    QVERIFY2(page.contains(QStringLiteral("P score 0.5")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("Verdict report: filed.txt")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("pdf.nn")), qPrintable(page));
    QProcess info;
    // pdftotext has run by now, so a pdfinfo that doesn't finish fails the test rather than
    // skipping it.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(30000));
    const QString facts = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(facts.contains(QStringLiteral("(letter)")), qPrintable(facts));
    QVERIFY2(facts.contains(QStringLiteral("Pages:           1")), qPrintable(facts));
}

// Written out instead of QTEST_MAIN so that the tests run under the program's own Application
// class. It has to exist before any widget is created, and the result of qExec, 0 when all tests
// pass, becomes the exit code.
int main(int argc, char** argv) {
    orvane::ui::Application app(argc, argv);
    MainFrmNetworkResultsStepTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrmNetworkResultsStepTest.moc"
