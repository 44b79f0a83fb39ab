#pragma once

#include "platform/Job.h"
#include "platform/SerialExecutor.h"
#include "platform/fake/FakeClock.h"

#include "TestSupport.h"

#include <QCoro/QCoroTask>

namespace murvo::test {

// Runs an asynchronous step that reads through a worker thread and sleeps on a fake clock:
// whenever the worker is idle and the step waits for time, time jumps to the next timer.
template <typename T>
T runOnFakeTime(FakeClock& clock, SerialExecutor& worker, QCoro::Task<T>&& task) {
    auto job = Job<T>::start([&task](CancellationToken) -> QCoro::Task<T> {
        T result = co_await std::move(task);
        co_return result;
    });
    for (int guard = 0; guard < 10000 && !job.isFinished(); ++guard) {
        worker.drain(std::chrono::seconds(5));
        drainEvents();
        if (job.isFinished()) break;
        if (clock.activeTimerCount() > 0) clock.advance(clock.untilNextTimer());
    }
    if (!job.isFinished()) return T{};
    return *job.result();
}

}  // namespace murvo::test
