/*
 * Works out which application a window belongs to, what it is called and how it takes a paste, and
 * finds the window to work with. Everything rests on applicationIdentifier(), which maps a
 * window's properties to an id; appOf() derives the name, terminal flag and paste route from that
 * id and the window. The window searches walk the desktop's front-to-back list, so the first match
 * is the frontmost. The lookups keep no state of their own beyond the desktop file index, while
 * recordScreenOCRUsage() writes its counts and names to the user defaults.
 */
#include "input/ActiveApp.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "ActiveApp")

constexpr int kMinWindowSide = 50;

// Terminals whose desktop file may be missing or lack the category.
const QStringList& knownTerminalClasses() {
    // Entries must be lower case, because isTerminalApplication() lowers the class and the
    // identifier before it looks them up.
    static const QStringList classes = {
        "xterm",         "uxterm",         "urxvt",          "rxvt",          "konsole",       "gnome-terminal",
        "gnome-terminal-server", "xfce4-terminal", "terminator", "tilix",         "alacritty",     "kitty",
        "st",            "st-256color",    "wezterm",        "org.wezfurlong.wezterm", "foot", "footclient",
        "lxterminal",    "mate-terminal",  "qterminal",      "sakura",        "terminology",   "guake",
        "tilda",         "yakuake",        "cool-retro-term", "terminal",     "ptyxis",        "blackbox"};
    return classes;
}

// Accepts a bare id, a file name or a full path: "/usr/share/applications/org.kde.konsole.desktop"
// becomes "org.kde.konsole". The 8 is the length of ".desktop".
QString stripDesktopSuffix(QString id) {
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) id = id.mid(slash + 1);
    if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
    return id;
}

// Falls back to the id when no desktop file has it or the file gives no name, so the user sees
// something as long as the id isn't empty.
QString displayNameFor(const QString& id, const DesktopWindow& window, const DesktopEntryIndex& entries) {
    if (const DesktopEntry* entry = entries.byId(id)) {
        const QString name = DesktopEntryIndex::displayName(*entry);
        if (!name.isEmpty()) return name;
    }
    Q_UNUSED(window);
    return id;
}

std::optional<ActiveApp> appOf(const DesktopWindow& window, const AppLookup& lookup) {
    const auto id = applicationIdentifier(window, lookup.entries);
    if (!id) return std::nullopt;
    ActiveApp app;
    app.bundleID = *id;
    app.displayName = displayNameFor(*id, window, lookup.entries);
    app.pid = window.pid;
    app.isTerminal = isTerminalApplication(*id, window.wmClass, lookup.entries);
    // Needs isTerminal from the line above, since the route depends on it.
    app.pasteRoute = pasteRouteOf(window, app.isTerminal);
    return app;
}

}  // namespace

std::optional<QString> applicationIdentifier(const DesktopWindow& window, const DesktopEntryIndex& entries) {
    // A toolkit's application id names the desktop file only where one bears it: LibreOffice's
    // windows say "org.libreoffice", and their class names the installed libreoffice-writer.
    if (!window.gtkApplicationId.isEmpty() && entries.byId(window.gtkApplicationId)) return window.gtkApplicationId;
    // Taken as it stands, without asking whether the index has such an entry.
    if (!window.kdeDesktopFile.isEmpty()) return stripDesktopSuffix(window.kdeDesktopFile);
    const QString& cls = window.wmClass;
    const QString& instance = window.wmClassInstance;
    if (cls.isEmpty() && instance.isEmpty()) return std::nullopt;
    // StartupWMClass names the window class its program's windows carry.
    for (const auto& [id, entry] : entries.entries()) {
        if (!entry.startupWMClass.isEmpty() && (entry.startupWMClass == cls || entry.startupWMClass == instance))
            return id;
    }
    // A second full pass, so that an exact match anywhere in the index beats one that differs in
    // case but comes earlier.
    for (const auto& [id, entry] : entries.entries()) {
        if (!entry.startupWMClass.isEmpty() &&
            (entry.startupWMClass.compare(cls, Qt::CaseInsensitive) == 0 ||
             entry.startupWMClass.compare(instance, Qt::CaseInsensitive) == 0))
            return id;
    }
    // Then the file name: "org.example.App" matches the class "App" as well as the full id.
    for (const QString& candidate : {cls, instance}) {
        if (candidate.isEmpty()) continue;
        for (const auto& [id, entry] : entries.entries()) {
            // The part after the last dot, so "org.gnome.Nautilus" matches the class "nautilus".
            // An id without a dot is compared as a whole. The class is tried on all entries before
            // the instance.
            const QString last = id.section(QLatin1Char('.'), -1);
            if (id.compare(candidate, Qt::CaseInsensitive) == 0 ||
                (id.contains(QLatin1Char('.')) && last.compare(candidate, Qt::CaseInsensitive) == 0))
                return id;
        }
    }
    // No installed file matched, so the window's own names serve as the id, the toolkit's first
    // and the instance last.
    if (!window.gtkApplicationId.isEmpty()) return window.gtkApplicationId;
    return cls.isEmpty() ? instance : cls;
}

