#pragma once

#include "platform/CancellationToken.h"
#include "platform/MainQueue.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace murvo {

namespace detail {

template <typename T>
struct JobState {
    CancellationToken token;
    bool finished = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
    std::vector<std::function<void()>> finishCallbacks;

    void finish() {
        finished = true;
        auto waiting = std::move(waiters);
        auto callbacks = std::move(finishCallbacks);
        for (auto& callback : callbacks) callback();
        for (auto handle : waiting) handle.resume();
    }
};

}  // namespace detail

// A handle on one running asynchronous job: its task plus the cancellation token it was
// started with. Copies share the job; any number of coroutines can await it, each getting
// a copy of the result (or the job's exception). The job runs to its end even when every
// handle is gone.
template <typename T = void>
class Job {
public:
    using State = detail::JobState<T>;

    Job() = default;

    // Starts `body(token)` now; it runs until its first suspension before start() returns.
    // `body` is kept alive until the job ends, so a lambda's captures stay valid.
    template <typename Body>
    static Job start(Body body) {
        Job job(std::make_shared<State>());
        drive(job.state_, std::move(body), false);
        return job;
    }

    // Starts `body(token)` on a later turn of the main loop, after the current step.
    template <typename Body>
    static Job startLater(Body body) {
        Job job(std::make_shared<State>());
        drive(job.state_, std::move(body), true);
        return job;
    }

    bool isValid() const { return state_ != nullptr; }
    bool isFinished() const { return !state_ || state_->finished; }
    void cancel() const {
        if (state_) state_->token.cancel();
    }
    bool isCancelled() const { return state_ && state_->token.isCancelled(); }
    CancellationToken token() const { return state_ ? state_->token : CancellationToken(); }

    // Runs `callback` on the job's thread when it ends; at once if it has ended.
    void onFinished(std::function<void()> callback) const {
        if (isFinished()) {
            callback();
        } else {
            state_->finishCallbacks.push_back(std::move(callback));
        }
    }

    // The result once finished without an exception.
    template <typename U = T>
        requires(!std::is_void_v<U>)
    const std::optional<U>& result() const {
        return state_->result;
    }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return !state || state->finished; }
            void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
            T await_resume() const {
                if (!state) {
                    if constexpr (std::is_void_v<T>) return;
                    else return T{};
                }
                if (state->error) std::rethrow_exception(state->error);
                if constexpr (!std::is_void_v<T>) return *state->result;
            }
        };
        return Awaiter{state_};
    }

    friend bool operator==(const Job& a, const Job& b) { return a.state_ == b.state_; }

private:
    explicit Job(std::shared_ptr<State> state) : state_(std::move(state)) {}

    template <typename Body>
    static QCoro::Task<void> drive(std::shared_ptr<State> state, Body body, bool later) {
        if (later) co_await nextTurn();
        try {
            if constexpr (std::is_void_v<T>) {
                co_await body(state->token);
            } else {
                state->result = co_await body(state->token);
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->finish();
    }

    std::shared_ptr<State> state_;
};

}  // namespace murvo
