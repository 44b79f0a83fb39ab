#pragma once

#include "input/FocusVerdict.h"
#include "input/PasteLanding.h"
#include "pipeline/DictationFlow.h"
#include "pipeline/InsertTargetProbe.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace murvo {

// Where a pasted text went: whether the focus at the paste is the one the dictation started
// in, and, when it moved, whether the text showed up in the focused field all the same.
// Each question logs one line. Main thread; the reads run through the probe.
class InsertTarget {
public:
    InsertTarget(InsertTargetProbe& probe, Clock& clock) : probe_(probe), clock_(clock) {}

    struct Refinement {
        FocusVerdict verdict = FocusVerdict::differentElement;
        bool startValid = true;
        QString webAreaNote = QStringLiteral("-");  // "same", "diff", "nil" or "-"
    };

    // The start snapshot's element differs from the current one: a start element that still
    // answers stays differentElement; one that has gone (a re-rendered field) is judged by
    // web area, else by window.
    QCoro::Task<Refinement> refineElementVerdict(AccessibleRef startElement, FocusSnapshot startSnapshot,
                                                 AccessibleRef currentElement, FocusSnapshot currentSnapshot);

    // The verdict for the flow's start target against the application in front right after
    // the paste. Takes a current snapshot only when the same application is still in front.
    QCoro::Task<FocusVerdict> resolveInsertTarget(DictationFlowPtr flow, std::optional<FrontApplication> frontApp);

    // Whether `text` arrived in the focused field of `app`, pasted at `insertedAt`.
    QCoro::Task<PasteLanding> checkPasteLanding(QString text, FrontApplication app, MonoTime insertedAt,
                                                std::optional<QString> before, CancellationToken token);

private:
    InsertTargetProbe& probe_;
    Clock& clock_;
};

// The bundle identifier of a flow's target, absent when none is known.
std::optional<QString> flowBundleID(const DictationFlow& flow);
std::optional<QString> frontBundleID(const std::optional<FrontApplication>& app);

}  // namespace murvo
