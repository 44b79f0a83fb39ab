/*
 * Builds the fixed contents of a demonstration window and flattens them into plain values that QML
 * can read. The factories fill a DemoScript: portfolioPrompt goes through toolPrompt, while
 * teamChat sets up its own two speakers. toVariant then removes the optionals, so an absent tool
 * becomes an empty string. Tools travel to QML as keys, and onboardingToolFromKey reads such a key
 * back.
 */
#include "ui/demo/DemoScript.h"

#include "ui/demo/OnboardingPalette.h"

#include <QVariantList>

namespace murvo {

std::optional<OnboardingTool> onboardingToolFromKey(const QString& key) {
    // Compares against onboardingToolKey, so the two directions cannot drift apart. A new tool
    // must be added to this list as well as to the switches. The match is case-sensitive: "Claude"
    // gives no tool.
    for (OnboardingTool tool : {OnboardingTool::Claude, OnboardingTool::Cursor, OnboardingTool::Codex, OnboardingTool::Other})
        if (key == onboardingToolKey(tool)) return tool;
    return std::nullopt;
}

QString onboardingToolKey(OnboardingTool tool) {
    switch (tool) {
    case OnboardingTool::Claude: return QStringLiteral("claude");
    case OnboardingTool::Cursor: return QStringLiteral("cursor");
    case OnboardingTool::Codex: return QStringLiteral("codex");
    case OnboardingTool::Other: break;
    }
    return QStringLiteral("other");
}

QString onboardingToolName(OnboardingTool tool) {
    switch (tool) {
    case OnboardingTool::Claude: return QStringLiteral("Claude");
    case OnboardingTool::Cursor: return QStringLiteral("Cursor");
    case OnboardingTool::Codex: return QStringLiteral("Codex");
    case OnboardingTool::Other: break;
    }
    return QStringLiteral("你的工具");
}

DemoScript DemoScript::toolPrompt(OnboardingTool tool, std::optional<QString> raw, QString polished) {
    DemoScript script;
    script.headerTool = tool;
    Message greeting;
    greeting.avatar.tool = tool;
    greeting.name = onboardingToolName(tool);
    // Product names are shown as they are; the name for Other is an interface literal, so it alone
    // is marked for look-up.
    greeting.lookUpName = tool == OnboardingTool::Other;
    greeting.time = QStringLiteral("09:41");
    greeting.text = QStringLiteral("今天想做什麼？");
    script.messages.push_back(greeting);
    script.placeholder = QStringLiteral("你說的需求，會出現在這裡。");
    script.raw = std::move(raw);
    script.polished = std::move(polished);
    return script;
}

DemoScript DemoScript::teamChat() {
    DemoScript script;
    // headerTool stays empty here, which makes toVariant send "" for it and leaves the title bar
    // to channelTitle.
    script.channelTitle = QStringLiteral("# 產品週會");
    // Filled by position: avatar (letter, colour, tool), name, lookUpName, time, text. Several of
    // these are QStrings, so reordering the fields of Message would still compile and put texts in
    // the wrong place.
    script.messages.push_back({{QStringLiteral("禾"), OnboardingPalette::demoAvatarSlate(), std::nullopt},
                               QStringLiteral("小禾"), true, QStringLiteral("14:12"), QStringLiteral("明天的會議時間有變嗎？")});
    script.messages.push_back({{QStringLiteral("T"), OnboardingPalette::demoAvatarGraphite(), std::nullopt},
                               QStringLiteral("Tomas"), false, QStringLiteral("14:13"),
                               QStringLiteral("我也想知道，要準備什麼資料？")});
    script.placeholder = QStringLiteral("傳訊息到 #產品週會");
    script.raw = QStringLiteral("呃明天三點那個會…改四點好了，然後報表記得帶");
    script.polished = QStringLiteral("明天下午三點的會議改到四點，記得帶第三季報表。");
    return script;
}

DemoScript DemoScript::portfolioPrompt(OnboardingTool tool) {
    return toolPrompt(tool, QStringLiteral("呃幫我做個作品集首頁…用 Next.js，然後簡潔一點"),
                      QStringLiteral("幫我做一個作品集首頁，使用 Next.js，風格簡潔。"));
}

QVariantMap DemoScript::toVariant() const {
    QVariantList list;
    for (const Message& m : messages) {
        list.append(QVariantMap{{QStringLiteral("letter"), m.avatar.letter},
                                {QStringLiteral("color"), m.avatar.color},
                                {QStringLiteral("tool"), m.avatar.tool ? onboardingToolKey(*m.avatar.tool) : QString()},
                                {QStringLiteral("name"), m.name},
                                {QStringLiteral("lookUpName"), m.lookUpName},
                                {QStringLiteral("time"), m.time},
                                {QStringLiteral("text"), m.text}});
    }
    // An absent raw and an empty one both reach QML as "", so scripted carries the difference.
    return {{QStringLiteral("headerTool"), headerTool ? onboardingToolKey(*headerTool) : QString()},
            {QStringLiteral("channelTitle"), channelTitle},
            {QStringLiteral("placeholder"), placeholder},
            {QStringLiteral("scripted"), raw.has_value()},
            {QStringLiteral("raw"), raw.value_or(QString())},
            {QStringLiteral("polished"), polished},
            {QStringLiteral("messages"), list}};
}

}  // namespace murvo
