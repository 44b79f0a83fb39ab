#pragma once

#include <QUuid>

namespace murvo {

// Where mode edits report what cloud sync has to push: a mode that changed (with its
// bindings) or one that was deleted. The sync manager implements it and installs itself
// as the shared marker at start-up; until then marks are dropped, since there is nothing
// to push them to.
class ModeSyncMarker {
public:
    virtual ~ModeSyncMarker() = default;

    virtual void markModeDirty(const QUuid& id) = 0;
    virtual void markModeDeleted(const QUuid& id) = 0;

    // The installed marker, or one that drops every mark.
    static ModeSyncMarker& shared();
    // Installs `marker` (nullptr: back to dropping); it must outlive its installation.
    static void setShared(ModeSyncMarker* marker);
};

}  // namespace murvo
