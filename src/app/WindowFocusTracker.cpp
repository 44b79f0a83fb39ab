/*
 * Passes the callback, start and stop straight through to the wrapped tracker and adds no state of
 * its own.
 */
#include "app/WindowFocusTracker.h"

#include "input/FocusedWindowTracker.h"

namespace murvo {

void WindowFocusTracker::setOnFocusChange(std::function<void()> callback) { tracker_.onFocusChange = std::move(callback); }

void WindowFocusTracker::start() { tracker_.start(); }

void WindowFocusTracker::stop() { tracker_.stop(); }

}  // namespace murvo
