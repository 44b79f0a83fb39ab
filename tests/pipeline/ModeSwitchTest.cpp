// Choosing the mode by hand while the capsule is up: the mode keys, the capsule's mode menu,
// and the manual choice that holds until automatic matching is chosen again.
#include "support/PipelineHarness.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;
using Kind = RecordingState::Kind;
using Modifier = RecordingOrchestrator::ModeSwitchModifier;

namespace {

const TargetApp notes{QStringLiteral("org.example.notes"), QStringLiteral("Notes"), 101, std::nullopt};
const TargetApp browser{QStringLiteral("org.example.browser"), QStringLiteral("Browser"), 202, std::nullopt};

// Three enabled modes whose creation order differs from their sort order, and a disabled one.
void listModes(FakeModeSource& modes) {
    // Sorted, the enabled modes are Chat (0), Code (5) and Email (20). Draft would come third at
    // 10, but it is disabled and takes no place in the count, so the digit 3 means Email.
    modes.list("Email", 20);
    modes.list("Chat", 0);
    modes.list("Draft", 10, false);
    modes.list("Code", 5);
}

// A missing flow and a flow without a mode both come out as nullopt, so the tests can compare
// without checking the pointer first.
std::optional<QString> flowMode(const DictationFlowPtr& flow) { return flow ? flow->modeName() : std::nullopt; }

QStringList names(const std::vector<ModeSnapshot>& modes) {
    QStringList out;
    for (const auto& m : modes) out << m.name;
    return out;
}

}  // namespace

// A missing, empty or unknown value falls back to option. "none" and "off" give the same empty
// mask, and the second field alone tells them apart: {none, false} leaves the bare keys in use,
// {none, true} turns them off.
TEST(ModeSwitchTest, ModifierSettingGivesTheKeysMask) {
    struct Case {
        std::optional<QString> stored;
        Modifier expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {modifiers::option, false}},
        {"option", {modifiers::option, false}},
        {"control", {modifiers::control, false}},
        {"command", {modifiers::command, false}},
        {"shift", {modifiers::shift, false}},
        {"none", {modifiers::none, false}},
        {"off", {modifiers::none, true}},
        {"hyper", {modifiers::option, false}},
        {"", {modifiers::option, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)").toStdString());
        PipelineHarness h;
        if (c.stored) h.defaults->setValue(keys::modeSwitchModifier, *c.stored);
        else h.defaults->remove(keys::modeSwitchModifier);
        // The setting was changed after the harness was built, so it has to be read from the store
        // at the call.
        EXPECT_EQ(h.orchestrator->readModeSwitchModifier(), c.expected);
    }
}

// Bare digits and A are ordinary typing: without a modifier they are taken only while the user
// speaks, never while jobs merely run or while the capsule's field has the keyboard.
TEST(ModeSwitchTest, ModeKeysAreArmedByModifierAndPhase) {
    // One action and whether the mode keys must be armed right after it.
    struct Step {
        std::string action;
        bool armed;
    };
    struct Case {
        QString setting;
        ModifierFlags mask;
        std::vector<Step> steps;
    };
    // With a modifier the keys stay armed as long as anything is under way. The hotkey starts a
    // recording and stops it, a third press starts another while the first job runs, and Esc drops
    // that one; the job still keeps the keys armed until it ends.
    const std::vector<Step> spoken = {{"down", true},   {"wait:1000", true}, {"down", true},
                                      {"down", true},   {"wait:400", true},  {"esc", true},
                                      {"wait:1000", false}};
    // Opens the typing field, then sends the text. The same steps leave the keys unarmed under
    // "none", where a bare digit belongs to the text being typed.
    const std::vector<Step> typed = {{"silent", true}, {"send", true}, {"wait:1000", false}};
    const std::vector<Case> cases = {
        {"option", modifiers::option, spoken},
        {"option", modifiers::option, typed},
        {"shift", modifiers::shift, spoken},
        {"none", modifiers::none,
         {{"down", true}, {"wait:1000", true}, {"down", false}, {"down", true}, {"wait:400", true},
          {"esc", false}, {"down", true}, {"wait:400", true}, {"down", false}, {"wait:2000", false}}},
        {"none", modifiers::none, {{"silent", false}, {"send", false}, {"wait:1000", false}}},
        {"off", modifiers::none, {{"down", false}, {"wait:1000", false}, {"down", false}, {"wait:1000", false}}},
        {"off", modifiers::none, {{"silent", false}, {"send", false}, {"wait:1000", false}}},
    };
    for (const auto& c : cases) {
        // Some settings appear twice in the table, so the trace also says which kind of script
        // failed.
        SCOPED_TRACE(c.setting.toStdString() + (c.steps.front().action == "silent" ? " typed" : " spoken"));
        PipelineHarness h;
        h.probe.setFront(notes);
        h.defaults->setValue(keys::modeSwitchModifier, c.setting);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const std::string& action = c.steps[i].action;
            if (action == "down") {
                // The same key starts and stops a recording, so what "down" means depends on the
                // steps before it.
                h.pressHotkey();
            } else if (action == "esc") {
                h.hotkeyMonitor.pressEsc();
            } else if (action == "silent") {
                h.orchestrator->startSilentInput();
            } else if (action == "send") {
                // The text holds 1, 2 and an a, the very keys that would pick a mode if they were
                // taken during typing.
                h.viewModel().setTypingText(QStringLiteral("1 apple and 2 pears"));
                h.viewModel().submitTyping();
                drainEvents();
            } else if (action.rfind("wait:", 0) == 0) {
                // Skips the five characters of "wait:", so "wait:400" moves the clock by 400 ms.
                h.advance(std::chrono::milliseconds(std::stoi(action.substr(5))));
            }
            EXPECT_EQ(h.hotkeyMonitor.modeKeysArmed(), c.steps[i].armed)
                << "after step " << i << " (" << action << ") in state " << h.orchestrator->statusText().toStdString();
            // The mask is compared only while the keys are armed, so the "off" rows, which are not
            // armed at any step, never have theirs checked.
            if (h.hotkeyMonitor.modeKeysArmed()) EXPECT_EQ(h.hotkeyMonitor.modeMask, c.mask);
        }
        // Each script has to end with a wait long enough for its jobs to finish.
        EXPECT_EQ(h.state(), Kind::idle);
    }
}

