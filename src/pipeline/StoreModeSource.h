#pragma once

#include "pipeline/ModeSource.h"

namespace murvo {

class DictationMode;
class ModelContext;

// The modes of the model store, read through its main context at every call, so an edit on
// the modes page counts at the next dictation or the next opening of the capsule's menu.
class StoreModeSource final : public ModeSource {
public:
    explicit StoreModeSource(ModelContext& context) : context_(context) {}

    std::optional<ResolvedMode> resolve(const QString& bundleID, const std::optional<QString>& browserURL) override;
    std::vector<ListedMode> allModes() override;

    static ModeSnapshot snapshot(const DictationMode& mode);

private:
    ModelContext& context_;
};

}  // namespace murvo
