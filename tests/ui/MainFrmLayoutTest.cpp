// Main window tests: the controls, their names, texts and states, and the frame.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "MainFrmFixture.h"
#include "TestSupport.h"
#include "nn/ModelCard.h"
#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"

using namespace orvane::test::mainfrm;

// Checks the main window as it is laid out and labelled, with a new Fixture, and so a new window,
// in each test and for each data row. The temporary folder and the settings in it belong to the
// test object and are shared by all of its tests, so what one window stores there can be seen by a
// later one. Qt Test runs the slots in the order they are declared.
class MainFrmLayoutTest : public MainFrmTestBase {
    Q_OBJECT

  private slots:
    // Has to come before the first window is built: prepare() moves the user settings into the
    // temporary folder, so that a run neither reads nor changes those of the person running it.
    void initTestCase() { prepare(); }

    void controlsHaveTheirNamesTextsAndStates_data();
    void controlsHaveTheirNamesTextsAndStates();
    void frameHasPagesLimitsAndSize();
    void welcomeTextIsShownOnLoad();
    void gridsAndListsTakeTheExtraRoom();
    void windowFitsASmallScreenAtScaleTwo();
    void menuBarOpensSavesQuitsAndTells();
    // Leaves a window geometry in the shared settings, which later windows then start with. It
    // therefore has to stay behind frameHasPagesLimitsAndSize, which expects the designed size.
    void geometryIsRestoredAfterRestart();
    void everyControlHasAnAccessibleName();
    void focusedControlsShowAFrame_data();
    void focusedControlsShowAFrame();
};

// One row for each control, in the state of a window without an opened report. The name serves
// both as the row's tag and as the object name to look up. The kind is the full class name from
// the meta object, so the program's own widgets carry their namespace. Texts are compared exactly,
// including the space at the end of "Report: ".
void MainFrmLayoutTest::controlsHaveTheirNamesTextsAndStates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    const auto row = [](const char* name, const char* kind, const char* text, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                            << QString::fromUtf8(text) << enabled;
    };
    row("label1", "QLabel", "Open report file", true);
    row("openReportBtn", "QPushButton", "Open report", true);
    row("label2", "QLabel", "Report: ", true);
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
    // Written with a comma because the Fixture uses the decimal comma format unless told
    // otherwise; the threshold boxes below follow the same rule.
    row("NNTrainLearningRateBox", "QLineEdit", "0,01", true);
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
    row("SaveParsedTableBtn", "QPushButton", "Save table", false);
    row("reportNormalizeCheckBox", "QCheckBox", "Normalize sensor values", false);
    row("ShowCurvesBtn", "orvane::ui::LinkLabel", "Show curves", false);
    row("label10", "QLabel", "Enter a comparable values", true);
    row("label13", "QLabel", "Time to stablize - Threshold:", true);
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
    row("NNResultTotalScoreLbl", "QLabel", "", true);
    // The window starts on page 0, where the back button reads "Exit" and Next is disabled.
    row("prevBtn", "QPushButton", "Exit", true);
    row("nextBtn", "QPushButton", "Next", false);
}

void MainFrmLayoutTest::controlsHaveTheirNamesTextsAndStates() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    Fixture f;
    auto* w = f.window->findChild<QWidget*>(name);
    QVERIFY2(w != nullptr, qPrintable(name));
    // Compares the class itself, not its bases: replacing a QLabel with a subclass that has its
    // own Q_OBJECT fails here until the row is changed.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
    // Stays empty for lists and grids, which match none of the casts below; that is why their rows
    // expect an empty text.
    QString shown;
    // The text as read: a mnemonic's "&" is not part of it.
    if (auto* label = qobject_cast<QLabel*>(w)) shown = orvane::ui::withoutMnemonic(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        shown = orvane::ui::withoutMnemonic(button->text());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) shown = edit->text();
    QCOMPARE(shown, text);
    // isEnabled() is also false when a parent is disabled, so a row with true covers the page
    // around the control as well.
    QCOMPARE(w->isEnabled(), enabled);
}

