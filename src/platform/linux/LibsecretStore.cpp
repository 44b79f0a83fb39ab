// glib names a struct member "signals", which Qt defines as a macro: glib comes first.
#include <libsecret/secret.h>

#include "platform/linux/LibsecretStore.h"

#include "platform/Log.h"

namespace murvo {

namespace {

// The legacy layout uses attribute names of its own: some backends (the file backend)
// match by attributes alone, and a clean-up of legacy items must never reach current ones.
struct Layout {
    SecretSchema schema;
    const char* service;
    const char* account;
};

const Layout& layoutFor(SecretStore::Place place) {
    static const Layout current = {
        {"ai.murvo.Keychain",
         SECRET_SCHEMA_NONE,
         {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
         0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        "service",
        "account"};
    static const Layout legacy = {
        {"ai.murvo.Keychain.Legacy",
         SECRET_SCHEMA_NONE,
         {{"keychain-service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"keychain-account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SecretSchemaAttributeType(0)}},
         0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        "keychain-service",
        "keychain-account"};
    return place == SecretStore::Place::current ? current : legacy;
}

// Keeps the store's own wording in the debug log; the caller only sees a status.
int statusFor(GError* error, const char* what) {
    if (!error) return SecretStore::kOk;
    int status = SecretStore::kFailed;
    if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR) status = SecretStore::kUnavailable;
    // Storing into the default keyring when there is none asks to make one; a dismissed or
    // missing prompt ends in the keyring's path not existing, which the service says as an
    // unknown object or as no such method on it.
    const bool noSuchObject = (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_NO_SUCH_OBJECT) ||
                              (error->domain == G_DBUS_ERROR &&
                               (error->code == G_DBUS_ERROR_UNKNOWN_OBJECT || error->code == G_DBUS_ERROR_UNKNOWN_METHOD));
    if (noSuchObject) status = SecretStore::kNoKeyring;
    if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED) status = SecretStore::kLocked;
    if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED) status = SecretStore::kLocked;
    qCDebug(logCategory("SecretStore")) << what << "failed:" << error->message << g_quark_to_string(error->domain) << error->code;
    g_error_free(error);
    return status;
}

GHashTable* attributes(SecretStore::Place place, const QByteArray& service, const QByteArray* account) {
    const Layout& layout = layoutFor(place);
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(table, const_cast<char*>(layout.service), const_cast<char*>(service.constData()));
    if (account) g_hash_table_insert(table, const_cast<char*>(layout.account), const_cast<char*>(account->constData()));
    return table;
}

int clear(SecretStore::Place place, const QByteArray& service, const QByteArray* account) {
    GError* error = nullptr;
    GHashTable* table = attributes(place, service, account);
    const gboolean removed = secret_password_clearv_sync(&layoutFor(place).schema, table, nullptr, &error);
    g_hash_table_unref(table);
    if (error) return statusFor(error, "clear");
    return removed ? SecretStore::kOk : SecretStore::kNotFound;
}

}  // namespace

SecretStore::Lookup LibsecretStore::lookup(Place place, const QString& service, const QString& account) {
    const QByteArray s = service.toUtf8(), a = account.toUtf8();
    GError* error = nullptr;
    GHashTable* table = attributes(place, s, &a);
    gchar* password = secret_password_lookupv_sync(&layoutFor(place).schema, table, nullptr, &error);
    g_hash_table_unref(table);
    if (error) return Lookup{statusFor(error, "lookup"), {}};
    if (!password) return Lookup{kNotFound, {}};
    Lookup found{kOk, QByteArray(password)};
    secret_password_free(password);
    return found;
}

int LibsecretStore::store(const QString& service, const QString& account, const QByteArray& value, const QString& label) {
    const QByteArray s = service.toUtf8(), a = account.toUtf8(), l = label.toUtf8();
    GError* error = nullptr;
    GHashTable* table = attributes(Place::current, s, &a);
    const gboolean stored = secret_password_storev_sync(&layoutFor(Place::current).schema, table, SECRET_COLLECTION_DEFAULT,
                                                        l.constData(), value.constData(), nullptr, &error);
    g_hash_table_unref(table);
    if (error) return statusFor(error, "store");
    // Without an error, the keyring's unlock prompt was dismissed.
    return stored ? kOk : kLocked;
}

int LibsecretStore::remove(Place place, const QString& service, const QString& account) {
    const QByteArray a = account.toUtf8();
    return clear(place, service.toUtf8(), &a);
}

int LibsecretStore::removeAll(Place place, const QString& service) { return clear(place, service.toUtf8(), nullptr); }

std::shared_ptr<SecretStore> makeLibsecretStore() { return std::make_shared<LibsecretStore>(); }

}  // namespace murvo
