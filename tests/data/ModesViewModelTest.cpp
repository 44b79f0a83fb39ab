/*
 * Runs ModesViewModel against a store backed by a database and compares four things after a
 * change: the mode objects in memory, the rows read back with SQL, the time stamp on the mode and
 * the marks recorded for sync. A test builds its modes through the model, clears the recorded
 * marks, moves the clock with later(), makes a change and then compares. That order matters,
 * because marks pile up in one shared recorder and a new stamp differs from the old one only if
 * the clock has moved. A change that cannot be saved must leave no mark.
 */
#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/ModesViewModel.h"
#include "data/URLBinding.h"
#include "data/UiLocalization.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "ModeStoreFixture.h"

#include <QSignalSpy>

#include <algorithm>
#include <functional>

namespace murvo {
namespace {

using Mark = test::RecordingSyncMarker::Mark;

// Keeps the order in which the mode holds its bindings, so a comparison with this list checks the
// order as well as the ids.
QStringList appIds(const Ptr<DictationMode>& mode) {
    QStringList ids;
    for (const auto& binding : mode->appBindings()) ids << binding->bundleID();
    return ids;
}

// Sorted, unlike appIds(), so the tests do not depend on the order in which a mode holds its
// sites. An expected list with more than one site has to be sorted too.
QStringList sites(const Ptr<DictationMode>& mode) {
    QStringList patterns;
    for (const auto& binding : mode->urlBindings()) patterns << binding->pattern();
    patterns.sort();
    return patterns;
}

// Gives each test a fresh model with its own recorder of sync marks and its own language setting.
// create() and blank() go through the model and then look the mode up by id, so that lookup is
// exercised as well.
class ModesViewModelTest : public test::ModeStoreFixture {
protected:
    // Uses EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
    // returns a value. A failed creation comes back as nullptr, so a caller should assert the
    // result before using it.
    Ptr<DictationMode> create(ModePreset preset) {
        auto id = model.createMode(preset, main());
        EXPECT_TRUE(id);
        return id ? ModesViewModel::mode(*id, main()) : nullptr;
    }
    Ptr<DictationMode> blank(const QString& name) {
        auto id = model.createCustomMode(name, main());
        EXPECT_TRUE(id);
        return id ? ModesViewModel::mode(*id, main()) : nullptr;
    }
    // Writes to the same defaults object that the localization was built on, so the modes created
    // afterwards take their titles in the new language.
    void setLanguage(const char* code) { defaults.setValue(QStringLiteral("speechLanguage"), QString::fromUtf8(code)); }

    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    UiLocalization localization{defaults, QStringLiteral(":/data-test-i18n")};
    test::RecordingSyncMarker marker;
    // Members are built in the order of declaration and destroyed in reverse. The model is handed
    // the marker and the localization, so it has to stay below both.
    ModesViewModel model{marker, &localization};
};

// Compares each created mode field by field with its template, then checks the totals on disk. The
// expected values come from the preset itself; only the row counts at the end are written out as
// numbers.
TEST_F(ModesViewModelTest, createsAModeFromEveryTemplate) {
    std::vector<QUuid> ids;
    qint64 order = 0;
    for (ModePreset preset : ModePreset::allCases()) {
        SCOPED_TRACE(preset.rawValue().toStdString());
        auto mode = create(preset);
        ASSERT_TRUE(mode);
        ids.push_back(mode->id());
        // This test sets no speechLanguage, and the name is then the title key itself.
        EXPECT_EQ(mode->name(), QString::fromUtf8(preset.titleKey()));
        EXPECT_EQ(mode->customInstructions(), preset.customInstructions());
        EXPECT_EQ(mode->iconName(), preset.iconName());
        EXPECT_EQ(mode->languageCode(), std::nullopt);
        EXPECT_EQ(mode->outputLanguage(), preset.outputLanguage());
        EXPECT_FALSE(mode->isDefault());
        EXPECT_TRUE(mode->isEnabled());
        // The store starts empty, so the first template gets 0 and the fifth gets 4.
        EXPECT_EQ(mode->sortOrder(), order++);
        EXPECT_LE(mode->createdAt(), mode->updatedAt());
        QStringList expectedApps;
        for (const auto& app : preset.appBindings()) expectedApps << app.bundleID;
        // Template order must survive creation, since neither list is sorted here.
        EXPECT_EQ(appIds(mode), expectedApps);
        const auto apps = preset.appBindings();
        // The loop is bounded by both sizes because the comparison above does not stop the test:
        // with two bindings on one side and one on the other, only index 0 is read.
        for (size_t i = 0; i < mode->appBindings().size() && i < apps.size(); ++i) {
            EXPECT_EQ(mode->appBindings()[i]->displayName(), apps[i].displayName);
        }
        const auto expectedSites = preset.urlBindings();
        // The expected list needs no sorting, since the templates hold a single site between them,
        // as the URLBinding count below shows.
        EXPECT_EQ(sites(mode), QStringList(expectedSites.begin(), expectedSites.end()));
    }
    EXPECT_EQ(marker.dirtyIds(), ids);
    // dirtyIds() tells which modes were marked as changed; the total adds that there was no mark
    // of another kind beside them.
    EXPECT_EQ(marker.marks.size(), ids.size());
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictationMode"), 5);
    EXPECT_EQ(onDisk("SELECT count(*) FROM AppBinding"), 3);
    EXPECT_EQ(onDisk("SELECT count(*) FROM URLBinding"), 1);
    // Creating a mode saves it at once, so nothing may be left pending in the context.
    EXPECT_FALSE(main().hasChanges());
}

// The title is looked up once, when the mode is created, and stored as plain text. Changing the
// language later must not rename a mode, and using a template twice must give two separate modes.
TEST_F(ModesViewModelTest, aTemplateModeKeepsTheTitleOfItsCreationAndTemplatesRepeat) {
    setLanguage("en-US");
    auto english = create(ModePreset::formalEmail);
    setLanguage("zh-TW");
    auto chinese = create(ModePreset::formalEmail);
    ASSERT_TRUE(english && chinese);
    EXPECT_EQ(english->name(), QStringLiteral("Formal mail (test)"));
    EXPECT_EQ(chinese->name(), QStringLiteral("正式郵件"));
    // Looked up again after the language has changed to zh-TW, and still under its English name.
    EXPECT_EQ(ModesViewModel::mode(english->id(), main())->name(), QStringLiteral("Formal mail (test)"));

    auto first = create(ModePreset::casualChat);
    auto second = create(ModePreset::casualChat);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(first->name(), second->name());
    ASSERT_EQ(first->appBindings().size(), 1u);
    ASSERT_EQ(second->appBindings().size(), 1u);
    // The pointers are compared, not the ids: both bindings name the same application, but each
    // mode needs an object of its own.
    EXPECT_NE(first->appBindings()[0], second->appBindings()[0]);
    // Counts the different modes behind the rows for this application. A single row moved from the
    // first mode to the second would give 1.
    EXPECT_EQ(onDisk("SELECT count(DISTINCT mode) FROM AppBinding WHERE bundleID = 'org.telegram.desktop'"), 2);
}

// The next place is one above the highest in use, not the number of modes. An empty store gives 0,
// and the orders 0, 1 and 5 give 6 although there are three modes.
TEST_F(ModesViewModelTest, aBlankModeGoesLastAndSortOrdersLeaveGaps) {
    EXPECT_EQ(ModesViewModel::nextSortOrder(main()), 0);
    // A null name is accepted and gives a mode that counts as blank.
    auto mode = blank(QString());
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->isBlank());
    EXPECT_EQ(mode->customInstructions(), QString());
    EXPECT_EQ(mode->iconName(), std::nullopt);
    EXPECT_EQ(mode->outputLanguage(), std::nullopt);
    EXPECT_TRUE(mode->isEnabled());
    EXPECT_FALSE(mode->isDefault());
    EXPECT_EQ(mode->sortOrder(), 0);
    EXPECT_EQ(marker.marks, (std::vector<Mark>{{Mark::dirty, mode->id()}}));

