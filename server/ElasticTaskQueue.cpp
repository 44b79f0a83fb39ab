/*
 * Runs queued jobs on threads that are started on demand and kept until shutdown, which drains the
 * queue before joining them.
 */
#include "ElasticTaskQueue.h"

namespace murvo {

ElasticTaskQueue::ElasticTaskQueue(size_t maxWorkers) : maxWorkers_(maxWorkers) {}

ElasticTaskQueue::~ElasticTaskQueue() { shutdown(); }

void ElasticTaskQueue::enqueue(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(fn));
        // Compares waiting workers with queued jobs: one idle worker and two jobs start another
        // thread. At the limit the job simply waits.
        if (idle_ < jobs_.size() && workers_.size() < maxWorkers_) workers_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

void ElasticTaskQueue::shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Joining happens outside the lock, which workers need to finish. A second shutdown, from
        // the destructor, finds an empty list.
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (auto& worker : workers) {
        if (worker.joinable()) worker.join();
    }
}

void ElasticTaskQueue::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            // Connections already accepted are still served before the worker ends.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace murvo
