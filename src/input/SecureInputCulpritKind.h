#pragma once

#include <QString>

namespace murvo {

// Who holds the secure keyboard input that silences the hotkey.
enum class SecureInputCulpritKind { knownApp, loginWindow, staleLock, unknown };

// The kind's name as logged and used in keys ("knownApp", ...).
QString caseName(SecureInputCulpritKind kind);

}  // namespace murvo
