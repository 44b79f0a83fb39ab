/*
 * Captures from one input device in two stages: the stream's callbacks copy samples and post them
 * to a serial executor, where a second step checks that the unit is still active and calls the
 * user's callback. Two locks split the state: mutex_ guards the stream and its device facts, the
 * mutex in Shared guards the active flag and the callbacks. The order is setup(), the callbacks,
 * start(), then teardown(). Callbacks set before a repeated setup() are lost, because it tears
 * down first and that clears them.
 */
#include "audio/AUHALInputRecorder.h"

#include "platform/Breadcrumbs.h"
#include "platform/Log.h"

#include <chrono>
#include <cmath>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "AUHALInputRecorder")

std::uint64_t monotonicNanoseconds() {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

}  // namespace

// Only deviceUnavailable prints a device number, and the last three kinds print fixed text because
// they have no status to show.
QString AUHALError::description() const {
    const QString s = QString::number(status_);
    switch (kind_) {
    case Kind::instanceCreationFailed: return QStringLiteral("AUHAL instance creation failed: ") + s;
    case Kind::enableInputFailed: return QStringLiteral("Failed to enable AUHAL input: ") + s;
    case Kind::disableOutputFailed: return QStringLiteral("Failed to disable AUHAL output: ") + s;
    case Kind::setDeviceFailed: return QStringLiteral("Failed to set AUHAL device: ") + s;
    case Kind::getFormatFailed: return QStringLiteral("Failed to get AUHAL format: ") + s;
    case Kind::setFormatFailed: return QStringLiteral("Failed to set AUHAL format: ") + s;
    case Kind::setCallbackFailed: return QStringLiteral("Failed to set AUHAL callback: ") + s;
    case Kind::initializeFailed: return QStringLiteral("AUHAL initialization failed: ") + s;
    case Kind::startFailed: return QStringLiteral("AUHAL start failed: ") + s;
    case Kind::deviceUnavailable: return QStringLiteral("AUHAL device unavailable: ") + QString::number(deviceID_);
    case Kind::componentNotFound: return QStringLiteral("AUHAL component not found");
    case Kind::invalidFormat: return QStringLiteral("Invalid native audio format");
    case Kind::notSetUp: return QStringLiteral("AUHAL not set up");
    }
    return {};
}

// What the stream's thread and the queued deliveries share with the unit. Deliveries hold
// it weakly and find it inactive once the unit is torn down.
struct AUHALInputRecorder::Shared {
    // Held to copy or change the fields below, not while a callback runs, so a callback may
    // replace callbacks without deadlocking.
    std::mutex mutex;
    // False before setup, after the stream's own end and after teardown. Both kinds of delivery
    // check it just before calling out.
    bool active = false;
    BufferCallback onBuffer;
    EndedCallback onEnded;
};

AUHALInputRecorder::AUHALInputRecorder(AudioCapturePort& port)
    : port_(port),
      shared_(std::make_shared<Shared>()),
      processing_(std::make_unique<SerialExecutor>(QStringLiteral("com.murvo.auhal-processing"))) {}

AUHALInputRecorder::~AUHALInputRecorder() { teardown(); }

