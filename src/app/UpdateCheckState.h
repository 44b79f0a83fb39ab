#pragma once

#include "app/UpdatePort.h"

#include <QString>

#include <optional>

namespace murvo {

// What every update view shows. The first six kinds carry a text: the version for the
// first four, the message for Error and InstallFailed.
struct UpdateCheckState {
    enum class Kind { Available, Downloaded, ReadyToInstall, Relaunching, Error, InstallFailed, Idle, Checking, UpToDate };
    Kind kind = Kind::Idle;
    QString text;

    static UpdateCheckState idle() { return {}; }
    static UpdateCheckState checking() { return {Kind::Checking, {}}; }
    static UpdateCheckState upToDate() { return {Kind::UpToDate, {}}; }
    static UpdateCheckState available(QString version) { return {Kind::Available, std::move(version)}; }
    static UpdateCheckState downloaded(QString version) { return {Kind::Downloaded, std::move(version)}; }
    static UpdateCheckState readyToInstall(QString version) { return {Kind::ReadyToInstall, std::move(version)}; }
    static UpdateCheckState relaunching(QString version) { return {Kind::Relaunching, std::move(version)}; }
    static UpdateCheckState error(QString message) { return {Kind::Error, std::move(message)}; }
    static UpdateCheckState installFailed(QString message) { return {Kind::InstallFailed, std::move(message)}; }

    bool is(Kind k) const { return kind == k; }
    // Finished outcomes that go back to idle after a while or when the dialog closes.
    bool isFinishedOutcome() const { return kind == Kind::UpToDate || kind == Kind::Error || kind == Kind::InstallFailed; }
    friend bool operator==(const UpdateCheckState&, const UpdateCheckState&) = default;
};

// `text` without white space and line breaks at both ends, or none when nothing is left.
std::optional<QString> trimmedNonEmpty(const QString& text);

// The update entry of the menus for `state`, its title localized.
UpdateMenuEntry updateMenuEntry(const UpdateCheckState& state);

}  // namespace murvo
