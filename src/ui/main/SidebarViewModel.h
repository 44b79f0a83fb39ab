#pragma once

#include "ui/main/SidebarTab.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace murvo {

class NotificationCenter;

// The sidebar's page list and header: which page is shown, the buttons in page order, the
// version pill and the build badge. The selected page outlives page switches, so it lives here
// rather than in a page. Pages also change through "sidebarSwitchTab" when its object is a
// SidebarTab; any other object is ignored.
class SidebarViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selectedTab READ selectedTabRaw NOTIFY selectedTabChanged)
    // [{id, title, icon}] in page order; titles are interface-text keys.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    // "v1.2.3", or empty when the build has no version text.
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // "beta", "dev" or empty.
    Q_PROPERTY(QString badge READ badgeName CONSTANT)

public:
    struct Build {
        std::optional<QString> version;
        std::optional<SidebarBadge> badge;
    };

    // The running build's version and badge, following `center` (the program's by default).
    explicit SidebarViewModel(QObject* parent = nullptr);
    SidebarViewModel(Build build, NotificationCenter& center, QObject* parent = nullptr);

    SidebarTab selected() const { return selected_; }
    void select(SidebarTab tab);
    // A button's click; an unknown id changes nothing.
    Q_INVOKABLE void selectRaw(const QString& raw);

    QString selectedTabRaw() const { return rawValue(selected_); }
    QVariantList tabs() const;
    QString versionText() const;
    QString badgeName() const;

    // The badge pill's text key.
    static QString badgeText(SidebarBadge badge);

signals:
    void selectedTabChanged();

private:
    Build build_;
    SidebarTab selected_ = SidebarTab::home;
};

}  // namespace murvo
