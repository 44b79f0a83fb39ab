/*
 * Answers each secure-input query with a fixed "no" or empty value; only the process check asks
 * the kernel.
 */
#include "platform/SecureInputSource.h"

#include <cerrno>
#include <csignal>

namespace murvo {

namespace {

class NeverHeldSecureInputSource final : public SecureInputSource {
public:
    bool secureInputEnabled() override { return false; }
    SecureInputHolder holder() override { return {}; }
    std::optional<std::int32_t> frontProcessID() override { return std::nullopt; }
    // Signal 0 delivers nothing, it only probes; EPERM, for another user's process, still counts
    // as existing.
    bool processExists(std::int32_t pid) override { return ::kill(pid, 0) == 0 || errno != ESRCH; }
    bool reportsSecureInput() const override { return false; }
};

}  // namespace

std::unique_ptr<SecureInputSource> createDesktopSecureInputSource() {
    return std::make_unique<NeverHeldSecureInputSource>();
}

}  // namespace murvo
