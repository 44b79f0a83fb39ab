/*
 * Passes each breadcrumb to one process-wide sink, copied under sinkMutex but called after
 * unlocking, so a sink may leave breadcrumbs or replace itself without deadlock.
 */
#include "platform/Breadcrumbs.h"

#include <mutex>

namespace murvo {

namespace {
std::mutex sinkMutex;
std::function<void(const Breadcrumb&)>& installedSink() {
    static std::function<void(const Breadcrumb&)> sink;
    return sink;
}
}  // namespace

void leaveBreadcrumb(const QString& category, const QString& message, const QVariantMap& data) {
    std::function<void(const Breadcrumb&)> sink;
    {
        std::lock_guard lock(sinkMutex);
        sink = installedSink();
    }
    if (sink) sink(Breadcrumb{category, message, data});
}

// A thread that has already copied the old sink may still call it after this returns.
void setBreadcrumbSink(std::function<void(const Breadcrumb&)> sink) {
    std::lock_guard lock(sinkMutex);
    installedSink() = std::move(sink);
}

}  // namespace murvo
