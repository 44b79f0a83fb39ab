#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace murvo {

// What a pasteboard held: its types with their data, in the order the owner offered them.
// The desktop clipboard holds one item, so a snapshot is that item's types.
struct PasteboardSnapshot {
    std::vector<std::pair<QString, QByteArray>> entries;
    bool empty() const { return entries.empty(); }
    friend bool operator==(const PasteboardSnapshot&, const PasteboardSnapshot&) = default;
};

// The desktop's general pasteboard (the clipboard). Main thread only.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Rises with every change of the contents, ours and other programs' alike.
    virtual qint64 changeCount() const = 0;
    // Every type whose data can be read; types that cannot be read, or that the owner does
    // not answer in time, are left out. The reads never block the calling thread.
    virtual QCoro::Task<PasteboardSnapshot> snapshot() = 0;
    // Replaces the contents; an empty snapshot clears the pasteboard. With `readerWindow`, only
    // reads by the program that owns that window are reported (contentsRead, typesAsked); clipboard
    // managers and other programs read too, and their reads say nothing about the paste.
    virtual void write(const PasteboardSnapshot& contents, std::uint64_t readerWindow = 0) = 0;

signals:
    // The expected reader (any program when none was named) read data of the contents this
    // program wrote last (with that change count).
    void contentsRead(qint64 changeCount);
    // The expected reader asked which types those contents offer. A paste asks before it
    // reads, and a browser asks many times around its reads; on a busy machine the asking
    // between two reads can take longer than the reads' own spacing.
    void typesAsked(qint64 changeCount);
};

}  // namespace murvo

namespace murvo {
// The desktop clipboard; one instance, created on first use on the main thread (needs a
// QGuiApplication).
Pasteboard& desktopPasteboard();
// The desktop's PRIMARY selection (what is selected, pasted with the middle button or, in the
// X terminals of old, Shift+Insert); same terms.
Pasteboard& desktopPrimarySelection();
}  // namespace murvo
