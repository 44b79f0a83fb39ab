#pragma once

#include <QString>

namespace murvo {

// Starting the program at login, through an XDG autostart entry
// ("$XDG_CONFIG_HOME/autostart/ai.murvo.app.desktop", ~/.config when the variable is unset
// or not absolute). The file's presence is the state; an entry the desktop was told to skip
// (Hidden=true, X-GNOME-Autostart-enabled=false) counts as off. Main thread.
class LaunchAtLogin {
public:
    // What the entry starts the program with, so that it comes up in the tray alone.
    static constexpr char kBackgroundArgument[] = "--background";

    // The user's autostart folder and this executable.
    LaunchAtLogin();
    // Tests: another entry path and command.
    LaunchAtLogin(QString entryPath, QString executable);
    virtual ~LaunchAtLogin() = default;

    static QString defaultEntryPath();

    const QString& entryPath() const { return entryPath_; }

    virtual bool isEnabled() const;
    // Writes or removes the entry; answers whether that worked. The state to show is
    // isEnabled() afterwards, whatever the answer.
    virtual bool setEnabled(bool enabled);

    // The entry's text for `executable` (quoted by the desktop-entry rules) with the background
    // argument.
    static QByteArray entryText(const QString& executable);

private:
    QString entryPath_;
    QString executable_;
};

}  // namespace murvo
