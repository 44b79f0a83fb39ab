#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

namespace murvo {

// A trail entry for the crash reporter (info level).
struct Breadcrumb {
    QString category;  // "audio.device", "audio.auhal", ...
    QString message;
    QVariantMap data;
};

// Hands the breadcrumb to the installed sink; dropped while none is installed. Any thread.
void leaveBreadcrumb(const QString& category, const QString& message, const QVariantMap& data = {});

// The crash reporter installs its sink here (an empty one removes it). The sink runs on
// the thread that left the breadcrumb.
void setBreadcrumbSink(std::function<void(const Breadcrumb&)> sink);

}  // namespace murvo
