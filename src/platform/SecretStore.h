#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace murvo {

// The desktop's secret store, as the keychain code needs it: text items addressed by a
// service and an account name. Items live in one of two places: `current`, where the
// program keeps everything, and `legacy`, an older layout that the program only reads and
// cleans up (it stands in for the older store that the start-up clean-ups address).
//
// Calls block (the store may sit behind D-Bus); call them off the main thread where it
// matters. Safe from any thread.
class SecretStore {
public:
    enum class Place { current, legacy };

    // Status codes: 0 is success; the others are failures of the store.
    static constexpr int kOk = 0;
    static constexpr int kNotFound = -25300;
    static constexpr int kUnavailable = -25291;  // no secret service
    static constexpr int kNoKeyring = -25294;    // a service without a keyring to keep items in: the
                                                 // prompt to make one was dismissed or could not show
    static constexpr int kLocked = -2;           // the keyring is locked, or its unlock was cancelled
    static constexpr int kFailed = -1;

    struct Lookup {
        int status = kNotFound;
        QByteArray value;  // when status is kOk
    };

    virtual ~SecretStore() = default;

    virtual Lookup lookup(Place place, const QString& service, const QString& account) = 0;
    // Adds the item to `current`, replacing one with the same service and account there.
    virtual int store(const QString& service, const QString& account, const QByteArray& value, const QString& label) = 0;
    // kOk when an item was removed, kNotFound when there was none.
    virtual int remove(Place place, const QString& service, const QString& account) = 0;
    // Removes every item of `service` in `place`; kOk or kNotFound as above.
    virtual int removeAll(Place place, const QString& service) = 0;
};

// libsecret (Secret Service over D-Bus; its file backend when SECRET_BACKEND=file).
std::shared_ptr<SecretStore> makeLibsecretStore();

}  // namespace murvo
