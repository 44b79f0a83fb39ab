#include "input/BrowserURLDetector.h"

#include "platform/Log.h"

#include <QRegularExpression>

namespace murvo::BrowserURLDetector {

namespace {
MURVO_LOG_CATEGORY(lc, "BrowserURLDetector")
constexpr int kMaxDepth = 6;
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
    const auto window = ax.focusedWindow(pid);
    if (!window) return std::nullopt;
    auto url = findAddressField(ax, *window, 0);
    if (url) qCDebug(lc()) << "URL via AX:" << redacted(*url);
    return url;
}

std::optional<QString> findAddressField(Accessibility& ax, const AXRef& element, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    const auto role = ax.role(element);
    if (role) {
        if (*role == QLatin1String(axroles::comboBox) || *role == QLatin1String(axroles::textField)) {
            if (const auto value = ax.value(element); value && looksLikeURL(*value)) return normalizeURL(*value);
        }
        if (*role == QLatin1String(axroles::webArea)) return std::nullopt;
        if (*role == QLatin1String(axroles::scrollArea) && depth > 2) return std::nullopt;
    }
    for (const AXRef& child : ax.children(element)) {
        if (auto found = findAddressField(ax, child, depth + 1)) return found;
    }
    return std::nullopt;
}

bool looksLikeURL(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 4) return false;
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://"))) return true;
    static const QRegularExpression host(QStringLiteral("^[a-zA-Z0-9]([a-zA-Z0-9-]*\\.)+[a-zA-Z]{2,}"));
    return host.match(trimmed).hasMatch();
}

QString normalizeURL(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://"))) return trimmed;
    return QStringLiteral("https://") + trimmed;
}

}  // namespace murvo::BrowserURLDetector
