#pragma once

#include "platform/SecretStore.h"

namespace murvo {

// Items of `current` use the schema "ai.murvo.Keychain"; `legacy` items are those of the
// generic schema (what `secret-tool store service … account …` writes). Both carry the
// attributes "service" and "account".
class LibsecretStore final : public SecretStore {
public:
    Lookup lookup(Place place, const QString& service, const QString& account) override;
    int store(const QString& service, const QString& account, const QByteArray& value, const QString& label) override;
    int remove(Place place, const QString& service, const QString& account) override;
    int removeAll(Place place, const QString& service) override;
};

}  // namespace murvo
