/*
 * Drives RemoteDictionaryManager over real HTTP on loopback and checks which replies it accepts
 * and what it keeps from them. A test sets the answer with serve(), and refresh() waits for one
 * fetch, which runs through loopbackGet() on a worker thread. The manager's groups, its entity
 * tag, the bytes of the cache file and the log are then compared. The server keeps its answer
 * until the next serve() and collects the tags of all requests, so checks on them depend on the
 * number of refreshes before.
 */
#include "data/RemoteDictionaryManager.h"
#include "platform/Log.h"
#include "platform/SerialExecutor.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>
#include <unistd.h>

namespace murvo {
namespace {

// The service's system-dictionary endpoint on loopback: answers what the test sets, with
// 304 when the request names the current entity tag, and records the requests' tags.
class DictionaryServer {
public:
    // Returns once the server is running, so a test can send requests straight away. Binding comes
    // before the thread starts, which means the port is known by then and no other program can
    // take it in between.
    DictionaryServer() {
        server_.Get("/api/v1/system-dictionary", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler runs on the server's own threads while the test changes the answer and
            // reads the records, so both sides take the lock.
            std::lock_guard lock(mutex_);
            // A missing header is recorded as nullopt, which keeps it apart from a header that was
            // sent empty.
            ifNoneMatch_.push_back(request.has_header("If-None-Match")
                                       ? std::optional<std::string>(request.get_header_value("If-None-Match"))
                                       : std::nullopt);
            // Stays true once one request has carried the header, so a single check at the end
            // covers all the requests.
            authorization_ = authorization_ || request.has_header("Authorization");
            // Compared before the status is used, so a matching tag gives 304 whatever status was
            // set. A request without the header yields an empty string here, which does not match
            // a tag such as "v1".
            if (etag_ && request.get_header_value("If-None-Match") == *etag_) {
                response.status = 304;
                return;
            }
            response.status = status_;
            if (etag_) response.set_header("ETag", *etag_);
            response.set_content(body_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    // stop() makes the listening call return and join() waits for that. Destroying a thread that
    // was not joined would end the program.
    ~DictionaryServer() {
        server_.stop();
        thread_.join();
    }

    // Replaces status, body and tag under one lock, so a request cannot see a mix of two answers.
    // Passing no tag also switches off the 304 reply.
    void serve(int status, std::string body, std::optional<std::string> etag) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        etag_ = std::move(etag);
    }
    std::vector<std::optional<std::string>> ifNoneMatch() {
        std::lock_guard lock(mutex_);
        return ifNoneMatch_;
    }
    bool sawAuthorization() {
        std::lock_guard lock(mutex_);
        return authorization_;
    }
    QUrl baseURL() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_)); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    std::optional<std::string> etag_;
    std::vector<std::optional<std::string>> ifNoneMatch_;
    bool authorization_ = false;
};

// The plain GET as the service client would send it, done with a blocking client on a
// worker thread.
QCoro::Task<HttpGetResult> loopbackGet(SerialExecutor* worker, HttpGetRequest request) {
    auto done = worker->run([request] {
        httplib::Client client(request.url.host().toStdString(), request.url.port());
        // The cast drops fractions of a second: 1500 ms would become 1 s.
        client.set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(request.timeout).count());
        httplib::Headers headers;
        for (const auto& [name, value] : request.headers) headers.emplace(name.toStdString(), value.toStdString());
        HttpGetResult result;
        auto response = client.Get(request.url.path(QUrl::FullyEncoded).toStdString(), headers);
        // No response at all, for example a refused connection, fills in error and leaves reply
        // empty. A status such as 500 is not an error at this level and goes on as a normal reply.
        if (!response) {
            result.error = QString::fromStdString(httplib::to_string(response.error()));
            return result;
        }
        HttpGetReply reply;
        reply.status = response->status;
        reply.body = QByteArray::fromStdString(response->body);
        for (const auto& [name, value] : response->headers) {
            reply.headers.emplace_back(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        }
        result.reply = std::move(reply);
        return result;
    });
    // The caller is suspended here while the worker blocks, so its thread stays free.
    co_return co_await done;
}

// The service's own formatting, kept byte for byte in the cache file.
const std::string version1 = R"({ "version": 1,
  "groups": [ {"category": "工具", "words": ["GitHub", "Docker", "GitHub"]}, {"category": "術語", "words": []} ],
  "note": "keys not listed are ignored" })";
// Shares no group or word with version1, so a test can tell at once which list is in use.
const std::string version2 = R"({"version":2,"groups":[{"category":"新","words":["Murvo"]}]})";
// What version1 must parse to: the repeated GitHub stays, the group without words stays, and the
// unknown "note" key is dropped.
const std::vector<RemoteDictionaryGroup> groups1{
    {QStringLiteral("工具"), {QStringLiteral("GitHub"), QStringLiteral("Docker"), QStringLiteral("GitHub")}},
    {QStringLiteral("術語"), {}},
};

