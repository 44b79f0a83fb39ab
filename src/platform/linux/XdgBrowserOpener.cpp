#include "platform/linux/XdgBrowserOpener.h"

#include "platform/Log.h"

#include <QPointer>
#include <QProcess>

#include <vector>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "BrowserOpener")
}  // namespace

XdgBrowserOpener::XdgBrowserOpener() = default;

namespace {
// xdg-open runs still left by an opener that has gone: held for the life of the process (a
// QProcess destroyed would end its program), each freed once its program ends.
std::vector<QPointer<QProcess>>& leftRuns() {
    static auto* left = new std::vector<QPointer<QProcess>>;
    return *left;
}
}  // namespace

XdgBrowserOpener::~XdgBrowserOpener() {
    // xdg-open may wait for a browser it started: leave both running.
    auto& left = leftRuns();
    std::erase_if(left, [](const QPointer<QProcess>& process) { return process.isNull(); });
    for (auto* process : owner_.findChildren<QProcess*>()) {
        process->disconnect();
        process->setParent(nullptr);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        left.emplace_back(process);
    }
}

bool XdgBrowserOpener::openURL(const QUrl& url, std::function<void()> failed) {
    // Only web pages: a crafted address must not make xdg-open start some other handler.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        qCWarning(lc()) << "Refused to open a non-web address in the browser";
        return false;
    }
    auto* process = new QProcess(&owner_);
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto report = [process, failed](const char* why) {
        qCWarning(lc()).noquote() << "The browser could not be opened:" << why;
        if (failed) failed();
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit) return report("xdg-open ended abnormally");
        if (code != 0) return report(code == 3 ? "xdg-open found no browser" : "xdg-open failed");
        process->deleteLater();
    });
    process->start();
    if (!process->waitForStarted(5000)) {
        qCWarning(lc()) << "xdg-open could not be started";
        process->deleteLater();
        return false;
    }
    return true;
}

std::shared_ptr<BrowserOpener> makeXdgBrowserOpener() { return std::make_shared<XdgBrowserOpener>(); }

}  // namespace murvo
