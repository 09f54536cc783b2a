#include "HostsAnalysis.h"

#include "services/AppContext.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
const QString kCrLf = QStringLiteral("\r\n");

std::string_view view(QByteArrayView text) {
    return std::string_view(text.data(), size_t(text.size()));
}

constexpr size_t npos = std::string_view::npos;

// What a line gives the analysis.
struct Finding {
    enum Kind { Nothing, Blocked, Boosted } kind = Nothing;
    // Blocked: what follows the loopback marker. Boosted: what follows the first space.
    std::string_view text;
};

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

// The rules, for a non-empty line. Commented lines give nothing. The loopback rule: the first
// marker found decides (in the order 127.0.0.1, ::1, localhost), and the domain is what follows
// its first occurrence. Otherwise a first word with three dots or more, ended by a space, makes
// the rest of the line a boosted domain.
Finding examineLine(std::string_view line) {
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
        return {Finding::Blocked, line.substr(at + length)};
    const size_t space = line.find(' ');
    if (space == npos || space == 0)
        return {};
    const std::string_view first = line.substr(0, space);
    if (std::count(first.begin(), first.end(), '.') < 3)
        return {};
    return {Finding::Boosted, line.substr(space + 1)};
}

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

// examineLine for a line of 1 to 64 bytes, the usual hosts line: one pass of 16-byte
// comparisons gives a bit mask of each byte that matters, and the rules are read off them.
Finding examineShortLine(std::string_view line) {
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
        return {Finding::Blocked, line.substr(at + length)};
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
    return {Finding::Boosted, line.substr(size_t(first) + 1)};
}
#endif

Finding examine(std::string_view line) {
#if defined(__SSE2__)
    if (line.size() <= 64)
        return examineShortLine(line);
#endif
    return examineLine(line);
}

void scan(const TextLines& lines, DomainLists& lists);
} // namespace

qsizetype CountOccurrences(QByteArrayView sub, QByteArrayView text) {
    if (sub.isEmpty())
        return 0;
    qsizetype count = 0;
    qsizetype from = 0;
    while ((from = text.indexOf(sub, from)) >= 0) {
        ++count;
        from += sub.size();
    }
    return count;
}

QString GetLineType(const AppContext& ctx, QByteArrayView line) {
    QString type = ctx.LoadTranslation(QStringLiteral("UnknownLine"));
    if (line.isEmpty())
        type = ctx.LoadTranslation(QStringLiteral("EmptyLine"));
    if (line.indexOf('#') >= 0)
        type = ctx.LoadTranslation(QStringLiteral("Comment"));
    if (line.contains(QByteArrayView("127.0.0.1")) || line.contains(QByteArrayView("localhost")))
        type = QStringLiteral("IPV4 / localhost address");
    if (line.contains(QByteArrayView("::1")))
        type = QStringLiteral("IPV6 address");
    return type;
}

void AnalyseHosts(AppContext& ctx, const TextLines& lines, DomainLists& lists, bool showStatus,
                  const std::function<void()>& refresh) {
    if (showStatus)
        ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("AnalysingHosts")) +
                             QStringLiteral("..."),
                         StatusIcon::None, Priority::Progress);
    const DomainLists::Source source{lines.lines().constData(), lines.size(),
                                     lines.storage().constData(), lines.storage().size()};
    if (source != lists.source) {
        scan(lines, lists);
        lists.source = source;
    }

    if (refresh)
        refresh();
    if (showStatus)
        ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("DoneAnalysing")), StatusIcon::None,
                         Priority::Progress);
}

namespace {
void scan(const TextLines& lines, DomainLists& lists) {
    lists.boosted.clear();
    lists.blocked.clear();

    // Entries are views into the lines' storage, which the lists share. The arrays keep their
    // memory from the last run, and room for the worst case is set aside without being touched.
    lists.blocked.shareStorageOf(lines);
    lists.boosted.shareStorageOf(lines);
    lists.blocked.reserve(lines.size());
    lists.boosted.reserve(lines.size());

    // The last recorded domain is always the last entry of the blocked list.
    QByteArray withoutSpaces;
    for (QByteArrayView bytesOfLine : lines.lines()) {
        if (bytesOfLine.isEmpty())
            continue;
        const Finding found = examine(view(bytesOfLine));
        if (found.kind == Finding::Blocked) {
            // Spaces go, tabs stay. Usually the only space is the one after the marker.
            std::string_view domain = found.text;
            while (!domain.empty() && domain.front() == ' ')
                domain.remove_prefix(1);
            const bool copied = domain.find(' ') != npos;
            if (copied) {
                withoutSpaces.resize(0);
                for (char c : domain) {
                    if (c != ' ')
                        withoutSpaces.append(c);
                }
                domain = view(withoutSpaces);
            }
            const QByteArrayView entry(domain.data(), qsizetype(domain.size()));
            if (lists.blocked.isEmpty() ? entry.isEmpty()
                                        : entry == lists.blocked.at(lists.blocked.size() - 1))
                continue;
            if (copied)
                lists.blocked.append(entry);
            else
                lists.blocked.appendView(entry);
        } else if (found.kind == Finding::Boosted) {
            lists.boosted.appendView(
                QByteArrayView(found.text.data(), qsizetype(found.text.size())));
        }
    }
}
} // namespace

QString hostsAnalysisText(const AppContext& ctx, qsizetype lineCount, const DomainLists& lists) {
    auto row = [&ctx](const char* key, const QString& value) {
        return ctx.LoadTranslation(QLatin1String(key)) + QStringLiteral(": ") + value;
    };
    return ctx.ReadOption(Option::HostsPath) + kCrLf +
           row("LastEdit", ctx.ReadOption(Option::LastHostsEdit)) + kCrLf +
           row("Lines", QString::number(lineCount)) + kCrLf +
           row("BlockedDomains", QString::number(lists.blocked.size())) + kCrLf +
           row("BoostedDomains", QString::number(lists.boosted.size()));
}
