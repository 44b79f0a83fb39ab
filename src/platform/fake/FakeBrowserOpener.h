#pragma once

#include "platform/BrowserOpener.h"

#include <vector>

namespace murvo {

// Records the pages the program opens instead of opening them.
class FakeBrowserOpener final : public BrowserOpener {
public:
    bool openURL(const QUrl& url, std::function<void()> failed = {}) override {
        opened.push_back(url);
        lastFailed = std::move(failed);
        return succeeds;
    }
    // The desktop reports that no browser opened the last page.
    void reportFailure() {
        if (lastFailed) lastFailed();
    }

    std::vector<QUrl> opened;
    bool succeeds = true;
    std::function<void()> lastFailed;
};

}  // namespace murvo
