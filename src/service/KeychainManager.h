#pragma once

#include "platform/SecretStore.h"
#include "platform/SerialExecutor.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <exception>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class UserDefaults;

// The stored items, by account name.
enum class APIKeyType { openAI, gemini, grok, groq, jwtToken, refreshToken, accessExpiresAt, userEmail, userName, userImage };

QString accountName(APIKeyType type);
std::optional<APIKeyType> apiKeyTypeForAccount(const QString& account);
const std::vector<APIKeyType>& allAPIKeyTypes();

// What kind of trouble a store status is, in words for the log ("no Secret Service is
// available"); never the status number.
QString keyringProblemText(int status);

// A failed write.
class KeychainError : public std::exception {
public:
    enum class Kind { saveFailed, deleteFailed };
    KeychainError(Kind kind, int status);
    Kind kind() const { return kind_; }
    int status() const { return status_; }
    QString localizedDescription() const;
    const char* what() const noexcept override { return what_.constData(); }

private:
    Kind kind_;
    int status_;
    QByteArray what_;
};

// The only code that touches the secret store: the session's tokens and the signed-in
// user's e-mail, name and avatar address, each a text item under the program's service.
// Reads block on the caller's thread; every write runs, in queue order, on one worker
// ("ai.murvo.keychain.writes").
class KeychainManager {
public:
    struct Write {
        APIKeyType type;
        std::optional<QString> value;  // absent or empty: delete the item
    };

    struct ReadResult {
        enum class Kind { found, failed, notFound };
        Kind kind = Kind::notFound;
        QString value;   // found
        int status = 0;  // failed

        static ReadResult found(QString v) { return {Kind::found, std::move(v), 0}; }
        static ReadResult failed(int s) { return {Kind::failed, {}, s}; }
        static ReadResult notFound() { return {Kind::notFound, {}, 0}; }
    };

    KeychainManager(std::shared_ptr<SecretStore> store, UserDefaults& defaults, const QString& bundleIdentifier);
    ~KeychainManager();

    // Over libsecret and the standard user defaults; created on first use, kept until exit.
    static KeychainManager& shared();

    // The service of every item, chosen from the bundle identifier's ending
    // (".dev", ".beta", ".sandbox" get their own).
    static QString keychainService(const QString& bundleIdentifier);
    const QString& defaultService() const { return defaultService_; }

    // The program's items first, then the legacy layout. Never throws. The session's items are
    // asked of the keyring once and then answered from what the program itself wrote.
    ReadResult readItem(APIKeyType type) const;
    // The next reads ask the keyring again (it was changed by someone else).
    void forgetReads() { storeChanged(); }

    // Queues one batch and returns; its failures are dropped.
    void enqueueWrites(std::vector<Write> writes);
    // Runs the batches in order on the write queue; throws the KeychainError of the first
    // failing batch, whose successors are not applied.
    QCoro::Task<void> writeAsync(std::vector<std::vector<Write>> batches);
    // True when everything queued before the call has run within `timeout`.
    bool flushWrites(std::chrono::milliseconds timeout);

    // One-time clean-ups at launch, each remembered in the user defaults: items of the
    // services older builds used, and legacy copies of the program's own items.
    void migrateLegacyServices();
    void fixKeychainACL();

    SerialExecutor& writeQueue() { return writeQueue_; }

    // --- a session the keyring could not take ---------------------------------------------
    // The session's items (tokens, expiry, user e-mail, name and avatar) are held in memory for
    // the rest of the run: reads answer them, writes of them change only the memory, and the
    // keyring is asked to forget its older copies. Other items still go to the keyring.
    void holdSessionInMemory(const std::vector<Write>& writes);
    bool holdsSessionInMemory() const;
    // Writes the held session to the keyring and, when that worked, leaves memory. Throws the
    // KeychainError of the first failing item (the session stays held).
    QCoro::Task<void> storeHeldSession();
    // Forgets the held session; the keyring takes the session's writes again.
    void releaseHeldSession();
    static bool isSessionItem(APIKeyType type);

private:
    ReadResult readFromStore(APIKeyType type) const;
    void saveItem(const QString& value, APIKeyType type);
    std::optional<KeychainError> applyWrites(const std::vector<Write>& batch);

    std::shared_ptr<SecretStore> store_;
    UserDefaults& defaults_;
    QString defaultService_;
    // Every change the program makes to the store: what was read before no longer answers.
    void storeChanged();

    mutable std::mutex heldMutex_;  // also guards the read session items and their generation
    bool holding_ = false;
    std::map<APIKeyType, QString> held_;  // absent: no such item
    // Session items as last read (found or absent), so that a request does not ask the keyring
    // over D-Bus each time; a read only lands here if no change came while it ran.
    mutable std::map<APIKeyType, ReadResult> read_;
    quint64 storeGeneration_ = 0;
    // Last, so it goes first: the writes still queued run while what they touch is still here.
    SerialExecutor writeQueue_;
};

}  // namespace murvo