TEST(ModeSwitchTest, ADigitPicksThatEnabledModeInSortOrder) {
    struct Case {
        int digit;
        std::optional<QString> picked;
        QString logged;
    };
    const std::vector<Case> cases = {
        {1, "Chat", "Mode hotkey: index 1 → Chat"},
        {2, "Code", "Mode hotkey: index 2 → Code"},
        {3, "Email", "Mode hotkey: index 3 → Email"},
        {4, std::nullopt, "Mode hotkey index 4 out of range (only 3 enabled modes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digit);
        LogCapture log;
        PipelineHarness h;
        h.probe.setFront(notes);
        // The default mode is not among the listed ones, so a digit cannot seem to work by picking
        // the mode that was already in force.
        h.modes.defaultMode = "General";
        listModes(h.modes);
        h.pressHotkey();
        // The key is taken even for 4, where no mode answers to it: the digit then has no effect
        // and does not reach the application in front.
        ASSERT_TRUE(h.hotkeyMonitor.pressModeDigit(c.digit));
        drainEvents();
        EXPECT_TRUE(log.contains(c.logged, "Orchestrator"));
        const DictationFlowPtr flow = h.orchestrator->currentFlow();
        if (c.picked) {
            EXPECT_EQ(flowMode(flow), c.picked);
            // The match reason of a picked mode reads defaultMode, so it cannot be used to
            // recognise a manual choice. The orchestrator's override and the view model's flag
            // carry that.
            EXPECT_EQ(flow->resolvedMode->matchReason.kind, ModeMatchReason::Kind::defaultMode);
            EXPECT_EQ(h.orchestrator->manualOverrideMode()->name, *c.picked);
            EXPECT_EQ(h.viewModel().modeName(), c.picked);
            EXPECT_TRUE(h.viewModel().modeIsManualOverride());
            EXPECT_TRUE(log.contains("Manual mode override applied: " + *c.picked));
        } else {
            EXPECT_EQ(flowMode(flow), std::optional<QString>("General")) << "nothing changes";
            EXPECT_FALSE(h.orchestrator->manualOverrideMode());
            EXPECT_FALSE(h.viewModel().modeIsManualOverride());
        }
    }

    // Without a model store there is nothing to count in: a digit does nothing.
    PipelineHarness noStore;
    // Removes the source of modes after the harness has set one up, so the list of enabled modes
    // is empty.
    noStore.orchestrator->setModeSource(nullptr);
    noStore.pressHotkey();
    ASSERT_TRUE(noStore.hotkeyMonitor.pressModeDigit(1));
    drainEvents();
    EXPECT_FALSE(noStore.orchestrator->manualOverrideMode());
    EXPECT_TRUE(noStore.orchestrator->enabledModes().empty());
}

// Follows one manual choice through three dictations: made in the first, kept in the second
// against the rules for application and page, cleared there with A, and gone in the third.
TEST(ModeSwitchTest, AManualChoiceHoldsForLaterDictationsUntilAutomaticIsChosen) {
    LogCapture log;
    PipelineHarness h;
    h.modes.appModes[notes.bundleID] = "Notes";
    h.modes.appModes[browser.bundleID] = "Web";
    // Docs is not in the list of modes below, so no digit can reach it and seeing it proves that
    // the page was matched.
    h.modes.siteModes["docs.example.org"] = "Docs";
    h.modes.list("Notes", 0);
    h.modes.list("Web", 1);
    // Third in sort order, which is why the digit 3 picks it.
    h.modes.list("Formal", 2);

    // First dictation, in the notes application: Formal picked with 3.
    h.probe.setFront(notes);
    h.pressHotkey();
    drainEvents();
    // Confirms that automatic matching worked before the pick; otherwise Formal afterwards would
    // say little about the override.
    ASSERT_EQ(flowMode(h.orchestrator->currentFlow()), std::optional<QString>("Notes"));
    ASSERT_TRUE(h.hotkeyMonitor.pressModeDigit(3));
    drainEvents();
    EXPECT_EQ(flowMode(h.orchestrator->currentFlow()), std::optional<QString>("Formal"));
    h.advance(1s);
    // The second press ends the recording, and the two seconds after it cover the processing.
    h.pressHotkey();
    h.advance(2s);
    ASSERT_EQ(h.state(), Kind::idle);
    EXPECT_TRUE(h.orchestrator->manualOverrideMode()) << "the end of a dictation keeps the choice";

    // Second dictation, in a browser on a page with its own mode: still Formal, with the mark.
    h.probe.setFront(browser);
    h.probe.url = QStringLiteral("https://docs.example.org/page");
    // Forgets the calls made during the first dictation, so the check for none further down speaks
    // for the second one alone.
    h.probe.browserCalls.clear();
    h.pressHotkey();
    drainEvents();
    const DictationFlowPtr second = h.orchestrator->currentFlow();
    // Automatic matching would give Docs here, or Web from the application alone; the manual
    // choice outranks both.
    EXPECT_EQ(flowMode(second), std::optional<QString>("Formal"));
    EXPECT_EQ(second->resolvedMode->matchReason.kind, ModeMatchReason::Kind::defaultMode);
    EXPECT_TRUE(h.viewModel().modeIsManualOverride());
    EXPECT_TRUE(h.probe.browserCalls.empty()) << "no page address is read while the choice holds";

    // A returns to automatic matching at once, for this recording's application and page.
    h.panel.calls.clear();
    ASSERT_TRUE(h.hotkeyMonitor.pressModeA());
    drainEvents();
    EXPECT_FALSE(h.orchestrator->manualOverrideMode());
    EXPECT_FALSE(h.viewModel().modeIsManualOverride());
    // The flow taken before the key press is changed in place, in the middle of its recording. The
    // page's mode wins over the application's, so the result is Docs and not Web.
    EXPECT_EQ(flowMode(second), std::optional<QString>("Docs"));
    EXPECT_EQ(h.viewModel().modeName(), std::optional<QString>("Docs"));
    EXPECT_TRUE(h.panel.calls.contains("reposition"));
    EXPECT_TRUE(log.contains("Manual mode override cleared, back to auto-resolve", "Orchestrator"));
    h.advance(1s);
    h.pressHotkey();
    h.advance(2s);

    // And the next dictation is matched automatically again.
    h.probe.setFront(notes);
    // With no page address left, the application's rule alone decides.
    h.probe.url.reset();
    h.pressHotkey();
    drainEvents();
    EXPECT_EQ(flowMode(h.orchestrator->currentFlow()), std::optional<QString>("Notes"));
    EXPECT_FALSE(h.viewModel().modeIsManualOverride());
}

// The override and the capsule's label follow the key at once, while a job that is already running
// keeps the mode it was recorded with.
TEST(ModeSwitchTest, WhileOnlyJobsRunAChoiceChangesNoJobsMode) {
    PipelineHarness h;
    h.probe.setFront(notes);
    h.modes.appModes[notes.bundleID] = "Notes";
    h.modes.list("Notes", 0);
    h.modes.list("Formal", 1);
    // Long enough for the job to be still running at each key press below.
    h.processor.defaultWorkTime = 3s;

    h.dictate();
    ASSERT_EQ(h.state(), Kind::processing);
    // Held by pointer, so the job's own mode can be checked after the capsule has moved on to
    // another.
    const DictationFlowPtr job = h.orchestrator->jobs().front();
    ASSERT_TRUE(h.hotkeyMonitor.pressModeDigit(2));
    drainEvents();
    EXPECT_EQ(h.orchestrator->manualOverrideMode()->name, "Formal");
    EXPECT_EQ(flowMode(job), std::optional<QString>("Notes"));
    // The capsule now names a different mode from that of the job it is showing: it announces what
    // the next dictation will use.
    EXPECT_EQ(h.viewModel().modeName(), std::optional<QString>("Formal"));

    ASSERT_TRUE(h.hotkeyMonitor.pressModeA());
    drainEvents();
    EXPECT_FALSE(h.orchestrator->manualOverrideMode());
    // Going back to automatic matching does not match a running job anew either.
    EXPECT_EQ(flowMode(job), std::optional<QString>("Notes"));

    // A choice made now is the next dictation's.
    ASSERT_TRUE(h.hotkeyMonitor.pressModeDigit(2));
    drainEvents();
    // Outlasts the job's three seconds, so the next press meets an idle pipeline with the choice
    // still in force.
    h.advance(5s);
    h.pressHotkey();
    EXPECT_EQ(flowMode(h.orchestrator->currentFlow()), std::optional<QString>("Formal"));
}

TEST(ModeSwitchTest, CapsuleMenuOffersTheEnabledModesAndAppliesThePick) {
    // "off" disables the mode keys but not the menu, so both settings must give the same result.
    for (const QString& setting : {QStringLiteral("option"), QStringLiteral("off")}) {
        SCOPED_TRACE(setting.toStdString());
        PipelineHarness h;
        h.defaults->setValue(keys::modeSwitchModifier, setting);
        h.probe.setFront(notes);
        h.modes.appModes[notes.bundleID] = "Chat";
        listModes(h.modes);
        // Stops the test here if a callback is missing, since each of the three is called below.
        ASSERT_TRUE(h.panel.modeMenu.modes && h.panel.modeMenu.picked && h.panel.modeMenu.automatic);
        // The menu leaves out disabled modes and sorts as the digits do, so its first entry is the
        // one that 1 picks.
        EXPECT_EQ(names(h.panel.modeMenu.modes()), (QStringList{"Chat", "Code", "Email"}));

        // Uses the typing field and not a recording, so a choice is also shown to reach a typed
        // flow.
        h.orchestrator->startSilentInput();
        // Set by hand on the fake panel, so the request to close the menu has to come from the
        // handling of the pick.
        h.panel.modeMenuOpen = true;
        h.panel.modeMenu.picked(FakeModeSource::mode("Email"));
        drainEvents();
        EXPECT_EQ(h.panel.count("closeModeMenu"), 1);
        EXPECT_EQ(flowMode(h.orchestrator->currentFlow()), std::optional<QString>("Email"));
        EXPECT_TRUE(h.viewModel().modeIsManualOverride());

        // Opened again for the second choice. The count of closings runs on, which is why 2 is
        // expected after it.
        h.panel.modeMenuOpen = true;
        h.panel.modeMenu.automatic();
        drainEvents();
        EXPECT_EQ(h.panel.count("closeModeMenu"), 2);
        // Chat is the mode tied to the notes application, so the typed flow has been matched anew
        // and has not just lost its override.
        EXPECT_EQ(flowMode(h.orchestrator->currentFlow()), std::optional<QString>("Chat"));
        EXPECT_FALSE(h.orchestrator->manualOverrideMode());
    }
}

TEST(ModeSwitchTest, ThePickedModeShowsItsLabelEvenWithTheLabelSettingOff) {
    struct Case {
        std::string name;
        std::optional<QVariant> setting;
        bool staysShown;
    };
    // Only a stored Boolean false lets the label go away again. A missing value, or a text such as
    // "yes", counts as on.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, true},
        {"on", QVariant(true), true},
        {"off: shown for a while", QVariant(false), false},
        {"not a Boolean", QVariant(QStringLiteral("yes")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        if (c.setting) h.defaults->setValue(keys::showIndicatorModeLabel, *c.setting);
        else h.defaults->remove(keys::showIndicatorModeLabel);
        h.probe.setFront(notes);
        listModes(h.modes);
        h.pressHotkey();
        // Clears a label that the start of the recording may have left up, so a visible one
        // afterwards is due to the pick.
        h.viewModel().hideModeLabel();
        ASSERT_TRUE(h.hotkeyMonitor.pressModeDigit(1));
        drainEvents();
        EXPECT_TRUE(h.viewModel().modeLabelVisible());
        // Goes 100 ms past the show time, so a label on a timer is gone by now and one that stays
        // does so because of the setting.
        h.advance(RecordingIndicatorViewModel::labelShowTime + 100ms);
        EXPECT_EQ(h.viewModel().modeLabelVisible(), c.staysShown);
    }
}
