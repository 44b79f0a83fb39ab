#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace murvo {

// The program's information keys ("CFBundleIdentifier", "CFBundleShortVersionString",
// "MurvoAPIBaseURL", "CFBundleURLTypes"): the values compiled in, each replaced by the
// same key of an Info.json installed with the program (beside the executable, or in
// ../share/murvo/). The file is read once.
QJsonObject bundleInfo();

// "CFBundleIdentifier" when it is a non-empty text, else "ai.murvo.app".
QString bundleIdentifier();
// "CFBundleShortVersionString" when it is a text.
std::optional<QString> bundleShortVersion();

// Uses `path` instead of the installed Info.json (empty: none); forgets what was read.
void setBundleInfoPathForTesting(const QString& path);

}  // namespace murvo
