#pragma once

#include <QByteArray>

namespace murvo {

// Whether `signature` (64 bytes) is a valid Ed25519 signature of `data` by `publicKey` (the raw
// 32-byte key). Any malformed input answers false.
bool verifyReleaseSignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

}  // namespace murvo
