/*
 * Gives the modes tests one store with user defaults, a sync marker, the data layer and the sheet
 * state around it. The same marker goes to the data layer and the sheet, so a test can read the
 * marks of both in one place. The sheet works on main(), so it is made after the base SetUp and
 * dropped before the base TearDown.
 */
#pragma once

#include "ModeStoreFixture.h"
#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/ModesViewModel.h"
#include "data/URLBinding.h"
#include "platform/UserDefaults.h"
#include "ui/modes/ModeSheetState.h"

#include <QStringList>

namespace murvo::test {

// A store, user defaults, a recording sync marker and the window's sheet.
class ModesFixture : public ModeStoreFixture {
protected:
    void SetUp() override {
        ModeStoreFixture::SetUp();
        sheet = std::make_unique<ModeSheetState>(main(), defaults, &marker);
    }
    void TearDown() override {
        sheet.reset();
        ModeStoreFixture::TearDown();
    }

    // A stored mode made through the data layer, as the page would make it.
    Ptr<DictationMode> addMode(const QString& name, bool enabled = true) {
        auto id = data.createCustomMode(name, main());
        EXPECT_TRUE(id);
        auto mode = ModesViewModel::mode(*id, main());
        // A new mode starts enabled, so one toggle turns it off.
        if (!enabled) data.toggleEnabled(mode);
        return mode;
    }
    QStringList storedNames() {
        QStringList names;
        using K = DictationMode::Key;
        for (const auto& mode : main().fetch<DictationMode>({std::nullopt, {{K::sortOrder, SortOrder::forward}}}).valueOr({}))
            names << mode->name();
        return names;
    }
    static QString idOf(const Ptr<DictationMode>& mode) { return mode->id().toString(QUuid::WithoutBraces).toUpper(); }

    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    RecordingSyncMarker marker;
    // Declared after marker, because its initializer uses it.
    ModesViewModel data{marker, nullptr};
    std::unique_ptr<ModeSheetState> sheet;
};

}  // namespace murvo::test
