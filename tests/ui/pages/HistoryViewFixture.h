#pragma once

#include "../../data/ModeStoreFixture.h"
#include "data/DictationRecord.h"
#include "data/ModelContext.h"
#include "data/RemoteDictionaryManager.h"
#include "pipeline/SpeechServiceClient.h"
#include "pipeline/TextPasteboard.h"
#include "platform/NotificationCenter.h"
#include "platform/Sleep.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeAudioPlayback.h"
#include "ui/pages/HistoryListModel.h"
#include "ui/pages/HistoryViewModel.h"

#include <QStringList>

#include <memory>

namespace murvo::test {

class RecordingPasteboard final : public TextPasteboard {
public:
    // Keeps every text in order, so a test can tell a repeated copy from a single one.
    void writePlainText(const QString& text) override { written << text; }
    QStringList written;
};

// Recognition that answers after a second of virtual time, and polishing at once.
class SlowSpeech final : public SpeechServiceClient {
public:
    explicit SlowSpeech(Clock& clock) : clock_(clock) {}
    QCoro::Task<TranscriptionResult> transcribe(QByteArray, QString, std::optional<QString>, QStringList) override {
        // Waits on the test's clock, so the recognition stays pending until a test advances it by
        // a second; the state in between can then be checked without real waiting.
        co_await sleepFor(clock_, std::chrono::seconds(1));
        co_return TranscriptionResult{QStringLiteral("new raw"), false, std::nullopt, std::nullopt};
    }
    QCoro::Task<PolishOutput> polish(PolishMessages, std::optional<QString>, std::optional<bool>) override {
        co_return PolishOutput{QStringLiteral("new polished text"), std::nullopt, std::nullopt};
    }

private:
    Clock& clock_;
};

// A history view model over a temporary store, signed in, with virtual time, a fake sound
// output and clipboard, and its own notification centre. Texts are the source texts.
class HistoryViewFixture : public ModeStoreFixture {
protected:
    void SetUp() override {
        ModeStoreFixture::SetUp();
        // Noon, local time: "today" and "yesterday" do not depend on the machine's time zone.
        clock.setWallTime(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        // The defaults live in the temporary folder, which keeps one test's settings from reaching
        // another.
        defaults = std::make_unique<UserDefaults>(folder.path(QStringLiteral("defaults.json")));
        HistoryViewModel::Services services;
        // Email and locale are read through lambdas at each call, so a test can change the fields
        // after the model is built.
        services.userEmail = [this] { return email; };
        services.playback = &playback;
        services.speech = &speech;
        services.systemDictionary = &systemDictionary;
        services.clock = &clock;
        services.defaults = defaults.get();
        services.context = &main();
        services.pasteboard = &pasteboard;
        services.notifications = &notifications;
        services.interfaceLocale = [this] { return locale; };
        services.bundle = [] { return LocalizationBundle(); };
        vm = std::make_unique<HistoryViewModel>(std::move(services));
    }
    void TearDown() override {
        // Has to come before the base teardown, since the model points into the store's context.
        vm.reset();
        ModeStoreFixture::TearDown();
    }

    HistoryListModel& cards() { return vm->cards(); }

    Ptr<DictationRecord> addRecord(const QString& polished, const QDateTime& when, double seconds = 3.0,
                                   std::optional<QByteArray> audio = std::nullopt) {
        auto record = std::make_shared<DictationRecord>(QStringLiteral("raw ") + polished, polished, seconds);
        record->setUserEmail(email);
        record->setTimestamp(when);
        record->setAudioData(std::move(audio));
        main().insert(record);
        // Saved at once, but no notification is posted: a page already shown learns of the record
        // only when the test posts one or shows the page again.
        EXPECT_TRUE(main().save());
        return record;
    }
    QDateTime today(int hour, int minute) const { return QDateTime(QDate(2026, 3, 10), QTime(hour, minute)); }

    QVariant role(int row, HistoryListModel::Role r) { return cards().data(cards().index(row), r); }
    QStringList column(HistoryListModel::Role r) {
        QStringList values;
        for (int row = 0; row < cards().rowCount(); ++row) values << role(row, r).toString();
        return values;
    }

    // A 16-bit mono WAV whose loudness rises over its length.
    static QByteArray risingWav(double seconds) {
        QByteArray wav = FakeAudioPlayback::silentWav(seconds);
        // The header takes 44 bytes and each sample two.
        const qsizetype samples = (wav.size() - 44) / 2;
        for (qsizetype i = 0; i < samples; ++i) {
            // The sign alternates while the size grows from 1000 at the start through 16000
            // halfway to just under 31000, which still fits 16 bits. The low byte is written
            // first, as WAV requires.
            const qint16 v = qint16((i % 2 ? 1 : -1) * (1000 + 30000 * i / samples));
            wav[44 + 2 * i] = char(v & 0xff);
            wav[44 + 2 * i + 1] = char((v >> 8) & 0xff);
        }
        return wav;
    }

    std::optional<QString> email = QStringLiteral("me@example.com");
    QString locale = QStringLiteral("zh-TW");
    FakeAudioPlayback playback{clock};
    SlowSpeech speech{clock};
    RemoteDictionaryManager systemDictionary{std::nullopt};
    RecordingPasteboard pasteboard;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<HistoryViewModel> vm;
};

}  // namespace murvo::test
