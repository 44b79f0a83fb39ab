// The stored shortcut record: whatever decodes writes back to a record that decodes to the
// same shortcut.
#include "FuzzInput.h"

#include "input/KeyShortcut.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto shortcut = murvo::KeyShortcut::fromJson(murvo::fuzz::bytes(data, size));
    if (!shortcut) return 0;
    const auto again = murvo::KeyShortcut::fromJson(shortcut->toJson());
    if (!again || !(*again == *shortcut)) std::abort();
    return 0;
}
