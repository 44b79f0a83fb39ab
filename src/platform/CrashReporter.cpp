/*
 * Returns the reporter installed by a test, or else a local one built on first use and kept until
 * exit.
 */
#include "platform/CrashReporter.h"

#include "platform/linux/LocalCrashReporter.h"

#include <QStandardPaths>

#include <atomic>

namespace murvo {

namespace {
std::atomic<CrashReporter*> installed{nullptr};
}

CrashReporter& crashReporter() {
    if (CrashReporter* reporter = installed.load()) return *reporter;
    static LocalCrashReporter local(LocalCrashReporter::standardReportFolder(), true);
    return local;
}

// Not owned; null brings the local reporter back.
void setCrashReporterForTesting(CrashReporter* reporter) { installed.store(reporter); }

}  // namespace murvo
