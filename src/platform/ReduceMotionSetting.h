#pragma once

#include <QObject>

#include <memory>

namespace murvo {

// The desktop's accessibility wish for less motion. Views read it to still their decorative
// animations (a growing button, a sweeping highlight). Main thread.
class ReduceMotionSetting : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // True when the desktop asks for less motion.
    virtual bool reduceMotion() const = 0;

signals:
    // The value changed; sent only where the desktop reports changes while the program runs.
    void changed(bool reduceMotion);
};

// The desktop's setting: the GNOME interface setting "enable-animations" (off means less
// motion), followed while the program runs. Where the desktop has no such setting, motion
// stays on.
std::unique_ptr<ReduceMotionSetting> createDesktopReduceMotionSetting();

}  // namespace murvo
