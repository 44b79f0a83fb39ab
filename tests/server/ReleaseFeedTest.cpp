// The release feed the stand-in offers, and the program's release updater reading it: feed,
// download, signature check, staging and the swap into the installation folder.
#include "support/ServiceTestBase.h"

#include "../platform/support/ReleaseFixture.h"
#include "platform/Updater.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace murvo::test {
namespace {

class ReleaseFeedTest : public ServiceTest {
protected:
    // The base set-up runs first because `http()` needs the service. Withdrawing the release then
    // lets every test start with nothing offered.
    void SetUp() override {
        ServiceTest::SetUp();
        http().Delete("/__control/release");
    }

    // The archive and signature travel as base64 because JSON cannot carry raw bytes. A failed
    // ASSERT in here leaves only this helper, not the test that called it; the test is marked as
    // failed but runs on.
    void offer(const QString& version, const QByteArray& archive, const QByteArray& signature) {
        const auto r = http().Put("/__control/release",
                                  compact(QJsonObject{{"version", version},
                                                      {"archiveBase64", QString::fromLatin1(archive.toBase64())},
                                                      {"signature", QString::fromLatin1(signature.toBase64())}}),
                                  "application/json");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
    }
};

TEST_F(ReleaseFeedTest, FeedServesTheOfferedReleaseWithoutAToken) {
    // With nothing offered the feed still answers 200, with an empty object, while the archive
    // path answers 404. A reader of the feed therefore tells "no release" from an error by the
    // missing fields and not by the status.
    auto feed = http().Get("/api/v1/releases/linux");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->status, 200);
    EXPECT_TRUE(jsonObject(feed->body).isEmpty());
    EXPECT_EQ(http().Get("/api/v1/releases/linux/archive")->status, 404);

    // The length is passed because the bytes contain a zero, at which a plain C string would end.
    // The literal has 19 bytes, and the count of 20 takes in its terminator as well. Zero and high
    // bytes both have to survive the trip through base64 and HTTP.
    const QByteArray archive("\x1f\x8b archive bytes \x00\xff", 20);
    offer("2.0.0", archive, "signature!");
    feed = http().Get("/api/v1/releases/linux");
    const QJsonObject o = jsonObject(feed->body);
    EXPECT_EQ(o.value("version").toString(), "2.0.0");
    EXPECT_EQ(o.value("signature").toString(), QString::fromLatin1(QByteArray("signature!").toBase64()));
    EXPECT_EQ(o.value("size").toInteger(), archive.size());
    // The archive is fetched from the path named in the feed, as a client would do it, and not
    // from a path written into the test.
    const auto bytes = http().Get(o.value("archive").toString().toStdString());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->status, 200);
    EXPECT_EQ(QByteArray::fromStdString(bytes->body), archive);

    http().Delete("/__control/release");
    EXPECT_TRUE(jsonObject(http().Get("/api/v1/releases/linux")->body).isEmpty());
}

