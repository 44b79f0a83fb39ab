// The modes page's decisions: badges and summaries of the cards, hotkey digits, search, the
// empty state, opening the sheet, and reordering by dragging.
#include "ModesFixture.h"
#include "ui/modes/ModeCardList.h"
#include "ui/modes/ModeEditorModel.h"
#include "ui/modes/ModesPageViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace murvo;
using namespace murvo::test;

namespace {

// Puts a page model on the fixture's store, defaults, sheet and marker. The tests call the page as
// the QML would and read the cards back as maps, with no window involved.
class ModesPageViewModelTest : public ModesFixture {
protected:
    void SetUp() override {
        ModesFixture::SetUp();
        // The page takes the sheet as a raw pointer, so the base SetUp has to make the sheet
        // first.
        page = std::make_unique<ModesPageViewModel>(main(), defaults, sheet.get(), clock, &marker);
    }
    void TearDown() override {
        // The page goes before the base TearDown, which destroys the sheet the page was given.
        page.reset();
        ModesFixture::TearDown();
    }
    QStringList cardNames() const {
        QStringList names;
        for (const auto& card : page->cards()->cards()) names << card.value(QStringLiteral("name")).toString();
        return names;
    }
    // Finds a card by name, so names must be unique within a test. An unknown or filtered-out name
    // gives an empty map, whose values read as false, 0 or an empty string.
    QVariantMap card(const QString& name) const {
        for (const auto& card : page->cards()->cards())
            if (card.value(QStringLiteral("name")).toString() == name) return card;
        return {};
    }
    // Cards in one row, 100 wide, 10 apart, as the grid would report them.
    void layOutInARow() {
        // Columns follow the cards shown at the moment of the call, so this must run after modes
        // are added and after a search is set. Column 2 spans x 220 to 320.
        int column = 0;
        for (const auto& card : page->cards()->cards())
            page->reportCardFrame(card.value(QStringLiteral("modeId")).toString(), QRectF(column++ * 110, 0, 100, 84));
    }
    // Column 2 gives x = 2 * 110 + 50 = 270; 42 is half the card height of 84.
    QPointF centreOfColumn(int column) const { return {column * 110 + 50.0, 42}; }

