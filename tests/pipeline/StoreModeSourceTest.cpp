// The capsule's mode list and the dictation's mode, read from a real model store.
#include "support/PipelineHarness.h"

#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/ModelContainer.h"
#include "data/URLBinding.h"
#include "pipeline/StoreModeSource.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

// Gives each test its own store file in a temporary folder, so modes added by one test are not
// seen by another.
class StoreModeSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = ModelContainer::open(folder.path(QStringLiteral("murvo.store")), clock);
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use the
        // container without checking it.
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
        container = std::move(*opened);
    }

    // Inserts without saving; the tests save once their modes and bindings are in place. The mode
    // is returned so that bindings can be attached to it.
    Ptr<DictationMode> add(const QString& name, qint64 sortOrder, bool enabled = true, bool isDefault = false) {
        auto mode = std::make_shared<DictationMode>(name, name + " instructions", QStringLiteral("zh-TW"), std::nullopt,
                                                    isDefault, sortOrder, QStringLiteral("pencil"), enabled);
        container->mainContext().insert(mode);
        return mode;
    }

    FakeClock clock;
    TempFolder folder;
    // Declared last and so destroyed first, while the folder holding its file and the clock passed
    // to open() still exist.
    std::unique_ptr<ModelContainer> container;
};

// Added out of order on purpose: Chat 0, Code 5, Draft 10 and Email 20 must be listed by number,
// with the disabled Draft left out.
TEST_F(StoreModeSourceTest, MenuListsTheEnabledStoredModesBySortOrder) {
    add("Email", 20);
    add("Chat", 0);
    add("Draft", 10, false);
    add("Code", 5);
    ASSERT_TRUE(container->mainContext().save());
    StoreModeSource source(container->mainContext());

    PipelineHarness h;
    // The orchestrator gets a plain pointer. The source is declared before the harness and
    // therefore outlives it.
    h.orchestrator->setModeSource(&source);
    QStringList names;
    for (const auto& mode : h.orchestrator->enabledModes()) names << mode.name;
    EXPECT_EQ(names, (QStringList{"Chat", "Code", "Email"}));

    const ModeSnapshot first = h.orchestrator->enabledModes().front();
    EXPECT_EQ(first.customInstructions, "Chat instructions");
    EXPECT_EQ(first.languageCode, std::optional<QString>("zh-TW"));
    EXPECT_EQ(first.iconName, std::optional<QString>("pencil"));
    EXPECT_FALSE(first.id.isEmpty());
    EXPECT_FALSE(first.id.startsWith('{'));

    // An edit counts at the next listing.
    add("Alpha", -1);
    ASSERT_TRUE(container->mainContext().save());
    EXPECT_EQ(h.orchestrator->enabledModes().front().name, "Alpha");
}

TEST_F(StoreModeSourceTest, ResolvesByBindingWithItsReason) {
    auto mail = add("Mail", 0);
    // The binding is not inserted by itself: attaching it to a stored mode before the save is
    // enough for resolve() to find it.
    std::make_shared<URLBinding>(QStringLiteral("example.com"))->setMode(mail);
    auto notes = add("Notes", 1);
    std::make_shared<AppBinding>(QStringLiteral("org.example.notes"), QStringLiteral("Notes"))->setMode(notes);
    add("Plain", 2, true, true);
    ASSERT_TRUE(container->mainContext().save());
    StoreModeSource source(container->mainContext());

    struct Case {
        QString bundleID;
        std::optional<QString> url;
        QString mode;
        ModeMatchReason reason;
    };
    // A bound domain covers its subdomains: "mail.example.com" matches "example.com", and the
    // reason names the bound domain, not the host visited. With no bundle ID and no address, the
    // default mode Plain is chosen with an empty reason.
    const std::vector<Case> cases = {
        {"firefox", QStringLiteral("https://mail.example.com/inbox"), "Mail",
         {ModeMatchReason::Kind::urlBinding, "example.com", {}}},
        {"org.example.notes", std::nullopt, "Notes", {ModeMatchReason::Kind::appBinding, {}, "org.example.notes"}},
        {"", std::nullopt, "Plain", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        const auto resolved = source.resolve(c.bundleID, c.url);
        ASSERT_TRUE(resolved);
        EXPECT_EQ(resolved->mode.name, c.mode);
        EXPECT_EQ(resolved->matchReason, c.reason);
    }
}

}  // namespace
