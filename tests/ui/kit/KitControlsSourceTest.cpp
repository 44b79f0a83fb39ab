// Scans of the windows' QML: every control that acts on a click is one the keyboard and the
// accessibility bus reach too, so none can come back answering the mouse alone.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// The folders holding the windows' QML: the main window's pages, the program's own windows
// (update dialog, update gate, banners), and the capsule with its floating cards.
const char* const kWindowFolders[] = {"/src/ui", "/src/app/qml", "/src/indicator/qml"};

// The QML files of the windows, by path.
std::map<QString, QString> windowSources() {
    std::map<QString, QString> sources;
    for (const char* folder : kWindowFolders) {
        QDirIterator it(QStringLiteral(MURVO_SOURCE_DIR) + QLatin1String(folder), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            sources[path] = QString::fromUtf8(file.readAll());
        }
    }
    return sources;
}

// The capsule, its prompt card and the secure-input alert never take the keyboard focus from
// the application being typed into: there the accessibility bus's press action is the way
// besides the mouse.
bool neverTakesTheFocus(const QString& path) { return path.contains(QLatin1String("/src/indicator/qml/")); }

QString shortPath(const QString& path) { return path.mid(path.indexOf(QLatin1String("/src/")) + 1); }

// One object declaration (`Type { … }`) of a QML file.
struct Declaration {
    QString type;
    int line = 0;
    int parent = -1;  // index of the enclosing declaration, -1 for the file's root
    QString ownText;  // its body without the bodies of the blocks inside it
    QString wholeText;
};

// The object declarations of a QML file, comments and strings left out. A brace after a type
// name (capitalised, maybe dotted) opens a declaration; any other brace a script block.
std::vector<Declaration> declarationsOf(const QString& source) {
    // Comments and string contents become spaces, so their braces and words count for nothing.
    QString code = source;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code.mid(i, 2) == QLatin1String("//")) {
            while (i < code.size() && code[i] != QLatin1Char('\n')) code[i++] = QLatin1Char(' ');
        } else if (code.mid(i, 2) == QLatin1String("/*")) {
            while (i < code.size() && code.mid(i, 2) != QLatin1String("*/")) {
                if (code[i] != QLatin1Char('\n')) code[i] = QLatin1Char(' ');
                ++i;
            }
        } else if (code[i] == QLatin1Char('"') || code[i] == QLatin1Char('\'') || code[i] == QLatin1Char('`')) {
            const QChar quote = code[i++];
            while (i < code.size() && code[i] != quote) {
                if (code[i] == QLatin1Char('\\')) code[i++] = QLatin1Char(' ');
                if (i < code.size() && code[i] != QLatin1Char('\n')) code[i] = QLatin1Char(' ');
                ++i;
            }
        }
    }
    static const QRegularExpression typeBefore(QStringLiteral(R"(([A-Z][A-Za-z0-9_]*(?:\.[A-Z][A-Za-z0-9_]*)*)\s*$)"));
    std::vector<Declaration> found;
    struct Open {
        int declaration;  // -1 for a script block
        qsizetype start;
    };
    std::vector<Open> open;
    int line = 1;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('\n')) ++line;
        if (c == QLatin1Char('{')) {
            const QString before = code.mid(std::max<qsizetype>(0, i - 120), std::min<qsizetype>(i, 120));
            const auto m = typeBefore.match(before);
            int parent = -1;
            for (auto o = open.rbegin(); o != open.rend(); ++o)
                if (o->declaration >= 0) {
                    parent = o->declaration;
                    break;
                }
            if (m.hasMatch()) {
                found.push_back({m.captured(1), line, parent, {}, {}});
                open.push_back({int(found.size()) - 1, i + 1});
            } else {
                open.push_back({-1, i + 1});
            }
        } else if (c == QLatin1Char('}') && !open.empty()) {
            const Open closing = open.back();
            open.pop_back();
            if (closing.declaration >= 0) found[closing.declaration].wholeText = code.mid(closing.start, i - closing.start);
        }
    }
    // A body's own text: its characters at its own depth.
    for (Declaration& d : found) {
        int depth = 0;
        for (const QChar c : d.wholeText) {
            if (c == QLatin1Char('{')) ++depth;
            if (depth == 0) d.ownText += c;
            if (c == QLatin1Char('}')) --depth;
        }
    }
    return found;
}

// A declaration that is itself a keyboard control: it takes the focus by Tab and says what it
// is to the accessibility bus.
bool answersTheKeyboardItself(const Declaration& d) {
    static const QRegularExpression tab(QStringLiteral(R"(\bactiveFocusOnTab\s*:(?!\s*false\b))"));
    static const QRegularExpression role(QStringLiteral(R"(\bAccessible\.role\s*:)"));
    return tab.match(d.ownText).hasMatch() && role.match(d.ownText).hasMatch();
}

