// murvo-service: the stand-in Murvo service for running and testing the program locally.
//   murvo-service --data DIR [--port N] [--port-file PATH] [--access-ttl SECONDS] [--callback-scheme NAME]
// --port defaults to the fixed port of the program's built-in local address; 0 picks a free
// port. The port is printed and, with --port-file, written to that file once the service
// accepts connections.

#include "MurvoService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

[[noreturn]] void usage(const char* message) {
    std::fprintf(stderr,
                 "murvo-service: %s\n"
                 "usage: murvo-service --data DIR [--port N] [--port-file PATH] [--access-ttl SECONDS] "
                 "[--callback-scheme NAME]\n",
                 message);
    std::exit(2);
}

bool parseInt(const std::string& text, long long min, long long max, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size() && out >= min && out <= max;
    } catch (...) {
        return false;
    }
}

bool writeAtomically(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!(out << content)) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    murvo::ServiceOptions options;
    long long port = MURVO_LOCAL_SERVICE_PORT;
    std::string portFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(("missing value after " + arg).c_str());
            return argv[++i];
        };
        long long number = 0;
        if (arg == "--port") {
            if (!parseInt(value(), 0, 65535, port)) usage("--port needs a number from 0 to 65535");
        } else if (arg == "--data") {
            options.dataDir = value();
        } else if (arg == "--port-file") {
            portFile = value();
        } else if (arg == "--access-ttl") {
            if (!parseInt(value(), 1, 10LL * 365 * 24 * 3600, number)) usage("--access-ttl needs a positive number");
            options.accessLifetimeSeconds = number;
        } else if (arg == "--callback-scheme") {
            options.callbackScheme = value();
        } else if (arg == "--help" || arg == "-h") {
            usage("the stand-in Murvo service");
        } else {
            usage(("unknown argument " + arg).c_str());
        }
    }
    if (options.dataDir.empty()) usage("--data DIR is required");

    // Termination stopSignals are taken by one waiting thread, which stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        murvo::MurvoService service(options);
        const int bound = service.bind(static_cast<int>(port));
        if (bound <= 0) {
            std::fprintf(stderr, "murvo-service: cannot listen on 127.0.0.1:%lld\n", port);
            return 1;
        }
        std::thread waiter([&service, stopSignals] {
            int received = 0;
            sigwait(&stopSignals, &received);
            service.stop();
        });
        std::thread server([&service] { service.serve(); });
        // The socket is listening once bound, so the port can be announced before serving starts.
        std::printf("murvo-service listening on http://127.0.0.1:%d/\n", bound);
        std::fflush(stdout);
        if (!portFile.empty() && !writeAtomically(portFile, std::to_string(bound) + "\n")) {
            std::fprintf(stderr, "murvo-service: cannot write %s\n", portFile.c_str());
        }
        server.join();
        // Wake the signal thread if the server ended on its own.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        std::printf("murvo-service stopped\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murvo-service: %s\n", e.what());
        return 1;
    }
    return 0;
}
