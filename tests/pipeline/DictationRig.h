#pragma once

// A dictation pipeline whose jobs run the real processor against the stand-in service, with
// the desktop (recording, insertion, focus) faked and time virtual.

#include "support/PipelineHarness.h"

#include "AudioFixtures.h"
#include "ServiceHarness.h"

#include "data/ModelContainer.h"
#include "data/RemoteDictionaryManager.h"
#include "data/SettingsKeys.h"
#include "pipeline/APISpeechServiceClient.h"
#include "pipeline/DictationProcessor.h"
#include "pipeline/InsertTargetProbe.h"
#include "pipeline/PolishService.h"
#include "pipeline/TextInserter.h"
#include "pipeline/TranscriptionService.h"
#include "platform/NotificationCenter.h"
#include "platform/fake/MemorySecretStore.h"
#include "service/HttpSession.h"
#include "service/KeychainManager.h"
#include "service/MurvoAPIClient.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace murvo::test {

// A recorder whose encoding gives a set outcome (a real Ogg/Opus tone by default), or the
// queued ones first, one per recording.
class EncodedRecorder : public FakeRecorder {
public:
    using FakeRecorder::FakeRecorder;
    QCoro::Task<AudioEncodeOutcome> encodeRecording(CapturedAudio) override {
        ++encodeCount;
        if (!queued.empty()) {
            AudioEncodeOutcome next = queued.front();
            queued.erase(queued.begin());
            co_return next;
        }
        co_return AudioEncodeOutcome(outcome);  // a copy: co_return of a member moves it out
    }
    static AudioEncodeOutcome tone(double seconds, std::optional<AudioLevelStats> levels = std::nullopt) {
        const QByteArray ogg = QByteArray::fromStdString(oggOpusTone(seconds));
        return AudioEncodeOutcome::success(AudioRecordingResult{ogg, ogg, levels});
    }
    AudioEncodeOutcome outcome = tone(1.0);
    std::vector<AudioEncodeOutcome> queued;
};

// Pastes into nothing: records what was pasted and when, and how the clipboard was settled.
class FakeTextInserter : public TextInserter {
public:
    explicit FakeTextInserter(Clock& clock) : clock_(clock) {}
    struct Paste {
        QString text;
        MonoTime at;
    };
    QCoro::Task<void> insertViaClipboard(QString text) override {
        pastes.push_back({text, clock_.monotonicNow()});
        if (answerLater) co_await nextTurn();
        pending = PendingRestore{PasteboardSnapshot{{{QStringLiteral("text/plain"), QByteArray("users clip")}}}, ++count};
        co_return;
    }
    std::optional<PendingRestore> takePendingRestore() override { return std::exchange(pending, std::nullopt); }
    void restoreAfterHold(const PendingRestore&, bool keep) override { restores.push_back(keep); }
    // Whether the target never read the pasted text (the text stayed on the clipboard).
    bool unread = false;
    int unreadQuestions = 0;  // how often the processor waited to hear whether the target read it
    QCoro::Task<bool> pasteWentUnread() override {
        ++unreadQuestions;
        co_return unread;
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& p : pastes) out << p.text;
        return out;
    }

    bool answerLater = false;  // finish on a later turn of the main loop, as a real paste does
    std::vector<Paste> pastes;
    std::optional<PendingRestore> pending;
    std::vector<bool> restores;  // the keep flag of each settled restore
    qint64 count = 0;

private:
    Clock& clock_;
};

