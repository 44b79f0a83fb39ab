/*
 * Builds the parts of the update feature and connects them: updater, notifier, idle probe, manager
 * and window, returned in one owner. Without a release folder, a key of the right size or a
 * readable version the updater stays null; the rest is still built, and the manager then reports
 * that it cannot update itself. Values in the options take precedence over the built-in ones.
 * Nothing is checked yet: the manager still has to be told to attach the updater.
 */
#include "app/UpdateProgram.h"

#include "platform/BundleInfo.h"
#include "platform/DesktopNotifier.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "service/ServiceAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <QPointer>

namespace murvo {

namespace {

const QLoggingCategory& lc() { return logCategory("UpdateManager"); }

QString defaultInstallDir() {
    QDir dir(QCoreApplication::applicationDirPath());
    // A program in /opt/murvo/bin yields /opt/murvo if the marker file lies there. Any other
    // layout yields an empty path, and so no updater.
    if (dir.dirName() != QStringLiteral("bin") || !dir.cdUp()) return {};
    if (!QFileInfo::exists(dir.filePath(QStringLiteral(".murvo-release")))) return {};
    return dir.absolutePath();
}

}  // namespace

QString builtInUpdatePublicKey() { return QStringLiteral(MURVO_UPDATE_PUBLIC_KEY); }

QUrl builtInUpdateFeedURL() { return serviceURL(QStringLiteral("api/v1/releases/linux")); }

std::unique_ptr<UpdateProgram> makeUpdateProgram(UpdateProgramOptions options) {
    auto program = std::make_unique<UpdateProgram>();
    UserDefaults& defaults = options.defaults ? *options.defaults : UserDefaults::standard();

    const QString installDir = options.installDir.isEmpty() ? defaultInstallDir() : options.installDir;
    // The built-in key is Base64 text, a key from the options is raw bytes. The size test below
    // applies to the decoded form: 32 bytes, which are 44 Base64 characters.
    const QByteArray publicKey =
        options.publicKey.isEmpty() ? QByteArray::fromBase64(builtInUpdatePublicKey().toLatin1()) : options.publicKey;
    const auto running = bundleShortVersion();
    if (installDir.isEmpty()) {
        qCInfo(lc()) << "No release installation folder: updates are left to the system's packages";
    } else if (publicKey.size() != 32) {
        qCWarning(lc()) << "No valid update signing key: updates are off";
    } else if (!running) {
        qCWarning(lc()) << "Unable to read CFBundleShortVersionString: updates are off";
    } else {
        ReleaseUpdaterOptions updater;
        updater.feedURL = options.feedURL.isEmpty() ? builtInUpdateFeedURL() : options.feedURL;
        updater.publicKey = publicKey;
        updater.runningVersion = *running;
        updater.installDir = installDir;
        // cleanPath() drops a trailing slash, so /opt/murvo/ gives /opt/murvo.staging, a folder
        // beside the installation and not inside it.
        updater.stagingDir = QDir::cleanPath(installDir) + QStringLiteral(".staging");
        updater.relaunchProgram = QStringLiteral("bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        updater.quit = [] { QCoreApplication::quit(); };
        program->updater = createReleaseUpdater(std::move(updater));
    }

    DesktopNotifier* notifier = options.notifier;
    // A notifier created here belongs to the program; one passed in stays the caller's.
    if (!notifier) {
        program->notifier = createDesktopNotifier();
        notifier = program->notifier.get();
    }
    UpdateManager::Dependencies deps;
    deps.defaults = &defaults;
    deps.notifier = notifier;
    // The window is created further down, so it is looked up at the time of the call. The plain
    // pointer survives the return, because moving the unique_ptr does not move the object.
    deps.showUpdateWindow = [p = program.get()] {
        if (p->window) p->window->show();
    };
    deps.isMainWindowVisible = std::move(options.isMainWindowVisible);
    if (options.hasBlockingWindow) {
        deps.hasBlockingWindow = std::move(options.hasBlockingWindow);
    } else {
        // An install must not close onboarding under the user, nor a dialog they are answering.
        deps.hasBlockingWindow = [onboarding = std::move(options.isOnboardingWindowVisible)] {
            return QGuiApplication::modalWindow() != nullptr || (onboarding && onboarding());
        };
    }
    if (options.userIdleSeconds) {
        deps.userIdleSeconds = std::move(options.userIdleSeconds);
    } else {
        program->idleProbe = createUserIdleProbe();
        // An unknown idle time becomes 0 seconds, as if the user had just typed.
        deps.userIdleSeconds = [probe = program->idleProbe.get()] { return probe->secondsSinceLastInput().value_or(0.0); };
    }
    // The order matters: the manager takes the updater, and the window takes a reference to the
    // manager.
    program->manager = std::make_unique<UpdateManager>(program->updater.get(), std::move(deps));
    program->window = std::make_unique<UpdateWindow>(*program->manager, defaults);
    // A notifier passed in can outlive the manager; the QPointer then turns a late click into
    // nothing.
    notifier->setClickHandler([manager = QPointer<UpdateManager>(program->manager.get())](const QString& identifier) {
        if (manager) manager->handleNotificationResponse(identifier);
    });
    return program;
}

}  // namespace murvo
