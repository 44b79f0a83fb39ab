#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace murvo {

// The fields of a dictation mode that the pipeline reads.
struct ModeSnapshot {
    QString id;
    QString name;
    QString customInstructions;
    std::optional<QString> languageCode;
    std::optional<QString> outputLanguage;
    // The symbol the mode menu shows beside it; none for the generic one.
    std::optional<QString> iconName;

    friend bool operator==(const ModeSnapshot&, const ModeSnapshot&) = default;
};

// A stored mode with what decides whether, and where, it is offered for picking by hand.
struct ListedMode {
    ModeSnapshot mode;
    bool isEnabled = true;
    qint64 sortOrder = 0;
};

// How a mode was chosen for a dictation.
struct ModeMatchReason {
    enum class Kind { urlAndAppBinding, urlBinding, appBinding, defaultMode };
    Kind kind = Kind::defaultMode;
    QString url;  // urlAndAppBinding, urlBinding
    QString app;  // urlAndAppBinding, appBinding

    // The case name, with its values in parentheses: urlAndAppBinding(url: "a", app: "b").
    QString describe() const {
        auto quoted = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
        switch (kind) {
        case Kind::urlAndAppBinding:
            return QStringLiteral("urlAndAppBinding(url: %1, app: %2)").arg(quoted(url), quoted(app));
        case Kind::urlBinding:
            return QStringLiteral("urlBinding(%1)").arg(quoted(url));
        case Kind::appBinding:
            return QStringLiteral("appBinding(%1)").arg(quoted(app));
        case Kind::defaultMode:
            break;
        }
        return QStringLiteral("defaultMode");
    }

    friend bool operator==(const ModeMatchReason&, const ModeMatchReason&) = default;
};

struct ResolvedMode {
    ModeSnapshot mode;
    ModeMatchReason matchReason;

    friend bool operator==(const ResolvedMode&, const ResolvedMode&) = default;
};

// Mode resolution against the model store's main context.
class ModeSource {
public:
    virtual ~ModeSource() = default;
    // The first enabled mode bound to the page's host or the application, else the enabled
    // default mode, else nothing.
    virtual std::optional<ResolvedMode> resolve(const QString& bundleID, const std::optional<QString>& browserURL) = 0;
    // Every stored mode, enabled or not, in no particular order; empty when the store cannot
    // be read.
    virtual std::vector<ListedMode> allModes() { return {}; }
};

}  // namespace murvo
