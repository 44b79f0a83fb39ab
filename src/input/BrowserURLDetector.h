#pragma once

#include "platform/Accessibility.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

namespace murvo {

// Finds the page address in a browser's front window, for modes bound to web sites. It reads
// the address field through the accessibility service only: nothing read from another
// application ever becomes part of a command or a script. Blocking; runs on the accessibility
// executor.
namespace BrowserURLDetector {

// Browsers whose address field is read (application identifiers as ActiveApp gives them).
const QSet<QString>& firefoxBundleIDs();
const QSet<QString>& chromiumBundleIDs();

// The address of the page in the browser's focused window; nothing for other applications.
std::optional<QString> browserURL(Accessibility& ax, const QString& bundleID, std::int32_t pid);

// The shown page's own address (the web document's DocURL or URI) where the tree offers one:
// first the page holding the focused element, found through its few ancestors (nothing when
// that page has no web address); else the first shown document of the window, else the
// address field's text.
std::optional<QString> urlViaAccessibility(Accessibility& ax, std::int32_t pid);
// Depth first below `element`: the first shown web document's address (background tabs are
// passed over). Page content is not entered.
std::optional<QString> findDocumentURL(Accessibility& ax, const AXRef& element, int depth);
// Depth first below `element`, at most kMaxDepth levels, never inside page content.
std::optional<QString> findAddressField(Accessibility& ax, const AXRef& element, int depth);
// Browsers nest their address field and page some twenty levels below the window (Chromium's
// views and Firefox's XUL boxes); a walk also stops after kMaxNodes elements.
inline constexpr int kMaxDepth = 30;
inline constexpr int kMaxNodes = 3000;
bool looksLikeURL(const QString& text);
QString normalizeURL(const QString& text);

}  // namespace BrowserURLDetector

}  // namespace murvo
