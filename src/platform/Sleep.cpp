/*
 * Suspends a coroutine until a single-shot timer fires or a token is cancelled, whichever comes
 * first. Both callbacks share one SleepState: the first to find done unset sets it and resumes the
 * waiter, so the coroutine is resumed once. Only the timer path sets elapsed, which becomes the
 * answer.
 */
#include "platform/Sleep.h"

#include "platform/MainQueue.h"

#include <coroutine>

namespace murvo {

namespace {

struct SleepState {
    std::coroutine_handle<> waiter;
    std::unique_ptr<Timer> timer;
    CancellationToken::Registration registration;
    bool done = false;
    bool elapsed = false;
};

class SleepAwaiter {
public:
    SleepAwaiter(Clock& clock, Duration delay, CancellationToken token)
        : clock_(clock), delay_(delay), token_(std::move(token)), state_(std::make_shared<SleepState>()) {}

    // An already cancelled token skips the suspension and the timer; elapsed stays false, so the
    // answer is false.
    bool await_ready() const noexcept { return token_.isCancelled(); }

    void await_suspend(std::coroutine_handle<> handle) {
        state_->waiter = handle;
        // The state owns the timer and the registration, so strong captures in their callbacks
        // would form a cycle.
        std::weak_ptr<SleepState> weak = state_;
        state_->timer = clock_.createTimer();
        state_->timer->setCallback([weak] {
            // The locked pointer keeps the state alive while resume() runs on and may destroy the
            // awaiter.
            if (auto state = weak.lock(); state && !state->done) {
                state->done = true;
                state->elapsed = true;
                state->registration.reset();
                state->waiter.resume();
            }
        });
        state_->timer->startSingleShot(delay_);
        // The canceller may be on another thread or inside a step of its own: resume later.
        state_->registration = token_.onCancel([weak] {
            runLaterOnMain([weak] {
                if (auto state = weak.lock(); state && !state->done) {
                    state->done = true;
                    state->timer->stop();
                    state->waiter.resume();
                }
            });
        });
    }

    bool await_resume() const noexcept { return state_->elapsed; }

private:
    Clock& clock_;
    Duration delay_;
    CancellationToken token_;
    std::shared_ptr<SleepState> state_;
};

}  // namespace

QCoro::Task<bool> sleepFor(Clock& clock, Duration delay, CancellationToken token) {
    // A named awaiter: g++ 12 can destroy temporaries inside a co_await expression twice.
    SleepAwaiter awaiter(clock, delay, std::move(token));
    const bool elapsed = co_await awaiter;
    co_return elapsed;
}

}  // namespace murvo
