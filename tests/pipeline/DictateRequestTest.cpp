/*
 * Compares the multipart body that DictateRequest builds, byte for byte, with one put together by
 * hand. The boundary is passed in, which makes the output predictable. Both body tests start from
 * the same plain request, the second filling in the optional parts, and the last test checks that
 * the HTTP request wraps that same body.
 */
#include "pipeline/DictateRequest.h"

#include <gtest/gtest.h>

namespace murvo::test {
namespace {

const QString kBoundary = QStringLiteral("0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D");

// One form part as expected on the wire: boundary line, header, blank line, then the value as it
// is, with no escaping.
QByteArray field(const char* name, const QByteArray& value) {
    return "--" + kBoundary.toUtf8() + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

DictateRequest plainRequest() {
    DictateRequest r;
    // The length is given because the data holds a zero byte: 4 + 2 + 4 = 10. Without it the array
    // would end after "OggS".
    r.audio = QByteArray("OggS\x00\x02rest", 10);
    r.language = QStringLiteral("en");
    r.polishLanguage = QStringLiteral("en-GB");
    // The slash and the quotes are there to show how the JSON escapes them.
    r.messagesFull = {PolishMessage::system(QStringLiteral("rules")), PolishMessage::user(QStringLiteral("a/b \"q\""))};
    return r;
}

TEST(DictateRequestTest, BodyWithoutVocabularyContextOrSelection) {
    // Parts without a value are left out, not sent empty, while has_screen_context is sent even
    // when false. In the JSON, content comes before role and the slash is written as \/.
    const QByteArray expected =
        "--" + kBoundary.toUtf8() +
        "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.ogg\"\r\nContent-Type: audio/ogg\r\n\r\n" +
        QByteArray("OggS\x00\x02rest", 10) + "\r\n" + field("language", "en") + field("polish_language", "en-GB") +
        field("has_screen_context", "false") +
        field("messages_full", R"([{"content":"rules","role":"system"},{"content":"a\/b \"q\"","role":"user"}])") + "--" +
        kBoundary.toUtf8() + "--\r\n";
    EXPECT_EQ(plainRequest().body(kBoundary), expected);
}

TEST(DictateRequestTest, BodyWithVocabularyContextAndSelection) {
    DictateRequest r = plainRequest();
    // With RIFF at the start instead of OggS, the file part is expected as audio.wav with type
    // audio/wav.
    r.audio = QByteArray("RIFFwav");
    r.userWords = {QStringLiteral("Qt"), QStringLiteral("臺北")};
    r.glossaryPrefix = QStringLiteral("Glossary: Qt, 臺北");
    r.hasScreenContext = true;
    r.messagesMinimal = PolishMessages{PolishMessage::system(QStringLiteral("bare"))};
    r.selection = QStringLiteral("line one\r\nline two");
    // The order of the parts is fixed: words and glossary go between the two languages, the
    // minimal messages and the selection at the end. The line break inside the selection is kept
    // as it is.
    const QByteArray expected =
        "--" + kBoundary.toUtf8() +
        "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\nContent-Type: audio/wav\r\n\r\n"
        "RIFFwav\r\n" +
        field("language", "en") + field("user_words", "Qt,臺北") + field("glossary_prefix", "Glossary: Qt, 臺北") +
        field("polish_language", "en-GB") + field("has_screen_context", "true") +
        field("messages_full", R"([{"content":"rules","role":"system"},{"content":"a\/b \"q\"","role":"user"}])") +
        field("messages_minimal", R"([{"content":"bare","role":"system"}])") +
        field("selection", "line one\r\nline two") + "--" + kBoundary.toUtf8() + "--\r\n";
    EXPECT_EQ(r.body(kBoundary), expected);
}

TEST(DictateRequestTest, HttpRequestCarriesTypeTimeoutAndBody) {
    const DictateRequest r = plainRequest();
    const HttpRequest request = r.httpRequest(QUrl(QStringLiteral("http://127.0.0.1:9/api/v1/dictate")), kBoundary);
    EXPECT_EQ(request.method, "POST");
    // The header must name the very boundary that the body uses, or the receiver could not split
    // the parts.
    EXPECT_EQ(request.header("content-type"), "multipart/form-data; boundary=" + kBoundary.toUtf8());
    EXPECT_EQ(request.timeout, std::chrono::seconds(60));
    EXPECT_EQ(request.body, r.body(kBoundary));
}

}  // namespace
}  // namespace murvo::test