// The focus after the paste and the focused field, as the test sets them.
class FakeInsertProbe : public InsertTargetProbe {
public:
    QCoro::Task<FocusSnapshot> captureInsertFocus(qint64 processId) override {
        captures.push_back(processId);
        if (answerLater) co_await nextTurn();
        co_return FocusSnapshot(current);
    }
    QCoro::Task<std::optional<QString>> elementRole(AccessibleRef element) override {
        if (answerLater) co_await nextTurn();
        if (auto it = liveRoles.find(element.id); it != liveRoles.end()) co_return std::optional<QString>(it->second);
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<AccessibleRef>> findWebArea(AccessibleRef element) override {
        if (answerLater) co_await nextTurn();
        if (auto it = webAreas.find(element.id); it != webAreas.end()) co_return AccessibleRef{it->second};
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> focusedValue(qint64) override {
        if (answerLater) co_await nextTurn();
        co_return std::optional<QString>(valueBefore);
    }
    QCoro::Task<PasteLanding> checkLanding(qint64, QString text, MonoTime, std::optional<QString> before,
                                           CancellationToken) override {
        landingChecks.push_back({text, before});
        if (answerLater) co_await nextTurn();
        co_return landing;
    }

    bool answerLater = false;  // answer on a later turn of the main loop, as the accessibility bus does
    FocusSnapshot current;
    std::map<QString, QString> liveRoles;  // elements that still answer, with their role
    std::map<QString, QString> webAreas;   // element → its web area
    std::optional<QString> valueBefore;
    PasteLanding landing = PasteLanding::landed;
    std::vector<qint64> captures;
    std::vector<std::pair<QString, std::optional<QString>>> landingChecks;
};

inline FocusSnapshot textField(const QString& element, const QString& window = QStringLiteral("w1"),
                               std::optional<QString> webArea = std::nullopt) {
    FocusSnapshot s;
    s.window = AccessibleRef{window};
    s.element = AccessibleRef{element};
    s.elementRole = QStringLiteral("AXTextField");
    if (webArea) s.webArea = AccessibleRef{*webArea};
    return s;
}

struct DictationRigOptions {
    bool withStore = false;  // a model store in the test's folder, for vocabulary and history
};

// One orchestrator whose jobs are real dictation jobs against a running stand-in service.
class DictationRig {
public:
    using Options = DictationRigOptions;

    DictationRig(ServiceHarness& service, const QString& accessToken, Options options = {})
        : service_(service) {
        defaults = std::make_unique<UserDefaults>(folder.path("defaults.json"));
        defaults->setValue(keys::onboardingCompleted, true);
        defaults->setValue(keys::screenContextEnabled, false);
        defaults->setValue(keys::speechLanguage, QStringLiteral("en-US"));
        account.restore.open();

        secrets = std::make_shared<MemorySecretStore>();
        keychain = std::make_unique<KeychainManager>(secrets, *defaults, QStringLiteral("ai.murvo.app"));
        secrets->put(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"),
                     accessToken.toUtf8());
        const int port = service.port();
        client = std::make_unique<MurvoAPIClient>(MurvoAPIClient::Dependencies{
            &session, keychain.get(), &clock, [port] { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)); },
            [] { return QStringLiteral("e30="); }, [] { return QStringLiteral("Test Microphone"); },
            [this](std::optional<Secret>, QString) -> QCoro::Task<TokenRefreshOutcome> {
                ++renewals;
                co_return TokenRefreshOutcome(renewal);
            }});
        speech = std::make_unique<APISpeechServiceClient>(*client);
        transcription = std::make_unique<TranscriptionService>(*speech);
        polishing = std::make_unique<PolishService>(*speech);

        if (options.withStore) {
            auto opened = ModelContainer::open(folder.path("murvo.store"), clock);
            if (opened) container = std::move(*opened);
            systemDictionary = std::make_unique<RemoteDictionaryManager>(std::nullopt);
        }

        DictationProcessor::Dependencies p;
        p.clock = &clock;
        p.defaults = defaults.get();
        p.client = client.get();
        p.transcription = transcription.get();
        p.polishing = polishing.get();
        p.targetProbe = &probe;
        p.insertProbe = &insertProbe;
        p.inserter = &inserter;
        p.notifications = &notifications;
        p.modelContext = container ? &container->mainContext() : nullptr;
        p.systemDictionary = systemDictionary.get();
        p.userEmail = [] { return std::optional<QString>(QStringLiteral("speaker@example.com")); };
        p.localization = [] { return LocalizationBundle(); };
        processor = std::make_unique<DictationProcessor>(p);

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
        d.processor = processor.get();
        d.localization = [] { return LocalizationBundle(); };
        orchestrator = std::make_unique<RecordingOrchestrator>(d);
        orchestrator->setModeSource(&modes);
        orchestrator->setUp();

        probe.setFront(TargetApp{QStringLiteral("org.example.editor"), QStringLiteral("Editor"), 501, std::nullopt});
        probe.focus = textField(QStringLiteral("field"));
        insertProbe.current = probe.focus;
        insertProbe.liveRoles[QStringLiteral("field")] = QStringLiteral("AXTextField");

        QObject::connect(orchestrator.get(), &RecordingOrchestrator::flowEnded, [this](quint64) { ++endedJobs; });
        notifications.observe(QString::fromLatin1(notifications::dictationRecordSaved), &observerContext,
                              [this](const Notification&) {
                                  savedNotices.push_back(inserter.pastes.size());
                                  settledAtNotices.push_back(inserter.unreadQuestions + insertProbe.landingChecks.size());
                              });
    }

