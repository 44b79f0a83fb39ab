#pragma once

#include "platform/BrowserOpener.h"

#include <vector>

namespace murvo {

// Records the pages the program opens instead of opening them.
class FakeBrowserOpener final : public BrowserOpener {
public:
    bool openURL(const QUrl& url) override {
        opened.push_back(url);
        return succeeds;
    }

    std::vector<QUrl> opened;
    bool succeeds = true;
};

}  // namespace murvo
