/*
 * Applies changes to modes and their bindings and reports what was saved to sync. Most changes
 * take one path: jobFor() opens a job context, storedCopy() finds the mode's row in it, an edit
 * alters that copy, saveJob() writes or rolls back, and markDirty() runs after a successful save.
 * editStoredMode() packs this path for edits of one mode, insertMode() has a variant for new
 * modes, and the default, delete and reorder operations spell out their own steps. Errors pass
 * through failed(), and unsavedTouches_ links a failed touchMode() to a later one that succeeds.
 */
#include "data/ModesViewModel.h"

#include "data/AppBinding.h"
#include "data/SyncMarker.h"
#include "data/ModelContainer.h"
#include "data/URLBinding.h"
#include "data/UiLocalization.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <QUrl>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "ModesViewModel")

QDateTime now() { return defaultClock().wallNow(); }

// Makes an error for a condition found here rather than by the store, with code 0. The text is
// read as Latin-1, so messages must keep to that character set.
StoreError problem(const char* message) { return StoreError{0, QString::fromLatin1(message)}; }

// A job context for one change, on the store of `context`.
StoreResult<std::unique_ptr<ModelContext>> jobFor(ModelContext* context) {
    // A null context is an accepted input: toggleEnabled() passes one for a null mode, and it
    // becomes an ordinary error here.
    if (!context || !context->container()) return problem("the mode belongs to no model store");
    return context->container()->makeJobContext();
}

}  // namespace

ModesViewModel::ModesViewModel(QObject* parent) : QObject(parent), localization_(nullptr) {}

// Both pointers are kept without ownership, so the marker and the localisation must outlive the
// view model. A null localisation is allowed: createMode() then uses the shared bundle.
ModesViewModel::ModesViewModel(SyncMarker& marker, const UiLocalization* localization, QObject* parent)
    : QObject(parent), marker_(&marker), localization_(localization) {}

SyncMarker& ModesViewModel::marker() const { return marker_ ? *marker_ : SyncMarker::shared(); }

// As in the setters below, an equal value returns before the signal, so a control that writes back
// what it was just told ends the exchange here. The field is set before the signal so that
// handlers read the new value.
void ModesViewModel::setSearchText(const QString& text) {
    if (searchText_ == text) return;
    searchText_ = text;
    emit searchTextChanged();
}

void ModesViewModel::setShowDeleteConfirmation(bool show) {
    if (showDeleteConfirmation_ == show) return;
    showDeleteConfirmation_ = show;
    emit showDeleteConfirmationChanged();
}

void ModesViewModel::setShowAppPicker(bool show) {
    if (showAppPicker_ == show) return;
    showAppPicker_ = show;
    emit showAppPickerChanged();
}

void ModesViewModel::setNewURLPattern(const QString& text) {
    if (newURLPattern_ == text) return;
    newURLPattern_ = text;
    emit newURLPatternChanged();
}

// Logs and signals the failure, then hands the error back as a status, so a caller can report and
// return in one statement. Callers that return a StoreResult take .error() from it. Call it once
// per failure: statuses coming from storedCopy() or saveJob() have already been reported and are
// just passed on.
StoreStatus ModesViewModel::failed(const char* what, const StoreError& error) {
    const QString message = QStringLiteral("%1 failed: %2").arg(QLatin1String(what), error.message);
    qCWarning(lc()).noquote() << message;
    emit changeFailed(message);
    return error;
}

void ModesViewModel::markDirty(const QUuid& id) { marker().markModeDirty(id); }

StoreResult<Ptr<DictationMode>> ModesViewModel::storedCopy(const Ptr<DictationMode>& mode, ModelContext& job,
                                                            const char* what) {
    if (!mode || mode->isDeletedFromStore()) return failed(what, problem("the mode no longer exists")).error();
    if (!mode->persistentModelID().isValid()) {
        // Not stored yet: its own context saves it first, so the job can work on its row.
        auto* own = mode->modelContext();
        if (!own) return failed(what, problem("the mode belongs to no model store")).error();
        // This writes everything pending in the mode's own context, not just this mode. It has to
        // come before the lookup below, because the job finds the mode by its stored identifier,
        // which is not valid until then.
        if (auto status = own->save(); !status) return failed(what, status.error()).error();
    }
    auto copy = job.model<DictationMode>(mode->persistentModelID());
    // The caller's object can still look alive while its row is gone from the store, so the lookup
    // needs its own check.
    if (!copy) return failed(what, problem("the mode no longer exists")).error();
    return copy;
}

