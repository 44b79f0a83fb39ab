#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>

namespace murvo {

class ModelContext;

// What the account needs of the cloud sync: the store context it works on, a sync run
// after a sign-in or restore, and forgetting its state at sign-out. The sync code fills it
// in; until then NoAccountSync stands in.
class AccountSync {
public:
    virtual ~AccountSync() = default;
    // The store's main context once the program handed it over; null until then, and then
    // the account neither claims nor deletes local data.
    virtual ModelContext* modelContext() const = 0;
    // Pushes and pulls the synchronised data; failures stay inside.
    virtual QCoro::Task<void> sync() = 0;
    // Forgets pending changes and the sync bookkeeping.
    virtual void resetSyncState() = 0;
    // Edits marked but not yet sent, which a sign-out would otherwise throw away.
    virtual bool hasUnpushedChanges() const { return false; }
    // How many edits those are (what a sign-out would discard).
    virtual qsizetype unpushedChangeCount() const { return 0; }
    // Sends them now, giving up after a short wait; failures stay inside.
    virtual QCoro::Task<void> pushUnpushedChanges() { co_return; }
};

// No cloud sync: no context, nothing to run or reset.
class NoAccountSync final : public AccountSync {
public:
    ModelContext* modelContext() const override { return nullptr; }
    QCoro::Task<void> sync() override { co_return; }
    void resetSyncState() override {}
};

}  // namespace murvo
