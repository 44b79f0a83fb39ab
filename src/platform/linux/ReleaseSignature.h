#pragma once

#include <QByteArray>
#include <QString>

namespace murvo {

// Whether `signature` (64 bytes) is a valid Ed25519 signature of `data` by `publicKey` (the raw
// 32-byte key). Any malformed input answers false.
bool verifyReleaseSignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

// What a release's signature covers: its version and its archive (by SHA-256), so that a signed
// archive cannot be offered under another version (an older release passed off as newer).
//   "murvo-release\n" <version> "\n" <lower-case hex SHA-256 of the archive>
QByteArray releaseSignedMessage(const QString& version, const QByteArray& archive);

}  // namespace murvo
