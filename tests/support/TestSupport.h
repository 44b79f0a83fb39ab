#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

namespace murvo::test {

// Runs the event loop until `done` answers true or `timeout` passes; answers `done()`.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs pending events (queued calls, zero timers) a few times over.
void drainEvents();

// Runs `task` to its end on the event loop and returns its result.
template <typename T>
T await(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

// A temporary folder removed with the fixture; path(name) gives a path inside it.
class TempFolder {
public:
    TempFolder() { dir_.setAutoRemove(true); }
    QString path() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

}  // namespace murvo::test
