// The general pasteboard as the X11 CLIPBOARD, through QClipboard. The data this program
// offers is a mime-data object that notes when another program fetches it, which is how the
// inserter knows that the target has read the pasted text.
#include "platform/Pasteboard.h"

#include "platform/Log.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace murvo {

namespace {

class TrackedMimeData final : public QMimeData {
public:
    TrackedMimeData(const PasteboardSnapshot& contents, std::function<void()> onRead)
        : contents_(contents), onRead_(std::move(onRead)) {
        for (const auto& [type, data] : contents_.entries) formats_ << type;
    }

    QStringList formats() const override { return formats_; }
    bool hasFormat(const QString& type) const override { return formats_.contains(type); }

    const PasteboardSnapshot& contents() const { return contents_; }

protected:
    QVariant retrieveData(const QString& type, QMetaType metaType) const override {
        QByteArray data;
        bool found = false;
        for (const auto& [t, d] : contents_.entries) {
            if (t == type) {
                data = d;
                found = true;
                break;
            }
        }
        if (!found) return {};
        if (onRead_) onRead_();
        if (metaType.id() == QMetaType::QString) return QString::fromUtf8(data);
        return data;
    }

private:
    PasteboardSnapshot contents_;
    QStringList formats_;
    std::function<void()> onRead_;
};

class QtPasteboard final : public Pasteboard {
public:
    QtPasteboard() {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode != QClipboard::Clipboard || writing_) return;
            if (!QGuiApplication::clipboard()->ownsClipboard()) ++changeCount_;
        });
    }

    qint64 changeCount() const override { return changeCount_; }

    PasteboardSnapshot snapshot() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
        if (!data) return {};
        if (auto* own = dynamic_cast<const TrackedMimeData*>(data); own && clipboard->ownsClipboard()) {
            return own->contents();
        }
        PasteboardSnapshot result;
        for (const QString& type : data->formats()) {
            const QByteArray bytes = data->data(type);
            if (!bytes.isNull()) result.entries.emplace_back(type, bytes);
        }
        return result;
    }

    void write(const PasteboardSnapshot& contents) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        writing_ = true;
        ++changeCount_;
        if (contents.empty()) {
            clipboard->clear(QClipboard::Clipboard);
        } else {
            const qint64 count = changeCount_;
            QPointer<QtPasteboard> self(this);
            // Fetches arrive while the desktop's selection requests are handled; report them after.
            auto onRead = [self, count] {
                QMetaObject::invokeMethod(
                    self.data(), [self, count] { if (self) emit self->contentsRead(count); }, Qt::QueuedConnection);
            };
            clipboard->setMimeData(new TrackedMimeData(contents, onRead), QClipboard::Clipboard);
        }
        writing_ = false;
    }

private:
    qint64 changeCount_ = 0;
    bool writing_ = false;
};

}  // namespace

Pasteboard& desktopPasteboard() {
    static auto* instance = new QtPasteboard();
    return *instance;
}

}  // namespace murvo
