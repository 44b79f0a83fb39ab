#pragma once

#include "TestSupport.h"
#include "data/UiLocalization.h"
#include "platform/UserDefaults.h"
#include "ui/kit/KitUi.h"

#include <QAccessible>
#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace murvo::test {

// An offscreen window in which kit QML is made from a snippet and inspected.
struct KitScene {
    KitScene() : defaults(folder.path(QStringLiteral("defaults.json"))), ui(defaults, [this] { return interfaceTexts; }) {
        KitUi::install(engine, ui);
        window.resize(900, 700);
        window.setColor(ui.pageBackground());
    }
    ~KitScene() {
        if (!interfaceTexts.isSourceTexts()) UiLocalization::shared().setInterfaceLocaleResolver({});
        delete root;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Makes `body` (QML with the kit imported) inside the window; nullptr with a test failure
    // when it does not load.
    QQuickItem* load(const QString& body) {
        const QString source = QStringLiteral("import QtQuick\nimport QtQuick.Layouts\nimport \"qrc:/Murvo/Kit/qml\"\n") + body;
        QQmlComponent component(&engine);
        component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/Murvo/Kit/qml/TestScene.qml")));
        QObject* object = component.create();
        if (!object) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        delete root;
        root = qobject_cast<QQuickItem*>(object);
        root->setParentItem(window.contentItem());
        window.show();
        spinUntil([this] { return window.isExposed(); }, std::chrono::seconds(2));
        drainEvents();
        return root;
    }

    // The first item of that name in the window, popups and loaded items included.
    QQuickItem* item(const char* name) const { return itemIn(window.contentItem(), name); }
    static QQuickItem* itemIn(QQuickItem* parent, const char* name) {
        if (!parent) return nullptr;
        if (parent->objectName() == QLatin1String(name)) return parent;
        for (QQuickItem* child : parent->childItems())
            if (QQuickItem* found = itemIn(child, name)) return found;
        return nullptr;
    }
    // Every item of that name under `parent`, in tree order.
    static QList<QQuickItem*> itemsIn(QQuickItem* parent, const char* name) {
        QList<QQuickItem*> found;
        if (!parent) return found;
        if (parent->objectName() == QLatin1String(name)) found << parent;
        for (QQuickItem* child : parent->childItems()) found << itemsIn(child, name);
        return found;
    }
    // Runs the item's press action as a screen reader does over the accessibility bus; false
    // when the item offers none.
    static bool pressAccessibly(QQuickItem* item) {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        QAccessibleActionInterface* actions = face ? face->actionInterface() : nullptr;
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) return false;
        actions->doAction(QAccessibleActionInterface::pressAction());
        drainEvents();
        return true;
    }
    // An item's rectangle in the scene root's coordinates.
    QRectF rectOf(QQuickItem* item) const {
        return item ? item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height())) : QRectF();
    }

    // Shows the texts of QML made from now on in that interface language ("en", "ja", …) from
    // the program's own tables; the models' texts follow it too until the scene goes.
    void useInterfaceLanguage(const char* locale) {
        interfaceTexts = UiLocalization(defaults, QStringLiteral(":/i18n")).bundleForLocale(QString::fromLatin1(locale));
        ASSERT_FALSE(interfaceTexts.isSourceTexts()) << locale;
        UiLocalization::shared().setInterfaceLocaleResolver([name = QString::fromLatin1(locale)](const QString&) { return name; });
    }

    // Writes the window's picture to the build folder.
    void screenshot(const QString& name) {
        const QString dir = QStringLiteral(MURVO_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        drainEvents();
        window.grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    TempFolder folder;
    UserDefaults defaults;
    LocalizationBundle interfaceTexts;  // source texts unless a language is chosen
    KitUi ui;
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem* root = nullptr;
};

}  // namespace murvo::test
