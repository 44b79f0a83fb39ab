#pragma once

#include "input/ActiveApp.h"
#include "platform/Accessibility.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"
#include "platform/Job.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace murvo {

// Where the focus was, compared before pressing Return for the user.
struct SubmitIdentity {
    std::optional<QString> app;
    std::optional<AXRef> window;
    std::optional<AXRef> element;
    std::optional<AXRef> webArea;
    std::optional<QString> url;
    // Taken with an anchor element: whether that element still answers. Otherwise true.
    bool anchorAlive = true;
};

// How two identities compare: the level that decided, and whether it changed (absent: unknown).
struct SubmitComparison {
    QString level;
    std::optional<bool> changed;
    friend bool operator==(const SubmitComparison&, const SubmitComparison&) = default;
};

SubmitComparison compareSubmitIdentities(const std::optional<SubmitIdentity>& anchor, const SubmitIdentity& current);

// Reads the identity of `pid`'s focus (blocking; on the accessibility executor).
SubmitIdentity takeSubmitIdentity(Accessibility& ax, std::int32_t pid, const std::optional<QString>& bundleID,
                                  const std::optional<AXRef>& anchorElement = {});

// Whether the program's own hand-off page is in front, which submits with Ctrl+Return.
inline constexpr char kHandOffTitle[] = "Quillet — Hand it off";
inline constexpr char kHandOffHost[] = "handoff.murvo.ai";
bool wantsCommandReturn(bool command, const std::optional<QString>& document, const std::optional<QString>& title);

// The Enter-after-insert request of one dictation.
struct SubmitRequest {
    bool command = false;
    // The focus identity at the moment Enter was taken; invalid when no application was in front.
    Job<std::optional<SubmitIdentity>> anchor;

    // Starts reading the front application's focus at once.
    static Job<std::optional<SubmitIdentity>> makeAnchor(Accessibility& ax, const std::optional<ActiveApp>& front);
};

// What performAutoSubmit needs of its surroundings.
struct AutoSubmitEnvironment {
    Accessibility& ax;
    Clock& clock;
    // The process in front right now.
    std::function<std::optional<std::int32_t>()> frontPid;
    // Presses Return or Ctrl+Return; false when nothing was posted.
    std::function<QCoro::Task<bool>(bool command)> postReturn;
};

// Presses Return in the target after an insertion, only while the focus is where it was when
// Enter was pressed and the field (where it can be read) shows the text. Answers the outcome
// line. `before` is the field's value from before the paste, when it was read.
QCoro::Task<QString> performAutoSubmit(AutoSubmitEnvironment env, QString text, std::optional<ActiveApp> target,
                                       bool command, Job<std::optional<SubmitIdentity>> anchor, MonoTime pastedAt,
                                       std::optional<QString> before = {}, CancellationToken token = {});

}  // namespace murvo
