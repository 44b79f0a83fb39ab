// Text recognition of a committed window picture holding Traditional Chinese and English:
// the character error rate (whitespace ignored) stays within 5 %.
#include "platform/TextRecognizer.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace murvo;

namespace {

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
    std::vector<size_t> previous(h.size() + 1), current(h.size() + 1);
    for (size_t j = 0; j <= h.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= r.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= h.size(); ++j) {
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (r[i - 1] != h[j - 1])});
        }
        std::swap(previous, current);
    }
    return r.empty() ? 0.0 : double(previous[h.size()]) / double(r.size());
}

WindowImage toWindowImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    WindowImage out{image.width(), image.height(), QByteArray()};
    out.pixels.resize(qsizetype(image.width()) * image.height() * 4);
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(out.pixels.data() + qsizetype(y) * image.width() * 4, image.constScanLine(y), image.width() * 4);
    }
    return out;
}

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

    EXPECT_FALSE(recognizer->recognize(WindowImage{}, {"en-US"}).has_value());
}

}  // namespace