StoreStatus ModesViewModel::saveJob(ModelContext& job, const char* what) {
    if (auto status = job.save(); !status) {
        // A context saves what is still pending when it is destroyed. Without the rollback, the
        // job's destructor would try the same write again after the failure had been reported.
        job.rollback();
        return failed(what, status.error());
    }
    return {};
}

// The edit must work on the copy it is given, not on the caller's object, since only the job's
// objects are written by the job's save. It runs before this call returns, so callers may capture
// locals by reference.
StoreStatus ModesViewModel::editStoredMode(const Ptr<DictationMode>& mode, ModelContext* context, const char* what,
                                           const std::function<bool(const Ptr<DictationMode>&, ModelContext&)>& edit) {
    auto job = jobFor(context);
    if (!job) return failed(what, job.error());
    auto copy = storedCopy(mode, **job, what);
    if (!copy) return copy.error();
    // An edit that answers false must have left the job untouched, as the job's destructor would
    // still save any change made before that answer. No save and no sync mark follow, and the
    // result is success.
    if (!edit(*copy, **job)) return {};
    if (auto status = saveJob(**job, what); !status) return status;
    markDirty((*copy)->id());
    return {};
}

qint64 ModesViewModel::nextSortOrder(ModelContext& context) {
    using K = DictationMode::Key;
    // Sorting downwards with a limit of 1 reads a single row. With stored orders 0, 1 and 5 it is
    // the one with 5, and the result is 6; gaps are not filled. Modes not saved yet do not count,
    // as fetches see stored rows.
    auto last = context.fetch<DictationMode>({std::nullopt, {{K::sortOrder, SortOrder::reverse}}, 1});
    if (!last || last->empty()) return 0;
    return last->front()->sortOrder() + 1;
}

Ptr<DictationMode> ModesViewModel::mode(const QUuid& id, ModelContext& context) {
    auto found = context.fetch<DictationMode>({DictationMode::Key::id == id, {}, 1});
    if (!found || found->empty()) return nullptr;
    return found->front();
}

QString ModesViewModel::sitePattern(const QString& typed) {
    const QString text = typed.trimmed().toLower();
    if (text.isEmpty()) return {};
    static const QString hostEnds = QStringLiteral(":/?#@\\");
    const bool bareHost = std::none_of(text.begin(), text.end(), [](QChar c) { return hostEnds.contains(c); });
    if (bareHost) return text;
    // Sites are matched by host alone, so a pasted address keeps only its host. Without a
    // scheme, "example.com:8080" would read as scheme "example.com".
    const QUrl url(text.contains(QStringLiteral("://")) ? text : QStringLiteral("http://") + text, QUrl::TolerantMode);
    if (!url.isValid()) return {};
    return url.host().toLower();
}

StoreResult<QUuid> ModesViewModel::insertMode(const Ptr<DictationMode>& mode,
                                             const std::vector<ModePreset::AppBindingTemplate>& apps,
                                             const std::vector<QString>& sites, ModelContext& context, const char* what) {
    auto job = jobFor(&context);
    if (!job) return failed(what, job.error()).error();
    // Read through the job before the new mode is inserted, so the position comes from the modes
    // already stored. It replaces whatever order the mode was constructed with.
    mode->setSortOrder(nextSortOrder(**job));
    (*job)->insert(mode);
    // The bindings are not inserted one by one: setMode() ties each to the mode, and through it
    // they belong to the same save. A failed save therefore leaves neither a mode without its
    // bindings nor the reverse.
    for (const auto& app : apps) std::make_shared<AppBinding>(app.bundleID, app.displayName)->setMode(mode);
    for (const auto& site : sites) std::make_shared<URLBinding>(site)->setMode(mode);
    if (auto status = saveJob(**job, what); !status) return status.error();
    markDirty(mode->id());
    return mode->id();
}

StoreResult<QUuid> ModesViewModel::createMode(ModePreset preset, ModelContext& context) {
    // The title is resolved to plain text now and stored as the mode's name, so a later change of
    // language does not rename the mode.
    const QString title = preset.title(localization_ ? localization_->bundle() : uiLocalizationBundle());
    auto mode = std::make_shared<DictationMode>(title, preset.customInstructions(), std::nullopt, preset.outputLanguage(),
                                                false, 0, preset.iconName(), true);
    return insertMode(mode, preset.appBindings(), preset.urlBindings(), context, "Creating a mode from a template");
}

