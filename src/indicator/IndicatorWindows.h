#pragma once

#include "indicator/QuickFloatingWindow.h"
#include "indicator/RecordingIndicatorPanel.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>

class QMenu;

namespace murvo {

class ReduceMotionSetting;
class SecureInputAlertPanel;

// Texts and settings the QML views read: `ui.text("取消")` looks a fixed text up in the interface
// language; `ui.reduceMotion` stills the buttons' growth and the processing shimmer.
class IndicatorUi : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(QColor accent READ accent CONSTANT)

public:
    using QObject::QObject;
    Q_INVOKABLE QString text(const QString& sourceText) const;
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);
    // The interface's accent colour (7, 153, 255).
    static QColor accent() { return QColor(7, 153, 255); }

signals:
    void reduceMotionChanged();

private:
    bool reduceMotion_ = false;
};

// The mode menu as a QMenu popped up above the capsule.
class ModeMenuPopup final : public ModeMenuPresenter {
public:
    ModeMenuPopup();
    ~ModeMenuPopup() override;
    void popUp(const std::vector<ModeMenuItem>& items, QPoint globalPos,
               std::function<void(const ModeMenuItem&)> picked) override;
    bool isOpen() const override;
    void close() override;
    QMenu* menu() const { return menu_.get(); }

private:
    std::unique_ptr<QMenu> menu_;
};

// Makes the floating panels' windows from their QML, all in one engine. The program makes one
// and hands its factories to the panels:
//   IndicatorWindows windows(&desktopWindowSystem());
//   RecordingIndicatorPanel::Services s{...};
//   s.makeWindow = windows.capsuleFactory(); s.makePromptWindow = windows.promptFactory();
//   s.modeMenu = &windows.modeMenu();
class IndicatorWindows : public QObject {
    Q_OBJECT

public:
    explicit IndicatorWindows(WindowSystem* windows = nullptr, QObject* parent = nullptr);
    ~IndicatorWindows() override;

    QQmlEngine& engine() { return *engine_; }
    IndicatorUi& ui() { return *ui_; }

    // Feeds the views' reduce-motion switch from the desktop's setting, now and on every change,
    // for as long as both live. A later call replaces the earlier setting.
    void followReduceMotion(ReduceMotionSetting& setting);

    // Lets another engine draw the indicator's symbols (the secure-input banner in the program's
    // own windows uses them).
    static void addSymbolProvider(QQmlEngine& engine);
    ModeMenuPopup& modeMenu() { return modeMenu_; }

    std::unique_ptr<QuickFloatingWindow> makeCapsuleWindow(RecordingIndicatorPanel& panel);
    std::unique_ptr<QuickFloatingWindow> makePromptWindow(PromptPanel& panel);
    std::unique_ptr<QuickFloatingWindow> makeAlertWindow(SecureInputAlertPanel& panel);

    std::function<std::unique_ptr<FloatingWindow>(RecordingIndicatorPanel&)> capsuleFactory();
    PromptPanel::WindowFactory promptFactory();
    std::function<std::unique_ptr<FloatingWindow>(SecureInputAlertPanel&)> alertFactory();

private:
    std::unique_ptr<QuickFloatingWindow> load(const char* file, const QVariantMap& properties);

    std::unique_ptr<QQmlEngine> engine_;
    IndicatorUi* ui_ = nullptr;
    ModeMenuPopup modeMenu_;
    WindowSystem* windows_ = nullptr;
    QMetaObject::Connection reduceMotionConnection_;
};

}  // namespace murvo
