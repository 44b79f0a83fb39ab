// The text-recognition engine lives in a module of its own (linux/textrecognition/), loaded by
// the first prepare() or recognize() on the recognition worker: the engine's libraries (the
// image library with its codecs) would otherwise be mapped and relocated at every start, and the
// program uses them only when a dictation captures the screen.
#include "platform/TextRecognizer.h"

#include "platform/Log.h"
#include "platform/linux/TextRecognitionModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <memory>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "ScreenOCR")

// The engine's type information is the module's own copy; the sanitizers' vptr and function-type
// checks compare such copies by name on Linux, so calls into it are checked like any other.
class ModuleTextRecognizer final : public TextRecognizer {
public:
    explicit ModuleTextRecognizer(QStringList candidates) : candidates_(std::move(candidates)) {}

    std::optional<QStringList> recognize(const WindowImage& image, const QStringList& languages) override {
        if (!load()) return std::nullopt;
        return engine_->recognize(image, languages);
    }

    void prepare(const QStringList& languages) override {
        if (load()) engine_->prepare(languages);
    }

    // Frees the engine's models; the module itself stays loaded.
    void release() override {
        if (engine_) engine_->release();
    }

private:
    // The module's engine, loaded now unless it already is. A module that is missing or does
    // not load is tried once and logged once.
    bool load() {
        if (engine_) return true;
        if (tried_) return false;
        tried_ = true;
        QString path;
        for (const QString& candidate : candidates_) {
            if (QFileInfo(candidate).isFile()) {
                path = candidate;
                break;
            }
        }
        if (path.isEmpty()) {
            qCWarning(lc()).noquote() << "Text recognition unavailable: no module at" << candidates_.join(QStringLiteral(", "));
            return false;
        }
        // Never unloaded: the engine's OpenMP threads outlive any one recognition, and unloading
        // their library under them crashes.
        void* module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!module) {
            qCWarning(lc()).noquote() << "Text recognition unavailable:" << QString::fromLocal8Bit(::dlerror());
            return false;
        }
        const auto create = reinterpret_cast<CreateTextRecognizerEntry>(::dlsym(module, kTextRecognitionModuleEntry));
        if (!create) {
            qCWarning(lc()).noquote() << "Text recognition unavailable:" << path << "has no" << kTextRecognitionModuleEntry;
            return false;
        }
        engine_.reset(create(kTextRecognitionModuleVersion));
        if (!engine_) {
            qCWarning(lc()).noquote() << "Text recognition unavailable:" << path << "was built for another version of the program";
            return false;
        }
        qCDebug(lc()).noquote() << "Text recognition module loaded from" << path;
        return true;
    }

    const QStringList candidates_;
    std::unique_ptr<TextRecognizer> engine_;
    bool tried_ = false;
};

// Where the module is: beside an installed program (its library folder, named relative to the
// program's), else where this build tree makes it. The program's own location, never the
// environment, picks the code that is loaded.
QStringList moduleCandidates() {
    QStringList candidates{QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                           QStringLiteral(MURVO_TEXT_RECOGNITION_MODULE_INSTALLED) + QLatin1Char('/') +
                                           QLatin1String(kTextRecognitionModuleFile))};
#ifdef MURVO_TEXT_RECOGNITION_MODULE_BUILD_PATH
    candidates << QStringLiteral(MURVO_TEXT_RECOGNITION_MODULE_BUILD_PATH);
#endif
    return candidates;
}

}  // namespace

std::unique_ptr<TextRecognizer> createModuleTextRecognizer(const QStringList& modulePaths) {
    return std::make_unique<ModuleTextRecognizer>(modulePaths);
}

std::unique_ptr<TextRecognizer> createDesktopTextRecognizer() { return createModuleTextRecognizer(moduleCandidates()); }

}  // namespace murvo
