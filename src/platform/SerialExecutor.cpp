/*
 * Runs posted closures one at a time, in queue order, on a thread that starts in the constructor
 * and is joined in the destructor. post(), setIdleWait() and the destructor change shared state
 * under mutex_, then wake loop(), which takes one closure per pass and runs it with the lock
 * released, so work may itself post.
 */
#include "platform/SerialExecutor.h"

#include <pthread.h>

namespace murvo {

SerialExecutor::SerialExecutor(QString label) : label_(std::move(label)) {
    thread_ = std::thread([this] { loop(); });
}

SerialExecutor::~SerialExecutor() {
    std::function<void()> idleWake;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Copied under the lock but called after it is released, so a wake that comes back to this
        // object cannot deadlock.
        idleWake = idleWake_;
    }
    wake_.notify_all();
    if (idleWake) idleWake();
    thread_.join();
}

void SerialExecutor::post(std::function<void()> work) {
    std::function<void()> idleWake;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        idleWake = idleWake_;
    }
    wake_.notify_one();
    if (idleWake) idleWake();
}

void SerialExecutor::setIdleWait(std::function<void()> block, std::function<void()> wake) {
    {
        std::lock_guard lock(mutex_);
        idleBlock_ = std::move(block);
        idleWake_ = std::move(wake);
    }
    wake_.notify_all();
}

bool SerialExecutor::drain(std::chrono::milliseconds timeout) {
    if (isCurrent()) return true;  // waiting on our own queue would only deadlock
    // Owned jointly with the posted closure, which may still run after a timed-out drain() has
    // returned.
    auto state = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    auto done = std::make_shared<bool>(false);
    post([state, done] {
        std::lock_guard lock(state->first);
        *done = true;
        state->second.notify_all();
    });
    std::unique_lock lock(state->first);
    return state->second.wait_for(lock, timeout, [&] { return *done; });
}

void SerialExecutor::loop() {
    // Thread names are limited to 15 bytes; keep the end of the label, it is the telling part.
    QByteArray name = label_.toUtf8();
    if (name.size() > 15) name = name.right(15);
    pthread_setname_np(pthread_self(), name.constData());

    for (;;) {
        std::function<void()> work;
        std::function<void()> block;
        {
            std::unique_lock lock(mutex_);
            if (!idleBlock_) wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || idleBlock_; });
            // Tested before stopping_, so work queued ahead of destruction still runs before the
            // thread ends.
            if (!queue_.empty()) {
                work = std::move(queue_.front());
                queue_.pop_front();
            } else if (stopping_) {
                return;
            } else {
                block = idleBlock_;
            }
        }
        if (work) {
            work();
        } else if (block) {
            // Work queued meanwhile has already called the wake, which the block sees.
            block();
        }
    }
}

}  // namespace murvo
