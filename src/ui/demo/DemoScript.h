#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace murvo {

// The AI tool a new user mostly writes in; names the demonstrations' windows.
enum class OnboardingTool { Claude, Cursor, Codex, Other };

// "claude", "cursor", "codex", "other"; any other text gives no tool.
std::optional<OnboardingTool> onboardingToolFromKey(const QString& key);
QString onboardingToolKey(OnboardingTool tool);
// The fixed product name, or the interface literal "你的工具" for `Other` (to be looked up).
QString onboardingToolName(OnboardingTool tool);

// The contents of a demonstration window: who speaks in it and which sentence the scripted
// story dictates. Texts are interface literals (looked up when shown) except names, times and
// avatar letters.
struct DemoScript {
    struct Avatar {
        // A letter on a coloured square, or the tool's icon when `tool` is set.
        QString letter;
        QColor color;
        std::optional<OnboardingTool> tool;
    };
    struct Message {
        Avatar avatar;
        QString name;
        bool lookUpName = false;  // looked up when shown
        QString time;
        QString text;
    };

    // The title bar: a chat channel's title, or a tool's icon and name.
    std::optional<OnboardingTool> headerTool;
    QString channelTitle;
    std::vector<Message> messages;
    QString placeholder;
    // Present: the window plays its scripted story; absent: the caller drives it live.
    std::optional<QString> raw;
    QString polished;

    static DemoScript toolPrompt(OnboardingTool tool, std::optional<QString> raw, QString polished);
    static DemoScript teamChat();
    static DemoScript portfolioPrompt(OnboardingTool tool);

    // For QML: {headerTool ("" for a channel), channelTitle, placeholder, scripted, raw, polished,
    // messages: [{letter, color, tool, name, lookUpName, time, text}]}.
    QVariantMap toVariant() const;
};

}  // namespace murvo
