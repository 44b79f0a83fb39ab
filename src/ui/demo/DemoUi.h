#pragma once

#include "ui/demo/DemoEnvironment.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QQmlEngine;

namespace murvo {

// The demonstrations' helpers for QML, as the singleton `DemoUi` of `import Murvo.Demo`:
// palette, scripts, the scripted story, level bars and marked text. It follows the engine's
// reduce-motion setting so scenes can drop their animations.
//
// Before loading any qrc:/Murvo/Demo/qml/ file, call DemoUi::install on the engine (after
// KitUi::install): it registers the QML types (StageClock, the scene models) and gives this
// engine's demonstrations their clock, reduce-motion setting and clipboard.
class DemoUi : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    explicit DemoUi(DemoEnvironment environment, QObject* parent = nullptr);

    static void install(QQmlEngine& engine, Clock& clock, ReduceMotionSetting* reduceMotion, Pasteboard* pasteboard);
    // The QML types only; their environment falls back to the default clock and full motion.
    static void registerTypes();

    bool reduceMotion() const { return reduce_; }

    // Every onboarding colour of the scheme by name ("onboardingInk", ..., "accentBlue",
    // "demoAvatarSlate", "demoAvatarGraphite", "backdrop").
    Q_INVOKABLE QVariantMap palette(bool dark) const;
    // "toolPrompt" (live, no raw words), "portfolioPrompt" or "teamChat"; see DemoScript::toVariant.
    Q_INVOKABLE QVariantMap script(const QString& kind, const QString& tool) const;
    // The tool's shown name: a product name, or the literal "你的工具" to look up.
    Q_INVOKABLE QString toolName(const QString& tool) const;
    // {tau, cardOpacity, rawText, polishing, done, answerText, hasText, answerOpacity, caretVisible}
    // of the scripted story at t for the (already looked-up) raw and polished texts.
    Q_INVOKABLE QVariantMap storyFrame(double t, const QString& raw, const QString& polished) const;
    Q_INVOKABLE double exitProgress(double exit) const;
    Q_INVOKABLE QString capsuleLabel(double polishing, double done, const QString& doneLabel) const;
    Q_INVOKABLE QVariantList waveBarHeights(double t, int count, double barWidth, double maxHeight, double energy) const;
    // {opacity, offsetY, blur} of a header line entering at `delay`.
    Q_INVOKABLE QVariantMap headerLine(double t, double delay) const;
    Q_INVOKABLE double easeOutCubic(double x) const;
    // `text` (looked up) with `marks` ([{phrase, wrong, tag}], tags looked up) as rich text.
    Q_INVOKABLE QString markedText(const QString& text, const QVariantList& marks, bool dark, double size) const;
    // `text` with the first `phrase` emphasised (semibold, `color`); the text as it is when
    // the phrase does not occur.
    Q_INVOKABLE QString emphasised(const QString& text, const QString& phrase, const QColor& color) const;
    // The system symbol of a feature: "dictionary", "mode" or "screenContext".
    Q_INVOKABLE QVariantMap feature(const QString& feature) const;

signals:
    void reduceMotionChanged();

private:
    DemoEnvironment environment_;
    bool reduce_ = false;
};

}  // namespace murvo
