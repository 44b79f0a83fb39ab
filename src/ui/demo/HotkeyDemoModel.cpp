/*
 * Derives what the stage shows from the phase, the shortcut name and the result text. Each setter
 * ignores a value equal to the current one and otherwise emits the shared `changed` signal, which
 * makes QML read all the bound properties again, so the derived getters compute their answer on
 * each call and store nothing. A model created in QML gets its pasteboard in componentComplete,
 * while the second constructor takes it directly.
 */
#include "ui/demo/HotkeyDemoModel.h"

#include "platform/Pasteboard.h"
#include "ui/demo/DemoEnvironment.h"

namespace murvo {

namespace {
// Indexed by the numeric value of Phase in phaseName and searched in setPhaseName, so the order
// must follow the enum, and the loop bound there must follow the number of names.
constexpr const char* phaseNames[] = {"needsPermission", "waiting", "detected", "recordingShortcut"};
}  // namespace

HotkeyDemoModel::HotkeyDemoModel(QObject* parent) : QObject(parent) {}
HotkeyDemoModel::HotkeyDemoModel(Pasteboard* pasteboard, QObject* parent) : QObject(parent), pasteboard_(pasteboard) {}

void HotkeyDemoModel::componentComplete() { pasteboard_ = DemoEnvironment::ofObject(this).pasteboard; }

void HotkeyDemoModel::setPhase(Phase phase) {
    if (phase == phase_) return;
    phase_ = phase;
    emit changed();
}

QString HotkeyDemoModel::phaseName() const { return QString::fromLatin1(phaseNames[static_cast<int>(phase_)]); }

void HotkeyDemoModel::setPhaseName(const QString& name) {
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(phaseNames[i])) return setPhase(static_cast<Phase>(i));
    // An unknown name, an empty one included, goes back to the first phase instead of keeping the
    // current one.
    setPhase(Phase::NeedsPermission);
}

void HotkeyDemoModel::setShortcutName(const QString& name) {
    if (name == shortcutName_) return;
    shortcutName_ = name;
    emit changed();
}

void HotkeyDemoModel::setResultText(const QString& text) {
    if (text == resultText_) return;
    resultText_ = text;
    emit changed();
}

void HotkeyDemoModel::setPreview(bool preview) {
    if (preview == preview_) return;
    preview_ = preview;
    emit changed();
}

QString HotkeyDemoModel::keyText() const {
    return phase_ == Phase::RecordingShortcut ? QStringLiteral("？") : shortcutName_;
}

QString HotkeyDemoModel::keyTextColor() const {
    switch (phase_) {
    case Phase::Detected: return QStringLiteral("onboardingGreen");
    case Phase::RecordingShortcut: return QStringLiteral("onboardingGrayInk");
    default: return QStringLiteral("onboardingInk");
    }
}

QString HotkeyDemoModel::keyFace() const {
    switch (phase_) {
    case Phase::RecordingShortcut: return QStringLiteral("clear");
    case Phase::Detected: return QStringLiteral("onboardingGreenWash");
    default: return QStringLiteral("onboardingNeutralFill");
    }
}

// The switch names each phase and has no default, so a compiler that warns about unhandled
// enumerators points here when a phase is added.
QString HotkeyDemoModel::borderColor() const {
    switch (phase_) {
    case Phase::NeedsPermission: return QStringLiteral("onboardingHairline");
    case Phase::Waiting: return QStringLiteral("accentBlue");
    case Phase::Detected: return QStringLiteral("onboardingGreen");
    case Phase::RecordingShortcut: break;
    }
    return QStringLiteral("onboardingGrayInk");
}

double HotkeyDemoModel::borderWidth() const {
    return phase_ == Phase::Waiting || phase_ == Phase::RecordingShortcut ? 1.5 : 1.0;
}

QString HotkeyDemoModel::hintText() const {
    switch (phase_) {
    case Phase::NeedsPermission: return QStringLiteral("開啟權限後，在這裡試按。");
    case Phase::Waiting: return QStringLiteral(" ");
    case Phase::Detected: return QStringLiteral("已收到按鍵");
    case Phase::RecordingShortcut: break;
    }
    return QStringLiteral("按下新的快捷鍵，這裡會跟著變。");
}

QString HotkeyDemoModel::hintColor() const {
    return phase_ == Phase::Detected ? QStringLiteral("onboardingGreen") : QStringLiteral("onboardingMutedInk");
}

// Writes on each call, so a later press puts the text on the clipboard again; only the flag and
// its signal are limited to the first. The flag is set in a preview too, where nothing is written.
void HotkeyDemoModel::copy() {
    if (!preview_ && pasteboard_)
        pasteboard_->write(PasteboardSnapshot{{{QStringLiteral("text/plain;charset=utf-8"), resultText_.toUtf8()},
                                               {QStringLiteral("text/plain"), resultText_.toUtf8()}}});
    if (copied_) return;
    copied_ = true;
    emit changed();
}

}  // namespace murvo
