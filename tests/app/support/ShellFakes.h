/*
 * Stands in for the shell's ports, so a test can steer their answers and see what they were told.
 * Public fields set many of the answers, such as the pipeline state or a signed-in account, and
 * const queries leave no trace in the log. Callbacks and state providers handed to a fake are kept
 * in public fields for the test to call. Restoring a session and flushing the keychain each wait
 * on a Gate, so the test decides when they finish.
 */
#pragma once

#include "app/AccountPort.h"
#include "app/HotkeyPort.h"
#include "app/KeychainPort.h"
#include "app/OrchestratorPort.h"
#include "app/SecureInputPort.h"
#include "app/ServiceClientPort.h"
#include "app/UpdatePort.h"
#include "app/WindowPort.h"
#include "platform/MainQueue.h"

#include <QStringList>

#include <coroutine>
#include <optional>
#include <vector>

namespace murvo::test {

// Every fake writes what it was asked into one shared list, so a test can check order.
struct CallLog {
    QStringList calls;
    void add(const QString& call) { calls << call; }
    // Counts exact matches, and arguments are part of the text: "orchestrator.toggle 5" does not
    // count as "orchestrator.toggle".
    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }
};

// A gate coroutines can wait on until the test opens it.
class Gate {
public:
    bool isOpen() const { return open_; }
    // Resumes the waiting coroutines in the order they arrived, inside this call. The flag is set
    // first, so a coroutine that awaits the gate again passes straight through. The list is moved
    // out before the loop, so a second open, even from a resumed coroutine, cannot resume a handle
    // twice. There is no way to close the gate again.
    void open() {
        open_ = true;
        auto waiting = std::move(waiters_);
        for (auto handle : waiting) handle.resume();
    }
    auto operator co_await() {
        // Points back at the gate, which therefore has to stay alive and in place while a
        // coroutine is waiting on it.
        struct Awaiter {
            Gate* gate;
            bool await_ready() const noexcept { return gate->open_; }
            void await_suspend(std::coroutine_handle<> handle) { gate->waiters_.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    bool open_ = false;
    std::vector<std::coroutine_handle<>> waiters_;
};

class FakeOrchestrator final : public OrchestratorPort {
public:
    // The log is held by reference, here and in the other fakes, so it must outlive them. Sharing
    // one log is what makes the order across ports visible.
    explicit FakeOrchestrator(CallLog& log) : log_(log) {}
    PipelineState current;
    bool holdController = true;
    PipelineState state() const override { return current; }
    void setUp() override { log_.add("orchestrator.setUp"); }
    bool hasHoldController() const override { return holdController; }
    // The phase is logged as its number, so the enumerator with value 0 gives "orchestrator.hold
    // 0".
    void handleHold(const HotkeyHold& hold) override { log_.add(QStringLiteral("orchestrator.hold %1").arg(int(hold.phase))); }
    void handleHotkeyToggle(quint64 hostTime) override { log_.add(QStringLiteral("orchestrator.toggle %1").arg(hostTime)); }
    void handleSilentInputHotkey() override { log_.add("orchestrator.silentInputHotkey"); }
    void handleHotkeyUnavailable() override { log_.add("orchestrator.hotkeyUnavailable"); }
    void handleHotkeyRecovered() override { log_.add("orchestrator.hotkeyRecovered"); }
    void startSilentInput() override { log_.add("orchestrator.startSilentInput"); }

private:
    CallLog& log_;
};

class FakeHotkeys final : public HotkeyPort {
public:
    explicit FakeHotkeys(CallLog& log) : log_(log) {}
    HotkeyCallbacks callbacks;
    bool unavailable = false;
    int setCallbacksCount = 0;
    // Keeps the callbacks, so a test can play a hotkey event by calling them. The separate counter
    // shows whether they were set more than once.
    void setCallbacks(HotkeyCallbacks c) override {
        ++setCallbacksCount;
        callbacks = std::move(c);
        log_.add("hotkeys.setCallbacks");
    }
    void start() override { log_.add("hotkeys.start"); }
    bool hotkeyUnavailable() const override { return unavailable; }
    bool watchesSilentInputShortcut() const override { return watchesSilent; }
    bool watchesSilent = true;

private:
    CallLog& log_;
};

class FakeAccount final : public AccountPort {
public:
    explicit FakeAccount(CallLog& log) : log_(log) {}
    bool signedIn = false;
    bool signInPending = false;
    Gate restore;
    std::vector<QUrl> callbacks;
    bool isAuthenticated() const override { return signedIn; }
    void refreshProfile() override { log_.add("account.refreshProfile"); }
    void refreshProfileIfStale() override { log_.add("account.refreshProfileIfStale"); }
    // Leaves one entry at the call and one after the gate opens, so a test can see what happened
    // in between. The task starts running at once, so the first entry is there even before anyone
    // awaits it. If the gate is already open, both are written within the call.
    QCoro::Task<void> awaitRestoredSession() override {
        log_.add("account.awaitRestoredSession");
        co_await restore;
        log_.add("account.sessionRestored");
    }
    void handleCallback(const QUrl& url) override {
        callbacks.push_back(url);
        log_.add("account.handleCallback");
    }
    bool isSignInPending() const override { return signInPending; }

private:
    CallLog& log_;
};

class FakeKeychain final : public KeychainPort {
public:
    explicit FakeKeychain(CallLog& log) : log_(log) {}
    // The queued writes finish when this opens; until then a flush waits.
    Gate queue;
    void migrateLegacyServices() override { log_.add("keychain.migrateLegacyServices"); }
    void fixKeychainACL() override { log_.add("keychain.fixKeychainACL"); }
    // The drained entry appears only after the queue gate opens, which lets a test tell a caller
    // that waits for the writes from one that goes on without them.
    QCoro::Task<void> flushWrites() override {
        log_.add("keychain.flushWrites");
        co_await queue;
        log_.add("keychain.drained");
    }

private:
    CallLog& log_;
};

class FakeServiceClient final : public ServiceClientPort {
public:
    explicit FakeServiceClient(CallLog& log) : log_(log) {}
    // The log line carries only the event's type, so the metadata has to be checked here.
    std::vector<std::pair<QString, QVariantMap>> events;
    void warmUp() override { log_.add("client.warmUp"); }
    QCoro::Task<void> reportEvent(const QString& type, const QVariantMap& metadata) override {
        events.emplace_back(type, metadata);
        log_.add("client.reportEvent " + type);
        co_return;
    }

private:
    CallLog& log_;
};

class FakeUpdates final : public UpdatePort {
public:
    explicit FakeUpdates(CallLog& log) : log_(log) {}
    bool relaunched = false;
    UpdateMenuEntry entry{"檢查更新…", UpdateMenuEntry::Action::CheckForUpdates, false};
    PipelineStateProvider provider;
    bool isUpdateRequired() const override { return false; }
    bool isReadyToInstall() const override { return false; }
    UpdateMenuEntry menuEntry() const override { return entry; }
    void attachUpdater() override { log_.add("updates.attachUpdater"); }
    void checkInBackground() override { log_.add("updates.checkInBackground"); }
    void checkForUpdatesManually() override { log_.add("updates.checkForUpdatesManually"); }
    void installAndRelaunch(bool userInitiated) override {
        // The flag becomes a digit: 1 for an install the user asked for, 0 otherwise.
        log_.add(QStringLiteral("updates.installAndRelaunch %1").arg(userInitiated));
    }
    bool consumeRelaunchMarker() override {
        log_.add("updates.consumeRelaunchMarker");
        // Hands the marker out once: with relaunched set, the first call returns true and clears
        // it, and the second returns false.
        return std::exchange(relaunched, false);
    }
    void setOrchestratorStateProvider(PipelineStateProvider p) override {
        provider = std::move(p);
        log_.add("updates.setOrchestratorStateProvider");
    }

private:
    CallLog& log_;
};

class FakeWindows final : public WindowPort {
public:
    explicit FakeWindows(CallLog& log) : log_(log) {}
    void showMainWindow() override { log_.add("windows.showMainWindow"); }
    void showUpdateWindow() override { log_.add("windows.showUpdateWindow"); }
    // The null check matters while onboarding is unset: without it a null window would equal the
    // null field and count as the onboarding window.
    bool isOnboardingWindow(const QWindow* window) const override { return window && window == onboarding; }
    bool isOnboardingWindowVisible() const override { return onboardingVisible; }
    void bringOpenWindowsForward() override { log_.add("windows.bringOpenWindowsForward"); }
    const QWindow* onboarding = nullptr;
    bool onboardingVisible = false;

private:
    CallLog& log_;
};

class FakeSecureInput final : public SecureInputPort {
public:
    explicit FakeSecureInput(CallLog& log) : log_(log) {}
    std::optional<SecureInputBlock> blocked;
    PipelineStateProvider provider;
    std::function<void()> blockChanged;
    void start() override { log_.add("secureInput.start"); }
    std::optional<SecureInputBlock> block() const override { return blocked; }
    void setOrchestratorStateProvider(PipelineStateProvider p) override {
        provider = std::move(p);
        log_.add("secureInput.setOrchestratorStateProvider");
    }
    void setBlockChanged(std::function<void()> callback) override { blockChanged = std::move(callback); }
    void activateApplication(qint64 pid) override { log_.add(QStringLiteral("secureInput.activate %1").arg(pid)); }

    // Stores the new value before calling back, so a listener that asks block() sees it already.
    // The callback also runs when the value is unchanged, and is skipped if none was set.
    void setBlocked(std::optional<SecureInputBlock> block) {
        blocked = std::move(block);
        if (blockChanged) blockChanged();
    }

private:
    CallLog& log_;
};

}  // namespace murvo::test
