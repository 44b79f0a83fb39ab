#pragma once

#include "pipeline/FlowProcessor.h"

#include <memory>

namespace murvo {

class Clock;
class ModelContainer;
class MurvoAPIClient;
class TargetAppProbe;
class UserDefaults;

// What the program's dictation processor may draw on.
struct FlowProcessorContext {
    Clock* clock = nullptr;
    UserDefaults* defaults = nullptr;
    MurvoAPIClient* client = nullptr;
    ModelContainer* store = nullptr;  // set once the store is open
    TargetAppProbe* targetProbe = nullptr;
};

// The processor the program's pipeline hands each stopped recording to.
std::unique_ptr<FlowProcessor> makeFlowProcessor(const FlowProcessorContext& context);

}  // namespace murvo
