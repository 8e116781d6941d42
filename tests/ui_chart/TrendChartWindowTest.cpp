/*
 * Opens small run summaries in a TrendChartWindow and checks the points, limits, flags, texts and
 * files that come out. A summary is either the nine-run workbook from writeSummary or a CSV
 * written in the test. openSummary loads it, the chosen column and reference decide the trend, and
 * the tests read the result from trend(), from the points in layer() and from rulesText(). Changes
 * of column, reference or selection take effect at once, so checks follow the setters directly.
 * Answers for ScriptedDialogs are queued before the action that asks for them.
 */
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "export/ExcelWrapper.h"
#include "table/DataTable.h"
#include "trend/SummaryTrend.h"
#include "ui/QtWarnings.h"
#include "ui/Style.h"
#include "ui/chart/TrendChartWindow.h"
#include "ui/chart/TrendLayer.h"

using orvane::DataRow;
using orvane::DataTable;
using orvane::ExcelWrapper;
using orvane::ui::ScriptedDialogs;
using orvane::ui::TrendChartWindow;
using Reference = TrendChartWindow::Reference;

namespace {

// Nine runs a day apart, r1 to r9; the P score steady but for r8; r9 not classified.
QString writeSummary(const QTemporaryDir& dir, bool datesReadable = true) {
    // The cells below are set by index, so the order of these columns must match: 0 is the file, 3
    // the amplitude, 4 the P score, 5 the verdict.
    DataTable t("Summary");
    for (const char* c :
         {"File", "Date and time", "Date text", "Sensor-0 Maximum amplitude", "P score", "Verdict"})
        t.addColumn(c);
    // The position is the run number less one: 0.2 belongs to r8 and the empty text to r9.
    const char* scores[] = {"0.9", "0.92", "0.88", "0.91", "0.89", "0.9", "0.91", "0.2", ""};
    for (int i = 0; i < 9; ++i) {
        DataRow row = t.newRow();
        row.set(0, QStringLiteral("r%1.txt").arg(i + 1).toStdString());
        // Without readable dates only r5 (i = 4) differs: its date cell stays empty and the date
        // text holds a word. One such run is enough to lose the time order.
        if (datesReadable || i != 4) {
            row.set(1, QStringLiteral("2024-07-0%1T10:00:00").arg(i + 1).toStdString());
        } else {
            row.set(2, "someday");
        }
        // Amplitudes run from 10 for r1 to 18 for r9, so unlike the P score this column has a
        // value in every run.
        row.set(3, QString::number(10 + i).toStdString());
        row.set(4, scores[i]);
        row.set(5, i == 8 ? "not classified: too short" : i == 7 ? "Negative" : "Positive");
        t.addRow(row);
    }
    const QString path = dir.filePath(QStringLiteral("summary.xlsx"));
    ExcelWrapper::SaveDataTable(t, path.toStdString(), "Summary");
    // The workbook lasts only as long as the caller's temporary folder.
    return path;
}

}  // namespace

class TrendChartWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { orvane::test::failOnQtWarnings(); }
    void drawsThePScoreInVerdictColoursWithLimitsAndFlags() {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        TrendChartWindow window(dialogs);
        window.openSummary(writeSummary(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Only the measured columns are offered; the file, both date columns and the verdict are
        // left out.
        QCOMPARE(window.columns(), QStringList({"Sensor-0 Maximum amplitude", "P score"}));
        // The P score is preselected although it is not the first column.
        QCOMPARE(window.columnBox()->currentText(), QStringLiteral("P score"));

        window.setReference(Reference::First);
        // The reference is r1 to r7, with scores from 0.88 to 0.92. The outlier r8 stays out of it
        // and so cannot widen the limits that it is tested against.
        window.setFirstRuns(7);
        QVERIFY(window.trend().has_value());
        const auto& points = window.layer()->points;
        QCOMPARE(points.size(), std::size_t(8));  // r9 has no score
        QCOMPARE(points[0].colour, orvane::ui::kPositiveVerdictColour);
        QCOMPARE(points[7].colour, orvane::ui::kNegativeVerdictColour);
        QVERIFY(window.layer()->showLimits);
        QVERIFY(points[7].flagged);
        QVERIFY(!points[6].flagged);
        // The line break belongs to the match: without it a count of 12 would pass as well.
        QVERIFY2(window.rulesText().contains("Outside the limits: 1\n"),
                 qPrintable(window.rulesText()));
        QVERIFY(window.rulesText().contains("1 run(s) without a value"));
        QVERIFY(window.pointText(7).contains("r8.txt"));
        QVERIFY(window.pointText(7).contains("Breaks: Outside the limits"));
        QVERIFY(window.pointText(7).contains("2024-07-08T10:00:00"));

        // The point is where the layer draws it: the hit test finds it there.
        const QPointF at = window.layer()->position(points[7].x, points[7].y);
        // An offset of (2, 1) is about 2.2 away, within the tolerance of 6.
        QCOMPARE(window.layer()->pointAt(at + QPointF(2, 1), 6.0), 7);
        // About 57 away, so neither r8 nor another point is hit, and the result is -1.
        QCOMPARE(window.layer()->pointAt(at + QPointF(40, 40), 6.0), -1);
    }

    void selectedRunsMakeTheReferenceAndTooFewSayWhy() {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        TrendChartWindow window(dialogs);
        window.openSummary(writeSummary(dir));
        window.setColumn(QStringLiteral("Sensor-0 Maximum amplitude"));
        window.setReference(Reference::Selected);
        // Nothing is selected yet, so the reference is empty and there are no limits.
        QVERIFY(!window.layer()->showLimits);
        QVERIFY(window.rulesText().startsWith("No limits: the selected runs holds 0 runs"));
        QCOMPARE(window.layer()->points.size(), std::size_t(9));  // still drawn, to select
        // The table cannot be saved while there are no limits.
        QVERIFY(!window.saveTableButton()->isEnabled());
        // Arguments are point indexes: 0 is r1 with 10 and 2 is r3 with 12. Two runs are enough
        // for limits, and their centre is (10 + 12) / 2 = 11.
        window.toggleSelected(0);
        window.toggleSelected(2);
        QVERIFY(window.layer()->showLimits);
        QCOMPARE(window.trend()->limits.centre, 11.0);  // 10 and 12
        QVERIFY(window.layer()->points[2].selected);
        // A second toggle deselects the run. One run is left, which is too few, so the limits go
        // again.
        window.toggleSelected(2);
        QVERIFY(!window.layer()->showLimits);
    }

    void runsWithoutDatesAreDrawnInTheSummarysOrder() {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        TrendChartWindow window(dialogs);
        window.openSummary(writeSummary(dir, false));
        QVERIFY(!window.trend()->timeOrdered);
        // Without a time order x is the place in the summary, counted from 1, so index 4 lies at
        // 5.
        QCOMPARE(window.layer()->points[4].x, 5.0);
        QVERIFY(window.rulesText().contains("summary's order"));
    }

    void aClickOpensTheReportFoundBesideTheSummaryOrInAChosenFolder() {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        TrendChartWindow window(dialogs);
        window.openSummary(writeSummary(dir));
        // The spy must exist before the first openPoint, as it counts only signals sent after its
        // creation.
        QSignalSpy opened(&window, &TrendChartWindow::reportRequested);

        // Not there: the user is asked for the folder; cancelled, nothing opens.
        window.openPoint(0);
        QCOMPARE(opened.count(), 0);
        // No folder answer was queued, which stands for a cancelled dialog.
        QCOMPARE(dialogs.messages.size(), std::size_t(1));

        QTemporaryDir reports;
        QFile report(reports.filePath(QStringLiteral("r1.txt")));
        QVERIFY(report.open(QIODevice::WriteOnly));
        // An empty file will do: the test checks only that its path is requested.
        report.close();
        dialogs.folderAnswers.push_back(reports.path());
        window.openPoint(0);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), reports.filePath(QStringLiteral("r1.txt")));
        // The folder is remembered.
        window.openPoint(0);
        // Only one folder answer was queued, so a second signal shows that the window did not need
        // to ask again.
        QCOMPARE(opened.count(), 2);
    }

    void savesThePointsAndTheImage() {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        TrendChartWindow window(dialogs);
        window.openSummary(writeSummary(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("t.csv")));
        window.saveTableButton()->click();
        QFile csv(dir.filePath(QStringLiteral("t.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        // Trimming removes a carriage return that may be left after splitting at the line feed.
        QCOMPARE(lines[0].trimmed(),
                 QByteArray("File,Date-time,Value,Centre,Lower limit,Upper limit,Flag"));
        // Only the first three fields are compared; the centre and limits after them follow from
        // the default reference.
        QVERIFY(lines[1].startsWith("r1.txt,2024-07-01T10:00:00,0.9,"));

        // Both formats go through the same button, and the files are told apart only by the suffix
        // of the answer.
        for (const char* name : {"t.png", "t.svg"}) {
            dialogs.saveAnswers.push_back(dir.filePath(QString::fromLatin1(name)));
            window.saveImageButton()->click();
            QVERIFY2(dialogs.messages.empty(), name);
        }
        // Reading decodes the whole picture, so a damaged file would give a null image.
        QVERIFY(!QImageReader(dir.filePath(QStringLiteral("t.png"))).read().isNull());
        QFile svg(dir.filePath(QStringLiteral("t.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }

    void aColumnWithoutATrendKeepsNoOtherColumnsLimits() {
        QTemporaryDir dir;
        QFile csv(dir.filePath(QStringLiteral("summary.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("File,Sensor-1 Maximum amplitude,P score\n");
        for (int i = 1; i <= 4; ++i) {
            // Only r1 gets an amplitude: the lines are "r1.txt,3,0.91", "r2.txt,,0.92" and so on.
            // The P score has four values, enough for limits, and the amplitude just one.
            csv.write(QStringLiteral("r%1.txt,%2,0.9%1\n").arg(i).arg(i == 1 ? "3" : "").toUtf8());
        }
        csv.close();
        ScriptedDialogs dialogs;
        TrendChartWindow window(dialogs);
        window.openSummary(csv.fileName());
        QVERIFY(window.layer()->showLimits);
        // The switch has to clear the limits just shown for the P score, since the new column
        // yields no trend to replace them.
        window.setColumn(QStringLiteral("Sensor-1 Maximum amplitude"));
        QVERIFY(!window.trend());
        QVERIFY(!window.layer()->showLimits);
        // Here the points go as well, unlike with too small a selection, where they stay so that
        // runs can be picked.
        QVERIFY(window.layer()->points.empty());
        QVERIFY(window.rulesText().startsWith("No limits: the reference holds 1 run with a value"));
        // The axis title follows the chosen column even when nothing is drawn.
        QCOMPARE(window.chart()->axes(Qt::Vertical).front()->titleText(),
                 QStringLiteral("Sensor-1 Maximum amplitude"));
    }

    void aSummaryThatDoesNotReadIsRefused() {
        QTemporaryDir dir;
        QFile bad(dir.filePath(QStringLiteral("bad.xlsx")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Plain text under an .xlsx name: the file opens, but its content is no workbook.
        bad.write("no workbook");
        bad.close();
        ScriptedDialogs dialogs;
        TrendChartWindow window(dialogs);
        dialogs.fileAnswers.push_back({bad.fileName()});
        // The button is looked up by object name, so renaming it in the window breaks this test.
        window.findChild<QPushButton*>(QStringLiteral("openSummaryBtn"))->click();
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QVERIFY(dialogs.messages[0].text.contains("not a workbook"));
    }
};

QTEST_MAIN(TrendChartWindowTest)
#include "TrendChartWindowTest.moc"
