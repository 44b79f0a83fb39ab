#pragma once

#include "../../data/ModeStoreFixture.h"
#include "data/DictionaryWord.h"
#include "data/SyncMarker.h"
#include "platform/NotificationCenter.h"
#include "ui/pages/DictionaryViewModel.h"

#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace murvo::test {

// Records every word and category mark, in order, as "word+ foo", "word- foo",
// "category+ name", "category- name".
class WordSyncMarker final : public SyncMarker {
public:
    void markModeDirty(const QUuid&) override {}
    void markModeDeleted(const QUuid&) override {}
    void markWordDirty(const QString& word) override { marks << QStringLiteral("word+ ") + word; }
    void markWordDeleted(const QString& word) override { marks << QStringLiteral("word- ") + word; }
    void markCategoryDirty(const QString& name) override { marks << QStringLiteral("category+ ") + name; }
    void markCategoryDeleted(const QString& name) override { marks << QStringLiteral("category- ") + name; }
    void markPrefsDirty() override {}

    QStringList marks;
};

inline QString u(const char* text) { return QString::fromUtf8(text); }

inline QStringList texts(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items) list << u(item);
    return list;
}

// A store under the dictionary page's model; each test makes the model as its page gets it.
class DictionaryFixture : public ModeStoreFixture {
protected:
    void TearDown() override {
        vm.reset();
        ModeStoreFixture::TearDown();
    }

    // Words are made a minute apart, so creation order is insertion order.
    void words(std::initializer_list<std::pair<const char*, std::optional<QString>>> items) {
        for (const auto& [text, category] : items) {
            main().insert(std::make_shared<DictionaryWord>(u(text), category, false));
            later();
        }
        ASSERT_TRUE(main().save());
        drainEvents();
    }
    std::optional<QString> storedCategory(const QString& text) {
        for (const auto& w : all<DictionaryWord>())
            if (w->word() == text) return w->category();
        return std::nullopt;
    }
    std::optional<QString> storedCategory(const char* text) { return storedCategory(u(text)); }

    NotificationCenter center;
    WordSyncMarker marker;
    std::unique_ptr<DictionaryViewModel> vm;
};

}  // namespace murvo::test
