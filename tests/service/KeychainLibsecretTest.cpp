#include "TestSupport.h"

#include "data/SettingsKeys.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "service/KeychainManager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace murvo::test {
namespace {

using Kind = KeychainManager::ReadResult::Kind;

// The same walk over a real libsecret store: write, read, delete, the clean-ups, the
// write queue drained on request, and the items as other clients of the store see them.
void exerciseRealStore(const QString& secretTool) {
    TempFolder folder;
    UserDefaults defaults(folder.path("d.json"));
    std::shared_ptr<SecretStore> store = makeLibsecretStore();
    KeychainManager keychain(store, defaults, QStringLiteral("ai.murvo.app"));

    await(keychain.writeAsync({{{APIKeyType::refreshToken, QStringLiteral("refresh-1")}},
                               {{APIKeyType::jwtToken, QStringLiteral("access 令牌")}, {APIKeyType::accessExpiresAt, QStringLiteral("1767225600")}}}));
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).value, QStringLiteral("access 令牌"));
    EXPECT_EQ(keychain.readItem(APIKeyType::refreshToken).value, QStringLiteral("refresh-1"));
    EXPECT_EQ(keychain.readItem(APIKeyType::userName).kind, Kind::notFound);

    // Overwrite in place, then delete by an empty value.
    await(keychain.writeAsync({{{APIKeyType::jwtToken, QStringLiteral("access-2")}}}));
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).value, QStringLiteral("access-2"));
    await(keychain.writeAsync({{{APIKeyType::jwtToken, QString()}}}));
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).kind, Kind::notFound);

    // Fire-and-forget writes are done once the queue is drained.
    keychain.enqueueWrites({{APIKeyType::userEmail, QStringLiteral("someone@example.test")}, {APIKeyType::userName, QStringLiteral("Someone")}});
    EXPECT_TRUE(keychain.flushWrites(std::chrono::seconds(5)));
    EXPECT_EQ(keychain.readItem(APIKeyType::userEmail).value, QStringLiteral("someone@example.test"));

    // Items of older services go; the program's own stay.
    ASSERT_EQ(store->store(QStringLiteral("com.murvo.api"), QStringLiteral("jwt-token"), "old", QStringLiteral("old")), SecretStore::kOk);
    keychain.migrateLegacyServices();
    keychain.fixKeychainACL();
    EXPECT_EQ(store->lookup(SecretStore::Place::current, QStringLiteral("com.murvo.api"), QStringLiteral("jwt-token")).status,
              SecretStore::kNotFound);
    EXPECT_EQ(keychain.readItem(APIKeyType::refreshToken).value, QStringLiteral("refresh-1"));
    EXPECT_TRUE(defaults.boolValue(keys::keychainMigratedV3));
    EXPECT_TRUE(defaults.boolValue(keys::keychainACLFixedV1));

    // Other clients of the store find the item by its attributes.
    if (!secretTool.isEmpty()) {
        QProcess tool;
        tool.start(secretTool, {QStringLiteral("lookup"), QStringLiteral("service"), QStringLiteral("ai.murvo.keychain"),
                                QStringLiteral("account"), QStringLiteral("refresh-token")});
        ASSERT_TRUE(tool.waitForFinished(10'000));
        EXPECT_EQ(tool.readAllStandardOutput().trimmed(), QByteArray("refresh-1"));
    }

    await(keychain.writeAsync({{{APIKeyType::refreshToken, std::nullopt},
                                {APIKeyType::accessExpiresAt, std::nullopt},
                                {APIKeyType::userEmail, std::nullopt},
                                {APIKeyType::userName, std::nullopt}}}));
    for (APIKeyType type : allAPIKeyTypes()) EXPECT_EQ(keychain.readItem(type).kind, Kind::notFound) << accountName(type).toStdString();
}

// libsecret's file backend: the real library code without D-Bus. The backend is chosen
// once per process, from the environment set here before the first use.
TEST(KeychainLibsecretTest, FileBackend) {
    static QTemporaryDir dir;
    qputenv("SECRET_BACKEND", "file");
    qputenv("SECRET_FILE_TEST_PATH", dir.filePath(QStringLiteral("test.keyring")).toUtf8());
    qputenv("SECRET_FILE_TEST_PASSWORD", "test-password");
    exerciseRealStore(QString());  // a second process would read a stale copy of the file
}

// gnome-keyring on a private session bus: runs this executable again inside
// `dbus-run-session`, with the daemon started as `daemonStart` says, where the test named
// `inner` does the work. Answers the child's output; fails the test on a non-zero exit.
QByteArray runInKeyringSession(const QString& daemonStart, const char* inner) {
    const QString runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString script = QStringLiteral(
                               "h=$(mktemp -d); r=$(mktemp -d); export HOME=$h XDG_RUNTIME_DIR=$r; eval \"$(%1)\"; "
                               "\"$0\" --gtest_filter=KeychainLibsecretTest.%2; s=$?; rm -rf \"$h\" \"$r\"; exit $s")
                               .arg(daemonStart, QLatin1String(inner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display either: a locked keyring then fails at once instead of putting up a password
    // prompt on the test desktop that nobody answers.
    for (const char* name : {"SECRET_BACKEND", "SECRET_FILE_TEST_PATH", "SECRET_FILE_TEST_PASSWORD", "DBUS_SESSION_BUS_ADDRESS",
                             "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("MURVO_KEYRING_SESSION"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(runSession, {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                             QCoreApplication::applicationFilePath()});
    EXPECT_TRUE(child.waitForFinished(120'000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return output;
}

bool keyringToolsInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty();
}

bool insideKeyringSession() { return qEnvironmentVariable("MURVO_KEYRING_SESSION") == QLatin1String("1"); }

TEST(KeychainLibsecretTest, GnomeKeyringInPrivateSession) {
    if (!keyringToolsInstalled()) GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    runInKeyringSession(QStringLiteral("printf test-password | gnome-keyring-daemon --unlock --components=secrets"), "InDaemonSession");
}

TEST(KeychainLibsecretTest, InDaemonSession) {
    if (!insideKeyringSession()) GTEST_SKIP() << "runs inside GnomeKeyringInPrivateSession";
    exerciseRealStore(QStandardPaths::findExecutable(QStringLiteral("secret-tool")));
}

// A keyring service that cannot take the item (its login keyring missing or locked, and no
// prompter without a display to make or unlock it): writes fail saying which of the two, not
// that there is no service; reads report no item; nothing hangs.
TEST(KeychainLibsecretTest, GnomeKeyringLocked) {
    if (!keyringToolsInstalled()) GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    runInKeyringSession(QStringLiteral("gnome-keyring-daemon --start --components=secrets"), "InLockedSession");
}

TEST(KeychainLibsecretTest, InLockedSession) {
    if (!insideKeyringSession()) GTEST_SKIP() << "runs inside GnomeKeyringLocked";
    TempFolder folder;
    UserDefaults defaults(folder.path("d.json"));
    KeychainManager keychain(makeLibsecretStore(), defaults, QStringLiteral("ai.murvo.app"));
    try {
        await(keychain.writeAsync({{{APIKeyType::jwtToken, QStringLiteral("token")}}}));
        ADD_FAILURE() << "the write succeeded";
    } catch (const KeychainError& e) {
        EXPECT_EQ(e.kind(), KeychainError::Kind::saveFailed);
        EXPECT_TRUE(e.status() == SecretStore::kNoKeyring || e.status() == SecretStore::kLocked) << e.status();
    }
    EXPECT_NE(keychain.readItem(APIKeyType::jwtToken).kind, Kind::found);
    EXPECT_TRUE(keychain.flushWrites(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace murvo::test