bool isTerminalApplication(const QString& identifier, const QString& wmClass, const DesktopEntryIndex& entries) {
    if (const DesktopEntry* entry = entries.byId(identifier)) {
        // An entry without the category doesn't settle the matter; the built-in list is still
        // consulted.
        if (entry->categories.contains(QLatin1String("TerminalEmulator"))) return true;
    }
    return knownTerminalClasses().contains(wmClass.toLower()) || knownTerminalClasses().contains(identifier.toLower());
}

PasteRoute pasteRouteOf(const DesktopWindow& window, bool terminal) {
    const auto isOneOf = [&](const QStringList& classes) {
        return classes.contains(window.wmClass.toLower()) || classes.contains(window.wmClassInstance.toLower());
    };
    // gvim too: its Ctrl+V starts a literal or a block selection, its Shift+Insert puts PRIMARY.
    static const QStringList primaryPasters{"xterm", "uxterm", "urxvt", "rxvt", "urxvt-unicode", "aterm", "eterm", "kterm",
                                            "gvim"};
    // Must precede the terminal check: xterm is a terminal too and would otherwise get
    // Ctrl+Shift+V. The class "XTerm" is lowered to "xterm" and matches here, whatever the
    // terminal flag says.
    if (isOneOf(primaryPasters)) return PasteRoute::primaryShiftInsert;
    if (terminal) return PasteRoute::controlShiftV;
    if (isOneOf({QStringLiteral("emacs")})) return PasteRoute::shiftInsert;
    return PasteRoute::controlV;
}

AppLookup AppLookup::desktop() {
    // Static because AppLookup holds a reference to the index, which must outlive each lookup. The
    // scan runs on the first call, so programs installed later stay unknown until a restart.
    static const DesktopEntryIndex index = DesktopEntryIndex::scan();
    return AppLookup{desktopWindowSystem(), index, static_cast<std::int32_t>(QCoreApplication::applicationPid())};
}

std::optional<std::int32_t> ActiveApp::pidForBundleID(const AppLookup& lookup, const QString& bundleID) {
    for (const DesktopWindow& window : lookup.windows.windowsFrontToBack()) {
        if (window.pid <= 0) continue;
        // A window without an identifier gives an empty optional, which never equals a bundle id,
        // not even an empty one.
        if (applicationIdentifier(window, lookup.entries) == bundleID) return window.pid;
    }
    return std::nullopt;
}

std::optional<ActiveApp::WindowInfo> ActiveApp::frontWindowInfo(const AppLookup& lookup, std::int32_t pid) {
    for (const DesktopWindow& window : lookup.windows.windowsFrontToBack()) {
        // Both sides must exceed the limit: 51 × 51 passes, 50 × 400 doesn't.
        if (window.pid != pid) continue;
        // Tool tips, status items and thin bars are not the window the user works in.
        if (window.bounds.width() <= kMinWindowSide || window.bounds.height() <= kMinWindowSide) continue;
        return WindowInfo{window.id, window.bounds};
    }
    return std::nullopt;
}

