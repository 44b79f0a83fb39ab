/*
 * Answers which dictation mode applies to an application and browser address, and lists the stored
 * modes, translating store objects into the pipeline's own value types. Both queries build their
 * modes through snapshot(), so a mode has the same form in either answer.
 */
#include "pipeline/StoreModeSource.h"

#include "data/DictationMode.h"
#include "data/ModeResolver.h"
#include "data/ModelContext.h"

namespace murvo {

namespace {

// Only the parts that took part in the match are passed on; a default-mode match carries neither
// address nor application.
ModeMatchReason reasonOf(const ModeResolver::MatchReason& reason) {
    using From = ModeResolver::MatchReason::Kind;
    using To = ModeMatchReason::Kind;
    switch (reason.kind) {
    case From::urlAndAppBinding:
        return {To::urlAndAppBinding, reason.url, reason.app};
    case From::urlBinding:
        return {To::urlBinding, reason.url, {}};
    case From::appBinding:
        return {To::appBinding, {}, reason.app};
    case From::defaultMode:
        break;
    }
    return {};
}

}  // namespace

ModeSnapshot StoreModeSource::snapshot(const DictationMode& mode) {
    return ModeSnapshot{mode.id().toString(QUuid::WithoutBraces), mode.name(), mode.customInstructions(),
                        mode.languageCode(), mode.outputLanguage(), mode.iconName()};
}

std::optional<ResolvedMode> StoreModeSource::resolve(const QString& bundleID, const std::optional<QString>& browserURL) {
    // An empty identifier means no known application, so the resolver gets an absent value instead
    // of an empty one.
    const std::optional<QString> app = bundleID.isEmpty() ? std::nullopt : std::optional<QString>(bundleID);
    const auto result = ModeResolver::resolve(app, browserURL, context_);
    if (!result || !result->mode) return std::nullopt;
    return ResolvedMode{snapshot(*result->mode), reasonOf(result->matchReason)};
}

std::vector<ListedMode> StoreModeSource::allModes() {
    // A failed read offers nothing rather than a stale list.
    const auto modes = context_.fetch<DictationMode>().valueOr({});
    std::vector<ListedMode> listed;
    listed.reserve(modes.size());
    // Disabled modes are listed too, with their flag and sort position; nothing is filtered or
    // sorted here.
    for (const auto& mode : modes) listed.push_back(ListedMode{snapshot(*mode), mode->isEnabled(), mode->sortOrder()});
    return listed;
}

}  // namespace murvo
