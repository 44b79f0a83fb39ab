/*
 * Answers the pipeline's questions about the insertion target by running FocusProbe reads on the
 * accessibility executor. Elements leave as string ids through remember and come back through
 * resolve, with a process-wide table keeping the handles in between. The coroutines resolve an id
 * before queueing the read, so the task carries its own copy of the handle.
 */
#include "pipeline/AccessibilityInsertProbe.h"

#include "input/FocusProbe.h"
#include "platform/Accessibility.h"
#include "platform/SerialExecutor.h"

#include <QCoroFuture>

#include <deque>
#include <map>
#include <mutex>

namespace murvo {

namespace {

// Enough for every snapshot of the dictations in flight.
constexpr size_t kRememberedHandles = 256;

// Both containers hold the same ids: `order` lists them oldest first to choose what to drop.
// Change them together under the mutex.
struct HandleTable {
    std::mutex mutex;
    std::map<QString, AXRef> byId;
    std::deque<QString> order;
};

// One table serves all probe instances, and it is never freed, so late calls during shutdown still
// find it.
HandleTable& table() {
    static HandleTable* t = new HandleTable;
    return *t;
}

// The line break separates bus from path, so bus ":1.5" and path "/a/7" form one id that resolve
// can split again.
QString idOf(const AXRef& element) { return element.bus() + QLatin1Char('\n') + element.path(); }

std::optional<AccessibleRef> rememberOptional(const std::optional<AXRef>& element) {
    if (!element) return std::nullopt;
    return AccessibilityInsertProbe::remember(*element);
}

}  // namespace

AccessibilityInsertProbe::AccessibilityInsertProbe(Accessibility& ax, Clock& clock) : ax_(ax), clock_(clock) {}

AccessibleRef AccessibilityInsertProbe::remember(const AXRef& element) {
    const QString id = idOf(element);
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    // `second` is true only for a new id. Remembering a known element refreshes its handle but not
    // its place in `order`, so entries leave by when they were first added, not by last use.
    if (t.byId.insert_or_assign(id, element).second) {
        t.order.push_back(id);
        // The 257th id pushes out the oldest one, which keeps the table at 256 entries.
        if (t.order.size() > kRememberedHandles) {
            t.byId.erase(t.order.front());
            t.order.pop_front();
        }
    }
    return AccessibleRef{id};
}

AXRef AccessibilityInsertProbe::resolve(const AccessibleRef& ref) {
    HandleTable& t = table();
    {
        std::lock_guard lock(t.mutex);
        if (auto it = t.byId.find(ref.id); it != t.byId.end()) return it->second;
    }
    // The handle has been dropped or was never stored, so a reference is rebuilt from the id's two
    // halves. An id with no line break becomes the path, with an empty bus.
    const qsizetype split = ref.id.indexOf(QLatin1Char('\n'));
    if (split < 0) return AXRef(QString(), ref.id);
    return AXRef(ref.id.left(split), ref.id.mid(split + 1));
}

QCoro::Task<FocusSnapshot> AccessibilityInsertProbe::captureInsertFocus(qint64 processId) {
    Accessibility* ax = &ax_;
    const auto pid = static_cast<std::int32_t>(processId);
    const FocusProbe::Result result = co_await ax->executor().run([ax, pid] { return FocusProbe::capture(*ax, pid, false); });
    FocusSnapshot snapshot;
    snapshot.window = rememberOptional(result.window);
    snapshot.element = rememberOptional(result.element);
    snapshot.elementRole = result.elementRole;
    co_return snapshot;
}

QCoro::Task<std::optional<QString>> AccessibilityInsertProbe::elementRole(AccessibleRef element) {
    Accessibility* ax = &ax_;
    const AXRef ref = resolve(element);
    // Made outside the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    auto reading = ax->executor().run([ax, ref] { return FocusProbe::role(*ax, ref); });
    auto role = co_await reading;
    co_return role;
}

QCoro::Task<std::optional<AccessibleRef>> AccessibilityInsertProbe::findWebArea(AccessibleRef element) {
    Accessibility* ax = &ax_;
    const AXRef ref = resolve(element);
    auto finding = ax->executor().run([ax, ref] { return FocusProbe::findWebArea(*ax, ref); });
    const std::optional<AXRef> area = co_await finding;
    co_return rememberOptional(area);
}

QCoro::Task<std::optional<QString>> AccessibilityInsertProbe::focusedValue(qint64 processId) {
    Accessibility* ax = &ax_;
    const auto pid = static_cast<std::int32_t>(processId);
    // focusedValue yields the element together with its value; only the value is passed on.
    co_return co_await ax->executor().run([ax, pid] { return FocusProbe::focusedValue(*ax, pid).second; });
}

QCoro::Task<PasteLanding> AccessibilityInsertProbe::checkLanding(qint64 processId, QString text, MonoTime pastedAt,
                                                                 std::optional<QString> before, CancellationToken token) {
    // The polling happens inside checkPasteLanding; of its record only the result goes back to the
    // pipeline.
    const PasteLandingCheck check = co_await checkPasteLanding(ax_, clock_, static_cast<std::int32_t>(processId),
                                                               std::move(text), pastedAt, std::move(before), token);
    co_return check.result;
}

}  // namespace murvo
