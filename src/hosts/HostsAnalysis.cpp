#include "HostsAnalysis.h"

#include "core/AppContext.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool containsByte(QByteArrayView text, char c) {
    return text.indexOf(c) >= 0;
}

// The loopback rule: the first marker found decides, and the domain is what follows it.
bool loopbackDomain(QByteArrayView line, QByteArrayView* rest) {
    static constexpr QByteArrayView markers[] = {"127.0.0.1", "::1", "localhost"};
    for (QByteArrayView marker : markers) {
        const qsizetype at = line.indexOf(marker);
        if (at >= 0) {
            *rest = line.sliced(at + marker.size());
            return true;
        }
    }
    return false;
}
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
    if (containsByte(line, '#'))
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
                         IconNone, 1);
    lists.boosted.clear();
    lists.blocked.clear();

    // The last recorded domain is always the last entry of the blocked list.
    QByteArray withoutSpaces;
    for (QByteArrayView line : lines.lines()) {
        if (line.isEmpty() || containsByte(line, '#'))
            continue;
        QByteArrayView domain;
        if (loopbackDomain(line, &domain)) {
            if (containsByte(domain, ' ')) {
                withoutSpaces.clear();
                for (char c : domain) {
                    if (c != ' ')
                        withoutSpaces.append(c);
                }
                domain = withoutSpaces;
            }
            const QByteArrayView last = lists.blocked.isEmpty()
                                            ? QByteArrayView("")
                                            : lists.blocked.at(lists.blocked.size() - 1);
            if (domain != last)
                lists.blocked.append(domain);
            continue;
        }
        const qsizetype space = line.indexOf(' ');
        if (space > 0 && CountOccurrences(".", line.first(space)) >= 3)
            lists.boosted.append(line.sliced(space + 1));
    }

    if (refresh)
        refresh();
    if (showStatus)
        ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("DoneAnalysing")), IconNone, 1);
}

QString hostsAnalysisText(const AppContext& ctx, qsizetype lineCount, const DomainLists& lists) {
    auto row = [&ctx](const char* key, const QString& value) {
        return ctx.LoadTranslation(QLatin1String(key)) + QStringLiteral(": ") + value;
    };
    return ctx.ReadOption(QStringLiteral("HostsPath")) + kCrLf +
           row("LastEdit", ctx.ReadOption(QStringLiteral("LastHostsEdit"))) + kCrLf +
           row("Lines", QString::number(lineCount)) + kCrLf +
           row("BlockedDomains", QString::number(lists.blocked.size())) + kCrLf +
           row("BoostedDomains", QString::number(lists.boosted.size()));
}
