#pragma once

#include "core/TextLines.h"
#include "hosts/DomainList.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

class AppContext;

// Number of non-overlapping occurrences of sub in text, searched from the left; an empty sub
// gives 0.
qsizetype CountOccurrences(QByteArrayView sub, QByteArrayView text);

// The display text of a line's type: the texts of UnknownLine, EmptyLine or Comment, or the
// fixed "IPV4 / localhost address" / "IPV6 address". The last test that holds wins.
QString GetLineType(const AppContext& ctx, QByteArrayView line);

// Rebuilds lists (both cleared first) from lines in one pass: loopback lines give blocked
// domains, lines whose first word has three dots give boosted ones; commented and empty lines
// are skipped. lines is only read. The lists hold views into lines' storage (see DomainList).
// When lists were last built from these very lines, unchanged since, the scan is skipped and
// the lists stay as they are; the statuses and refresh run as always.
//
// With showStatus the start (AnalysingHosts...) and the end (DoneAnalysing) are shown on the
// status bar. refresh, when given, runs between the scan and the closing status: the home page
// fills its counts and lists there (only when the hosts list was analysed).
void AnalyseHosts(AppContext& ctx, const TextLines& lines, DomainLists& lists, bool showStatus,
                  const std::function<void()>& refresh = {});

// The home page's five-line analysis text (CR LF between lines): HostsPath, LastEdit,
// Lines, BlockedDomains, BoostedDomains.
QString hostsAnalysisText(const AppContext& ctx, qsizetype lineCount, const DomainLists& lists);
