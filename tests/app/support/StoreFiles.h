#pragma once

#include <QByteArray>
#include <QString>

namespace murvo::test {

// Small SQLite files for the store start-up tests.

// A database at `path` with the dictation-record table (when `withDictationTable`) and
// `rows` records in it; closed again, so only the main file remains.
void makeStoreFile(const QString& path, bool withDictationTable = true, int rows = 1);

// A store whose latest commit lives only in its write-ahead log: writes `rows` records in
// WAL mode and copies the main, "-wal" and "-shm" files to `path` while the connection is
// still open, as a crash or a copy of a running build would leave them.
void makeStoreWithCommitsInWal(const QString& path, int rows);

// The number of dictation records at `path`, or -1 when it cannot be read.
int countDictationRecords(const QString& path);

void writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);

}  // namespace murvo::test