    auto named = blank(QStringLiteral("Mine"));
    EXPECT_EQ(named->name(), QStringLiteral("Mine"));
    EXPECT_EQ(named->sortOrder(), 1);
    auto last = create(ModePreset::bulletNotes);
    // The new mode was given 2; raising it to 5 leaves a gap at 2 to 4 that later modes must not
    // fill. The setter alone does not save, hence the explicit save below.
    last->setSortOrder(5);
    ASSERT_TRUE(main().save());
    EXPECT_EQ(ModesViewModel::nextSortOrder(main()), 6);
    EXPECT_EQ(create(ModePreset::bulletNotes)->sortOrder(), 6);
}

// Typed text is trimmed, lower-cased and cut down to its host before it is compared with the sites
// already bound. All cases run against one mode, so their order matters: the duplicates are
// duplicates only because the first case has already added mail.example.com.
TEST_F(ModesViewModelTest, siteBindingsAreStoredAsLowerCaseHosts) {
    auto mode = blank(QStringLiteral("Web"));
    ASSERT_TRUE(mode);
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: nothing is added
    };
    const Case cases[] = {
        {" Mail.Example.COM \n", "mail.example.com"},
        {"   \t", nullptr},
        {"mail.example.com", nullptr},   // already bound
        {"MAIL.example.com", nullptr},   // the same once lower-cased
        {"https://Docs.Example.com:8443/path?q=1#top", "docs.example.com"},
        {"example.org/inbox/", "example.org"},
        {"localhost:3000", "localhost"},
        {"someone@intranet.example", "intranet.example"},
        {"https://", nullptr},
        {"http://mail.example.com/other", nullptr},  // its host is already bound
    };
    // Grows with the cases, so each step also proves that the earlier sites are still bound.
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        marker.marks.clear();
        // Moves the clock, so that a mode stamped by this case differs from one that kept its old
        // time.
        later();
        const QDateTime before = mode->updatedAt();
        const QString typed = QString::fromUtf8(c.typed);
        model.setNewURLPattern(typed);
        // True means that nothing went wrong, not that a site was added: the cases with nullptr
        // succeed too.
        EXPECT_TRUE(model.addURLBinding(model.newURLPattern(), mode, main()));
        if (c.stored) expected << QString::fromUtf8(c.stored);
        expected.sort();
        EXPECT_EQ(sites(mode), expected);
        if (c.stored) {
            // The input field is emptied once its text has become a binding.
            EXPECT_EQ(model.newURLPattern(), QString());
            EXPECT_EQ(mode->updatedAt(), clock.wallNow());
            EXPECT_EQ(marker.marks, (std::vector<Mark>{{Mark::dirty, mode->id()}}));
        } else {
            // When nothing is added the typed text stays exactly as it was entered, untrimmed, and
            // the mode gets neither a stamp nor a mark.
            EXPECT_EQ(model.newURLPattern(), typed);
            EXPECT_EQ(mode->updatedAt(), before);
            EXPECT_TRUE(marker.marks.empty());
        }
    }
    // Five of the ten cases add a site, so five rows are expected.
    EXPECT_EQ(onDisk("SELECT count(*) FROM URLBinding"), expected.size());

    // A pattern stored with capitals (say, by sync) does not block its lower-case form.
    auto other = blank(QStringLiteral("Other"));
    // Built directly, because addURLBinding() would store the name in lower case. The temporary
    // pointer is gone after this statement; the binding lives on through the mode it was attached
    // to.
    std::make_shared<URLBinding>(QStringLiteral("Example.NET"))->setMode(other);
    ASSERT_TRUE(main().save());
    EXPECT_TRUE(model.addURLBinding(QStringLiteral("example.net"), other, main()));
    EXPECT_EQ(sites(other), (QStringList{QStringLiteral("Example.NET"), QStringLiteral("example.net")}));

    // Removal compares the stored text exactly and stamps the mode, as every change does (a
    // device takes a pulled mode only when it is newer than its own).
    marker.marks.clear();
    later();
    const QDateTime stamped = other->updatedAt();
    // Matches neither Example.NET nor example.net. Removing a site that is not bound succeeds and
    // leaves no mark.
    EXPECT_TRUE(model.removeURLBinding(QStringLiteral("EXAMPLE.NET"), other, main()));
    EXPECT_TRUE(marker.marks.empty());
    EXPECT_TRUE(model.removeURLBinding(QStringLiteral("Example.NET"), other, main()));
    EXPECT_EQ(sites(other), QStringList{QStringLiteral("example.net")});
    EXPECT_GT(clock.wallNow(), stamped);
    EXPECT_EQ(other->updatedAt(), clock.wallNow());
    EXPECT_EQ(marker.marks, (std::vector<Mark>{{Mark::dirty, other->id()}}));
}

