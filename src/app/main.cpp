#include "app/MurvoApp.h"
#include "platform/DetachableExecutor.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstring>
#include <thread>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// In a sanitizer build a report begun by another thread is let finish before the process
// ends: the sanitizer then ends it with its own status. Otherwise the report is cut off and
// the exit status reads as success.
void letSanitizerReportFinish() {
    if (!__asan_report_present()) return;
    std::this_thread::sleep_for(std::chrono::seconds(60));
}

// The application object's end closes the display connection, and with it the OpenGL driver
// unloads: what the driver kept could then be named by no library at the exit leak check (nor
// passed over by one), and its addresses may even be named after a library loaded there later.
// Loaded graphics drivers stay until the process ends.
int pinGraphicsDriver(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (name && std::strstr(name, "/dri/")) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void keepGraphicsDriversLoaded() { dl_iterate_phdr(pinGraphicsDriver, nullptr); }
#endif

// A job that cannot be interrupted (the text-recognition engine's load) may still run on a
// thread whose owner is gone. The libraries it runs in must not be torn down under it, so the
// process ends without static destructors; the leak check they would be followed by runs here.
[[noreturn]] void endWithThreadsStillRunning(int status) {
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    letSanitizerReportFinish();
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__SANITIZE_ADDRESS__)
    std::atexit(letSanitizerReportFinish);
    const int status = murvo::runMurvo(argc, argv, keepGraphicsDriversLoaded);
#else
    const int status = murvo::runMurvo(argc, argv);
#endif
    if (!murvo::DetachableExecutor::leftThreadsEnded()) endWithThreadsStillRunning(status);
    return status;
}
