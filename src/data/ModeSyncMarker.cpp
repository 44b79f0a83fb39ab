/*
 * Keeps the process-wide marker in an atomic pointer and hands out a do-nothing one while none is
 * installed, so callers of shared() need no null check.
 */
#include "data/ModeSyncMarker.h"

#include <atomic>

namespace murvo {

namespace {

class DroppingMarker final : public ModeSyncMarker {
public:
    void markModeDirty(const QUuid&) override {}
    void markModeDeleted(const QUuid&) override {}
};

std::atomic<ModeSyncMarker*> installed{nullptr};

}  // namespace

ModeSyncMarker& ModeSyncMarker::shared() {
    static DroppingMarker dropping;
    ModeSyncMarker* marker = installed.load();
    return marker ? *marker : dropping;
}

void ModeSyncMarker::setShared(ModeSyncMarker* marker) { installed.store(marker); }

}  // namespace murvo
