#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace murvo {

class Clock;
class DesktopPanels;
class PermissionManager;
class Timer;

// The main window's permission strip: which permissions are missing, re-read every 2 s
// while the window content is on screen. The flags start true, so nothing shows before the
// first refresh. Main thread.
class PermissionBannerState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool micGranted READ micGranted NOTIFY micGrantedChanged)
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted NOTIFY accessibilityGrantedChanged)
    Q_PROPERTY(bool screenRecordingGranted READ screenRecordingGranted NOTIFY screenRecordingGrantedChanged)
public:
    static constexpr std::chrono::seconds kPollInterval{2};

    struct Row {
        QString name;
        QString reason;
        QString text() const { return name + QStringLiteral(" — ") + reason; }
        friend bool operator==(const Row&, const Row&) = default;
    };

    // panels: the desktop's sound settings, where a missing microphone is looked into; none:
    // the button only asks again.
    PermissionBannerState(PermissionManager& permissions, Clock& clock, DesktopPanels* panels = nullptr,
                          QObject* parent = nullptr);
    ~PermissionBannerState() override;

    bool micGranted() const { return micGranted_; }
    bool accessibilityGranted() const { return accessibilityGranted_; }
    bool screenRecordingGranted() const { return screenRecordingGranted_; }
    bool isPolling() const;

    // Re-reads all three; each flag signals only when it changes.
    void refresh();
    // The window content came on screen: refresh now, then every 2 s (a new timer).
    void startPolling();
    // It left the screen: the timer stops.
    void stopPolling();
    // One tick: a refresh on a later turn, unless the state is gone by then.
    void schedulePollRefresh();

    // Whether the banner shows, and its rows, in order (names and reasons localized).
    bool isBannerVisible(bool screenContextEnabled) const;
    std::vector<Row> rows(bool screenContextEnabled) const;
    // "部分功能需要設定" and "前往設定", localized.
    static QString title();
    static QString buttonTitle();

    // The button: asks for each missing permission, going by the flags as they are. No desktop
    // asks the user for a microphone: without one, the sound settings open, where it is plugged
    // in, chosen or unmuted.
    void requestMissingPermissions(bool screenContextEnabled);

signals:
    void micGrantedChanged();
    void accessibilityGrantedChanged();
    void screenRecordingGrantedChanged();

private:
    PermissionManager& permissions_;
    Clock& clock_;
    DesktopPanels* panels_;
    bool micGranted_ = true;
    bool accessibilityGranted_ = true;
    // Whether what is missing of Accessibility is only the accessibility bus (the hotkey and
    // pasting work), which decides the row's reason.
    bool onlyFieldReadingMissing_ = false;
    bool screenRecordingGranted_ = true;
    std::unique_ptr<Timer> timer_;
};

}  // namespace murvo
