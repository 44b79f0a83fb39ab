/*
 * Holds the selected page and supplies the sidebar's buttons and header texts. Clicks arrive as
 * raw text through `selectRaw()` and notifications as typed tabs; both end in `select()`, the one
 * place that changes the page and emits the signal.
 */
#include "ui/main/SidebarViewModel.h"

#include "platform/BundleInfo.h"
#include "platform/NotificationCenter.h"

#include <QVariantMap>

namespace murvo {

SidebarViewModel::SidebarViewModel(QObject* parent)
    : SidebarViewModel(Build{bundleShortVersion(), currentSidebarBadge()}, NotificationCenter::defaultCenter(), parent) {}

// The observer is tied to `this` as its context. The metatype is compared exactly, because a plain
// `value<SidebarTab>()` on another type could yield the zero value, `home`, and switch the page by
// mistake.
SidebarViewModel::SidebarViewModel(Build build, NotificationCenter& center, QObject* parent)
    : QObject(parent), build_(std::move(build)) {
    center.observe(QString::fromLatin1(notifications::sidebarSwitchTab), this, [this](const Notification& note) {
        // Only a real tab switches; a raw text or nothing at all leaves the page as it is.
        if (note.object.metaType() == QMetaType::fromType<SidebarTab>()) select(note.object.value<SidebarTab>());
    });
}

// Choosing the page already shown emits nothing.
void SidebarViewModel::select(SidebarTab tab) {
    if (tab == selected_) return;
    selected_ = tab;
    emit selectedTabChanged();
}

void SidebarViewModel::selectRaw(const QString& raw) {
    if (const auto tab = sidebarTabFromRaw(raw)) select(*tab);
}

// The ids are raw values, so a button can hand its id straight back to `selectRaw()`.
QVariantList SidebarViewModel::tabs() const {
    QVariantList list;
    for (SidebarTab tab : allSidebarTabs)
        list << QVariantMap{{QStringLiteral("id"), rawValue(tab)},
                            {QStringLiteral("title"), title(tab)},
                            {QStringLiteral("icon"), icon(tab)}};
    return list;
}

QString SidebarViewModel::versionText() const {
    return build_.version ? QStringLiteral("v") + *build_.version : QString();
}

// This is the lower-case identity; `badgeText()` gives the upper-case label.
QString SidebarViewModel::badgeName() const {
    if (!build_.badge) return {};
    return *build_.badge == SidebarBadge::beta ? QStringLiteral("beta") : QStringLiteral("dev");
}

QString SidebarViewModel::badgeText(SidebarBadge badge) {
    return badge == SidebarBadge::beta ? QStringLiteral("BETA") : QStringLiteral("DEV");
}

}  // namespace murvo
