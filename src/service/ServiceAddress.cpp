/*
 * Picks the base address for requests to the service and joins paths to it. A candidate from the
 * environment or the bundle information must pass one check of scheme and host; the built-in
 * address is loopback by construction and skips it. The choice is made anew on each call, while
 * the callback scheme and the set of refusals already logged are kept for the life of the process.
 */
#include "service/ServiceAddress.h"

#include "platform/BundleInfo.h"
#include "platform/Log.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <mutex>
#include <set>

#ifndef MURVO_LOCAL_SERVICE_PORT
#define MURVO_LOCAL_SERVICE_PORT 47820
#endif

namespace murvo {

namespace {

// Judges the text alone, without a name lookup. Requiring exactly four parts keeps out names that
// merely begin like a loopback address: "127.0.0.1.test" splits into five.
bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1")) return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.first() != QLatin1String("127")) return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 255) return false;
    }
    return true;
}

// Each refused address is reported once, not on every request.
void reportRefused(const QString& address, const char* source) {
    static std::mutex mutex;
    static std::set<QString> reported;
    std::lock_guard lock(mutex);
    // The address alone is the key, so text refused from both sources is logged for the first one
    // only.
    if (!reported.insert(address).second) return;
    qCWarning(logCategory("ServiceAddress")).noquote()
        << QStringLiteral("Refusing service address \"%1\" from %2: it must be https, or http on a loopback address")
               .arg(address, QLatin1String(source));
}

}  // namespace

bool isAllowedServiceAddress(const QUrl& url) {
    // Tested before the scheme, since the https branch below looks at nothing else.
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

ChosenServiceAddress chooseServiceAddress() {
    const QString fromEnvironment = qEnvironmentVariable("MURVO_API_BASE_URL");
    if (!fromEnvironment.isEmpty()) {
        // Strict parsing leaves malformed text invalid instead of repairing it, so it ends up
        // refused.
        const QUrl url(fromEnvironment, QUrl::StrictMode);
        if (isAllowedServiceAddress(url)) return {url, ServiceAddressSource::environment};
        reportRefused(fromEnvironment, "MURVO_API_BASE_URL");
    }
    const QJsonValue configured = bundleInfo().value(QStringLiteral("MurvoAPIBaseURL"));
    if (configured.isString()) {
        const QUrl url(configured.toString(), QUrl::StrictMode);
        if (isAllowedServiceAddress(url)) return {url, ServiceAddressSource::bundleInfo};
        reportRefused(configured.toString(), "Info.json");
    }
    return {builtInServiceAddress(), ServiceAddressSource::builtIn};
}

QUrl apiBaseURL() { return chooseServiceAddress().url; }

QUrl builtInServiceAddress() {
    int port = MURVO_LOCAL_SERVICE_PORT;
    bool ok = false;
    const int moved = qEnvironmentVariableIntValue("MURVO_LOCAL_SERVICE_PORT", &ok);
    // A value of 0, 70000 or "abc" leaves the build's port in force.
    if (ok && moved > 0 && moved <= 65535) port = moved;
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

quint16 localServicePort(const QUrl& address) {
    // Narrower than isLoopbackHost(): "localhost" and "::1" give 0 here.
    if (address.scheme() != QLatin1String("http") || address.host() != QLatin1String("127.0.0.1")) return 0;
    // QUrl gives -1 when the address names no port, so http without a port yields 0, not 80.
    const int port = address.port();
    return port > 0 && port <= 65535 ? static_cast<quint16>(port) : 0;
}

QUrl serviceURL(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString prefix = url.path();
    // One slash joins the two: base path "/base" and "/api/v1/me" give "/base/api/v1/me", and an
    // empty base path gives "/api/v1/me".
    if (!prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
    QString tail = path;
    while (tail.startsWith(QLatin1Char('/'))) tail.remove(0, 1);
    url.setPath(prefix + tail);
    return url;
}

QUrl serviceURL(const QString& path) { return serviceURL(apiBaseURL(), path); }

QString authCallbackScheme() {
    static const QString scheme = [] {
        const QJsonValue types = bundleInfo().value(QStringLiteral("CFBundleURLTypes"));
        if (types.isArray() && !types.toArray().isEmpty() && types.toArray().first().isObject()) {
            const QJsonValue schemes = types.toArray().first().toObject().value(QStringLiteral("CFBundleURLSchemes"));
            if (schemes.isArray() && !schemes.toArray().isEmpty() && schemes.toArray().first().isString()) {
                return schemes.toArray().first().toString();
            }
        }
        return QStringLiteral("murvo");
    }();
    return scheme;
}

}  // namespace murvo
