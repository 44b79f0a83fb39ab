/*
 * Opens the desktop's own sound and notification settings by starting whichever known settings
 * program is installed. The constructor picks one command for each panel from an ordered list, and
 * the has and open methods then work from that stored choice. Separately, it asks the session bus
 * whether a notification server is running.
 */
#include "platform/DesktopPanels.h"

#include "platform/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>
#include <utility>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "DesktopPanels")

struct Command {
    QString program;
    QStringList arguments;
};

// The first program of `candidates` found on PATH.
std::optional<Command> firstInstalled(std::initializer_list<std::pair<const char*, const char*>> candidates) {
    for (const auto& [program, argument] : candidates) {
        // Gives the full path, or an empty string when PATH has no such executable.
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (path.isEmpty()) continue;
        Command command{path, {}};
        // An empty argument must not be passed on as a real one: "mate-volume-control" with ""
        // runs with no arguments, "gnome-control-center" with "sound" gets one.
        if (*argument) command.arguments << QString::fromLatin1(argument);
        return command;
    }
    return std::nullopt;
}

// False means that no candidate was installed, which is not logged, or that the launch failed,
// which is. The program runs detached, so it outlives this process.
bool start(const std::optional<Command>& command, const char* what) {
    if (!command) return false;
    const bool started = QProcess::startDetached(command->program, command->arguments);
    if (!started) qCWarning(lc()) << "Could not start the" << what << "settings:" << command->program;
    return started;
}

class LinuxDesktopPanels final : public DesktopPanels {
public:
    // The order in each list is the preference, and PATH is searched only here: a program
    // installed later is not seen until a new object is made.
    LinuxDesktopPanels()
        // The program sends the user there for a microphone: the volume control opens on its input devices.
        : sound_(firstInstalled({{"pavucontrol", "--tab=4"},
                                 {"gnome-control-center", "sound"},
                                 {"systemsettings", "kcm_pulseaudio"},
                                 {"cinnamon-settings", "sound"},
                                 {"mate-volume-control", ""},
                                 {"pavucontrol-qt", ""}})),
          notifications_(firstInstalled({{"xfce4-notifyd-config", ""},
                                         {"gnome-control-center", "notifications"},
                                         {"systemsettings", "kcm_notifications"},
                                         {"cinnamon-settings", "notifications"},
                                         {"mate-notification-properties", ""}})) {}

    bool hasSoundSettings() const override { return sound_.has_value(); }
    bool openSoundSettings() override { return start(sound_, "sound"); }
    bool hasNotificationSettings() const override { return notifications_.has_value(); }
    bool openNotificationSettings() override { return start(notifications_, "notification"); }
    bool notificationServerAnswers() const override {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface()) return false;
        // Asks the bus whether the name has an owner now, so a server that is merely startable on
        // demand counts as absent. A failed query yields false.
        return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value();
    }

private:
    std::optional<Command> sound_;
    std::optional<Command> notifications_;
};

}  // namespace

std::unique_ptr<DesktopPanels> createDesktopPanels() { return std::make_unique<LinuxDesktopPanels>(); }

}  // namespace murvo
