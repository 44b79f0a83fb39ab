#pragma once

#include "pipeline/ModeSource.h"

namespace murvo {

class ModelContext;

// Mode resolution on the model store's main context.
class StoreModeSource final : public ModeSource {
public:
    explicit StoreModeSource(ModelContext& context) : context_(context) {}

    std::optional<ResolvedMode> resolve(const QString& bundleID, const std::optional<QString>& browserURL) override;

private:
    ModelContext& context_;
};

}  // namespace murvo
