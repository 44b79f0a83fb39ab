/*
 * Maps each sidebar page to its identity, title key and symbol, and picks the build badge from the
 * bundle identifier. The mappings are plain switches over the enum, so a new page needs a case in
 * each of them and an entry in `allSidebarTabs`.
 */
#include "ui/main/SidebarTab.h"

#include "platform/BundleInfo.h"

namespace murvo {

// The empty string after the switch is reached only by a value outside the enum.
QString rawValue(SidebarTab tab) {
    switch (tab) {
    case SidebarTab::home: return QStringLiteral("home");
    case SidebarTab::history: return QStringLiteral("history");
    case SidebarTab::dictionary: return QStringLiteral("dictionary");
    case SidebarTab::modes: return QStringLiteral("modes");
    case SidebarTab::account: return QStringLiteral("account");
    case SidebarTab::settings: return QStringLiteral("settings");
    }
    return {};
}

// Searches by way of `rawValue()`, so the two directions cannot drift apart. "history" gives the
// history page; "History" and an empty text give none. A page left out of `allSidebarTabs` would
// never be found.
std::optional<SidebarTab> sidebarTabFromRaw(const QString& raw) {
    for (SidebarTab tab : allSidebarTabs)
        if (rawValue(tab) == raw) return tab;
    return std::nullopt;
}

QString title(SidebarTab tab) {
    switch (tab) {
    case SidebarTab::home: return QStringLiteral("首頁");
    case SidebarTab::history: return QStringLiteral("歷史紀錄");
    case SidebarTab::dictionary: return QStringLiteral("字典");
    case SidebarTab::modes: return QStringLiteral("模式");
    case SidebarTab::account: return QStringLiteral("帳戶");
    case SidebarTab::settings: return QStringLiteral("設定");
    }
    return {};
}

QString icon(SidebarTab tab) {
    switch (tab) {
    case SidebarTab::home: return QStringLiteral("house");
    case SidebarTab::history: return QStringLiteral("clock");
    case SidebarTab::dictionary: return QStringLiteral("book");
    case SidebarTab::modes: return QStringLiteral("rectangle.stack");
    case SidebarTab::account: return QStringLiteral("person.circle");
    case SidebarTab::settings: return QStringLiteral("gearshape");
    }
    return {};
}

// The whole identifier must match, so "ai.murvo.app" or a longer name starting with the beta one
// gets no badge.
std::optional<SidebarBadge> sidebarBadgeFor(const QString& bundleIdentifier) {
    if (bundleIdentifier == QLatin1String("ai.murvo.app.beta")) return SidebarBadge::beta;
    return std::nullopt;
}

std::optional<SidebarBadge> currentSidebarBadge() { return sidebarBadgeFor(bundleIdentifier()); }

}  // namespace murvo
