// Browser page addresses read from the address field, and what counts as an address.
#include "input/BrowserURLDetector.h"
#include "platform/fake/FakeAccessibility.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

constexpr std::int32_t kPid = 9;

FakeAccessibility::Node node(const char* role, const QString& parent, std::optional<QString> value = {}) {
    FakeAccessibility::Node n;
    n.role = role;
    n.parent = parent;
    n.value = std::move(value);
    return n;
}

TEST(BrowserURLDetectorTest, AddressTests) {
    struct Case {
        const char* text;
        bool looks;
        const char* normalized;
    } cases[] = {
        {"example.com/path?q=1", true, "https://example.com/path?q=1"},
        {"  http://intra.example.org  ", true, "http://intra.example.org"},
        {"https://x", true, "https://x"},
        {"sub.domain-name.co.uk", true, "https://sub.domain-name.co.uk"},
        {"how to cook rice", false, nullptr},
        {"a.b", false, nullptr},   // top-level part of one letter
        {"ht", false, nullptr},
        {"-bad.example.com", false, nullptr},
        {"localhost:8080", true, "http://localhost:8080"},
        {"127.0.0.1:8123/form.html", true, "http://127.0.0.1:8123/form.html"},
        {"1.2.3", false, nullptr},
        {"about:blank", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrowserURLDetector::looksLikeURL(c.text), c.looks) << c.text;
        if (c.normalized) {
            EXPECT_EQ(BrowserURLDetector::normalizeURL(c.text), c.normalized) << c.text;
        }
    }
}

class AddressFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ax.add("win", node(axroles::window, ""));
        ax.add("toolbar", node("atspi:tool bar", "win"));
        ax.add("search", node(axroles::textField, "toolbar", QString("what is a dot")));
        ax.add("address", node(axroles::comboBox, "toolbar"));
        ax.add("entry", node(axroles::textField, "address", QString("example.org/news")));
        ax.add("page", node(axroles::webArea, "win"));
        ax.add("pagefield", node(axroles::textField, "page", QString("https://inside.page.example")));
        ax.setFocus(kPid, "win", "entry");
    }
    FakeAccessibility ax;
};

TEST_F(AddressFieldTest, ReadsTheAddressFieldOfKnownBrowsersOnly) {
    EXPECT_EQ(BrowserURLDetector::browserURL(ax, "firefox", kPid), QString("https://example.org/news"));
    EXPECT_EQ(BrowserURLDetector::browserURL(ax, "chromium", kPid), QString("https://example.org/news"));
    // Other applications are never searched: a field there may hold anything.
    EXPECT_FALSE(BrowserURLDetector::browserURL(ax, "org.gnome.TextEditor", kPid));
    ax.isAvailable = false;
    EXPECT_FALSE(BrowserURLDetector::browserURL(ax, "firefox", kPid));
}

TEST_F(AddressFieldTest, PageContentAndDeepScrollAreasAreNotSearched) {
    ax.update("entry", [](FakeAccessibility::Node& n) { n.value = "search words"; });
    EXPECT_FALSE(BrowserURLDetector::browserURL(ax, "firefox", kPid));

    // A field nested as deep as the limit is found (real browsers nest theirs some twenty
    // levels down); one level deeper is not.
    for (int levels : {BrowserURLDetector::kMaxDepth, BrowserURLDetector::kMaxDepth + 1}) {
        FakeAccessibility deep;
        deep.add("win", node(axroles::window, ""));
        QString parent = "win";
        for (int i = 1; i < levels; ++i) {
            const QString id = QString("g%1").arg(i);
            deep.add(id, node(i == 1 ? axroles::scrollArea : "atspi:panel", parent));
            parent = id;
        }
        deep.add("field", node(axroles::textField, parent, QString("example.net")));
        EXPECT_EQ(BrowserURLDetector::findAddressField(deep, deep.ref("win"), 0).has_value(),
                  levels == BrowserURLDetector::kMaxDepth)
            << levels;
    }
    // A scroll area below depth 2 is not entered.
    FakeAccessibility scroll;
    scroll.add("win", node(axroles::window, ""));
    scroll.add("a", node("atspi:panel", "win"));
    scroll.add("b", node("atspi:panel", "a"));
    scroll.add("s", node(axroles::scrollArea, "b"));
    scroll.add("field", node(axroles::textField, "s", QString("example.net")));
    EXPECT_FALSE(BrowserURLDetector::findAddressField(scroll, scroll.ref("win"), 0));
}

