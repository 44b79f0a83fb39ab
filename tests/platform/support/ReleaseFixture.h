/*
 * Makes what a test needs to play the publisher of a release: a key pair that signs, and an
 * archive to be signed. A test builds the archive bytes with makeArchive, passes them with a
 * version to ReleaseKey::signRelease, and hands out publicKey for the check. The signed bytes come
 * from the program's own releaseSignedMessage, so signer and program share one layout. Failures in
 * key generation, signing and opening the archive writer are thrown as std::runtime_error.
 */
#pragma once

// Signed release archives for the updater's tests: an Ed25519 key pair and tar.gz archives
// built in memory, entries named freely (escaping ones included).

#include "platform/linux/ReleaseSignature.h"

#include <QByteArray>
#include <QString>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace murvo::test {

// Owns its OpenSSL key through a unique_ptr, so it can be moved but not copied.
class ReleaseKey {
public:
    // A new random pair each time, so two ReleaseKey objects stand for different signers.
    ReleaseKey() {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                             &EVP_PKEY_CTX_free);
        EVP_PKEY* key = nullptr;
        if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &key) != 1) {
            throw std::runtime_error("Ed25519 key generation failed");
        }
        key_.reset(key);
    }

    // The key the test build trusts (MURVO_TEST_RELEASE_KEY): releases it signs install in the
    // program under test.
    static ReleaseKey testBuild() {
        // An Ed25519 private key is 32 raw bytes and the public half is derived from it, so this
        // fixed seed gives the same pair on every run. It has to change together with the key the
        // test build is given.
        const QByteArray seed = QByteArray::fromBase64("HfDOWteW+FNJ8uf10hUqHzEyjhsMGK99mPUpaDO20c0=");
        return ReleaseKey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                                       reinterpret_cast<const unsigned char*>(seed.constData()), 32));
    }

    QByteArray publicKey() const {
        QByteArray raw(32, '\0');
        // In and out: the room in the buffer going in, the bytes written coming out. An Ed25519
        // public key is 32 bytes raw, with no header around it.
        size_t size = 32;
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
        return raw;
    }

    QByteArray sign(const QByteArray& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        size_t size = 64;
        // Ed25519 hashes the message itself, so the digest argument must stay null, and OpenSSL
        // signs with it only in one call over the whole message, not in updates. The signature is
        // 64 bytes.
        if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
            EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                           reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) != 1) {
            throw std::runtime_error("signing failed");
        }
        return signature;
    }
    // A release's signature: its version and archive.
    QByteArray signRelease(const QString& version, const QByteArray& archive) const {
        return sign(releaseSignedMessage(version, archive));
    }

private:
    // Takes ownership of the key.
    explicit ReleaseKey(EVP_PKEY* key) { key_.reset(key); }

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, &EVP_PKEY_free};
};

// The defaults describe a plain, non-executable file, so a program in an archive needs its mode
// set. A folder's content is ignored.
struct ArchiveEntry {
    enum class Type { File, Folder, Symlink };
    QString name;
    QByteArray content;  // File: the bytes; Symlink: the target
    Type type = Type::File;
    int mode = 0644;
};

// A gzip-compressed tar archive of `entries`, in order.
inline QByteArray makeArchive(const std::vector<ArchiveEntry>& entries) {
    // The whole compressed archive has to fit in these 4 MiB, because the memory writer doesn't
    // grow its buffer.
    std::vector<char> buffer(4 * 1024 * 1024);
    size_t used = 0;
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), &archive_write_free);
    archive_write_add_filter_gzip(writer.get());
    archive_write_set_format_pax_restricted(writer.get());
    if (archive_write_open_memory(writer.get(), buffer.data(), buffer.size(), &used) != ARCHIVE_OK) {
        throw std::runtime_error("archive_write_open_memory failed");
    }
    for (const auto& e : entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), &archive_entry_free);
        const QByteArray name = e.name.toUtf8();
        archive_entry_set_pathname(entry.get(), name.constData());
        archive_entry_set_perm(entry.get(), e.mode);
        if (e.type == ArchiveEntry::Type::Folder) {
            archive_entry_set_filetype(entry.get(), AE_IFDIR);
        } else if (e.type == ArchiveEntry::Type::Symlink) {
            archive_entry_set_filetype(entry.get(), AE_IFLNK);
            archive_entry_set_symlink(entry.get(), e.content.constData());
        } else {
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            // The tar header comes before the data and states its length, so the size must be set
            // before the header is written.
            archive_entry_set_size(entry.get(), e.content.size());
        }
        archive_write_header(writer.get(), entry.get());
        if (e.type == ArchiveEntry::Type::File) archive_write_data(writer.get(), e.content.constData(), size_t(e.content.size()));
    }
    // Closing writes the end of the tar and the gzip trailer. Only then does `used` cover the
    // whole archive, so the copy below must come after it.
    archive_write_close(writer.get());
    return QByteArray(buffer.data(), qsizetype(used));
}

}  // namespace murvo::test
