#include "platform/linux/XdgBrowserOpener.h"

#include "TestSupport.h"

#include <QFile>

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

// xdg-open with no browser to hand the page to exits 3 (4 when the browser failed): the sign-in
// then shows its address instead of waiting for a page nobody sees.
TEST(BrowserOpenerTest, ReportsWhenXdgOpenFindsNoBrowser) {
    test::TempFolder bin;
    const QByteArray oldPath = qgetenv("PATH");
    struct Row {
        const char* name;
        const char* script;  // none: no xdg-open on the PATH
        bool handedOver;
        bool failed;
    };
    const Row rows[] = {
        {"a browser opened it", "#!/bin/sh\necho \"$1\" > \"$OPENED\"\nexit 0\n", true, false},
        {"no browser found", "#!/bin/sh\nexit 3\n", true, true},
        {"the browser failed", "#!/bin/sh\nexit 4\n", true, true},
        {"killed", "#!/bin/sh\nkill -9 $$\n", true, true},
        {"no xdg-open", nullptr, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString tool = bin.path("xdg-open");
        QFile::remove(tool);
        if (row.script) {
            QFile file(tool);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(row.script);
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", bin.path().toUtf8());
        qputenv("OPENED", bin.path("opened").toUtf8());
        XdgBrowserOpener opener;
        int failures = 0;
        const QUrl page(QStringLiteral("http://127.0.0.1:1/login/app?refresh=1&state=ab"));
        EXPECT_EQ(opener.openURL(page, [&] { ++failures; }), row.handedOver);
        qputenv("PATH", oldPath);
        if (row.failed) {
            EXPECT_TRUE(test::spinUntil([&] { return failures == 1; }));
        } else if (row.handedOver) {
            ASSERT_TRUE(test::spinUntil([&] { return QFile::exists(bin.path("opened")); }));
            QFile opened(bin.path("opened"));
            ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
            EXPECT_EQ(opened.readAll().trimmed(), page.toEncoded());
            test::drainEvents();
            EXPECT_EQ(failures, 0);
        } else {
            EXPECT_EQ(failures, 0);
        }
    }
}

}  // namespace
}  // namespace murvo
