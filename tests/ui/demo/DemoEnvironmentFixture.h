#pragma once

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeReduceMotionSetting.h"

namespace murvo::test {

// What the demonstrations take from the program, in fakes. A base listed before the scene, so
// it outlives the QML objects whose timers it runs.
struct DemoFakes {
    FakeClock clock;
    FakeReduceMotionSetting reduceMotion;
    FakePasteboard pasteboard;
};

}  // namespace murvo::test
