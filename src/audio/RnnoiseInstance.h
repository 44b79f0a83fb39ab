#pragma once

#include <memory>
#include <optional>

namespace murvo {

// One RNNoise denoiser with its built-in model, running in its own sandboxed copy of the
// library (the library is compiled from WebAssembly, so each instance owns its heap). Not
// thread-safe by itself; separate instances may run on separate threads at the same time.
class RnnoiseInstance final {
public:
    // Nothing when the library cannot be instantiated.
    static std::unique_ptr<RnnoiseInstance> create();
    ~RnnoiseInstance();
    RnnoiseInstance(const RnnoiseInstance&) = delete;
    RnnoiseInstance& operator=(const RnnoiseInstance&) = delete;

    // Samples per frame: 480 (10 ms at 48 kHz).
    int frameSize() const { return frameSize_; }

    // Runs one frame (frameSize() samples in 16-bit scale) through the denoiser, writing the
    // denoised frame to `output`; answers the voice probability, or nothing when the library
    // failed (the instance is then unusable).
    std::optional<float> processFrame(const float* input, float* output);

    // Replaces the denoiser state with a fresh one, so no recurrent memory survives; false when
    // that failed (the instance is then unusable).
    bool resetState();

    bool isUsable() const { return usable_; }

    struct Module;

private:
    RnnoiseInstance();
    std::unique_ptr<Module> module_;
    int frameSize_ = 480;
    bool usable_ = false;
};

}  // namespace murvo
