/*
 * Has the audio hub send its start failures to the crash reporter, with the audio context
 * attached. The reporter is captured by reference and must outlive the callback.
 */
#include "app/CrashReporting.h"

#include "audio/AudioStreamHub.h"
#include "platform/CrashReporter.h"

namespace murvo {

void reportAudioStartFailures(AudioStreamHub& hub, CrashReporter& reporter) {
    hub.setStartFailureReporter([&reporter](const AUHALError& error, const QVariantMap& audioContext) {
        reporter.captureError(QStringLiteral("AudioStreamHub start failed: ") + error.description(),
                              [&audioContext](CrashScope& scope) { setAudioContext(scope, audioContext); });
    });
}

}  // namespace murvo