StoreResult<QUuid> ModesViewModel::createCustomMode(const QString& name, ModelContext& context) {
    auto mode = std::make_shared<DictationMode>(name, QString(), std::nullopt, std::nullopt, false, 0, std::nullopt, true);
    return insertMode(mode, {}, {}, context, "Creating a mode");
}

StoreStatus ModesViewModel::addURLBinding(const QString& pattern, const Ptr<DictationMode>& mode, ModelContext& context) {
    const char* what = "Adding a site binding";
    const QString host = sitePattern(pattern);
    if (host.isEmpty()) return {};
    // A successful status does not tell whether a binding was made, since a duplicate also
    // succeeds. This flag keeps the typed text in the field when the site was already bound.
    bool added = false;
    auto status = editStoredMode(mode, &context, what, [&](const Ptr<DictationMode>& copy, ModelContext&) {
        for (const auto& binding : copy->urlBindings()) {
            if (binding->pattern() == host) return false;
        }
        std::make_shared<URLBinding>(host)->setMode(copy);
        copy->setUpdatedAt(now());
        added = true;
        return true;
    });
    if (status && added) setNewURLPattern(QString());
    return status;
}

StoreStatus ModesViewModel::addAppBinding(const QString& bundleID, const QString& displayName,
                                          const Ptr<DictationMode>& mode, ModelContext& context) {
    return editStoredMode(mode, &context, "Adding an application binding",
                          [&](const Ptr<DictationMode>& copy, ModelContext&) {
                              for (const auto& binding : copy->appBindings()) {
                                  // The comparison is case-sensitive, so ids differing only in
                                  // case are two bindings. For an id already bound, a different
                                  // displayName is ignored.
                                  if (binding->bundleID() == bundleID) return false;
                              }
                              std::make_shared<AppBinding>(bundleID, displayName)->setMode(copy);
                              copy->setUpdatedAt(now());
                              return true;
                          });
}

StoreStatus ModesViewModel::removeAppBinding(const QString& bundleID, const Ptr<DictationMode>& mode,
                                             ModelContext& context) {
    return editStoredMode(mode, &context, "Removing an application binding",
                          [&](const Ptr<DictationMode>& copy, ModelContext& job) {
                              for (const auto& binding : copy->appBindings()) {
                                  if (binding->bundleID() == bundleID) {
                                      job.remove(binding);
                                      copy->setUpdatedAt(now());
                                      // Returning right after the removal keeps the loop from
                                      // going on over a list the removal may have changed.
                                      return true;
                                  }
                              }
                              return false;
                          });
}

StoreStatus ModesViewModel::removeURLBinding(const QString& pattern, const Ptr<DictationMode>& mode,
                                             ModelContext& context) {
    return editStoredMode(mode, &context, "Removing a site binding", [&](const Ptr<DictationMode>& copy, ModelContext& job) {
        for (const auto& binding : copy->urlBindings()) {
            if (binding->pattern() == pattern) {
                job.remove(binding);
                copy->setUpdatedAt(now());
                return true;
            }
        }
        return false;
    });
}

StoreStatus ModesViewModel::touchMode(const Ptr<DictationMode>& mode) {
    const char* what = "Saving the mode's changes";
    if (!mode || mode->isDeletedFromStore()) return failed(what, problem("the mode no longer exists"));
    auto* own = mode->modelContext();
    if (!own) return failed(what, problem("the mode belongs to no model store"));
    // Stamped before the save so that the new time is written together with the edits it
    // describes.
    mode->setUpdatedAt(now());
    // The editor's changes live in this context; on failure they stay pending there (the
    // user's typing is not thrown away) and are marked once a later touch saves them.
    if (auto status = own->save(); !status) {
        unsavedTouches_.insert(mode->id());
        return failed(what, status.error());
    }
    // A save writes all that its context has pending, including edits left by an earlier failed
    // touch there. If touching A failed and touching B now succeeds, B is marked and then A. This
    // mode is taken out first so that it is not marked twice, and the exchange empties the set
    // before the loop starts.
    unsavedTouches_.remove(mode->id());
    markDirty(mode->id());
    for (const auto& id : std::exchange(unsavedTouches_, {})) markDirty(id);
    return {};
}

