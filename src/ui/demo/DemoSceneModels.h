#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace murvo {

class ReduceMotionSetting;

// What the feature scenes share: the seed of their state (taken once, when the scene is made)
// and whether their changes may animate (off under reduced motion).
class DemoSceneModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool initiallyApplied READ initiallyApplied WRITE setInitiallyApplied NOTIFY initiallyAppliedChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    explicit DemoSceneModel(QObject* parent = nullptr);

    bool initiallyApplied() const { return initiallyApplied_; }
    // Seeds the state only before the scene is complete; later changes are ignored, so a scene
    // on screen keeps the state the user gave it.
    void setInitiallyApplied(bool applied);
    bool reduceMotion() const { return reduce_; }

    // For code and tests: the environment at once, then the seed.
    void attach(Clock& clock, ReduceMotionSetting* reduceMotion, bool initiallyApplied);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void initiallyAppliedChanged();
    void reduceMotionChanged();

protected:
    virtual void seed(bool applied) = 0;
    Clock* clock() const { return clock_; }

private:
    Clock* clock_ = nullptr;
    bool initiallyApplied_ = false;
    bool complete_ = false;
    bool reduce_ = false;
};

// The screen-context scene: off → scanning (on the button) → found 0.6 s later → off (replay).
// Under reduced motion the button goes straight to found.
class ScreenContextSceneModel : public DemoSceneModel {
    Q_OBJECT
    Q_PROPERTY(int phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString outputText READ outputText NOTIFY phaseChanged)
    Q_PROPERTY(QVariantList marks READ marks NOTIFY phaseChanged)
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY phaseChanged)
    Q_PROPERTY(bool animateChange READ animateChange NOTIFY phaseChanged)

public:
    enum Phase { Off, Scanning, Found };
    Q_ENUM(Phase)
    static constexpr Duration scanTime = std::chrono::milliseconds(600);

    using DemoSceneModel::DemoSceneModel;
    ~ScreenContextSceneModel() override;

    int phase() const { return phase_; }
    QString outputText() const;
    QVariantList marks() const;
    bool actionEnabled() const { return phase_ == Off; }
    // Whether the last phase change is one to animate (the spring into found and back to off).
    bool animateChange() const { return animate_; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void replay();
    // The scene left or came back on screen: a wait in progress stops, or starts over.
    Q_INVOKABLE void setOnScreen(bool onScreen);

signals:
    void phaseChanged();

protected:
    void seed(bool applied) override;

private:
    void setPhase(Phase phase, bool animate);
    void runPhaseTask();

    Phase phase_ = Off;
    bool animate_ = false;
    bool onScreen_ = true;
    std::unique_ptr<Timer> wait_;
};

// The dictionary scene: before (mis-heard name) and after (the name added to the dictionary).
class DictionarySceneModel : public DemoSceneModel {
    Q_OBJECT
    Q_PROPERTY(bool applied READ applied NOTIFY appliedChanged)
    Q_PROPERTY(int wordCount READ wordCount NOTIFY appliedChanged)
    Q_PROPERTY(QString outputText READ outputText NOTIFY appliedChanged)
    Q_PROPERTY(QVariantList marks READ marks NOTIFY appliedChanged)
    Q_PROPERTY(QStringList fixedWords READ fixedWords CONSTANT)

public:
    using DemoSceneModel::DemoSceneModel;

    bool applied() const { return applied_; }
    int wordCount() const { return applied_ ? 3 : 2; }
    QString outputText() const;
    QVariantList marks() const;
    QStringList fixedWords() const { return {QStringLiteral("Murvo Voice"), QStringLiteral("Supabase")}; }

    Q_INVOKABLE void apply() { setApplied(true); }
    Q_INVOKABLE void replay() { setApplied(false); }

signals:
    void appliedChanged();

protected:
    void seed(bool applied) override { setApplied(applied); }

private:
    void setApplied(bool applied);
    bool applied_ = false;
};

// The mode scene: one sentence, three outputs; the user picks one tab, nothing picks it back.
class ModeSceneModel : public DemoSceneModel {
    Q_OBJECT
    Q_PROPERTY(int selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool hasChoice READ hasChoice NOTIFY selectedChanged)
    Q_PROPERTY(bool ringVisible READ hasChoice NOTIFY selectedChanged)
    Q_PROPERTY(bool ringPulses READ ringPulses NOTIFY reduceMotionChanged)

public:
    static constexpr int modeCount = 3;
    using DemoSceneModel::DemoSceneModel;

    // −1 until the first choice.
    int selected() const { return selected_; }
    bool hasChoice() const { return selected_ >= 0; }
    bool ringPulses() const { return !reduceMotion(); }

    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE double cardOpacity(int index) const;
    Q_INVOKABLE bool isSelected(int index) const { return selected_ >= 0 && selected_ == index; }
    // Interface literals of a row: {title, tagLine, output, hint}.
    Q_INVOKABLE QVariantMap mode(int index) const;

signals:
    void selectedChanged();

protected:
    // Applied opens on the bullet list.
    void seed(bool applied) override;

private:
    int selected_ = -1;
};

}  // namespace murvo
