/*
 * Keeps a cached copy of the permission answers and turns it into the rows of the window's strip.
 * A timer tick queues refresh(), which asks PermissionManager, stores what changed and signals it.
 * The rows and the button both work from the cached flags, so what is shown and what is requested
 * come from the same reading.
 */
#include "app/PermissionBannerState.h"

#include "app/PermissionManager.h"
#include "data/UiLocalization.h"
#include "platform/Clock.h"
#include "platform/DesktopPanels.h"
#include "platform/Job.h"
#include "platform/MainQueue.h"

#include <QPointer>

namespace murvo {

PermissionBannerState::PermissionBannerState(PermissionManager& permissions, Clock& clock, DesktopPanels* panels,
                                             QObject* parent)
    : QObject(parent), permissions_(permissions), clock_(clock), panels_(panels) {}

PermissionBannerState::~PermissionBannerState() = default;

bool PermissionBannerState::isPolling() const { return timer_ && timer_->isActive(); }

void PermissionBannerState::refresh() {
    const bool mic = permissions_.isMicrophoneGranted();
    const bool accessibility = permissions_.isAccessibilityGranted();
    const bool onlyFieldReading = !accessibility && permissions_.hasKeyboardAccess();
    const bool screen = permissions_.isScreenRecordingGranted();
    if (mic != micGranted_) {
        micGranted_ = mic;
        emit micGrantedChanged();
    }
    // Two flags share this signal because both shape the row. If the bus is off and the X
    // extensions then vanish, accessibility stays false, but the reason text must still change.
    if (accessibility != accessibilityGranted_ || onlyFieldReading != onlyFieldReadingMissing_) {
        accessibilityGranted_ = accessibility;
        onlyFieldReadingMissing_ = onlyFieldReading;
        emit accessibilityGrantedChanged();
    }
    if (screen != screenRecordingGranted_) {
        screenRecordingGranted_ = screen;
        emit screenRecordingGrantedChanged();
    }
}

void PermissionBannerState::startPolling() {
    refresh();
    // Replacing the pointer destroys an earlier timer, so a second call leaves one timer running,
    // not two.
    timer_ = clock_.createTimer();
    timer_->setCallback([this] { schedulePollRefresh(); });
    timer_->startRepeating(kPollInterval);
}

void PermissionBannerState::stopPolling() { timer_.reset(); }

void PermissionBannerState::schedulePollRefresh() {
    // Nothing here cancels a queued refresh, so one may still run after stopPolling().
    runLater(this, [self = QPointer(this)] {
        if (self) self->refresh();
    });
}

bool PermissionBannerState::isBannerVisible(bool screenContextEnabled) const {
    return !rows(screenContextEnabled).empty();
}

// Screen recording counts only while screen context is enabled: with that off and just this
// permission missing, the list is empty and the banner hides.
std::vector<PermissionBannerState::Row> PermissionBannerState::rows(bool screenContextEnabled) const {
    std::vector<Row> rows;
    if (!micGranted_) rows.push_back({uiText("麥克風"), uiText("錄音需要")});
    // Here the hotkey and pasting need only the X input extensions; the accessibility bus reads
    // the field a text goes into and the selection a dictation rewrites.
    if (!accessibilityGranted_)
        rows.push_back({uiText("輔助使用"), uiText(onlyFieldReadingMissing_ ? "讀取輸入欄位與選取文字需要" : "快捷鍵與文字插入需要")});
    if (screenContextEnabled && !screenRecordingGranted_) rows.push_back({uiText("螢幕錄製"), uiText("螢幕上下文需要")});
    return rows;
}

QString PermissionBannerState::title() { return uiText("部分功能需要設定"); }
QString PermissionBannerState::buttonTitle() { return uiText("前往設定"); }

void PermissionBannerState::requestMissingPermissions(bool screenContextEnabled) {
    if (!micGranted_) {
        // The answer is not used: the next tick picks the state up.
        Job<bool>::start([this](CancellationToken) { return permissions_.requestMicrophoneAccess(); });
        if (panels_) panels_->openSoundSettings();
    }
    // The flags stay as they are until the next refresh, so a second press before then asks again.
    if (!accessibilityGranted_) permissions_.promptAccessibility();
    if (screenContextEnabled && !screenRecordingGranted_) permissions_.requestScreenRecording();
}

}  // namespace murvo