TEST_F(ReleaseFeedTest, ControlRefusesAReleaseWithoutVersionOrArchive) {
    // In turn: an archive without a version, an archive that is not base64, and a document that is
    // an array and not an object.
    for (const char* body : {R"({"archiveBase64":"AAAA"})", R"({"version":"2","archiveBase64":"not base64!"})", "[]"}) {
        SCOPED_TRACE(body);
        const auto r = http().Put("/__control/release", std::string(body), "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
    }
}

// What the updater reported, in order.
struct RecordingDelegate final : UpdaterDelegate {
    // Each callback adds one line to `events`, so a test can compare the whole sequence at once
    // and notice a missing, extra or misplaced call.
    void updaterFoundUpdate(const QString& v) override { events << "found " + v; }
    void updaterDownloadedUpdate(const QString& v) override { events << "downloaded " + v; }
    void updaterDownloadFailed(const QString& m) override { events << "download failed: " + m; }
    void updaterFoundNoUpdate() override { events << "no update"; }
    // The install step is kept and not run, so a test can look at the staged files first and then
    // start the swap itself.
    void updaterReadyToInstall(const QString& v, std::function<void()> installNow) override {
        events << "ready " + v;
        install = std::move(installNow);
    }
    void updaterAborted(const QString& m) override { events << "aborted: " + m; }
    // An empty optional means the cycle ended without an error and is recorded as plain
    // "finished". Otherwise the error text follows.
    void updaterFinishedCycle(const std::optional<QString>& e) override {
        events << (e ? "finished: " + *e : QStringLiteral("finished"));
    }
    void updaterWillRelaunch() override { events << "will relaunch"; }

    QStringList events;
    std::function<void()> install;
};

// `updater` is declared last and so is destroyed first. It holds a pointer to `delegate` and a
// quit callback that touches `quits`, and both have to outlive it.
class ReleaseUpdaterTest : public ReleaseFeedTest {
protected:
    TempFolder folder;
    ReleaseKey key;
    RecordingDelegate delegate;
    int quits = 0;
    std::unique_ptr<Updater> updater;

    // The updater works with siblings of this folder: ".staging" for unpacked releases and
    // ".previous" for the program that was replaced. All of them lie in the temporary folder.
    QString installDir() const { return folder.path("murvo"); }

    void SetUp() override {
        ReleaseFeedTest::SetUp();
        // The running installation.
        ASSERT_TRUE(QDir().mkpath(installDir() + "/bin"));
        // The known content "old program" lets later checks tell whether the installation was
        // replaced or left alone.
        QFile old(installDir() + "/bin/murvo");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old program");
        old.close();

        ReleaseUpdaterOptions options;
        options.feedURL = QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/releases/linux").arg(harness().port()));
        // The updater gets only the public half of `key`. Tests sign with the same object, so a
        // signature from another `ReleaseKey` has to fail.
        options.publicKey = key.publicKey();
        // The baseline for the version checks: 2.0.0 and 1.10 are newer, and 1.9.5 itself is not.
        options.runningVersion = "1.9.5";
        options.installDir = installDir();
        options.stagingDir = installDir() + ".staging";
        options.relaunchProgram = "bin/murvo";
        // Counts the request to quit, since really quitting would end the test program.
        options.quit = [this] { ++quits; };
        updater = createReleaseUpdater(options);
        updater->setDelegate(&delegate);
    }

    // The new program leaves a mark when it starts.
    QByteArray newProgram() const {
        // A shell script that writes a file into the temporary folder. The file's appearance
        // proves that the swapped-in program was really started.
        return QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(folder.path("relaunched")).toUtf8();
    }

    // Starts a check and runs the event loop until the cycle has ended. A staged release ends with
    // "ready" and no "finished" follows, so both count as an end. Clear `delegate.events` before
    // calling this again: a last event left from the cycle before would end the wait at once.
    void runCycle() {
        updater->checkInBackground();
        EXPECT_FALSE(updater->canCheckForUpdates());
        ASSERT_TRUE(spinUntil([&] {
            return !delegate.events.isEmpty() &&
                   (delegate.events.last().startsWith("finished") || delegate.events.last().startsWith("ready"));
        }));
    }
};

TEST_F(ReleaseUpdaterTest, SignedReleaseIsStagedThenSwappedInAndStarted) {
    // The 0755 mode has to come through unpacking, because the staged file is checked to be
    // executable and is later started.
    const QByteArray archive = makeArchive({{"bin/murvo", newProgram(), ArchiveEntry::Type::File, 0755}});
    offer("2.0.0", archive, key.signRelease("2.0.0", archive));
    runCycle();
    EXPECT_EQ(delegate.events, QStringList({"found 2.0.0", "downloaded 2.0.0", "ready 2.0.0"}));
    EXPECT_TRUE(QFileInfo(installDir() + ".staging/2.0.0/bin/murvo").isExecutable());
    // Checking is allowed again once the release is staged, even though it has not been installed.
    EXPECT_TRUE(updater->canCheckForUpdates());

    // Offered again while staged: ready at once, no second download.
    delegate.events.clear();
    runCycle();
    EXPECT_EQ(delegate.events, QStringList({"ready 2.0.0"}));
    // Two cycles have run but the archive was fetched once, so the second used the staged copy.
    EXPECT_EQ(harness().log("/api/v1/releases/linux/archive").size(), 1);

    delegate.events.clear();
    // Calling an empty `std::function` throws, so the test stops here if no install step was
    // handed over.
    ASSERT_TRUE(delegate.install);
    delegate.install();
    EXPECT_EQ(delegate.events, QStringList({"will relaunch"}));
    EXPECT_EQ(quits, 1);
    QFile installed(installDir() + "/bin/murvo");
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), newProgram());
    // The replaced program is kept beside the installation and not deleted.
    QFile previous(installDir() + ".previous/bin/murvo");
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    EXPECT_EQ(previous.readAll(), QByteArray("old program"));
    // The new program runs as a process of its own, so its mark may appear some time after
    // `install` returns.
    EXPECT_TRUE(spinUntil([&] { return QFileInfo::exists(folder.path("relaunched")); }));
}

