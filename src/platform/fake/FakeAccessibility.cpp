/*
 * Answers accessibility queries from an in-memory map of nodes that a test fills and edits. A
 * query about an element takes the mutex and looks it up through find(), which treats an unknown
 * id and a node that is not alive alike. The tree's shape lives only in each node's parent id, and
 * focus is kept apart from the nodes, by pid. The mutex is not recursive, so a callback run under
 * it, in update() or as a valueScript, must not call a method that locks.
 */
#include "platform/fake/FakeAccessibility.h"

#include <algorithm>

namespace murvo {

void FakeAccessibility::add(const QString& id, Node node) {
    std::lock_guard lock(mutex_);
    // An id enters order_ once, so replacing a node keeps its place among its siblings. children()
    // relies on each id in order_ being in nodes_, since at() throws otherwise.
    if (!nodes_.count(id)) order_.push_back(id);
    nodes_[id] = std::move(node);
}

void FakeAccessibility::setFocus(std::int32_t pid, std::optional<QString> window, std::optional<QString> element) {
    std::lock_guard lock(mutex_);
    focus_[pid] = {std::move(window), std::move(element)};
}

void FakeAccessibility::update(const QString& id, const std::function<void(Node&)>& change) {
    std::lock_guard lock(mutex_);
    auto it = nodes_.find(id);
    if (it != nodes_.end()) change(it->second);
}

int FakeAccessibility::reads(const QString& id) const {
    std::lock_guard lock(mutex_);
    auto it = reads_.find(id);
    return it == reads_.end() ? 0 : it->second;
}

// The caller must hold mutex_ and may use the pointer only until it lets go.
const FakeAccessibility::Node* FakeAccessibility::find(const AXRef& ref) const {
    auto it = nodes_.find(ref.path());
    if (it == nodes_.end() || !it->second.alive) return nullptr;
    return &it->second;
}

std::optional<AXRef> FakeAccessibility::focusedWindow(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    auto it = focus_.find(pid);
    if (it == focus_.end() || !it->second.first) return std::nullopt;
    // The id is not looked up in nodes_, so focus can name an element that is dead or was not
    // added.
    return ref(*it->second.first);
}

std::optional<AXRef> FakeAccessibility::focusedElement(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    auto it = focus_.find(pid);
    if (it == focus_.end() || !it->second.second) return std::nullopt;
    return ref(*it->second.second);
}

std::optional<QString> FakeAccessibility::role(const AXRef& element) {
    std::lock_guard lock(mutex_);
    const Node* node = find(element);
    if (!node) return std::nullopt;
    return node->role;
}

std::optional<AXRef> FakeAccessibility::parent(const AXRef& element) {
    std::lock_guard lock(mutex_);
    const Node* node = find(element);
    if (!node || node->parent.isEmpty()) return std::nullopt;
    return ref(node->parent);
}

std::vector<AXRef> FakeAccessibility::children(const AXRef& element) {
    std::lock_guard lock(mutex_);
    std::vector<AXRef> result;
    if (!find(element)) return result;
    for (const QString& id : order_) {
        const Node& node = nodes_.at(id);
        if (node.alive && node.parent == element.path()) result.push_back(ref(id));
    }
    return result;
}

std::optional<QString> FakeAccessibility::name(const AXRef& element) {
    std::lock_guard lock(mutex_);
    const Node* node = find(element);
    return node ? node->name : std::nullopt;
}

std::optional<QString> FakeAccessibility::value(const AXRef& element) {
    std::lock_guard lock(mutex_);
    const Node* node = find(element);
    if (!node) return std::nullopt;
    // The script gets the number of earlier reads: the first call passes 0 and leaves reads() at
    // 1. Reads of a dead or unknown element have already returned and are not counted.
    const int read = reads_[element.path()]++;
    if (node->valueScript) return node->valueScript(read);
    return node->value;
}

std::optional<QString> FakeAccessibility::selectedText(const AXRef& element) {
    std::lock_guard lock(mutex_);
    const Node* node = find(element);
    return node ? node->selectedText : std::nullopt;
}

std::optional<int> FakeAccessibility::caretOffset(const AXRef& element) {
    std::lock_guard lock(mutex_);
    const Node* node = find(element);
    return node ? node->caret : std::nullopt;
}

std::optional<QString> FakeAccessibility::documentURL(const AXRef& webArea) {
    std::lock_guard lock(mutex_);
    const Node* node = find(webArea);
    return node ? node->url : std::nullopt;
}

bool FakeAccessibility::showing(const AXRef& element) {
    std::lock_guard lock(mutex_);
    const Node* node = find(element);
    return node && node->showing;
}

}  // namespace murvo
