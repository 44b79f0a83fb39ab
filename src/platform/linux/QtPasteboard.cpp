// The general pasteboard as the X11 CLIPBOARD, through QClipboard, and the PRIMARY selection
// the same way (the X terminals of old paste only that one, with Shift+Insert). The data this program
// offers is a mime-data object that notes when another program fetches it, which is how the
// inserter knows that the target has read the pasted text. Clipboard managers fetch every new
// selection too, so a fetch counts only when its requestor window belongs to the program of
// the window the text was meant for: the same X client (an X client's windows share its
// resource-id base), or another connection of the same process (browsers and Electron programs
// fetch the clipboard over a connection of their own), which the X server names through the
// X-Resource extension. Qt hides the requestor; a native event filter sees each selection
// request just before Qt answers it. Qt answers a request for the type list (TARGETS) without
// fetching data, so the filter reports those itself.
#include "platform/Pasteboard.h"

#include "platform/Log.h"
#include "platform/SerialExecutor.h"
#include "platform/linux/X11ClientProcess.h"
#include "platform/linux/X11ClipboardReader.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoro/QCoroFuture>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "Pasteboard")

// A foreign owner's format that does not answer within this is left out of the snapshot, and
// the whole snapshot gives up after the budget: the dictation waits for it.
constexpr std::chrono::milliseconds kFormatWait{250};
constexpr std::chrono::milliseconds kSnapshotBudget{1000};

// The requestor window of the selection request Qt is answering right now (0 outside one).
class SelectionRequestWatcher final : public QAbstractNativeEventFilter {
public:
    explicit SelectionRequestWatcher(const char* selection) : selectionName_(selection) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            connection_ = x11->connection();
            if (connection_) clientMask_ = xcb_get_setup(connection_)->resource_id_mask;
        }
        qGuiApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST) return false;
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        requestor_ = request->requestor;
        // Qt answers the request right after this filter; forget it once that is done.
        if (!resetQueued_) {
            resetQueued_ = true;
            QTimer::singleShot(0, qGuiApp, [this] {
                requestor_ = 0;
                resetQueued_ = false;
            });
        }
        if (onTypesAsked_ && targetsAtom_ != 0 && request->selection == selectionAtom_ && request->target == targetsAtom_) {
            onTypesAsked_();
        }
        return false;
    }

    // Called while a request for the selection's type list is being answered.
    void setOnTypesAsked(std::function<void()> onTypesAsked) {
        // The atoms are looked up with the first text written, not while the program starts.
        if (onTypesAsked && connection_ && targetsAtom_ == 0) {
            const auto selection = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(selectionName_)), selectionName_);
            const auto targets = xcb_intern_atom(connection_, 0, 7, "TARGETS");
            selectionAtom_ = atomOf(xcb_intern_atom_reply(connection_, selection, nullptr));
            targetsAtom_ = atomOf(xcb_intern_atom_reply(connection_, targets, nullptr));
        }
        onTypesAsked_ = std::move(onTypesAsked);
    }

    std::uint32_t requestor() const { return requestor_; }
    // Whether two windows were made by the same X client.
    bool sameClient(std::uint64_t a, std::uint64_t b) const {
        if (clientMask_ == 0 || a == 0 || b == 0) return false;
        return (a & ~std::uint64_t(clientMask_)) == (b & ~std::uint64_t(clientMask_));
    }
    // The process of the requestor's client, and of the program that owns a top-level window.
    std::optional<std::int64_t> requestorProcess(std::uint32_t requestor) const {
        return x11ClientProcess(connection_, requestor);
    }
    std::optional<std::int64_t> windowProcess(std::uint64_t window) const {
        return x11WindowProcess(connection_, static_cast<std::uint32_t>(window));
    }

private:
    static xcb_atom_t atomOf(xcb_intern_atom_reply_t* reply) {
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }

    const char* selectionName_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t requestor_ = 0;
    std::uint32_t clientMask_ = 0;
    xcb_atom_t selectionAtom_ = 0;
    xcb_atom_t targetsAtom_ = 0;
    std::function<void()> onTypesAsked_;
    bool resetQueued_ = false;
};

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

// Reads other programs' selections: one thread for both selections (a paste reads one at a
// time), started by the first paste rather than with the program.
SerialExecutor& snapshotReader() {
    static auto* reader = new SerialExecutor(QStringLiteral("clipboard snapshot"));
    return *reader;
}

