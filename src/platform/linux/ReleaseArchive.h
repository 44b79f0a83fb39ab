#pragma once

#include <QByteArray>
#include <QString>

namespace murvo {

// Unpacks a release archive (tar, optionally gzip-compressed) held in memory into `folder`,
// which must not exist yet. Only folders and regular files are accepted: an absolute path, a
// ".." component, a link or a device refuses the whole archive, and nothing of it is left
// behind. Answers an empty text on success, else why it failed.
QString unpackReleaseArchive(const QByteArray& archive, const QString& folder);

}  // namespace murvo
