#pragma once

#include "platform/BrowserOpener.h"

namespace murvo {

// Starts xdg-open with the URL as its one argument; no shell ever sees the URL.
class XdgBrowserOpener final : public BrowserOpener {
public:
    bool openURL(const QUrl& url) override;
};

}  // namespace murvo
