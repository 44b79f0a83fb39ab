/*
 * Checks how StoreModeSource picks the dictation mode for a front application and an optional page
 * address. Each test saves modes with addMode() into the fixture's main(), builds a source on that
 * same main() and calls resolve(). A result pairs a snapshot of the mode's fields with the reason
 * it matched, and an empty optional means that no mode fits.
 */
#include "app/StoreModeSource.h"

#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/URLBinding.h"

#include "../data/StoreFixture.h"

namespace murvo {
namespace {

class StoreModeSourceTest : public test::StoreFixture {
protected:
    // Only the mode is inserted by hand. The bindings are tied to it through setMode() and must be
    // attached before the single save() that stores the whole group.
    Ptr<DictationMode> addMode(const QString& name, qint64 order, std::vector<QString> apps, std::vector<QString> sites,
                               bool isDefault = false) {
        auto mode = std::make_shared<DictationMode>(name, name + QStringLiteral(" instructions"), QStringLiteral("ja"),
                                                    QStringLiteral("en"), isDefault, order, std::nullopt);
        main().insert(mode);
        for (const auto& app : apps) std::make_shared<AppBinding>(app, app)->setMode(mode);
        for (const auto& site : sites) std::make_shared<URLBinding>(site)->setMode(mode);
        EXPECT_TRUE(main().save());
        return mode;
    }
};

TEST_F(StoreModeSourceTest, ResolvedModesCarryTheirFieldsAndWhyTheyWereChosen) {
    const QString editor = QStringLiteral("org.gnome.TextEditor");
    const QString browser = QStringLiteral("firefox");
    auto site = addMode(QStringLiteral("Site"), 0, {browser}, {QStringLiteral("example.com")});
    auto app = addMode(QStringLiteral("Editor"), 1, {editor}, {});
    auto plain = addMode(QStringLiteral("Plain"), 2, {}, {}, true);
    StoreModeSource source(main());

    struct Case {
        QString bundleID;
        std::optional<QString> address;
        Ptr<DictationMode> mode;
        ModeMatchReason reason;
    };
    // In the first row both bindings apply: the host mail.example.com falls under the bound
    // example.com, and the reason carries the bound site, not the full host.
    const std::vector<Case> cases{
        {browser, QStringLiteral("https://mail.example.com/"), site,
         {ModeMatchReason::Kind::urlAndAppBinding, QStringLiteral("example.com"), browser}},
        {editor, std::nullopt, app, {ModeMatchReason::Kind::appBinding, {}, editor}},
        // No front application known: only the default can apply.
        {QString(), std::nullopt, plain, {}},
        {QStringLiteral("other"), QStringLiteral("https://elsewhere.org"), plain, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleID.toStdString());
        const auto resolved = source.resolve(c.bundleID, c.address);
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(resolved->mode, (ModeSnapshot{c.mode->id().toString(QUuid::WithoutBraces), c.mode->name(),
                                                c.mode->customInstructions(), QStringLiteral("ja"), QStringLiteral("en")}));
        EXPECT_EQ(resolved->matchReason, c.reason) << resolved->matchReason.describe().toStdString();
    }
}

TEST_F(StoreModeSourceTest, NoEnabledModeResolvesToNothing) {
    // This mode is bound to firefox and is not the default, so the editor finds neither a binding
    // nor a fallback.
    addMode(QStringLiteral("Bound elsewhere"), 0, {QStringLiteral("firefox")}, {});
    StoreModeSource source(main());
    EXPECT_EQ(source.resolve(QStringLiteral("org.gnome.TextEditor"), std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace murvo
