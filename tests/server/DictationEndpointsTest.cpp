// Dictate, transcribe and polish against the running service.
#include "support/AudioFixtures.h"
#include "support/ServiceTestBase.h"

#include <QJsonArray>

namespace murvo::test {
namespace {

// Goes out as the text of the `messages_full` form part. Its one message has both `content` and
// `role`; the malformed-form test below sends a message without `content` and expects it to be
// refused.
const std::string kMessages = R"([{"content":"Rules","role":"system"}])";

// The tests rely on the order of these parts. The refusal test erases index 0 for the file and
// index 1 for the language, and takes `back()` to be `messages_full`. The logging test expects the
// same order in the service's log, so a part it adds with `push_back` lands at index 5. A new
// field put in here shifts all of those positions.
std::vector<FormPart> dictateForm(const std::string& audio) {
    return {{"file", audio, true},      {"language", "en"},           {"polish_language", "en-GB"},
            {"has_screen_context", "false"}, {"messages_full", kMessages}};
}

class DictationEndpointsTest : public ServiceTest {
protected:
    // The body is built with `kBoundary` and sent as `kFormType`, so the two have to name the same
    // boundary. The result is empty when no response arrived at all, which is why callers assert
    // on it before they read `status` or `body`.
    httplib::Result dictate(const std::vector<FormPart>& parts, const std::string& token) {
        return http().Post("/api/v1/dictate", ServiceHarness::bearer(token), multipartBody(kBoundary, parts),
                           kFormType.c_str());
    }
};

TEST_F(DictationEndpointsTest, DictatePolishesAndLogsTheDecodedUpload) {
    const auto account = harness().createAccount("dictate@murvo.test");
    auto parts = dictateForm(oggOpusTone(1.5));
    // This becomes the sixth part, which the end of the test reads back as `logged[5]`.
    parts.push_back({"user_words", "Murvo,Opus"});
    const auto res = dictate(parts, account.access);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const auto reply = jsonObject(res->body);
    EXPECT_EQ(checkRecord(reply, records::dictateResponse()), QString());
    EXPECT_EQ(reply["outcome"].toString(), "polished");
    EXPECT_FALSE(reply["likelyNoSpeech"].toBool());
    // The raw transcript starts in lower case and has two spaces after "transcript". The polished
    // text below it has a capital, a single space and a closing full stop, so the two comparisons
    // together show that polishing ran and that the raw wording is still returned beside it. The
    // 1.50 is the decoded length of the upload, printed with two decimals.
    EXPECT_EQ(reply["transcript"].toString(),
              "stand-in transcript  1.50 seconds of audio received, no speech recogniser runs here");
    EXPECT_EQ(reply["text"].toString(),
              "Stand-in transcript 1.50 seconds of audio received, no speech recogniser runs here.");

    // The log is narrowed to this path, so the request that made the account does not count. The
    // size is asserted before `log[0]` is read.
    const auto log = harness().log("/api/v1/dictate");
    ASSERT_EQ(log.size(), 1);
    const auto entry = log[0].toObject();
    EXPECT_EQ(entry["status"].toInt(), 200);
    EXPECT_EQ(entry["headers"].toObject()["authorization"].toString().toStdString(), "Bearer " + account.access);
    const auto logged = entry["parts"].toArray();
    QStringList names;
    for (const auto& p : logged) names << p.toObject()["name"].toString();
    EXPECT_EQ(names, QStringList({"file", "language", "polish_language", "has_screen_context", "messages_full",
                                  "user_words"}));
    const auto file = logged[0].toObject();
    EXPECT_EQ(file["filename"].toString(), "audio.ogg");
    EXPECT_EQ(file["contentType"].toString(), "audio/ogg");
    const auto audio = file["audio"].toObject();
    EXPECT_EQ(audio["format"].toString(), "ogg-opus");
    EXPECT_TRUE(audio["decoded"].toBool());
    // The length can be compared as an exact value because the fixture trims the stream to the
    // sample: 1.5 s is 72000 samples, the last granule is 72000 + 312, and taking off the 312 of
    // pre-skip leaves 72000 / 48000 = 1.5.
    EXPECT_DOUBLE_EQ(audio["durationSeconds"].toDouble(), 1.5);
    EXPECT_EQ(audio["channels"].toInt(), 1);
    // Opus is lossy, so the peak is only held above a floor. That is enough to tell a decoded tone
    // from silence.
    EXPECT_GT(audio["peak"].toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(entry["audioDurationSeconds"].toDouble(), 1.5);
    EXPECT_EQ(logged[5].toObject()["value"].toString(), "Murvo,Opus");
}

TEST_F(DictationEndpointsTest, DictateOutcomesFollowTheAudioAndTheSelection) {
    const auto account = harness().createAccount("outcomes@murvo.test");

    // An amplitude of zero gives a valid Opus stream that holds only silence. The request
    // therefore succeeds with 200, and the outcome, not the status, says that nothing was spoken.
    auto silent = dictate(dictateForm(oggOpusTone(1.0, 0.0f)), account.access);
    ASSERT_TRUE(silent);
    ASSERT_EQ(silent->status, 200);
    auto reply = jsonObject(silent->body);
    EXPECT_EQ(checkRecord(reply, records::dictateResponse()), QString());
    EXPECT_EQ(reply["outcome"].toString(), "discarded");
    EXPECT_TRUE(reply["likelyNoSpeech"].toBool());

    auto parts = dictateForm(oggOpusTone(0.6));
    // With a selection the reply is built from the selected text and not from the transcript of
    // the tone. Runs of spaces shrink to one, the space before the comma goes, the first letter is
    // raised and a full stop is added. No space is put in after the comma, so the result is "Hello
    // world,again.".
    parts.push_back({"selection", "hello   world ,again"});
    const auto rewrite = dictate(parts, account.access);
    ASSERT_TRUE(rewrite);
    reply = jsonObject(rewrite->body);
    EXPECT_EQ(checkRecord(reply, records::dictateResponse()), QString());
    EXPECT_EQ(reply["outcome"].toString(), "rewritten");
    EXPECT_EQ(reply["text"].toString(), "Hello world,again.");
}

TEST_F(DictationEndpointsTest, DictateRefusesMalformedForms) {
    const auto account = harness().createAccount("malformed@murvo.test");
    // Four bytes of Ogg capture pattern followed by filler. The next byte would be the page's
    // version, which is 0 in Ogg and 1 here, so the upload looks like Ogg at its start but holds
    // no valid page.
    auto corrupt = dictateForm(std::string("OggS") + std::string(200, '\x01'));
    auto noLanguage = dictateForm(oggOpusTone(0.5));
    // Index 1 is the `language` part of `dictateForm`.
    noLanguage.erase(noLanguage.begin() + 1);
    auto badMessages = dictateForm(oggOpusTone(0.5));
    // Still valid JSON and still an array with a role, so the refusal has to come from checking
    // the message's fields and not from parsing.
    badMessages.back().value = "[{\"role\":\"system\"}]";
    auto noFile = dictateForm(oggOpusTone(0.5));
    noFile.erase(noFile.begin());
    // `message` is searched for inside the response body, so it need only be a part of the error
    // text. The corrupt upload has to stay the first case, because the end of the test reads it
    // back as entry 0 of the log.
    const struct {
        const char* name;
        std::vector<FormPart> parts;
        const char* message;
    } cases[] = {
        {"corrupt audio", corrupt, "audio could not be decoded"},
        {"no language", noLanguage, "missing form part \"language\""},
        {"message without content", badMessages, "messages_full"},
        {"no file", noFile, "missing form part \"file\""},
    };
    for (const auto& c : cases) {
        const auto res = dictate(c.parts, account.access);
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, 400) << c.name;
        EXPECT_NE(res->body.find(c.message), std::string::npos) << c.name << ": " << res->body;
    }
    // A body cut off inside the file part, without its closing boundary.
    const std::string whole = multipartBody(kBoundary, dictateForm(oggOpusTone(0.5)));
    // The shortened string is a complete HTTP body with a matching length. Only the multipart
    // structure inside it is cut short, so the service does answer, and it must answer with 400.
    const auto cut = http().Post("/api/v1/dictate", ServiceHarness::bearer(account.access),
                                 whole.substr(0, whole.size() / 2), kFormType.c_str());
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->status, 400);
    // `last()` is the request just sent. The log is not emptied in this test, so the four earlier
    // uploads stand before it.
    EXPECT_TRUE(harness().log("/api/v1/dictate").last().toObject()["multipartMalformed"].toBool());