// Unlike sites, application ids are stored and compared as given: org.telegram.desktop and
// Org.Telegram.Desktop are two bindings. The steps build on each other, and each lists all the ids
// that must be bound after it.
TEST_F(ModesViewModelTest, applicationBindingsCompareIdsExactly) {
    auto mode = blank(QStringLiteral("Chat"));
    auto other = blank(QStringLiteral("Other"));
    const QString telegram = QStringLiteral("org.telegram.desktop");
    // One call with the state expected after it. The calls share a signature, so adding and
    // removing can run through the same checks.
    struct Step {
        std::function<StoreStatus()> run;
        QStringList bound;
        bool marked;
        bool stamped;
    };
    // The second step repeats a bound id under another display name, which adds no second binding.
    // The fourth removes an id that was not bound. Both succeed but leave the stamp and the marks
    // alone.
    const Step steps[] = {
        {[&] { return model.addAppBinding(telegram, QStringLiteral("Telegram"), mode, main()); }, {telegram}, true, true},
        {[&] { return model.addAppBinding(telegram, QStringLiteral("Again"), mode, main()); }, {telegram}, false, false},
        {[&] { return model.addAppBinding(QStringLiteral("Org.Telegram.Desktop"), QStringLiteral("T"), mode, main()); },
         {telegram, QStringLiteral("Org.Telegram.Desktop")},
         true,
         true},
        {[&] { return model.removeAppBinding(QStringLiteral("firefox"), mode, main()); },
         {telegram, QStringLiteral("Org.Telegram.Desktop")},
         false,
         false},
        {[&] { return model.removeAppBinding(telegram, mode, main()); }, {QStringLiteral("Org.Telegram.Desktop")}, true, true},
    };
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(index++);
        marker.marks.clear();
        later();
        const QDateTime before = mode->updatedAt();
        EXPECT_TRUE(step.run());
        EXPECT_EQ(appIds(mode), step.bound);
        EXPECT_EQ(mode->updatedAt(), step.stamped ? clock.wallNow() : before);
        EXPECT_EQ(marker.marks, (step.marked ? std::vector<Mark>{{Mark::dirty, mode->id()}} : std::vector<Mark>{}));
    }
    // The same application may also select another mode.
    EXPECT_TRUE(model.addAppBinding(QStringLiteral("Org.Telegram.Desktop"), QStringLiteral("T"), other, main()));
    EXPECT_EQ(appIds(other), QStringList{QStringLiteral("Org.Telegram.Desktop")});
    // One row for each of the two modes, as a binding belongs to a single mode even when the id is
    // the same.
    EXPECT_EQ(onDisk("SELECT count(*) FROM AppBinding"), 2);
    EXPECT_EQ(mode->appBindings().front()->displayName(), QStringLiteral("T"));
}

