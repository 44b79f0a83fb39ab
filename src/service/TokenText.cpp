/*
 * Tests for emptiness, then length, then each character, and returns the first fault as a string
 * literal nobody frees.
 */
#include "service/TokenText.h"

namespace murvo {

const char* tokenFault(const QString& token) {
    if (token.isEmpty()) return "is empty";
    if (token.size() > kMaxTokenLength) return "is too long";
    for (QChar c : token) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e) return "holds characters other than visible ASCII";
    }
    return nullptr;
}

}  // namespace murvo