void MainFrmLayoutTest::frameHasPagesLimitsAndSize() {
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
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(f.tabs()->tabText(i), expected[i]);
        QCOMPARE(f.tabs()->widget(i)->objectName(), names[i]);
    }
    QCOMPARE(f.page(), 0);

    auto* epochs = f.child<QSpinBox>("NNTrainEpochsCountBox");
    QCOMPARE(epochs->value(), 100);
    QCOMPARE(epochs->minimum(), 1);
    QCOMPARE(epochs->maximum(), 10000);
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
    // everything on a page that is not in front, and this test is still on page 0, so it could not
    // tell the two grids' headers apart below.
    QVERIFY(f.child<QProgressBar>("NNTrainProgressBar")->isHidden());

    auto* textBox = f.child<QPlainTextEdit>("textBox1");
    QVERIFY(textBox->isReadOnly());
    QVERIFY(f.child<QTableView>("reportSensorValGridView")->verticalHeader()->isHidden());
    QVERIFY(!f.child<QTableView>("reporResultTbl")->verticalHeader()->isHidden());
    for (const char* grid : {"reportSensorValGridView", "reporResultTbl"}) {
        auto* view = f.child<QTableView>(grid);
        QVERIFY(!view->wordWrap());
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    QCOMPARE(f.child<QLabel>("label1")->font().pointSizeF(), 15.75);
    QCOMPARE(f.child<QLabel>("NNResultTotalScoreLbl")->font().pointSizeF(), 21.75);
    QCOMPARE(textColour(f.child<QLabel>("NNResultPScoreLbl")), QColor(0, 192, 0));
    QCOMPARE(textColour(f.child<QLabel>("NNResultNScoreLbl")), QColor(192, 0, 0));

    // The designed client size, grown only as far as the fonts need for the controls and for
    // all six page headers.
    const QSize size = f.window->size();
    QVERIFY(size.width() >= MainFrm::designWidth && size.height() >= MainFrm::designHeight);
    // expandedTo() takes the larger width and the larger height separately. With a hint of 700 x
    // 400 and a tab bar 788 wide, the result is 800 x 400: the tab bar counts for the width only,
    // as its height is given as 0.
    const QSize needed = f.window->minimumSizeHint().expandedTo(
        QSize(f.tabs()->tabBar()->sizeHint().width() + 12, 0));
    // Equality also catches a window that grew more than its contents need, which the lower bound
    // above would let through.
    QCOMPARE(size, QSize(MainFrm::designWidth, MainFrm::designHeight).expandedTo(needed));

    // No text is clipped: every label, button and check box is given at least its own width.
    for (QWidget* w : f.window->findChildren<QWidget*>()) {
        // Only this one label is left out; any other ElidedLabel is still measured.
        if (qobject_cast<orvane::ui::ElidedLabel*>(w) && w->objectName() == "reportFileLbl")
            continue;
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
        // Widgets without an object name are passed over, so a new label or button needs one for
        // this check to reach it.
        if (w->objectName().isEmpty() || w->parentWidget() == nullptr) continue;
        // A page that was not in front yet may not have its final layout, so the page holding the
        // control is selected and the events are processed before the width is read. Controls
        // outside the pages, such as Next, match none and are measured with whichever page is in
        // front.
        for (int i = 0; i < 6; ++i) {
            if (f.tabs()->widget(i)->isAncestorOf(w)) f.select(i);
        }
        QCoreApplication::processEvents();
        // With its page in front, a control that is still not visible has been hidden itself, and
        // its width says nothing about the layout.
        if (!w->isVisible()) continue;
        QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
    }
}

void MainFrmLayoutTest::welcomeTextIsShownOnLoad() {
    const QString text = MainFrm::welcomeText();
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // Cutting off the final line break keeps split() from adding an empty entry at the end. The
    // text closes with a blank line: "a\r\n\r\n" becomes "a\r\n" and splits into "a" and "", which
    // is why the last of the 16 entries is expected to be empty.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 16);
    QVERIFY(lines[0].contains(QStringLiteral("Orvane PASS/FAIL")));
    QCOMPARE(lines[1], QString());
    // The wording is compared letter by letter as the window shows it, down to the spaces at the
    // line ends, so any edit of the welcome text has to be repeated here.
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
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QString shown = text;
    // The text box keeps lines as paragraphs and gives them back joined by a single "\n", so the
    // expected text has to lose its carriage returns first.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(f.child<QPlainTextEdit>("textBox1")->toPlainText(), shown);
}

void MainFrmLayoutTest::gridsAndListsTakeTheExtraRoom() {
    Fixture f;
    f.open(report(QStringLiteral("room.txt")));
    f.select(View);
    // The starting size counts only once the page has been laid out; read earlier, the difference
    // below would include that first layout.
    QCoreApplication::processEvents();
    auto* grid = f.child<QTableView>("reportSensorValGridView");
    const QSize before = grid->size();
    f.window->resize(f.window->size() + QSize(300, 200));
    QCoreApplication::processEvents();
    // The grid must take the whole growth, with nothing going to the controls around it: from 600
    // x 300 it would have to reach 900 x 500.
    QCOMPARE(grid->size(), before + QSize(300, 200));
    f.select(OpenFile);
    QCoreApplication::processEvents();
    auto* list = f.child<QListWidget>("SensorSelectListBox");
    // The list sits on another page and was not measured before the resize, so the grid's earlier
    // width serves as the mark it has to pass.
    QVERIFY(list->width() > before.width());
}

