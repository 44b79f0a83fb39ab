// The user-defaults file as found on disk: any content loads (or is set aside as damaged)
// and every value reads back.
#include "FuzzInput.h"

#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/murvo-fuzz-defaults-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = folder->filePath(QStringLiteral("defaults.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QVariantMap written;
    {
        murvo::UserDefaults defaults(path);
        defaults.setValue(QStringLiteral("fuzzWritten"), true);
        written = defaults.persistentDomain();
    }
    // What was written back loads again with every value and its type.
    murvo::UserDefaults reread(path);
    if (!reread.loadError().isEmpty() || reread.persistentDomain() != written) std::abort();
    for (const QString& entry : QDir(folder->path()).entryList(QDir::Files)) QFile::remove(folder->filePath(entry));
    return 0;
}
