#pragma once

#include "../../data/ModeStoreFixture.h"
#include "data/DictionaryWord.h"
#include "data/SyncMarker.h"

#include <QStringList>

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

}  // namespace murvo::test
