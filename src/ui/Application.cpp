/*
 * Turns an exception that escapes an event handler into a message box, so the event loop carries
 * on. The override of notify catches it, errorDescription words it by type, and reportEscapedError
 * shows it through the current dialogs.
 */
#include "Application.h"

#include <QWidget>
#include <iostream>
#include <new>

#include "ui/CoreText.h"
#include "ui/FocusFrame.h"

namespace orvane::ui {

namespace {

QString unknownErrorText() {
    return QCoreApplication::translate("orvane::ui::Application", "An unknown error occurred.");
}

}  // namespace

QString errorDescription(std::exception_ptr error) {
    try {
        // Rethrowing lets the handlers below sort the error by type; bad_alloc must come before
        // its base std::exception. A null pointer skips them and gets the general sentence.
        if (error) std::rethrow_exception(error);
        return unknownErrorText();
    } catch (const std::bad_alloc&) {
        return QCoreApplication::translate("orvane::ui::Application",
                                           "There is not enough memory to complete the operation.");
    } catch (const std::exception& e) {
        const QString text = coreText(e.what());
        return text.isEmpty() ? unknownErrorText() : text;
    } catch (...) {
        return unknownErrorText();
    }
}

void reportEscapedError(Dialogs& dialogs, QWidget* parent, std::exception_ptr error) {
    const QString text = errorDescription(error);
    try {
        dialogs.error(parent, text);
    } catch (...) {
        // Showing the box failed as well (no memory, for instance): the error must still not
        // end the program, so standard error is the last place left to tell it.
        std::cerr << "Error: " << text.toStdString() << std::endl;
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    showFocusFrames(*this);
}

// Null goes back to the built-in dialogs, so dialogs_ is never null. The caller keeps ownership.
void Application::setDialogs(Dialogs* dialogs) { dialogs_ = dialogs ? dialogs : &qtDialogs_; }

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        QWidget* parent = activeWindow();
        reportEscapedError(*dialogs_, parent, std::current_exception());
        // The receiver may have stopped halfway, so the event counts as not handled.
        return false;
    }
}

}  // namespace orvane::ui
