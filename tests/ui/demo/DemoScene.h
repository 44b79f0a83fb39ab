#pragma once

#include "DemoEnvironmentFixture.h"
#include "KitScene.h"
#include "ui/demo/DemoUi.h"

#include <gtest/gtest.h>

namespace murvo::test {

// An offscreen scene with the demonstrations' QML installed over fakes.
struct DemoScene : ::testing::Test, DemoFakes, KitScene {
    DemoScene() { DemoUi::install(engine, clock, &reduceMotion, &pasteboard); }

    QQuickItem* loadDemo(const QString& body) {
        return load(QStringLiteral("import Murvo.Demo\nimport \"qrc:/Murvo/Demo/qml\"\n") + body);
    }
};

}  // namespace murvo::test
