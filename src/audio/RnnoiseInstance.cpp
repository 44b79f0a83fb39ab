#include "audio/RnnoiseInstance.h"

#include "platform/Log.h"

#include <csetjmp>
#include <cstring>
#include <mutex>

extern "C" {
#include "rnnoise_wasm.h"
}

// The library's imports (emscripten_resize_heap and emscripten_memcpy_js); the runtime calls
// them with the environment handed to Z_rnnoise_instantiate.
struct Z_a_instance_t {
    Z_rnnoise_instance_t* module = nullptr;
};

namespace {

// Where a trap of the calling thread unwinds to. The runtime's own jump buffer is one per
// process; with a thread-local target two threads can each run their own instance.
thread_local std::jmp_buf* trapTarget = nullptr;

}  // namespace

extern "C" void murvo_rnnoise_on_trap(wasm_rt_trap_t code) {
    if (trapTarget) std::longjmp(*trapTarget, int(code) == 0 ? 1 : int(code));
    qFatal("RNNoise trapped (%d) outside a guarded call", int(code));
}

extern "C" u32 Z_aZ_a(struct Z_a_instance_t* env, u32 requestedBytes) {
    wasm_rt_memory_t* memory = Z_rnnoiseZ_c(env->module);
    const uint64_t pageSize = 65536;
    const uint64_t neededPages = (uint64_t(requestedBytes) + pageSize - 1) / pageSize;
    if (neededPages <= memory->pages) return 1;
    if (neededPages > memory->max_pages) return 0;
    const u32 previous = wasm_rt_grow_memory(memory, u32(neededPages - memory->pages));
    return previous == u32(-1) ? 0 : 1;
}

extern "C" void Z_aZ_b(struct Z_a_instance_t* env, u32 destination, u32 source, u32 count) {
    wasm_rt_memory_t* memory = Z_rnnoiseZ_c(env->module);
    if (uint64_t(destination) + count > memory->size || uint64_t(source) + count > memory->size) {
        wasm_rt_trap(WASM_RT_TRAP_OOB);
    }
    std::memmove(memory->data + destination, memory->data + source, count);
}

namespace murvo {

struct RnnoiseInstance::Module {
    Z_rnnoise_instance_t instance{};
    Z_a_instance_t env{};
    bool instantiated = false;
    u32 state = 0;
    u32 input = 0;
    u32 output = 0;
};

namespace {

MURVO_LOG_CATEGORY(log, "NoiseProcessor")

// Runs `call` with traps of this thread unwinding back here; false when it trapped. Nothing
// with a destructor may live between the setjmp and the wasm frames.
template <typename Call>
bool guarded(Call&& call) {
    std::jmp_buf target;
    std::jmp_buf* const previous = trapTarget;
    trapTarget = &target;
    if (setjmp(target) != 0) {
        trapTarget = previous;
        return false;
    }
    call();
    trapTarget = previous;
    return true;
}

void initialiseModuleOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        wasm_rt_init();
        Z_rnnoise_init_module();
    });
}

}  // namespace

RnnoiseInstance::RnnoiseInstance() : module_(std::make_unique<Module>()) {}

std::unique_ptr<RnnoiseInstance> RnnoiseInstance::create() {
    initialiseModuleOnce();
    std::unique_ptr<RnnoiseInstance> self(new RnnoiseInstance());
    Module* m = self->module_.get();
    m->env.module = &m->instance;
    int frameSize = 0;
    const bool ok = guarded([&] {
        Z_rnnoise_instantiate(&m->instance, &m->env);
        m->instantiated = true;
        Z_rnnoiseZ_d(&m->instance);  // static constructors
        m->state = Z_rnnoiseZ_h(&m->instance, 0);  // rnnoise_create with the built-in model
        frameSize = int(Z_rnnoiseZ_f(&m->instance));
        m->input = Z_rnnoiseZ_l(&m->instance, u32(frameSize) * 4);
        m->output = Z_rnnoiseZ_l(&m->instance, u32(frameSize) * 4);
    });
    if (!ok || m->state == 0 || m->input == 0 || m->output == 0 || frameSize <= 0 || frameSize > 4096) {
        qCWarning(log()) << "RNNoise could not be created";
        return nullptr;
    }
    self->frameSize_ = frameSize;
    self->usable_ = true;
    return self;
}

RnnoiseInstance::~RnnoiseInstance() {
    Module* m = module_.get();
    if (!m->instantiated) return;
    if (usable_) {
        guarded([&] {
            Z_rnnoiseZ_i(&m->instance, m->state);
            Z_rnnoiseZ_j(&m->instance, m->input);
            Z_rnnoiseZ_j(&m->instance, m->output);
        });
    }
    Z_rnnoise_free(&m->instance);
}

std::optional<float> RnnoiseInstance::processFrame(const float* input, float* output) {
    if (!usable_) return std::nullopt;
    Module* m = module_.get();
    const size_t bytes = size_t(frameSize_) * sizeof(float);
    // The heap may move when it grows: read its address on every call.
    std::memcpy(m->instance.w2c_c.data + m->input, input, bytes);
    float probability = 0.0f;
    const bool ok = guarded([&] { probability = Z_rnnoiseZ_k(&m->instance, m->state, m->output, m->input); });
    if (!ok) {
        usable_ = false;
        qCWarning(log()) << "RNNoise failed while processing a frame";
        return std::nullopt;
    }
    std::memcpy(output, m->instance.w2c_c.data + m->output, bytes);
    return probability;
}

bool RnnoiseInstance::resetState() {
    if (!usable_) return false;
    Module* m = module_.get();
    u32 fresh = 0;
    const bool ok = guarded([&] {
        Z_rnnoiseZ_i(&m->instance, m->state);
        m->state = 0;
        fresh = Z_rnnoiseZ_h(&m->instance, 0);
    });
    if (!ok || fresh == 0) {
        usable_ = false;
        qCWarning(log()) << "RNNoise state could not be recreated";
        return false;
    }
    m->state = fresh;
    return true;
}

}  // namespace murvo
