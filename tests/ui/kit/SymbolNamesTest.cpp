// Every symbol a view names is drawn: a name without a drawing leaves an empty place where a
// row's or a button's symbol belongs.
#include "ui/kit/SymbolImageProvider.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using murvo::SymbolImageProvider;

TEST(SymbolNamesTest, EverySymbolTheViewsNameIsDrawn) {
    // Symbol names are dotted words, or single words after a property that takes a symbol.
    const QRegularExpression dotted(QStringLiteral(R"re("([a-z][a-z0-9]*(?:\.[a-z0-9]+)+)")re"));
    const QRegularExpression named(
        QStringLiteral(R"re(\b(?:icon|name|symbol|systemIcon|currentIcon)\s*:\s*(?:[^"\n]*\?\s*)?"([a-z][a-z0-9.]*)")re"));
    int checked = 0;
    QDirIterator files(QStringLiteral(MURVO_SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].section(QStringLiteral("//"), 0, 0);
            if (line.contains(QLatin1String("import ")) || line.contains(QLatin1String("qrc:"))) continue;
            QStringList names;
            for (auto m = dotted.globalMatch(line); m.hasNext();) names << m.next().captured(1);
            for (auto m = named.globalMatch(line); m.hasNext();) names << m.next().captured(1);
            for (const QString& name : names) {
                // Addresses and application ids in sample texts are not symbols.
                if (name.endsWith(QLatin1String(".com")) || name.endsWith(QLatin1String(".qml"))) continue;
                ++checked;
                EXPECT_TRUE(SymbolImageProvider::hasSymbol(name))
                    << name.toStdString() << " (" << path.mid(path.indexOf(QLatin1String("/src/")) + 1).toStdString() << ":"
                    << i + 1 << ")";
            }
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
