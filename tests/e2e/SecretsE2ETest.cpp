// A whole use of the program (sign-in, dictations with a token renewal, sync, and sign-out from
// the account page), after which no token is found in the program's log or in any file it wrote, and the
// dictated text only in the history's store.
#include "E2EHarness.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

namespace murvo::e2e {
namespace {

using namespace std::chrono_literals;

TEST(SecretsE2ETest, TokensAndDictatedTextStayWhereTheyBelong) {
    Session session;
    ASSERT_TRUE(session.start()) << session.problem().toStdString();
    ASSERT_TRUE(session.signIn()) << session.problem().toStdString();
    StandInService& service = session.service();
    ASSERT_TRUE(waitUntil([&] { return session.programLog().contains(QLatin1String("[SyncManager] pull OK")); }))
        << "no sync after the sign-in";

    QString problem;
    const auto spoken = speak(QStringLiteral("A private sentence for the secrets test."), session.path(QStringLiteral("secret.wav")), &problem);
    ASSERT_TRUE(spoken) << problem.toStdString();
    // Words that appear nowhere else: the dictated texts.
    const QStringList dictatedTexts{QStringLiteral("Quokka marmalade sextant."), QStringLiteral("Vellum zither obelisk.")};
    const QJsonObject unauthorized{{QStringLiteral("status"), 401}};
    for (int i = 0; i < dictatedTexts.size(); ++i) {
        ASSERT_TRUE(session.field().set(QString()));
        ASSERT_TRUE(session.field().focus());
        const qint64 mark = service.lastSequence();
        keyboard::tap(kHotkey);
        ASSERT_TRUE(waitUntil([] { return showsOnScreen(kCapsule); }));
        awaitDictateWarmUp(service, mark);
        // The first dictation's token is refused once: the program renews it.
        QJsonArray replies;
        if (i == 0) replies.append(unauthorized);
        replies.append(dictated(dictatedTexts[i]));
        service.script(kDictatePath, replies);
        ASSERT_TRUE(playIntoMicrophone(spoken->path));
        keyboard::tap(kHotkey);
        ASSERT_TRUE(session.field().waitForText(dictatedTexts[i], 20s)) << session.programLog().right(4000).toStdString();
        ASSERT_TRUE(waitUntil([] { return !showsOnScreen(kCapsule); }))
            << "the capsule is still up\n" << session.programLog().right(4000).toStdString();
    }
    // The session ends as a user ends it: the sign-out button on the main window's account page,
    // reached through the sidebar.
    ASSERT_EQ(session.launchAgain({}), 0);
    // The window opened at start stays open; a second launch brings it to the front.
    waitUntil([&] { return session.programLog().count(QLatin1String("Main window shown")) >= 2; }, 3s);
    const QString pid = QString::number(session.programPid());
    int status = -1;
    QString errors;
    const QString pressed = tool(QStringLiteral(MURVO_E2E_PRESS), {pid, QStringLiteral("帳戶"), QStringLiteral("10")}, &status, 15000, &errors);
    ASSERT_EQ(status, 0) << pressed.toStdString() << errors.toStdString();
    ASSERT_TRUE(waitUntil([&] { return session.programLog().contains(QLatin1String("Main window page: account")); }))
        << session.programLog().right(4000).toStdString();
    pause(500ms);
    // The button is pressed as a screen reader presses it, through the accessibility bus.
    const QString signedOut = tool(QStringLiteral(MURVO_E2E_PRESS), {pid, QStringLiteral("登出"), QStringLiteral("10")}, &status, 15000, &errors);
    ASSERT_EQ(status, 0) << signedOut.toStdString() << errors.toStdString();
    ASSERT_TRUE(waitUntil([&] { return session.programLog().contains(QLatin1String("[AuthManager] Signed out")); }, 20s))
        << session.programLog().right(4000).toStdString();
    session.noteSignedOut();
    const QString programLog = session.programLog();
    session.stopProgram();

    // Every token the program held: those it sent, and those the service gave it.
    QSet<QString> tokens;
    for (const auto& value : service.log()) {
        const QJsonObject entry = value.toObject();
        const QString authorization = entry.value(QStringLiteral("headers")).toObject().value(QStringLiteral("authorization")).toString();
        if (authorization.startsWith(QLatin1String("Bearer "))) tokens.insert(authorization.mid(7));
        const QString refresh = entry.value(QStringLiteral("json")).toObject().value(QStringLiteral("refresh_token")).toString();
        if (!refresh.isEmpty()) tokens.insert(refresh);
    }
    ASSERT_GE(tokens.size(), 3) << "expected the first access token, its renewal and a refresh token";

    auto scan = [&](const QString& where, const QByteArray& content, bool historyStore) {
        for (const QString& token : tokens) {
            EXPECT_FALSE(content.contains(token.toUtf8())) << "a token in " << where.toStdString();
        }
        if (historyStore) return;
        for (const QString& text : dictatedTexts) {
            EXPECT_FALSE(content.contains(text.toUtf8())) << "dictated text in " << where.toStdString();
            EXPECT_FALSE(content.contains(text.toLower().toUtf8())) << "a transcript in " << where.toStdString();
        }
    };
    scan(QStringLiteral("the program's log"), programLog.toUtf8(), false);
    // Every file the program wrote in its folders: defaults, crash reports, caches, the store.
    int files = 0;
    for (const char* folder : {"data", "config", "cache", "state", "runtime"}) {
        QDirIterator it(session.path(QString::fromLatin1(folder)), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            ++files;
            scan(path, file.readAll(), QFileInfo(path).fileName().startsWith(QLatin1String("murvo.store")));
        }
    }
    EXPECT_GT(files, 2);
    EXPECT_TRUE(QFile::exists(session.path(QStringLiteral("config/ai.murvo.app/defaults.json"))));
}

}  // namespace
}  // namespace murvo::e2e
