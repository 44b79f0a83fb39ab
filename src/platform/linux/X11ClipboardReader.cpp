// The user's clipboard read the way any X client reads a selection (ConvertSelection, then the
// property, INCR for large data), on a connection of its own with a deadline on every wait, so
// that an owner that never answers costs a bounded time on a worker thread and nothing on the
// main thread.
#include "platform/linux/X11ClipboardReader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

namespace {

using SteadyClock = std::chrono::steady_clock;

const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString kPlainText = QStringLiteral("text/plain");

// Targets that describe the selection or act on it rather than hold its data.
bool isMetaTarget(const QString& name) {
    static const QStringList meta{"TARGETS",          "MULTIPLE",        "TIMESTAMP",       "SAVE_TARGETS",
                                  "DELETE",           "INSERT_SELECTION", "INSERT_PROPERTY", "CLIPBOARD_MANAGER",
                                  "_QT_SELECTION"};
    return meta.contains(name);
}

// A raster encoding of a picture that the owner converts on request (Qt owners offer a dozen).
// With PNG offered, the snapshot keeps that one, lossless and taken by every program that pastes
// images, and skips these instead of waiting out each conversion of a large screenshot.
// Vector and animated originals (SVG, GIF) are kept as they are.
bool isDerivedImage(const QString& name) {
    static const QStringList raster{"image/bmp",  "image/cur",  "image/ico",  "image/jpeg", "image/jpg",
                                    "image/pbm",  "image/pgm",  "image/ppm",  "image/xbm",  "image/xpm",
                                    "image/tif",  "image/tiff", "image/webp", "image/wbmp", "image/icns",
                                    "image/tga",  "image/x-icon", "application/x-qt-image", "PIXMAP", "BITMAP"};
    return raster.contains(name);
}

// Text targets in the order they are preferred; the first one offered is read, once.
const QStringList& textTargets() {
    static const QStringList names{"UTF8_STRING", kUtf8Text, "STRING", kPlainText, "TEXT"};
    return names;
}

struct Property {
    Atom type = None;
    int format = 8;
    QByteArray bytes;
    std::vector<Atom> atoms;  // for 32-bit data: the items as read
};

class SelectionReader {
public:
    SelectionReader(Display* display, const char* selection) : display_(display) {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, 0, 0);
        XSelectInput(display_, window_, PropertyChangeMask);
        selection_ = XInternAtom(display_, selection, False);
        incr_ = XInternAtom(display_, "INCR", False);
    }
    ~SelectionReader() { XDestroyWindow(display_, window_); }

    bool hasOwner() const { return XGetSelectionOwner(display_, selection_) != None; }

    // The data of one target, or nothing when refused or not answered by `deadline`.
    std::optional<Property> convert(Atom target, SteadyClock::time_point deadline) {
        // A property of its own per request: a late answer to an abandoned request cannot be
        // taken for the answer to a later one.
        const QByteArray name = "MURVO_CLIPBOARD_SNAPSHOT_" + QByteArray::number(requests_++);
        const Atom property = XInternAtom(display_, name.constData(), False);
        XConvertSelection(display_, selection_, target, property, window_, CurrentTime);
        XFlush(display_);
        XEvent event;
        const bool answered = waitFor(event, deadline, [&](const XEvent& e) {
            return e.type == SelectionNotify && e.xselection.requestor == window_ && e.xselection.target == target &&
                   (e.xselection.property == None || e.xselection.property == property);
        });
        if (!answered || event.xselection.property == None) return std::nullopt;
        std::optional<Property> first = take(property);
        if (!first || first->type != incr_) return first;
        // Large data comes in chunks: each one is a new value of the property, which we take
        // (deleting it asks for the next); an empty chunk ends it.
        Property whole;
        bool typed = false;
        for (;;) {
            if (!waitFor(event, deadline, [&](const XEvent& e) {
                    return e.type == PropertyNotify && e.xproperty.window == window_ && e.xproperty.atom == property &&
                           e.xproperty.state == PropertyNewValue;
                })) {
                return std::nullopt;
            }
            std::optional<Property> chunk = take(property);
            if (!chunk) return std::nullopt;
            if (!typed) {
                whole.type = chunk->type;
                whole.format = chunk->format;
                typed = true;
            }
            if (chunk->bytes.isEmpty() && chunk->atoms.empty()) break;
            whole.bytes.append(chunk->bytes);
            whole.atoms.insert(whole.atoms.end(), chunk->atoms.begin(), chunk->atoms.end());
        }
        if (whole.bytes.isNull()) whole.bytes = QByteArray("");
        return whole;
    }

