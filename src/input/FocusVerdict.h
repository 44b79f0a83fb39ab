#pragma once

#include "platform/Accessibility.h"

#include <QString>

#include <optional>

namespace murvo {

// How the insertion target compares with the target a dictation started in.
enum class FocusVerdict {
    sameElement,
    differentElement,
    sameDocument,
    sameWindow,
    differentWindow,
    sameAppOnly,
    differentApp,
    unknown,
};

// The case name, which is also the log name.
QString focusVerdictName(FocusVerdict verdict);
// The verdict of a case name; nothing for an unknown name.
std::optional<FocusVerdict> focusVerdictFromName(const QString& name);

// The verdict of two snapshots (application identifier, focused window, focused element);
// never sameDocument, which only a closer look at a re-created element can tell.
FocusVerdict computeFocusVerdict(const std::optional<QString>& startApp, const std::optional<AXRef>& startWindow,
                                 const std::optional<AXRef>& startElement, const std::optional<QString>& currentApp,
                                 const std::optional<AXRef>& currentWindow,
                                 const std::optional<AXRef>& currentElement);

}  // namespace murvo
