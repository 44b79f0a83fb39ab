#pragma once

#include "audio/AudioLevelStats.h"
#include "pipeline/DictationRecorder.h"
#include "service/HttpSession.h"
#include "service/ServiceReplies.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace murvo {

// How long each stage of one inserted dictation took, from the stop of the recording to the
// paste, with the service's reply and the recording's facts.
struct DictationTiming {
    qint64 stopToInsertMs = 0;
    qint64 encodeMs = 0;
    qint64 encodeCpuMs = 0;
    qint64 prepMs = 0;
    qint64 roundTripMs = 0;
    qint64 deliverMs = 0;
    qint64 turnWaitMs = 0;
    double audioSec = 0;  // rounded to 0.1
    qint64 audioBytes = 0;
    DictateResponse response;
    std::optional<CaptureStartLatency> startLatency;
    bool micIsBluetooth = false;
    std::optional<AudioLevelStats> levels;
    std::optional<qint64> selectionChars;  // a rewrite, or a selection the service dictated over
};

// Why a dictation ended without text.
enum class NoOutputReason { appNoSpeech, serverDiscarded, error };

// The usage events of dictations and their properties. Pure functions.
namespace DictationTelemetry {

inline constexpr char timingEvent[] = "dictation_timing";
inline constexpr char noOutputEvent[] = "dictation_no_output";
// The response header naming the hosting edge that served the request.
inline constexpr char edgeHeader[] = "x-edge-id";

// Milliseconds between two points, rounded half away from zero; negative when `to` is earlier.
qint64 millisecondsBetween(MonoTime from, MonoTime to);
// Rounded to `decimals` places, halves away from zero.
double roundTo(double value, int decimals);

// The network phases of a dictate request from the reply's measured timings; `edge` is the
// edge header's value without its last "::" piece (empty without "::").
DictateNetTiming makeNetTiming(qint64 buildMs, const std::optional<HttpResponse>& response);

void addNetTimingProperties(const DictateNetTiming& net, QVariantMap& properties);
QVariantMap dictationTimingProperties(const DictationTiming& timing);
QVariantMap dictationNoOutputProperties(NoOutputReason reason, const std::optional<AudioLevelStats>& levels,
                                        const std::optional<DictateResponse>& response, double audioSeconds,
                                        bool micIsBluetooth, const std::optional<QString>& errorStage);

}  // namespace DictationTelemetry

}  // namespace murvo
