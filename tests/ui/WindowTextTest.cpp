// The windows' texts as a keyboard user and a German user meet them: Alt+letter mnemonics that
// do not clash, links and label buddies that answer them, and the translation chosen from the
// locale.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "Language.h"
#include "TestSupport.h"
#include "nn/Training.h"
#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/BatchProcessForm.h"
#include "ui/Dialogs.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/Translation.h"
#include "ui/chart/CurveChartWindow.h"
#include "ui/chart/MapChartWindow.h"
#include "ui/chart/TrendChartWindow.h"

using orvane::RegionalFormat;
using orvane::test::Language;
using orvane::ui::BatchProcessForm;
using orvane::ui::CurveChartWindow;
using orvane::ui::LinkLabel;
using orvane::ui::MainFrm;
using orvane::ui::MapChartWindow;
using orvane::ui::ScriptedDialogs;
using orvane::ui::TrendChartWindow;
using orvane::ui::withoutMnemonic;

namespace {

// The text of each control that Alt and a letter reach in `window` as it is shown now: buttons,
// check boxes, links, the captions of boxes and the menu bar's menus.
QList<std::pair<QString, QString>> keyedTexts(QWidget* window) {
    QList<std::pair<QString, QString>> texts;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // Asks whether the control would show if the window did, which leaves out the controls on
        // tab pages not selected. Two pages may therefore use the same letter.
        if (!c->isVisibleTo(window)) continue;
        QString text;
        // A plain label counts only when it has a buddy, because Qt then passes the label's
        // mnemonic on to that control. Widgets of other kinds have no caption of their own and are
        // skipped.
        if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            text = button->text();
        } else if (auto* link = qobject_cast<LinkLabel*>(c)) {
            text = link->text();
        } else if (auto* label = qobject_cast<QLabel*>(c); label && label->buddy()) {
            text = label->text();
        } else {
            continue;
        }
        // A button without text has nothing to mark and would otherwise fail the check for a
        // missing mnemonic.
        if (!text.isEmpty()) texts.append({c->objectName(), text});
    }
    // Menus are actions of the bar, so the search through the widgets does not yield their titles.
    // They compete for the same Alt letters and are added here.
    if (auto* bar = window->findChild<QMenuBar*>()) {
        for (QAction* menu : bar->actions()) texts.append({menu->objectName(), menu->text()});
    }
    return texts;
}

// Every keyed control has a mnemonic and no two share one.
void checkMnemonics(QWidget* window, const QString& where) {
    // Maps each mnemonic to the description of the control that took it first, so that a clash can
    // name both controls.
    QHash<QKeySequence, QString> owner;
    for (const auto& [name, text] : keyedTexts(window)) {
        // "Show &curves" gives Alt+C. A text without a marked letter gives an empty sequence, and
        // a doubled "&&" stands for the character itself and marks nothing.
        const QKeySequence key = QKeySequence::mnemonic(text);
        const QString control =
            where + QLatin1Char(' ') + name + QStringLiteral(" \"") + text + QLatin1Char('"');
        // A failing QVERIFY2 returns from this helper only. The failure is recorded, and the
        // caller still goes on to its next page or window.
        QVERIFY2(!key.isEmpty(), qPrintable(control + QStringLiteral(" has no mnemonic")));
        QVERIFY2(!owner.contains(key),
                 qPrintable(control + QStringLiteral(" has the mnemonic of ") + owner.value(key)));
        owner.insert(key, control);
    }
    // Without this a search that found nothing would pass, as the loop would have nothing to
    // reject. Two is the smallest number of controls that could clash at all.
    QVERIFY2(owner.size() >= 2, qPrintable(where + QStringLiteral(": no keyed control found")));
}

}  // namespace

