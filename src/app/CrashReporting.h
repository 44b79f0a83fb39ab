#pragma once

namespace murvo {

class AudioStreamHub;
class CrashReporter;

// The shared input stream's final failure to start reaches the crash reporter as a captured
// error with the stream's "audio" context.
void reportAudioStartFailures(AudioStreamHub& hub, CrashReporter& reporter);

}  // namespace murvo
