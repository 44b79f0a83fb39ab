#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace murvo {

// One entry of the release feed: {"version", "archive", "signature"}. An empty version means
// the feed offers nothing.
struct ReleaseFeedReply {
    QString version;
    QString archive;       // relative to the feed's address
    QByteArray signature;  // decoded from base64

    // The entry, or why the feed is refused.
    static std::variant<ReleaseFeedReply, QString> decode(const QByteArray& json);
};

}  // namespace murvo