// toggleDefault() moves the default to the given mode, or clears it if that mode already has it.
// It marks all the modes but stamps just those whose flag changed.
TEST_F(ModesViewModelTest, atMostOneModeIsTheDefaultAndEveryModeIsMarked) {
    auto a = blank(QStringLiteral("A"));
    auto b = blank(QStringLiteral("B"));
    auto c = blank(QStringLiteral("C"));
    later();
    const QDateTime stamp = a->updatedAt();
    // Reads the current flags at each call, one digit for each of A, B and C. Inside this test the
    // name hides the fixture's defaults member.
    auto defaults = [&] {
        QString flags;
        for (const auto& mode : {a, b, c}) flags += mode->isDefault() ? QLatin1Char('1') : QLatin1Char('0');
        return flags;
    };
    struct Step {
        Ptr<DictationMode> mode;
        const char* after;
    };
    // Turns B on, moves the default to A, turns A off so that no mode is the default, then turns C
    // on. In the second step A and B change and get the new time, while C keeps its old one.
    const Step steps[] = {{b, "010"}, {a, "100"}, {a, "000"}, {c, "001"}};
    for (const auto& step : steps) {
        marker.marks.clear();
        later();
        // Both the flags and the stamps have to be copied before the call, since the toggle
        // changes the mode objects in place.
        const QString before = defaults();
        std::vector<QDateTime> stamps;
        for (const auto& mode : {a, b, c}) stamps.push_back(mode->updatedAt());
        EXPECT_TRUE(model.toggleDefault(step.mode, main()));
        EXPECT_EQ(defaults(), QLatin1String(step.after));
        // A mode whose flag changed carries the change's time; the others keep theirs.
        int index = 0;
        for (const auto& mode : {a, b, c}) {
            const bool changed = before[index] != defaults()[index];
            EXPECT_EQ(mode->updatedAt(), changed ? clock.wallNow() : stamps[index]) << step.after << index;
            ++index;
        }
        // Both lists are sorted because the order of the marks is not part of the rule. Comparing
        // whole lists still catches a mode that is marked twice.
        auto marked = marker.dirtyIds();
        std::sort(marked.begin(), marked.end());
        std::vector<QUuid> everyone{a->id(), b->id(), c->id()};
        std::sort(everyone.begin(), everyone.end());
        EXPECT_EQ(marked, everyone);
    }
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictationMode WHERE isDefault = 1 AND name = 'C'"), 1);
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictationMode WHERE isDefault = 1"), 1);
    EXPECT_GT(a->updatedAt(), stamp);
}

