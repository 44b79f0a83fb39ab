#pragma once

#include <QMetaObject>
#include <QString>

#include <mutex>

namespace murvo {

class UserDefaults;

// The "X-App-Settings" header: fourteen of the user's settings as compact JSON in Base64.
// The text is cached and rebuilt on every change of the defaults once the observer is
// installed, so building a request never reads the defaults.
class SettingsSnapshot {
public:
    explicit SettingsSnapshot(UserDefaults& defaults);
    ~SettingsSnapshot();

    // Over the standard defaults; created on first use, kept until exit.
    static SettingsSnapshot& shared();

    // A fresh text from the defaults; empty when it cannot be built.
    static QString build(const UserDefaults& defaults);

    // The cached text, built on the first call.
    QString current();
    // Rebuilds the cached text.
    void refresh();
    // Rebuilds on every change of the defaults from now on; a second call does nothing.
    void installObserver();

private:
    UserDefaults& defaults_;
    std::mutex lock_;
    QString cached_;
    bool built_ = false;
    bool observerInstalled_ = false;
    QMetaObject::Connection connection_;
};

// The shared snapshot's text (what the client puts in the header).
QString currentSettingsSnapshot();

}  // namespace murvo
