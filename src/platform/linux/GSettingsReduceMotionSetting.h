#pragma once

#include "platform/ReduceMotionSetting.h"

#include <QString>

#include <memory>

namespace murvo {

// Reads "less motion" from a Boolean GSettings key that says whether animations are on, and
// follows its changes through the GLib main context that Qt's event loop runs on the main
// thread. A missing schema or key, or one that is not a Boolean, means motion stays on.
class GSettingsReduceMotionSetting final : public ReduceMotionSetting {
    Q_OBJECT

public:
    struct Source {
        QString schema = QStringLiteral("org.gnome.desktop.interface");
        QString animationsKey = QStringLiteral("enable-animations");
        // A key file read in place of the desktop's settings store (tests); empty for the store.
        QString keyFile;
    };

    explicit GSettingsReduceMotionSetting(QObject* parent = nullptr);
    explicit GSettingsReduceMotionSetting(const Source& source, QObject* parent = nullptr);
    ~GSettingsReduceMotionSetting() override;

    bool reduceMotion() const override { return reduce_; }
    // Whether the schema has the key, so the desktop's value is the one in force.
    bool readsDesktop() const;

private:
    struct Store;
    void reread();

    std::unique_ptr<Store> store_;
    bool reduce_ = false;
};

}  // namespace murvo
