// The conflict check against a fixed list of taken shortcuts.
#include "input/SystemHotkeys.h"

#include "platform/NotificationCenter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace murvo;

namespace {

// Answers with the list it was built with, whatever candidates it is asked about, so a test fixes
// the outcome in advance. The read count is atomic, so the test may look at it while another
// thread calls the probe.
class ListProbe final : public SystemShortcutProbe {
public:
    explicit ListProbe(std::vector<ShortcutKey> list) : list_(std::move(list)) {}
    std::vector<ShortcutKey> takenShortcuts(const std::vector<ShortcutKey>&) override {
        ++reads;
        return list_;
    }
    std::atomic<int> reads{0};

private:
    std::vector<ShortcutKey> list_;
};

constexpr ModifierFlags kCmd = modifiers::command;
constexpr ModifierFlags kOpt = modifiers::option;
constexpr ModifierFlags kCtl = modifiers::control;

class SystemHotkeysTest : public ::testing::Test {
protected:
    SystemHotkeysTest() {
        auto owned = std::make_unique<ListProbe>(std::vector<ShortcutKey>{
            {keycodes::space, kCtl | kOpt},
            // A probe may report bits beyond the four; only those four are kept.
            {keyCode(2), kCmd | modifiers::secondaryFn},
        });
        // The plain pointer is taken before ownership moves into hotkeys. It is good for as long
        // as hotkeys keeps the probe, and is there to reach the read count.
        probe = owned.get();
        hotkeys = std::make_unique<SystemHotkeys>(std::move(owned), center);
        // Registered before the first prefetch, so no announcement is missed; load() relies on the
        // exact count.
        center.observe(QString::fromLatin1(notifications::systemHotkeysDidLoad), &center,
                       [this](const Notification&) { ++loads; });
    }

    // Starts one read and waits until its announcement raises the count by one. The count is taken
    // first, so an announcement that comes quickly is still counted.
    void load() {
        const int before = loads;
        hotkeys->prefetch();
        ASSERT_TRUE(test::spinUntil([&] { return loads == before + 1; }));
    }

    // Declared before hotkeys, which is built with it, so it is destroyed after it.
    NotificationCenter center;
    ListProbe* probe = nullptr;
    std::unique_ptr<SystemHotkeys> hotkeys;
    int loads = 0;
};

TEST_F(SystemHotkeysTest, ConflictRulesInOrder) {
    struct Case {
        const char* name;
        KeyShortcut shortcut;
        bool beforeRead;  // conflicts before the first read
        bool afterRead;
        bool media;
    };
    // Rows that conflict before the read need no list: the two media keys and Command+Space. The
    // two "taken" rows turn on the read. Command+D matches key 2 although the probe reported it
    // with the extra secondaryFn bit and the shortcut names the right Command key.
    const Case cases[] = {
        {"F12 is an ordinary key", {keyCode(111), {}, {}}, false, false, false},
        {"Brightness Up", {keyCode(144), {}, {}}, true, true, true},
        {"Volume Up", {keyCode(233), {}, {}}, true, true, true},
        {"Command+Space is reserved", {keycodes::space, kCmd, {}}, true, true, false},
        {"taken Control+Option+Space", {keycodes::space, kCtl | kOpt, {}}, false, true, false},
        {"taken Command+D, side keys do not matter", {keyCode(2), kCmd, {keycodes::rightCommand}}, false, true, false},
        {"Option+Space is free", {keycodes::space, kOpt, {}}, false, false, false},
        {"Right Command alone is free", {keycodes::rightCommand, {}, {}}, false, false, false},
    };
    auto check = [&](bool afterRead) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto conflict = systemConflict(c.shortcut, *hotkeys);
            const bool expected = afterRead ? c.afterRead : c.beforeRead;
            ASSERT_EQ(conflict.has_value(), expected);
            if (conflict) {
                EXPECT_EQ(conflict->isMediaKey, c.media);
                EXPECT_EQ(conflict->displayName, c.shortcut.displayText());
            }
        }
    };
    // Has to come before load(): Control+Option+Space is still free here and taken afterwards.
    check(false);
    load();
    check(true);
}

TEST_F(SystemHotkeysTest, EachPrefetchReadsAgainAndAnnouncesIt) {
    load();
    load();
    EXPECT_EQ(probe->reads.load(), 2);
    EXPECT_EQ(loads, 2);
    // The extra bit in the question is dropped as well, so this is the listed
    // Control+Option+Space. Control by itself is no match: the modifiers must agree as a set, and
    // a part of them is not enough.
    EXPECT_TRUE(hotkeys->contains(keycodes::space, kCtl | kOpt | modifiers::secondaryFn));
    EXPECT_FALSE(hotkeys->contains(keycodes::space, kCtl));
}

}  // namespace
