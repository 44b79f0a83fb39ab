#include "app/MurvoApp.h"

#include "platform/Log.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace murvo {

namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop normally, so quit-time work (writing the user
// defaults, draining queues) still runs.
void quitOnTerminationSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
        qCInfo(logCategory("MurvoApp")) << "Termination requested";
        app.quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int runMurvo(int argc, char** argv) {
    installLogFormat();
    QApplication app(argc, argv);
    QApplication::setOrganizationDomain(QStringLiteral("murvo.ai"));
    QApplication::setApplicationName(QStringLiteral("Murvo Voice"));
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals(app);

    qCInfo(logCategory("MurvoApp")) << "Murvo Voice starting";
    const int status = app.exec();
    qCInfo(logCategory("MurvoApp")) << "Murvo Voice stopped";
    return status;
}

}  // namespace murvo
