/*
 * Builds the blocked and boosted domain lists from the hosts lines, and makes the texts the home
 * page shows about them. AnalyseHosts compares the lines' array and block addresses with
 * lists.source and calls scan only when they differ. scan sorts each line with examineHostsLine
 * and stores views into the shared storage. It copies an entry only when spaces had to be removed
 * from inside it.
 */
#include "HostsAnalysis.h"

#include "hosts/HostsLineRules.h"
#include "services/AppContext.h"

#include <string_view>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

std::string_view view(QByteArrayView text) {
    return std::string_view(text.data(), size_t(text.size()));
}

void scan(const TextLines& lines, DomainLists& lists);
} // namespace

qsizetype CountOccurrences(QByteArrayView sub, QByteArrayView text) {
    if (sub.isEmpty())
        return 0;
    qsizetype count = 0;
    qsizetype from = 0;
    // from moves past the whole match, so matches never overlap: "aa" in "aaaa" counts 2, not 3.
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
    // A default lists.source has count -1, which no line count equals, so the first call always
    // scans.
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
    // clear also drops the old storage blocks and copies before the new lines' blocks are shared.
    lists.boosted.clear();
    lists.blocked.clear();

    // Entries are views into the lines' storage, which the lists share. The arrays keep their
    // memory from the last run, and room for the worst case is set aside without being touched.
    lists.blocked.shareStorageOf(lines);
    lists.boosted.shareStorageOf(lines);
    // Each line gives at most one entry, so appending never has to reallocate.
    lists.blocked.reserve(lines.size());
    lists.boosted.reserve(lines.size());

    // The last recorded domain is always the last entry of the blocked list.
    QByteArray withoutSpaces;
    for (QByteArrayView bytesOfLine : lines.lines()) {
        if (bytesOfLine.isEmpty())
            continue;
        const HostsLineFinding found = examineHostsLine(view(bytesOfLine));
        if (found.kind == HostsLineFinding::Blocked) {
            // Spaces go, tabs stay. Usually the only space is the one after the marker.
            std::string_view domain = found.text;
            while (!domain.empty() && domain.front() == ' ')
                domain.remove_prefix(1);
            // Leading spaces were skipped by moving the view. Only a space inside the domain
            // forces a copy into withoutSpaces, a buffer that is reused from line to line.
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
            // withoutSpaces is rewritten for the next line, so a despaced entry must be copied.
            if (copied)
                lists.blocked.append(entry);
            else
                lists.blocked.appendView(entry);
        } else if (found.kind == HostsLineFinding::Boosted) {
            // Boosted text is kept as found: spaces stay and repeats are not removed.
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
