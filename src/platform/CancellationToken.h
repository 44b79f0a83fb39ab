#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace murvo {

// Shared cancellation flag of one job. Copies share the same flag. Tasks cannot be cancelled
// from outside, so each job checks its token at the points where it must stop (before it
// saves or inserts); sleeps and waits that take a token end early when it is cancelled.
class CancellationToken {
public:
    // Unregisters its callback when destroyed or reset.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept { *this = std::move(other); }
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration() { reset(); }
        void reset();

    private:
        friend class CancellationToken;
        std::weak_ptr<struct CancellationState> state_;
        int id_ = 0;
    };

    CancellationToken();

    // Sets the flag and runs the registered callbacks once, on the calling thread.
    void cancel() const;
    bool isCancelled() const;

    // Calls `callback` when the token is cancelled; at once if it already is.
    [[nodiscard]] Registration onCancel(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) { return a.state_ == b.state_; }

private:
    std::shared_ptr<struct CancellationState> state_;
};

struct CancellationState {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
};

}  // namespace murvo