void MainFrmLayoutTest::windowFitsASmallScreenAtScaleTwo() {
    // A 1600 x 1000 screen at a scale of 2 gives 800 x 1000 / 2 logical pixels; the title bar
    // and a panel take some 60 of them.
    Fixture f;
    f.open(report(QStringLiteral("small-screen.txt")));
    for (int page = 0; page < f.tabs()->count(); ++page) {
        f.select(page);
        QCoreApplication::processEvents();
        // A window can be kept from shrinking by its layout's minimum or by a minimum size set on
        // it, so the larger of the two counts in each direction.
        const QSize minimum = f.window->minimumSizeHint().expandedTo(f.window->minimumSize());
        // The height limit is 1000 / 2 = 500 less the 60 for title bar and panel, which gives 440.
        // The message names the page and its size, as the loop stops at the first page that is too
        // large.
        QVERIFY2(minimum.width() <= 800 && minimum.height() <= 440,
                 qPrintable(QStringLiteral("page %1: %2 x %3")
                                .arg(page)
                                .arg(minimum.width())
                                .arg(minimum.height())));
    }
}

void MainFrmLayoutTest::menuBarOpensSavesQuitsAndTells() {
    Fixture f;
    auto* bar = f.child<QMenuBar>("menuBar");
    QVERIFY(bar != nullptr);
    const auto action = [&](const char* name) { return f.child<QAction>(name); };
    // The standard keys differ between platforms, so the expected shortcuts are built from the
    // same QKeySequence constants; only Quit is tied to Ctrl+Q.
    QCOMPARE(action("openReportAction")->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(action("saveAction")->shortcut(), QKeySequence(QKeySequence::Save));
    QCOMPARE(action("quitAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(action("userGuideAction")->shortcut(), QKeySequence(QKeySequence::HelpContents));
    QCOMPARE(action("exportPdfAction")->shortcut(), QKeySequence(QKeySequence::Print));
    QVERIFY(action("trendsAction") != nullptr);

    // File > Open report opens the file dialog; the title bar and the recent reports follow.
    const QString opened = report(QStringLiteral("menu-opened.txt"));
    // The answer has to be queued before the action is triggered, because the scripted file dialog
    // takes it from this list instead of waiting for a user.
    f.dialogs.fileAnswers.push_back({opened});
    action("openReportAction")->trigger();
    QTest::qWait(200);  // the button's animated click
    QCOMPARE(f.window->openedReportPath(), opened);
    QCOMPARE(f.window->windowTitle(),
             QStringLiteral("menu-opened.txt - Orvane PASS/FAIL user interface"));
    auto* recent = f.child<QMenu>("recentReportsMenu");
    QVERIFY(recent->isEnabled());
    // The entry shows the file name without its folder. In a full run, earlier tests have opened
    // other reports under the same settings, so the front place also shows that the newest comes
    // first.
    QCOMPARE(recent->actions().front()->text(), QStringLiteral("menu-opened.txt"));

    // Help > About: the version, the licence and the Qt version.
    action("aboutAction")->trigger();
    // Exactly one message also means that opening the report above raised none.
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const auto& about = f.dialogs.messages.front();
    QCOMPARE(about.caption, QStringLiteral("About Orvane PASS/FAIL"));
    for (const QString& part :
         {QString::fromStdString(orvane::programVersion()), QStringLiteral("GPL-3.0-or-later"),
          QStringLiteral("Qt ") + QString::fromLatin1(qVersion())}) {
        QVERIFY2(about.text.contains(part), qPrintable(about.text));
    }
}

void MainFrmLayoutTest::geometryIsRestoredAfterRestart() {
    QRect placed;
    {
        // The inner block closes and destroys the first window before the second is built, so the
        // placement has to travel through what was stored, not through a living window.
        Fixture f;
        f.window->setGeometry(QRect(50, 70, 930, 610));
        QCoreApplication::processEvents();
        // Read back instead of using the rectangle asked for, since the window's minimum size or
        // the window system may have changed it.
        placed = f.window->geometry();
        f.window->close();
    }
    Fixture again;
    QCoreApplication::processEvents();
    QCOMPARE(again.window->geometry(), placed);
}

void MainFrmLayoutTest::everyControlHasAnAccessibleName() {
    Fixture f;
    f.open(report(QStringLiteral("accessible.txt")));
    // Collected over the whole window, so that one failure lists all controls lacking a name
    // instead of just the first.
    QStringList unnamed;
    for (QWidget* w : f.window->findChildren<QWidget*>()) {
        // A line edit inside a spin box or an editable combo box is part of that control and is
        // not counted apart from it; the outer control has to carry the name.
        const bool control =
            qobject_cast<QAbstractButton*>(w) || qobject_cast<LinkLabel*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabBar*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) ||
            (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
             !qobject_cast<QComboBox*>(w->parentWidget()));
        // Popups of the combo boxes belong to their box.
        if (!control || w->focusPolicy() == Qt::NoFocus || w->window() != f.window.get()) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // Trimmed, so a name made of spaces counts as missing.
        if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << w->objectName() + QLatin1Char(' ') + w->metaObject()->className();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    // The grids and lists also say what they hold, and the captions label their boxes.
    for (const char* name : {"reportSensorValGridView", "reporResultTbl", "SensorSelectListBox",
                             "NNTrainPositiveFileList", "NNTrainNegativeFileList"}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.child<QWidget>(name));
        QVERIFY2(!a->text(QAccessible::Description).isEmpty(), name);
    }
    QCOMPARE(f.child<QLabel>("label28")->buddy(), f.child<QWidget>("NNTrainLearningRateBox"));
    // The caption reads "Learning rate:", while the name given to assistive tools comes without
    // the colon.
    QCOMPARE(QAccessible::queryAccessibleInterface(f.child<QWidget>("NNTrainLearningRateBox"))
                 ->text(QAccessible::Name),
             QStringLiteral("Learning rate"));
}

// One control of each kind. A page of -1 stands for a control outside the pages, for which the
// current page is left as it is.
void MainFrmLayoutTest::focusedControlsShowAFrame_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::newRow("button") << int(Train) << "NNTrainAddNegativeReportsBtn";
    QTest::newRow("link") << int(Train) << "NNTrainOpenDatasetBtn";
    QTest::newRow("check box") << int(Train) << "NNTrainCrossValidateCheckBox";
    QTest::newRow("text box") << int(Train) << "NNTrainLearningRateBox";
    QTest::newRow("spin box") << int(Train) << "NNTrainEpochsCountBox";
    QTest::newRow("list") << int(Train) << "NNTrainPositiveFileList";
    QTest::newRow("grid") << int(View) << "reportSensorValGridView";
    QTest::newRow("Next") << -1 << "nextBtn";
}

void MainFrmLayoutTest::focusedControlsShowAFrame() {
    QFETCH(int, page);
    QFETCH(QString, control);
    Fixture f;
    // Next is disabled until a report is opened, and a disabled control cannot take the focus.
    f.open(report(QStringLiteral("focus.txt")));
    if (page >= 0) f.select(page);
    // A focus frame shows only in the active window, so the test waits for activation before it
    // moves the focus.
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    auto* w = f.window->findChild<QWidget*>(control);
    QVERIFY(w != nullptr);
    // The control and a few pixels around it, as the window shows them.
    const auto grab = [&] {
        QCoreApplication::processEvents();
        // Taken from the window and not from the control, because the ring lies outside the
        // control's own area. A control of 100 x 30 at (20, 40) gives the rectangle at (16, 36) of
        // 108 x 38, four pixels more on each side.
        const QRect around(w->mapTo(f.window.get(), QPoint(-4, -4)), w->size() + QSize(8, 8));
        return f.window->grab(around).toImage();
    };
    // The focus is first put on another control to get a picture without the ring. The Tab reason
    // stands for keyboard use, the case in which a style may draw a frame that it leaves out after
    // a mouse click.
    f.child<QWidget>("prevBtn")->setFocus(Qt::TabFocusReason);
    const QImage without = grab();
    w->setFocus(Qt::TabFocusReason);
    const QImage with = grab();
    QVERIFY2(with != without, qPrintable(control));
    // The ring is in the highlight colour, on each side just outside the control.
    const QColor highlight = f.window->palette().color(QPalette::Active, QPalette::Highlight);
    const int midY = with.height() / 2;
    const int midX = with.width() / 2;
    // Each point is the pixel next to the control's edge. In a picture 108 wide the control covers
    // 4 to 103, so 3 and 108 - 4 = 104 are the nearest pixels outside it; top and bottom work the
    // same way. This counts image pixels and so assumes a device pixel ratio of 1.
    for (const QPoint at : {QPoint(3, midY), QPoint(with.width() - 4, midY), QPoint(midX, 3),
                            QPoint(midX, with.height() - 4)}) {
        QCOMPARE(QColor(with.pixel(at)), highlight);
    }
}

// Written out instead of using QTEST_MAIN so that the tests run under the program's own
// Application class. It is built first because widgets need an application object, and the result
// of qExec(), which is not zero after a failure, becomes the exit code.
int main(int argc, char** argv) {
    orvane::ui::Application app(argc, argv);
    MainFrmLayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrmLayoutTest.moc"
