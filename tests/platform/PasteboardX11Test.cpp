// Who fetched the text the program put on the clipboard, or asked for its type list: only the
// program of the window the text is meant for counts, whether it asks over its window's X
// connection or over another of its own (as browsers do); another program never does.
#include "platform/Pasteboard.h"

#include "TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// tests/platform/clipreader: a window on one connection, clipboard fetches on either.
class ClipReader {
public:
    bool start() {
        process_.start(QStringLiteral(MURVO_CLIPREADER), {});
        if (!process_.waitForStarted(5000)) return false;
        const QString first = nextLine();
        if (!first.startsWith(QLatin1String("window "))) return false;
        window_ = first.mid(7).toULongLong(nullptr, 16);
        return window_ != 0;
    }
    ~ClipReader() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(2000);
    }
    std::uint64_t window() const { return window_; }
    qint64 pid() const { return process_.processId(); }
    // The fetch runs in the helper while this thread answers it as the clipboard's owner.
    QString fetch(const QString& how) {
        process_.write(how.toUtf8() + '\n');
        return nextLine();
    }

private:
    QString nextLine() {
        test::spinUntil([&] { return process_.canReadLine(); }, 10s);
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    QProcess process_;
    std::uint64_t window_ = 0;
};

TEST(PasteboardX11Test, AFetchCountsOnlyFromTheProgramOfTheTargetWindow) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
    Pasteboard& pasteboard = desktopPasteboard();
    ClipReader target, stranger;
    ASSERT_TRUE(target.start());
    ASSERT_TRUE(stranger.start());

    struct Case {
        const char* what;
        ClipReader* reader;
        const char* connection;
        bool counts;
    };
    const Case cases[] = {
        {"the target over its window's connection", &target, "window", true},
        {"the target over another connection", &target, "other", true},
        {"another program over its window's connection", &stranger, "window", false},
        {"another program over another connection", &stranger, "other", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QStringLiteral("剪貼簿 fetch %1").arg(++n);
        PasteboardSnapshot contents;
        contents.entries.emplace_back(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
        contents.entries.emplace_back(QStringLiteral("text/plain"), text.toUtf8());
        pasteboard.write(contents, target.window());
        const qint64 written = pasteboard.changeCount();
        int reads = 0, asks = 0;
        QObject guard;
        QObject::connect(&pasteboard, &Pasteboard::contentsRead, &guard, [&](qint64 count) { reads += count == written; });
        QObject::connect(&pasteboard, &Pasteboard::typesAsked, &guard, [&](qint64 count) { asks += count == written; });

        // A paste asks for the type list first, then reads; Qt answers the list without
        // fetching any data, so only the asking itself can be reported.
        const QString types = c.reader->fetch(QStringLiteral("types ") + QString::fromLatin1(c.connection));
        EXPECT_TRUE(types.startsWith(QLatin1String("types ")) && types.contains(QLatin1String("UTF8_STRING"))) << types.toStdString();
        test::spinUntil([&] { return asks > 0; }, c.counts ? 5s : 300ms);
        EXPECT_EQ(asks, c.counts ? 1 : 0);
        EXPECT_EQ(reads, 0);

        EXPECT_EQ(c.reader->fetch(QStringLiteral("read ") + QString::fromLatin1(c.connection)), QStringLiteral("text ") + text);
        // The report is queued after the fetch is answered.
        test::spinUntil([&] { return reads > 0; }, c.counts ? 5s : 300ms);
        EXPECT_EQ(reads > 0, c.counts);
    }
}

}  // namespace
