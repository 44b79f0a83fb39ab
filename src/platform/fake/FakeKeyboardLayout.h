#pragma once

#include "platform/KeyboardLayout.h"

#include <map>

namespace murvo {

// A keyboard layout with fixed labels, installed with KeyboardLayout::setCurrentForTesting.
class FakeKeyboardLayout final : public KeyboardLayout {
public:
    std::optional<QString> label(KeyCode code) const override {
        auto it = labels.find(code);
        if (it == labels.end()) return std::nullopt;
        return it->second;
    }
    std::map<KeyCode, QString> labels;
};

}  // namespace murvo
