/*
 * Builds a map of installed applications from their desktop files and picks the name to show for
 * each. scan() turns the XDG variables into a folder list, scanFolders() walks it and derives an
 * id from each file's path, and parse() turns the text into an entry that add() stores. Folder
 * order matters, because an id already in the map is not replaced.
 */
#include "input/DesktopEntryIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>

namespace murvo {

std::optional<DesktopEntry> DesktopEntryIndex::parse(const QString& id, const QByteArray& contents) {
    DesktopEntry entry;
    entry.id = id;
    bool inMain = false;
    bool isApplication = false;
    bool hidden = false;
    // A key that occurs twice keeps its last value. Without a Type line isApplication stays false
    // and the text is rejected.
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group switches reading off, so the Name or Icon of a "[Desktop Action …]"
            // group cannot overwrite the application's own.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips a line with no "=" (-1) and one with nothing before it (0).
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Type")) {
            isApplication = value == QLatin1String("Application");
        } else if (key == QLatin1String("Name")) {
            entry.name = value;
        } else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']'))) {
            // "Name[zh_TW]" has 11 characters: five go for "Name[" and one for "]", which leaves
            // mid(5, 5), "zh_TW".
            entry.localizedNames.insert(key.mid(5, key.size() - 6), value);
        } else if (key == QLatin1String("Icon")) {
            entry.icon = value;
        } else if (key == QLatin1String("StartupWMClass")) {
            entry.startupWMClass = value;
        } else if (key == QLatin1String("Categories")) {
            entry.categories = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        } else if (key == QLatin1String("NoDisplay")) {
            entry.noDisplay = value == QLatin1String("true");
        } else if (key == QLatin1String("Hidden")) {
            hidden = value == QLatin1String("true");
        }
    }
    if (!isApplication || hidden) return std::nullopt;
    return entry;
}

DesktopEntryIndex DesktopEntryIndex::scanFolders(const QStringList& folders) {
    DesktopEntryIndex index;
    for (const QString& folder : folders) {
        const QDir base(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Below /usr/share/applications, "kde/foo.desktop" loses its 8-character suffix and
            // becomes the id "kde-foo".
            QString id = base.relativeFilePath(path);
            id.chop(8);  // ".desktop"
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            // Tested before the file is opened, so an overridden file costs no read.
            if (index.entries_.count(id)) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            // At most 256 KiB are read; of a longer file only that part is parsed.
            if (auto entry = parse(id, file.read(256 * 1024))) index.add(std::move(*entry));
        }
    }
    return index;
}

DesktopEntryIndex DesktopEntryIndex::scan() {
    QStringList folders;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty variable counts as unset, here and for XDG_DATA_DIRS below.
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    folders << home + QStringLiteral("/applications");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        folders << dir + QStringLiteral("/applications");
    }
    return scanFolders(folders);
}

void DesktopEntryIndex::add(DesktopEntry entry) {
    // Copied first, so that the key does not depend on an entry being moved from.
    const QString id = entry.id;
    entries_.emplace(id, std::move(entry));
}

// The pointer leads into the map: later add() calls leave it valid, but it must not outlive the
// index.
const DesktopEntry* DesktopEntryIndex::byId(const QString& id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

QString DesktopEntryIndex::displayName(const DesktopEntry& entry, const QStringList& languages) {
    for (const QString& tag : languages) {
        const QStringList parts = tag.split(QLatin1Char('-'));
        // Only language and country: a script subtag ("zh-Hant-TW") is not how desktop files key names.
        const QString language = parts.value(0);
        // "zh-Hant-TW" gives "TW" and looks up "zh_TW"; "zh-Hant" ends in four letters, so only
        // "zh" is tried.
        const QString country = parts.size() > 1 && parts.last().size() == 2 ? parts.last() : QString();
        if (!country.isEmpty()) {
            const QString name = entry.localizedNames.value(language + QLatin1Char('_') + country);
            if (!name.isEmpty()) return name;
        }
        const QString name = entry.localizedNames.value(language);
        if (!name.isEmpty()) return name;
    }
    return entry.name;
}

QStringList DesktopEntryIndex::desktopLanguages() { return QLocale::system().uiLanguages(); }

}  // namespace murvo
