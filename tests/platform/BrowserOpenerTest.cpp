#include "platform/linux/XdgBrowserOpener.h"

#include <gtest/gtest.h>

namespace murvo {
namespace {

// Only web pages reach xdg-open: another scheme could start some other local handler.
TEST(BrowserOpenerTest, RefusesAddressesThatAreNotWebPages) {
    XdgBrowserOpener opener;
    for (const char* address : {"file:///etc/passwd", "murvo://auth/callback?token=t", "javascript:alert(1)", "", "/login/app"}) {
        EXPECT_FALSE(opener.openURL(QUrl(QString::fromLatin1(address)))) << address;
    }
}

}  // namespace
}  // namespace murvo
