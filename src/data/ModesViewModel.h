#pragma once

#include "data/DictationMode.h"
#include "data/ModePreset.h"
#include "data/ModelContext.h"
#include "data/StoreResult.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

namespace murvo {

class SyncMarker;
class UiLocalization;

// Every change to modes and their bindings, for the modes page and the mode editor:
// creating from a template or blank, binding and unbinding applications and sites,
// enabling, choosing the one default, reordering and deleting.
//
// Each change is saved at once in a job context of its own, so a failed save undoes only
// that change (never another editor's pending work); it is then logged, returned and
// signalled through changeFailed(), and no sync mark is made. A saved change shows in the
// caller's context (normally the main context) right away and is reported to sync.
// touchMode() is the exception: it saves the context the editor changed the mode's fields
// in, and on failure those edits stay pending there instead of being thrown away.
//
// Main thread only. The view model holds no model object; every operation is given the
// mode and, where it reads or writes the store, the caller's context.
class ModesViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool showDeleteConfirmation READ showDeleteConfirmation WRITE setShowDeleteConfirmation NOTIFY
                   showDeleteConfirmationChanged)
    Q_PROPERTY(bool showAppPicker READ showAppPicker WRITE setShowAppPicker NOTIFY showAppPickerChanged)
    Q_PROPERTY(QString newURLPattern READ newURLPattern WRITE setNewURLPattern NOTIFY newURLPatternChanged)
public:
    // Marks go to SyncMarker::shared() (as installed when the mark is made); template
    // titles come from the shared localisation.
    explicit ModesViewModel(QObject* parent = nullptr);
    ModesViewModel(SyncMarker& marker, const UiLocalization* localization, QObject* parent = nullptr);

    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool showDeleteConfirmation() const { return showDeleteConfirmation_; }
    void setShowDeleteConfirmation(bool show);
    bool showAppPicker() const { return showAppPicker_; }
    void setShowAppPicker(bool show);
    const QString& newURLPattern() const { return newURLPattern_; }
    void setNewURLPattern(const QString& text);

    // A new enabled mode after the last one, filled from the template (its title as it
    // reads now, instructions, icon, output language and default bindings). Its id.
    StoreResult<QUuid> createMode(ModePreset preset, ModelContext& context);
    // A new enabled mode with only a name (the page passes empty text). Its id.
    StoreResult<QUuid> createCustomMode(const QString& name, ModelContext& context);

    // Binds the site typed in `pattern`, stored as its lower-case host; nothing happens
    // for empty input, input without a usable host, or a pattern the mode already has.
    // Clears newURLPattern once the binding is saved.
    StoreStatus addURLBinding(const QString& pattern, const Ptr<DictationMode>& mode, ModelContext& context);
    // Binds an application by its id (exactly as given); nothing happens when the mode
    // already has it.
    StoreStatus addAppBinding(const QString& bundleID, const QString& displayName, const Ptr<DictationMode>& mode,
                              ModelContext& context);
    // Removes the binding with exactly this id or pattern; nothing happens without one.
    StoreStatus removeAppBinding(const QString& bundleID, const Ptr<DictationMode>& mode, ModelContext& context);
    StoreStatus removeURLBinding(const QString& pattern, const Ptr<DictationMode>& mode, ModelContext& context);

    // After the editor changed the mode's own fields: stamps updatedAt and saves the mode's
    // context.
    StoreStatus touchMode(const Ptr<DictationMode>& mode);
    StoreStatus toggleEnabled(const Ptr<DictationMode>& mode);
    // Makes `mode` the one default, or leaves no default when it already was. Every mode
    // is marked.
    StoreStatus toggleDefault(const Ptr<DictationMode>& mode, ModelContext& context);
    // Deletes the mode with its bindings; no other mode becomes the default.
    StoreStatus deleteMode(const Ptr<DictationMode>& mode, ModelContext& context);
    // Numbers the modes 0, 1, ... in the given order (modes already deleted are left out),
    // in one transaction.
    StoreStatus applyModeOrder(const std::vector<Ptr<DictationMode>>& modes, ModelContext& context);

    // One more than the largest sortOrder; 0 without modes or when the fetch fails.
    static qint64 nextSortOrder(ModelContext& context);
    // The stored mode with `id` in `context`, or null.
    static Ptr<DictationMode> mode(const QUuid& id, ModelContext& context);
    // What a typed site becomes as a binding: trimmed and lower-cased, and its host alone
    // when it was typed with a scheme, user, port, path, query or fragment. Empty when
    // nothing usable is left.
    static QString sitePattern(const QString& typed);

signals:
    void searchTextChanged();
    void showDeleteConfirmationChanged();
    void showAppPickerChanged();
    void newURLPatternChanged();
    // A change could not be made or saved; `message` says why (English, as logged).
    void changeFailed(const QString& message);

private:
    StoreStatus failed(const char* what, const StoreError& error);
    // The stored object of `mode` in `job`; a mode its context has not saved yet is saved first.
    StoreResult<Ptr<DictationMode>> storedCopy(const Ptr<DictationMode>& mode, ModelContext& job, const char* what);
    // Saves `job`, rolling it back and reporting `what` when the save fails.
    StoreStatus saveJob(ModelContext& job, const char* what);
    // Runs `edit` on the stored copy of `mode` in a job of its own; when it changed something
    // (answered true) saves the job and marks the mode for sync.
    StoreStatus editStoredMode(const Ptr<DictationMode>& mode, ModelContext* context, const char* what,
                               const std::function<bool(const Ptr<DictationMode>&, ModelContext&)>& edit);
    StoreResult<QUuid> insertMode(const Ptr<DictationMode>& mode, const std::vector<ModePreset::AppBindingTemplate>& apps,
                                  const std::vector<QString>& sites, ModelContext& context, const char* what);
    void markDirty(const QUuid& id);

    SyncMarker& marker() const;

    SyncMarker* marker_ = nullptr;  // null: the shared marker at the time of the mark
    const UiLocalization* localization_;
    QString searchText_;
    bool showDeleteConfirmation_ = false;
    bool showAppPicker_ = false;
    QString newURLPattern_;
    // Modes whose touched fields could not be saved yet; marked with the next touch that saves.
    QSet<QUuid> unsavedTouches_;
};

}  // namespace murvo
