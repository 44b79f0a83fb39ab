/*
 * Polls a focused field after a paste and decides whether the text arrived. The check gathers
 * samples through the accessibility executor, comparing each readable one at once, and passes them
 * all to the verdict when it stops. Both steps use the same comparison: whitespace is stripped and
 * the text's last graphemes are counted, so line breaks added by the field do not prevent a match.
 */
#include "input/PasteLanding.h"

#include "platform/SerialExecutor.h"
#include "platform/Sleep.h"

#include "input/FocusProbe.h"

#include <QCoro/QCoroFuture>
#include <QTextBoundaryFinder>

namespace murvo {

namespace {
constexpr int kTailLength = 12;
constexpr Duration kLandingCap = std::chrono::milliseconds(500);
constexpr Duration kUnreadableCap = std::chrono::milliseconds(150);
constexpr Duration kPollSpacing = std::chrono::milliseconds(30);
}  // namespace

QString pasteLandingName(PasteLanding landing) {
    switch (landing) {
    case PasteLanding::landed: return QStringLiteral("landed");
    case PasteLanding::notLanded: return QStringLiteral("not-landed");
    case PasteLanding::unreadable: return QStringLiteral("unreadable");
    }
    return {};
}

QString removingWhitespace(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace()) result.append(c);
    }
    return result;
}

QString textTail(const QString& text) {
    const QString compact = removingWhitespace(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, compact);
    finder.toEnd();
    int count = 0;
    qsizetype position = compact.size();
    while (count < kTailLength) {
        const qsizetype previous = finder.toPreviousBoundary();
        if (previous < 0) break;
        // A step that does not move is not counted, so the limit of 12 applies to real graphemes
        // and the cut falls between two of them.
        if (previous == position) continue;
        position = previous;
        ++count;
    }
    return compact.mid(position);
}

bool valueShowsText(const QString& value, const QString& text, const std::optional<QString>& before) {
    const QString tail = textTail(text);
    // An empty tail, from blank text, would match anywhere, so it counts as not shown.
    if (tail.isEmpty()) return false;
    const auto seen = removingWhitespace(value).count(tail);
    if (seen == 0) return false;
    if (!before) return true;
    // With "ok" already in the field, pasting "ok" again gives 2 against 1 and passes; an
    // unchanged field gives 1 against 1 and fails.
    return seen > removingWhitespace(*before).count(tail);
}

PasteLanding pasteLandingVerdict(const std::vector<std::optional<QString>>& values, const QString& text,
                                 const std::optional<QString>& before) {
    bool anyRead = false;
    for (const auto& value : values) {
        if (!value) continue;
        anyRead = true;
        if (valueShowsText(*value, text, before)) return PasteLanding::landed;
    }
    return anyRead ? PasteLanding::notLanded : PasteLanding::unreadable;
}

QCoro::Task<PasteLandingCheck> checkPasteLanding(Accessibility& ax, Clock& clock, std::int32_t pid, QString text,
                                                 MonoTime pastedAt, std::optional<QString> before,
                                                 CancellationToken token) {
    PasteLandingCheck check;
    MonoTime deadline = pastedAt + kLandingCap;
    while (!token.isCancelled()) {
        auto readFuture = ax.executor().run([&ax, pid] { return FocusProbe::focusedValue(ax, pid); });
        const auto read = co_await readFuture;
        const std::optional<QString>& value = read.second;
        check.samples.push_back(value);
        if (value) {
            if (valueShowsText(*value, text, before)) break;
        } else {
            // The minimum can only bring the deadline forward, so a later readable sample does not
            // restore the longer wait. A failed read 140 ms after the paste leaves 10 ms, and the
            // sleep is cut to that.
            deadline = std::min(deadline, pastedAt + kUnreadableCap);
        }
        const Duration left = deadline - clock.monotonicNow();
        if (left <= Duration::zero()) break;
        const bool slept = co_await sleepFor(clock, std::min(left, Duration(kPollSpacing)), token);
        if (!slept) break;
    }
    check.result = pasteLandingVerdict(check.samples, text, before);
    co_return check;
}

}  // namespace murvo
