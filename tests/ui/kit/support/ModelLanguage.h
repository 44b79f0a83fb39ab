#pragma once

#include "data/UiLocalization.h"

#include <QString>

namespace murvo::test {

// While it lives, the models' texts (category names among them) are looked up in `locale`'s
// interface tables, as a user of that language sees them.
struct ModelLanguage {
    explicit ModelLanguage(const char* locale) {
        UiLocalization::shared().setInterfaceLocaleResolver([name = QString::fromLatin1(locale)](const QString&) { return name; });
    }
    ~ModelLanguage() { UiLocalization::shared().setInterfaceLocaleResolver({}); }
    ModelLanguage(const ModelLanguage&) = delete;
    ModelLanguage& operator=(const ModelLanguage&) = delete;
};

}  // namespace murvo::test
