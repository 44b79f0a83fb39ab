/*
 * Turns each culprit kind into a fixed, untranslated name; unknown leaves the switch and shares
 * the fallback return after it.
 */
#include "input/SecureInputCulpritKind.h"

namespace murvo {

QString caseName(SecureInputCulpritKind kind) {
    switch (kind) {
    case SecureInputCulpritKind::knownApp: return QStringLiteral("knownApp");
    case SecureInputCulpritKind::loginWindow: return QStringLiteral("loginWindow");
    case SecureInputCulpritKind::staleLock: return QStringLiteral("staleLock");
    case SecureInputCulpritKind::unknown: break;
    }
    return QStringLiteral("unknown");
}

}  // namespace murvo
