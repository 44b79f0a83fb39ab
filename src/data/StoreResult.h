#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace murvo {

// Why a store operation failed: SQLite's result code and message, or our own reason.
struct StoreError {
    int code = 0;  // SQLite primary result code; 0 when the failure is not SQLite's
    QString message;
};

// The outcome of an operation that yields a value; converts to false on failure.
template <typename T>
class StoreResult {
public:
    StoreResult(T value) : value_(std::move(value)) {}
    StoreResult(StoreError error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const StoreError& error() const { return *error_; }

    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // The value, or `fallback` when the operation failed (the usual "failed fetch counts as empty").
    T valueOr(T fallback) const { return ok() ? *value_ : std::move(fallback); }

private:
    std::optional<T> value_;
    std::optional<StoreError> error_;
};

// The outcome of an operation without a value (save, open, migrate).
class StoreStatus {
public:
    StoreStatus() = default;
    StoreStatus(StoreError error) : error_(std::move(error)) {}
    static StoreStatus success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const StoreError& error() const { return *error_; }

private:
    std::optional<StoreError> error_;
};

}  // namespace murvo