    std::unique_ptr<ModesPageViewModel> page;
};

// A badge needs an index, an enabled mode and a known modifier. "none" still shows the bare digit,
// while "off" and the unknown "hyper" give no badge at all.
TEST(ModeCardRules, HotkeyBadge) {
    struct Case { std::optional<int> index; bool enabled; const char* modifier; std::optional<QString> badge; };
    const Case cases[] = {
        {3, true, "option", QStringLiteral("Alt+3")},
        {1, true, "control", QStringLiteral("Super+1")},
        {2, true, "command", QStringLiteral("Ctrl+2")},
        {9, true, "shift", QStringLiteral("Shift+9")},
        {4, true, "none", QStringLiteral("4")},
        {4, true, "off", std::nullopt},
        {4, true, "hyper", std::nullopt},
        {4, false, "option", std::nullopt},
        {std::nullopt, true, "option", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modifier);
        EXPECT_EQ(ModesPageViewModel::hotkeyBadgeText(c.index, c.enabled, QString::fromUtf8(c.modifier)), c.badge);
    }
}

TEST_F(ModesPageViewModelTest, SummaryPrefersSitesThenApplicationsThenLanguage) {
    auto mode = addMode(QStringLiteral("Mixed"));
    // The display name is the id in upper case, so the summary below proves that it shows names,
    // not ids, and stops after two of the three.
    for (const char* app : {"a.one", "b.two", "c.three"}) data.addAppBinding(app, QString::fromUtf8(app).toUpper(), mode, main());
    EXPECT_EQ(ModesPageViewModel::bindingSummary(*mode), QStringLiteral("A.ONE, B.TWO"));
    data.addURLBinding(QStringLiteral("docs.example.com"), mode, main());
    EXPECT_EQ(ModesPageViewModel::bindingSummary(*mode), QStringLiteral("docs.example.com"));

    auto plain = addMode(QStringLiteral("Plain"));
    // With no site, application or language the summary is a single space, not an empty string.
    EXPECT_EQ(ModesPageViewModel::bindingSummary(*plain), QStringLiteral(" "));
    plain->setLanguageCode(QStringLiteral("ja"));
    EXPECT_EQ(ModesPageViewModel::bindingSummary(*plain), QStringLiteral("日本語"));

    // Four applications: three icons and "+1"; the site binding wins the summary only.
    data.addAppBinding(QStringLiteral("d.four"), QStringLiteral("D"), mode, main());
    const QVariantMap mixed = card(QStringLiteral("Mixed"));
    EXPECT_EQ(mixed.value(QStringLiteral("iconKind")).toString(), QStringLiteral("apps"));
    EXPECT_EQ(mixed.value(QStringLiteral("appIcons")).toList().size(), 3);
    EXPECT_EQ(mixed.value(QStringLiteral("extraApps")).toInt(), 1);
    EXPECT_EQ(card(QStringLiteral("Plain")).value(QStringLiteral("initial")).toString(), QStringLiteral("P"));
}

TEST_F(ModesPageViewModelTest, HotkeyDigitsGoToTheFirstNineEnabledModes) {
    // Only m3 is disabled. It gets no digit and does not use one up, so m4 takes 3, m10 takes 9,
    // and m11 and m12 are left without.
    for (int i = 1; i <= 12; ++i) addMode(QStringLiteral("m%1").arg(i), i != 3);
    QStringList badges;
    for (const auto& card : page->cards()->cards()) badges << card.value(QStringLiteral("badge")).toString();
    EXPECT_EQ(badges, QStringList({"Alt+1", "Alt+2", "", "Alt+3", "Alt+4", "Alt+5", "Alt+6", "Alt+7", "Alt+8", "Alt+9", "", ""}));

    // Writing the preference is enough: the next read of the cards follows it without a call to
    // the page.
    defaults.setValue(QStringLiteral("modeSwitchModifier"), QStringLiteral("off"));
    EXPECT_FALSE(card(QStringLiteral("m1")).value(QStringLiteral("hasBadge")).toBool());
    defaults.setValue(QStringLiteral("modeSwitchModifier"), QStringLiteral("none"));
    EXPECT_EQ(card(QStringLiteral("m2")).value(QStringLiteral("badge")).toString(), QStringLiteral("2"));

    // A search narrows the cards, not the digits.
    page->setSearchText(QStringLiteral("M1"));
    // The match ignores case and accepts a part of the name, so "M1" finds m1 and m10 to m12.
    EXPECT_EQ(cardNames(), QStringList({"m1", "m10", "m11", "m12"}));
    // m10 is the ninth enabled mode of the whole list. Counted over the cards found, it would be
    // the second.
    EXPECT_EQ(card(QStringLiteral("m10")).value(QStringLiteral("badge")).toString(), QStringLiteral("9"));
    EXPECT_EQ(card(QStringLiteral("m11")).value(QStringLiteral("badge")).toString(), QString());
    EXPECT_EQ(card(QStringLiteral("m1")).value(QStringLiteral("badge")).toString(), QStringLiteral("1"));
    page->setSearchText(QStringLiteral("nothing"));
    EXPECT_TRUE(cardNames().isEmpty());
    // A search without a match is not an empty page, because the modes are still stored.
    EXPECT_FALSE(page->showsEmptyState());
}

TEST_F(ModesPageViewModelTest, EmptyPageOpensABlankModeAndStaysEmptyUntilItHasContent) {
    EXPECT_TRUE(page->showsEmptyState());
    page->addCustomMode();
    ASSERT_TRUE(sheet->editingMode());
    // The blank mode is stored as soon as the editor opens, so the empty state cannot depend on
    // the number of stored modes alone.
    EXPECT_EQ(all<DictationMode>().size(), 1u);
    EXPECT_TRUE(page->showsEmptyState());

    sheet->editor()->setName(QStringLiteral("Notes"));
    EXPECT_FALSE(page->showsEmptyState());
    EXPECT_EQ(cardNames(), QStringList({"Notes"}));

    // A blank mode on its own with the sheet closed shows the grid, not the empty card.
    sheet->editor()->setName(QString());
    sheet->close();
    EXPECT_FALSE(page->showsEmptyState());
}

TEST_F(ModesPageViewModelTest, EditorAndPreviewReplaceEachOther) {
    auto mode = addMode(QStringLiteral("Work"));
    page->previewPreset(QStringLiteral("codeReview"));
    // The sheet ID is a prefix for the kind, "preset-" or "mode-", followed by the template's raw
    // value or the mode's id.
    EXPECT_EQ(sheet->sheetID(), QStringLiteral("preset-codeReview"));
    page->openEditor(idOf(mode));
    EXPECT_EQ(sheet->sheetID(), QStringLiteral("mode-") + idOf(mode));
    EXPECT_EQ(sheet->previewingPresetId(), QString());
    page->previewPreset(QStringLiteral("bulletNotes"));
    EXPECT_FALSE(sheet->editingMode());
    EXPECT_EQ(sheet->sheetID(), QStringLiteral("preset-bulletNotes"));
    // An unknown template is ignored, and the preview already open stays.
    page->previewPreset(QStringLiteral("noSuchTemplate"));
    EXPECT_EQ(sheet->sheetID(), QStringLiteral("preset-bulletNotes"));
}

TEST_F(ModesPageViewModelTest, CardActionsChangeTheStore) {
    auto a = addMode(QStringLiteral("A"));
    auto b = addMode(QStringLiteral("B"));
    page->toggleDefault(idOf(a));
    // Only one mode can be the default: choosing B takes the flag from A.
    page->toggleDefault(idOf(b));
    EXPECT_FALSE(card(QStringLiteral("A")).value(QStringLiteral("isDefault")).toBool());
    EXPECT_TRUE(card(QStringLiteral("B")).value(QStringLiteral("isDefault")).toBool());
    page->toggleEnabled(idOf(a));
    EXPECT_FALSE(card(QStringLiteral("A")).value(QStringLiteral("isEnabled")).toBool());
    page->deleteMode(idOf(b));
    EXPECT_EQ(cardNames(), QStringList({"A"}));
    // Only the last mark is compared, since the deletion was the last action. The handle b still
    // gives its id after the mode has left the store.
    EXPECT_EQ(marker.marks.back(), (RecordingSyncMarker::Mark{RecordingSyncMarker::Mark::deleted, b->id()}));
}

// The dragged card takes the index of the card it is dropped on, and those between shift by one.
// Moving forward it lands after the target (1 over 3 gives 2, 3, 1, 4), moving back before it (4
// over 2 gives 1, 4, 2, 3).
TEST_F(ModesPageViewModelTest, DraggingOntoACardMovesToItsPlace) {
    struct Case { int from; int over; QStringList order; };
    const Case cases[] = {
        {0, 2, {"2", "3", "1", "4"}},
        {3, 1, {"1", "4", "2", "3"}},
        {1, 1, {"1", "2", "3", "4"}},  // over itself
        {1, -1, {"1", "2", "3", "4"}},  // over empty space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.over);
        // Each case starts from four new modes, so the order left by the one before does not carry
        // over.
        for (const auto& mode : all<DictationMode>()) data.deleteMode(mode, main());
        for (const char* name : {"1", "2", "3", "4"}) addMode(QString::fromUtf8(name));
        layOutInARow();
        // Drops the marks made by the set-up, so that the count below covers the drag alone.
        marker.marks.clear();
        const QString dragged = page->cards()->cards()[static_cast<size_t>(c.from)].value(QStringLiteral("modeId")).toString();
        const QPointF start = centreOfColumn(c.from);
        // A first small move stays inside the card's own frame, 50 + 5 out of 100, and starts the
        // drag; the second carries it to the target.
        page->dragChanged(dragged, start, start + QPointF(5, 0));
        // The last frame ends at x = 3 * 110 + 100 = 430, so (1000, 500) lies over no card.
        page->dragChanged(dragged, start, c.over < 0 ? QPointF(1000, 500) : centreOfColumn(c.over));
        // The cards change places during the drag already, before dragEnded; the stored order is
        // checked after the drop.
        EXPECT_EQ(cardNames(), c.order);
        EXPECT_TRUE(page->isDragging());
        page->dragEnded();
        EXPECT_FALSE(page->isDragging());
        EXPECT_EQ(storedNames(), c.order);
        // A drop marks all four modes, even in the two cases that leave the order as it was.
        EXPECT_EQ(marker.dirtyIds().size(), 4u);
        QList<qint64> positions;
        for (const auto& mode : all<DictationMode>()) positions << mode->sortOrder();
        // Sorted because only the set of positions matters here: 0 to 3, without gaps or
        // duplicates.
        std::sort(positions.begin(), positions.end());
        EXPECT_EQ(positions, QList<qint64>({0, 1, 2, 3}));
        // The highlight of a dropped card starts on the next turn; this lets it run before the
        // next case deletes the modes.
        drainEvents();
    }
}

// A frame holds its left and top edge but not its right and bottom one, so touching cards never
// both claim a point: x = 100 belongs to b alone.
TEST_F(ModesPageViewModelTest, ResolvedDropTargetUsesHalfOpenFrames) {
    auto a = addMode(QStringLiteral("a"));
    auto b = addMode(QStringLiteral("b"));
    const QHash<QUuid, QRectF> frames{{a->id(), QRectF(0, 0, 100, 84)}, {b->id(), QRectF(100, 0, 100, 84)}};
    const auto order = all<DictationMode>();
    EXPECT_EQ(ModesPageViewModel::dropTarget(order, a->id(), frames, {100, 0}), b->id());
    // This point is inside a, the card being dragged, and a card is not its own target.
    EXPECT_EQ(ModesPageViewModel::dropTarget(order, a->id(), frames, {99.5, 10}), std::nullopt);
    EXPECT_EQ(ModesPageViewModel::dropTarget(order, b->id(), frames, {0, 83.9}), a->id());
    EXPECT_EQ(ModesPageViewModel::dropTarget(order, b->id(), frames, {0, 84}), std::nullopt);
}

TEST_F(ModesPageViewModelTest, DragDuringSearchKeepsHiddenModesInPlace) {
    for (const char* name : {"x1", "hidden", "x2", "x3"}) addMode(QString::fromUtf8(name));
    page->setSearchText(QStringLiteral("x"));
    // Lays out the three cards found, so x1, x2 and x3 stand in columns 0, 1 and 2.
    layOutInARow();
    const QString x3 = card(QStringLiteral("x3")).value(QStringLiteral("modeId")).toString();
    // The hidden mode has no frame: it can never be a target.
    page->dragChanged(x3, centreOfColumn(2), centreOfColumn(0));
    page->dragEnded();
    // The move is made in the full order: x3 goes to the place of x1, and "hidden" stays between
    // x1 and x2.
    EXPECT_EQ(storedNames(), QStringList({"x3", "x1", "hidden", "x2"}));
}

TEST_F(ModesPageViewModelTest, DroppedCardIsHighlightedBriefly) {
    for (const char* name : {"a", "b", "c"}) addMode(QString::fromUtf8(name));
    layOutInARow();
    // Looks the card up again on each call, because card() returns a copy that would not follow
    // later changes.
    auto dropped = [&](const char* name) { return card(QString::fromUtf8(name)).value(QStringLiteral("isJustDropped")).toBool(); };
    const QString a = card(QStringLiteral("a")).value(QStringLiteral("modeId")).toString();
    const QString b = card(QStringLiteral("b")).value(QStringLiteral("modeId")).toString();

    page->dragChanged(a, centreOfColumn(0), centreOfColumn(0) + QPointF(6, 0));
    EXPECT_TRUE(card(QStringLiteral("a")).value(QStringLiteral("isDragging")).toBool());
    EXPECT_EQ(page->floatingWidth(), 100);
    // The floating card keeps its offset from the pointer: the frame's centre (50, 42) plus the 6
    // moved gives (56, 42).
    EXPECT_EQ(page->floatingPosition(), centreOfColumn(0) + QPointF(6, 0));
    page->dragEnded();
    EXPECT_FALSE(dropped("a")) << "the highlight starts on the next turn";
    drainEvents();
    EXPECT_TRUE(dropped("a"));
    // Half of the first highlight's time passes, so that b is dropped while a is still lit.
    clock.advance(std::chrono::milliseconds(200));

    page->dragChanged(b, centreOfColumn(1), centreOfColumn(1) + QPointF(6, 0));
    page->dragEnded();
    drainEvents();
    EXPECT_FALSE(dropped("a"));
    EXPECT_TRUE(dropped("b"));
    // The 400 ms count from b's own drop. By now 599 ms have passed since a's, so the end of the
    // first highlight must not put out the second.
    clock.advance(std::chrono::milliseconds(399));
    EXPECT_TRUE(dropped("b"));
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(dropped("b"));
}

// Without a reported frame there is no centre or width to start from: the floating card sits on
// the pointer itself and is 160 wide.
TEST_F(ModesPageViewModelTest, DragFromAnUnreportedCardCentresOnThePointer) {
    auto a = addMode(QStringLiteral("a"));
    page->dragChanged(idOf(a), {30, 40}, {35, 45});
    EXPECT_EQ(page->floatingPosition(), QPointF(35, 45));
    EXPECT_EQ(page->floatingWidth(), 160);
    EXPECT_EQ(page->floatingCard().value(QStringLiteral("name")).toString(), QStringLiteral("a"));
    page->dragEnded();
}

TEST_F(ModesPageViewModelTest, TemplateCardsReadTheirSecondLine) {
    const QVariantList presets = page->presets();
    // Stops the test here on a wrong count, since the fixed indexes below rely on five entries.
    ASSERT_EQ(presets.size(), 5);
    QStringList raw, subtitles;
    for (const auto& preset : presets) {
        raw << preset.toMap().value(QStringLiteral("rawValue")).toString();
        subtitles << preset.toMap().value(QStringLiteral("subtitle")).toString();
    }
    EXPECT_EQ(raw, QStringList({"formalEmail", "casualChat", "bulletNotes", "codeReview", "translateEnglish"}));
    // The second line is a site for the first template and a short description for the third and
    // fifth.
    EXPECT_EQ(subtitles[0], QStringLiteral("mail.google.com"));
    EXPECT_EQ(subtitles[2], QStringLiteral("條列式重點整理"));
    EXPECT_EQ(subtitles[4], QStringLiteral("自然流暢英文翻譯"));
}

}  // namespace
