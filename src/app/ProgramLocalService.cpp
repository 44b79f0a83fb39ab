/*
 * Sets up the local service from a process launcher, the first murvo-service found, a data folder
 * and a blocking pause. The service gets only a bare pointer to the launcher, which is declared
 * first and so outlives it.
 */
#include "app/ProgramLocalService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace murvo {

ProgramLocalService::ProgramLocalService() : launcher_(makeSystemProcessLauncher()) {
    LocalService::Dependencies deps;
    deps.launcher = launcher_.get();
    deps.program = bundledProgram();
    deps.dataFolder = dataFolder();
    // Before the event loop runs: nothing else waits on this thread yet.
    deps.pause = [](Duration d) { QThread::msleep(static_cast<unsigned long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count())); };
    service_ = std::make_unique<LocalService>(std::move(deps));
}

QString ProgramLocalService::bundledProgram() {
    // The copy beside the program is tried first, so it wins over the one in the build tree.
    QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("murvo-service"))};
#ifdef MURVO_SERVICE_BUILD_PATH
    candidates << QStringLiteral(MURVO_SERVICE_BUILD_PATH);
#endif
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    }
    return {};
}

QString ProgramLocalService::dataFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value counts as unset: XDG_STATE_HOME=state still gives
    // ~/.local/state/murvo-service.
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir(state).filePath(QStringLiteral("murvo-service"));
}

}  // namespace murvo
