#pragma once

#include "platform/PromisedWork.h"

#include <QFuture>
#include <QPromise>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

namespace murvo {

// One worker thread running queued work in order: the stand-in for a serial dispatch
// queue, made only where the work blocks (keychain writes, volume changes, probes).
// Results come back as QFutures, which coroutines can co_await.
class SerialExecutor {
public:
    explicit SerialExecutor(QString label);
    // Runs what is already queued, then stops the thread.
    ~SerialExecutor();

    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    const QString& label() const { return label_; }

    void post(std::function<void()> work);

    template <typename F>
    auto run(F work) -> QFuture<std::invoke_result_t<F>> {
        using R = std::invoke_result_t<F>;
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        post([promise, work = std::move(work)]() mutable { fulfil(*promise, work); });
        return future;
    }

    // Blocks until everything queued before the call has run, or `timeout` has passed.
    // Answers true when it drained in time.
    bool drain(std::chrono::milliseconds timeout);

    // True on the executor's own thread.
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

    // While it has no work, the thread runs `block` (a library's own event loop, say, so that its
    // connections are read as their traffic comes) instead of only waiting. `wake` is called
    // whenever work is queued and makes `block` return, also when it comes just before `block`
    // starts; `block` may also return on its own.
    void setIdleWait(std::function<void()> block, std::function<void()> wake);

private:
    void loop();

    QString label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::function<void()> idleBlock_;
    std::function<void()> idleWake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace murvo