// Runs the windows under chosen locales. A test that needs a language installs it before it builds
// its windows and holds it in a local object, so that the translation goes away at the end of the
// scope and does not leak into the next test.
class WindowTextTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        orvane::test::failOnQtWarnings();
        QVERIFY(settings_.isValid());
        // Sends the user's settings to a temporary folder, so that stored preferences neither
        // influence the tests nor get changed by them. QSettings applies a new path only to
        // objects created later, which is why this happens before the first window exists.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }

    // Qt Test pairs this with the test of the same name without "_data" and runs that test once
    // for each row.
    void mnemonicsDoNotClashInAnyWindow_data();
    void mnemonicsDoNotClashInAnyWindow();
    void linksAndCaptionsAnswerTheirMnemonic();
    void aMarkedLinkIsAsWideAsItsDrawing();
    void theLanguageFollowsTheLocale_data();
    void theLanguageFollowsTheLocale();
    void germanWindowsShowGermanTexts();

  private:
    // A member and not a local, because the folder is deleted with this object and has to outlast
    // the windows of every test.
    QTemporaryDir settings_;
};

void WindowTextTest::mnemonicsDoNotClashInAnyWindow_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "C";
    QTest::newRow("German") << "de_DE";
}

void WindowTextTest::mnemonicsDoNotClashInAnyWindow() {
    QFETCH(QString, locale);
    // Declared before the windows, so it is installed when they set their texts and is destroyed
    // after them.
    const Language language{QLocale(locale)};
    // Makes sure the row tests what it says: "C" must install no translator and "de_DE" at least
    // one. Otherwise the German row could pass on English texts.
    QCOMPARE(language.installed().isEmpty(), locale == QStringLiteral("C"));
    ScriptedDialogs dialogs;
    {
        MainFrm window(dialogs, RegionalFormat::decimalComma());
        window.show();
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabControl1"));
        for (int page = 0; page < tabs->count(); ++page) {
            // Selecting a page changes which controls are visible, so each page is checked
            // separately. The menu bar is counted again on every page, since its letters must be
            // free on all of them.
            tabs->setCurrentIndex(page);
            checkMnemonics(&window, tabs->tabText(page));
        }
    }
    const auto check = [](QWidget& window) {
        window.show();
        checkMnemonics(&window, window.windowTitle());
    };
    BatchProcessForm batch(dialogs, RegionalFormat::decimalComma());
    check(batch);
    CurveChartWindow curves(dialogs);
    check(curves);
    MapChartWindow map(dialogs);
    check(map);
    TrendChartWindow trends(dialogs);
    check(trends);
}

void WindowTextTest::linksAndCaptionsAnswerTheirMnemonic() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* link = new LinkLabel(QStringLiteral("Show &curves"), &window);
    auto* caption = new QLabel(QStringLiteral("&Epochs:"), &window);
    auto* box = new QSpinBox(&window);
    // The buddy link is what makes Alt+E on the caption move the focus into the box.
    caption->setBuddy(box);
    auto* other = new QLineEdit(&window);
    layout->addWidget(link);
    layout->addWidget(caption);
    layout->addWidget(box);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    // Qt matches shortcuts against the active window, so keys sent before activation would have no
    // effect.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(link, &LinkLabel::linkClicked);
    const auto spokenName = [](QWidget* w) {
        // The accessible name is what a screen reader speaks, so it must not contain the marking
        // "&".
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    QCOMPARE(spokenName(link), QStringLiteral("Show curves"));

    // The key goes to the window and not to the link, so it can reach the link only as a shortcut.
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(clicked.count(), 1);
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    QVERIFY(box->hasFocus());

    // A disabled link takes no key; a new text moves the mnemonic, and an "&" of a path put in
    // doubled shows as itself.
    link->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(clicked.count(), 1);
    link->setEnabled(true);
    link->setFullText(QStringLiteral("&Input: ") + orvane::ui::escapeMnemonic("/data/R&D"));
    // The stored text is "&Input: /data/R&&D". Removing the mnemonic drops the single "&" and
    // turns the doubled one into one character.
    QCOMPARE(withoutMnemonic(link->text()), QStringLiteral("Input: /data/R&D"));
    QCOMPARE(spokenName(link), QStringLiteral("Input: /data/R&D"));
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    // Still 1, because the letter C belonged to the old text and must have been released.
    QCOMPARE(clicked.count(), 1);
    QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
    QCOMPARE(clicked.count(), 2);
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    // Still 2: the D follows a doubled "&", so it is an ordinary letter and not a second mnemonic.
    QCOMPARE(clicked.count(), 2);

    // In the main window only the page shown answers: Alt+C is the code page on the first page
    // (the hidden pages' "Show curves" and "Cancel" have it too), Alt+E the epochs on the second.
    ScriptedDialogs dialogs;
    MainFrm main(dialogs, RegionalFormat::decimalComma());
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Checked beforehand, so that the focus found after the key press is proved to come from the
    // key.
    QVERIFY(!main.findChild<QWidget*>(QStringLiteral("reportCodePageBox"))->hasFocus());
    QTest::keyClick(&main, Qt::Key_C, Qt::AltModifier);
    QVERIFY(main.findChild<QWidget*>(QStringLiteral("reportCodePageBox"))->hasFocus());
    // Pages count from 0, so this is the second page.
    main.findChild<QTabWidget*>(QStringLiteral("tabControl1"))->setCurrentIndex(1);
    QTest::keyClick(&main, Qt::Key_E, Qt::AltModifier);
    QVERIFY(main.findChild<QWidget*>(QStringLiteral("NNTrainEpochsCountBox"))->hasFocus());
}

