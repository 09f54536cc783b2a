#include "HostsAnalysis.h"

#include "services/AppContext.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

std::string_view view(QByteArrayView text) {
    return std::string_view(text.data(), size_t(text.size()));
}

// Where marker first occurs in line, or npos. Like std::string_view::find, with the marker's
// length known here, so the comparison after each candidate first byte is a few loads.
template <size_t N> size_t findMarker(std::string_view line, const char (&marker)[N]) {
    constexpr size_t length = N - 1;
    if (line.size() < length)
        return std::string_view::npos;
    const char* const begin = line.data();
    const char* const last = begin + line.size() - length; // the last place it can start
    for (const char* p = begin; p <= last; ++p) {
        p = static_cast<const char*>(std::memchr(p, marker[0], size_t(last - p) + 1));
        if (!p)
            break;
        if (std::memcmp(p + 1, marker + 1, length - 1) == 0)
            return size_t(p - begin);
    }
    return std::string_view::npos;
}

// The loopback rule: the first marker found decides (in the order 127.0.0.1, ::1, localhost),
// and the domain is what follows its first occurrence.
bool loopbackDomain(std::string_view line, std::string_view* rest) {
    size_t at = findMarker(line, "127.0.0.1");
    size_t length = 9;
    if (at == std::string_view::npos) {
        at = findMarker(line, "::1");
        length = 3;
    }
    if (at == std::string_view::npos) {
        at = findMarker(line, "localhost");
        length = 9;
    }
    if (at == std::string_view::npos)
        return false;
    *rest = line.substr(at + length);
    return true;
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
        const std::string_view line = view(bytesOfLine);
        if (line.empty() || std::memchr(line.data(), '#', line.size()))
            continue;
        std::string_view domain;
        if (loopbackDomain(line, &domain)) {
            // Spaces go, tabs stay. Usually the only space is the one after the marker.
            while (!domain.empty() && domain.front() == ' ')
                domain.remove_prefix(1);
            const bool copied = domain.find(' ') != std::string_view::npos;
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
            continue;
        }
        const size_t space = line.find(' ');
        if (space == std::string_view::npos || space == 0)
            continue;
        const std::string_view first = line.substr(0, space);
        if (std::count(first.begin(), first.end(), '.') >= 3) {
            const std::string_view rest = line.substr(space + 1);
            lists.boosted.appendView(QByteArrayView(rest.data(), qsizetype(rest.size())));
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
