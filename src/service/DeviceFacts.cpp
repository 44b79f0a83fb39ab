/*
 * Gathers facts about the machine from firmware files, sysconf, /proc and Qt's system information,
 * and reduces their loose text to short strings and numbers. Apart from the architecture, which is
 * settled when the program is built, each fact sits in a function-local static: the first call
 * reads it and later calls return the same value for the rest of the run. The two parsers take
 * their text as an argument and touch no files. A source that cannot be read gives empty text,
 * which sends the query on to its next source or its fixed fallback.
 */
#include "service/DeviceFacts.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#include <unistd.h>

namespace murvo {

namespace {

// A file that cannot be opened and one that holds only white space look the same to callers: both
// give an empty string.
QString readTrimmed(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

}  // namespace

QString DeviceFacts::threePartVersion(const QString& version) {
    // Only the numbers at the start count: "12.8" gives "12.8.0", "6.1.0-18-amd64" gives "6.1.0",
    // and text without a leading digit gives "0.0.0".
    static const QRegularExpression leadingNumbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const auto match = leadingNumbers.match(version.trimmed());
    if (!match.hasMatch()) return QStringLiteral("0.0.0");
    QStringList parts;
    // Going through a number drops leading zeros, so "22.04" becomes "22.4.0".
    for (int i = 1; i <= 3; ++i) parts << (match.captured(i).isEmpty() ? QStringLiteral("0") : QString::number(match.captured(i).toLongLong()));
    return parts.join(QLatin1Char('.'));
}

QString DeviceFacts::cpuBrandFromCpuinfo(const QByteArray& cpuinfo) {
    for (const QByteArray& line : cpuinfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray key = line.left(colon).trimmed();
        // x86 names it "model name"; some other processors only have "Hardware" or "cpu model".
        if (key == "model name" || key == "Hardware" || key == "cpu model") {
            const QString value = QString::fromUtf8(line.mid(colon + 1)).trimmed();
            // The first non-empty value wins, as the text repeats the same lines for each logical
            // processor.
            if (!value.isEmpty()) return value;
        }
    }
    return {};
}

QString DeviceFacts::machineModel() {
    static const QString model = [] {
        for (const char* path : {"/sys/devices/virtual/dmi/id/product_name", "/sys/firmware/devicetree/base/model"}) {
            QString value = readTrimmed(QString::fromLatin1(path));
            // Device tree strings end in a zero byte, which trimmed() leaves in place.
            value.remove(QChar(0));
            if (!value.isEmpty()) return value;
        }
        return QStringLiteral("unknown");
    }();
    return model;
}

qint64 DeviceFacts::memoryGB() {
    static const qint64 gb = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        // sysconf reports failure as -1; the answer is then 0.
        if (pages <= 0 || pageSize <= 0) return qint64(0);
        // Shifting by 30 divides by 2^30: 4194304 pages of 4096 bytes give 16, and one page fewer
        // gives 15.
        return (static_cast<qint64>(pages) * pageSize) >> 30;
    }();
    return gb;
}

QString DeviceFacts::osVersion() {
    static const QString version = [] {
        // The distribution's own point release when it keeps one (Debian: "12.8").
        const QString product = QSysInfo::productVersion();
        const QString point = readTrimmed(QStringLiteral("/etc/debian_version"));
        // The major numbers must agree: "12.8" refines "12". A file holding a name such as
        // "trixie/sid" fails the digit test, and a derived distribution with its own numbering
        // fails the comparison.
        if (!point.isEmpty() && point.front().isDigit() && point.section(QLatin1Char('.'), 0, 0) == product.section(QLatin1Char('.'), 0, 0)) {
            return threePartVersion(point);
        }
        if (!product.isEmpty() && product != QLatin1String("unknown")) return threePartVersion(product);
        return threePartVersion(QSysInfo::kernelVersion());
    }();
    return version;
}

QString DeviceFacts::chipBrand() {
    static const QString brand = [] {
        QFile file(QStringLiteral("/proc/cpuinfo"));
        QString value;
        if (file.open(QIODevice::ReadOnly)) value = cpuBrandFromCpuinfo(file.readAll());
        return value.isEmpty() ? QStringLiteral("unknown") : value;
    }();
    return brand;
}

QString DeviceFacts::arch() {
#if defined(__x86_64__)
    return QStringLiteral("x86_64");
#elif defined(__aarch64__)
    return QStringLiteral("arm64");
#else
    return QSysInfo::buildCpuArchitecture();
#endif
}

}  // namespace murvo
