#pragma once

#include "data/DictationMode.h"
#include "data/ModelContext.h"

#include <QString>

#include <optional>

namespace murvo {

// Picks the mode for a dictation from the front application and the page it shows. A pure
// read of the store: no state, no log, no cache, so an edit on the modes page counts at
// the next call.
class ModeResolver {
public:
    // Why the mode was chosen. Payloads are the binding's values as stored.
    struct MatchReason {
        enum class Kind { urlAndAppBinding, urlBinding, appBinding, defaultMode };
        Kind kind = Kind::defaultMode;
        QString url;  // the site binding's pattern (urlAndAppBinding, urlBinding)
        QString app;  // the application binding's bundle identifier (urlAndAppBinding, appBinding)

        static MatchReason urlAndAppBinding(QString url, QString app) { return {Kind::urlAndAppBinding, std::move(url), std::move(app)}; }
        static MatchReason urlBinding(QString url) { return {Kind::urlBinding, std::move(url), {}}; }
        static MatchReason appBinding(QString app) { return {Kind::appBinding, {}, std::move(app)}; }
        static MatchReason defaultMode() { return {}; }
        friend bool operator==(const MatchReason&, const MatchReason&) = default;
    };

    struct Result {
        Ptr<DictationMode> mode;
        MatchReason matchReason;
    };

    // The first enabled mode (by sortOrder) bound to the page's host or to the application,
    // else the first enabled default mode, else none. The host is taken only from an address
    // that parses with a host ("example.com" alone has none); site patterns match their own
    // host and deeper subdomains, letter case ignored; bundle identifiers match exactly.
    // A failed fetch counts as an empty store.
    static std::optional<Result> resolve(const std::optional<QString>& bundleID, const std::optional<QString>& address,
                                         ModelContext& context);

    ModeResolver() = delete;
};

}  // namespace murvo
