/*
 * Compares where a dictation started with where the focus is now, and converts verdicts to and
 * from their names. The comparison goes from application to element to window and stops at the
 * first level that decides.
 */
#include "input/FocusVerdict.h"

#include <array>

namespace murvo {

namespace {
// Indexed by the enum's value, so the order must match FocusVerdict exactly; a new case needs its
// name at the same position.
constexpr std::array<const char*, 8> kNames = {"sameElement",     "differentElement", "sameDocument", "sameWindow",
                                               "differentWindow", "sameAppOnly",      "differentApp", "unknown"};
}

QString focusVerdictName(FocusVerdict verdict) { return QString::fromLatin1(kNames[static_cast<size_t>(verdict)]); }

std::optional<FocusVerdict> focusVerdictFromName(const QString& name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == QLatin1String(kNames[i])) return static_cast<FocusVerdict>(i);
    }
    return std::nullopt;
}

FocusVerdict computeFocusVerdict(const std::optional<QString>& startApp, const std::optional<AXRef>& startWindow,
                                 const std::optional<AXRef>& startElement, const std::optional<QString>& currentApp,
                                 const std::optional<AXRef>& currentWindow,
                                 const std::optional<AXRef>& currentElement) {
    if (!startApp || !currentApp) return FocusVerdict::unknown;
    if (*startApp != *currentApp) return FocusVerdict::differentApp;
    // Elements outrank windows: two different fields in one window give differentElement, and the
    // windows count only when an element is missing on either side.
    if (startElement && currentElement) {
        return *startElement == *currentElement ? FocusVerdict::sameElement : FocusVerdict::differentElement;
    }
    if (startWindow && currentWindow) {
        return *startWindow == *currentWindow ? FocusVerdict::sameWindow : FocusVerdict::differentWindow;
    }
    return FocusVerdict::sameAppOnly;
}

}  // namespace murvo
