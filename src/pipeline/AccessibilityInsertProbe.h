#pragma once

#include "pipeline/InsertTargetProbe.h"

namespace murvo {

class Accessibility;

// The insertion checks over the desktop's accessibility service. Elements cross into the
// pipeline as references whose id names the element; the handles behind the most recent
// ones are kept, so an element of a start snapshot can be asked again at the paste.
class AccessibilityInsertProbe : public InsertTargetProbe {
public:
    AccessibilityInsertProbe(Accessibility& ax, Clock& clock);

    // The reference of an element, remembered for later reads.
    static AccessibleRef remember(const AXRef& element);
    // The element behind a reference; without a remembered handle it cannot be reached.
    static AXRef resolve(const AccessibleRef& ref);

    QCoro::Task<FocusSnapshot> captureInsertFocus(qint64 processId) override;
    QCoro::Task<std::optional<QString>> elementRole(AccessibleRef element) override;
    QCoro::Task<std::optional<AccessibleRef>> findWebArea(AccessibleRef element) override;
    QCoro::Task<std::optional<QString>> focusedValue(qint64 processId) override;
    QCoro::Task<PasteLanding> checkLanding(qint64 processId, QString text, MonoTime pastedAt,
                                           std::optional<QString> before, CancellationToken token) override;

private:
    Accessibility& ax_;
    Clock& clock_;
};

}  // namespace murvo
