/*
 * Turns a state's kind into text in two ways: a status line looked up in the given bundle, and a
 * fixed case name that is the same in every interface language.
 */
#include "pipeline/RecordingState.h"

namespace murvo {

QString RecordingState::statusText(const LocalizationBundle& bundle) const {
    switch (kind) {
    case Kind::idle:
        return bundle.text("就緒");
    case Kind::recording:
        return bundle.text("錄音中⋯");
    case Kind::typing:
        return bundle.text("輸入中⋯");
    case Kind::processing:
        return bundle.text("處理中⋯");
    case Kind::error:
        // Only the pattern comes from the bundle; the error's own message is put in as it stands.
        return bundle.text("錯誤：%1").arg(message);
    case Kind::prompt:
        return title;
    }
    return {};
}

QString RecordingState::caseName() const {
    switch (kind) {
    case Kind::idle:
        return QStringLiteral("idle");
    case Kind::recording:
        return QStringLiteral("recording");
    case Kind::typing:
        return QStringLiteral("typing");
    case Kind::processing:
        return QStringLiteral("processing");
    case Kind::error:
        return QStringLiteral("error");
    case Kind::prompt:
        return QStringLiteral("prompt");
    }
    // Reached only if kind holds none of the enumerators.
    return {};
}

}  // namespace murvo