    // The corrupt upload is still in the log, with the decoder's verdict.
    const auto first = harness().log("/api/v1/dictate")[0].toObject()["parts"].toArray()[0].toObject();
    // A refused upload is logged with `decoded` false and a reason, so a failing client can be
    // diagnosed from the log alone.
    EXPECT_FALSE(first["audio"].toObject()["decoded"].toBool());
    EXPECT_FALSE(first["audio"].toObject()["error"].toString().isEmpty());
}

TEST_F(DictationEndpointsTest, DictateIsMissingWhenSwitchedOff) {
    const auto account = harness().createAccount("nodictate@murvo.test");
    // The switch is thrown before the request. The form and the token are both good, so the 404
    // can only come from the setting.
    harness().configure(QJsonObject{{"dictateAvailable", false}});
    const auto res = dictate(dictateForm(oggOpusTone(0.5)), account.access);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

TEST_F(DictationEndpointsTest, TranscribeDescribesWavAndOggUploads) {
    const auto account = harness().createAccount("transcribe@murvo.test");
    // One upload for each container. `format` is the name the service must report, and `seconds`
    // is both the length generated and the length expected back.
    const struct {
        std::string audio;
        const char* format;
        double seconds;
    } cases[] = {{wavTone(0.5), "wav", 0.5}, {oggOpusTone(2.0), "ogg-opus", 2.0}};
    for (const auto& c : cases) {
        // Emptying the log makes `log()[0]` below the upload of this round. Without it, entry 0
        // would stay an older request and the second case would be checked against the wrong
        // audio.
        harness().http().Delete("/__control/log");
        const auto res = http().Post("/api/v1/transcribe", ServiceHarness::bearer(account.access),
                                     multipartBody(kBoundary, {{"file", c.audio, true}, {"language", "zh"}}),
                                     kFormType.c_str());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        const auto reply = jsonObject(res->body);
        EXPECT_EQ(checkRecord(reply, records::transcribeResponse()), QString());
        EXPECT_FALSE(reply["likelyNoSpeech"].toBool());
        // The length is formatted with two decimals to match the service's wording: 0.5 becomes
        // "0.50 seconds" and 2.0 becomes "2.00 seconds".
        EXPECT_TRUE(reply["text"].toString().contains(QString::number(c.seconds, 'f', 2) + " seconds")) << c.format;
        const auto audio = harness().log()[0].toObject()["parts"].toArray()[0].toObject()["audio"].toObject();
        EXPECT_EQ(audio["format"].toString(), c.format);
        EXPECT_DOUBLE_EQ(audio["durationSeconds"].toDouble(), c.seconds);
    }
}

// A WAV header is outside input: absurd channel counts, rates and chunk sizes are refused, not
// decoded (a 65535-channel header made the stand-in walk memory it was never given).
TEST_F(DictationEndpointsTest, ForgedWavHeadersAreRefused) {
    const auto account = harness().createAccount("forged@murvo.test");
    // WAV fields are little-endian, so the low byte goes first: 16000, which is 0x3E80, is written
    // as 80 3E.
    const auto le16 = [](std::string& s, std::uint16_t v) { s += char(v & 0xff); s += char(v >> 8); };
    // Writes the low half and then the high half, which gives four bytes with the lowest first.
    const auto le32 = [&](std::string& s, std::uint32_t v) { le16(s, std::uint16_t(v & 0xffff)); le16(s, std::uint16_t(v >> 16)); };
    // A 16-bit PCM file whose header says what `channels`, `rate` and `dataSize` say, holding
    // `bytes` bytes of samples.
    const auto wav = [&](std::uint16_t channels, std::uint32_t rate, std::uint32_t dataSize, std::uint32_t bytes) {
        std::string out = "RIFF";
        // The RIFF size follows the real sample bytes and not `dataSize`, so a case that lies
        // about its data chunk lies in that field alone. The 36 is 4 bytes of "WAVE", 24 of format
        // chunk and 8 of data chunk header.
        le32(out, 36 + bytes);
        out += "WAVEfmt ";
        le32(out, 16);
        le16(out, 1);
        le16(out, channels);
        le32(out, rate);
        // Unsigned arithmetic wraps here: 4000000000 * 1 * 2 is stored as 3705032704. That is
        // harmless in a header meant to be refused.
        le32(out, rate * channels * 2);
        // The cast keeps 16 bits, so 65535 channels give a block size of 65534 and not 131070.
        le16(out, std::uint16_t(channels * 2));
        le16(out, 16);
        out += "data";
        le32(out, dataSize);
        for (std::uint32_t i = 0; i < bytes; ++i) out += char(i * 7);
        return out;
    };
    // Apart from its one oddity each header is plausible. 131070 bytes are exactly one frame of
    // 65535 two-byte samples, so that file is not refused for being short. 3200 bytes are 1600
    // mono samples: 1600 s at 1 Hz and under a microsecond at 4 GHz. Cutting at 36 keeps the 12
    // bytes of RIFF header and the 24 of format chunk, and drops the data chunk header.
    const struct {
        const char* name;
        std::string audio;
    } cases[] = {
        {"65535 channels", wav(65535, 16000, 131070, 131070)},
        {"a rate of 1 Hz", wav(1, 1, 3200, 3200)},
        {"a rate of 4 GHz", wav(1, 4000000000u, 3200, 3200)},
        {"a data chunk larger than the file", wav(1, 16000, 0xfffffff0u, 3200)},
        {"no data chunk", wav(1, 16000, 0, 0).substr(0, 36)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness().http().Delete("/__control/log");
        const auto res = http().Post("/api/v1/transcribe", ServiceHarness::bearer(account.access),
                                     multipartBody(kBoundary, {{"file", c.audio, true}, {"language", "zh"}}),
                                     kFormType.c_str());
        ASSERT_TRUE(res);
        // The verdict is read from the log entry, where the file is the first part. The log was
        // emptied at the top of the round, so entry 0 is this upload.
        const auto audio = harness().log()[0].toObject()["parts"].toArray()[0].toObject()["audio"].toObject();
        EXPECT_EQ(audio["format"].toString(), "wav");
        EXPECT_FALSE(audio["decoded"].toBool());
        EXPECT_FALSE(audio["error"].toString().isEmpty());
        // A refused file must report no length, so that the length claimed by its header does not
        // leak into the result.
        EXPECT_EQ(audio["durationSeconds"].toDouble(), 0.0);
    }
}

// Two bytes of Opus stand for 120 ms, so a small upload can stand for days of audio: past the
// longest recording accepted it is refused from its stated length, not decoded.
TEST_F(DictationEndpointsTest, OggUploadsLongerThanAnHourAreRefused) {
    const auto account = harness().createAccount("longogg@murvo.test");
    // The cases lie on both sides of the one-hour limit. At 120 ms a packet, 12 s is exactly 100
    // packets, so the decoded length can be compared as an exact value, and three hours are 90000
    // packets.
    const struct {
        const char* name;
        double seconds;
        bool decoded;
    } cases[] = {{"twelve seconds", 12.0, true}, {"three hours", 3 * 3600.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness().http().Delete("/__control/log");
        const auto upload = oggOpusConcealed(c.seconds);
        // Three hours come to 90000 packets of two bytes plus one length byte each, about 270 KB
        // before page headers. The bound shows that the long recording really is a small upload.
        ASSERT_LT(upload.size(), 400u * 1024);
        const auto res = http().Post("/api/v1/transcribe", ServiceHarness::bearer(account.access),
                                     multipartBody(kBoundary, {{"file", upload, true}, {"language", "zh"}}),
                                     kFormType.c_str());
        ASSERT_TRUE(res);
        const auto audio = harness().log()[0].toObject()["parts"].toArray()[0].toObject()["audio"].toObject();
        EXPECT_EQ(audio["format"].toString(), "ogg-opus");
        EXPECT_EQ(audio["decoded"].toBool(), c.decoded);
        if (c.decoded) {
            EXPECT_DOUBLE_EQ(audio["durationSeconds"].toDouble(), c.seconds);
        } else {
            // Matching the wording makes sure the length was the reason, and not some decoding
            // error in the stream.
            EXPECT_TRUE(audio["error"].toString().contains("longer than the longest recording")) << audio["error"].toString().toStdString();
            EXPECT_EQ(audio["durationSeconds"].toDouble(), 0.0);
        }
    }
}

TEST_F(DictationEndpointsTest, PolishTidiesTheTranscriptTurn) {
    const auto account = harness().createAccount("polish@murvo.test");
    // The media type can be replaced so that one of the bad cases below can send good JSON under
    // the wrong type.
    const auto send = [&](const std::string& body, const char* type = "application/json") {
        return http().Post("/api/v1/polish", ServiceHarness::bearer(account.access), body, type);
    };
    // Only the text between the transcript tags comes back, without the tags or the system
    // message. It is trimmed, its runs of spaces are reduced to one, the space before the comma is
    // dropped, and it gains a capital and a full stop.
    const auto res = send(
        R"({"messages":[{"role":"system","content":"rules"},{"role":"user","content":"<transcript>  so   this works ,right</transcript>"}],"language":"en","hasScreenContext":false})");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const auto reply = jsonObject(res->body);
    EXPECT_EQ(checkRecord(reply, records::polishResponse()), QString());
    EXPECT_EQ(reply["text"].toString(), "So this works,right.");

    // `language` and `hasScreenContext` are left out here and the request is still answered. The
    // Chinese text keeps its single space and ends with the ideographic full stop, not the Latin
    // one.
    const auto chinese = send(R"({"messages":[{"role":"user","content":"<transcript>你好 世界</transcript>"}]})");
    ASSERT_TRUE(chinese);
    EXPECT_EQ(jsonObject(chinese->body)["text"].toString(), QString::fromUtf8("你好 世界。"));

    // Each body breaks one rule: messages that are no array, an unknown role, a flag that is a
    // string and not a boolean, and text that is no JSON. The `text/plain` case has a good body,
    // so its 415 comes from the media type alone.
    const struct {
        std::string body;
        const char* type;
        int status;
    } bad[] = {
        {R"({"messages":"hi"})", "application/json", 400},
        {R"({"messages":[{"role":"robot","content":"x"}]})", "application/json", 400},
        {R"({"messages":[{"role":"user","content":"x"}],"hasScreenContext":"yes"})", "application/json", 400},
        {R"({"messages":[{"role":"user","content":"x"}]})", "text/plain", 415},
        {"not json", "application/json", 400},
    };
    for (const auto& c : bad) {
        const auto r = send(c.body, c.type);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << c.body;
    }
}

TEST_F(DictationEndpointsTest, WarmUpsAndTheIconAnswer) {
    const auto account = harness().createAccount("warm@murvo.test");
    // A POST with a token and no body is a warm-up. These endpoints must answer it with 200 and
    // not with the 400 that a malformed form or body gets.
    for (const char* path : {"/api/v1/transcribe", "/api/v1/polish", "/api/v1/dictate"}) {
        const auto res = http().Post(path, ServiceHarness::bearer(account.access));
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
    }
    // Sent without a token. The log check below makes sure the request is recorded as HEAD and not
    // as a GET.
    const auto head = http().Head("/icon.svg");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Type"), "image/svg+xml");
    EXPECT_EQ(harness().log("/icon.svg")[0].toObject()["method"].toString(), "HEAD");
}

}  // namespace
}  // namespace murvo::test
