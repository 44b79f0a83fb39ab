#pragma once

#include "platform/Accessibility.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace murvo {

// Whether pasted text arrived in the focused field.
enum class PasteLanding { landed, notLanded, unreadable };

// "landed", "not-landed", "unreadable".
QString pasteLandingName(PasteLanding landing);

// The text without any whitespace character (spaces, tabs, line breaks, other Unicode spaces).
QString removingWhitespace(const QString& text);

// What a field must show for the text to count as landed: the last 12 user-perceived
// characters of the text without whitespace (all of it when shorter).
QString textTail(const QString& text);

// Whether a field's value shows the text. With the field's value from before the paste, the
// tail must appear more often than it did then: text that was already there is not the paste.
bool valueShowsText(const QString& value, const QString& text, const std::optional<QString>& before = {});

// The verdict over the values read after a paste (absent = unreadable), in any order:
// landed when one shows the text, unreadable when none could be read, else not-landed.
PasteLanding pasteLandingVerdict(const std::vector<std::optional<QString>>& values, const QString& text,
                                 const std::optional<QString>& before = {});

struct PasteLandingCheck {
    PasteLanding result = PasteLanding::unreadable;
    std::vector<std::optional<QString>> samples;
};

// Samples the focused field of `pid` until it shows the text, at most until 0.5 s after the
// paste, or 0.15 s after it once a value could not be read; at most 30 ms apart, at least
// once. Reads run on the accessibility executor; the caller's thread only waits.
QCoro::Task<PasteLandingCheck> checkPasteLanding(Accessibility& ax, Clock& clock, std::int32_t pid, QString text,
                                                 MonoTime pastedAt, std::optional<QString> before = {},
                                                 CancellationToken token = {});

}  // namespace murvo