TEST_F(ReleaseUpdaterTest, NothingUnverifiedOrUnsafeIsStaged) {
    const ReleaseKey other;
    const QByteArray good = makeArchive({{"bin/murvo", newProgram(), ArchiveEntry::Type::File, 0755}});
    QByteArray tampered = good;
    // Flips one bit in the middle. The size stays the same, so only the signature can show the
    // change.
    tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 0x01);
    // The first entry is a good program, so the second alone is the reason for refusal. From
    // ".staging/2.0.0", two steps up lead to the temporary folder, which is where the loop looks
    // for "escaped".
    const QByteArray escaping =
        makeArchive({{"bin/murvo", newProgram(), ArchiveEntry::Type::File, 0755}, {"../../escaped", "x"}});
    const QByteArray noProgram = makeArchive({{"share/readme", "x"}});
    struct Case {
        const char* name;
        QByteArray served;
        QByteArray signature;
        bool verified;  // the signature checks; the archive itself is refused
        const char* failure;
    };
    const std::vector<Case> cases = {
        {"tampered archive", tampered, key.signRelease("2.0.0", good), false, "the update's signature is not valid"},
        {"wrong key", good, other.signRelease("2.0.0", good), false, "the update's signature is not valid"},
        {"no signature", good, {}, false, "the update's signature is not valid"},
        // An archive signed as an older release, offered as a newer one.
        {"signed for another version", good, key.signRelease("1.5.0", good), false, "the update's signature is not valid"},
        {"archive alone signed", good, key.sign(good), false, "the update's signature is not valid"},
        {"path leaving the staging folder", escaping, key.signRelease("2.0.0", escaping), true,
         "archive entry outside the staging folder: ../../escaped"},
        {"no program to start", noProgram, key.signRelease("2.0.0", noProgram), true,
         "the update archive has no program to start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.events.clear();
        offer("2.0.0", c.served, c.signature);
        runCycle();
        const QString failure = QString::fromUtf8(c.failure);
        // The order shows when the signature is checked. An archive with a bad signature goes from
        // "found" straight to the failure, while "downloaded" is reported only for one whose
        // signature holds, even if its contents are then refused.
        QStringList expected{"found 2.0.0"};
        if (c.verified) expected << "downloaded 2.0.0";
        expected << "download failed: " + failure << "finished: " + failure;
        EXPECT_EQ(delegate.events, expected);
        // Nothing may stay under the version's name. Every case offers 2.0.0, and a leftover
        // folder could pass for a release already staged.
        EXPECT_FALSE(QFileInfo::exists(installDir() + ".staging/2.0.0"));
        EXPECT_FALSE(QFileInfo::exists(folder.path("escaped")));
        QFile installed(installDir() + "/bin/murvo");
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
        EXPECT_EQ(installed.readAll(), QByteArray("old program"));
    }
}

TEST_F(ReleaseUpdaterTest, FeedWithoutANewerVersionOrUnreachable) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList events;
    };
    // 1.10 is newer than 1.9.5 because 10 is greater than 9, though a comparison as text would put
    // it first. Its dummy archive then fails at the signature, which proves that the download was
    // tried. A version also names a folder under staging, so one with slashes and dots ends the
    // cycle before anything is found or downloaded.
    const std::vector<Case> cases = {
        {"nothing offered", [] {}, {"no update", "finished"}},
        {"same version", [&] { offer("1.9.5", "x", "y"); }, {"no update", "finished"}},
        {"newer by numeric order", [&] { offer("1.10", "x", "y"); }, {"found 1.10", "download failed: the update's signature is not valid",
                                                             "finished: the update's signature is not valid"}},
        {"version that is no plain name", [&] { offer("2.0/../../escaped", "x", "y"); },
         {"aborted: the update feed names an invalid version", "finished: the update feed names an invalid version"}},
        {"server error",
         [&] { harness().script("/api/v1/releases/linux", QJsonArray{QJsonObject{{"status", 503}}}); },
         {"aborted: the update server answered 503", "finished: the update server answered 503"}},
        {"not JSON",
         [&] { harness().script("/api/v1/releases/linux", QJsonArray{QJsonObject{{"status", 200}, {"body", "<html>"}}}); },
         {"aborted: the update feed is not a JSON object", "finished: the update feed is not a JSON object"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Withdraws the offer of the case before. `arrange` has to come after this, or its own
        // offer would be lost.
        http().Delete("/__control/release");
        delegate.events.clear();
        c.arrange();
        runCycle();
        EXPECT_EQ(delegate.events, c.events);
    }
}

}  // namespace
}  // namespace murvo::test