// The shown page's own address wins over the address field, which may hold what the user is
// typing; a document without a web address (a blank or internal page) leaves the field's.
TEST_F(AddressFieldTest, DocumentAddressIsPreferred) {
    ax.update("page", [](FakeAccessibility::Node& n) { n.url = "http://127.0.0.1:8123/form.html"; });
    EXPECT_EQ(BrowserURLDetector::browserURL(ax, "chromium", kPid), QString("http://127.0.0.1:8123/form.html"));
    ax.update("page", [](FakeAccessibility::Node& n) { n.url = "about:blank"; });
    EXPECT_EQ(BrowserURLDetector::browserURL(ax, "chromium", kPid), QString("https://example.org/news"));
}

// The page the user types in names the site: the document holding the focused field, the
// outermost one when the field sits in a frame of another address, even where the window holds
// other documents before it (a side panel's, a background page's).
TEST_F(AddressFieldTest, PageHoldingTheFocusedFieldNamesTheSite) {
    FakeAccessibility tabs;
    tabs.add("win", node(axroles::window, ""));
    tabs.add("panel", node(axroles::webArea, "win"));
    tabs.update("panel", [](FakeAccessibility::Node& n) { n.url = "https://panel.example.net/"; });
    tabs.add("page", node(axroles::webArea, "win"));
    tabs.update("page", [](FakeAccessibility::Node& n) { n.url = "http://127.0.0.1:8123/form.html"; });
    tabs.add("section", node("atspi:section", "page"));
    tabs.add("frame", node(axroles::webArea, "section"));
    tabs.update("frame", [](FakeAccessibility::Node& n) { n.url = "https://editor.example.com/embed"; });
    tabs.add("field", node(axroles::textField, "frame", QString("draft")));
    tabs.setFocus(kPid, "win", "field");
    EXPECT_EQ(BrowserURLDetector::browserURL(tabs, "chromium", kPid), QString("http://127.0.0.1:8123/form.html"));

    // Focus in the browser's own controls: the window's first shown document.
    tabs.add("toolbar", node("atspi:tool bar", "win"));
    tabs.add("entry", node(axroles::textField, "toolbar", QString("typing here")));
    tabs.setFocus(kPid, "win", "entry");
    EXPECT_EQ(BrowserURLDetector::browserURL(tabs, "chromium", kPid), QString("https://panel.example.net/"));
}

// Firefox keeps every loaded tab's page in the window's tree, the background ones not shown:
// those never name the site. A page the user types in that is no web site (a file, an internal
// page) names none, whatever the other tabs hold.
TEST_F(AddressFieldTest, BackgroundTabsAndPagesWithoutAWebAddressNameNoSite) {
    FakeAccessibility tabs;
    tabs.add("win", node(axroles::window, ""));
    tabs.add("first", node(axroles::webArea, "win"));
    tabs.update("first", [](FakeAccessibility::Node& n) {
        n.url = "http://127.0.0.1:47820/login/app";
        n.showing = false;
    });
    tabs.add("shown", node(axroles::webArea, "win"));
    tabs.update("shown", [](FakeAccessibility::Node& n) { n.url = "https://mail.example.com/compose"; });
    tabs.add("field", node(axroles::textField, "shown", QString("draft")));
    tabs.add("toolbar", node("atspi:tool bar", "win"));
    tabs.add("entry", node(axroles::textField, "toolbar", QString("typing here")));

    tabs.setFocus(kPid, "win", "entry");
    EXPECT_EQ(BrowserURLDetector::browserURL(tabs, "firefox-esr", kPid), QString("https://mail.example.com/compose"));
    tabs.setFocus(kPid, "win", "field");
    EXPECT_EQ(BrowserURLDetector::browserURL(tabs, "firefox-esr", kPid), QString("https://mail.example.com/compose"));

    for (const char* address : {"file:///home/user/notes.html", "about:preferences"}) {
        SCOPED_TRACE(address);
        tabs.update("shown", [&](FakeAccessibility::Node& n) { n.url = address; });
        tabs.setFocus(kPid, "win", "field");
        EXPECT_EQ(BrowserURLDetector::browserURL(tabs, "firefox-esr", kPid), std::nullopt);
    }
}

}  // namespace
