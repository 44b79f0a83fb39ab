#include "platform/KeyboardLayout.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

using namespace murvo;

namespace {

// The test desktop's X server runs the default US layout.
TEST(KeyboardLayoutX11, LabelsComeFromTheActiveLayout) {
    const KeyboardLayout& layout = KeyboardLayout::current();
    EXPECT_EQ(layout.label(keyCode(0)), QStringLiteral("A"));
    EXPECT_EQ(layout.label(keyCode(41)), QStringLiteral(";"));
    EXPECT_EQ(layout.label(keyCode(10)), QStringLiteral("<"));  // the ISO key beside left Shift
    EXPECT_FALSE(layout.label(keycodes::returnKey).has_value());
    EXPECT_FALSE(layout.label(keycodes::fn).has_value());
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The label follows the layout the user switches to; where the active group prints another
// script, the Latin group's character names the key, as shortcuts are written.
TEST(KeyboardLayoutX11, OtherLayoutsLabelTheirOwnKeys) {
    QString before = QStringLiteral("us");
    for (const QString& line : run(QStringLiteral("setxkbmap"), {"-query"}).split('\n')) {
        if (line.startsWith("layout:")) before = line.mid(7).trimmed();
    }
    struct Restore {
        QString layout;
        ~Restore() { run(QStringLiteral("setxkbmap"), {"-layout", layout}); }
    } restore{before};

    const KeyboardLayout& layout = KeyboardLayout::current();
    struct Case {
        const char* layouts;
        int code;
        const char* label;
    };
    for (const Case& c : {Case{"de", 16, "Z"}, Case{"de", 41, "Ö"}, Case{"fr", 0, "Q"}, Case{"ru,us", 2, "D"},
                          Case{"de,us", 41, "Ö"}, Case{"ru", 2, "В"}}) {
        SCOPED_TRACE(std::string(c.layouts) + " " + std::to_string(c.code));
        run(QStringLiteral("setxkbmap"), {"-layout", QString::fromLatin1(c.layouts)});
        EXPECT_EQ(layout.label(keyCode(static_cast<std::uint16_t>(c.code))), QString::fromUtf8(c.label));
    }
}

}  // namespace
