/*
 * Gives QML a single object for the demonstrations and ties each engine to the environment that
 * object reads. install registers the types and stores the environment as a dynamic property on
 * the engine; the singleton's factory reads it back through DemoEnvironment::of when QML first
 * uses it. The singleton copies the environment at that moment, so install has to come first.
 * Apart from the reduce-motion flag, its methods work only from their arguments, turning results
 * of the demo helpers into QVariant values.
 */
#include "ui/demo/DemoUi.h"

#include "platform/Pasteboard.h"
#include "platform/ReduceMotionSetting.h"
#include "ui/demo/DemoSceneModels.h"
#include "ui/demo/DemoScript.h"
#include "ui/demo/DemoStory.h"
#include "ui/demo/FeatureMarkedText.h"
#include "ui/demo/HotkeyDemoModel.h"
#include "ui/demo/OnboardingPalette.h"
#include "ui/demo/StageClock.h"
#include "ui/demo/StageMotion.h"

#include <QPointer>
#include <QQmlEngine>

#include <mutex>

namespace murvo {

namespace demo_detail {
constexpr const char* environmentProperty = "murvoDemoEnvironment";

// Kept on the engine; the setting and the clipboard may go before the engine does.
struct StoredEnvironment {
    QPointer<QObject> reduceMotion;
    QPointer<QObject> pasteboard;
    // A plain pointer with no tracking, unlike the two above: the clock must outlive everything
    // that takes it from this engine.
    Clock* clock = nullptr;
};
}  // namespace demo_detail

}  // namespace murvo

// Has to stand at global scope and before the first QVariant use of the type, which is why the
// namespace is closed and reopened around it.
Q_DECLARE_METATYPE(murvo::demo_detail::StoredEnvironment)