// A declaration that a screen reader can press: it names its role and answers the press action.
bool answersThePressActionItself(const Declaration& d) {
    static const QRegularExpression role(QStringLiteral(R"(\bAccessible\.role\s*:)"));
    static const QRegularExpression press(QStringLiteral(R"(\bAccessible\.onPressAction\s*:)"));
    return role.match(d.ownText).hasMatch() && press.match(d.ownText).hasMatch();
}

// Whether a control reaches what a click does without the mouse, in a window that takes the
// focus or in one that never does.
bool reachedOtherwise(const Declaration& d, bool focusless) {
    return answersTheKeyboardItself(d) || (focusless && answersThePressActionItself(d));
}

// The types that answer the keyboard: PressableItem, and every file whose root is one of them
// or answers the keyboard itself (the types a file makes are named after it).
std::set<QString> keyboardTypes(const std::map<QString, std::vector<Declaration>>& files) {
    std::set<QString> types{QStringLiteral("PressableItem")};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [path, declarations] : files) {
            if (declarations.empty()) continue;
            const QString name = QFileInfo(path).baseName();
            const Declaration& root = declarations.front();
            if (!types.count(name) && (types.count(root.type) || reachedOtherwise(root, neverTakesTheFocus(path))))
                grew = types.insert(name).second;
        }
    }
    return types;
}

// The handlers that make something happen on a tap or click but sit inside no control that the
// keyboard reaches.
std::vector<const Declaration*> mouseOnlyHandlers(const std::vector<Declaration>& declarations, const std::set<QString>& keyboard,
                                                  bool focusless = false) {
    static const QRegularExpression acts(QStringLiteral(R"(\bon(Tapped|Clicked|DoubleClicked|Pressed|Released|DoubleTapped|LongPressed|PressAndHold)\s*:)"));
    std::vector<const Declaration*> found;
    for (const Declaration& d : declarations) {
        if (d.type != QLatin1String("TapHandler") && d.type != QLatin1String("MouseArea")) continue;
        if (!acts.match(d.ownText).hasMatch()) continue;
        bool reached = false;
        for (int p = d.parent; p >= 0 && !reached; p = declarations[p].parent)
            reached = keyboard.count(declarations[p].type) || reachedOtherwise(declarations[p], focusless);
        if (!reached) found.push_back(&d);
    }
    return found;
}

// Every handler that makes something happen.
int actingHandlers(const std::vector<Declaration>& declarations) {
    return int(mouseOnlyHandlers(declarations, {}).size());
}

// The controls' own button and menu entry ignore the accessibility bus's press action, so the
// windows use the kit's instead.
TEST(KitControlsSourceTest, WindowsUseTheButtonsThatAnswerTheAccessibilityBus) {
    const QRegularExpression bare(QStringLiteral(R"re((?:^|:)\s*(Button|MenuItem|ToolButton|RoundButton)\s*\{)re"));
    int files = 0;
    for (const auto& [path, source] : windowSources()) {
        if (path.endsWith(QLatin1String("/PushButton.qml")) || path.endsWith(QLatin1String("/MenuEntry.qml"))) continue;
        ++files;
        const QStringList lines = source.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto m = bare.match(lines[i].section(QStringLiteral("//"), 0, 0));
            EXPECT_FALSE(m.hasMatch()) << m.captured(1).toStdString() << " in " << path.mid(path.indexOf(QLatin1String("/src/")) + 1).toStdString()
                                       << ":" << i + 1;
        }
    }
    EXPECT_GT(files, 50);
}

