/*
 * Unpacks a tar held in memory into a fresh staging folder, all or nothing. unpackReleaseArchive
 * creates the folder and opens the reader, unpackInto walks the entries, and placeInside turns
 * each entry name into a path below the root. Errors travel as text, with an empty QString meaning
 * success. A non-empty text makes unpackReleaseArchive remove the whole folder, so the helpers can
 * return midway without tidying up.
 */
#include "platform/linux/ReleaseArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace murvo {

namespace {

// The entry's path inside `root`, or empty when it would leave it.
QString placeInside(const QString& root, const QString& name) {
    if (name.isEmpty() || name.startsWith(u'/')) return {};
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    // Components are compared whole, so "a..b" passes. This runs before cleanPath, which would
    // fold "a/../b" into "b" and hide the step up.
    for (const QString& part : parts) {
        if (part == QStringLiteral("..")) return {};
    }
    const QString path = QDir::cleanPath(root + u'/' + name);
    // The slash in the prefix matters: with root "/s/1.2", the path "/s/1.20/x" must not count as
    // inside. The root has to be absolute and normalised already for this text comparison to hold.
    if (path == root || !path.startsWith(root + u'/')) return {};
    return path;
}

QString unpackInto(archive* reader, const QString& root) {
    archive_entry* entry = nullptr;
    while (true) {
        const int r = archive_read_next_header(reader, &entry);
        if (r == ARCHIVE_EOF) return {};
        // ARCHIVE_WARN lands here too: anything short of a clear OK refuses the archive.
        if (r != ARCHIVE_OK) return QStringLiteral("damaged archive: %1").arg(QString::fromUtf8(archive_error_string(reader)));
        const char* rawName = archive_entry_pathname_utf8(entry);
        // The UTF-8 form is null when the name cannot be converted, so the raw bytes are tried
        // next. With neither, the name becomes empty and placeInside refuses it.
        if (!rawName) rawName = archive_entry_pathname(entry);
        const QString name = QString::fromUtf8(rawName ? rawName : "");
        // A tar made from "." starts with an entry for the root itself, which placeInside would
        // refuse, so it is skipped. "./bin/app" goes on and becomes root/bin/app.
        if (name == QStringLiteral(".") || name == QStringLiteral("./")) continue;
        const QString path = placeInside(root, name);
        if (path.isEmpty()) return QStringLiteral("archive entry outside the staging folder: %1").arg(name);
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFDIR) {
            if (!QDir().mkpath(path)) return QStringLiteral("cannot create folder %1").arg(name);
            continue;
        }
        // Tar hard links are reported as regular files, hence the second test. With no link ever
        // created under the new root, an earlier entry cannot redirect a later path.
        if (type != AE_IFREG || archive_entry_hardlink(entry)) {
            return QStringLiteral("archive entry is not a plain file: %1").arg(name);
        }
        // A tar may list a file without listing its parent folder first.
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) return QStringLiteral("cannot create folder for %1").arg(name);
        QFile file(path);
        // The root started out empty, so an existing file means that the archive holds the same
        // path twice.
        if (file.exists() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return QStringLiteral("cannot write %1").arg(name);
        }
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while (true) {
            const int rb = archive_read_data_block(reader, &block, &size, &offset);
            if (rb == ARCHIVE_EOF) break;
            if (rb != ARCHIVE_OK) return QStringLiteral("damaged archive: %1").arg(QString::fromUtf8(archive_error_string(reader)));
            // Blocks carry their own offset because sparse files leave gaps; seeking past the end
            // keeps the gap as zeros.
            if (!file.seek(offset) || file.write(static_cast<const char*>(block), qint64(size)) != qint64(size)) {
                return QStringLiteral("cannot write %1").arg(name);
            }
        }
        // Owner permissions only as given; nothing set-id.
        const auto mode = archive_entry_perm(entry);
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        // Only the owner's execute bit is taken from the archive: 0700 and 04755 both become 0755,
        // while 0600 becomes 0644.
        if (mode & 0100) permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        file.close();
        file.setPermissions(permissions);
    }
}

}  // namespace

QString unpackReleaseArchive(const QByteArray& archive, const QString& folder) {
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Refusing an existing folder also means that the removal at the end deletes only what this
    // call made.
    if (QFileInfo::exists(root)) return QStringLiteral("staging folder already exists: %1").arg(root);
    if (!QDir().mkpath(root)) return QStringLiteral("cannot create staging folder %1").arg(root);
    std::unique_ptr<::archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_filter_none(reader.get());
    archive_read_support_format_tar(reader.get());
    QString error;
    // libarchive reads straight from this buffer without copying it, so `archive` must stay alive
    // and unchanged until unpackInto returns.
    if (archive_read_open_memory(reader.get(), archive.constData(), static_cast<size_t>(archive.size())) != ARCHIVE_OK) {
        error = QStringLiteral("not a release archive: %1").arg(QString::fromUtf8(archive_error_string(reader.get())));
    } else {
        error = unpackInto(reader.get(), root);
    }
    if (!error.isEmpty()) QDir(root).removeRecursively();
    return error;
}

}  // namespace murvo
