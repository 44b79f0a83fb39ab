#pragma once

#include "AccountStore.h"
#include "AudioProbe.h"
#include "ReleaseFeed.h"
#include "ReplyScript.h"
#include "RequestLog.h"
#include "SyncStore.h"

#include <httplib.h>

#include <QJsonObject>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace murvo {

// The library's server, its request processing also open to a request held in memory.
class Listener : public httplib::Server {
public:
    using httplib::Server::process_request;
};

struct ServiceOptions {
    std::string dataDir;
    // Twice the program's renewal window (it renews when 12 hours are left), so a session
    // renews about twice a day rather than before nearly every request.
    std::int64_t accessLifetimeSeconds = 24 * 3600;
    std::string callbackScheme = "murvo";
};

// The stand-in Murvo service: the endpoints the program uses, answered deterministically, plus a
// test-control API under "/__control/" (scripted replies, the request log, accounts, settings).
// Listens on 127.0.0.1 only.
class MurvoService {
public:
    explicit MurvoService(const ServiceOptions& options);
    ~MurvoService();

    // Binds 127.0.0.1:port (0 picks a free port); answers the bound port or -1.
    int bind(int port);
    // Serves until stop(); answers false when serving failed.
    bool serve();
    void stop();
    // Answers the one request that `stream` holds as if it had come over a connection.
    void serve(httplib::Stream& stream);

    // One request as the handlers see it.
    struct Call {
        Call(const httplib::Request& request, httplib::Response& response) : req(request), res(response) {}

        const httplib::Request& req;
        httplib::Response& res;
        std::string body;                              // the raw body, unless it is multipart
        bool multipart = false;
        bool malformedMultipart = false;
        std::vector<httplib::MultipartFormData> parts;  // in the order they were sent
        std::optional<AudioProbe> audio;                // of the "file" part, when there is one
        std::string email;                              // set by authenticate()

        const httplib::MultipartFormData* part(const std::string& name) const;
    };
    using Handler = std::function<void(Call&)>;

private:

    struct Config {
        std::optional<std::string> minimumAppVersion;
        bool dictateAvailable = true;
        int rateLimitRequests = 600;
        int rateLimitWindowSeconds = 60;
        std::string callbackScheme;
        std::optional<std::string> autoSignInEmail;
        std::string systemDictionary;
        std::string systemDictionaryETag;
    };

    void routes();
    void api(const char* method, const std::string& pattern, Handler handler);
    void control(const char* method, const std::string& pattern,
                 std::function<void(const httplib::Request&, httplib::Response&)> handler);
    void handleApi(Call& call, const Handler& handler);
    static QJsonObject describe(Call& call);

    bool authenticate(Call& call, bool rateLimited = true);
    bool allowRate(const std::string& token);
    void signInPage(const httplib::Request& req, httplib::Response& res);
    void completeSignIn(httplib::Response& res, const std::string& email, const std::string& name,
                        const std::string& state);
    Config config() const;
    QJsonObject configJson() const;
    void setSystemDictionary(const std::string& body);

    void dictate(Call& call);
    void transcribe(Call& call);
    void polish(Call& call);
    void releaseRoutes();  // ReleaseFeed.cpp

    ServiceOptions options_;
    AccountStore accounts_;
    SyncStore sync_;
    ReleaseFeed releases_;
    RequestLog log_;
    ReplyScript script_;
    Listener server_;

    mutable std::mutex configMutex_;
    Config config_;
    std::mutex rateMutex_;
    std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> rateWindows_;
};

}  // namespace murvo