// The scan itself on small sources: what it must flag and what it must let pass.
TEST(KitControlsSourceTest, TheScanTellsMouseOnlyControlsFromKeyboardOnes) {
    const struct {
        const char* name;
        const char* source;
        bool flagged;
        bool focusless = false;  // in a window that never takes the keyboard focus
    } cases[] = {
        {"a tap on a plain item", "Item { Rectangle { TapHandler { onTapped: go() } } }", true},
        {"a click area on a plain item", "Item { MouseArea { anchors.fill: parent; onClicked: go() } }", true},
        {"a drag that seeks on press", "Item { MouseArea { onPressed: (mouse) => seek(mouse.x) } }", true},
        {"a tap inside a pressable", "Item { PressableItem { accessibleName: 'x'; onActivated: go()\n TapHandler { onTapped: parent.activated() } } }", false},
        {"a tap deep inside a pressable root", "PressableItem { accessibleName: 'x'; Row { Item { TapHandler { onTapped: go() } } } }", false},
        {"a tap in a control that takes Tab and names its role",
         "Item { Item { activeFocusOnTab: true; Accessible.role: Accessible.Slider\n MouseArea { onPressed: seek() } } }", false},
        {"a control that turns Tab off", "Item { Item { activeFocusOnTab: false; Accessible.role: Accessible.Button\n TapHandler { onTapped: go() } } }", true},
        {"an area that only keeps the wheel", "Item { MouseArea { hoverEnabled: true; onWheel: (w) => w.accepted = true } }", false},
        {"a word in a comment or a string", "Item { // TapHandler { onTapped: go() }\n property string s: \"MouseArea { onClicked: x }\" }", false},
        {"a pressable button in a window that never takes the focus",
         "Item { Rectangle { Accessible.role: Accessible.Button; Accessible.onPressAction: go()\n MouseArea { onClicked: go() } } }", false, true},
        {"the same button in a window the keyboard reaches",
         "Item { Rectangle { Accessible.role: Accessible.Button; Accessible.onPressAction: go()\n MouseArea { onClicked: go() } } }", true},
        {"a named button without the press action, focusless",
         "Item { Rectangle { Accessible.role: Accessible.Button\n MouseArea { onClicked: go() } } }", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto declarations = declarationsOf(QString::fromUtf8(c.source));
        const bool flagged = !mouseOnlyHandlers(declarations, {QStringLiteral("PressableItem")}, c.focusless).empty();
        EXPECT_EQ(flagged, c.flagged);
    }
}

// Every tap or click that makes something happen sits inside a control that the keyboard (Tab,
// then Space or Return) and the accessibility bus reach as well: a PressableItem, a type built
// on one, or a control that takes the focus by Tab and names its role. The few handlers that
// are not buttons are listed with the reason.
TEST(KitControlsSourceTest, EveryTapActsThroughAControlTheKeyboardReaches) {
    const struct {
        const char* file;
        const char* handler;  // a piece of the handler's own text
        const char* why;
    } notButtons[] = {
        {"src/ui/modes/qml/ModeSheetOverlay.qml", "root.sheet.dismiss()",
         "the dimmed page beside the sheet; Esc closes the sheet as well, and its close button is a control"},
        {"src/ui/kit/qml/LabeledSwitch.qml", "control.flipByUser()",
         "the text beside a switch, which the keyboard reaches as the switch itself"},
        {"src/app/qml/UpdateDialog.qml", "window.startSystemMove()", "drags the frameless update dialog by its card"},
        {"src/indicator/qml/SecureInputAlertWindow.qml", "window.startSystemMove()", "drags the secure-input alert by its background"},
    };
    std::set<std::string> allowanceUsed;

    std::map<QString, std::vector<Declaration>> files;
    for (const auto& [path, source] : windowSources()) files[path] = declarationsOf(source);
    ASSERT_GT(files.size(), 50u);
    const std::set<QString> keyboard = keyboardTypes(files);
    for (const char* expected :
         {"PressableItem", "DemoButton", "ModeCard", "SettingsSwitch", "LinkText", "SettingsButtonRow", "CapsuleButton", "GoButton", "ModeLabel"})
        EXPECT_TRUE(keyboard.count(QString::fromLatin1(expected))) << expected << " is not taken for a keyboard control";

    int handlers = 0;
    for (const auto& [path, declarations] : files) {
        const QString where = shortPath(path);
        handlers += actingHandlers(declarations);
        for (const Declaration* d : mouseOnlyHandlers(declarations, keyboard, neverTakesTheFocus(path))) {
            bool allowed = false;
            for (const auto& n : notButtons)
                if (where == QLatin1String(n.file) && d->wholeText.contains(QString::fromUtf8(n.handler))) {
                    allowed = true;
                    allowanceUsed.insert(std::string(n.file) + n.handler);
                }
            EXPECT_TRUE(allowed) << d->type.toStdString() << " at " << where.toStdString() << ":" << d->line
                                 << " acts on the mouse alone: make its item a PressableItem (or list it here if it is no button)";
        }
    }
    EXPECT_GT(handlers, 40);
    // A listed handler that is gone or changed no longer needs its place on the list.
    for (const auto& n : notButtons)
        EXPECT_TRUE(allowanceUsed.count(std::string(n.file) + n.handler)) << "stale entry: " << n.file << " " << n.handler;
}

// A pressable control that the accessibility bus would read out as a nameless button.
TEST(KitControlsSourceTest, EveryPressableHasAnAccessibleName) {
    static const QRegularExpression named(QStringLiteral(R"(\baccessibleName\s*:)"));
    for (const auto& [path, source] : windowSources()) {
        const auto declarations = declarationsOf(source);
        for (const Declaration& d : declarations) {
            if (d.type != QLatin1String("PressableItem")) continue;
            if (path.endsWith(QLatin1String("/PressableItem.qml"))) continue;
            EXPECT_TRUE(named.match(d.ownText).hasMatch()) << shortPath(path).toStdString() << ":" << d.line << " has no accessibleName";
        }
    }
}

}  // namespace
