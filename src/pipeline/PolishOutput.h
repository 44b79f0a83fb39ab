#pragma once

#include <QString>

#include <optional>

namespace murvo {

// A polished text with the provider and model that produced it, as the service reported them.
struct PolishOutput {
    QString text;
    std::optional<QString> provider;
    std::optional<QString> model;

    friend bool operator==(const PolishOutput&, const PolishOutput&) = default;
};

}  // namespace murvo