// The mode being deleted is made the default first, so the test can show that the default goes
// with it and is not passed on to the mode that stays.
TEST_F(ModesViewModelTest, deletingAModeDeletesItsBindingsAndPromotesNoDefault) {
    auto keep = create(ModePreset::formalEmail);
    auto mode = create(ModePreset::codeReview);
    ASSERT_TRUE(model.addURLBinding(QStringLiteral("example.com"), mode, main()));
    ASSERT_TRUE(model.toggleDefault(mode, main()));
    ASSERT_EQ(mode->appBindings().size(), 2u);
    marker.marks.clear();

    // Copied before the deletion, for the mark and the lookup that are checked afterwards.
    const QUuid id = mode->id();
    EXPECT_TRUE(model.deleteMode(mode, main()));
    // The pointer held here outlives the row, and the object reports that it was deleted.
    EXPECT_TRUE(mode->isDeletedFromStore());
    // One mark for the mode itself; its two applications and its site get none of their own.
    EXPECT_EQ(marker.marks, (std::vector<Mark>{{Mark::deleted, id}}));
    EXPECT_EQ(ModesViewModel::mode(id, main()), nullptr);
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictationMode"), 1);
    EXPECT_EQ(onDisk("SELECT count(*) FROM AppBinding"), 0);
    EXPECT_EQ(onDisk("SELECT count(*) FROM URLBinding"), 1);  // the other mode's
    EXPECT_FALSE(keep->isDefault());
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictationMode WHERE isDefault = 1"), 0);
}

