// The clipboard snapshot taken before a paste, read from a real owner over X11: an image that its
// owner offers in a dozen encodings is read once, as PNG, and nothing of it is left out.
#include "platform/linux/X11ClipboardReader.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// Read on another thread: this one is the owner and answers on its event loop.
ClipboardRead readWhileServing() {
    ClipboardRead read;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        read = readClipboardSelection(2000ms, 8000ms);
        done = true;
    });
    test::spinUntil([&] { return done.load(); }, 15s);
    reader.join();
    return read;
}

TEST(ClipboardReaderX11Test, AnImageIsReadOnceAsPngAndTheTextBesideIt) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(100, 100, 200, 120, Qt::darkCyan);
    // As a Qt program copies a picture with its caption: the toolkit offers the image in every
    // encoding it can write, converting on request.
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setText(QStringLiteral("a caption"));
    data->setData(QStringLiteral("image/svg+xml"), QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>"));
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(test::spinUntil([] { return QGuiApplication::clipboard()->ownsClipboard(); }, 5s));

    const ClipboardRead read = readWhileServing();
    EXPECT_TRUE(read.skipped.isEmpty()) << read.skipped.join(' ').toStdString();
    QStringList types;
    QByteArray png;
    for (const auto& [type, bytes] : read.snapshot.entries) {
        types << type;
        if (type == QLatin1String("image/png")) png = bytes;
    }
    // One raster encoding; the text and a vector original stay.
    for (const QString& type : types) {
        EXPECT_TRUE(!type.startsWith(QLatin1String("image/")) || type == QLatin1String("image/png") ||
                    type == QLatin1String("image/svg+xml"))
            << type.toStdString();
    }
    EXPECT_TRUE(types.contains(QStringLiteral("image/svg+xml"))) << types.join(' ').toStdString();
    EXPECT_TRUE(types.contains(QStringLiteral("text/plain"))) << types.join(' ').toStdString();
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), image);
    QGuiApplication::clipboard()->clear();
}

}  // namespace
