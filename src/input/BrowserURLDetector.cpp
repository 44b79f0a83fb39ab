#include "input/BrowserURLDetector.h"

#include "input/FocusProbe.h"
#include "platform/Log.h"

#include <QRegularExpression>

namespace murvo::BrowserURLDetector {

namespace {
MURVO_LOG_CATEGORY(lc, "BrowserURLDetector")

// Elements visited by one walk: a page of thousands of elements must not stall the thread.
struct Walk {
    int left = kMaxNodes;
    bool spend() { return left-- > 0; }
};

std::optional<QString> documentIn(Accessibility& ax, const AXRef& element, int depth, Walk& walk) {
    if (depth > kMaxDepth || !walk.spend()) return std::nullopt;
    const auto role = ax.role(element);
    if (role && *role == QLatin1String(axroles::webArea)) {
        // A background tab's page: in the tree, but not what the user sees.
        if (!ax.showing(element)) return std::nullopt;
        const auto url = ax.documentURL(element);
        if (url && looksLikeURL(*url)) return normalizeURL(*url);
        return std::nullopt;
    }
    for (const AXRef& child : ax.children(element)) {
        if (auto found = documentIn(ax, child, depth + 1, walk)) return found;
    }
    return std::nullopt;
}

std::optional<QString> addressFieldIn(Accessibility& ax, const AXRef& element, int depth, Walk& walk) {
    if (depth > kMaxDepth || !walk.spend()) return std::nullopt;
    const auto role = ax.role(element);
    if (role) {
        if (*role == QLatin1String(axroles::comboBox) || *role == QLatin1String(axroles::textField)) {
            if (const auto value = ax.value(element); value && looksLikeURL(*value)) return normalizeURL(*value);
        }
        if (*role == QLatin1String(axroles::webArea)) return std::nullopt;
        if (*role == QLatin1String(axroles::scrollArea) && depth > 2) return std::nullopt;
    }
    for (const AXRef& child : ax.children(element)) {
        if (auto found = addressFieldIn(ax, child, depth + 1, walk)) return found;
    }
    return std::nullopt;
}

// The page holding the focused element, when the focus is in a page: the outermost web
// document among its ancestors (a field inside a frame belongs to the page, not to the frame's
// own address), with its address when that is a web address. A few parent steps instead of a
// walk through the browser's whole window, which a busy browser answers slowly, element by
// element.
struct FocusedPage {
    bool found = false;
    std::optional<QString> url;
};

FocusedPage focusedPage(Accessibility& ax, std::int32_t pid) {
    const auto focused = ax.focusedElement(pid);
    if (!focused) return {};
    std::optional<AXRef> page;
    std::optional<AXRef> current = FocusProbe::findWebArea(ax, *focused);
    for (int steps = 0; current && steps < FocusProbe::kMaxWebAreaWalk; ++steps) {
        if (ax.role(*current) == QLatin1String(axroles::webArea)) page = current;
        current = ax.parent(*current);
    }
    if (!page) return {};
    const auto url = ax.documentURL(*page);
    // A page without an address the tree gives: the window is searched instead.
    if (!url) return {};
    return {true, looksLikeURL(*url) ? std::optional<QString>(normalizeURL(*url)) : std::nullopt};
}

}  // namespace

const QSet<QString>& firefoxBundleIDs() {
    static const QSet<QString> ids = {"firefox",           "firefox-esr",         "org.mozilla.firefox",
                                      "firefox-developer-edition", "org.mozilla.firefoxdeveloperedition",
                                      "firefox-nightly",   "org.mozilla.nightly", "librewolf",
                                      "io.gitlab.librewolf-community"};
    return ids;
}

const QSet<QString>& chromiumBundleIDs() {
    static const QSet<QString> ids = {"chromium",       "chromium-browser",   "org.chromium.Chromium",
                                      "google-chrome",  "google-chrome-beta", "google-chrome-unstable",
                                      "com.google.Chrome", "microsoft-edge",  "microsoft-edge-beta",
                                      "microsoft-edge-dev", "brave-browser",  "com.brave.Browser",
                                      "vivaldi-stable", "opera",              "com.opera.Opera"};
    return ids;
}

std::optional<QString> browserURL(Accessibility& ax, const QString& bundleID, std::int32_t pid) {
    if (!firefoxBundleIDs().contains(bundleID) && !chromiumBundleIDs().contains(bundleID)) return std::nullopt;
    return urlViaAccessibility(ax, pid);
}

std::optional<QString> urlViaAccessibility(Accessibility& ax, std::int32_t pid) {
    if (!ax.available()) return std::nullopt;
    // The user types in a page that is no web site (a file, the browser's own pages): no site,
    // whatever other tabs hold.
    const FocusedPage page = focusedPage(ax, pid);
    std::optional<QString> url = page.url;
    if (!page.found) {
        const auto window = ax.focusedWindow(pid);
        if (!window) return std::nullopt;
        url = findDocumentURL(ax, *window, 0);
        if (!url) url = findAddressField(ax, *window, 0);
    }
    if (url) qCDebug(lc()) << "URL via AX:" << redacted(*url);
    return url;
}

std::optional<QString> findDocumentURL(Accessibility& ax, const AXRef& element, int depth) {
    Walk walk;
    return documentIn(ax, element, depth, walk);
}

std::optional<QString> findAddressField(Accessibility& ax, const AXRef& element, int depth) {
    Walk walk;
    return addressFieldIn(ax, element, depth, walk);
}

bool looksLikeURL(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 4) return false;
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://"))) return true;
    static const QRegularExpression host(QStringLiteral("^[a-zA-Z0-9]([a-zA-Z0-9-]*\\.)+[a-zA-Z]{2,}"));
    // A page served on this machine or an address by number, with its port.
    static const QRegularExpression local(
        QStringLiteral("^(localhost|\\d{1,3}(\\.\\d{1,3}){3}|\\[[0-9a-fA-F:]+\\])(:\\d{1,5})?(/\\S*)?$"));
    return host.match(trimmed).hasMatch() || local.match(trimmed).hasMatch();
}

QString normalizeURL(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://"))) return trimmed;
    // Browsers leave out the scheme of plain http pages on this machine.
    static const QRegularExpression local(QStringLiteral("^(localhost|\\d{1,3}(\\.\\d{1,3}){3}|\\[)"));
    if (local.match(trimmed).hasMatch()) return QStringLiteral("http://") + trimmed;
    return QStringLiteral("https://") + trimmed;
}

}  // namespace murvo::BrowserURLDetector
