#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace murvo {

// The server's connection workers. Each connection holds a worker for as long as it stays
// open, so a fixed pool is starved by a few dozen idle sockets of any local program; here a
// worker is started whenever every other one is busy, up to `maxWorkers`. Beyond that,
// connections wait their turn, and the short keep-alive limit frees busy workers soon.
class ElasticTaskQueue : public httplib::TaskQueue {
public:
    explicit ElasticTaskQueue(size_t maxWorkers);
    ~ElasticTaskQueue() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

private:
    void work();

    const size_t maxWorkers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace murvo
