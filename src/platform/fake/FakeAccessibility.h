#pragma once

#include "platform/Accessibility.h"
#include "platform/SerialExecutor.h"

#include <QString>

#include <functional>
#include <map>
#include <mutex>

namespace murvo {

// An accessibility tree built by the test. Elements are named by a test-chosen id; each
// application (by pid) has a focused window and element. Values may be given as a function of
// how often the element was read, to show a field that changes. Thread-safe: the queries run
// on the fake's own executor as they do on the desktop.
class FakeAccessibility final : public Accessibility {
public:
    struct Node {
        QString role;
        QString parent;
        std::optional<QString> name;
        std::optional<QString> value;
        std::function<std::optional<QString>(int read)> valueScript;
        std::optional<QString> selectedText;
        std::optional<int> caret;
        std::optional<QString> url;
        bool showing = true;
        bool alive = true;
    };

    FakeAccessibility() : executor_(QStringLiteral("fake.accessibility")) {}

    SerialExecutor& executor() override { return executor_; }
    bool available() override { return isAvailable; }

    // Adds (or replaces) an element; children are listed in the order added.
    void add(const QString& id, Node node);
    void setFocus(std::int32_t pid, std::optional<QString> window, std::optional<QString> element);
    // Changes an element under the lock (the executor may be reading).
    void update(const QString& id, const std::function<void(Node&)>& change);
    AXRef ref(const QString& id) const { return AXRef(QStringLiteral("fake"), id); }
    int reads(const QString& id) const;

    bool isAvailable = true;

    std::optional<AXRef> focusedWindow(std::int32_t pid) override;
    std::optional<AXRef> focusedElement(std::int32_t pid) override;
    std::optional<QString> role(const AXRef& element) override;
    std::optional<AXRef> parent(const AXRef& element) override;
    std::vector<AXRef> children(const AXRef& element) override;
    std::optional<QString> name(const AXRef& element) override;
    std::optional<QString> value(const AXRef& element) override;
    std::optional<QString> selectedText(const AXRef& element) override;
    std::optional<int> caretOffset(const AXRef& element) override;
    std::optional<QString> documentURL(const AXRef& webArea) override;
    bool showing(const AXRef& element) override;

private:
    const Node* find(const AXRef& ref) const;

    SerialExecutor executor_;
    mutable std::mutex mutex_;
    std::map<QString, Node> nodes_;
    std::vector<QString> order_;
    std::map<std::int32_t, std::pair<std::optional<QString>, std::optional<QString>>> focus_;
    std::map<QString, int> reads_;
};

}  // namespace murvo
