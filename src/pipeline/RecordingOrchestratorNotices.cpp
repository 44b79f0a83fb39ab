// The orchestrator's notices and prompts: what a finished, failed or interrupted dictation
// leaves for the user, and the prompts that block the next one.
#include "pipeline/RecordingOrchestrator.h"

#include <QPointer>

namespace murvo {

void RecordingOrchestrator::recordingKeptNothing() {
    // The lost microphone's notice promised the recording was kept; one that then turns out to
    // hold no audio or no speech keeps nothing, and the notice must not say otherwise.
    if (deferredNotice_ && deferredNotice_->kind == JobNotice::Kind::microphoneLost) {
        deferredNotice_ = JobNotice::microphoneLostNothingKept();
    }
}

void RecordingOrchestrator::applyPriorityRule(const JobNotice& notice) {
    if (deferredNotice_ && deferredNotice_->kind == JobNotice::Kind::microphoneLost && notice.kind == JobNotice::Kind::noSpeech) {
        recordingKeptNothing();
        return;
    }
    if (!deferredNotice_ || notice.priority() >= deferredNotice_->priority()) deferredNotice_ = notice;
}

void RecordingOrchestrator::deferNotice(const JobNotice& notice, const CancellationToken& token) {
    if (token.isCancelled()) return;
    // Only the last job still running, with nobody recording, may leave such a notice.
    if (currentFlow_) return;
    if (jobs_.size() > 1) return;
    applyPriorityRule(notice);
}

void RecordingOrchestrator::keepNotice(const JobNotice& notice) { applyPriorityRule(notice); }

void RecordingOrchestrator::presentNotice(const JobNotice& notice) {
    switch (notice.kind) {
    case JobNotice::Kind::error:
        setState(RecordingState::error(notice.text));
        audio_.play(SoundEffect::error);
        panel_.showNotice(notice.text, false, errorNoticeTime);
        return;
    case JobNotice::Kind::copyFallback:
        showCopyFallbackPrompt(notice.text, false);
        return;
    case JobNotice::Kind::copyFallbackUnsure:
        showCopyFallbackPrompt(notice.text, true);
        return;
    case JobNotice::Kind::copyFallbackNoField:
        showCopyFallbackPrompt(notice.text, false, text("目前沒有可輸入的欄位，文字已複製"));
        return;
    case JobNotice::Kind::accessibility:
        showAccessibilityPrompt();
        return;
    case JobNotice::Kind::noSpeech:
        setState(RecordingState::idle());
        panel_.showNotice(text("沒有聽到說話內容"), true, neutralNoticeTime);
        return;
    case JobNotice::Kind::lowVolume:
        setState(RecordingState::idle());
        panel_.showNotice(text("講話有點小聲，靠近麥克風一點"), true, neutralNoticeTime);
        return;
    case JobNotice::Kind::microphoneLost:
        setState(RecordingState::idle());
        panel_.showNotice(text("麥克風中斷了，已保留錄到的內容"), true, errorNoticeTime);
        return;
    case JobNotice::Kind::microphoneLostNothingKept:
        setState(RecordingState::idle());
        panel_.showNotice(text("麥克風中斷了，沒有錄到可保留的內容"), true, errorNoticeTime);
        return;
    }
}

void RecordingOrchestrator::showPrompt(const QString& title, const QString& message, const QString& actionLabel,
                                       std::function<void()> action) {
    setState(RecordingState::prompt(title, message, actionLabel));
    panel_.showPrompt(title, message, actionLabel, std::move(action));
}

void RecordingOrchestrator::showSignInPrompt() {
    isShowingAccessibilityPrompt_ = false;
    setBlockingPrompt(true);
    QPointer<RecordingOrchestrator> self(this);
    showPrompt(text("請先登入"), text("登入以使用語音輸入功能"), text("登入"), [self] {
        if (self) self->account_.signIn(false);
    });
}

void RecordingOrchestrator::showUpdatePrompt() {
    isShowingAccessibilityPrompt_ = false;
    setBlockingPrompt(true);
    QPointer<RecordingOrchestrator> self(this);
    if (shell_.isReadyToInstall()) {
        showPrompt(text("需要重新啟動"), text("新版本已準備好，重新啟動即可完成更新"), text("重新啟動"), [self] {
            if (self) self->shell_.installAndRelaunch(true);
        });
        return;
    }
    // Nothing downloads on an install without an updater: the prompt says how to update it.
    if (!shell_.canUpdateItself()) {
        showPrompt(text("需要更新"), shell_.manualUpdateText(), text("更新"), [self] {
            if (self) self->shell_.showMainWindow();
        });
        return;
    }
    shell_.triggerBackgroundCheck();
    showPrompt(text("需要更新"), text("正在準備更新⋯"), text("更新"), [self] {
        if (self) self->shell_.showMainWindow();
    });
}

void RecordingOrchestrator::showAccessibilityPrompt() {
    isShowingAccessibilityPrompt_ = false;
    setBlockingPrompt(true);
    QPointer<RecordingOrchestrator> self(this);
    showPrompt(text("需要輔助使用權限"), text("快捷鍵與文字插入需要此權限"), text("前往設定"), [self] {
        if (self) self->shell_.showAccessibilityTrustPrompt();
    });
    isShowingAccessibilityPrompt_ = true;
}

void RecordingOrchestrator::showCopyFallbackPrompt(const QString& dictated, bool unsure, const QString& titleText) {
    isShowingAccessibilityPrompt_ = false;
    setBlockingPrompt(false);
    QPointer<RecordingOrchestrator> self(this);
    const QString title = !titleText.isEmpty() ? titleText
                          : unsure             ? text("已切換 App，文字已複製，不確定是否已貼上")
                                               : text("已切換 App，文字已複製");
    showPrompt(title, dictated, text("複製"), [self, dictated] {
        if (self) self->pasteboard_.writePlainText(dictated);
    });
}

void RecordingOrchestrator::microphoneLost() {
    if (!state_.is(RecordingState::Kind::recording)) return;
    // The recording so far is the user's: it goes on to be processed like any other, and the
    // capsule says afterwards why it ended early. One shorter than a tap is dropped unprocessed.
    const bool tooShort = !currentFlow_ || !currentFlow_->recordingStartMonoTime ||
                          clock_.monotonicNow() - *currentFlow_->recordingStartMonoTime < minimumRecording;
    keepNotice(tooShort ? JobNotice::microphoneLostNothingKept() : JobNotice::microphoneLost());
    stopRecording();
}

}  // namespace murvo
