#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <memory>

#include <gtest/gtest.h>

namespace murvo {
namespace {

// The program itself, started on the test desktop with folders of its own.
class ProgramX11Test : public ::testing::Test {
protected:
    test::TempFolder home;
    std::vector<std::unique_ptr<QProcess>> processes;
    std::map<QProcess*, QByteArray> output;
    std::map<QString, QString> extraEnvironment;

    void SetUp() override {
        for (const char* sub : {"runtime", "data", "config", "cache"}) QDir().mkpath(home.path(sub));
        QFile::setPermissions(home.path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override {
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QProcess* start(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", home.path("runtime"));
        env.insert("XDG_DATA_HOME", home.path("data"));
        env.insert("XDG_CONFIG_HOME", home.path("config"));
        env.insert("XDG_CACHE_HOME", home.path("cache"));
        env.remove("QT_QPA_PLATFORM");
        for (const auto& [name, value] : extraEnvironment) env.insert(name, value);
        process->setProcessEnvironment(env);
        QProcess* raw = process.get();
        QObject::connect(raw, &QProcess::readyReadStandardError, [this, raw] {
            output[raw] += raw->readAllStandardError();
        });
        process->start(QStringLiteral(MURVO_BINARY), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        processes.push_back(std::move(process));
        return raw;
    }

    bool logged(QProcess* process, const char* text) const {
        const auto found = output.find(process);
        return found != output.end() && found->second.contains(text);
    }

    bool waitForLog(QProcess* process, const char* text) {
        return test::spinUntil([&] { return logged(process, text); }, std::chrono::seconds(30));
    }

    // Runs the program to its end; answers its exit code (-1 if it did not end).
    int run(const QStringList& arguments) {
        QProcess* process = start(arguments);
        if (!test::spinUntil([&] { return process->state() == QProcess::NotRunning; }, std::chrono::seconds(30))) {
            return -1;
        }
        output[process] += process->readAllStandardError();
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    int terminate(QProcess* process) {
        process->terminate();
        if (!test::spinUntil([&] { return process->state() == QProcess::NotRunning; }, std::chrono::seconds(30))) {
            return -1;
        }
        output[process] += process->readAllStandardError();
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    std::string log(QProcess* process) const {
        const auto found = output.find(process);
        return found == output.end() ? std::string() : found->second.toStdString();
    }
};

TEST_F(ProgramX11Test, StartsPlacesItsStoreAndQuitsCleanly) {
    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    EXPECT_TRUE(QFileInfo::exists(home.path("data/ai.murvo.app/murvo.store")));
    EXPECT_TRUE(QFileInfo::exists(home.path("runtime/ai.murvo.app.socket")));

    EXPECT_EQ(terminate(murvo), 0) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Murvo Voice stopped")) << log(murvo);
    EXPECT_FALSE(QFileInfo::exists(home.path("runtime/ai.murvo.app.socket")));
}

TEST_F(ProgramX11Test, SecondLaunchHandsItsURLToTheRunningProgramAndExits) {
    QProcess* first = start({});
    ASSERT_TRUE(waitForLog(first, "Murvo Voice started")) << log(first);

    const QString callback = "murvo://auth/callback?token=tok-SECRET&email=a%40b.c&refresh=ref-SECRET&access_expires_at=1";
    EXPECT_EQ(run({callback}), 0);
    ASSERT_TRUE(waitForLog(first, "Accepted callback URL: murvo://auth/callback")) << log(first);

    EXPECT_EQ(run({"https://example.com/login?token=other-SECRET"}), 0);
    ASSERT_TRUE(waitForLog(first, "onOpenURL received: https://example.com/login")) << log(first);
    EXPECT_TRUE(logged(first, "Ignored a URL that is not a callback: https://example.com/login")) << log(first);

    EXPECT_EQ(terminate(first), 0) << log(first);
    EXPECT_FALSE(logged(first, "SECRET")) << log(first);
    EXPECT_FALSE(logged(first, "Accepted callback URL: https")) << log(first);
    // Only the first launch built the program.
    for (const auto& [process, text] : output) {
        if (process != first) {
            EXPECT_FALSE(text.contains("Murvo Voice starting")) << text.toStdString();
        }
    }
}

TEST_F(ProgramX11Test, StoreThatCannotBeOpenedEndsTheProgramWithTheMessage) {
    // A folder where the store file belongs cannot be opened, and is not damage either.
    ASSERT_TRUE(QDir().mkpath(home.path("data/ai.murvo.app/murvo.store")));
    QProcess* murvo = start({});
    ASSERT_TRUE(test::spinUntil([&] { return murvo->state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
    output[murvo] += murvo->readAllStandardError();
    EXPECT_EQ(murvo->exitCode(), 1);
    EXPECT_TRUE(logged(murvo, "Failed to create ModelContainer: ")) << log(murvo);
    EXPECT_FALSE(logged(murvo, "Murvo Voice started")) << log(murvo);
}

// Runs a test tool and answers its standard output.
QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST_F(ProgramX11Test, TrayIconOpensItsMenuAndQuitEndsTheProgramCleanly) {
    extraEnvironment["MURVO_ASSUME_ONBOARDED"] = "1";
    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    ASSERT_TRUE(logged(murvo, "Status item shown; tray available: true")) << log(murvo);

    // The icon is the program's only visible window, docked in the tray at the bottom of the
    // screen. The dock may still be placing it: a click that opened nothing is tried again.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        QMap<QString, int> geometry;
        ASSERT_TRUE(test::spinUntil([&] {
            const QString window = tool("xdotool", {"search", "--onlyvisible", "--classname", "murvo"}).section('\n', 0, 0);
            if (window.isEmpty()) return false;
            geometry.clear();
            for (const QString& line : tool("xdotool", {"getwindowgeometry", "--shell", window}).split('\n')) {
                geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
            }
            return geometry["WIDTH"] > 0 && geometry["HEIGHT"] > 0 && geometry["Y"] > 700;
        })) << log(murvo);
        const int x = geometry["X"] + geometry["WIDTH"] / 2;
        const int y = geometry["Y"] + geometry["HEIGHT"] / 2;
        tool("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y), "click", "1"});
        opened = test::spinUntil([&] { return logged(murvo, "Status menu opened with 9 entries"); }, std::chrono::seconds(10));
    }
    ASSERT_TRUE(opened) << log(murvo);

    // The menu holds the keyboard: Up selects the last entry, quit.
    QThread::msleep(300);
    tool("xdotool", {"key", "Up", "Return"});
    ASSERT_TRUE(test::spinUntil([&] { return murvo->state() == QProcess::NotRunning; }, std::chrono::seconds(30)))
        << log(murvo);
    output[murvo] += murvo->readAllStandardError();
    EXPECT_EQ(murvo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(murvo->exitCode(), 0) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Quit chosen from the status menu")) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Murvo Voice stopped")) << log(murvo);
    EXPECT_FALSE(logged(murvo, "did not drain")) << log(murvo);
}

}  // namespace
}  // namespace murvo
