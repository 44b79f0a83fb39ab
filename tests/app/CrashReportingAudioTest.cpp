// The shared input stream cannot start because its microphone, a source of the test sound server,
// is removed as the stream connects: the program's wiring hands the failure to the crash reporter,
// which keeps it on disk with the stream's audio context.
#include "app/CrashReporting.h"
#include "audio/AudioDeviceManager.h"
#include "audio/AudioStreamHub.h"
#include "platform/UserDefaults.h"
#include "platform/linux/LocalCrashReporter.h"
#include "platform/linux/PulseAudioServer.h"

#include "../audio/support/PulseAudioTestTools.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using namespace std::chrono_literals;

// The sound server as the program sees it, but for one source: no other microphone to fall back on.
class OneSourcePort final : public AudioDevicePort {
public:
    // Keeps a reference, so the real port must outlive this one.
    OneSourcePort(AudioDevicePort& real, QString uid) : real_(real), uid_(std::move(uid)) {}

    // A failed listing stays nullopt, while a removed source gives an empty list. The two must
    // remain distinct for the caller.
    std::optional<std::vector<AudioDeviceInfo>> devices() override {
        auto all = real_.devices();
        if (!all) return all;
        std::vector<AudioDeviceInfo> mine;
        for (const auto& d : *all)
            if (d.uid == uid_) mine.push_back(d);
        return mine;
    }
    // Filtered as well, so another microphone cannot be reached by its id when the list does not
    // show it.
    std::optional<AudioDeviceInfo> device(std::uint32_t id) override {
        auto d = real_.device(id);
        if (!d || d->uid != uid_) return std::nullopt;
        return d;
    }
    // Picks the one visible source instead of asking the server for its default, which could be a
    // different device. 0 stands for no device, also when the listing failed.
    std::uint32_t defaultInputDevice() override {
        const auto mine = devices();
        return mine && !mine->empty() ? mine->front().id : 0;
    }
    void setChangeHandler(std::function<void(AudioDeviceEvent)> handler) override {
        real_.setChangeHandler(std::move(handler));
    }

private:
    AudioDevicePort& real_;
    QString uid_;
};

// The real capture, whose first stream loses its source just before it connects.
class VanishingSourceCapture final : public AudioCapturePort {
public:
    VanishingSourceCapture(AudioCapturePort& real, int module) : real_(real), module_(module) {}
    bool isAvailable() override { return real_.isAvailable(); }
    // A failed creation is passed on with the real status; otherwise the stream is wrapped so that
    // its initialize() can be intercepted.
    std::unique_ptr<AudioCaptureStream> createStream(int* status) override {
        auto stream = real_.createStream(status);
        if (!stream) return nullptr;
        return std::make_unique<Stream>(std::move(stream), *this);
    }
    bool removed() const { return removed_; }

private:
    class Stream final : public AudioCaptureStream {
    public:
        Stream(std::unique_ptr<AudioCaptureStream> real, VanishingSourceCapture& owner)
            : real_(std::move(real)), owner_(owner) {}
        int bindDevice(std::uint32_t id) override { return real_->bindDevice(id); }
        int readDeviceSampleRate(double* rate) override { return real_->readDeviceSampleRate(rate); }
        int setFormat(double rate, int channels) override { return real_->setFormat(rate, channels); }
        void setCallbacks(AudioCaptureCallbacks callbacks) override { real_->setCallbacks(std::move(callbacks)); }
        int initialize() override {
            // Removing the source here, and not in createStream(), means that calls made before
            // initialize() still find it. The exchange lets the first stream alone unload the
            // module; later attempts go straight to the real call and meet a source that is
            // already gone.
            if (!owner_.removed_.exchange(true)) test::unloadModule(owner_.module_);
            return real_->initialize();
        }
        int start() override { return real_->start(); }
        void stop() override { real_->stop(); }

    private:
        std::unique_ptr<AudioCaptureStream> real_;
        // Streams use the flag and module number of their capture, so it has to outlive them. In
        // the test it is declared before the hub.
        VanishingSourceCapture& owner_;
    };

    AudioCapturePort& real_;
    int module_;
    // Atomic, so the test thread can read it whichever thread initialises the stream.
    std::atomic<bool> removed_{false};
};

TEST(CrashReportingAudioTest, StreamThatCannotStartLeavesAReportWithItsAudioContext) {
    ASSERT_TRUE(test::soundServerRunning()) << "start the test sound server (scripts/start-pulseaudio)";
    const auto module = test::loadModule("module-null-source", {"source_name=crashmic", "rate=48000", "channels=1"});
    ASSERT_TRUE(module);
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    PulseAudioServer server;
    OneSourcePort port(server.devices(), QStringLiteral("crashmic"));
    std::uint32_t mic = 0;
    // A newly loaded source may take a moment to appear in the server's list, so this waits for a
    // nonzero id. The id is kept because the source cannot be looked up again after its removal.
    ASSERT_TRUE(test::spinUntil([&] { return (mic = port.defaultInputDevice()) != 0; }));
    AudioDeviceManager devices(port, defaults, defaultClock());
    VanishingSourceCapture capture(server.capture(), *module);
    LocalCrashReporter reporter(folder.path("reports"), false);
    reporter.start({});
    auto hub = std::make_unique<AudioStreamHub>(capture, devices, defaults);
    // Connected before standby starts, so the first failure already has somewhere to go.
    reportAudioStartFailures(*hub, reporter);

    hub->startStandby();
    ASSERT_TRUE(test::spinUntil([&] { return !reporter.capturedReports().isEmpty(); }, 30s));
    // Shows that the start failed after the staged removal and not for some earlier reason.
    EXPECT_TRUE(capture.removed());
    EXPECT_FALSE(hub->isRunning());
    // The hub is stopped, waited for and destroyed before the reports are counted, so no late
    // attempt can add one in between.
    hub->stopStandby();
    ASSERT_TRUE(hub->waitForLifecycle(5s));
    hub.reset();

    ASSERT_EQ(reporter.capturedReports().size(), 1);
    QFile file(reporter.capturedReports().first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("error: AudioStreamHub start failed: ")) << text.toStdString();
    const qsizetype at = text.indexOf("scope context audio: ");
    ASSERT_GE(at, 0) << text.toStdString();
    // sizeof counts the terminating zero of the literal, hence the minus one. The JSON runs from
    // there to the end of its line.
    const qsizetype from = at + qsizetype(sizeof("scope context audio: ") - 1);
    const QJsonObject audio = QJsonDocument::fromJson(text.mid(from, text.indexOf('\n', from) - from)).object();
    EXPECT_EQ(audio.value("component").toString(), "AudioStreamHub");
    EXPECT_EQ(audio.value("deviceID").toInteger(), qint64(mic));
    EXPECT_EQ(audio.value("attemptedDeviceIDs").toString(), QString::number(mic));
    // The fallback is the opposite of the expected value, so a missing key fails the check. The -1
    // in the next check does the same.
    EXPECT_EQ(audio.value("requestedDeviceAlive").toBool(true), false);
    // 0 is what OneSourcePort answers once its source is gone, so the context describes the
    // devices after the removal.
    EXPECT_EQ(audio.value("defaultInputDeviceID").toInteger(-1), 0);
}

}  // namespace
}  // namespace murvo