namespace murvo {

using demo_detail::environmentProperty;
using demo_detail::StoredEnvironment;

DemoEnvironment DemoEnvironment::of(QQmlEngine* engine) {
    DemoEnvironment env;
    if (engine) {
        const QVariant stored = engine->property(environmentProperty);
        // False when install was never called on this engine, since the property is then an
        // invalid QVariant; the defaults below apply.
        if (stored.canConvert<StoredEnvironment>()) {
            const auto s = stored.value<StoredEnvironment>();
            env.clock = s.clock;
            // The QPointer reads null once the setting is destroyed, and the cast passes that null
            // on.
            env.reduceMotion = qobject_cast<ReduceMotionSetting*>(s.reduceMotion.data());
            env.pasteboard = qobject_cast<Pasteboard*>(s.pasteboard.data());
        }
    }
    // Callers can rely on a clock even with a null engine; the setting and the clipboard may be
    // null.
    if (!env.clock) env.clock = &defaultClock();
    return env;
}

DemoEnvironment DemoEnvironment::ofObject(const QObject* object) { return of(qmlEngine(object)); }

DemoUi::DemoUi(DemoEnvironment environment, QObject* parent) : QObject(parent), environment_(environment) {
    if (auto* setting = environment_.reduceMotion) {
        reduce_ = setting->reduceMotion();
        // With `this` as context, the connection ends when either object is destroyed.
        connect(setting, &ReduceMotionSetting::changed, this, [this](bool reduce) {
            if (reduce == reduce_) return;
            reduce_ = reduce;
            emit reduceMotionChanged();
        });
    }
}

void DemoUi::registerTypes() {
    static std::once_flag once;
    // Type registration is global to the process, whereas the environment belongs to one engine;
    // install may therefore run for several engines and register just once.
    std::call_once(once, [] {
        const char* uri = "Murvo.Demo";
        qmlRegisterType<StageClock>(uri, 1, 0, "StageClock");
        qmlRegisterType<ScreenContextSceneModel>(uri, 1, 0, "ScreenContextSceneModel");
        qmlRegisterType<DictionarySceneModel>(uri, 1, 0, "DictionarySceneModel");
        qmlRegisterType<ModeSceneModel>(uri, 1, 0, "ModeSceneModel");
        qmlRegisterType<HotkeyDemoModel>(uri, 1, 0, "HotkeyDemoModel");
        // Runs per engine, on first use of the singleton. The engine takes ownership of the
        // returned object, so it is made without a parent.
        qmlRegisterSingletonType<DemoUi>(uri, 1, 0, "DemoUi", [](QQmlEngine* engine, QJSEngine*) -> QObject* {
            return new DemoUi(DemoEnvironment::of(engine));
        });
    });
}

void DemoUi::install(QQmlEngine& engine, Clock& clock, ReduceMotionSetting* reduceMotion, Pasteboard* pasteboard) {
    registerTypes();
    StoredEnvironment stored;
    stored.clock = &clock;
    stored.reduceMotion = reduceMotion;
    stored.pasteboard = pasteboard;
    // A later install replaces the property, but a DemoUi already created keeps the environment it
    // copied.
    engine.setProperty(environmentProperty, QVariant::fromValue(stored));
}

QVariantMap DemoUi::palette(bool dark) const { return OnboardingPalette::forScheme(dark); }

QVariantMap DemoUi::script(const QString& kind, const QString& toolKey) const {
    // An unknown key falls back to Claude here, whereas toolName falls back to Other.
    const OnboardingTool tool = onboardingToolFromKey(toolKey).value_or(OnboardingTool::Claude);
    if (kind == QLatin1String("teamChat")) return DemoScript::teamChat().toVariant();
    if (kind == QLatin1String("portfolioPrompt")) return DemoScript::portfolioPrompt(tool).toVariant();
    // Any other kind lands here. With no raw words the result has scripted = false, so the caller
    // drives the window.
    return DemoScript::toolPrompt(tool, std::nullopt, QString()).toVariant();
}

QString DemoUi::toolName(const QString& tool) const {
    return onboardingToolName(onboardingToolFromKey(tool).value_or(OnboardingTool::Other));
}

QVariantMap DemoUi::storyFrame(double t, const QString& raw, const QString& polished) const {
    // Lengths are counted in graphemes because prefix cuts in the same unit; passing
    // QString::size() would mistime texts with emoji or combining marks.
    const DemoStoryFrame f = DemoStory::frame(t, DemoStory::characterCount(raw), DemoStory::characterCount(polished));
    return {{QStringLiteral("tau"), f.tau},
            {QStringLiteral("cardOpacity"), f.cardOpacity},
            {QStringLiteral("rawText"), DemoStory::prefix(raw, f.rawShown)},
            {QStringLiteral("polishing"), f.polishing},
            {QStringLiteral("done"), f.done},
            {QStringLiteral("answerText"), f.hasText ? DemoStory::prefix(polished, f.answerShown) : QString()},
            {QStringLiteral("hasText"), f.hasText},
            {QStringLiteral("answerOpacity"), f.answerOpacity},
            {QStringLiteral("caretVisible"), f.caretVisible}};
}

double DemoUi::exitProgress(double exit) const { return DemoStory::exitProgress(exit); }

QString DemoUi::capsuleLabel(double polishing, double done, const QString& doneLabel) const {
    return DemoStory::capsuleLabel(polishing, done, doneLabel);
}

QVariantList DemoUi::waveBarHeights(double t, int count, double barWidth, double maxHeight, double energy) const {
    QVariantList list;
    for (double h : DemoStory::waveBarHeights(t, count, barWidth, maxHeight, energy)) list.append(h);
    return list;
}

QVariantMap DemoUi::headerLine(double t, double delay) const {
    const StageHeaderLine line = stageHeaderLine(t, delay);
    return {{QStringLiteral("opacity"), line.opacity}, {QStringLiteral("offsetY"), line.offsetY}, {QStringLiteral("blur"), line.blur}};
}

// The namespace qualifier is needed: inside the class the bare name finds this method, which would
// call itself forever.
double DemoUi::easeOutCubic(double x) const { return murvo::easeOutCubic(x); }

QString DemoUi::markedText(const QString& text, const QVariantList& marks, bool dark, double size) const {
    return FeatureMarkedText::html(FeatureMarkedText::build(text, FeatureMarkedText::marksFromVariant(marks)), dark, size);
}

QString DemoUi::emphasised(const QString& text, const QString& phrase, const QColor& color) const {
    // indexOf finds an empty phrase at 0, so that case is turned into "not found" to avoid an
    // empty span.
    const qsizetype at = phrase.isEmpty() ? -1 : text.indexOf(phrase);
    if (at < 0) return text.toHtmlEscaped();
    // The position refers to the unescaped text, so the string is cut first and each piece escaped
    // afterwards. Escaping first would shift the offsets: "&" becomes five characters.
    return text.left(at).toHtmlEscaped() +
           QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>").arg(color.name(), phrase.toHtmlEscaped()) +
           text.mid(at + phrase.size()).toHtmlEscaped();
}

QVariantMap DemoUi::feature(const QString& feature) const {
    if (feature == QLatin1String("mode"))
        return {{QStringLiteral("symbol"), QStringLiteral("slider.horizontal.3")}, {QStringLiteral("title"), QStringLiteral("模式")},
                {QStringLiteral("subtitle"), QStringLiteral("同一句話，換不同輸出")}};
    if (feature == QLatin1String("screenContext"))
        return {{QStringLiteral("symbol"), QStringLiteral("macwindow")}, {QStringLiteral("title"), QStringLiteral("畫面輔助")},
                {QStringLiteral("subtitle"), QStringLiteral("看見你螢幕上的字，再潤飾")}};
    // Also the answer for an unknown feature name, not just for "dictionary".
    return {{QStringLiteral("symbol"), QStringLiteral("book.closed")}, {QStringLiteral("title"), QStringLiteral("字典")},
            {QStringLiteral("subtitle"), QStringLiteral("加一次，之後每次都寫對")}};
}

}  // namespace murvo
