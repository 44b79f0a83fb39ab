#pragma once

#include "platform/KeyCodes.h"

#include <QString>

#include <optional>

namespace murvo {

// What the active keyboard layout prints on a key.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    // The key's character without modifiers, or nothing when the layout has none for it.
    virtual std::optional<QString> label(KeyCode code) const = 0;

    // The desktop's layout unless a test installed another. Main thread.
    static const KeyboardLayout& current();
    static void setCurrentForTesting(const KeyboardLayout* layout);
};

}  // namespace murvo
