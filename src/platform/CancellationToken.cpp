/*
 * Keeps a flag and a callback list in state shared by all copies of a token. The mutex makes
 * cancel() and onCancel() agree: a callback is either listed before the flag is set or run at
 * once. Callbacks run unlocked, so they may use the same token.
 */
#include "platform/CancellationToken.h"

namespace murvo {

CancellationToken::CancellationToken() : state_(std::make_shared<CancellationState>()) {}

void CancellationToken::cancel() const {
    std::vector<std::pair<int, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled.exchange(true)) return;
        // Once swapped out, a callback still runs even if its Registration is reset meanwhile.
        callbacks.swap(state_->callbacks);
    }
    for (auto& [id, callback] : callbacks) callback();
}

bool CancellationToken::isCancelled() const { return state_->cancelled.load(); }

CancellationToken::Registration CancellationToken::onCancel(std::function<void()> callback) const {
    Registration registration;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled.load()) {
            registration.state_ = state_;
            registration.id_ = state_->nextId++;
            state_->callbacks.emplace_back(registration.id_, std::move(callback));
            return registration;
        }
    }
    callback();
    // Still empty, so its reset() has nothing to remove.
    return registration;
}

CancellationToken::Registration& CancellationToken::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // Unregisters the callback held so far before taking over the other's.
        reset();
        state_ = std::move(other.state_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void CancellationToken::Registration::reset() {
    if (auto state = state_.lock()) {
        std::lock_guard lock(state->mutex);
        std::erase_if(state->callbacks, [this](const auto& entry) { return entry.first == id_; });
    }
    state_.reset();
    id_ = 0;
}

}  // namespace murvo
