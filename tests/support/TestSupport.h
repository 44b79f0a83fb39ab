#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>
#include <functional>

namespace murvo::test {

// Runs the event loop until `done` answers true or `timeout` passes; answers `done()`.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs pending events (queued calls, zero timers) a few times over.
void drainEvents();

// Runs `task` to its end on the event loop and returns its result, or rethrows its
// exception (QCoro::waitFor alone would spin for ever on a task that throws).
template <typename T>
T await(QCoro::Task<T>&& task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor([](QCoro::Task<T> t, std::exception_ptr& e) -> QCoro::Task<void> {
            try {
                co_await std::move(t);
            } catch (...) {
                e = std::current_exception();
            }
        }(std::move(task), error));
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> result = QCoro::waitFor([](QCoro::Task<T> t, std::exception_ptr& e) -> QCoro::Task<std::optional<T>> {
            try {
                co_return co_await std::move(t);
            } catch (...) {
                e = std::current_exception();
            }
            co_return std::nullopt;
        }(std::move(task), error));
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }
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

// Sanitizer reports of the programs the tests start are written to files in one folder
// (MURVO_SANITIZER_LOG_DIR, which scripts/with-test-desktop checks after the run), named
// "<program>.<pid>". Adds the settings to `env`; answers the reports of `pid` (every report
// when pid is 0), or nothing.
void writeSanitizerReportsTo(QProcessEnvironment& env, const QString& program);
QString sanitizerReports(qint64 pid);

// Runs a program to its end (at most `timeoutMs`) and answers its standard output, or
// nullopt when it could not run or exited with an error.
std::optional<QString> runTool(const QString& program, const QStringList& arguments, int timeoutMs = 20000);

// Closes the X window `window` (its id as xdotool prints it) as a user does: a click on the close
// button at the right end of the window manager's title bar, the square of the title bar's height
// there. Answers whether it found a title bar to click.
bool closeFromTitleBar(const QString& window);

}  // namespace murvo::test