void WindowTextTest::aMarkedLinkIsAsWideAsItsDrawing() {
    // The marked letter is shaped apart from its neighbours ("T" and "r" lose their kerning), so
    // the drawn text can be wider than the plain one; laid out at its size hint, the link must
    // still show its last letter whole.
    for (const QString& text :
         {QStringLiteral("T&rends zeigen"), QStringLiteral("Show t&rends"),
          QStringLiteral("&Trends"), QStringLiteral("Ausgabe&ordner öffnen")}) {
        LinkLabel link(text);
        const int width = link.sizeHint().width();
        // The link gets 30 pixels more than it asked for. At exactly its hint any excess would be
        // clipped and could not be seen in the image.
        link.resize(width + 30, link.sizeHint().height());
        const QImage image = link.grab().toImage();
        // The top right corner lies in the spare strip, away from the text, and so gives the plain
        // background colour.
        const QColor background = image.pixelColor(image.width() - 1, 0);
        // Stays -1 if nothing is drawn, which makes a blank link fail instead of passing as narrow
        // enough.
        int rightmostInk = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // Columns are visited from left to right, so the last one assigned is the
                // rightmost that holds any ink.
                if (image.pixelColor(x, y) != background) rightmostInk = x;
            }
        }
        // Columns count from 0: with a hint of 80 the last one allowed is 79, and ink in column 80
        // is already outside.
        QVERIFY2(rightmostInk >= 0 && rightmostInk < width,
                 qPrintable(QStringLiteral("%1: drawn up to x = %2, given %3")
                                .arg(text)
                                .arg(rightmostInk)
                                .arg(width)));
    }
}

void WindowTextTest::theLanguageFollowsTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::newRow("de_DE") << "de_DE"
                           << "Orvane PASS/FAIL Benutzeroberfläche";
    // Shows that the language decides and not the exact locale name, as the title is the one
    // expected for "de_DE".
    QTest::newRow("de_AT, the German of any country") << "de_AT"
                                                      << "Orvane PASS/FAIL Benutzeroberfläche";
    QTest::newRow("C") << "C"
                       << "Orvane PASS/FAIL user interface";
    QTest::newRow("en_US") << "en_US"
                           << "Orvane PASS/FAIL user interface";
    // A locale without a translation falls back to the English source texts.
    QTest::newRow("fr_FR, no translation") << "fr_FR"
                                           << "Orvane PASS/FAIL user interface";
}

void WindowTextTest::theLanguageFollowsTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, title);
    {
        const Language language{QLocale(locale)};
        // German brings Qt's own German texts along (qt6-translations-l10n); English neither.
        QCOMPARE(language.installed().size(), title.contains(QStringLiteral("Benutzer")) ? 2 : 0);
        ScriptedDialogs dialogs;
        MainFrm window(dialogs, RegionalFormat::decimalComma());
        QCOMPARE(window.windowTitle(), title);
    }
    // Removed, the window is English again, its verdicts in the command-line tool's words.
    ScriptedDialogs dialogs;
    // Built after the block above has ended and removed the language. A new window is needed to
    // show that nothing of the translation is left behind for windows made later.
    MainFrm window(dialogs, RegionalFormat::decimalComma());
    QCOMPARE(window.windowTitle(), QStringLiteral("Orvane PASS/FAIL user interface"));
    for (const orvane::Verdict verdict :
         {orvane::Verdict::Negative, orvane::Verdict::Positive, orvane::Verdict::Unclassifiable})
        QCOMPARE(MainFrm::verdictLabelText(verdict),
                 QString::fromStdString(orvane::verdictText(verdict)));
}

