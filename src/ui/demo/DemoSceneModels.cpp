/*
 * Holds the state behind three small demonstrations, each showing a text before and after a
 * feature is applied. The base class waits until QML has set the properties, takes the clock and
 * the reduce-motion wish, and then calls seed() to put the scene in its starting state. The screen
 * context scene moves from Off through Scanning to Found on a timed wait; the other two switch at
 * once. Texts and marks are worked out from the current state on each call, not stored.
 */
#include "ui/demo/DemoSceneModels.h"

#include "platform/ReduceMotionSetting.h"
#include "ui/demo/DemoEnvironment.h"

#include <QVariantMap>

namespace murvo {

DemoSceneModel::DemoSceneModel(QObject* parent) : QObject(parent) {}

// Counts only until attach() has run: by then seed() has used the value, so a later change is
// ignored without a signal.
void DemoSceneModel::setInitiallyApplied(bool applied) {
    if (complete_ || applied == initiallyApplied_) return;
    initiallyApplied_ = applied;
    emit initiallyAppliedChanged();
}

// QML calls this once the object's declared properties are set, so initiallyApplied_ has its final
// value here.
void DemoSceneModel::componentComplete() {
    const DemoEnvironment env = DemoEnvironment::ofObject(this);
    attach(*env.clock, env.reduceMotion, initiallyApplied_);
}

// The clock and the motion wish must be in place before seed(), which can lead to code that reads
// them. The clock is kept as a plain pointer and has to outlive this model. Without a
// ReduceMotionSetting, reduce_ keeps its initial value.
void DemoSceneModel::attach(Clock& clock, ReduceMotionSetting* reduceMotion, bool initiallyApplied) {
    clock_ = &clock;
    if (reduceMotion) {
        reduce_ = reduceMotion->reduceMotion();
        connect(reduceMotion, &ReduceMotionSetting::changed, this, [this](bool reduce) {
            if (reduce == reduce_) return;
            reduce_ = reduce;
            emit reduceMotionChanged();
        });
    }
    initiallyApplied_ = initiallyApplied;
    complete_ = true;
    seed(initiallyApplied);
}

// ---- screen context

ScreenContextSceneModel::~ScreenContextSceneModel() = default;

// Scanning still shows the uncorrected text; only Found changes it.
QString ScreenContextSceneModel::outputText() const {
    return phase_ == Found ? QStringLiteral("先修 LumaKit 的登入，就是 useAuthSession 那段，再補上測試。今天暫不上線。")
                           : QStringLiteral("先修露瑪套件的登入，就是 use auth session 那段，再補上測試。今天暫不上線。");
}

// Each phrase occurs word for word in the outputText() of the same phase, so the two must be
// edited together.
QVariantList ScreenContextSceneModel::marks() const {
    auto mark = [](const char* phrase, bool wrong) {
        return QVariantMap{{QStringLiteral("phrase"), QString::fromUtf8(phrase)},
                           {QStringLiteral("wrong"), wrong},
                           {QStringLiteral("tag"), wrong ? QString() : QStringLiteral("畫面")}};
    };
    if (phase_ == Found) return {mark("LumaKit", false), mark("useAuthSession", false)};
    return {mark("露瑪套件", true), mark("use auth session", true)};
}

void ScreenContextSceneModel::seed(bool applied) { setPhase(applied ? Found : Off, false); }

// Ignored unless the scene is Off, so a second call during a scan does not restart the wait. With
// reduced motion the scan is skipped and the result appears at once.
void ScreenContextSceneModel::start() {
    if (phase_ != Off) return;
    setPhase(reduceMotion() ? Found : Scanning, false);
}

void ScreenContextSceneModel::replay() {
    if (phase_ != Found) return;
    setPhase(Off, !reduceMotion());
}

// Leaving the screen drops the wait but keeps the phase. A scene that returns while Scanning waits
// the full scanTime again.
void ScreenContextSceneModel::setOnScreen(bool onScreen) {
    if (onScreen == onScreen_) return;
    onScreen_ = onScreen;
    runPhaseTask();
}

void ScreenContextSceneModel::setPhase(Phase phase, bool animate) {
    // Set before the signal, so that whoever handles phaseChanged() already sees whether this
    // change is to be animated.
    animate_ = animate;
    if (phase != phase_) {
        phase_ = phase;
        emit phaseChanged();
    }
    runPhaseTask();
}

// The wait belongs to the scanning phase while the scene is on screen; any change cancels it.
void ScreenContextSceneModel::runPhaseTask() {
    wait_.reset();
    if (phase_ != Scanning || !onScreen_ || !clock()) return;
    wait_ = clock()->singleShot(scanTime, [this] {
        wait_.reset();
        setPhase(Found, !reduceMotion());
    });
}

// ---- dictionary

QString DictionarySceneModel::outputText() const {
    // Only the product name differs between the two texts; "use auth session" stays as it is in
    // both, which is why marks() lists a single phrase.
    return applied_ ? QStringLiteral("先修 LumaKit 的登入，就是 use auth session 那段，再補上測試。今天暫不上線。")
                    : QStringLiteral("先修露瑪套件的登入，就是 use auth session 那段，再補上測試。今天暫不上線。");
}

QVariantList DictionarySceneModel::marks() const {
    if (applied_)
        return {QVariantMap{{QStringLiteral("phrase"), QStringLiteral("LumaKit")}, {QStringLiteral("wrong"), false},
                            {QStringLiteral("tag"), QStringLiteral("字典")}}};
    return {QVariantMap{{QStringLiteral("phrase"), QStringLiteral("露瑪套件")}, {QStringLiteral("wrong"), true},
                        {QStringLiteral("tag"), QString()}}};
}

void DictionarySceneModel::setApplied(bool applied) {
    if (applied == applied_) return;
    applied_ = applied;
    emit appliedChanged();
}

// ---- mode

void ModeSceneModel::seed(bool applied) {
    // Applied means the last of the three modes, the bullet list. Otherwise the selection is left
    // alone.
    if (applied) choose(2);
}

void ModeSceneModel::choose(int index) {
    // A negative index is refused, so this cannot return the scene to having no selection.
    if (index < 0 || index >= modeCount || index == selected_) return;
    selected_ = index;
    emit selectedChanged();
}

// Before a choice all cards are fully opaque. With card 1 selected, cards 0 to 2 get 0.5, 1.0 and
// 0.5.
double ModeSceneModel::cardOpacity(int index) const {
    if (selected_ < 0) return 1.0;
    return index == selected_ ? 1.0 : 0.5;
}

QVariantMap ModeSceneModel::mode(int index) const {
    // The columns are title, tagLine, output and hint, read by position below. Each hint quotes
    // its row's title, so renaming a mode means changing both.
    static const char* const rows[modeCount][4] = {
        {"原文", "．直接送出", "先修 LumaKit 的登入（useAuthSession 那段），再補上測試。今天暫不上線。", "點上方的「原文」看結果"},
        {"英文", "．給國外同事", "Fix the LumaKit login in useAuthSession first, then add tests. No deploy today.",
         "點上方的「英文」看結果"},
        {"條列", "．交辦事項", "• 修正 LumaKit 登入（useAuthSession）\n• 補上測試\n• 今天暫不上線", "點上方的「條列」看結果"},
    };
    if (index < 0 || index >= modeCount) return {};
    return {{QStringLiteral("title"), QString::fromUtf8(rows[index][0])},
            {QStringLiteral("tagLine"), QString::fromUtf8(rows[index][1])},
            {QStringLiteral("output"), QString::fromUtf8(rows[index][2])},
            {QStringLiteral("hint"), QString::fromUtf8(rows[index][3])}};
}

}  // namespace murvo
