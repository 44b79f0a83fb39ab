/*
 * Keeps one process-wide pointer to the marker that edits report to, and falls back to a
 * do-nothing marker while none is installed.
 */
#include "data/SyncMarker.h"

#include <atomic>

namespace murvo {

namespace {

class DroppingMarker final : public SyncMarker {
public:
    void markModeDirty(const QUuid&) override {}
    void markModeDeleted(const QUuid&) override {}
    void markWordDirty(const QString&) override {}
    void markWordDeleted(const QString&) override {}
    void markCategoryDirty(const QString&) override {}
    void markCategoryDeleted(const QString&) override {}
    void markPrefsDirty() override {}
};

std::atomic<SyncMarker*> installed{nullptr};

}  // namespace

SyncMarker& SyncMarker::shared() {
    static DroppingMarker dropping;
    // Loaded once into a local, so a concurrent setShared() cannot change it between test and use.
    SyncMarker* marker = installed.load();
    return marker ? *marker : dropping;
}

void SyncMarker::setShared(SyncMarker* marker) { installed.store(marker); }

}  // namespace murvo