    QString atomName(Atom atom) {
        char* name = XGetAtomName(display_, atom);
        if (!name) return {};
        const QString result = QString::fromLatin1(name);
        XFree(name);
        return result;
    }

    Atom atom(const QString& name) { return XInternAtom(display_, name.toLatin1().constData(), False); }

private:
    template <typename Pred>
    bool waitFor(XEvent& out, SteadyClock::time_point deadline, Pred matches) {
        for (;;) {
            while (XPending(display_) > 0) {
                XNextEvent(display_, &out);
                if (matches(out)) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0) return false;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left.count()) + 1);
        }
    }

    std::optional<Property> take(Atom property) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window_, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) != Success) {
            return std::nullopt;
        }
        Property result;
        result.type = type;
        result.format = format;
        result.bytes = QByteArray("");
        if (data) {
            if (format == 8) {
                result.bytes = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
            } else if (format == 16) {
                const auto* items = reinterpret_cast<const short*>(data);
                for (unsigned long i = 0; i < count; ++i) {
                    const auto v = static_cast<std::uint16_t>(items[i]);
                    result.bytes.append(reinterpret_cast<const char*>(&v), 2);
                }
            } else if (format == 32) {
                // Xlib hands 32-bit items over as longs.
                const auto* items = reinterpret_cast<const long*>(data);
                for (unsigned long i = 0; i < count; ++i) {
                    result.atoms.push_back(static_cast<Atom>(items[i]));
                    const auto v = static_cast<std::uint32_t>(items[i]);
                    result.bytes.append(reinterpret_cast<const char*>(&v), 4);
                }
            }
            XFree(data);
        }
        return result;
    }

    Display* display_;
    Window window_ = None;
    Atom selection_ = None;
    Atom incr_ = None;
    int requests_ = 0;
};

}  // namespace

ClipboardRead readClipboardSelection(std::chrono::milliseconds perFormat, std::chrono::milliseconds budget,
                                     const char* selection) {
    ClipboardRead result;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) return result;
    SelectionReader reader(display.get(), selection);
    if (!reader.hasOwner()) return result;

    const auto end = SteadyClock::now() + budget;
    auto deadline = [&] { return std::min(SteadyClock::now() + perFormat, end); };

    const std::optional<Property> targets = reader.convert(reader.atom(QStringLiteral("TARGETS")), deadline());
    if (!targets) {
        result.skipped << QStringLiteral("TARGETS");
        return result;
    }
    QStringList offered;
    for (Atom target : targets->atoms) {
        const QString name = reader.atomName(target);
        if (!name.isEmpty() && !isMetaTarget(name) && !offered.contains(name)) offered << name;
    }

    bool textTaken = false;
    const bool pngOffered = offered.contains(QStringLiteral("image/png"));
    for (const QString& name : offered) {
        if (pngOffered && isDerivedImage(name)) continue;
        const bool text = textTargets().contains(name) || name == QLatin1String("COMPOUND_TEXT");
        if (text && textTaken) continue;
        if (SteadyClock::now() >= end) {
            if (!text) result.skipped << name;
            continue;
        }
        if (text) {
            textTaken = true;
            // The best text target the owner offers, read once; a later one is tried when it
            // does not answer.
            bool got = false;
            for (const QString& candidate : textTargets()) {
                if (!offered.contains(candidate) || SteadyClock::now() >= end) continue;
                const std::optional<Property> data = reader.convert(reader.atom(candidate), deadline());
                if (!data) {
                    result.skipped << candidate;
                    continue;
                }
                const QByteArray utf8 =
                    candidate == QLatin1String("STRING") ? QString::fromLatin1(data->bytes).toUtf8() : data->bytes;
                result.snapshot.entries.emplace_back(kUtf8Text, utf8);
                result.snapshot.entries.emplace_back(kPlainText, utf8);
                got = true;
                break;
            }
            if (!got && offered.contains(QStringLiteral("COMPOUND_TEXT"))) result.skipped << QStringLiteral("COMPOUND_TEXT");
            continue;
        }
        const std::optional<Property> data = reader.convert(reader.atom(name), deadline());
        if (!data) {
            result.skipped << name;
            continue;
        }
        result.snapshot.entries.emplace_back(name, data->bytes);
    }
    return result;
}

}  // namespace murvo
