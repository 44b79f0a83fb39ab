// The mode sheet: what it shows, closing (with the blank-mode rule), deleting, applying a
// template; the editor's fields, bindings, picker and save failures.
#include "ModesFixture.h"
#include "input/DesktopEntryIndex.h"
#include "pipeline/SpeechLanguage.h"
#include "ui/modes/AppPickerModel.h"
#include "ui/modes/InstalledApp.h"
#include "ui/modes/ModeEditorModel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

class ModeSheetStateTest : public ModesFixture {
protected:
    // The list of installed apps is static and shared by the whole process, so it is emptied here.
    // Otherwise the apps of one test would appear in the next one's picker or preview.
    void TearDown() override {
        InstalledApp::setCached({});
        ModesFixture::TearDown();
    }
    // Opens the mode in the sheet and returns the editor that the sheet owns. The check is a
    // non-fatal one because a fatal assertion cannot be used in a function that returns a value.
    ModeEditorModel& edit(const Ptr<DictationMode>& mode) {
        sheet->setEditingMode(mode);
        EXPECT_TRUE(sheet->editor());
        return *sheet->editor();
    }
    // Looks the mode up again by its id, because the pointer held by a test says nothing about
    // whether the store still has it.
    bool stored(const Ptr<DictationMode>& mode) { return ModesViewModel::mode(mode->id(), main()) != nullptr; }
};

