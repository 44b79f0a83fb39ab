// Text recognition of a committed window picture holding Traditional Chinese and English:
// the character error rate (whitespace ignored) stays within 5 %. And the engine's module:
// one that is missing or does not load gives no text and one log line.
#include "platform/TextRecognizer.h"

#include "platform/Log.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtGlobal>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace murvo;

namespace {

// Works on whole code points, not UTF-16 units, so a rare Chinese character stored as a surrogate
// pair counts as one character and as one possible error.
std::vector<char32_t> withoutSpaces(const QString& text) {
    std::vector<char32_t> out;
    for (char32_t c : text.toUcs4()) {
        if (!QChar::isSpace(c)) out.push_back(c);
    }
    return out;
}

// Edit distance over characters, divided by the reference length.
double characterErrorRate(const QString& reference, const QString& recognised) {
    const auto r = withoutSpaces(reference), h = withoutSpaces(recognised);
    // Only two rows of the edit distance table are kept. While row i is filled, previous[j] is the
    // distance between the first i - 1 reference characters and the first j recognised ones.
    std::vector<size_t> previous(h.size() + 1), current(h.size() + 1);
    // Row 0: an empty reference becomes j recognised characters through j insertions.
    for (size_t j = 0; j <= h.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= r.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= h.size(); ++j) {
            // The three choices are a character missing from the recognised text, an extra one in
            // it, and a match or replacement, where the comparison adds 1 only if the characters
            // differ.
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (r[i - 1] != h[j - 1])});
        }
        // The finished row moves into previous, which is why the result is read from there after
        // the loop.
        std::swap(previous, current);
    }
    // An empty reference gives 0 whatever was recognised, which avoids dividing by zero. The rate
    // can exceed 1 when the recognised text is much longer than the reference.
    return r.empty() ? 0.0 : double(previous[h.size()]) / double(r.size());
}

// Converts to 4 bytes per pixel and packs the rows without gaps, so row y starts at y * width * 4.
// Copying through constScanLine() keeps that true whatever the row stride of the QImage is.
WindowImage toWindowImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    WindowImage out{image.width(), image.height(), QByteArray()};
    out.pixels.resize(qsizetype(image.width()) * image.height() * 4);
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(out.pixels.data() + qsizetype(y) * image.width() * 4, image.constScanLine(y), image.width() * 4);
    }
    return out;
}

// Checks the measure itself, since the recognition test below rests on it. One replaced character
// out of four gives 0.25, and two extra characters against a reference of four give 0.5.
TEST(TextRecognizerTest, CharacterErrorRateMeasure) {
    EXPECT_DOUBLE_EQ(characterErrorRate("abcd", "a b c d"), 0.0);
    EXPECT_DOUBLE_EQ(characterErrorRate("會議記錄", "會義記錄"), 0.25);
    EXPECT_DOUBLE_EQ(characterErrorRate("abcd", "abcdef"), 0.5);
}

TEST(TextRecognizerTest, ReadsTraditionalChineseAndEnglishFromAWindowPicture) {
    const QImage picture(QStringLiteral(MURVO_TEST_DATA "/ocr-window.png"));
    ASSERT_FALSE(picture.isNull());
    QFile expectedFile(QStringLiteral(MURVO_TEST_DATA "/ocr-window.txt"));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(expectedFile.readAll());

    auto recognizer = createDesktopTextRecognizer();
    const auto lines = recognizer->recognize(toWindowImage(picture), {"zh-Hant", "zh-Hans", "en-US", "ja-JP"});
    ASSERT_TRUE(lines.has_value());
    const QString text = lines->join('\n');
    const double cer = characterErrorRate(expected, text);
    EXPECT_LE(cer, 0.05) << "recognised:\n" << text.toStdString();
    RecordProperty("cer_percent", QString::number(cer * 100, 'f', 2).toStdString());

    // The engine stays loaded for the next picture.
    const auto again = recognizer->recognize(toWindowImage(picture), {"zh-Hant", "en-US"});
    ASSERT_TRUE(again.has_value());
    EXPECT_LE(characterErrorRate(expected, again->join('\n')), 0.05);

    // A picture without pixels has to give no value at all, which differs from an empty list of
    // lines.
    EXPECT_FALSE(recognizer->recognize(WindowImage{}, {"en-US"}).has_value());
}

// Whatever is wrong with the module, the recognizer answers nothing, says why once, and is not
// loaded by release() alone.
TEST(TextRecognizerTest, AMissingOrBrokenModuleGivesNoTextAndOneLogLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notALibrary = dir.filePath(QStringLiteral("murvo-text-recognition.so"));
    QFile file(notALibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a shared library\n");
    file.close();
    Dl_info qtCore{};
    // The address of qVersion leads to the path of the loaded Qt core library. That is a real
    // shared library which loads but lacks the recognizer's entry function, as the third case
    // needs.
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&qVersion), &qtCore), 0);
    const QString missing = dir.filePath(QStringLiteral("missing/murvo-text-recognition.so"));

    struct Case {
        const char* name;
        QStringList paths;
        QString logged;  // part of the one line
    };
    // The first case expects the log line to name the first path. In the second case a missing
    // path comes before a file that exists, and the line has to name the existing file, as its
    // failure says more.
    const Case cases[] = {
        {"no module at any path", {missing, dir.filePath(QStringLiteral("also-missing.so"))}, missing},
        {"a file that is not a library", {missing, notALibrary}, notALibrary},
        {"a library without the entry", {QString::fromLocal8Bit(qtCore.dli_fname)}, QStringLiteral("has no murvo_create_text_recognizer")},
        {"a module for another version", {QStringLiteral(MURVO_STALE_TEXT_RECOGNITION_MODULE)}, QStringLiteral("another version")},
    };
    // A well-formed 4 by 4 picture of 64 bytes, so a missing result comes from the module and not
    // from an empty picture.
    const WindowImage picture{4, 4, QByteArray(4 * 4 * 4, '\xff')};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        auto recognizer = createModuleTextRecognizer(c.paths);
        // Reads the captured lines afresh at each call, so the same filter serves before and after
        // the attempts. Lines of other categories or with other text do not count.
        const auto unavailable = [&capture] {
            std::vector<QString> found;
            for (const LogLine& line : capture.lines()) {
                if (line.category == QLatin1String("ScreenOCR") && line.message.contains(QLatin1String("Text recognition unavailable"))) {
                    found.push_back(line.message);
                }
            }
            return found;
        };
        recognizer->release();
        EXPECT_TRUE(unavailable().empty()) << "release() alone tried the module";
        recognizer->prepare({"en-US"});
        EXPECT_FALSE(recognizer->recognize(picture, {"en-US"}).has_value());
        EXPECT_FALSE(recognizer->recognize(picture, {"zh-Hant", "en-US"}).has_value());
        recognizer->release();
        // By now prepare(), two recognitions and a second release() have run, so a count of
        // exactly one shows that the failure is not logged again on each call.
        ASSERT_EQ(unavailable().size(), 1u);
        EXPECT_TRUE(unavailable()[0].contains(c.logged)) << unavailable()[0].toStdString();
    }
}

}  // namespace
