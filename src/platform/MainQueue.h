#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <functional>

namespace murvo {

// Runs `work` on a later turn of the event loop of `context`'s thread, after the current
// step has finished, never inside it. Nothing runs if `context` is destroyed first.
inline void runLater(QObject* context, std::function<void()> work) {
    QTimer::singleShot(0, context, std::move(work));
}

// Same, on the main thread's loop.
inline void runLaterOnMain(std::function<void()> work) {
    runLater(QCoreApplication::instance(), std::move(work));
}

// `co_await nextTurn()` suspends the coroutine and resumes it on a later turn of the main
// loop, so whatever started it finishes its current step first.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        runLaterOnMain([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

inline NextTurn nextTurn() { return {}; }

}  // namespace murvo