TEST_F(ModeSheetStateTest, ShowsTheEditorBeforeThePreviewAndNotifiesOnlyOnChange) {
    auto mode = addMode(QStringLiteral("Work"));
    QSignalSpy changes(sheet.get(), &ModeSheetState::sheetChanged);
    sheet->setPreviewingPreset(ModePreset::casualChat);
    // Setting the same preset again must stay silent, so the count remains 1. Opening the mode
    // later raises it to 2, and the refetched mode leaves it there.
    sheet->setPreviewingPreset(ModePreset::casualChat);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(sheet->sheetID(), QStringLiteral("preset-casualChat"));
    sheet->setEditingMode(mode);
    // The same stored mode fetched again is no change.
    sheet->setEditingMode(ModesViewModel::mode(mode->id(), main()));
    EXPECT_EQ(changes.count(), 2);
    // The preset is still set at this point, so the identifier shows that an open editor takes
    // precedence over a preview.
    EXPECT_EQ(sheet->sheetID(), QStringLiteral("mode-") + idOf(mode));
    // Skips the five characters of "mode-". The id must be in upper-case hex with no braces around
    // it.
    EXPECT_TRUE(sheet->sheetID().mid(5).contains(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-"))));
    sheet->close();
    // An empty identifier means that close() cleared the preset along with the mode. Had only the
    // mode been cleared, the preview would show again.
    EXPECT_EQ(sheet->sheetID(), QString());
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_EQ(all<DictationMode>().size(), 1u);
}

// A mode is blank when its name and instructions hold nothing but spaces or tabs and it has no
// site. A line break in the instructions already counts as content, so the third row is kept while
// the tab in the second is not.
TEST_F(ModeSheetStateTest, DismissDeletesOnlyABlankMode) {
    struct Case { const char* name; const char* instructions; const char* site; bool kept; };
    const Case cases[] = {
        {"", "", nullptr, false},
        {" \t ", "\t", nullptr, false},
        {"", "\n", nullptr, true},
        {"x", "", nullptr, true},
        {"", "", "example.com", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.instructions);
        auto mode = addMode(QString());
        auto& editor = edit(mode);
        editor.setName(QString::fromUtf8(c.name));
        editor.setCustomInstructions(QString::fromUtf8(c.instructions));
        if (c.site) {
            editor.setNewURLPattern(QString::fromUtf8(c.site));
            // Takes its text from the new-site field, so the field has to be set first.
            editor.addURLPattern();
        }
        // The edits above leave marks of their own. Clearing them makes sure that what is found
        // below comes from dismiss().
        marker.marks.clear();
        sheet->dismiss();
        EXPECT_FALSE(sheet->isOpen());
        EXPECT_EQ(stored(mode), c.kept);
        // Deleting leaves a mark and plain closing leaves none, so the list is empty exactly when
        // the mode was kept.
        EXPECT_EQ(marker.marks.empty(), c.kept);
    }
}

// The blank rule does not apply here: a named mode goes too. One call to confirmDelete() takes
// back the question, closes the sheet and removes the mode.
TEST_F(ModeSheetStateTest, ConfirmedDeleteRemovesAnyMode) {
    auto mode = addMode(QStringLiteral("Keep me?"));
    auto& editor = edit(mode);
    EXPECT_TRUE(editor.showsDeleteButton());
    editor.setShowDeleteConfirmation(true);
    editor.confirmDelete();
    EXPECT_FALSE(editor.showDeleteConfirmation());
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_FALSE(stored(mode));
}

TEST_F(ModeSheetStateTest, QuestionsOfAClosedEditorDoNotCarryOverToTheNextMode) {
    auto first = addMode(QStringLiteral("First"));
    auto second = addMode(QStringLiteral("Second"));
    auto& editor = edit(first);
    editor.setShowDeleteConfirmation(true);
    editor.setNewURLPattern(QStringLiteral("half typed"));
    // The mode has a name, so dismissing closes the sheet without deleting it, as the last check
    // confirms.
    sheet->dismiss();
    auto& next = edit(second);
    EXPECT_FALSE(next.showDeleteConfirmation());
    EXPECT_FALSE(next.showAppPicker());
    // The site field's text is kept, as the sheet keeps it between openings.
    EXPECT_EQ(next.newURLPattern(), QStringLiteral("half typed"));
    EXPECT_TRUE(stored(first));
}

TEST_F(ModeSheetStateTest, ApplyingATemplateCreatesOneModeAndClosingThePreviewNone) {
    sheet->setPreviewingPreset(ModePreset::bulletNotes);
    // Closing a preview must not create anything, which is why the store is checked before the
    // second template is applied.
    sheet->closePreview();
    EXPECT_TRUE(all<DictationMode>().empty());
    sheet->setPreviewingPreset(ModePreset::formalEmail);
    sheet->applyPreset();
    EXPECT_FALSE(sheet->isOpen());
    const auto modes = all<DictationMode>();
    ASSERT_EQ(modes.size(), 1u);
    // The template's site binding is created together with the mode, not just its name and text.
    EXPECT_EQ(modes[0]->urlBindings().size(), 1u);
}

TEST_F(ModeSheetStateTest, PreviewReadsTheTemplateAndTheGlobalLanguage) {
    // The preview takes an app's icon from this cache, so the entry must be there before the
    // preview is read.
    InstalledApp::setCached({{QStringLiteral("org.telegram.desktop"), QStringLiteral("Telegram"), QStringLiteral("telegram")}});
    sheet->setPreviewingPreset(ModePreset::casualChat);
    QVariantMap preview = sheet->preview();
    // The global language is zh-TW at this point, and the preview shows its native name instead of
    // the code.
    EXPECT_EQ(preview.value(QStringLiteral("languageName")).toString(), SpeechLanguage::lookup(QStringLiteral("zh-TW")).nativeName);
    const QVariantList apps = preview.value(QStringLiteral("apps")).toList();
    ASSERT_FALSE(apps.isEmpty());
    EXPECT_EQ(apps[0].toMap().value(QStringLiteral("icon")).toString(), QStringLiteral("telegram"));
    EXPECT_TRUE(preview.value(QStringLiteral("urls")).toStringList().isEmpty());

    QSignalSpy changes(sheet.get(), &ModeSheetState::previewChanged);
    // A code that the language table does not know is shown as it stands. The change has to reach
    // the sheet within this call, as no events are run before the count is checked.
    defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("xx-YY"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(sheet->preview().value(QStringLiteral("languageName")).toString(), QStringLiteral("xx-YY"));
}

TEST_F(ModeSheetStateTest, EditorWritesFieldsStraightIntoTheStore) {
    auto mode = addMode(QString());
    auto& editor = edit(mode);
    // The placeholder title stands in for an empty name only. Two spaces are a name of their own
    // and are shown unchanged further down.
    EXPECT_EQ(editor.title(), QStringLiteral("新模式"));
    // A mode that is still blank offers no delete button, since dismissing the sheet removes it
    // anyway. The button appears once there is content.
    EXPECT_FALSE(editor.showsDeleteButton());
    marker.marks.clear();
    editor.setName(QStringLiteral("  "));
    EXPECT_EQ(editor.title(), QStringLiteral("  "));
    editor.setName(QStringLiteral("Mail"));
    editor.setCustomInstructions(QStringLiteral("line one\nline two"));
    editor.setEnabled(false);
    EXPECT_TRUE(editor.showsDeleteButton());
    // Four setters were called since the marks were cleared: the name twice, the instructions and
    // the switch. Each one marks the mode, so its id appears four times.
    EXPECT_EQ(marker.dirtyIds(), std::vector<QUuid>(4, mode->id()));
    // Asks the database itself, which shows that the setters save without a separate step.
    EXPECT_EQ(onDisk("SELECT COUNT(*) FROM DictationMode WHERE name = 'Mail' AND isEnabled = 0"), 1);
}

TEST_F(ModeSheetStateTest, LanguageSwitchesFollowTheGlobalLanguage) {
    auto mode = addMode(QStringLiteral("L"));
    auto& editor = edit(mode);
    defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("ja"));
    EXPECT_TRUE(editor.followsGlobalLanguage());
    EXPECT_EQ(editor.speechLanguage(), QStringLiteral("ja"));
    // Leaving the global language copies its present value into the mode. That is why "ja" stays
    // when the global setting moves to "ko".
    editor.setFollowsGlobalLanguage(false);
    EXPECT_EQ(mode->languageCode(), QStringLiteral("ja"));
    defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("ko"));
    EXPECT_EQ(editor.speechLanguage(), QStringLiteral("ja"));
    editor.setFollowsGlobalLanguage(true);
    // No code of its own is how a mode records that it follows the global language.
    EXPECT_EQ(mode->languageCode(), std::nullopt);

    struct Case { const char* global; const char* suggestion; };
    // The suggestion is meant to differ from the spoken language: any English variant gives zh-TW,
    // and everything else gives en-US.
    for (const Case& c : {Case{"en-GB", "zh-TW"}, Case{"en-US", "zh-TW"}, Case{"zh-TW", "en-US"}, Case{"ja", "en-US"}}) {
        SCOPED_TRACE(c.global);
        defaults.setValue(QStringLiteral("speechLanguage"), QString::fromUtf8(c.global));
        // Switched off first, because the suggestion is picked when the switch goes on. Without
        // this the value from the previous row would remain.
        editor.setHasOutputLanguage(false);
        editor.setHasOutputLanguage(true);
        EXPECT_EQ(mode->outputLanguage(), QString::fromUtf8(c.suggestion));
    }
    // Off and on again goes back to the suggestion, not to the earlier choice.
    editor.setOutputLanguage(QStringLiteral("fr-FR"));
    editor.setHasOutputLanguage(false);
    EXPECT_EQ(mode->outputLanguage(), std::nullopt);
    editor.setHasOutputLanguage(true);
    // The last row left the global language at "ja", so the suggestion is en-US.
    EXPECT_EQ(mode->outputLanguage(), QStringLiteral("en-US"));
    // A code outside the table selects no entry.
    mode->setOutputLanguage(QStringLiteral("tlh"));
    // The code was set on the mode directly, as the editor's list has no such entry, and -1 stands
    // for no selection.
    EXPECT_EQ(editor.outputLanguageIndex(), -1);
}

TEST_F(ModeSheetStateTest, DefaultSwitchKeepsOneDefault) {
    auto a = addMode(QStringLiteral("A"));
    auto b = addMode(QStringLiteral("B"));
    edit(a).setDefault(true);
    // Making B the default has to take the flag from A in the same step, so there is at most one
    // default.
    edit(b).setDefault(true);
    EXPECT_FALSE(a->isDefault());
    EXPECT_TRUE(b->isDefault());
    // Switching the default off is allowed and passes the flag to no other mode, so there may be
    // none.
    sheet->editor()->setDefault(false);
    EXPECT_FALSE(b->isDefault());
}

TEST_F(ModeSheetStateTest, FailedSaveKeepsTheEditAndSaysSo) {
    auto mode = addMode(QStringLiteral("Before"));
    auto& editor = edit(mode);
    // Makes writes to this table fail until mendWrites() is called, while reading still works.
    breakWrites("DictationMode");
    editor.setName(QStringLiteral("After"));
    EXPECT_FALSE(editor.saveError().isEmpty());
    // After the failed save the object holds "After" while the database row still says "Before".
    // The edit is not rolled back.
    EXPECT_EQ(mode->name(), QStringLiteral("After"));
    EXPECT_EQ(onDisk("SELECT COUNT(*) FROM DictationMode WHERE name = 'Before'"), 1);
    mendWrites("DictationMode");
    // The next successful save clears the error and also writes the name left over from the failed
    // one, so both values are found on disk.
    editor.setCustomInstructions(QStringLiteral("more"));
    EXPECT_TRUE(editor.saveError().isEmpty());
    EXPECT_EQ(onDisk("SELECT COUNT(*) FROM DictationMode WHERE name = 'After' AND customInstructions = 'more'"), 1);
}

TEST_F(ModeSheetStateTest, SiteBindingsAreTrimmedLowerCasedAndUnique) {
    auto mode = addMode(QStringLiteral("Sites"));
    auto& editor = edit(mode);
    EXPECT_EQ(editor.scopeHint(), QString());
    editor.setNewURLPattern(QStringLiteral("  Docs.Example.COM "));
    editor.addURLPattern();
    // "  Docs.Example.COM " is stored as "docs.example.com", and the field is emptied because the
    // site was accepted.
    EXPECT_EQ(editor.urlPatterns(), QStringList({"docs.example.com"}));
    EXPECT_EQ(editor.newURLPattern(), QString());
    EXPECT_EQ(editor.scopeHint(), QStringLiteral("在任何瀏覽器開啟指定網址時啟用"));

    // Equal to the stored site once lower-cased, so it is refused. The text stays in the field,
    // unlike after a successful add.
    editor.setNewURLPattern(QStringLiteral("DOCS.example.com"));
    editor.addURLPattern();
    EXPECT_EQ(editor.urlPatterns().size(), 1);
    EXPECT_EQ(editor.newURLPattern(), QStringLiteral("DOCS.example.com"));
    editor.setNewURLPattern(QStringLiteral("   "));
    editor.addURLPattern();
    EXPECT_EQ(editor.urlPatterns().size(), 1);

    editor.removeURLBinding(QStringLiteral("docs.example.com"));
    // Removing a site that is already gone must do no harm.
    editor.removeURLBinding(QStringLiteral("docs.example.com"));
    EXPECT_TRUE(editor.urlPatterns().isEmpty());
    EXPECT_EQ(editor.scopeHint(), QString());
}

TEST_F(ModeSheetStateTest, AppPickerOffersUnboundAppsAndBindsTheChosenOne) {
    InstalledApp::setCached({{QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), QStringLiteral("terminal")},
                             {QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), QString()},
                             {QStringLiteral("firefox"), QStringLiteral("Web Browser"), QString()}});
    auto mode = addMode(QStringLiteral("Apps"));
    auto& editor = edit(mode);
    AppPickerModel& picker = *editor.appPicker();
    // Reads the picker's list anew on each call, so every check sees the present search and
    // bindings.
    auto ids = [&] {
        QStringList list;
        for (const auto& app : picker.apps()) list << app.toMap().value(QStringLiteral("bundleID")).toString();
        return list;
    };
    editor.setShowAppPicker(true);
    EXPECT_EQ(ids().size(), 3);
    // The app's name is just "Terminal", so the match has to come from its identifier, and without
    // regard to case.
    picker.setSearchText(QStringLiteral("GNOME"));
    EXPECT_EQ(ids(), QStringList({"org.gnome.Terminal"}));
    // The search text is not trimmed: a single space matches only "Web Browser", the one entry
    // that contains a space.
    picker.setSearchText(QStringLiteral(" "));
    EXPECT_EQ(ids(), QStringList({"firefox"}));

    // Choosing an app binds it to the mode and closes the picker in one step.
    picker.select(QStringLiteral("org.example.Notes"));
    EXPECT_FALSE(editor.showAppPicker());
    ASSERT_EQ(editor.appBindings().size(), 1);
    EXPECT_EQ(editor.appBindings()[0].toMap().value(QStringLiteral("displayName")).toString(), QStringLiteral("Notes"));
    EXPECT_EQ(editor.scopeHint(), QStringLiteral("在指定 App 中啟用（不限網址）"));
    editor.setShowAppPicker(true);
    // Opening the picker again empties the search, so the check after it looks at the full list.
    // The app is missing there because it is bound, not because it was filtered out.
    EXPECT_EQ(picker.searchText(), QString());
    EXPECT_FALSE(ids().contains(QStringLiteral("org.example.Notes")));

    // A failed binding leaves the picker open and says so.
    breakWrites("AppBinding");
    picker.select(QStringLiteral("firefox"));
    EXPECT_TRUE(editor.showAppPicker());
    EXPECT_FALSE(editor.saveError().isEmpty());
    mendWrites("AppBinding");

    editor.removeAppBinding(QStringLiteral("org.example.Notes"));
    EXPECT_TRUE(editor.appBindings().isEmpty());
    // Once its binding is removed, an app is offered again without the picker being reopened.
    EXPECT_TRUE(ids().contains(QStringLiteral("org.example.Notes")));
}

