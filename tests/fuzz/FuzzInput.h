#pragma once

#include <QByteArray>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

namespace murvo::fuzz {

// The fuzzer's bytes, not copied: a target reads them for the length of one run only.
inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The parsers log every refusal; at millions of runs a second that is all the fuzzer would do.
inline void quietLogs() { QLoggingCategory::setFilterRules(QStringLiteral("*=false")); }

}  // namespace murvo::fuzz