class QtPasteboard final : public Pasteboard {
public:
    // `selection` names the X selection of `mode`.
    QtPasteboard(QClipboard::Mode mode, const char* selection)
        : mode_(mode), selection_(selection), watcher_(selection) {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode changed) {
            if (changed != mode_ || writing_) return;
            if (!owned()) ++changeCount_;
        });
    }

    qint64 changeCount() const override { return changeCount_; }

    QCoro::Task<PasteboardSnapshot> snapshot() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (owned()) {
            // Our own data: read in process, the X server would only hand the request back to us.
            const QMimeData* data = clipboard->mimeData(mode_);
            if (!data) co_return PasteboardSnapshot{};
            if (auto* own = dynamic_cast<const TrackedMimeData*>(data)) co_return own->contents();
            PasteboardSnapshot result;
            for (const QString& type : data->formats()) {
                const QByteArray bytes = data->data(type);
                if (!bytes.isNull()) result.entries.emplace_back(type, bytes);
            }
            co_return result;
        }
        // Another program's data: every format is a round trip to it, and one that never
        // answers must not hold the main thread, where the keyboard grabs are answered.
        const char* selection = selection_;
        auto reading = snapshotReader().run([selection] { return readClipboardSelection(kFormatWait, kSnapshotBudget, selection); });
        const ClipboardRead read = co_await reading;
        if (!read.skipped.isEmpty()) {
            qCWarning(lc()).noquote() << "Clipboard snapshot left out formats the owner did not answer in time:"
                                      << read.skipped.join(QStringLiteral(", "));
        }
        co_return read.snapshot;
    }

    void write(const PasteboardSnapshot& contents, std::uint64_t readerWindow) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        writing_ = true;
        ++changeCount_;
        if (contents.empty()) {
            watcher_.setOnTypesAsked(nullptr);
            clipboard->clear(mode_);
        } else {
            const qint64 count = changeCount_;
            QPointer<QtPasteboard> self(this);
            SelectionRequestWatcher* watcher = &watcher_;
            // Whether the requestor belongs to the reader; a browser asks tens of times per
            // paste, so the latest requestor's answer is kept.
            struct Reader {
                std::optional<std::int64_t> process;  // asked once the first request by another client comes (0: unknown)
                std::uint32_t lastRequestor = 0;
                bool lastWasReader = false;
            };
            auto reader = std::make_shared<Reader>();
            auto fromReader = [watcher, readerWindow, reader] {
                const std::uint32_t requestor = watcher->requestor();
                if (readerWindow == 0 || watcher->sameClient(requestor, readerWindow)) return true;
                if (requestor != 0 && requestor == reader->lastRequestor) return reader->lastWasReader;
                if (!reader->process) reader->process = watcher->windowProcess(readerWindow).value_or(0);
                const std::optional<std::int64_t> process = requestor ? watcher->requestorProcess(requestor) : std::nullopt;
                reader->lastRequestor = requestor;
                reader->lastWasReader = process && *reader->process != 0 && *process == *reader->process;
                if (!reader->lastWasReader) qCDebug(lc()) << "Clipboard read by another program" << Qt::hex << requestor << "; not the target";
                return reader->lastWasReader;
            };
            // Fetches and questions arrive while the desktop's selection requests are handled;
            // report them after.
            auto report = [self, count, fromReader](void (Pasteboard::*signal)(qint64)) {
                if (!fromReader()) return;
                QMetaObject::invokeMethod(
                    self.data(), [self, count, signal] { if (self) (self.data()->*signal)(count); }, Qt::QueuedConnection);
            };
            auto onRead = [report] { report(&Pasteboard::contentsRead); };
            watcher_.setOnTypesAsked([report] { report(&Pasteboard::typesAsked); });
            clipboard->setMimeData(new TrackedMimeData(contents, onRead), mode_);
        }
        writing_ = false;
    }

private:
    bool owned() const {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return mode_ == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    }

    QClipboard::Mode mode_;
    const char* selection_;
    SelectionRequestWatcher watcher_;
    qint64 changeCount_ = 0;
    bool writing_ = false;
};

}  // namespace

Pasteboard& desktopPasteboard() {
    static auto* instance = new QtPasteboard(QClipboard::Clipboard, "CLIPBOARD");
    return *instance;
}

Pasteboard& desktopPrimarySelection() {
    static auto* instance = new QtPasteboard(QClipboard::Selection, "PRIMARY");
    return *instance;
}

}  // namespace murvo
