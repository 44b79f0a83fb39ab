#include "platform/linux/XdgBrowserOpener.h"

#include "platform/Log.h"

#include <QProcess>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "BrowserOpener")
}  // namespace

bool XdgBrowserOpener::openURL(const QUrl& url) {
    // Only web pages: a crafted address must not make xdg-open start some other handler.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        qCWarning(lc()) << "Refused to open a non-web address in the browser";
        return false;
    }
    const bool started = QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    if (!started) qCWarning(lc()) << "xdg-open could not be started";
    return started;
}

std::shared_ptr<BrowserOpener> makeXdgBrowserOpener() { return std::make_shared<XdgBrowserOpener>(); }

}  // namespace murvo
