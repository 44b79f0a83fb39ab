#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace murvo {

// One installed application's desktop file.
struct DesktopEntry {
    QString id;  // file name without ".desktop"; sub-folders joined with "-"
    QString name;
    QMap<QString, QString> localizedNames;  // "zh_TW" → name
    QString startupWMClass;
    QStringList categories;
    bool noDisplay = false;
    QString icon;  // a theme icon name or an absolute path
};

// The installed applications' desktop files ($XDG_DATA_HOME and $XDG_DATA_DIRS, in that order
// of precedence: the first file of an id wins).
class DesktopEntryIndex {
public:
    DesktopEntryIndex() = default;
    // Reads the standard folders.
    static DesktopEntryIndex scan();
    // Reads the given "applications" folders, first one first.
    static DesktopEntryIndex scanFolders(const QStringList& folders);
    // Parses one desktop file's text; nothing when it is not an application entry.
    static std::optional<DesktopEntry> parse(const QString& id, const QByteArray& contents);

    void add(DesktopEntry entry);
    const DesktopEntry* byId(const QString& id) const;
    const std::map<QString, DesktopEntry>& entries() const { return entries_; }

    // The display name of an entry in the desktop's languages (Name[ll_CC], then Name[ll], for
    // each in the user's order), else its Name: what the desktop's own menus show.
    static QString displayName(const DesktopEntry& entry, const QStringList& languages = desktopLanguages());
    // The desktop's interface languages, most preferred first, as BCP 47 tags ("zh-TW").
    static QStringList desktopLanguages();

private:
    std::map<QString, DesktopEntry> entries_;
};

}  // namespace murvo
