/*
 * Turns starting at login on or off through a desktop entry in the user's autostart directory. The
 * file itself is the only state: isEnabled() reads it afresh, and setEnabled() writes or removes
 * it. An entry can exist and still count as off when its keys say so.
 */
#include "ui/settings/LaunchAtLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace murvo {

namespace {

// Exec= quoting: the argument in double quotes, with `"`, `` ` ``, `$` and `\` escaped, and
// every `%` doubled (a lone % would start a field code).
QString quotedExec(const QString& path) {
    QString quoted;
    for (QChar c : path) {
        // For example, /opt/a$b%c becomes "/opt/a\$b%%c", with the quotes included.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

// Tells whether an entry switches itself off. Keys must match exactly, but values ignore case, so
// "Hidden = True" counts.
bool isSkipped(const QByteArray& text) {
    bool inMainGroup = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            // Keys in other groups, such as desktop actions, say nothing about the entry itself.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed().toLower();
        if (key == "Hidden" && value == "true") return true;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") return true;
    }
    return false;
}

}  // namespace

LaunchAtLogin::LaunchAtLogin() : LaunchAtLogin(defaultEntryPath(), QCoreApplication::applicationFilePath()) {}

LaunchAtLogin::LaunchAtLogin(QString entryPath, QString executable)
    : entryPath_(std::move(entryPath)), executable_(std::move(executable)) {}

QString LaunchAtLogin::defaultEntryPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The base-directory rules ignore a relative value.
    if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/ai.murvo.app.desktop");
}

QByteArray LaunchAtLogin::entryText(const QString& executable) {
    QByteArray text = "[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=Murvo Voice\n";
    text += "Exec=" + quotedExec(executable).toUtf8() + ' ' + kBackgroundArgument + '\n';
    text += "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool LaunchAtLogin::isEnabled() const {
    QFile file(entryPath_);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return !isSkipped(file.readAll());
}

bool LaunchAtLogin::setEnabled(bool enabled) {
    if (!enabled) {
        QFile file(entryPath_);
        // An entry that is already absent counts as success.
        return !file.exists() || file.remove();
    }
    if (executable_.isEmpty()) return false;
    // QSaveFile does not create missing directories.
    if (!QDir().mkpath(QFileInfo(entryPath_).absolutePath())) return false;
    // Replaces the whole file, so an earlier Hidden=true disappears. The old entry stays until
    // commit() succeeds, and a failed write makes commit() return false.
    QSaveFile file(entryPath_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(entryText(executable_));
    return file.commit();
}

}  // namespace murvo
