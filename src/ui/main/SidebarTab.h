#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>

#include <array>
#include <optional>

namespace murvo {

// The main window's pages, in the order of their sidebar buttons. Other parts of the program
// name a page with one of these (the "sidebarSwitchTab" notification carries one as its object).
enum class SidebarTab { home, history, dictionary, modes, account, settings };

inline constexpr std::array<SidebarTab, 6> allSidebarTabs{SidebarTab::home,  SidebarTab::history, SidebarTab::dictionary,
                                                          SidebarTab::modes, SidebarTab::account, SidebarTab::settings};

// "home", "history", ...: the tab's identity, also in lists keyed by tab.
QString rawValue(SidebarTab tab);
// Exact, case-sensitive match of a raw value; none for anything else.
std::optional<SidebarTab> sidebarTabFromRaw(const QString& raw);
// The interface-text key of the page's title ("首頁", ...).
QString title(SidebarTab tab);
// The page's symbol name ("house", ...).
QString icon(SidebarTab tab);

// Hashes like its raw value, so a tab and its raw text land in the same bucket.
inline size_t qHash(SidebarTab tab, size_t seed = 0) { return ::qHash(rawValue(tab), seed); }

// Marks a pre-release build in the sidebar and the onboarding window.
enum class SidebarBadge { dev, beta };

// `beta` for the beta build's exact identifier, else none (never `dev`).
std::optional<SidebarBadge> sidebarBadgeFor(const QString& bundleIdentifier);
// The running build's badge.
std::optional<SidebarBadge> currentSidebarBadge();

}  // namespace murvo

Q_DECLARE_METATYPE(murvo::SidebarTab)
Q_DECLARE_METATYPE(murvo::SidebarBadge)