// The list given to applyModeOrder() may still hold a mode that has been deleted. It is skipped
// without using up a number: C, Gone, A, B becomes C 0, A 1, B 2.
TEST_F(ModesViewModelTest, reorderNumbersTheKeptModesAndMarksThem) {
    auto c = blank(QStringLiteral("C"));
    auto a = blank(QStringLiteral("A"));
    auto b = blank(QStringLiteral("B"));
    auto gone = blank(QStringLiteral("Gone"));
    // Swaps the places of A and B, which were created as 1 and 2, so that the reorder below really
    // has to move both.
    a->setSortOrder(2);
    b->setSortOrder(1);
    ASSERT_TRUE(main().save());
    ASSERT_TRUE(model.deleteMode(gone, main()));
    later();
    const QDateTime stamp = c->updatedAt();
    marker.marks.clear();

    EXPECT_TRUE(model.applyModeOrder({c, gone, a, b}, main()));
    EXPECT_EQ(c->sortOrder(), 0);
    EXPECT_EQ(a->sortOrder(), 1);
    EXPECT_EQ(b->sortOrder(), 2);
    // C is marked although its place did not change; the marks follow the new order.
    EXPECT_EQ(marker.dirtyIds(), (std::vector<QUuid>{c->id(), a->id(), b->id()}));
    EXPECT_EQ(marker.marks.size(), 3u);
    // The modes that moved carry the change's time (c kept its place).
    EXPECT_EQ(a->updatedAt(), clock.wallNow());
    EXPECT_EQ(b->updatedAt(), clock.wallNow());
    EXPECT_EQ(c->updatedAt(), stamp);
    EXPECT_GT(clock.wallNow(), stamp);
    EXPECT_EQ(onDisk("SELECT sortOrder FROM DictationMode WHERE name = 'B'"), 2);
}