// Tries three sources in turn: the active window, the front window of the process found by
// identifier, then a scan that also admits windows without a process id.
std::optional<ActiveApp::WindowInfo> ActiveApp::targetWindow(const AppLookup& lookup, const ActiveApp& app) {
    const auto bigEnough = [](const DesktopWindow& w) {
        return w.bounds.width() > kMinWindowSide && w.bounds.height() > kMinWindowSide;
    };
    const auto isTheApp = [&](const DesktopWindow& w) {
        // A process id can rule a window out but is not required. With app.pid 1200, a window of
        // process 1300 is refused, while one with pid 0 is judged by its identifier alone.
        if (w.pid > 0 && (w.pid == lookup.ownPid || (app.pid > 0 && w.pid != app.pid))) return false;
        return applicationIdentifier(w, lookup.entries) == app.bundleID;
    };
    if (const auto active = lookup.windows.activeWindow(); active && isTheApp(*active) && bigEnough(*active)) {
        return WindowInfo{active->id, active->bounds};
    }
    // Looks the process up from the window list instead of using app.pid, so it also works when
    // that is 0.
    if (const auto pid = pidForBundleID(lookup, app.bundleID)) {
        if (auto info = frontWindowInfo(lookup, *pid)) return info;
    }
    // Windows that name no process (some toolkits set no _NET_WM_PID).
    for (const DesktopWindow& window : lookup.windows.windowsFrontToBack()) {
        if (isTheApp(window) && bigEnough(window)) return WindowInfo{window.id, window.bounds};
    }
    return std::nullopt;
}

std::optional<QRect> ActiveApp::frontmostWindowFrame(const AppLookup& lookup) {
    const auto active = lookup.windows.activeWindow();
    if (!active || active->pid <= 0 || active->pid == lookup.ownPid) return std::nullopt;
    // Uses the active window just for its process. If that window is a small dialog, the result is
    // the frontmost window of the same process that is large enough.
    const auto info = frontWindowInfo(lookup, active->pid);
    if (!info) return std::nullopt;
    return info->bounds;
}

std::optional<ActiveApp> currentActiveApp(const AppLookup& lookup) {
    // An active window without a process id is accepted here, so programs that don't publish one
    // can still be found.
    if (const auto active = lookup.windows.activeWindow(); active && active->pid != lookup.ownPid) {
        if (auto app = appOf(*active, lookup)) return app;
    }
    for (const DesktopWindow& window : lookup.windows.windowsFrontToBack()) {
        // Stricter than for the active window: without a process id, a window in the list can't be
        // told from one of ours.
        if (window.pid <= 0 || window.pid == lookup.ownPid) continue;
        if (auto app = appOf(window, lookup)) return app;
    }
    qCCritical(lc()) << "No frontmost app detected";
    return std::nullopt;
}

// Validates each stored map before adding to it, and a bad one is dropped without touching the
// other. A stored count of 4 becomes 5, but if a value in that map is a string, all counts are
// cleared and this application starts again at 1.
void recordScreenOCRUsage(UserDefaults& defaults, const QString& bundleID, const QString& displayName) {
    QVariantMap counts = defaults.dictionaryValue(QString::fromLatin1(keys::screenOCRAppUsageCount));
    bool countsValid = true;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value().typeId() != QMetaType::LongLong && it.value().typeId() != QMetaType::Int &&
            it.value().typeId() != QMetaType::Double)
            countsValid = false;
    }
    if (!countsValid) counts.clear();
    counts[bundleID] = counts.value(bundleID, 0).toLongLong() + 1;
    defaults.setValue(QString::fromLatin1(keys::screenOCRAppUsageCount), counts);

    QVariantMap names = defaults.dictionaryValue(QString::fromLatin1(keys::screenOCRAppUsageNames));
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString) {
            names.clear();
            // Clearing the map invalidates the iterator, so the loop must end here.
            break;
        }
    }
    names[bundleID] = displayName;
    defaults.setValue(QString::fromLatin1(keys::screenOCRAppUsageNames), names);
}

}  // namespace murvo
