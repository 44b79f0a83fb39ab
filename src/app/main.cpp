#include "app/MurvoApp.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// In a sanitizer build a report begun by another thread is let finish before the process
// ends: the sanitizer then ends it with its own status. Otherwise the report is cut off and
// the exit status reads as success.
void letSanitizerReportFinish() {
    if (!__asan_report_present()) return;
    std::this_thread::sleep_for(std::chrono::seconds(60));
}

}  // namespace
#endif

int main(int argc, char** argv) {
#if defined(__SANITIZE_ADDRESS__)
    std::atexit(letSanitizerReportFinish);
#endif
    return murvo::runMurvo(argc, argv);
}
