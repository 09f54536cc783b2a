#include "HostsLineRules.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr size_t npos = std::string_view::npos;

// Where marker first occurs in line, or npos. Like std::string_view::find, with the marker's
// length known here, so the comparison after each candidate first byte is a few loads.
template <size_t N> size_t findMarker(std::string_view line, const char (&marker)[N]) {
    constexpr size_t length = N - 1;
    if (line.size() < length)
        return npos;
    const char* const begin = line.data();
    const char* const last = begin + line.size() - length; // the last place it can start
    for (const char* p = begin; p <= last; ++p) {
        p = static_cast<const char*>(std::memchr(p, marker[0], size_t(last - p) + 1));
        if (!p)
            break;
        if (std::memcmp(p + 1, marker + 1, length - 1) == 0)
            return size_t(p - begin);
    }
    return npos;
}
} // namespace

HostsLineFinding examineHostsLineBytewise(std::string_view line) {
    if (std::memchr(line.data(), '#', line.size()))
        return {};
    size_t at = findMarker(line, "127.0.0.1");
    size_t length = 9;
    if (at == npos) {
        at = findMarker(line, "::1");
        length = 3;
    }
    if (at == npos) {
        at = findMarker(line, "localhost");
        length = 9;
    }
    if (at != npos)
        return {HostsLineFinding::Blocked, line.substr(at + length)};
    const size_t space = line.find(' ');
    if (space == npos || space == 0)
        return {};
    const std::string_view first = line.substr(0, space);
    if (std::count(first.begin(), first.end(), '.') < 3)
        return {};
    return {HostsLineFinding::Boosted, line.substr(space + 1)};
}

namespace {
#if defined(__SSE2__)
// The first of the candidate places (set bits, lowest first) where marker starts, or npos.
template <size_t N>
size_t firstMarkerAt(std::string_view line, uint64_t candidates, const char (&marker)[N]) {
    for (; candidates != 0; candidates &= candidates - 1) {
        const size_t at = size_t(std::countr_zero(candidates));
        if (at + N - 1 <= line.size() && std::memcmp(line.data() + at, marker, N - 1) == 0)
            return at;
    }
    return npos;
}

// The rules for a line of 1 to 64 bytes, the usual hosts line: one pass of 16-byte comparisons
// gives a bit mask of each byte that matters, and the rules are read off them.
HostsLineFinding examineShortLine(std::string_view line) {
    alignas(16) char bytes[64] = {};
    std::memcpy(bytes, line.data(), line.size());
    uint64_t hash = 0, one = 0, colon = 0, ell = 0, space = 0, dot = 0;
    for (size_t chunk = 0; chunk * 16 < line.size(); ++chunk) {
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + chunk * 16));
        const auto where = [v, chunk](char c) {
            return uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)))))
                   << (chunk * 16);
        };
        hash |= where('#');
        one |= where('1');
        colon |= where(':');
        ell |= where('l');
        space |= where(' ');
        dot |= where('.');
    }
    if (hash != 0)
        return {};
    size_t at = firstMarkerAt(line, one, "127.0.0.1");
    size_t length = 9;
    if (at == npos) {
        at = firstMarkerAt(line, colon, "::1");
        length = 3;
    }
    if (at == npos) {
        at = firstMarkerAt(line, ell, "localhost");
        length = 9;
    }
    if (at != npos)
        return {HostsLineFinding::Blocked, line.substr(at + length)};
    if (space == 0)
        return {};
    const int first = std::countr_zero(space); // below 64
    if (first == 0)
        return {};
    uint64_t dots = dot & ((uint64_t(1) << first) - 1);
    for (int n = 0; n < 3; ++n, dots &= dots - 1) {
        if (dots == 0)
            return {};
    }
    return {HostsLineFinding::Boosted, line.substr(size_t(first) + 1)};
}
#endif
} // namespace

HostsLineFinding examineHostsLine(std::string_view line) {
#if defined(__SSE2__)
    if (line.size() <= 64)
        return examineShortLine(line);
#endif
    return examineHostsLineBytewise(line);
}
