#pragma once

class QObject;
class QQmlEngine;

namespace murvo {

class Clock;
class Pasteboard;
class ReduceMotionSetting;

// What the demonstrations take from the program: the clock their timelines run on, the
// desktop's reduce-motion wish and the clipboard of the copy button. One per QML engine.
struct DemoEnvironment {
    Clock* clock = nullptr;
    ReduceMotionSetting* reduceMotion = nullptr;
    Pasteboard* pasteboard = nullptr;

    // What DemoUi::install gave `engine`; the default clock and full motion otherwise.
    static DemoEnvironment of(QQmlEngine* engine);
    // The environment of the engine that made `object` (a QML object).
    static DemoEnvironment ofObject(const QObject* object);
};

}  // namespace murvo