std::optional<AUHALError> AUHALInputRecorder::setup(std::uint32_t deviceID) {
    using K = AUHALError::Kind;
    if (isSetUp()) teardown();
    if (!port_.isAvailable()) return AUHALError::plain(K::componentNotFound);

    // Any stream made here and not kept is disposed when `stream` goes out of scope.
    int status = 0;
    std::unique_ptr<AudioCaptureStream> stream = port_.createStream(&status);
    if (!stream) return AUHALError::withStatus(K::instanceCreationFailed, status);
    if ((status = stream->bindDevice(deviceID)) != 0) return AUHALError::withStatus(K::setDeviceFailed, status);
    double nativeRate = 0;
    if ((status = stream->readDeviceSampleRate(&nativeRate)) != 0)
        return AUHALError::withStatus(K::getFormatFailed, status);
    if ((status = stream->setFormat(kProcessingSampleRate, kProcessingChannels)) != 0)
        return AUHALError::withStatus(K::setFormatFailed, status);
    // Rejects NaN, infinity and rates of zero or less. The rate is only reported and logged;
    // buffers are labelled with the fixed processing rate whatever it is.
    if (!std::isfinite(nativeRate) || nativeRate <= 0) return AUHALError::plain(K::invalidFormat);

    // The callbacks hold the shared state weakly, so blocks still queued when the unit goes away
    // do not keep it alive and simply return.
    std::weak_ptr<Shared> weak = shared_;
    SerialExecutor* processing = processing_.get();  // outlives the stream: teardown stops the stream first
    AudioCaptureCallbacks callbacks;
    callbacks.onData = [weak, processing](const float* samples, std::size_t frames, std::uint64_t hostTime) {
        if (frames == 0) return;
        static_assert(kProcessingChannels == 1, "the server delivers mono; interleaved input would need splitting");
        // The copy lets the queued delivery run later without touching the stream's memory.
        PcmBuffer buffer = PcmBuffer::mono(std::vector<float>(samples, samples + frames), kProcessingSampleRate);
        // A time of 0 is replaced here, on the stream's thread and before queueing, so waiting in
        // the queue does not shift the stamp.
        if (hostTime == 0) hostTime = monotonicNanoseconds();
        processing->post([weak, buffer = std::move(buffer), hostTime] {
            const auto shared = weak.lock();
            if (!shared) return;
            BufferCallback deliver;
            {
                std::lock_guard lock(shared->mutex);
                if (!shared->active) return;
                deliver = shared->onBuffer;
            }
            if (deliver) deliver(buffer, hostTime);
        });
    };
    // The end goes through the same queue as the data, so blocks posted before it are delivered
    // first.
    callbacks.onEnded = [weak, processing, deviceID](int status) {
        processing->post([weak, deviceID, status] {
            const auto shared = weak.lock();
            if (!shared) return;
            EndedCallback ended;
            {
                std::lock_guard lock(shared->mutex);
                if (!shared->active) return;
                shared->active = false;  // nothing follows the end
                ended = shared->onEnded;
            }
            qCWarning(lc).noquote() << QStringLiteral("AUHAL stream ended — device %1, status %2").arg(deviceID).arg(status);
            leaveBreadcrumb(QStringLiteral("audio.auhal"), QStringLiteral("AUHAL stream ended"),
                            {{QStringLiteral("deviceID"), deviceID}, {QStringLiteral("status"), status}});
            // The status goes to the log and the breadcrumb only; the callback gets
            // deviceUnavailable with the device number whatever the cause.
            if (ended) ended(AUHALError::deviceUnavailable(deviceID));
        });
    };
    stream->setCallbacks(std::move(callbacks));
    if ((status = stream->initialize()) != 0) return AUHALError::withStatus(K::initializeFailed, status);

    {
        std::lock_guard lock(shared_->mutex);
        // Set only after every step has succeeded, and before start() can find the stream, so no
        // early block is dropped as inactive.
        shared_->active = true;
    }
    {
        std::lock_guard lock(mutex_);
        stream_ = std::move(stream);
        deviceID_ = deviceID;
        nativeRate_ = nativeRate;
    }
    qCInfo(lc).noquote() << QString::asprintf("AUHAL setup complete — device %u, native %f Hz", deviceID, nativeRate);
    leaveBreadcrumb(QStringLiteral("audio.auhal"), QStringLiteral("AUHAL setup complete"),
                    {{QStringLiteral("deviceID"), deviceID},
                     {QStringLiteral("nativeSampleRate"), nativeRate},
                     {QStringLiteral("needsResample"), nativeRate != kProcessingSampleRate}});
    return std::nullopt;
}

std::optional<AUHALError> AUHALInputRecorder::start() {
    AudioCaptureStream* stream = nullptr;
    {
        std::lock_guard lock(mutex_);
        stream = stream_.get();
    }
    if (!stream) return AUHALError::plain(AUHALError::Kind::notSetUp);
    if (const int status = stream->start(); status != 0)
        return AUHALError::withStatus(AUHALError::Kind::startFailed, status);
    qCInfo(lc) << "AUHAL started";
    return std::nullopt;
}

// Stopping the stream comes first, so that it posts nothing new. Clearing the flag and callbacks
// then turns queued deliveries into no-ops, and the wait at the end is for one that had already
// copied its callback. That wait is skipped on the processing thread, which would be waiting for
// itself. A second call finds no stream and only repeats the clearing.
void AUHALInputRecorder::teardown() {
    std::unique_ptr<AudioCaptureStream> stream;
    {
        std::lock_guard lock(mutex_);
        stream = std::move(stream_);
        deviceID_ = 0;
        nativeRate_ = 0;
    }
    if (stream) {
        stream->stop();
        stream.reset();
        qCInfo(lc) << "AUHAL teardown complete";
        leaveBreadcrumb(QStringLiteral("audio.auhal"), QStringLiteral("AUHAL teardown"));
    }
    {
        std::lock_guard lock(shared_->mutex);
        shared_->active = false;
        shared_->onBuffer = nullptr;
        shared_->onEnded = nullptr;
    }
    // Let a delivery already under way finish, so none runs after this returns.
    if (!processing_->isCurrent()) processing_->drain(std::chrono::seconds(2));
}

void AUHALInputRecorder::setOnBuffer(BufferCallback callback) {
    std::lock_guard lock(shared_->mutex);
    shared_->onBuffer = std::move(callback);
}

void AUHALInputRecorder::setOnEnded(EndedCallback callback) {
    std::lock_guard lock(shared_->mutex);
    shared_->onEnded = std::move(callback);
}

void AUHALInputRecorder::performOnProcessingQueue(const std::function<void()>& work) {
    // Waiting from the processing thread would block the very thread that has to run the work.
    if (processing_->isCurrent()) {
        work();
        return;
    }
    processing_->run(work).waitForFinished();
}

bool AUHALInputRecorder::isSetUp() const {
    std::lock_guard lock(mutex_);
    return stream_ != nullptr;
}

double AUHALInputRecorder::nativeSampleRate() const {
    std::lock_guard lock(mutex_);
    return nativeRate_;
}

}  // namespace murvo
