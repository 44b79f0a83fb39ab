/*
 * Presses Return in the target application after a paste, as long as the focus still matches an
 * identity taken earlier. makeAnchor starts reading that earlier identity; runAutoSubmit awaits
 * it, reads a second one, compares the two, and then polls the focused value until the pasted text
 * shows or a time cap runs out. Accessibility reads run on the accessibility executor and the
 * coroutine awaits their futures. Each exit yields one outcome line that begins with "skipped:" or
 * "sent:".
 */
#include "input/SubmitRequest.h"

#include "input/FocusProbe.h"
#include "input/PasteLanding.h"
#include "platform/SerialExecutor.h"
#include "platform/Sleep.h"

#include <QCoro/QCoroFuture>
#include <QUrl>

namespace murvo {

namespace {
// Both caps count from the moment of the paste, not from the start of the wait, so time spent on
// the anchor and the comparison uses them up. The outcome texts below spell them out as 0.5s and
// 0.15s and must change with them.
constexpr Duration kLandingCap = std::chrono::milliseconds(500);
constexpr Duration kUnreadableCap = std::chrono::milliseconds(150);
constexpr Duration kPollSpacing = std::chrono::milliseconds(30);
}  // namespace

// Returns at the first level that settles the question. Example: same app and URL, a different
// element, a dead anchor element, the same window and web area gives {"document", false}, so the
// submit goes on. Without a URL on one side, the same case ends as {"url", unknown}, and the
// caller skips.
SubmitComparison compareSubmitIdentities(const std::optional<SubmitIdentity>& anchor, const SubmitIdentity& c) {
    if (!anchor || !anchor->app || !c.app) return {QStringLiteral("app"), std::nullopt};
    const SubmitIdentity& a = *anchor;
    if (*a.app != *c.app) return {QStringLiteral("app"), true};
    // Tested before the element, so a page that navigated counts as changed even if its element
    // reference still compares equal.
    if (a.url && c.url && *a.url != *c.url) return {QStringLiteral("url"), true};
    if (a.element && c.element) {
        if (*a.element == *c.element) return {QStringLiteral("element"), false};
        // Two different elements prove a move only while the old one still answers; otherwise the
        // field may just have been rebuilt.
        if (c.anchorAlive) return {QStringLiteral("element"), true};
        // The anchor element is gone (a re-rendered field): decide on the coarser levels.
    }
    // Reached when an element is missing on either side or the anchor element is gone. From here
    // on a missing value means unknown, not unchanged.
    if (!a.window || !c.window) return {QStringLiteral("element"), std::nullopt};
    if (*a.window != *c.window) return {QStringLiteral("window"), true};
    if (!a.webArea || !c.webArea) return {QStringLiteral("document"), std::nullopt};
    if (*a.webArea != *c.webArea) return {QStringLiteral("document"), true};
    // URLs present on both sides are equal here, since a difference has already returned above.
    if (a.url && c.url) return {QStringLiteral("document"), false};
    return {QStringLiteral("url"), std::nullopt};
}

// Each finer value hangs on a coarser read: without a focused element there is no web area, and
// without a web area no URL. The window is read independently, so it can be present when the
// element is not.
SubmitIdentity takeSubmitIdentity(Accessibility& ax, std::int32_t pid, const std::optional<QString>& bundleID,
                                  const std::optional<AXRef>& anchorElement) {
    SubmitIdentity identity;
    identity.element = ax.focusedElement(pid);
    if (identity.element) {
        identity.webArea = FocusProbe::findWebArea(ax, *identity.element);
        if (identity.webArea) identity.url = ax.documentURL(*identity.webArea);
    }
    identity.window = ax.focusedWindow(pid);
    // Reading the role serves as the sign of life. The default of true does no harm without an
    // anchor element, because the comparison consults the flag only when both elements exist.
    identity.anchorAlive = anchorElement ? ax.role(*anchorElement).has_value() : true;
    // Copied from the caller, not read from the desktop, so the app level compares the two bundle
    // ids the callers supplied.
    identity.app = bundleID;
    return identity;
}

// An explicit request wins. After that a document URL with a host decides alone, even when the
// title would match; the title counts only when there is no URL or it has no host, as with
// "about:blank".
bool wantsCommandReturn(bool command, const std::optional<QString>& document, const std::optional<QString>& title) {
    if (command) return true;
    if (document) {
        const QUrl url(*document);
        if (url.isValid() && !url.host().isEmpty()) return url.host() == QLatin1String(kHandOffHost);
    }
    return title && title->contains(QString::fromUtf8(kHandOffTitle));
}

Job<std::optional<SubmitIdentity>> SubmitRequest::makeAnchor(Accessibility& ax, const std::optional<ActiveApp>& front) {
    if (!front) return {};
    // Copied out because the job can outlive the caller's `front`. `ax` is only pointed to and
    // must outlive the job.
    const std::int32_t pid = front->pid;
    const QString bundleID = front->bundleID;
    Accessibility* axp = &ax;
    return Job<std::optional<SubmitIdentity>>::start(
        [axp, pid, bundleID](CancellationToken) -> QCoro::Task<std::optional<SubmitIdentity>> {
            // The future is made outside the co_await: g++ 12 destroys temporaries of a co_await
            // expression twice, and the lambda holds a string.
            auto future = axp->executor().run(
                [axp, pid, bundleID] { return std::optional(takeSubmitIdentity(*axp, pid, bundleID)); });
            std::optional<SubmitIdentity> identity = co_await future;
            co_return identity;
        });
}

namespace {

// Owns the arguments for the whole run. The coroutine keeps its own shared pointer, so the
// references it takes into this record stay valid across suspensions.
struct AutoSubmitCall {
    AutoSubmitEnvironment env;
    QString text;
    std::optional<ActiveApp> target;
    bool command;
    Job<std::optional<SubmitIdentity>> anchor;
    MonoTime pastedAt;
    std::optional<QString> before;
    CancellationToken token;
};

// The arguments travel in one shared record: g++ 12 mishandles some by-value coroutine
// parameters of class type.
QCoro::Task<QString> runAutoSubmit(std::shared_ptr<AutoSubmitCall> call) {
    AutoSubmitEnvironment& env = call->env;
    const QString& text = call->text;
    const std::optional<ActiveApp>& target = call->target;
    const bool command = call->command;
    Job<std::optional<SubmitIdentity>>& anchor = call->anchor;
    const MonoTime pastedAt = call->pastedAt;
    const std::optional<QString>& before = call->before;
    const CancellationToken& token = call->token;
    const QString cancelled = QStringLiteral("skipped: app switched or cancelled");
    if (!target) co_return QStringLiteral("skipped: no target app");
    std::optional<SubmitIdentity> a;
    // An invalid job leaves `a` empty, which the comparison reports as unknown at the app level,
    // so the run ends as skipped.
    if (anchor.isValid()) {
        std::optional<SubmitIdentity> taken = co_await anchor;
        a = std::move(taken);
    }
    if (token.isCancelled()) co_return cancelled;

    Accessibility& ax = env.ax;
    const std::int32_t pid = target->pid;
    const QString bundleID = target->bundleID;
    const std::optional<AXRef> anchorElement = a ? a->element : std::nullopt;
    struct Current {
        SubmitIdentity identity;
        std::optional<QString> document;
        std::optional<QString> title;
    };
    // One executor run gathers identity, URL and window title together, so no other task on that
    // executor comes between these reads.
    auto currentFuture = ax.executor().run([&ax, pid, bundleID, anchorElement] {
        Current c;
        c.identity = takeSubmitIdentity(ax, pid, bundleID, anchorElement);
        c.document = c.identity.url;
        if (c.identity.window) c.title = ax.name(*c.identity.window);
        return c;
    });
    const Current current = co_await currentFuture;
    const bool useCommand = wantsCommandReturn(command, current.document, current.title);

    const SubmitComparison comparison = compareSubmitIdentities(a, current.identity);
    // Unknown is handled like a change: only a comparison that says "unchanged" gets as far as the
    // key press.
    if (!comparison.changed.has_value()) co_return QStringLiteral("skipped: identity unknown (%1)").arg(comparison.level);
    if (*comparison.changed) co_return QStringLiteral("skipped: focus changed since Enter (%1)").arg(comparison.level);

    const QString suffix = QStringLiteral(" | match %1 | key %2")
                               .arg(comparison.level, useCommand ? QStringLiteral("⌘Return") : QStringLiteral("Return"));
    // The wait is held to the element focused now, not to the anchor's, which may have been
    // replaced. If no element was read, the first pass of the loop ends as skipped.
    const std::optional<AXRef> expected = current.identity.element;

    // The landing wait.
    enum class Code { notSeen, landed, unreadable, readableWithout };
    // The deadline can only move earlier. An unreadable value at 60 ms pulls it from 500 to 150
    // ms, and it stays there even if a later read succeeds.
    MonoTime deadline = pastedAt + kLandingCap;
    Code code = Code::notSeen;
    while (true) {
        if (token.isCancelled()) co_return cancelled;
        auto readFuture = ax.executor().run([&ax, pid] { return FocusProbe::focusedValue(ax, pid); });
        const auto read = co_await readFuture;
        const std::optional<AXRef>& element = read.first;
        const std::optional<QString>& value = read.second;
        // Checked before the value is looked at, so text that shows up in some other field never
        // counts as landed.
        if (!expected || !element || !(*element == *expected)) co_return QStringLiteral("skipped: focus changed while waiting");
        MonoTime pollDeadline = deadline;
        if (value && valueShowsText(*value, text, before)) {
            code = Code::landed;
            break;
        }
        if (value) {
            // Seen readable without the text: unless a later read shows it, Return is not pressed.
            code = Code::readableWithout;
        } else {
            code = Code::unreadable;
            pollDeadline = std::min(pastedAt + kUnreadableCap, deadline);
        }
        // Tested after the read, so at least one read happens even when the cap passed before the
        // loop began.
        const Duration left = pollDeadline - env.clock.monotonicNow();
        if (left <= Duration::zero()) break;
        // Sleeping no longer than the time left places the last read at about the cap: with 10 ms
        // left it sleeps 10, not 30.
        const bool slept = co_await sleepFor(env.clock, std::min(left, Duration(kPollSpacing)), token);
        if (!slept) co_return cancelled;
        deadline = pollDeadline;
    }

    // The reads above are made for `pid` and do not tell whether that process is in front, so this
    // is asked last, right before the key. An empty answer also differs from `pid` and skips.
    if (token.isCancelled() || env.frontPid() != pid) co_return cancelled;
    if (code == Code::readableWithout) {
        // The field can be read and never showed the text: pressing Return would submit
        // something else.
        co_return QStringLiteral("skipped: not seen by 0.5s cap") + suffix;
    }
    const bool posted = co_await env.postReturn(useCommand);
    QString outcome;
    if (!posted) {
        outcome = QStringLiteral("skipped: key not posted");
    } else if (code == Code::landed) {
        outcome = QStringLiteral("sent: value landed");
    } else if (code == Code::unreadable) {
        outcome = QStringLiteral("sent: value unreadable, waited 0.15s");
    } else {
        outcome = QStringLiteral("sent: not seen by 0.5s cap");
    }
    co_return outcome + suffix;
}

}  // namespace

QCoro::Task<QString> performAutoSubmit(AutoSubmitEnvironment env, QString text, std::optional<ActiveApp> target,
                                       bool command, Job<std::optional<SubmitIdentity>> anchor, MonoTime pastedAt,
                                       std::optional<QString> before, CancellationToken token) {
    // `env` still refers to the caller's Accessibility and Clock, so both must outlive the
    // returned task.
    return runAutoSubmit(std::make_shared<AutoSubmitCall>(AutoSubmitCall{std::move(env), std::move(text),
                                                                         std::move(target), command, std::move(anchor),
                                                                         pastedAt, std::move(before), token}));
}

}  // namespace murvo
