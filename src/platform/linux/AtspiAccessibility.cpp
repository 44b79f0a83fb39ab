// The accessibility port over AT-SPI. libatspi is not thread-safe, so the whole library is
// used from one worker thread only, with its D-Bus traffic on a main context of that thread
// (not the Qt main thread's), drained after every query.
#include <atspi/atspi.h>

#include "platform/Accessibility.h"
#include "platform/Log.h"
#include "platform/SerialExecutor.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

namespace murvo {
namespace {
// The worker thread's main context, once made.
std::atomic<GMainContext*> workerContext{nullptr};
}  // namespace
}  // namespace murvo

// libatspi talks to most applications over a connection of their own (GTK programs, browsers),
// which it attaches to the process's default main context. Qt's main thread runs that context:
// it would read the worker's replies off those connections (each query then waits out its
// time-out) and run libatspi's handlers beside the worker, which corrupts the heap. The library
// sets up every connection through this function, so each goes to the worker's context instead.
extern "C" __attribute__((visibility("default"))) void atspi_dbus_connection_setup_with_g_main(DBusConnection* connection, GMainContext* context) {
    using Setup = void (*)(DBusConnection*, GMainContext*);
    static const auto library = reinterpret_cast<Setup>(dlsym(RTLD_NEXT, "atspi_dbus_connection_setup_with_g_main"));
    GMainContext* worker = murvo::workerContext.load();
    if (worker && (!context || context == g_main_context_default())) context = worker;
    if (library) library(connection, context);
}

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "FocusProbe")

// Per element, as the callers expect of every read of another application.
constexpr int kTimeoutMs = 100;
// Bounds of the focus search in one window, for applications that cannot search themselves.
constexpr int kMaxSearchNodes = 4000;
constexpr int kMaxSearchDepth = 64;
constexpr auto kMaxSearchTime = std::chrono::milliseconds(300);