// If one row cannot be written, the whole reorder is undone in memory and on disk, no mode is
// marked, and the failure is both returned and signalled once.
TEST_F(ModesViewModelTest, reorderIsOneTransaction) {
    auto a = blank(QStringLiteral("A"));
    auto b = blank(QStringLiteral("B"));
    // Writing B's new place fails after A's was written in the same transaction.
    sql("CREATE TRIGGER fail_b BEFORE UPDATE OF sortOrder ON DictationMode WHEN NEW.name = 'B' "
        "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    marker.marks.clear();
    QSignalSpy failures(&model, &ModesViewModel::changeFailed);
    LogCapture log;

    auto status = model.applyModeOrder({b, a}, main());
    EXPECT_FALSE(status);
    EXPECT_TRUE(marker.marks.empty());
    EXPECT_EQ(failures.count(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Reordering the modes failed"), QStringLiteral("ModesViewModel")));
    // The objects are back at their old places as well, not just the rows: the requested order
    // would have put A at 1 and B at 0.
    EXPECT_EQ(a->sortOrder(), 0);
    EXPECT_EQ(b->sortOrder(), 1);
    EXPECT_EQ(onDisk("SELECT sortOrder FROM DictationMode WHERE name = 'A'"), 0);
    EXPECT_FALSE(main().hasChanges());
}

// Runs the operations one after another against tables that refuse writes. Each must report
// failure and leave the same starting state behind, so a change left over from one operation would
// also show up in the next.
TEST_F(ModesViewModelTest, aChangeThatCannotBeSavedIsNotMadeAndNotMarked) {
    auto mode = create(ModePreset::codeReview);
    ASSERT_TRUE(model.addURLBinding(QStringLiteral("example.com"), mode, main()));
    auto other = blank(QStringLiteral("Other"));
    later();
    marker.marks.clear();
    // The two create calls return an id or an error, the others a plain status. This drops the id
    // and keeps the error, so all fit the same signature.
    auto asStatus = [](const StoreResult<QUuid>& result) { return result ? StoreStatus() : StoreStatus(result.error()); };
    // The operations write to different tables, so all three have to refuse.
    for (const char* table : {"DictationMode", "AppBinding", "URLBinding"}) breakWrites(table);

    struct Operation {
        const char* name;
        std::function<StoreStatus()> run;
    };
    const Operation operations[] = {
        {"create from template", [&] { return asStatus(model.createMode(ModePreset::casualChat, main())); }},
        {"create blank", [&] { return asStatus(model.createCustomMode(QString(), main())); }},
        {"add site", [&] { return model.addURLBinding(QStringLiteral("new.example"), mode, main()); }},
        {"add application", [&] { return model.addAppBinding(QStringLiteral("firefox"), QStringLiteral("Firefox"), mode, main()); }},
        {"remove application", [&] { return model.removeAppBinding(QStringLiteral("dev.warp.Warp"), mode, main()); }},
        {"remove site", [&] { return model.removeURLBinding(QStringLiteral("example.com"), mode, main()); }},
        {"enable", [&] { return model.toggleEnabled(mode); }},
        {"default", [&] { return model.toggleDefault(mode, main()); }},
        {"delete", [&] { return model.deleteMode(mode, main()); }},
        {"reorder", [&] { return model.applyModeOrder({other, mode}, main()); }},
    };
    QSignalSpy failures(&model, &ModesViewModel::changeFailed);
    const QDateTime stamp = mode->updatedAt();
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.name);
        // Set again for each operation, so that the check below sees a field that was emptied by a
        // failed one.
        model.setNewURLPattern(QStringLiteral("new.example"));
        // The spy counts over the whole loop, so each operation is measured against the count
        // before it: exactly one signal more.
        const int failedBefore = failures.count();
        EXPECT_FALSE(operation.run());
        EXPECT_EQ(failures.count(), failedBefore + 1);
        EXPECT_TRUE(marker.marks.empty());
        EXPECT_FALSE(main().hasChanges());
        EXPECT_FALSE(mode->isDeletedFromStore());
        // The ids must be back in their old order too, although one operation tried to remove the
        // first of them.
        EXPECT_EQ(appIds(mode), (QStringList{QStringLiteral("dev.warp.Warp"), QStringLiteral("com.mitchellh.ghostty")}));
        EXPECT_EQ(sites(mode), QStringList{QStringLiteral("example.com")});
        EXPECT_TRUE(mode->isEnabled());
        EXPECT_FALSE(mode->isDefault());
        // The reorder asked for place 1 for this mode, so 0 shows that it was undone.
        EXPECT_EQ(mode->sortOrder(), 0);
        EXPECT_EQ(mode->updatedAt(), stamp);
        EXPECT_EQ(model.newURLPattern(), QStringLiteral("new.example"));
        // The two modes made above, with nothing left over from the failed creations. A fetch that
        // fails gives -1 and so fails the check as well.
        EXPECT_EQ(main().fetchCount<DictationMode>().valueOr(-1), 2);
    }

    // Once the store takes writes again the same change goes through and is marked.
    for (const char* table : {"DictationMode", "AppBinding", "URLBinding"}) mendWrites(table);
    marker.marks.clear();
    // Uses the text that the failed attempts left in the field, as a second try from the editor
    // would.
    EXPECT_TRUE(model.addURLBinding(model.newURLPattern(), mode, main()));
    EXPECT_EQ(sites(mode), (QStringList{QStringLiteral("example.com"), QStringLiteral("new.example")}));
    EXPECT_EQ(marker.marks, (std::vector<Mark>{{Mark::dirty, mode->id()}}));
}

// touchMode() stamps a mode and saves what is pending. Unlike the operations in the test above, a
// touch that fails does not undo the edits, so text typed by the user is not lost.
TEST_F(ModesViewModelTest, touchAndEnableSaveAtOnce) {
    auto mode = blank(QStringLiteral("Mine"));
    auto other = blank(QStringLiteral("Other"));
    marker.marks.clear();
    later();

    // The editor changes the mode's own fields, then touches it.
    mode->setCustomInstructions(QStringLiteral("Short answers."));
    EXPECT_TRUE(model.touchMode(mode));
    EXPECT_EQ(mode->updatedAt(), clock.wallNow());
    EXPECT_FALSE(main().hasChanges());
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictationMode WHERE customInstructions = 'Short answers.'"), 1);
    EXPECT_EQ(marker.marks, (std::vector<Mark>{{Mark::dirty, mode->id()}}));

    later();
    marker.marks.clear();
    EXPECT_TRUE(model.toggleEnabled(mode));
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_EQ(mode->updatedAt(), clock.wallNow());
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictationMode WHERE isEnabled = 0"), 1);
    // The second toggle undoes the first but is a change of its own, so the mode is marked twice.
    EXPECT_TRUE(model.toggleEnabled(mode));
    EXPECT_TRUE(mode->isEnabled());
    EXPECT_EQ(marker.dirtyIds(), (std::vector<QUuid>{mode->id(), mode->id()}));

    // A touch that cannot be saved keeps the typed text pending and makes no mark; the
    // next touch that saves marks it too.
    breakWrites("DictationMode");
    marker.marks.clear();
    mode->setName(QStringLiteral("Renamed"));
    EXPECT_FALSE(model.touchMode(mode));
    EXPECT_TRUE(marker.marks.empty());
    EXPECT_TRUE(main().hasChanges());
    EXPECT_EQ(mode->name(), QStringLiteral("Renamed"));
    mendWrites("DictationMode");
    other->setName(QStringLiteral("Other renamed"));
    // Saving writes all that is pending in the context, so the earlier rename of the first mode
    // goes out here too. The touched mode is marked first, then the one that was waiting.
    EXPECT_TRUE(model.touchMode(other));
    EXPECT_EQ(marker.dirtyIds(), (std::vector<QUuid>{other->id(), mode->id()}));
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictationMode WHERE name IN ('Renamed', 'Other renamed')"), 2);
}

TEST_F(ModesViewModelTest, editorStateStartsEmptyAndSignalsChanges) {
    EXPECT_EQ(model.searchText(), QString());
    EXPECT_FALSE(model.showDeleteConfirmation());
    EXPECT_FALSE(model.showAppPicker());
    EXPECT_EQ(model.newURLPattern(), QString());
    QSignalSpy pattern(&model, &ModesViewModel::newURLPatternChanged);
    // Goes through the Qt property, by name, rather than the setter. Setting the same text a
    // second time must not signal again, so two calls give one signal.
    model.setProperty("newURLPattern", QStringLiteral("x.example"));
    model.setProperty("newURLPattern", QStringLiteral("x.example"));
    EXPECT_EQ(pattern.count(), 1);
    QSignalSpy picker(&model, &ModesViewModel::showAppPickerChanged);
    model.setProperty("showAppPicker", true);
    EXPECT_EQ(picker.count(), 1);
}

// A model built without a marker looks for the shared one at each change, not when it is built.
// This model exists before the marker is installed and still reports to it.
TEST_F(ModesViewModelTest, withoutAMarkerOfItsOwnMarksGoToTheOneInstalledAtTheTime) {
    ModesViewModel page;
    ASSERT_TRUE(page.createCustomMode(QString(), main()));  // nothing installed: dropped

    test::RecordingSyncMarker installed;
    SyncMarker::setShared(&installed);
    auto id = page.createCustomMode(QStringLiteral("Later"), main());
    // Reset before the assertion below, which may leave the test early: the shared pointer would
    // otherwise still refer to a local object that is gone.
    SyncMarker::setShared(nullptr);
    ASSERT_TRUE(id);
    EXPECT_EQ(installed.marks, (std::vector<Mark>{{Mark::dirty, *id}}));
    EXPECT_TRUE(marker.marks.empty());
}

}  // namespace
}  // namespace murvo
