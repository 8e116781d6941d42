#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <utility>

#include "ui/Dialogs.h"

class QWidget;

namespace orvane::ui {

// The text that tells the user what went wrong: the error's own description (for the report
// reader, the line and the offending text), or a general sentence for errors without one.
QString errorDescription(std::exception_ptr error);

// The top-level handling of an error that escaped a handler: the error box with its description.
// The program goes on; the state is what the handler had reached.
void reportEscapedError(Dialogs& dialogs, QWidget* parent, std::exception_ptr error);

// Runs one event handler. Qt does not let exceptions cross its event loop, so each handler of
// the windows runs through this and an escaping error goes to reportEscapedError.
template <class Handler>
void runHandler(Dialogs& dialogs, QWidget* parent, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        reportEscapedError(dialogs, parent, std::current_exception());
    }
}

// The application object of the window program. Its event dispatch catches every error that
// escapes an event handler and shows it as runHandler does, so that nothing ends the program.
class Application : public QApplication {
    Q_OBJECT

  public:
    Application(int& argc, char** argv);

    // The dialogs through which escaped errors are shown; the default is the platform's.
    void setDialogs(Dialogs* dialogs);
    Dialogs& dialogs() const { return *dialogs_; }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    QtDialogs qtDialogs_;
    Dialogs* dialogs_ = &qtDialogs_;
};

}  // namespace orvane::ui
