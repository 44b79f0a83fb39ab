#pragma once

#include "platform/Pasteboard.h"

namespace murvo {

// A pasteboard in memory. Tests play the user (copy) and the target application (read).
class FakePasteboard final : public Pasteboard {
public:
    qint64 changeCount() const override { return changeCount_; }
    PasteboardSnapshot snapshot() override { return contents_; }
    void write(const PasteboardSnapshot& contents) override {
        contents_ = contents;
        ++changeCount_;
        ++writes;
    }

    // Another program copies something.
    void userCopies(const QString& text) {
        contents_ = PasteboardSnapshot{{{QStringLiteral("text/plain"), text.toUtf8()}}};
        ++changeCount_;
    }
    // The target application fetches the contents (as the desktop reports it).
    QByteArray targetReads(const QString& type = QStringLiteral("text/plain")) {
        emit contentsRead(changeCount_);
        for (const auto& [t, d] : contents_.entries) {
            if (t == type) return d;
        }
        return {};
    }
    const PasteboardSnapshot& contents() const { return contents_; }
    int writes = 0;

private:
    PasteboardSnapshot contents_;
    qint64 changeCount_ = 0;
};

}  // namespace murvo
