// Choosing the translation table: the interface language comes from the user's defaults (the
// speech language a sync may bring), and any text must pick a table of the tables folder or
// none — never a file elsewhere — and lookups through it answer. The tables themselves are
// built into the program, so no outside bytes reach Qt's table reader.
#include "FuzzInput.h"

#include "data/UiLocalization.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
QTemporaryDir* folder = nullptr;
murvo::UserDefaults* defaults = nullptr;
// One for the whole run, as the program keeps one: its tables load once, not per input.
murvo::UiLocalization* localization = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/murvo-fuzz-tables-XXXXXX"));
    QDir(folder->path()).mkpath(QStringLiteral("tables"));
    // A table just outside the folder: no identifier may reach it.
    QFile::copy(QStringLiteral(MURVO_FUZZ_TABLE), folder->filePath(QStringLiteral("murvo_out.qm")));
    QFile::copy(QStringLiteral(MURVO_FUZZ_TABLE), folder->filePath(QStringLiteral("tables/murvo_en.qm")));
    QFile::copy(QStringLiteral(MURVO_FUZZ_TABLE), folder->filePath(QStringLiteral("tables/murvo_zh-Hant.qm")));
    defaults = new murvo::UserDefaults(folder->filePath(QStringLiteral("defaults.json")));
    localization = new murvo::UiLocalization(*defaults, folder->filePath(QStringLiteral("tables")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString identifier = QString::fromUtf8(murvo::fuzz::bytes(data, size));
    const murvo::LocalizationBundle bundle = localization->bundleForLocale(identifier);
    if (!bundle.isSourceTexts() && bundle.name() != QLatin1String("en") && bundle.name() != QLatin1String("zh-Hant")) {
        std::abort();
    }
    for (const char* text : {"首頁", "%1 字", ""}) (void)bundle.text(text);
    return 0;
}
