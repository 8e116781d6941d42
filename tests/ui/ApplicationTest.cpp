/*
 * Checks how failures in user-interface code reach the user and how a locale is turned into a
 * number format. Exceptions are thrown from a click handler, from event dispatch and from the
 * error box itself, and the tests then look at what the scripted dialogs recorded and whether work
 * goes on afterwards. The dispatch test finds the running Application through
 * QCoreApplication::instance(), so main has to build that class and not a plain QApplication. The
 * locale tests run separators, typed numbers and default texts through one RegionalFormat.
 */
#include <QPushButton>
#include <QTest>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "TestSupport.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/RegionalSettings.h"
#include "ui/WindowText.h"

using orvane::ui::Application;
using orvane::ui::ScriptedDialogs;

namespace {

// An object whose event handling fails, as a widget's overridden event handler could.
class ThrowingObject : public QObject {
  public:
    // Counted before the throw, so it shows how many User events arrived even though none was
    // handled to the end.
    int handled = 0;
    bool event(QEvent* e) override {
        // Only User events fail. Other types go to QObject::event, which also runs queued calls;
        // the dispatch test relies on that for its last check.
        if (e->type() == QEvent::User) {
            ++handled;
            throw std::runtime_error("event handler failed");
        }
        return QObject::event(e);
    }
};

// Makes the report of an error fail as well, so that runHandler meets a second exception while
// dealing with the first.
class DialogsThatFail : public ScriptedDialogs {
  public:
    void message(QWidget*, const QString&, const QString&, Icon) override {
        throw std::runtime_error("no box today");
    }
};

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { orvane::test::failOnQtWarnings(); }
    void descriptionOfEveryKindOfError_data();
    void descriptionOfEveryKindOfError();
    void errorInAClickHandlerIsShownAndTheWindowStaysUsable();
    void errorInEventDispatchIsCaughtByTheApplication();
    void failingErrorBoxDoesNotEndTheProgram();
    void regionalFormatOfALocale_data();
    void regionalFormatOfALocale();
};

// The kind column selects a branch of the switch in the test function: 0 to 2 have their own case,
// and 3 falls to default, which throws bad_alloc.
void ApplicationTest::descriptionOfEveryKindOfError_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("std::exception") << 0 << QStringLiteral("line 14: 'abc' is not a number");
    QTest::newRow("empty what") << 1 << QStringLiteral("An unknown error occurred.");
    QTest::newRow("not a std::exception") << 2 << QStringLiteral("An unknown error occurred.");
    QTest::newRow("out of memory")
        << 3 << QStringLiteral("There is not enough memory to complete the operation.");
}

void ApplicationTest::descriptionOfEveryKindOfError() {
    QFETCH(int, kind);
    QFETCH(QString, expected);
    std::exception_ptr error;
    try {
        switch (kind) {
            case 0:
                throw std::invalid_argument("line 14: 'abc' is not a number");
            case 1:
                throw std::runtime_error("");
            case 2:
                throw 42;
            default:
                throw std::bad_alloc();
        }
    } catch (...) {
        // Has to be taken inside the handler, where an exception is current. The pointer then
        // keeps the exception alive after the catch block ends.
        error = std::current_exception();
    }
    QCOMPARE(orvane::ui::errorDescription(error), expected);
}

void ApplicationTest::errorInAClickHandlerIsShownAndTheWindowStaysUsable() {
    ScriptedDialogs dialogs;
    QPushButton button(QStringLiteral("Fail"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&] {
        // The exception must stop inside runHandler and not travel on through the signal emission
        // into Qt.
        orvane::ui::runHandler(dialogs, &button, [&] {
            ++clicks;
            throw std::runtime_error("Cannot save \"/nowhere/x.xlsx\": no such folder");
        });
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click proves that the first failure left the connection and the button working:
    // two clicks, two runs, two messages.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(dialogs.messages.size(), std::size_t{2});
    QCOMPARE(dialogs.messages[0].text,
             QStringLiteral("Cannot save \"/nowhere/x.xlsx\": no such folder"));
    QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Error"));
    QVERIFY(dialogs.messages[0].icon == ScriptedDialogs::Icon::Error);
    QVERIFY(!button.isDown());
}

void ApplicationTest::errorInEventDispatchIsCaughtByTheApplication() {
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    QVERIFY(app != nullptr);
    ScriptedDialogs dialogs;
    app->setDialogs(&dialogs);

    ThrowingObject object;
    QEvent sent(QEvent::User);
    // Direct delivery: the handler throws before it can return a result, and the caller gets
    // false.
    QCOMPARE(QCoreApplication::sendEvent(&object, &sent), false);
    // Queued delivery: the queue owns the event, hence new, and processEvents delivers it.
    // Together with the sent one that makes two events and two messages, the posted one at index
    // 1.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(object.handled, 2);
    QCOMPARE(dialogs.messages.size(), std::size_t{2});
    QCOMPARE(dialogs.messages[1].text, QStringLiteral("event handler failed"));

    // The event loop goes on dispatching.
    bool later = false;
    QMetaObject::invokeMethod(
        &object, [&] { later = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(later);
    // The scripted dialogs are a local of this function, so the application must not go on
    // pointing to them.
    app->setDialogs(nullptr);
}

void ApplicationTest::failingErrorBoxDoesNotEndTheProgram() {
    DialogsThatFail dialogs;
    bool after = false;
    orvane::ui::runHandler(dialogs, nullptr, [] { throw std::runtime_error("first"); });
    // Reached only if neither the handler's exception nor the one from the box leaves runHandler.
    after = true;
    QVERIFY(after);
}

void ApplicationTest::regionalFormatOfALocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ","
                            << "."
                            << "1.234,5" << 1234.5;
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "."
                             << ","
                             << "1,234.5" << 1234.5;
    QTest::newRow("C") << QLocale::c() << "."
                       << ","
                       << "0.01" << 0.01;
    // U+202F, the narrow no-break space, is given by its code because it can't be told from a
    // plain space in the source.
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << ","
                            << QString(QChar(0x202F)) << "-0,5" << -0.5;
}

void ApplicationTest::regionalFormatOfALocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, decimal);
    QFETCH(QString, group);
    QFETCH(QString, typed);
    QFETCH(double, value);
    const orvane::RegionalFormat format = orvane::ui::regionalFormatFromLocale(locale);
    // The separators are UTF-8 strings, so one character may take several bytes: the French group
    // separator takes three.
    QCOMPARE(QString::fromStdString(format.decimalSeparator), decimal);
    QCOMPARE(QString::fromStdString(format.groupSeparator), group);
    const std::optional<double> parsed = format.parseDouble(typed.toStdString());
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, value);
    // The default texts of the number boxes read back as the values meant.
    const std::pair<const char*, double> defaults[] = {{"0.01", 0.01}, {"1.0", 1.0}, {"0.5", 0.5}};
    // In the German row the dot is the group separator, so the check parses the text as shown in
    // that format, not the original "0.01".
    for (const auto& [text, meant] : defaults) {
        const QString shown = orvane::ui::defaultNumberText(text, format);
        QCOMPARE(format.parseDouble(shown.toStdString()), std::optional<double>(meant));
    }
    // 0.25 is below one thousand, so only the decimal separator shows: "0,25" for German, "0.25"
    // for English.
    QCOMPARE(format.formatNumber(0.25),
             (QStringLiteral("0") + decimal + QStringLiteral("25")).toStdString());
}

// The application object comes first because the widgets and the event dispatch in the tests need
// it.
int main(int argc, char** argv) {
    Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
