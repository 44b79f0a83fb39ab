/*
 * Checks how the service address is chosen: the environment variable first, then the bundle info
 * file, then the built-in loopback address, with a refused address passed over for the next
 * source. The tests steer this through state shared by the whole process, two environment
 * variables and the info path, which the fixture resets after each test. Addresses are looked up
 * anew on each call, so a test can change a source and ask again. The callback scheme, in
 * contrast, is fixed by its first read.
 */
#include "TestSupport.h"

#include "platform/BundleInfo.h"
#include "platform/Log.h"
#include "service/ServiceAddress.h"

#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

namespace murvo::test {
namespace {

class ServiceAddressTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early. The variables are removed, not set back to
    // earlier values, and the path is reset before the folder member is destroyed.
    ~ServiceAddressTest() override {
        qunsetenv("MURVO_API_BASE_URL");
        qunsetenv("MURVO_LOCAL_SERVICE_PORT");
        setBundleInfoPathForTesting(QString());
    }
    // Returns void because ASSERT_TRUE requires it. Opening for writing truncates the file, so a
    // later call replaces the earlier content.
    void writeInfo(const QByteArray& json) {
        QFile file(folder.path("Info.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        // Closing flushes the buffered text, so the complete file is on disk before the path is
        // announced.
        file.close();
        setBundleInfoPathForTesting(file.fileName());
    }
    TempFolder folder;
};

TEST_F(ServiceAddressTest, SourcesInOrder) {
    // The run may have inherited these variables, and either could change the default checked
    // first. Sources are then added from weakest to strongest with the earlier ones left in place.
    qunsetenv("MURVO_API_BASE_URL");
    qunsetenv("MURVO_LOCAL_SERVICE_PORT");
    setBundleInfoPathForTesting(QString());
    // The built-in default is the local stand-in service's fixed loopback address.
    const QUrl local(QStringLiteral("http://127.0.0.1:47820"));
    EXPECT_EQ(apiBaseURL(), local);
    EXPECT_EQ(chooseServiceAddress().source, ServiceAddressSource::builtIn);
    EXPECT_EQ(localServicePort(apiBaseURL()), 47820);
    EXPECT_EQ(serviceURL(QStringLiteral("api/v1/me")), QUrl(QStringLiteral("http://127.0.0.1:47820/api/v1/me")));

    writeInfo(R"({"MurvoAPIBaseURL": 42})");  // not a text: the default
    EXPECT_EQ(apiBaseURL(), local);
    EXPECT_EQ(chooseServiceAddress().source, ServiceAddressSource::builtIn);

    writeInfo(R"({"MurvoAPIBaseURL": "https://staging.example.test/base"})");
    EXPECT_EQ(apiBaseURL(), QUrl(QStringLiteral("https://staging.example.test/base")));
    EXPECT_EQ(chooseServiceAddress().source, ServiceAddressSource::bundleInfo);
    // The base path is kept and joined with one slash, giving /base/api/v1/me.
    EXPECT_EQ(serviceURL(QStringLiteral("api/v1/me")), QUrl(QStringLiteral("https://staging.example.test/base/api/v1/me")));

    // Info.json still names the staging address, so this shows that the environment wins over it.
    qputenv("MURVO_API_BASE_URL", "http://127.0.0.1:8123");
    EXPECT_EQ(apiBaseURL(), QUrl(QStringLiteral("http://127.0.0.1:8123")));
    EXPECT_EQ(chooseServiceAddress().source, ServiceAddressSource::environment);
    EXPECT_EQ(serviceURL(QStringLiteral("api/v1/me")), QUrl(QStringLiteral("http://127.0.0.1:8123/api/v1/me")));
}

TEST_F(ServiceAddressTest, TestsMoveTheLocalServiceToAPortOfTheirOwn) {
    qunsetenv("MURVO_API_BASE_URL");
    setBundleInfoPathForTesting(QString());
    // 51234 is used as it is; zero, a number above 65535, a word and an empty value all fall back
    // to 47820.
    for (const auto& [value, port] : std::vector<std::pair<const char*, int>>{
             {"51234", 51234}, {"0", 47820}, {"70000", 47820}, {"port", 47820}, {"", 47820}}) {
        qputenv("MURVO_LOCAL_SERVICE_PORT", value);
        EXPECT_EQ(apiBaseURL(), QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port))) << value;
        // A moved port still counts as the built-in source.
        EXPECT_EQ(chooseServiceAddress().source, ServiceAddressSource::builtIn) << value;
    }
}

TEST_F(ServiceAddressTest, HttpsOrLoopbackOnly) {
    struct Case {
        const char* address;
        bool allowed;
    };
    for (const Case& c : std::vector<Case>{{"https://api.murvo.ai", true},
                                            {"http://127.0.0.1:9000", true},
                                            {"http://127.9.8.7", true},
                                            {"http://localhost:8080/x", true},
                                            {"http://[::1]:8080", true},
                                            {"http://api.murvo.ai", false},
                                            {"http://127.0.0.1.example.test", false},
                                            {"http://10.0.0.2", false},
                                            {"ftp://127.0.0.1", false},
                                            {"https://", false},
                                            {"not a url", false}}) {
        EXPECT_EQ(isAllowedServiceAddress(QUrl(QString::fromLatin1(c.address))), c.allowed) << c.address;
    }

    // A refused address is named in the log (once per address) and the next source is used.
    LogCapture capture;
    // Refusals are logged once per address, so a fixed name would go unreported if the test ran
    // again in the same process. This form has no braces or dashes and fits in a host name.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128);
    const QString plain = QStringLiteral("http://plain-%1.example.test").arg(unique);
    writeInfo(R"({"MurvoAPIBaseURL": "https://info.example.test"})");
    qputenv("MURVO_API_BASE_URL", plain.toUtf8());
    EXPECT_EQ(apiBaseURL(), QUrl(QStringLiteral("https://info.example.test")));
    // The repeated lookup gives a second refusal the chance to be logged; the count below must
    // still be 1.
    EXPECT_EQ(apiBaseURL(), QUrl(QStringLiteral("https://info.example.test")));
    int refusals = 0;
    for (const LogLine& line : capture.lines()) {
        if (line.category == QLatin1String("ServiceAddress") &&
            line.message == QStringLiteral("Refusing service address \"%1\" from MURVO_API_BASE_URL: it must be https, or http on a "
                                           "loopback address").arg(plain)) {
            ++refusals;
        }
    }
    EXPECT_EQ(refusals, 1);
    // Now both sources hold plain http addresses on outside hosts, so the choice falls through to
    // the built-in one.
    writeInfo(QStringLiteral(R"({"MurvoAPIBaseURL": "http://info-%1.example.test"})").arg(unique).toUtf8());
    EXPECT_EQ(apiBaseURL(), builtInServiceAddress());
    EXPECT_TRUE(capture.contains(QStringLiteral("from Info.json")));
}

TEST_F(ServiceAddressTest, CallbackSchemeIsTheFirstOfTheFirstEntry) {
    // Computed once per process: the first read decides.
    writeInfo(R"({"CFBundleURLTypes":[{"CFBundleURLSchemes":["one","two"]},{"CFBundleURLSchemes":["three"]}]})");
    EXPECT_EQ(authCallbackScheme(), QStringLiteral("one"));
}

}  // namespace
}  // namespace murvo::test