StoreStatus ModesViewModel::toggleEnabled(const Ptr<DictationMode>& mode) {
    return editStoredMode(mode, mode ? mode->modelContext() : nullptr, "Enabling or disabling a mode",
                          [&](const Ptr<DictationMode>& copy, ModelContext&) {
                              // The new value is the opposite of what the caller's object shows,
                              // not of the stored copy, so the switch moves away from the state on
                              // display.
                              copy->setIsEnabled(!mode->isEnabled());
                              copy->setUpdatedAt(now());
                              return true;
                          });
}

StoreStatus ModesViewModel::toggleDefault(const Ptr<DictationMode>& mode, ModelContext& context) {
    const char* what = "Choosing the default mode";
    if (!mode) return {};
    auto job = jobFor(&context);
    if (!job) return failed(what, job.error());
    auto modes = (*job)->fetch<DictationMode>();
    if (!modes) return failed(what, modes.error());
    const QUuid chosen = mode->id();
    const bool makeDefault = !mode->isDefault();
    // Every mode whose flag changes carries the change's time: another device takes a pulled
    // mode only when it is newer than its own copy.
    const QDateTime changedAt = now();
    for (const auto& each : *modes) {
        const bool isDefault = each->id() == chosen ? makeDefault : false;
        // Modes that already have the right flag keep their time. With A as default, choosing B
        // clears A and sets B, and a third mode C is not written; choosing A again clears A and
        // leaves no default.
        if (each->isDefault() == isDefault) continue;
        each->setIsDefault(isDefault);
        each->setUpdatedAt(changedAt);
    }
    if (auto status = saveJob(**job, what); !status) return status;
    for (const auto& each : *modes) markDirty(each->id());
    return {};
}

StoreStatus ModesViewModel::deleteMode(const Ptr<DictationMode>& mode, ModelContext& context) {
    const char* what = "Deleting a mode";
    if (!mode) return {};
    // Taken before the removal, because both the pending touches and the deletion mark below need
    // the id afterwards.
    const QUuid id = mode->id();
    if (!mode->isDeletedFromStore() && !mode->persistentModelID().isValid()) {
        // Never stored: dropping it from its context is the whole deletion.
        if (auto* own = mode->modelContext()) own->remove(mode);
    } else if (!mode->isDeletedFromStore()) {
        auto job = jobFor(&context);
        if (!job) return failed(what, job.error());
        // A row that is already gone is not an error: there is nothing to remove, and the deletion
        // is still marked below.
        if (auto copy = (*job)->model<DictationMode>(mode->persistentModelID())) {
            (*job)->remove(copy);
            if (auto status = saveJob(**job, what); !status) return status;
        }
    }
    // Without this, the next successful touch of another mode would mark the deleted one as
    // changed.
    unsavedTouches_.remove(id);
    marker().markModeDeleted(id);
    return {};
}

StoreStatus ModesViewModel::applyModeOrder(const std::vector<Ptr<DictationMode>>& modes, ModelContext& context) {
    const char* what = "Reordering the modes";
    auto job = jobFor(&context);
    if (!job) return failed(what, job.error());
    std::vector<Ptr<DictationMode>> kept;
    for (const auto& mode : modes) {
        if (!mode || mode->isDeletedFromStore()) continue;
        if (!mode->persistentModelID().isValid()) {
            // Saves the new mode through its own context first, so it can take part in this job.
            // That save is separate and stays even if the reordering later fails.
            auto copy = storedCopy(mode, **job, what);
            if (!copy) return copy.error();
            kept.push_back(*copy);
            continue;
        }
        if (auto copy = (*job)->model<DictationMode>(mode->persistentModelID())) kept.push_back(copy);
    }
    // One save is one transaction: either every position is written or none.
    const QDateTime changedAt = now();
    // Positions count the kept modes, not the list passed in: for A, a deleted mode and B, A gets
    // 0 and B gets 1, with no gap. A mode already at its position is not written and keeps its
    // time, though it is still marked after the save.
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i]->sortOrder() == static_cast<qint64>(i)) continue;
        kept[i]->setSortOrder(static_cast<qint64>(i));
        kept[i]->setUpdatedAt(changedAt);
    }
    if (auto status = saveJob(**job, what); !status) return status;
    for (const auto& mode : kept) markDirty(mode->id());
    return {};
}

}  // namespace murvo
