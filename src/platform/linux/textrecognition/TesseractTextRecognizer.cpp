// Text recognition with Tesseract (LSTM models). Loading a model takes about half a second,
// so one engine is kept and loaded again only when the language set changes. Window pictures
// carry no resolution and their text is small: they are scaled up twice and read as one column.
// Built as a module of its own (TextRecognitionModule.h), loaded by the program's first
// recognition: only this library links the engine and its image libraries.
#include "platform/linux/TextRecognitionModule.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <malloc.h>

#include <type_traits>

namespace murvo {

namespace {

// The program's category of the same name (platform/Log.h keeps its categories in the
// program, which this module does not link): the lines print and are captured alike.
const QLoggingCategory& lc() {
    static const QLoggingCategory category("ScreenOCR", QtDebugMsg);
    return category;
}

QString modelFolder() {
    const QByteArray prefix = qgetenv("TESSDATA_PREFIX");
    if (!prefix.isEmpty()) return QString::fromLocal8Bit(prefix);
    for (const char* folder : {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata",
                               "/usr/share/tessdata"}) {
        if (QFileInfo::exists(QString::fromLatin1(folder))) return QString::fromLatin1(folder);
    }
    return {};
}

QString modelOf(const QString& tag) {
    if (tag.startsWith(QLatin1String("zh-Hant"))) return QStringLiteral("chi_tra");
    if (tag.startsWith(QLatin1String("zh-Hans"))) return QStringLiteral("chi_sim");
    if (tag.startsWith(QLatin1String("en"))) return QStringLiteral("eng");
    if (tag.startsWith(QLatin1String("ja"))) return QStringLiteral("jpn");
    return {};
}

struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

class TesseractTextRecognizer final : public TextRecognizer {
public:
    ~TesseractTextRecognizer() override {
        if (engine_) engine_->End();
    }

    void release() override {
        if (!engine_) return;
        engine_->End();
        engine_.reset();
        loaded_.clear();
        // The models are most of what the program holds while it waits in the tray: hand the
        // emptied heap back to the system.
        ::malloc_trim(0);
    }

    std::optional<QStringList> recognize(const WindowImage& image, const QStringList& languages) override {
        if (image.isNull() || image.pixels.size() < qsizetype(image.width) * image.height * 4) return std::nullopt;
        if (!load(languages)) return std::nullopt;

        PixPtr pix(pixCreate(image.width, image.height, 32));
        if (!pix) return std::nullopt;
        const auto* in = reinterpret_cast<const quint32*>(image.pixels.constData());
        l_uint32* data = pixGetData(pix.get());
        const int wpl = pixGetWpl(pix.get());
        for (int y = 0; y < image.height; ++y) {
            l_uint32* line = data + qsizetype(y) * wpl;
            for (int x = 0; x < image.width; ++x) {
                const quint32 p = in[qsizetype(y) * image.width + x];
                line[x] = ((p & 0x00FFFFFFu) << 8) | 0xFFu;  // 0xAARRGGBB to Leptonica's RGBA words
            }
        }
        PixPtr scaled(pixScale(pix.get(), 2.0f, 2.0f));
        if (!scaled) return std::nullopt;
        engine_->SetImage(scaled.get());
        engine_->SetSourceResolution(96);
        char* text = engine_->GetUTF8Text();
        engine_->Clear();
        if (!text) return std::nullopt;
        const QString all = QString::fromUtf8(text);
        delete[] text;
        QStringList lines;
        for (const QString& line : all.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty()) lines << trimmed;
        }
        return lines;
    }

    void prepare(const QStringList& languages) override { load(languages); }

private:
    // An engine with the models of these languages, loaded now unless it already is.
    bool load(const QStringList& languages) {
        const QString models = modelsFor(languages);
        if (models.isEmpty()) {
            qCWarning(lc()) << "No text-recognition model for" << languages;
            return false;
        }
        if (engine_ && models == loaded_) return true;
        if (engine_) engine_->End();
        engine_ = std::make_unique<tesseract::TessBaseAPI>();
        const QByteArray folder = modelFolder().toLocal8Bit();
        if (engine_->Init(folder.isEmpty() ? nullptr : folder.constData(), models.toLatin1().constData(),
                          tesseract::OEM_LSTM_ONLY) != 0) {
            qCWarning(lc()) << "Text recognition could not load" << models;
            engine_.reset();
            loaded_.clear();
            return false;
        }
        engine_->SetVariable("preserve_interword_spaces", "1");
        engine_->SetPageSegMode(tesseract::PSM_SINGLE_COLUMN);
        loaded_ = models;
        return true;
    }

    // The installed models of the wanted languages, in their order ("chi_tra+eng").
    static QString modelsFor(const QStringList& languages) {
        const QString folder = modelFolder();
        QStringList models;
        for (const QString& tag : languages) {
            const QString model = modelOf(tag);
            if (model.isEmpty() || models.contains(model)) continue;
            if (!QFileInfo::exists(folder + QLatin1Char('/') + model + QStringLiteral(".traineddata"))) continue;
            models << model;
        }
        return models.join(QLatin1Char('+'));
    }

    std::unique_ptr<tesseract::TessBaseAPI> engine_;
    QString loaded_;
};

}  // namespace

}  // namespace murvo

extern "C" __attribute__((visibility("default"))) murvo::TextRecognizer* murvo_create_text_recognizer(int version) {
    if (version != murvo::kTextRecognitionModuleVersion) return nullptr;
    return new murvo::TesseractTextRecognizer();
}
static_assert(std::is_same_v<decltype(&murvo_create_text_recognizer), murvo::CreateTextRecognizerEntry>);
