#pragma once

#include "platform/Accessibility.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace murvo {

// Reads what has keyboard focus in another application. Every function blocks on the
// accessibility service (0.1 s per element) and must run on its executor; callers wrap them
// in `co_await ax.executor().run(...)`. Failures give empty fields or `none`, never errors.
namespace FocusProbe {

// The focus snapshot of one application.
struct Result {
    std::optional<AXRef> window;
    std::optional<AXRef> element;
    std::optional<QString> elementRole;
    std::optional<AXRef> webArea;
};

// The selected text of the focused text element.
struct Selection {
    enum class Kind { none, text, tooLong };
    Kind kind = Kind::none;
    QString text;   // kind text: the selection, untrimmed
    int count = 0;  // kind tooLong: its length in Unicode scalars

    static Selection none() { return {}; }
    static Selection ofText(QString t) { return {Kind::text, std::move(t), 0}; }
    static Selection ofTooLong(int n) { return {Kind::tooLong, {}, n}; }
    friend bool operator==(const Selection&, const Selection&) = default;
};

inline constexpr int kMaxSelectionScalars = 1000;
inline constexpr int kMaxWebAreaWalk = 40;

// "AXTextArea", "AXTextField", "AXComboBox".
bool isTextRole(const std::optional<QString>& role);

Result capture(Accessibility& ax, std::int32_t pid, bool includeWebArea);
Selection selection(Accessibility& ax, std::int32_t pid);
// The focused element and its text, each when readable.
std::pair<std::optional<AXRef>, std::optional<QString>> focusedValue(Accessibility& ax, std::int32_t pid);
std::optional<QString> role(Accessibility& ax, const AXRef& element);
// The nearest web area at or above the element, within 40 elements.
std::optional<AXRef> findWebArea(Accessibility& ax, const AXRef& start);

}  // namespace FocusProbe

}  // namespace murvo
