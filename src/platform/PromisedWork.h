#pragma once

#include <QPromise>

#include <exception>
#include <type_traits>

namespace murvo {

// Runs `work` and hands its result, or the exception it threw, to `promise`, then finishes it:
// the body of an executor's job that answers through a QFuture.
template <typename R, typename F>
void fulfil(QPromise<R>& promise, F& work) {
    try {
        if constexpr (std::is_void_v<R>) {
            work();
        } else {
            promise.addResult(work());
        }
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

}  // namespace murvo