// Holds one server, one worker and one cache path for each test. The managers are made inside the
// tests, several on the same path where a restart is played through.
class RemoteDictionaryManagerTest : public ::testing::Test {
protected:
    // A path of nullopt makes a manager without a cache file.
    std::unique_ptr<RemoteDictionaryManager> makeManager(std::optional<QString> path) {
        auto manager = std::make_unique<RemoteDictionaryManager>(std::move(path));
        manager->setTransport(server.baseURL(), [this](HttpGetRequest request) { return loopbackGet(&worker, std::move(request)); });
        return manager;
    }
    // Returns nothing, because the fetch does not either: success or failure shows in the
    // manager's state and in the log.
    void refresh(RemoteDictionaryManager& manager) { test::await(manager.fetchSystemDictionary()); }
    // A file that cannot be opened gives the same empty result as an empty one.
    QByteArray cacheBytes() {
        QFile file(cachePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::TempFolder folder;
    // Built from folder, so it has to be declared after it.
    const QString cachePath = folder.path(QStringLiteral("ai.murvo.app/system-dictionary.json"));
    DictionaryServer server;
    SerialExecutor worker{QStringLiteral("test.http")};
};

// The tag of the last accepted list goes out with the next request. A 304 keeps list and tag; a
// new list replaces both, even if that means having no tag any more.
TEST_F(RemoteDictionaryManagerTest, acceptsAReplyThenAsksConditionally) {
    auto manager = makeManager(cachePath);
    EXPECT_FALSE(manager->cachedGroups()) << "no list before the first reply";
    server.serve(200, version1, "\"v1\"");
    LogCapture log;
    refresh(*manager);
    ASSERT_TRUE(manager->cachedGroups());
    EXPECT_EQ(*manager->cachedGroups(), groups1);
    EXPECT_EQ(manager->lastETag(), QStringLiteral("\"v1\""));
    EXPECT_EQ(cacheBytes(), QByteArray::fromStdString(version1)) << "the reply's own bytes";
    EXPECT_TRUE(log.contains(QStringLiteral("System dictionary updated: v1, 2 groups"), QStringLiteral("RemoteDictionary")));

    refresh(*manager);  // unchanged: 304
    EXPECT_TRUE(log.contains(QStringLiteral("System dictionary unchanged (304)")));
    EXPECT_EQ(*manager->cachedGroups(), groups1);

    // The manager still sends "v1" here, but the server now has no tag to match it with and
    // answers 200 with the new list.
    server.serve(200, version2, std::nullopt);  // a new list without a tag
    refresh(*manager);
    EXPECT_EQ(manager->cachedGroups()->front().words, QStringList{QStringLiteral("Murvo")});
    EXPECT_FALSE(manager->lastETag()) << "a reply without a tag makes the next request unconditional";
    EXPECT_EQ(cacheBytes(), QByteArray::fromStdString(version2));
    refresh(*manager);

    // Four refreshes: the first has no tag yet, the second and third send "v1", and the fourth
    // sends none because the third reply came without one.
    EXPECT_EQ(server.ifNoneMatch(), (std::vector<std::optional<std::string>>{std::nullopt, "\"v1\"", "\"v1\"", std::nullopt}));
    EXPECT_FALSE(server.sawAuthorization());
}

// A reply is taken as a whole or not at all. After each bad one the groups, the tag and the bytes
// on disk must still be those of version1.
TEST_F(RemoteDictionaryManagerTest, aBadReplyChangesNothing) {
    auto manager = makeManager(cachePath);
    server.serve(200, version1, "\"v1\"");
    refresh(*manager);
    const QByteArray cached = cacheBytes();

    struct Case {
        const char* what;
        int status;
        std::string body;
        const char* logged;
    };
    // One wrong word or one group without a category rejects the entire list. The last two cases
    // carry a valid body, which shows that the status alone is enough to refuse it.
    const std::vector<Case> cases{
        {"not JSON", 200, "<html>", "System dictionary fetch error:"},
        {"a JSON array", 200, "[]", "System dictionary fetch error:"},
        {"no version", 200, R"({"groups": []})", "System dictionary fetch error:"},
        {"a fractional version", 200, R"({"version": 1.5, "groups": []})", "System dictionary fetch error:"},
        {"words as a string", 200, R"({"version": 3, "groups": [{"category": "x", "words": "GitHub"}]})",
         "System dictionary fetch error:"},
        {"a word that is a number", 200, R"({"version": 3, "groups": [{"category": "x", "words": [1]}]})",
         "System dictionary fetch error:"},
        {"a group without category", 200, R"({"version": 3, "groups": [{"words": []}]})", "System dictionary fetch error:"},
        {"server error", 500, version2, "System dictionary fetch failed: HTTP 500"},
        {"unauthorized", 401, version2, "System dictionary fetch failed: HTTP 401"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tag differs from the stored "v1", so the server sends the bad body instead of a 304.
        // It would also show up in lastETag() if the manager took anything from the reply.
        server.serve(c.status, c.body, "\"bad\"");
        LogCapture log;
        refresh(*manager);
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged), QStringLiteral("RemoteDictionary")));
        EXPECT_EQ(*manager->cachedGroups(), groups1);
        EXPECT_EQ(manager->lastETag(), QStringLiteral("\"v1\""));
        EXPECT_EQ(cacheBytes(), cached);
    }

