#pragma once

#include <QString>

namespace murvo {

// The longest token the program accepts; real ones are a few hundred characters.
inline constexpr qsizetype kMaxTokenLength = 8192;

// Why `token` cannot be a session token (it travels in request headers), or null when it can:
// visible ASCII only, no spaces or control characters, at most kMaxTokenLength characters.
// The answer never quotes the token.
const char* tokenFault(const QString& token);

}  // namespace murvo
