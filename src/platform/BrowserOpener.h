#pragma once

#include <QUrl>

#include <memory>

namespace murvo {

// Opens a web page in the user's default browser.
class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    // Hands `url` to the browser and returns at once; false when it could not be handed over
    // (a page that opens but is never finished simply has no effect).
    virtual bool openURL(const QUrl& url) = 0;
};

// The desktop's default browser, through xdg-open.
std::shared_ptr<BrowserOpener> makeXdgBrowserOpener();

}  // namespace murvo
