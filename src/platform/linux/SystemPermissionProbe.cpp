/*
 * Answers whether the desktop session offers what the program needs: a microphone through
 * PulseAudio, the accessibility bus through D-Bus, and an X11 display with its input extensions.
 * Each question opens its own connection or call and blocks until it is answered; the PulseAudio
 * and D-Bus waits have time limits. A failure to connect reads as "no". Positive X11 answers are
 * remembered, negative ones are asked again next time.
 */
#include "platform/Log.h"
#include "platform/PermissionProbe.h"
#include "platform/linux/X11InputExtensions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>

#include <X11/Xlib.h>
#include <pulse/pulseaudio.h>

#include <atomic>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "PermissionManager")

// A probe must never hang the main thread on a stalled server.
constexpr int kPulseTimeoutMs = 1000;
constexpr int kDBusTimeoutMs = 1000;

// Filled by countSource while pulseHasCaptureSource turns the loop. `usable` counts only once
// `done` is set, as the list arrives one source per call.
struct SourceCount {
    bool done = false;
    int usable = 0;
};

void countSource(pa_context*, const pa_source_info* info, int eol, void* userdata) {
    auto* count = static_cast<SourceCount*>(userdata);
    // eol is positive after the last source and negative on an error. Both end the wait; an error
    // on the first call leaves the count at 0.
    if (eol != 0 || !info) {
        count->done = true;
        return;
    }
    // A monitor source records what an output plays, so it is no microphone.
    if (info->monitor_of_sink != PA_INVALID_INDEX) return;
    // Only a port known to be unplugged is left out. Many devices cannot tell, and "unknown" still
    // counts as usable.
    if (info->active_port && info->active_port->available == PA_PORT_AVAILABLE_NO) return;
    ++count->usable;
}

bool pulseHasCaptureSource() {
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) return false;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Murvo Voice permission probe");
    bool usable = false;
    // NOAUTOSPAWN keeps a mere question from starting a sound server.
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        QDeadlineTimer deadline(kPulseTimeoutMs);
        SourceCount count;
        pa_operation* operation = nullptr;
        while (!deadline.hasExpired()) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) break;
            // The list can be requested only once the context is ready, and `operation` being set
            // keeps it from being requested again on later turns.
            if (state == PA_CONTEXT_READY && !operation) {
                operation = pa_context_get_source_info_list(context, countSource, &count);
            }
            if (count.done) break;
            // The wait is in microseconds, so each turn sleeps 50 ms at most and the deadline is
            // tested again even when the server stays silent.
            pa_mainloop_prepare(loop, 50 * 1000);
            pa_mainloop_poll(loop);
            pa_mainloop_dispatch(loop);
        }
        if (operation) {
            // The callback writes to `count` on this stack frame, so an unfinished request is
            // cancelled before the frame goes.
            if (!count.done) pa_operation_cancel(operation);
            pa_operation_unref(operation);
        }
        usable = count.done && count.usable > 0;
        pa_context_disconnect(context);
    }
    // The context uses the loop's API, so it is released before the loop is freed.
    if (context) pa_context_unref(context);
    pa_mainloop_free(loop);
    return usable;
}

QDBusMessage a11yStatusCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                          QStringLiteral("org.freedesktop.DBus.Properties"), method);
}

class SystemPermissionProbe final : public PermissionProbe {
public:
    bool hasUsableMicrophone() override { return pulseHasCaptureSource(); }

    bool isAccessibilityBusEnabled() override {
        QDBusMessage call = a11yStatusCall(QStringLiteral("Get"));
        call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kDBusTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
        // Properties.Get wraps its value in a D-Bus variant, so the bool is unwrapped in two
        // steps.
        return reply.arguments().first().value<QDBusVariant>().variant().toBool();
    }

    // A display's extensions and the session's display stay what they are while the program
    // runs (it ends with its display): once seen, they are not asked again. The main window
    // re-reads the permissions every 2 seconds, and each answer would be a new connection.
    bool hasXInputExtensions() override {
        if (xInputSeen_) return true;
        Display* display = XOpenDisplay(nullptr);
        if (!display) return false;
        // An open display is enough for isX11Session, whatever the extension check says next.
        displaySeen_ = true;
        // No error handler of our own: the handler is process-wide and this runs off the main
        // thread. These requests raise no errors once the extension is known to exist.
        const bool usable = hasKeyboardInputExtensions(display);
        closeInputExtensionDisplay(display);
        xInputSeen_ = usable;
        return usable;
    }

    bool isX11Session() override {
        // Tested before DISPLAY, because a Wayland session often sets that too, for XWayland.
        if (qgetenv("XDG_SESSION_TYPE") == "wayland") return false;
        if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
        if (displaySeen_) return true;
        Display* display = XOpenDisplay(nullptr);
        if (!display) return false;
        XCloseDisplay(display);
        displaySeen_ = true;
        return true;
    }

    bool enableAccessibilityBus() override {
        QDBusMessage call = a11yStatusCall(QStringLiteral("Set"));
        call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
             << QVariant::fromValue(QDBusVariant(true));
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kDBusTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            qCWarning(lc()).noquote() << "Could not switch the accessibility bus on:" << reply.errorMessage();
            return false;
        }
        qCInfo(lc()) << "Accessibility bus switched on; programs started before stay invisible until restarted";
        // A reply only shows that the call was accepted, so the property is read back for the
        // actual state.
        return isAccessibilityBusEnabled();
    }

private:
    // Atomic because the probes can run on different threads, and both X11 questions use
    // displaySeen_.
    std::atomic<bool> xInputSeen_{false};
    std::atomic<bool> displaySeen_{false};
};

}  // namespace

std::unique_ptr<PermissionProbe> makeSystemPermissionProbe() { return std::make_unique<SystemPermissionProbe>(); }

}  // namespace murvo
