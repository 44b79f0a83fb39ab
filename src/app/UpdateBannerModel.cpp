/*
 * Derives the texts and flags of the update card from the manager's current state. phaseFor
 * reduces that state to three phases or none, and the getters ask for the phase afresh, so no copy
 * can go stale. One forwarded signal tells the view to read the properties again.
 */
#include "app/UpdateBannerModel.h"

#include "app/UpdateManager.h"
#include "data/UiLocalization.h"

namespace murvo {

// Holds a reference to the manager, which must outlive this object.
UpdateBannerModel::UpdateBannerModel(UpdateManager& manager, QObject* parent) : QObject(parent), manager_(manager) {
    connect(&manager_, &UpdateManager::updateCheckStateChanged, this, &UpdateBannerModel::changed);
}

std::optional<UpdateBannerModel::Phase> UpdateBannerModel::phaseFor(const UpdateCheckState& state) {
    using Kind = UpdateCheckState::Kind;
    switch (state.kind) {
    case Kind::Available:
    // Both kinds share one phase: a downloaded update is not yet ready to install, so the card
    // keeps showing progress. A blank version becomes none and selects the title without a number.
    case Kind::Downloaded: return Phase{Phase::Kind::Downloading, trimmedNonEmpty(state.text)};
    case Kind::ReadyToInstall: return Phase{Phase::Kind::Ready, trimmedNonEmpty(state.text)};
    case Kind::Relaunching: return Phase{Phase::Kind::Relaunching, std::nullopt};
    default: return std::nullopt;
    }
}

std::optional<UpdateBannerModel::Phase> UpdateBannerModel::phase() const {
    return phaseFor(manager_.updateCheckState());
}

QString UpdateBannerModel::title() const {
    const auto p = phase();
    if (!p) return {};
    switch (p->kind) {
    case Phase::Kind::Downloading:
        return p->version ? uiText("新版本 v%1 下載中…").arg(*p->version) : uiText("新版本下載中…");
    case Phase::Kind::Ready: return p->version ? uiText("新版本 v%1 已就緒").arg(*p->version) : uiText("新版本已就緒");
    case Phase::Kind::Relaunching: return uiText("重新啟動中…");
    }
    return {};
}

QString UpdateBannerModel::subtitle() const {
    const auto p = phase();
    if (!p) return {};
    switch (p->kind) {
    case Phase::Kind::Downloading: return uiText("下載完成後，會在你離開電腦時自動重新啟動");
    case Phase::Kind::Ready: return uiText("重新啟動即可完成更新，只需幾秒鐘");
    case Phase::Kind::Relaunching: break;
    }
    return {};
}

bool UpdateBannerModel::busy() const {
    const auto p = phase();
    // No phase gives false, so a hidden card is not busy.
    return p && p->kind != Phase::Kind::Ready;
}

bool UpdateBannerModel::hasRestartButton() const {
    const auto p = phase();
    return p && p->kind == Phase::Kind::Ready;
}

QString UpdateBannerModel::restartLabel() const { return uiText("立即重新啟動"); }

void UpdateBannerModel::restart() { manager_.installAndRelaunch(true); }

}  // namespace murvo
