#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace murvo {

// What the program sets before the reporter starts.
struct CrashReporterOptions {
    // Where reports are sent; empty means reports are only written locally.
    QString dataSourceName;
    bool autoSessionTracking = false;
    bool appHangTracking = false;
    bool captureFailedHTTPRequests = false;
    double tracesSampleRate = 0.0;
    std::optional<QString> releaseName;
};

struct CrashReportUser {
    QString email;
    QString name;
    friend bool operator==(const CrashReportUser&, const CrashReportUser&) = default;
};

enum class BreadcrumbLevel { Debug, Info, Warning, Error };

struct CrashBreadcrumb {
    QDateTime time;
    BreadcrumbLevel level = BreadcrumbLevel::Info;
    QString category;
    QString message;
};

// The scope of one captured error: contexts and tags that travel with that capture only.
struct CrashScope {
    QMap<QString, QVariantMap> contexts;
    QMap<QString, QString> tags;
};

// Puts the audio stream's diagnostics on one capture's scope as the context "audio";
// nothing without them.
inline void setAudioContext(CrashScope& scope, const std::optional<QVariantMap>& context) {
    if (context) scope.contexts.insert(QStringLiteral("audio"), *context);
}

// The crash and error reporter: breadcrumbs, the signed-in user and named contexts kept in
// memory, crashes written out as report files, selected errors captured on purpose.
// Everything here may be called from any thread.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;

    // Starts the reporter once; `configure` fills the options first. Later calls do nothing.
    virtual void start(const std::function<void(CrashReporterOptions&)>& configure) = 0;
    virtual bool isStarted() const = 0;
    virtual CrashReporterOptions options() const = 0;

    virtual void addBreadcrumb(BreadcrumbLevel level, const QString& category, const QString& message) = 0;
    // None clears the user (sign-out).
    virtual void setUser(const std::optional<CrashReportUser>& user) = 0;
    virtual void setContext(const QString& name, const QVariantMap& values) = 0;
    virtual void setTag(const QString& key, const QString& value) = 0;

    virtual void captureMessage(const QString& message, const std::function<void(CrashScope&)>& configure = {}) = 0;
    virtual void captureError(const QString& error, const std::function<void(CrashScope&)>& configure = {}) = 0;
};

// The program's reporter (a local one unless a test installed another).
CrashReporter& crashReporter();
void setCrashReporterForTesting(CrashReporter* reporter);

}  // namespace murvo
