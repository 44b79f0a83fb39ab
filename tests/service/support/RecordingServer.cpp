/*
 * Records HTTP requests and answers them from a script, on a library server that listens in its
 * own thread. A pre-routing step hides the content type so that the body stays raw; a catch-all
 * handler then removes the substitute from a copy and passes it to Impl::handle, which logs the
 * request, takes the next reply for its path and sends it whole or in pieces. The test's thread
 * and the server's threads share the scripts, the log and the stop flag under one mutex. Shutdown
 * sets that flag first, so held replies end early and the join does not wait for them.
 */
#include "RecordingServer.h"

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace murvo::test {

namespace {

// The parameter is unsigned because tolower is undefined for negative char values.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The library parses multipart bodies into parts and keeps no raw bytes; the recorder
// wants the bytes exactly as sent, so the content type is hidden until the body is read.
constexpr char kHiddenContentType[] = "X-Recorder-Content-Type";

}  // namespace

// Header names compare without regard to case, as HTTP has it; of repeated headers the first wins.
std::optional<std::string> RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (lower(key) == lower(name)) return value;
    }
    return std::nullopt;
}

// Sorted so that tests need not depend on arrival order. A header sent twice is listed twice.
std::vector<std::string> RecordedRequest::headerNames() const {
    std::vector<std::string> names;
    for (const auto& header : headers) names.push_back(lower(header.first));
    std::sort(names.begin(), names.end());
    return names;
}

struct RecordingServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::string, std::deque<ScriptedReply>> scripts;
    std::vector<RecordedRequest> log;

    void handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest recorded;
        recorded.method = req.method;
        recorded.path = req.path;
        recorded.target = req.target;
        recorded.body = req.body;
        for (const auto& [name, value] : req.headers) {
            // The hidden content type gets its usual name back. The four address entries skipped
            // below are the library's own and were not sent by the client.
            if (name == kHiddenContentType) {
                recorded.headers.emplace_back("Content-Type", value);
            } else if (lower(name) != "remote_addr" && lower(name) != "remote_port" && lower(name) != "local_addr" &&
                       lower(name) != "local_port") {
                recorded.headers.emplace_back(name, value);
            }
        }
        ScriptedReply reply;
        {
            std::unique_lock lock(mutex);
            // Logged before any delay, so a test can see the request while its reply is held. The
            // wait below releases the mutex, so other requests go on meanwhile.
            log.push_back(std::move(recorded));
            // An unknown path gets an empty queue here, and the default reply stands. The key has
            // no query, so scripts must be queued without one.
            auto& queue = scripts[req.path];
            if (!queue.empty()) {
                reply = queue.front();
                queue.pop_front();
            }
            if (reply.delay.count() > 0) stopping.wait_for(lock, reply.delay, [this] { return stopped; });
        }
        res.status = reply.status;
        if (reply.chunkInterval.count() <= 0) {
            res.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        // Rounded down but at least one byte, with any remainder as an extra piece: 10 bytes in 3
        // chunks go out as 3, 3, 3 and 1.
        const size_t piece = std::max<size_t>(1, reply.body.size() / static_cast<size_t>(std::max(1, reply.chunks)));
        // The reply is captured by value because the library calls the provider after handle has
        // returned.
        res.set_chunked_content_provider(reply.contentType, [this, reply, piece](size_t offset, httplib::DataSink& sink) {
            {
                std::unique_lock lock(mutex);
                // Waits before each piece, the first included, and once more before the end is
                // signalled. Returning false breaks the transfer off when the server stops.
                if (stopping.wait_for(lock, reply.chunkInterval, [this] { return stopped; })) return false;
            }
            if (offset >= reply.body.size()) {
                sink.done();
                return true;
            }
            const size_t n = std::min(piece, reply.body.size() - offset);
            return sink.write(reply.body.data() + offset, n);
        });
    }
};

RecordingServer::RecordingServer() : impl_(std::make_unique<Impl>()) {
    auto& server = impl_->server;
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        // The request object is the library's own mutable one, handed over as const.
        auto& mutableRequest = const_cast<httplib::Request&>(req);
        auto it = mutableRequest.headers.find("Content-Type");
        if (it != mutableRequest.headers.end()) {
            // Copied first, since erasing the entry destroys the string.
            const std::string value = it->second;
            mutableRequest.headers.erase(it);
            mutableRequest.headers.emplace(kHiddenContentType, value);
            mutableRequest.headers.emplace("Content-Type", "application/octet-stream");
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        httplib::Request copy = req;
        // Drop the stand-in content type that the pre-routing step put in.
        auto range = copy.headers.equal_range("Content-Type");
        // erase already returns the next entry, so the iterator moves on by itself only when
        // nothing was removed.
        for (auto it = range.first; it != range.second;) {
            if (it->second == "application/octet-stream" && copy.headers.count(kHiddenContentType)) {
                it = copy.headers.erase(it);
            } else {
                ++it;
            }
        }
        impl_->handle(copy, res);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Patch(".*", handler);
    port_ = server.bind_to_any_port("127.0.0.1");
    // The port is bound before this thread starts, so port_ is known at once. The constructor then
    // waits until the server runs, so a test can connect as soon as it has the object.
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RecordingServer::~RecordingServer() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex so that a handler about to wait cannot miss the change.
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

QUrl RecordingServer::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_)); }

void RecordingServer::reply(const std::string& path, ScriptedReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[path].push_back(std::move(reply));
}

std::vector<RecordedRequest> RecordingServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

// Takes no lock itself: requests() does, and the mutex is not recursive.
std::vector<RecordedRequest> RecordingServer::requestsTo(const std::string& path) const {
    std::vector<RecordedRequest> matching;
    for (auto& request : requests()) {
        if (request.path == path) matching.push_back(request);
    }
    return matching;
}

// Replies still queued stay in place; only the log is emptied.
void RecordingServer::clear() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

int unusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);  // bound but never listening: connections are refused
    return ntohs(address.sin_port);
}

}  // namespace murvo::test