QString takeString(gchar* text) {
    if (!text) return {};
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

class AtspiAccessibility final : public Accessibility {
public:
    AtspiAccessibility() : executor_(QStringLiteral("ai.murvo.accessibility")) {
        executor_.run([this] { initialise(); }).waitForFinished();
    }

    SerialExecutor& executor() override { return executor_; }

    bool available() override { return initialised_ && desktop_ != nullptr; }

    std::optional<AXRef> focusedWindow(std::int32_t pid) override {
        AtspiAccessible* app = findApplication(pid);
        if (!app) return std::nullopt;
        AtspiAccessible* window = activeWindow(app);
        g_object_unref(app);
        if (!window) return std::nullopt;
        return wrap(window);
    }

    std::optional<AXRef> focusedElement(std::int32_t pid) override {
        AtspiAccessible* app = findApplication(pid);
        if (!app) return std::nullopt;
        AtspiAccessible* window = activeWindow(app);
        g_object_unref(app);
        if (!window) return std::nullopt;
        std::optional<AtspiAccessible*> asked = askForFocused(window);
        Search search{0, std::chrono::steady_clock::now() + kMaxSearchTime};
        AtspiAccessible* focused = asked ? *asked : findFocused(window, 0, search);
        g_object_unref(window);
        drain();
        if (!focused) return std::nullopt;
        return wrap(focused);
    }

    std::optional<QString> role(const AXRef& element) override {
        auto* obj = object(element);
        if (!obj) return std::nullopt;
        GError* error = nullptr;
        const AtspiRole r = atspi_accessible_get_role(obj, &error);
        if (failed(error) || r == ATSPI_ROLE_INVALID) return std::nullopt;
        return mapRole(obj, r);
    }

    std::optional<AXRef> parent(const AXRef& element) override {
        auto* obj = object(element);
        if (!obj) return std::nullopt;
        GError* error = nullptr;
        AtspiAccessible* p = atspi_accessible_get_parent(obj, &error);
        if (failed(error) || !p) return std::nullopt;
        return wrap(p);
    }

    std::vector<AXRef> children(const AXRef& element) override {
        std::vector<AXRef> result;
        auto* obj = object(element);
        if (!obj) return result;
        GError* error = nullptr;
        const int count = atspi_accessible_get_child_count(obj, &error);
        if (failed(error)) return result;
        for (int i = 0; i < count && i < 1000; ++i) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(obj, i, &error);
            if (failed(error)) break;
            if (child) result.push_back(wrap(child));
        }
        return result;
    }

    std::optional<QString> name(const AXRef& element) override {
        auto* obj = object(element);
        if (!obj) return std::nullopt;
        GError* error = nullptr;
        QString text = takeString(atspi_accessible_get_name(obj, &error));
        if (failed(error)) return std::nullopt;
        return text;
    }

    std::optional<QString> value(const AXRef& element) override {
        return withText(element, [](AtspiText* text) -> std::optional<QString> {
            GError* error = nullptr;
            QString content = takeString(atspi_text_get_text(text, 0, -1, &error));
            if (failed(error)) return std::nullopt;
            return content;
        });
    }

    std::optional<QString> selectedText(const AXRef& element) override {
        return withText(element, [](AtspiText* text) -> std::optional<QString> {
            GError* error = nullptr;
            const int n = atspi_text_get_n_selections(text, &error);
            if (failed(error)) return std::nullopt;
            if (n <= 0) return QString();
            AtspiRange* range = atspi_text_get_selection(text, 0, &error);
            if (failed(error) || !range) return std::nullopt;
            const int start = range->start_offset, end = range->end_offset;
            g_free(range);
            if (end <= start) return QString();
            QString selected = takeString(atspi_text_get_text(text, start, end, &error));
            if (failed(error)) return std::nullopt;
            return selected;
        });
    }

    std::optional<int> caretOffset(const AXRef& element) override {
        return withText(element, [](AtspiText* text) -> std::optional<int> {
            GError* error = nullptr;
            const int offset = atspi_text_get_caret_offset(text, &error);
            if (failed(error) || offset < 0) return std::nullopt;
            return offset;
        });
    }

    std::optional<QString> documentURL(const AXRef& webArea) override {
        auto* obj = object(webArea);
        if (!obj) return std::nullopt;
        AtspiDocument* doc = atspi_accessible_get_document_iface(obj);
        if (!doc) return std::nullopt;
        // Firefox names the address "DocURL", Chromium "URI".
        QString url;
        for (const char* name : {"DocURL", "URI"}) {
            GError* error = nullptr;
            QByteArray key(name);
            url = takeString(atspi_document_get_document_attribute_value(doc, key.data(), &error));
            if (failed(error)) url.clear();
            if (!url.isEmpty()) break;
        }
        g_object_unref(doc);
        if (url.isEmpty()) return std::nullopt;
        return url;
    }

    bool showing(const AXRef& element) override {
        auto* obj = object(element);
        if (!obj) return false;
        AtspiStateSet* states = atspi_accessible_get_state_set(obj);
        if (!states) return false;
        const bool shown = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
        g_object_unref(states);
        return shown;
    }

private:
    static bool failed(GError* error) {
        if (!error) return false;
        g_error_free(error);
        return true;
    }

    void initialise() {
        context_ = g_main_context_new();
        workerContext.store(context_);
        const int status = atspi_init();
        if (status != 0 && status != 1) {  // 1: already initialised
            qCWarning(lc()) << "The accessibility service is not reachable";
            return;
        }
        atspi_set_main_context(context_);
        // Between queries the thread reads what the accessibility bus and the applications send
        // (the bus would otherwise keep it for us, without bound, until the next query).
        GMainContext* context = context_;
        executor_.setIdleWait([context] { g_main_context_iteration(context, TRUE); },
                              [context] { g_main_context_wakeup(context); });
        atspi_set_timeout(kTimeoutMs, 2000);
        desktop_ = atspi_get_desktop(0);
        initialised_ = desktop_ != nullptr;
        drain();
    }

    // Signals that came in during a query, before the thread waits again.
    void drain() {
        if (!context_) return;
        for (int i = 0; i < 1000 && g_main_context_iteration(context_, FALSE); ++i) {
        }
    }

    AXRef wrap(AtspiAccessible* obj) {
        // Our reference: dropped on the worker thread, whoever lets go of the last copy.
        auto* owner = &executor_;
        std::shared_ptr<void> handle(obj, [owner](void* p) {
            if (owner->isCurrent()) {
                g_object_unref(p);
            } else {
                owner->post([p] { g_object_unref(p); });
            }
        });
        const AtspiObject* base = ATSPI_OBJECT(obj);
        const QString bus = base->app && base->app->bus_name ? QString::fromUtf8(base->app->bus_name) : QString();
        return AXRef(bus, QString::fromUtf8(base->path ? base->path : ""), std::move(handle));
    }

    static AtspiAccessible* object(const AXRef& ref) { return static_cast<AtspiAccessible*>(ref.handle()); }

    template <typename F>
    auto withText(const AXRef& element, F read) -> decltype(read(nullptr)) {
        auto* obj = object(element);
        if (!obj) return std::nullopt;
        AtspiText* text = atspi_accessible_get_text_iface(obj);
        if (!text) return std::nullopt;
        auto result = read(text);
        g_object_unref(text);
        return result;
    }

    AtspiAccessible* findApplication(std::int32_t pid) {
        if (!desktop_ || pid <= 0) return nullptr;
        drain();
        GError* error = nullptr;
        const int count = atspi_accessible_get_child_count(desktop_, &error);
        if (failed(error)) return nullptr;
        for (int i = 0; i < count; ++i) {
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop_, i, &error);
            if (failed(error)) {
                error = nullptr;
                continue;
            }
            if (!app) continue;
            const guint appPid = atspi_accessible_get_process_id(app, &error);
            if (!failed(error) && static_cast<std::int32_t>(appPid) == pid) return app;
            error = nullptr;
            g_object_unref(app);
        }
        return nullptr;
    }

    static bool hasState(AtspiAccessible* obj, AtspiStateType state) {
        AtspiStateSet* set = atspi_accessible_get_state_set(obj);
        if (!set) return false;
        const bool has = atspi_state_set_contains(set, state);
        g_object_unref(set);
        return has;
    }

    // The application's active top-level window; its only one when none says it is active.
    static AtspiAccessible* activeWindow(AtspiAccessible* app) {
        GError* error = nullptr;
        const int count = atspi_accessible_get_child_count(app, &error);
        if (failed(error)) return nullptr;
        AtspiAccessible* only = nullptr;
        int windows = 0;
        for (int i = 0; i < count; ++i) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(app, i, &error);
            if (failed(error)) {
                error = nullptr;
                continue;
            }
            if (!child) continue;
            if (hasState(child, ATSPI_STATE_ACTIVE)) {
                if (only) g_object_unref(only);
                return child;
            }
            ++windows;
            if (!only) {
                only = child;
            } else {
                g_object_unref(child);
            }
        }
        if (windows == 1) return only;
        if (only) g_object_unref(only);
        return nullptr;
    }

    // The application finds its focused element itself, in one query (a page of thousands of
    // elements would otherwise take thousands of round trips): the element, or null when none
    // has focus. Nothing where it cannot (Qt programs) or did not answer in time; then the
    // caller searches.
    static std::optional<AtspiAccessible*> askForFocused(AtspiAccessible* window) {
        AtspiCollection* collection = atspi_accessible_get_collection_iface(window);
        if (!collection) return std::nullopt;
        AtspiStateSet* set = atspi_state_set_new(nullptr);
        atspi_state_set_add(set, ATSPI_STATE_FOCUSED);
        AtspiMatchRule* rule = atspi_match_rule_new(set, ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_NONE,
                                                    nullptr, ATSPI_Collection_MATCH_NONE, nullptr,
                                                    ATSPI_Collection_MATCH_NONE, FALSE);
        g_object_unref(set);
        GError* error = nullptr;
        GArray* matches = atspi_collection_get_matches(collection, rule, ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, &error);
        g_object_unref(rule);
        g_object_unref(collection);
        if (failed(error) || !matches) return std::nullopt;
        AtspiAccessible* found = matches->len > 0 ? g_array_index(matches, AtspiAccessible*, 0) : nullptr;
        for (guint i = 1; i < matches->len; ++i) {
            if (auto* extra = g_array_index(matches, AtspiAccessible*, i)) g_object_unref(extra);
        }
        g_array_free(matches, TRUE);
        return found;
    }

    struct Search {
        int visited;
        std::chrono::steady_clock::time_point deadline;
        bool spent() const { return visited > kMaxSearchNodes || std::chrono::steady_clock::now() > deadline; }
    };

    static AtspiAccessible* findFocused(AtspiAccessible* node, int depth, Search& search) {
        ++search.visited;
        if (search.spent() || depth > kMaxSearchDepth) return nullptr;
        AtspiStateSet* set = atspi_accessible_get_state_set(node);
        bool focused = false, manages = false;
        if (set) {
            focused = atspi_state_set_contains(set, ATSPI_STATE_FOCUSED);
            manages = atspi_state_set_contains(set, ATSPI_STATE_MANAGES_DESCENDANTS);
            g_object_unref(set);
        }
        if (focused) return static_cast<AtspiAccessible*>(g_object_ref(node));
        if (manages) return nullptr;  // huge lists and tables: their items are not text fields
        GError* error = nullptr;
        const int count = atspi_accessible_get_child_count(node, &error);
        if (failed(error)) return nullptr;
        for (int i = 0; i < count && !search.spent(); ++i) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
            if (failed(error)) return nullptr;
            if (!child) continue;
            AtspiAccessible* found = findFocused(child, depth + 1, search);
            g_object_unref(child);
            if (found) return found;
        }
        return nullptr;
    }

    static QString mapRole(AtspiAccessible* obj, AtspiRole role) {
        switch (role) {
        case ATSPI_ROLE_ENTRY:
        case ATSPI_ROLE_PASSWORD_TEXT:
            return QString::fromLatin1(axroles::textField);
        case ATSPI_ROLE_TEXT:
        case ATSPI_ROLE_TERMINAL:
            return QString::fromLatin1(hasState(obj, ATSPI_STATE_MULTI_LINE) || role == ATSPI_ROLE_TERMINAL
                                           ? axroles::textArea
                                           : axroles::textField);
        case ATSPI_ROLE_DOCUMENT_TEXT:
        case ATSPI_ROLE_PARAGRAPH:
        case ATSPI_ROLE_SECTION:
            // Editable page content (contenteditable) is a text area; static text is not.
            if (hasState(obj, ATSPI_STATE_EDITABLE)) return QString::fromLatin1(axroles::textArea);
            break;
        case ATSPI_ROLE_COMBO_BOX:
            return QString::fromLatin1(axroles::comboBox);
        case ATSPI_ROLE_DOCUMENT_WEB:
            return QString::fromLatin1(axroles::webArea);
        case ATSPI_ROLE_SCROLL_PANE:
            return QString::fromLatin1(axroles::scrollArea);
        case ATSPI_ROLE_FRAME:
        case ATSPI_ROLE_WINDOW:
        case ATSPI_ROLE_DIALOG:
            return QString::fromLatin1(axroles::window);
        case ATSPI_ROLE_APPLICATION:
            return QString::fromLatin1(axroles::application);
        default:
            break;
        }
        gchar* name = atspi_role_get_name(role);
        return QStringLiteral("atspi:") + takeString(name);
    }

    SerialExecutor executor_;
    GMainContext* context_ = nullptr;
    AtspiAccessible* desktop_ = nullptr;
    bool initialised_ = false;
};

}  // namespace

Accessibility& desktopAccessibility() {
    // Kept until exit: element handles may be let go of during shutdown.
    static auto* instance = new AtspiAccessibility();
    return *instance;
}

}  // namespace murvo
