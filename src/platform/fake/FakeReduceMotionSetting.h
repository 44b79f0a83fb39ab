#pragma once

#include "platform/ReduceMotionSetting.h"

namespace murvo {

// A reduce-motion setting that tests flip; set() reports a change like the desktop would.
class FakeReduceMotionSetting final : public ReduceMotionSetting {
    Q_OBJECT

public:
    explicit FakeReduceMotionSetting(bool reduce = false, QObject* parent = nullptr)
        : ReduceMotionSetting(parent), reduce_(reduce) {}

    bool reduceMotion() const override { return reduce_; }

    void set(bool reduce) {
        if (reduce == reduce_) return;
        reduce_ = reduce;
        emit changed(reduce_);
    }

private:
    bool reduce_;
};

}  // namespace murvo
