#include "platform/DetachableExecutor.h"

#include "platform/Log.h"

#include <condition_variable>
#include <deque>
#include <vector>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "Executor")

struct LeftThreads {
    std::mutex mutex;
    std::vector<pthread_t> threads;
};

// Never destroyed: the process's last check reads it after every owner is gone.
LeftThreads& leftThreads() {
    static auto* left = new LeftThreads;
    return *left;
}

}  // namespace

OwnerPresence::Hold OwnerPresence::hold() {
    std::unique_lock lock(mutex_);
    const bool present = present_;
    return Hold(std::move(lock), present);
}

void OwnerPresence::end() {
    std::lock_guard lock(mutex_);
    present_ = false;
}

struct DetachableExecutor::State {
    struct Job {
        std::function<void()> work;
        std::function<void()> dropped;
    };
    QString label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    bool stopping = false;
    bool busy = false;
};

DetachableExecutor::DetachableExecutor(QString label)
    : state_(std::make_shared<State>()), presence_(std::make_shared<OwnerPresence>()) {
    state_->label = std::move(label);
    // The thread keeps the queue alive for as long as it runs, whatever happens to this object.
    auto* held = new std::shared_ptr<State>(state_);
    if (pthread_create(&thread_, nullptr, &DetachableExecutor::loop, held) != 0) {
        delete held;
        qFatal("Could not start the %s thread", qPrintable(state_->label));
    }
}

DetachableExecutor::~DetachableExecutor() {
    std::deque<State::Job> unrun;
    bool running = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        unrun.swap(state_->queue);
        running = state_->busy;
    }
    state_->wake.notify_all();
    presence_->end();
    for (State::Job& job : unrun) {
        if (job.dropped) job.dropped();
    }
    unrun.clear();
    if (!running) {
        // Idle, or done by now: it sees the empty queue and ends at once.
        pthread_join(thread_, nullptr);
        return;
    }
    qCInfo(lc()).noquote() << QStringLiteral("%1: not waiting for the job in progress").arg(state_->label);
    leftThreadsEnded();  // reaps earlier ones, so the list stays short
    LeftThreads& left = leftThreads();
    std::lock_guard lock(left.mutex);
    left.threads.push_back(thread_);
}

void DetachableExecutor::post(std::function<void()> work, std::function<void()> dropped) {
    {
        std::lock_guard lock(state_->mutex);
        state_->queue.push_back({std::move(work), std::move(dropped)});
    }
    state_->wake.notify_one();
}

bool DetachableExecutor::isCurrent() const { return pthread_equal(pthread_self(), thread_) != 0; }

bool DetachableExecutor::leftThreadsEnded() {
    LeftThreads& left = leftThreads();
    std::lock_guard lock(left.mutex);
    std::erase_if(left.threads, [](pthread_t thread) { return pthread_tryjoin_np(thread, nullptr) == 0; });
    return left.threads.empty();
}

void* DetachableExecutor::loop(void* held) {
    std::unique_ptr<std::shared_ptr<State>> owned(static_cast<std::shared_ptr<State>*>(held));
    State& state = **owned;
    // Thread names are limited to 15 bytes; keep the end of the label, it is the telling part.
    QByteArray name = state.label.toUtf8();
    if (name.size() > 15) name = name.right(15);
    pthread_setname_np(pthread_self(), name.constData());

    for (;;) {
        State::Job job;
        {
            std::unique_lock lock(state.mutex);
            state.wake.wait(lock, [&] { return state.stopping || !state.queue.empty(); });
            if (state.queue.empty()) break;
            job = std::move(state.queue.front());
            state.queue.pop_front();
            state.busy = true;
        }
        job.work();
        // What the job owned goes here, while its owner may still count it as running.
        job = {};
        std::lock_guard lock(state.mutex);
        state.busy = false;
    }
    return nullptr;
}

}  // namespace murvo
