/*
 * Runs the mode resolver over a table of small stores and checks which mode it picks and why. Each
 * case opens a fresh store, inserts its modes with their application and site bindings, saves, and
 * passes an application identifier and an address to the resolver. The picked mode's name and the
 * match reason are then compared with the row. A second test breaks the stored table through
 * another connection and expects an empty result.
 */
#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/ModeResolver.h"
#include "data/URLBinding.h"
#include "StoreFixture.h"

namespace murvo {
namespace {

using Reason = ModeResolver::MatchReason;

// Rows are written by position: name, order, apps, sites, default, enabled. Swapping apps and
// sites would still compile but change what the tables below mean.
struct ModeRow {
    const char* name;
    qint64 sortOrder;
    std::vector<QString> apps;
    std::vector<QString> sites;
    bool isDefault = false;
    bool enabled = true;
};

// A case without an expected mode leaves the reason unread, which is why such rows stop after
// `std::nullopt`.
struct Case {
    const char* what;
    std::vector<ModeRow> modes;
    std::optional<QString> bundleID;
    std::optional<QString> address;
    std::optional<QString> expectedMode;  // none: no mode applies
    Reason expectedReason = Reason::defaultMode();
};

const QString browser = QStringLiteral("firefox");
const QString editor = QStringLiteral("org.gnome.TextEditor");

class ModeResolverTest : public test::StoreFixture {
protected:
    static void addModes(ModelContext& context, const std::vector<ModeRow>& rows) {
        for (const auto& row : rows) {
            auto mode = std::make_shared<DictationMode>(QString::fromUtf8(row.name), QString(), std::nullopt, std::nullopt,
                                                        row.isDefault, row.sortOrder, std::nullopt, row.enabled);
            context.insert(mode);
            // The binding is held by a temporary pointer, so setMode must tie it to the mode
            // before the statement ends, or nothing would keep it until the save.
            for (const auto& app : row.apps) std::make_shared<AppBinding>(app, app)->setMode(mode);
            for (const auto& site : row.sites) std::make_shared<URLBinding>(site)->setMode(mode);
        }
        // A failure here ends only this helper; the calling test goes on to resolve.
        ASSERT_TRUE(context.save());
    }
};

TEST_F(ModeResolverTest, resolvesByOrderSiteApplicationAndDefault) {
    const std::vector<ModeRow> mailAndChat{
        {"Mail", 0, {}, {QStringLiteral("example.com")}},
        {"Chat", 1, {editor}, {}},
        {"Plain", 2, {}, {}, true},
    };
    // For the site pattern example.com, Mail.Example.com matches as a subdomain, while
    // notexample.com does not because no dot stands before the pattern, so Plain is chosen. In the
    // ordering case Early with sortOrder 1 beats Late with 5, although Late was inserted first.
    const std::vector<Case> cases{
        {"subdomain of the pattern, host letter case ignored", mailAndChat, browser,
         QStringLiteral("https://Mail.Example.com/inbox?x=1"), QStringLiteral("Mail"),
         Reason::urlBinding(QStringLiteral("example.com"))},
        {"the pattern's own host", mailAndChat, browser, QStringLiteral("http://example.com"), QStringLiteral("Mail"),
         Reason::urlBinding(QStringLiteral("example.com"))},
        {"a host that only ends with the pattern's letters", mailAndChat, browser, QStringLiteral("https://notexample.com/"),
         QStringLiteral("Plain"), Reason::defaultMode()},
        {"a deeper pattern never matches its parent", {{"Deep", 0, {}, {QStringLiteral("mail.example.com")}}}, browser,
         QStringLiteral("https://example.com"), std::nullopt},
        {"a pattern stored with capitals, reported as stored", {{"Caps", 0, {}, {QStringLiteral("Example.COM")}}}, std::nullopt,
         QStringLiteral("https://example.com/a"), QStringLiteral("Caps"), Reason::urlBinding(QStringLiteral("Example.COM"))},
        {"an address without a scheme has no host", mailAndChat, browser, QStringLiteral("example.com"), QStringLiteral("Plain"),
         Reason::defaultMode()},
        {"an empty address has no host", mailAndChat, editor, QString(), QStringLiteral("Chat"), Reason::appBinding(editor)},
        {"application identifiers match exactly", mailAndChat, QStringLiteral("org.gnome.texteditor"), std::nullopt,
         QStringLiteral("Plain"), Reason::defaultMode()},
        {"order decides over the kind of match",
         {{"Browser", 0, {browser}, {}}, {"Site", 1, {}, {QStringLiteral("example.com")}}}, browser,
         QStringLiteral("https://example.com"), QStringLiteral("Browser"), Reason::appBinding(browser)},
        {"sortOrder, not insertion order", {{"Late", 5, {browser}, {}}, {"Early", 1, {browser}, {}}}, browser, std::nullopt,
         QStringLiteral("Early"), Reason::appBinding(browser)},
        {"site and application on one mode",
         {{"Both", 0, {browser}, {QStringLiteral("example.com")}}}, browser, QStringLiteral("https://www.example.com"),
         QStringLiteral("Both"), Reason::urlAndAppBinding(QStringLiteral("example.com"), browser)},
        {"a disabled mode is skipped", {{"Off", 0, {browser}, {}, false, false}, {"On", 1, {browser}, {}}}, browser,
         std::nullopt, QStringLiteral("On"), Reason::appBinding(browser)},
        {"a disabled default is never chosen", {{"Off", 0, {}, {}, true, false}}, browser, std::nullopt, std::nullopt},
        {"the first of two defaults", {{"Second", 3, {}, {}, true}, {"First", 1, {}, {}, true}}, std::nullopt, std::nullopt,
         QStringLiteral("First"), Reason::defaultMode()},
        {"nothing matches and no default", {{"Chat", 0, {editor}, {}}}, browser, std::nullopt, std::nullopt},
        {"no modes at all", {}, browser, QStringLiteral("https://example.com"), std::nullopt},
    };

    // Gives case0.store, case1.store and so on; a shared name would carry modes from one case into
    // the next.
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A store of its own per case.
        auto store = ModelContainer::open(folder.path(QStringLiteral("case%1.store").arg(index++)), clock);
        ASSERT_TRUE(store);
        addModes((*store)->mainContext(), c.modes);
        const auto result = ModeResolver::resolve(c.bundleID, c.address, (*store)->mainContext());
        if (!c.expectedMode) {
            // The streamed text is evaluated only when the expectation fails, that is, when there
            // is a result to read a name from.
            EXPECT_FALSE(result) << "chose " << result->mode->name().toStdString();
            continue;
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(result->mode->name(), *c.expectedMode);
        EXPECT_EQ(result->matchReason, c.expectedReason)
            << "got " << static_cast<int>(result->matchReason.kind) << " " << result->matchReason.url.toStdString() << " "
            << result->matchReason.app.toStdString();
    }
}

TEST_F(ModeResolverTest, aFailedFetchCountsAsNoModes) {
    addModes(main(), {{"Plain", 0, {}, {}, true}});
    // Shows that the default is found while the table is intact, so the empty result below comes
    // from the rename.
    ASSERT_TRUE(ModeResolver::resolve(browser, std::nullopt, main()));
    auto db = SqliteDatabase::open(folder.path(QStringLiteral("murvo.store")));
    ASSERT_TRUE(db);
    // The container stays open while the table loses its name, so the resolver's next read of the
    // modes fails.
    ASSERT_TRUE((*db)->exec("ALTER TABLE DictationMode RENAME TO DictationModeMoved"));
    EXPECT_FALSE(ModeResolver::resolve(browser, std::nullopt, main()));
}

}  // namespace
}  // namespace murvo
