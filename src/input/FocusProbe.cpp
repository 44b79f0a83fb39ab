/*
 * Answers what has the focus in an application by asking the accessibility tree for the focused
 * element and reading its role, text or ancestors. Each call asks afresh and keeps no state.
 */
#include "input/FocusProbe.h"

#include <QList>

namespace murvo::FocusProbe {

bool isTextRole(const std::optional<QString>& role) {
    return role && (*role == QLatin1String(axroles::textArea) || *role == QLatin1String(axroles::textField) ||
                    *role == QLatin1String(axroles::comboBox));
}

std::optional<QString> role(Accessibility& ax, const AXRef& element) { return ax.role(element); }

std::optional<AXRef> findWebArea(Accessibility& ax, const AXRef& start) {
    std::optional<AXRef> current = start;
    // The start element counts as the first of the 40, so at most 39 parents are looked at.
    for (int examined = 0; current && examined < kMaxWebAreaWalk; ++examined) {
        if (ax.role(*current) == QString::fromLatin1(axroles::webArea)) return current;
        current = ax.parent(*current);
    }
    return std::nullopt;
}

Result capture(Accessibility& ax, std::int32_t pid, bool includeWebArea) {
    Result result;
    result.element = ax.focusedElement(pid);
    if (result.element) result.elementRole = ax.role(*result.element);
    result.window = ax.focusedWindow(pid);
    // The climb can cost a role and a parent query per level, so it is made only for text
    // elements.
    if (includeWebArea && result.element && isTextRole(result.elementRole)) {
        result.webArea = findWebArea(ax, *result.element);
    }
    return result;
}

Selection selection(Accessibility& ax, std::int32_t pid) {
    const auto element = ax.focusedElement(pid);
    if (!element || !isTextRole(ax.role(*element))) return Selection::none();
    const auto text = ax.selectedText(*element);
    if (!text || text->trimmed().isEmpty()) return Selection::none();
    // Counts code points, not UTF-16 units: an emoji outside the basic plane counts 1, not 2. A
    // count of 1000 still passes, 1001 is too long.
    const auto scalars = static_cast<int>(text->toUcs4().size());
    if (scalars <= kMaxSelectionScalars) return Selection::ofText(*text);
    return Selection::ofTooLong(scalars);
}

std::pair<std::optional<AXRef>, std::optional<QString>> focusedValue(Accessibility& ax, std::int32_t pid) {
    auto element = ax.focusedElement(pid);
    if (!element) return {};
    auto value = ax.value(*element);
    return {std::move(element), std::move(value)};
}

}  // namespace murvo::FocusProbe
