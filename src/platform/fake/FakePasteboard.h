#pragma once

#include "platform/Pasteboard.h"

namespace murvo {

// A pasteboard in memory. Tests play the user (copy) and the target application (read).
class FakePasteboard final : public Pasteboard {
public:
    qint64 changeCount() const override { return changeCount_; }
    QCoro::Task<PasteboardSnapshot> snapshot() override { co_return contents_; }
    void write(const PasteboardSnapshot& contents, std::uint64_t readerWindow = 0) override {
        contents_ = contents;
        readerWindow_ = readerWindow;
        ++changeCount_;
        ++writes;
    }

    // Another program copies something.
    void userCopies(const QString& text) {
        contents_ = PasteboardSnapshot{{{QStringLiteral("text/plain"), text.toUtf8()}}};
        ++changeCount_;
    }
    // The target application fetches the contents (as the desktop reports it).
    QByteArray targetReads(const QString& type = QStringLiteral("text/plain")) { return readBy(readerWindow_, type); }
    // The program owning `window` fetches the contents (a clipboard manager, another program);
    // reported only when it is the expected reader.
    QByteArray readBy(std::uint64_t window, const QString& type = QStringLiteral("text/plain")) {
        if (readerWindow_ == 0 || window == readerWindow_) emit contentsRead(changeCount_);
        for (const auto& [t, d] : contents_.entries) {
            if (t == type) return d;
        }
        return {};
    }
    // The target application asks which types the contents offer.
    void targetAsksTypes() { emit typesAsked(changeCount_); }
    const PasteboardSnapshot& contents() const { return contents_; }
    std::uint64_t readerWindow() const { return readerWindow_; }
    int writes = 0;

private:
    PasteboardSnapshot contents_;
    qint64 changeCount_ = 0;
    std::uint64_t readerWindow_ = 0;
};

}  // namespace murvo
