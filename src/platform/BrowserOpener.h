#pragma once

#include <QUrl>

#include <functional>
#include <memory>

namespace murvo {

// Opens a web page in the user's default browser.
class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    // Hands `url` to the browser and returns at once; false when it could not be handed over
    // (a page that opens but is never finished simply has no effect). `failed`, when given, is
    // called later on the calling thread if the desktop then reports that no browser opened it.
    virtual bool openURL(const QUrl& url, std::function<void()> failed = {}) = 0;
};

// The desktop's default browser, through xdg-open.
std::shared_ptr<BrowserOpener> makeXdgBrowserOpener();

}  // namespace murvo
