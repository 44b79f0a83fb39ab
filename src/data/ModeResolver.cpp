/*
 * Chooses a dictation's mode in two passes over the enabled modes in sortOrder: first by site or
 * application binding, then by the default flag. The address is reduced to a lower-case host once,
 * before the passes.
 */
#include "data/ModeResolver.h"

#include "data/AppBinding.h"
#include "data/URLBinding.h"

#include <QUrl>

namespace murvo {

namespace {

std::optional<QString> hostOf(const std::optional<QString>& address) {
    if (!address || address->isEmpty()) return std::nullopt;
    const QUrl url(*address);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return url.host().toLower();
}

bool hostMatches(const QString& host, const QString& pattern) {
    const QString lowered = pattern.toLower();
    if (lowered.isEmpty()) return false;
    if (host == lowered) return true;
    // For "example.com", "docs.example.com" has a dot at index 16 - 11 - 1 = 4 and matches;
    // "badexample.com" has "d" at index 2 and does not. The size test keeps the index from going
    // negative.
    return host.size() > lowered.size() && host.endsWith(lowered) && host.at(host.size() - lowered.size() - 1) == u'.';
}

}  // namespace

std::optional<ModeResolver::Result> ModeResolver::resolve(const std::optional<QString>& bundleID,
                                                          const std::optional<QString>& address, ModelContext& context) {
    FetchDescriptor<DictationMode> descriptor;
    descriptor.sortBy = {{DictationMode::Key::sortOrder}};
    auto modes = context.fetch(descriptor);
    if (!modes || modes->empty()) return std::nullopt;

    const auto host = hostOf(address);
    std::vector<Ptr<DictationMode>> enabled;
    for (const auto& mode : *modes) {
        if (mode->isEnabled()) enabled.push_back(mode);
    }

    // Order beats kind of binding: an earlier mode bound to the application wins over a later one
    // bound to the site.
    for (const auto& mode : enabled) {
        std::optional<QString> site;
        if (host) {
            for (const auto& binding : mode->urlBindings()) {
                if (hostMatches(*host, binding->pattern())) {
                    site = binding->pattern();
                    break;
                }
            }
        }
        std::optional<QString> app;
        if (bundleID) {
            for (const auto& binding : mode->appBindings()) {
                if (binding->bundleID() == *bundleID) {
                    app = binding->bundleID();
                    break;
                }
            }
        }
        // Tested first, since either single test below would also succeed and lose half of the
        // reason.
        if (site && app) return Result{mode, MatchReason::urlAndAppBinding(*site, *app)};
        if (site) return Result{mode, MatchReason::urlBinding(*site)};
        if (app) return Result{mode, MatchReason::appBinding(*app)};
    }

    // A separate pass, so a default mode early in the order cannot hide a later mode with a
    // matching binding.
    for (const auto& mode : enabled) {
        if (mode->isDefault()) return Result{mode, MatchReason::defaultMode()};
    }
    return std::nullopt;
}

}  // namespace murvo
