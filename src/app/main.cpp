#include "app/MurvoApp.h"
#include "platform/DetachableExecutor.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>

#include <chrono>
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
#endif

#if defined(__SANITIZE_ADDRESS__)
// The exit leak check runs while every library is still loaded: the application object's end
// unloads the graphics driver, and what the driver kept could then be named by no library
// (nor passed over by one). Whatever is left after this point is the toolkit's own teardown.
void checkLeaksBeforeTheLibrariesGo() {
    letSanitizerReportFinish();
    __lsan_do_leak_check();
}
#endif

// A job that cannot be interrupted (the text-recognition engine's load) may still run on a
// thread whose owner is gone. The libraries it runs in must not be torn down under it, so the
// process ends without static destructors (the leak check has run before).
[[noreturn]] void endWithThreadsStillRunning(int status) {
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    letSanitizerReportFinish();
#endif
    std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__SANITIZE_ADDRESS__)
    std::atexit(letSanitizerReportFinish);
    const int status = murvo::runMurvo(argc, argv, checkLeaksBeforeTheLibrariesGo);
#else
    const int status = murvo::runMurvo(argc, argv);
#endif
    if (!murvo::DetachableExecutor::leftThreadsEnded()) endWithThreadsStillRunning(status);
    return status;
}
