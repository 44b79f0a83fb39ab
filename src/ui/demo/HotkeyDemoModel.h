#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>

namespace murvo {

class Pasteboard;

// The hotkey demonstration's decisions: the key cap's look for the step's phase, the hint
// under it, which panel shows, and the copy button (the one state the stage keeps: whether it
// was used). Colours are palette keys ("onboardingGreen", "accentBlue", "clear").
class HotkeyDemoModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    // "needsPermission", "waiting", "detected" or "recordingShortcut"; anything else reads as
    // "needsPermission".
    Q_PROPERTY(QString phase READ phaseName WRITE setPhaseName NOTIFY changed)
    Q_PROPERTY(QString shortcutName READ shortcutName WRITE setShortcutName NOTIFY changed)
    Q_PROPERTY(QString resultText READ resultText WRITE setResultText NOTIFY changed)
    Q_PROPERTY(bool isPreview READ isPreview WRITE setPreview NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)

    Q_PROPERTY(QString keyText READ keyText NOTIFY changed)
    Q_PROPERTY(QString keyTextColor READ keyTextColor NOTIFY changed)
    Q_PROPERTY(QString keyFace READ keyFace NOTIFY changed)
    Q_PROPERTY(double haloOpacity READ haloOpacity NOTIFY changed)
    Q_PROPERTY(QString borderColor READ borderColor NOTIFY changed)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY changed)
    Q_PROPERTY(bool borderDashed READ borderDashed NOTIFY changed)
    Q_PROPERTY(bool keyShadow READ keyShadow NOTIFY changed)
    Q_PROPERTY(double keyPress READ keyPress NOTIFY changed)
    Q_PROPERTY(double keyOpacity READ keyOpacity NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(bool hintStrong READ hintStrong NOTIFY changed)
    Q_PROPERTY(QString hintColor READ hintColor NOTIFY changed)
    Q_PROPERTY(bool showsSettings READ showsSettings NOTIFY changed)
    Q_PROPERTY(bool capsuleShown READ capsuleShown NOTIFY changed)
    Q_PROPERTY(bool showsResult READ showsResult NOTIFY changed)

public:
    enum class Phase { NeedsPermission, Waiting, Detected, RecordingShortcut };

    explicit HotkeyDemoModel(QObject* parent = nullptr);
    // For code and tests; without a pasteboard the copy button only changes its label.
    explicit HotkeyDemoModel(Pasteboard* pasteboard, QObject* parent = nullptr);

    Phase phase() const { return phase_; }
    void setPhase(Phase phase);
    QString phaseName() const;
    void setPhaseName(const QString& name);
    QString shortcutName() const { return shortcutName_; }
    void setShortcutName(const QString& name);
    QString resultText() const { return resultText_; }
    void setResultText(const QString& text);
    bool isPreview() const { return preview_; }
    void setPreview(bool preview);
    bool copied() const { return copied_; }

    QString keyText() const;
    QString keyTextColor() const;
    QString keyFace() const;
    double haloOpacity() const { return phase_ == Phase::Waiting ? 1.0 : 0.0; }
    QString borderColor() const;
    double borderWidth() const;
    bool borderDashed() const { return phase_ == Phase::RecordingShortcut; }
    bool keyShadow() const { return phase_ == Phase::NeedsPermission || phase_ == Phase::Waiting; }
    double keyPress() const { return phase_ == Phase::Detected ? 3.0 : 0.0; }
    double keyOpacity() const { return phase_ == Phase::NeedsPermission ? 0.4 : 1.0; }
    // An interface literal, or a single space that keeps the line's height.
    QString hintText() const;
    bool hintStrong() const { return phase_ == Phase::Detected; }
    QString hintColor() const;
    bool showsSettings() const { return phase_ == Phase::NeedsPermission; }
    // The listening capsule shows only once the key arrived; before, it only keeps its space.
    bool capsuleShown() const { return phase_ == Phase::Detected; }
    // The practice text with its copy button.
    bool showsResult() const { return phase_ == Phase::Detected && !resultText_.isEmpty(); }

    // The copy button: the practice text replaces the clipboard (not in a preview); the label
    // turns to "已複製" for as long as the stage stays.
    Q_INVOKABLE void copy();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    Pasteboard* pasteboard_ = nullptr;
    Phase phase_ = Phase::NeedsPermission;
    QString shortcutName_;
    QString resultText_;
    bool preview_ = false;
    bool copied_ = false;
};

}  // namespace murvo
