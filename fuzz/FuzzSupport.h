#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace almanova::fuzz {

// A broken property is a finding: say which one, then abort so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}

// Outside texts arrive as UTF-8 bytes (pages, files), so that is how the fuzzer's bytes are read.
inline QString TextOf(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace almanova::fuzz

#define ALMANOVA_CHECK(condition) \
    ((condition) ? void() : almanova::fuzz::Fail(#condition, __FILE__, __LINE__))
