/*
 * Decides, for a dictation about to be inserted, whether the focus is still where it was at the
 * start, and checks after a paste whether it arrived. resolveInsertTarget awaits the focus
 * snapshot taken at the start, takes a second one if the same application is in front, and
 * compares the two; when the text elements differ, refineElementVerdict looks at web areas and
 * windows instead. checkPasteLanding leaves the check itself to the probe and logs the result with
 * the time it took. Application names and identifiers go to the log through redacted().
 */
#include "pipeline/InsertTarget.h"

#include "input/FocusProbe.h"
#include "platform/Log.h"

#include <cmath>

namespace murvo {

// Tasks are awaited as named locals (`auto task = f(); co_await task;`): g++ 12
// destroys the task temporary of `co_await f()` twice when f ends inside its awaiter's
// resumption, as these chains do when an accessibility read finishes.

namespace {

MURVO_LOG_CATEGORY(lc, "Orchestrator")

// The comparison works on accessibility references; ours carry the same identity.
std::optional<AXRef> asAX(const std::optional<AccessibleRef>& ref) {
    // A missing and an invalid reference both become no value, so the comparison sees one kind of
    // unknown.
    if (!ref || !ref->isValid()) return std::nullopt;
    return AXRef(QString(), ref->id);
}

}  // namespace

std::optional<QString> flowBundleID(const DictationFlow& flow) {
    if (!flow.activeApp || flow.activeApp->bundleID.isEmpty()) return std::nullopt;
    return flow.activeApp->bundleID;
}

std::optional<QString> frontBundleID(const std::optional<FrontApplication>& app) {
    if (!app || app->bundleID.isEmpty()) return std::nullopt;
    return app->bundleID;
}

QCoro::Task<InsertTarget::Refinement> InsertTarget::refineElementVerdict(AccessibleRef startElement,
                                                                        FocusSnapshot startSnapshot,
                                                                        AccessibleRef currentElement,
                                                                        FocusSnapshot currentSnapshot) {
    Refinement result;
    // A role that can still be read means the start element still answers, so the result goes back
    // as constructed and its verdict replaces the caller's.
    if (co_await probe_.elementRole(startElement)) co_return result;

    result.startValid = false;
    auto task1 = probe_.findWebArea(currentElement);
    const std::optional<AccessibleRef> currentWebArea = co_await task1;
    // The start element no longer answers, so its web area comes from the start snapshot, while
    // the current one is searched from the element focused now. Equal areas mean the same document
    // even though the elements differ.
    if (currentWebArea && startSnapshot.webArea) {
        const bool same = *currentWebArea == *startSnapshot.webArea;
        result.verdict = same ? FocusVerdict::sameDocument : FocusVerdict::differentElement;
        result.webAreaNote = same ? QStringLiteral("same") : QStringLiteral("diff");
        co_return result;
    }
    result.webAreaNote = QStringLiteral("nil");
    // Without a web area on both sides the windows decide. Only two known and unequal windows give
    // differentWindow; a missing one is no proof of a change and gives sameAppOnly.
    if (startSnapshot.window && currentSnapshot.window) {
        result.verdict = *startSnapshot.window == *currentSnapshot.window ? FocusVerdict::sameAppOnly
                                                                          : FocusVerdict::differentWindow;
    } else {
        result.verdict = FocusVerdict::sameAppOnly;
    }
    co_return result;
}

QCoro::Task<FocusVerdict> InsertTarget::resolveInsertTarget(DictationFlowPtr flow, std::optional<FrontApplication> frontApp) {
    std::optional<FocusSnapshot> start;
    if (flow->startFocusTask.isValid()) start = co_await flow->startFocusTask;

    const std::optional<QString> startApp = flowBundleID(*flow);
    const std::optional<QString> currentApp = frontBundleID(frontApp);
    std::optional<FocusSnapshot> current;
    // Read only when the identifiers match; otherwise current stays empty and the comparison below
    // gets no window or element for it.
    if (start && frontApp && startApp == currentApp) current = co_await probe_.captureInsertFocus(frontApp->processId);

    // An element without a text role counts as unknown for the verdict, so focus on a button, say,
    // is not compared with a text field.
    auto textElement = [](const std::optional<FocusSnapshot>& s) -> std::optional<AccessibleRef> {
        if (!s || !FocusProbe::isTextRole(s->elementRole)) return std::nullopt;
        return s->element;
    };
    auto window = [](const std::optional<FocusSnapshot>& s) { return s ? s->window : std::nullopt; };
    auto element = [](const std::optional<FocusSnapshot>& s) { return s ? s->element : std::nullopt; };

    FocusVerdict verdict = computeFocusVerdict(startApp, asAX(window(start)), asAX(textElement(start)), currentApp,
                                               asAX(window(current)), asAX(textElement(current)));
    std::optional<Refinement> refinement;
    if (verdict == FocusVerdict::differentElement && start && current && start->element && current->element) {
        auto task2 = refineElementVerdict(*start->element, *start, *current->element, *current);
        refinement = co_await task2;
        verdict = refinement->verdict;
    }
    // The same comparison with elements of whatever role. It affects only the log line, which
    // shows it as legacy when it disagrees with the final verdict, for instance when refinement
    // gave sameDocument and this still says differentElement.
    const FocusVerdict plain = computeFocusVerdict(startApp, asAX(window(start)), asAX(element(start)), currentApp,
                                                   asAX(window(current)), asAX(element(current)));

    auto roleText = [](const std::optional<FocusSnapshot>& s) {
        return s && s->elementRole ? *s->elementRole : QStringLiteral("nil");
    };
    const QString legacy = plain != verdict ? QStringLiteral(" (legacy %1)").arg(focusVerdictName(plain)) : QString();
    const QString windows = start && current && start->window && current->window
                                ? (*start->window == *current->window ? QStringLiteral("window same")
                                                                      : QStringLiteral("window diff"))
                                : QStringLiteral("window nil");
    const QString refined = refinement ? QStringLiteral("startValid %1 | webArea %2")
                                             .arg(refinement->startValid ? QStringLiteral("true") : QStringLiteral("false"),
                                                  refinement->webAreaNote)
                                       : QStringLiteral("startValid - | webArea -");
    // Which applications the user dictates into is private.
    qCInfo(lc()).noquote() << QStringLiteral("Insert target: %1%2 |").arg(focusVerdictName(verdict), legacy)
                           << redacted(flow->activeApp ? flow->activeApp->displayName : QStringLiteral("?")) << "→"
                           << redacted(currentApp.value_or(QStringLiteral("?")))
                           << QStringLiteral("| role %1 → %2 | %3 | %4").arg(roleText(start), roleText(current), windows, refined);
    co_return verdict;
}

QCoro::Task<PasteLanding> InsertTarget::checkPasteLanding(QString text, FrontApplication app, MonoTime insertedAt,
                                                          std::optional<QString> before, CancellationToken token) {
    // Times this check alone; the probe gets insertedAt separately, so the logged wait does not
    // include the time between the paste and this call.
    const MonoTime started = clock_.monotonicNow();
    auto task3 = probe_.checkLanding(app.processId, text, insertedAt, before, token);
    const PasteLanding result = co_await task3;
    const auto waited = std::llround(std::chrono::duration<double, std::milli>(clock_.monotonicNow() - started).count());
    qCInfo(lc()).noquote() << QStringLiteral("Paste landing check: %1 | app").arg(pasteLandingName(result))
                           << redacted(app.bundleID.isEmpty() ? QStringLiteral("?") : app.bundleID)
                           << QStringLiteral("| waited %1ms").arg(waited);
    co_return result;
}

}  // namespace murvo
