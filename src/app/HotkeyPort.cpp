/*
 * Logs the request to start and watches no keys.
 */
#include "app/HotkeyPort.h"

#include "platform/Log.h"

namespace murvo {

void NoHotkeys::start() { qCInfo(logCategory("HotkeyManager")) << "Hotkey monitor asked to start; this build has none yet"; }

}  // namespace murvo
