/*
 * Resolves the mode for the current application and browser address through ModeResolver, then
 * converts the answer into the pipeline's own types. The pipeline thus receives a snapshot of
 * values and a match reason instead of the DictationMode itself.
 */
#include "app/StoreModeSource.h"

#include "data/DictationMode.h"
#include "data/ModeResolver.h"

namespace murvo {

namespace {

// Fills in just the parts that took part in the match: a URL match carries no app, and an app
// match no URL. The default mode yields a default-constructed reason.
ModeMatchReason pipelineReason(const ModeResolver::MatchReason& reason) {
    using Kind = ModeResolver::MatchReason::Kind;
    switch (reason.kind) {
    case Kind::urlAndAppBinding: return {ModeMatchReason::Kind::urlAndAppBinding, reason.url, reason.app};
    case Kind::urlBinding: return {ModeMatchReason::Kind::urlBinding, reason.url, {}};
    case Kind::appBinding: return {ModeMatchReason::Kind::appBinding, {}, reason.app};
    case Kind::defaultMode: break;
    }
    return {};
}

}  // namespace

std::optional<ResolvedMode> StoreModeSource::resolve(const QString& bundleID, const std::optional<QString>& browserURL) {
    // No application known: only the default mode can apply.
    const std::optional<QString> app = bundleID.isEmpty() ? std::nullopt : std::optional<QString>(bundleID);
    const auto result = ModeResolver::resolve(app, browserURL, context_);
    // Both a missing result and a result without a mode come back as none, so callers have one
    // case to handle.
    if (!result || !result->mode) return std::nullopt;
    const DictationMode& mode = *result->mode;
    ModeSnapshot snapshot{mode.id().toString(QUuid::WithoutBraces), mode.name(), mode.customInstructions(),
                          mode.languageCode(), mode.outputLanguage()};
    return ResolvedMode{std::move(snapshot), pipelineReason(result->matchReason)};
}

}  // namespace murvo
