#pragma once

#include <QString>
#include <QUuid>

namespace murvo {

// Where edits report what cloud sync has to push: a mode (with its bindings), a dictionary
// word or category that changed or was deleted, or the synchronised preference. The sync
// manager implements it and installs itself as the shared marker at start-up; until then
// marks are dropped, since there is nothing to push them to. Each mark schedules the
// debounced push itself.
class SyncMarker {
public:
    virtual ~SyncMarker() = default;

    virtual void markModeDirty(const QUuid& id) = 0;
    virtual void markModeDeleted(const QUuid& id) = 0;
    virtual void markWordDirty(const QString& word) = 0;
    virtual void markWordDeleted(const QString& word) = 0;
    virtual void markCategoryDirty(const QString& name) = 0;
    virtual void markCategoryDeleted(const QString& name) = 0;
    // The speech language changed.
    virtual void markPrefsDirty() = 0;

    // The installed marker, or one that drops every mark.
    static SyncMarker& shared();
    // Installs `marker` (nullptr: back to dropping); it must outlive its installation.
    static void setShared(SyncMarker* marker);
};

}  // namespace murvo