    ~DictationRig() {
        // Let every job, sleep and event report run out before the parts go.
        spin([this] {
            return orchestrator->jobs().empty() && processor->reportsInFlight() == 0 && session.activeTransfers() == 0;
        }, std::chrono::seconds(10));
        orchestrator.reset();
        drainEvents();
    }

    // Runs the event loop, moving virtual time on, until `done` or a real-time limit.
    bool spin(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > limit.count()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            clock.advance(std::chrono::milliseconds(20));
            drainEvents();
        }
        return true;
    }

    // A spoken dictation of `length`, from the press to the stop.
    void dictate(Duration length = std::chrono::seconds(1)) {
        orchestrator->toggleRecording(clock.monotonicNow());
        clock.advance(length);
        drainEvents();
        orchestrator->toggleRecording(clock.monotonicNow());
    }
    // One dictation run to the end of its job.
    bool dictateAndFinish(Duration length = std::chrono::seconds(1)) {
        const int before = endedJobs;
        dictate(length);
        return spin([&] { return endedJobs > before; });
    }
    void pressEsc() { hotkeyMonitor.pressEsc(); }
    RecordingState::Kind state() const { return orchestrator->state().kind; }

    // The last notice or prompt the capsule showed ("notice:<text>:…" or "prompt:<title>").
    QString lastNotice() const {
        for (auto it = panel.calls.crbegin(); it != panel.calls.crend(); ++it) {
            if (it->startsWith(QStringLiteral("notice:")) || it->startsWith(QStringLiteral("prompt:"))) return *it;
        }
        return {};
    }

    // The usage events the service received, once every report has been answered.
    QJsonArray events() {
        spin([this] { return processor->reportsInFlight() == 0; }, std::chrono::seconds(5));
        return service_.log("/api/v1/event");
    }

    ServiceHarness& service_;
    FakeClock clock;
    TempFolder folder;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<MemorySecretStore> secrets;
    std::unique_ptr<KeychainManager> keychain;
    HttpSession session;
    TokenRefreshOutcome renewal = TokenRefreshOutcome::unavailable();
    int renewals = 0;
    std::unique_ptr<MurvoAPIClient> client;
    std::unique_ptr<APISpeechServiceClient> speech;
    std::unique_ptr<TranscriptionService> transcription;
    std::unique_ptr<PolishService> polishing;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<RemoteDictionaryManager> systemDictionary;
    NotificationCenter notifications;
    QObject observerContext;

    EncodedRecorder recorder{clock};
    FakeAudioControls audio;
    FakeAccount account;
    FakeShell shell;
    FakePanel panel{clock};
    FakeHotkeyMonitor hotkeyMonitor;
    FakeFocusTracker focusTracker;
    FakeTargetProbe probe{clock};
    FakeModeSource modes;
    FakePasteboard pasteboard;
    FakeTextInserter inserter{clock};
    FakeInsertProbe insertProbe;
    std::unique_ptr<DictationProcessor> processor;
    std::unique_ptr<RecordingOrchestrator> orchestrator;

    int endedJobs = 0;
    std::vector<size_t> savedNotices;  // how many pastes had happened when each record was announced
    // How many pastes had been followed to their end (read by the target, or its landing
    // checked) when each record was announced.
    std::vector<size_t> settledAtNotices;
};

}  // namespace murvo::test
