#include "BackgroundWork.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <exception>
#include <thread>

namespace orvane::ui {

void runInBackground(const std::function<void()>& work) {
    QEventLoop loop;
    std::exception_ptr error;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    struct CursorBack {
        ~CursorBack() { QGuiApplication::restoreOverrideCursor(); }
    } cursorBack;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // Posted to the loop's thread: the loop ends once it has handled what came before.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (error) std::rethrow_exception(error);
}

}  // namespace orvane::ui