TEST_F(ModeSheetStateTest, AModeDeletedElsewhereClosesItsEditor) {
    auto mode = addMode(QStringLiteral("Gone"));
    edit(mode);
    // A separate view model that shares only the marker and the store. The sheet has to notice the
    // deletion through the store, as nobody calls it.
    ModesViewModel other(marker, nullptr);
    other.deleteMode(mode, main());
    EXPECT_FALSE(sheet->isOpen());
}

TEST_F(ModeSheetStateTest, EditorShowsChangesMadeElsewhere) {
    auto mode = addMode(QStringLiteral("Shared"));
    auto& editor = edit(mode);
    QSignalSpy changes(&editor, &ModeEditorModel::changed);
    // Another part of the program (a sync pull, the page) changes the stored mode.
    ModesViewModel other(marker, nullptr);
    other.toggleEnabled(mode);
    other.addURLBinding(QStringLiteral("news.example.org"), mode, main());
    // At least one signal for each of the two changes. More are allowed, because one change may be
    // announced several times.
    EXPECT_GE(changes.count(), 2);
    EXPECT_FALSE(editor.isEnabled());
    EXPECT_EQ(editor.urlPatterns(), QStringList({"news.example.org"}));
}

TEST(InstalledAppTest, LaunchScanFillsTheCacheOnTheMainThread) {
    TempFolder folder;
    // The desktop entry standard looks for entries in an "applications" folder below each data
    // directory, so the file is placed there.
    QDir().mkpath(folder.path(QStringLiteral("home/applications")));
    QFile file(folder.path(QStringLiteral("home/applications/org.example.Editor.desktop")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Editor\nIcon=accessories-text-editor\n");
    file.close();
    // Remembers a variable and returns a function that puts it back. An unset variable is not the
    // same as an empty one, so whether it was set is kept beside its value.
    auto restore = [](const char* name) {
        const bool wasSet = qEnvironmentVariableIsSet(name);
        const QByteArray value = qgetenv(name);
        return [=] { wasSet ? qputenv(name, value) : qunsetenv(name); };
    };
    const auto restoreHome = restore("XDG_DATA_HOME");
    const auto restoreDirs = restore("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", folder.path(QStringLiteral("home")).toUtf8());
    // Points to a folder that was not created, so apps installed on the machine stay out and the
    // scan finds exactly one entry. Both variables must be set before the scan starts.
    qputenv("XDG_DATA_DIRS", folder.path(QStringLiteral("none")).toUtf8());
    // The wait below ends when the cache is not empty, so entries from earlier would end it too
    // soon.
    InstalledApp::setCached({});
    InstalledApp::preloadInBackground();
    EXPECT_TRUE(spinUntil([] { return !InstalledApp::cached().empty(); }));
    // Restored before the fatal check below, which could leave the test early with the changed
    // variables still in place.
    restoreHome();
    restoreDirs();
    ASSERT_EQ(InstalledApp::cached().size(), 1u);
    // The identifier is the file's name without its ".desktop" ending.
    EXPECT_EQ(InstalledApp::cached()[0].bundleID, QStringLiteral("org.example.Editor"));
    EXPECT_EQ(InstalledApp::find(QStringLiteral("org.example.Editor"))->icon, QStringLiteral("accessories-text-editor"));
    // This test does not use the fixture whose TearDown() empties the cache, so it has to do so
    // itself.
    InstalledApp::setCached({});
}

TEST(InstalledAppTest, ListsMenuApplicationsByNameWithoutRegardToCase) {
    DesktopEntryIndex index;
    index.add({QStringLiteral("zeta"), QStringLiteral("Zeta"), {}, {}, {}, false});
    // The flag at the end is set only for this entry, and it is the one absent from the result.
    index.add({QStringLiteral("helper"), QStringLiteral("Helper"), {}, {}, {}, true});
    index.add({QStringLiteral("alpha"), QStringLiteral("alpha"), {}, {}, {}, false});
    auto beta = DesktopEntryIndex::parse(QStringLiteral("beta"),
                                         "[Desktop Entry]\nType=Application\nName=Beta\nIcon=beta-icon\n");
    ASSERT_TRUE(beta);
    index.add(*beta);
    QStringList names;
    for (const auto& app : InstalledApp::fromIndex(index)) names << app.name;
    // A plain character comparison would put "Beta" and "Zeta" before "alpha", since capitals sort
    // first. The expected order shows that case is ignored.
    EXPECT_EQ(names, QStringList({"alpha", "Beta", "Zeta"}));
    EXPECT_EQ(InstalledApp::fromIndex(index)[1].icon, QStringLiteral("beta-icon"));
}

}  // namespace
