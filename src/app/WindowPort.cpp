/*
 * Answers both window requests with an info line in the log, under one shared category, and opens
 * nothing.
 */
#include "app/WindowPort.h"

#include "platform/Log.h"

namespace murvo {

void LoggingWindows::showMainWindow() {
    qCInfo(logCategory("MainWindowManager")) << "Main window requested; this build has no main window yet";
}

void LoggingWindows::showUpdateWindow() {
    qCInfo(logCategory("MainWindowManager")) << "Update window requested; this build has no update window yet";
}

}  // namespace murvo
