/*
 * Wires the fakes to one orchestrator, onboarded and with its session restored, and at the end
 * runs pending work out while the fakes still exist.
 */
#include "PipelineHarness.h"

#include "data/SettingsKeys.h"

namespace murvo::test {

PipelineHarness::PipelineHarness() {
    defaults = std::make_unique<UserDefaults>(folder.path("defaults.json"));
    defaults->setValue(keys::onboardingCompleted, true);
    defaults->setValue(keys::screenContextEnabled, false);
    account.restore.open();

    // Lets the panel take and release Esc on the same monitor hook the orchestrator uses.
    panel.takeEsc = [this](std::function<void()> handler) { hotkeyMonitor.setOnEscPressed(std::move(handler)); };

    RecordingOrchestrator::Dependencies d;
    d.clock = &clock;
    d.defaults = defaults.get();
    d.recorder = &recorder;
    d.audio = &audio;
    d.account = &account;
    d.shell = &shell;
    d.panel = &panel;
    d.hotkeyMonitor = &hotkeyMonitor;
    d.focusTracker = &focusTracker;
    d.targetProbe = &probe;
    d.pasteboard = &pasteboard;
    d.processor = &processor;
    d.holdController = &holdController;
    d.submitter = &submitter;
    d.microphones = &microphones;
    d.localization = [] { return LocalizationBundle(); };
    orchestrator = std::make_unique<RecordingOrchestrator>(d);
    orchestrator->setModeSource(&modes);
    orchestrator->setUp();
}

PipelineHarness::~PipelineHarness() {
    // Let every wait, job and sleep still pending run out before the fakes go.
    account.restore.open();
    shell.microphoneAnswer.open();
    drainEvents();
    // Waits can start further waits, hence the loop; the limit of 20 steps of 60 virtual seconds
    // ends teardown even if timers keep being added.
    for (int i = 0; i < 20 && clock.activeTimerCount() > 0; ++i) advance(std::chrono::seconds(60));
    orchestrator.reset();
    drainEvents();
}

}  // namespace murvo::test
