#pragma once

#include "platform/SecretStore.h"

namespace murvo {

// Items of `current` use the schema "ai.murvo.Keychain" with the attributes "service" and
// "account" (so `secret-tool lookup service … account …` finds them); `legacy` items use
// "ai.murvo.Keychain.Legacy" with "keychain-service" and "keychain-account".
class LibsecretStore final : public SecretStore {
public:
    Lookup lookup(Place place, const QString& service, const QString& account) override;
    int store(const QString& service, const QString& account, const QByteArray& value, const QString& label) override;
    int remove(Place place, const QString& service, const QString& account) override;
    int removeAll(Place place, const QString& service) override;
};

}  // namespace murvo
