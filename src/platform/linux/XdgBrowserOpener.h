#pragma once

#include "platform/BrowserOpener.h"

#include <QObject>

namespace murvo {

// Starts xdg-open with the URL as its one argument; no shell ever sees the URL. xdg-open that
// cannot be started, ends with a failure (no browser found: status 3, the browser failed: 4)
// or is killed counts as a failure; one still running is the browser at work.
class XdgBrowserOpener final : public BrowserOpener {
public:
    XdgBrowserOpener();
    ~XdgBrowserOpener() override;
    bool openURL(const QUrl& url, std::function<void()> failed = {}) override;

private:
    QObject owner_;  // the xdg-open processes still running
};

}  // namespace murvo
