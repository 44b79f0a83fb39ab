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
    if (dir.dirName() != QStringLiteral("bin") || !dir.cdUp()) return {};
    if (!QFileInfo::exists(dir.filePath(QStringLiteral(".murvo-release")))) return {};
    return dir.absolutePath();
}

}  // namespace

QString builtInUpdatePublicKey() { return QStringLiteral(MURVO_UPDATE_PUBLIC_KEY); }

std::unique_ptr<UpdateProgram> makeUpdateProgram(UpdateProgramOptions options) {
    auto program = std::make_unique<UpdateProgram>();
    UserDefaults& defaults = options.defaults ? *options.defaults : UserDefaults::standard();
    const QString feedKey = QString::fromLatin1(updateKeys::feedURL);
    const QString keyKey = QString::fromLatin1(updateKeys::publicKey);
    defaults.registerDefaults({{feedKey, serviceURL(QStringLiteral("api/v1/releases/linux")).toString()},
                               {keyKey, builtInUpdatePublicKey()}});

    const QString installDir = options.installDir.isEmpty() ? defaultInstallDir() : options.installDir;
    const QByteArray publicKey = QByteArray::fromBase64(defaults.stringValue(keyKey).toLatin1());
    const auto running = bundleShortVersion();
    if (installDir.isEmpty()) {
        qCInfo(lc()) << "No release installation folder: updates are left to the system's packages";
    } else if (publicKey.size() != 32) {
        qCWarning(lc()) << "No valid update signing key: updates are off";
    } else if (!running) {
        qCWarning(lc()) << "Unable to read CFBundleShortVersionString: updates are off";
    } else {
        ReleaseUpdaterOptions updater;
        updater.feedURL = QUrl(defaults.stringValue(feedKey));
        updater.publicKey = publicKey;
        updater.runningVersion = *running;
        updater.installDir = installDir;
        updater.stagingDir = QDir::cleanPath(installDir) + QStringLiteral(".staging");
        updater.relaunchProgram = QStringLiteral("bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        updater.quit = [] { QCoreApplication::quit(); };
        program->updater = createReleaseUpdater(std::move(updater));
    }

    DesktopNotifier* notifier = options.notifier;
    if (!notifier) {
        program->notifier = createDesktopNotifier();
        notifier = program->notifier.get();
    }
    UpdateManager::Dependencies deps;
    deps.defaults = &defaults;
    deps.notifier = notifier;
    deps.showUpdateWindow = [p = program.get()] {
        if (p->window) p->window->show();
    };
    deps.isMainWindowVisible = std::move(options.isMainWindowVisible);
    deps.hasBlockingWindow = options.hasBlockingWindow ? std::move(options.hasBlockingWindow)
                                                       : std::function<bool()>([] { return QGuiApplication::modalWindow() != nullptr; });
    if (options.userIdleSeconds) {
        deps.userIdleSeconds = std::move(options.userIdleSeconds);
    } else {
        program->idleProbe = createUserIdleProbe();
        deps.userIdleSeconds = [probe = program->idleProbe.get()] { return probe->secondsSinceLastInput().value_or(0.0); };
    }
    program->manager = std::make_unique<UpdateManager>(program->updater.get(), std::move(deps));
    program->window = std::make_unique<UpdateWindow>(*program->manager, defaults);
    notifier->setClickHandler([manager = QPointer<UpdateManager>(program->manager.get())](const QString& identifier) {
        if (manager) manager->handleNotificationResponse(identifier);
    });
    return program;
}

}  // namespace murvo
