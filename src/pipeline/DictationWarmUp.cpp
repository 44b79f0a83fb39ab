/*
 * Collects named start-up steps and runs them once, either when a one-shot timer fires or when
 * runNow is called directly. Steps must be added before runAfter, which sets no timer for an empty
 * list.
 */
#include "pipeline/DictationWarmUp.h"

#include "platform/Log.h"

#include <QStringList>

#include <exception>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "WarmUp")
}  // namespace

DictationWarmUp::~DictationWarmUp() {
    // The timer's callback captures this, so it must not fire after destruction.
    if (timer_) timer_->stop();
}

void DictationWarmUp::add(QString name, Step step) { steps_.push_back({std::move(name), std::move(step)}); }

void DictationWarmUp::runAfter(Duration delay) {
    if (timer_ || ran_ || steps_.empty()) return;
    timer_ = clock_.singleShot(delay, [this] { runNow(); });
}

void DictationWarmUp::runNow() {
    if (ran_) return;
    // Set before the steps, so a step that calls runNow returns at once instead of starting the
    // list again.
    ran_ = true;
    // Nothing to ready: nothing is said to be readied either.
    if (steps_.empty()) return;
    QStringList started;
    for (const Named& named : steps_) {
        try {
            named.step();
            started << named.name;
        } catch (const std::exception& e) {
            qCWarning(lc()).noquote() << QStringLiteral("Could not ready %1: %2").arg(named.name, QString::fromUtf8(e.what()));
        } catch (...) {
            qCWarning(lc()).noquote() << QStringLiteral("Could not ready %1").arg(named.name);
        }
    }
    qCInfo(lc()).noquote() << QStringLiteral("Readying for the first dictation: %1").arg(started.join(QStringLiteral(", ")));
}

}  // namespace murvo
