#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class SerialExecutor;

// One element of another application's accessibility tree. Two references are equal when they
// name the same object of the same application (its bus name and object path); the handle only
// lets the backend reach the object again and plays no part in equality.
class AXRef {
public:
    AXRef() = default;
    AXRef(QString bus, QString path, std::shared_ptr<void> handle = {})
        : bus_(std::move(bus)), path_(std::move(path)), handle_(std::move(handle)) {}

    const QString& bus() const { return bus_; }
    const QString& path() const { return path_; }
    void* handle() const { return handle_.get(); }

    friend bool operator==(const AXRef& a, const AXRef& b) { return a.bus_ == b.bus_ && a.path_ == b.path_; }

private:
    QString bus_;
    QString path_;
    std::shared_ptr<void> handle_;
};

// Roles as the focus and address logic name them; backends map their own roles onto these.
namespace axroles {
inline constexpr char textArea[] = "AXTextArea";
inline constexpr char textField[] = "AXTextField";
inline constexpr char comboBox[] = "AXComboBox";
inline constexpr char webArea[] = "AXWebArea";
inline constexpr char scrollArea[] = "AXScrollArea";
inline constexpr char window[] = "AXWindow";
inline constexpr char application[] = "AXApplication";
}  // namespace axroles

// Reads other applications through the desktop's accessibility service. Every call is a short
// blocking query bounded by a 0.1 s time-out per element and must run on executor(), never on
// the main thread. Any failure (no such application, a time-out, a missing interface) is an
// empty answer, never an error.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // The one thread all queries run on.
    virtual SerialExecutor& executor() = 0;
    // Whether the accessibility service is on (applications started before it are invisible).
    virtual bool available() = 0;

    // The application's focused window and the element with keyboard focus.
    virtual std::optional<AXRef> focusedWindow(std::int32_t pid) = 0;
    virtual std::optional<AXRef> focusedElement(std::int32_t pid) = 0;

    // Absent when the element no longer answers.
    virtual std::optional<QString> role(const AXRef& element) = 0;
    virtual std::optional<AXRef> parent(const AXRef& element) = 0;
    virtual std::vector<AXRef> children(const AXRef& element) = 0;
    virtual std::optional<QString> name(const AXRef& element) = 0;
    // A text element's whole text.
    virtual std::optional<QString> value(const AXRef& element) = 0;
    virtual std::optional<QString> selectedText(const AXRef& element) = 0;
    virtual std::optional<int> caretOffset(const AXRef& element) = 0;
    // The page address of a web area.
    virtual std::optional<QString> documentURL(const AXRef& webArea) = 0;
    // Whether the element is on screen: a browser keeps its background tabs' pages in the tree,
    // not shown.
    virtual bool showing(const AXRef& element) = 0;
};

// The desktop's service (AT-SPI); one instance for the program, created on first use.
Accessibility& desktopAccessibility();

}  // namespace murvo
