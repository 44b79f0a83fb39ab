#pragma once

#include "platform/PromisedWork.h"

#include <QFuture>
#include <QPromise>
#include <QString>

#include <pthread.h>

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace murvo {

// What a job borrows from the owner of its executor (the window system, the clock, …) is usable
// only while that owner exists. A job takes a hold around each use of it; the owner's end waits
// for a hold in progress (keep them short: never around the long work itself) and makes every
// later hold come back empty.
class OwnerPresence {
public:
    class Hold {
    public:
        explicit operator bool() const { return present_; }

    private:
        friend class OwnerPresence;
        Hold(std::unique_lock<std::mutex> lock, bool present) : lock_(std::move(lock)), present_(present) {}
        std::unique_lock<std::mutex> lock_;
        bool present_;
    };

    Hold hold();
    // The owner is going: waits for a hold in progress.
    void end();

private:
    std::mutex mutex_;
    bool present_ = true;
};

// One worker thread running queued work in order, for work that cannot be interrupted once
// begun (loading a recognition engine takes seconds, more in a sanitizer build). Unlike
// SerialExecutor its destruction never waits for that work: jobs not begun are dropped, and a
// job still running is left to end on its thread, which then ends too. So a job owns what it
// uses (shared pointers) and reaches what it borrows only under a hold of presence().
class DetachableExecutor {
public:
    explicit DetachableExecutor(QString label);
    ~DetachableExecutor();

    DetachableExecutor(const DetachableExecutor&) = delete;
    DetachableExecutor& operator=(const DetachableExecutor&) = delete;

    // `dropped` runs instead of `work`, on the destroying thread, when the executor goes first.
    void post(std::function<void()> work, std::function<void()> dropped = {});

    // A job dropped unrun answers R{}.
    template <typename F>
    auto run(F work) -> QFuture<std::invoke_result_t<F>> {
        using R = std::invoke_result_t<F>;
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        post(
            [promise, work = std::move(work)]() mutable { fulfil(*promise, work); },
            [promise] {
                if constexpr (!std::is_void_v<R>) promise->addResult(R{});
                promise->finish();
            });
        return future;
    }

    const std::shared_ptr<OwnerPresence>& presence() const { return presence_; }
    bool isCurrent() const;

    // The threads whose executor went while they ran a job: true once all have ended (those that
    // have are reaped). The process must not run its static destructors under one still running.
    static bool leftThreadsEnded();

private:
    struct State;
    static void* loop(void* state);

    std::shared_ptr<State> state_;
    std::shared_ptr<OwnerPresence> presence_;
    pthread_t thread_{};
};

}  // namespace murvo
