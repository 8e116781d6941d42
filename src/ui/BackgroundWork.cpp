#include "BackgroundWork.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <exception>
#include <thread>

namespace orvane::ui {

void BackgroundProgress::report(int stage, std::uint64_t done, std::uint64_t total) {
    stage_.store(stage);
    done_.store(done);
    total_.store(total);
    // One notice in flight at a time: the window reads the latest numbers when it gets to it.
    if (!pending_.exchange(true) && notify_) notify_();
}

BackgroundProgress::State BackgroundProgress::state() const {
    return State{stage_.load(), done_.load(), total_.load()};
}

void runInBackground(BackgroundProgress& progress, const std::function<void()>& work,
                     const std::function<void(const BackgroundProgress::State&)>& shown) {
    QEventLoop loop;
    std::exception_ptr error;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    struct RunEnd {
        BackgroundProgress& progress;
        ~RunEnd() {
            progress.notify_ = nullptr;
            QGuiApplication::restoreOverrideCursor();
        }
    } runEnd{progress};
    progress.pending_.store(false);
    progress.notify_ = [&loop, &progress, &shown] {
        // Posted to the loop: it is handled on the loop's thread, and dropped with the loop.
        QMetaObject::invokeMethod(
            &loop,
            [&progress, &shown] {
                progress.pending_.store(false);
                if (shown) shown(progress.state());
            },
            Qt::QueuedConnection);
    };
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // Posted after every notice of the work: the loop ends once it has handled them.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    progress.notify_ = nullptr;
    if (shown) shown(progress.state());
    if (error) std::rethrow_exception(error);
}

void runInBackground(const std::function<void()>& work) {
    BackgroundProgress progress;
    runInBackground(progress, work, {});
}

}  // namespace orvane::ui
