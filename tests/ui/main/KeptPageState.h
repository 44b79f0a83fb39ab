#pragma once

#include <QObject>
#include <QStringList>

namespace murvo::test {

// What a page keeps across switches in the content's tests: it records the calls it gets.
class Kept : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // As the mode sheet's state offers it.
    Q_INVOKABLE void close() { log << QStringLiteral("close"); }
    QStringList log;
};

}  // namespace murvo::test