void WindowTextTest::germanWindowsShowGermanTexts() {
    const Language language{QLocale(QStringLiteral("de_DE"))};
    ScriptedDialogs dialogs;
    MainFrm window(dialogs, RegionalFormat::decimalComma());
    window.show();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabControl1"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("Berichtsdatei öffnen"));
    QCOMPARE(tabs->tabText(5), QStringLiteral("Ergebnisse des neuronalen Netzes"));
    // Returns an empty string for a name that is not found or a widget of another kind, since
    // qobject_cast passes null through. The comparison then fails with a readable message instead
    // of a crash.
    const auto text = [&window](const char* name) {
        QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return withoutMnemonic(button->text());
        if (auto* label = qobject_cast<QLabel*>(w)) return withoutMnemonic(label->text());
        return QString();
    };
    QCOMPARE(text("nextBtn"), QStringLiteral("Weiter"));
    QCOMPARE(text("prevBtn"), QStringLiteral("Beenden"));
    QCOMPARE(text("openReportBtn"), QStringLiteral("Bericht öffnen"));
    QCOMPARE(text("label27"), QStringLiteral("Epochen:"));
    // Read through the "plainText" property, so the test need not know the class of the text box.
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("textBox1"))
                ->property("plainText")
                .toString()
                .startsWith(QStringLiteral("Diese Anwendung")));

    // The verdict in German; in English it is the command-line tool's sentence.
    QCOMPARE(MainFrm::verdictLabelText(orvane::Verdict::Positive),
             QStringLiteral("Dieser Bericht ist positiv"));

    // The longer German texts still let the window shrink to a 1600 x 1000 screen at scale 2.
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        // Delivers the pending layout requests, so that the size hint below belongs to the page
        // just selected.
        QCoreApplication::processEvents();
        // Takes the larger of the layout's need and any minimum set explicitly, separately for
        // width and height.
        const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
        // At scale 2 the screen measures 800 x 500 logical pixels. The limit of 440 keeps 60 of
        // the height free.
        QVERIFY2(minimum.width() <= 800 && minimum.height() <= 440,
                 qPrintable(QStringLiteral("%1: %2 x %3")
                                .arg(tabs->tabText(page))
                                .arg(minimum.width())
                                .arg(minimum.height())));
    }

    // A message, and the box's caption.
    tabs->setCurrentIndex(1);
    auto* openDataset = window.findChild<LinkLabel*>(QStringLiteral("NNTrainOpenDatasetBtn"));
    QTest::mouseClick(openDataset, Qt::LeftButton, Qt::NoModifier, openDataset->rect().center());
    // Exactly one also shows that building the window and paging through it raised no message.
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QCOMPARE(dialogs.messages.front().caption, QStringLiteral("Datensatz öffnen"));
    QVERIFY(dialogs.messages.front().text.startsWith(QStringLiteral("Öffnen Sie zuerst")));

    // The other windows.
    BatchProcessForm batch(dialogs, RegionalFormat::decimalComma());
    QCOMPARE(batch.windowTitle(), QStringLiteral("Ergebnisse für ein ganzes Verzeichnis"));
    MapChartWindow map(dialogs);
    QCOMPARE(map.windowTitle(), QStringLiteral("Karte der Berichte"));
    TrendChartWindow trends(dialogs);
    QCOMPARE(trends.windowTitle(), QStringLiteral("Trends"));
}

// Written out in place of Qt's QTEST_MAIN because the windows are to run under the program's own
// application class. The return value is 0 only when no test failed.
int main(int argc, char** argv) {
    orvane::ui::Application app(argc, argv);
    WindowTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTextTest.moc"
