#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace murvo {

class UpdateManager;
struct UpdateCheckState;

// The one-line card at the top of the main window while an update downloads, waits for a
// restart or restarts.
class UpdateBannerModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool hasRestartButton READ hasRestartButton NOTIFY changed)
    Q_PROPERTY(QString restartLabel READ restartLabel CONSTANT)
public:
    struct Phase {
        enum class Kind { Downloading, Ready, Relaunching };
        Kind kind = Kind::Downloading;
        std::optional<QString> version;
        friend bool operator==(const Phase&, const Phase&) = default;
    };

    explicit UpdateBannerModel(UpdateManager& manager, QObject* parent = nullptr);

    // None while nothing downloads, waits or restarts.
    static std::optional<Phase> phaseFor(const UpdateCheckState& state);
    std::optional<Phase> phase() const;

    bool visible() const { return phase().has_value(); }
    QString title() const;
    QString subtitle() const;
    bool busy() const;
    bool hasRestartButton() const;
    QString restartLabel() const;

    Q_INVOKABLE void restart();

signals:
    void changed();

private:
    UpdateManager& manager_;
};

}  // namespace murvo