    // A transport failure: nobody listens any more.
    auto unreachable = std::make_unique<RemoteDictionaryManager>(cachePath);
    unreachable->setTransport(QUrl(QStringLiteral("http://127.0.0.1:1/")),
                              [this](HttpGetRequest request) { return loopbackGet(&worker, std::move(request)); });
    LogCapture log;
    refresh(*unreachable);
    EXPECT_TRUE(log.contains(QStringLiteral("System dictionary fetch error:")));
    EXPECT_EQ(*unreachable->cachedGroups(), groups1) << "still the cached list";
}

// A manager reads its list from the file when it is made, but the tag lives in memory. The first
// fetch after a restart therefore asks for the full list even if nothing has changed.
TEST_F(RemoteDictionaryManagerTest, theCacheSurvivesARestartButTheTagDoesNot) {
    {
        // Destroyed at the end of this block, so the next manager can get the list from the file
        // alone.
        auto first = makeManager(cachePath);
        server.serve(200, version1, "\"v1\"");
        refresh(*first);
    }
    auto second = makeManager(cachePath);
    ASSERT_TRUE(second->cachedGroups());
    EXPECT_EQ(*second->cachedGroups(), groups1);
    EXPECT_FALSE(second->lastETag());
    refresh(*second);
    EXPECT_EQ(server.ifNoneMatch().back(), std::nullopt) << "the first request of a run is unconditional";

    // A damaged file is ignored without a word; an empty server list is still a list.
    QFile damaged(cachePath);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Opening for writing has emptied the file; what goes in is JSON that breaks off in the
    // middle.
    damaged.write("{\"version\": 1, \"groups\": [");
    damaged.close();
    // Started before the manager is made, because the file is read during construction and that
    // must log nothing.
    LogCapture log;
    auto third = makeManager(cachePath);
    EXPECT_FALSE(third->cachedGroups());
    EXPECT_TRUE(log.lines().empty());
    server.serve(200, R"({"version": 4, "groups": []})", std::nullopt);
    refresh(*third);
    ASSERT_TRUE(third->cachedGroups());
    // The list is present but has no groups, unlike the damaged file above, where there is no list
    // at all.
    EXPECT_TRUE(third->cachedGroups()->empty());

    // Without a data folder the manager works from memory.
    auto memoryOnly = makeManager(std::nullopt);
    refresh(*memoryOnly);
    EXPECT_TRUE(memoryOnly->cachedGroups());
}

// Readers of the cache file must see either the old list or the new one in full, which needs a new
// file put under the old name.
TEST_F(RemoteDictionaryManagerTest, theCacheFileIsReplacedNeverRewrittenInPlace) {
    auto manager = makeManager(cachePath);
    server.serve(200, version1, "\"v1\"");
    refresh(*manager);
    // A second name for the file's current contents: an in-place write would change it too.
    const QString snapshot = folder.path(QStringLiteral("snapshot.json"));
    // A hard link shares the contents, not the name. If the file is replaced, the snapshot keeps
    // version1 while cachePath leads to version2.
    ASSERT_EQ(::link(QFile::encodeName(cachePath).constData(), QFile::encodeName(snapshot).constData()), 0);

    server.serve(200, version2, "\"v2\"");
    refresh(*manager);
    EXPECT_EQ(cacheBytes(), QByteArray::fromStdString(version2));
    QFile old(snapshot);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray::fromStdString(version1));
    // Hidden files are listed too, so a leftover whose name starts with a dot would be found. The
    // snapshot lies one folder up and does not count.
    EXPECT_EQ(QDir(folder.path(QStringLiteral("ai.murvo.app"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("system-dictionary.json")})
        << "no temporary file is left behind";

    // A folder that cannot be made: logged, and the new list is used all the same.
    QFile blocker(folder.path(QStringLiteral("blocked")));
    // An ordinary file now has the name that the cache folder would need, so creating the folder
    // fails.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto unwritable = makeManager(folder.path(QStringLiteral("blocked/system-dictionary.json")));
    LogCapture log;
    // This manager has no tag yet and the server still serves version2, so a full reply arrives
    // and only writing it to disk fails.
    refresh(*unwritable);
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to cache system dictionary:"), QStringLiteral("RemoteDictionary")));
    ASSERT_TRUE(unwritable->cachedGroups());
    EXPECT_EQ(unwritable->lastETag(), QStringLiteral("\"v2\""));
}

}  // namespace
}  // namespace murvo
