#pragma once

#include <QString>
#include <QUrl>

namespace murvo {

// Where the service's address came from.
enum class ServiceAddressSource { environment, bundleInfo, builtIn };

struct ChosenServiceAddress {
    QUrl url;
    ServiceAddressSource source = ServiceAddressSource::builtIn;
};

// The service's base address, evaluated afresh on every call: the environment variable
// MURVO_API_BASE_URL (development and tests), else "MurvoAPIBaseURL" of the bundle
// information when it is a text, else the built-in default. An address is only taken when
// it is https, or http on a loopback host; any other is refused with a warning naming it,
// and the next source is used.
ChosenServiceAddress chooseServiceAddress();
QUrl apiBaseURL();

// The build's built-in default: the local stand-in service's fixed loopback address,
// http://127.0.0.1:<port> (the port a build setting). MURVO_LOCAL_SERVICE_PORT moves it to
// another port, so tests running side by side do not share one service.
QUrl builtInServiceAddress();
// The port of a loopback http address the program may start the local service on; 0 for
// any other address.
quint16 localServicePort(const QUrl& address);

// The base address with `path` ("api/v1/me") appended as path components; a path the base
// address carries stays in front.
QUrl serviceURL(const QString& path);
QUrl serviceURL(const QUrl& base, const QString& path);

// The URL scheme of the sign-in callback: the first scheme of the first entry of
// "CFBundleURLTypes" in the bundle information, else "murvo". Computed once.
QString authCallbackScheme();

// Whether `url` may carry the program's requests: https, or http to a loopback host.
bool isAllowedServiceAddress(const QUrl& url);

}  // namespace murvo
