#include "DomainActions.h"

#include "core/AsciiCase.h"
#include "hosts/DomainIp.h"
#include "hosts/HostName.h"
#include "services/AppContext.h"

#include <string_view>
#include <vector>

namespace {
bool containsIgnoringCase(QByteArrayView line, QByteArrayView lowerMarker) {
    const qsizetype n = lowerMarker.size();
    for (qsizetype i = 0; i + n <= line.size(); ++i) {
        qsizetype k = 0;
        while (k < n && asciiLower(line[i + k]) == lowerMarker[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

QString domainStatus(const AppContext& ctx, QByteArrayView domain, const char* key) {
    return QString::fromUtf8(domain) + QLatin1Char(' ') +
           asciiLower(ctx.LoadTranslation(QLatin1String(key)));
}

void appendSeparator(TextLines& lines) {
    if (!lines.isEmpty() && !lines.last().isEmpty())
        lines.append(QByteArrayView(""));
}

QByteArray joined(std::initializer_list<QByteArrayView> parts) {
    QByteArray out;
    for (QByteArrayView p : parts)
        out.append(p);
    return out;
}

std::optional<QByteArray> lookUp(AppContext& ctx, QByteArrayView domain,
                                 const AddressLookup& lookup) {
    const std::optional<QByteArray> answer =
        lookup ? lookup(ctx, domain) : GetDomainIp(ctx, domain);
    if (!answer)
        return std::nullopt;
    return canonicalAddress(*answer); // only a parsed address reaches the file
}

// The name as the status bar shows it: control characters made visible.
QString printable(QByteArrayView typed) {
    QString text = QString::fromUtf8(typed);
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

// The name in the form that may be written, or nothing after the InvalidDomain status.
std::optional<QByteArray> checkedName(AppContext& ctx, QByteArrayView typed) {
    std::optional<QByteArray> name = hostNameForFile(typed);
    if (!name)
        ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("InvalidDomain")) +
                             QStringLiteral(" \"") + printable(typed) + QLatin1Char('"'),
                         StatusIcon::Warning, Priority::Result);
    return name;
}

// What unblock and unboost look for: the ASCII form of an internationalised name, else the
// text as it came.
QByteArray nameToFind(QByteArrayView typed) {
    for (char c : typed) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (std::optional<QByteArray> name = hostNameForFile(typed))
                return *name;
            break;
        }
    }
    return typed.toByteArray();
}

// What the removal passes decided for a line.
enum : char { Kept = 0, RemovedMarker = 1, RemovedEmpty = 2, RemovedLater = 3 };

// The marker pass of unblock and unboost, with the address test of unblock folded in (it
// depends on nothing but the line). Every line is examined once, in order: a line containing
// the domain is removed when it holds the marker, and an empty line directly above it (in the
// copy as it is at that moment, so above its former place when it was removed) goes too.
// Only decisions are made here; the caller removes the lines in one pass.
std::vector<char> removalPass(const TextLines& lines, QByteArrayView domain,
                              QByteArrayView lowerMarker, bool loopbackLines, bool* any) {
    *any = false;
    std::vector<char> state;
    if (domain.isEmpty())
        return state;
    state.assign(size_t(lines.size()), Kept);
    const std::string_view d(domain.data(), size_t(domain.size()));
    // Only empty lines are ever removed from above, and never past a non-empty line that is
    // still there: so the empty lines since the last such line are all that is remembered.
    std::vector<qsizetype> emptiesAbove;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView bytes = lines.at(i);
        const std::string_view line(bytes.data(), size_t(bytes.size()));
        if (line.find(d) == std::string_view::npos) {
            if (line.empty())
                emptiesAbove.push_back(i);
            else
                emptiesAbove.clear();
            continue;
        }
        const bool marker = containsIgnoringCase(bytes, lowerMarker);
        if (marker) {
            state[size_t(i)] = RemovedMarker;
            *any = true;
        } else if (loopbackLines && (line.find("127.0.0.1") != std::string_view::npos ||
                                     line.find("::1") != std::string_view::npos)) {
            state[size_t(i)] = RemovedLater; // still there while the marker pass runs
            *any = true;
        }
        if (!emptiesAbove.empty()) {
            state[size_t(emptiesAbove.back())] = RemovedEmpty;
            emptiesAbove.pop_back();
            *any = true;
        }
        if (!marker)
            emptiesAbove.clear();
    }
    return state;
}

bool isLoopbackAddress(QByteArrayView address) {
    return address == QByteArrayView("127.0.0.1") || address == QByteArrayView("::1");
}

// "<address> <domain>" with nothing else on the line: the address line of a boost record.
bool isAddressLineOf(QByteArrayView line, QByteArrayView domain, bool anyAddress) {
    if (line.indexOf('#') >= 0)
        return false;
    const qsizetype space = line.indexOf(' ');
    if (space <= 0 || line.sliced(space + 1) != domain)
        return false;
    const QByteArrayView address = line.first(space);
    if (anyAddress)
        return address.indexOf('\t') < 0;
    return !isLoopbackAddress(address) && (address.count('.') >= 3 || address.indexOf(':') >= 0);
}

// The one address line an unboost removes: the line right after a removed "# Boosting" marker
// when it has the form "<address> <domain>"; otherwise the first line of that form whose
// address is not a loopback one. So one unboost takes away one boost record, and nothing of a
// block record.
qsizetype boostAddressLine(const TextLines& lines, QByteArrayView domain,
                           const std::vector<char>& state) {
    if (domain.isEmpty())
        return -1;
    const std::string_view d(domain.data(), size_t(domain.size()));
    qsizetype fallback = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines.at(i);
        if (state[size_t(i)] != Kept ||
            std::string_view(line.data(), size_t(line.size())).find(d) == std::string_view::npos)
            continue;
        if (i > 0 && state[size_t(i - 1)] == RemovedMarker &&
            isAddressLineOf(lines.at(i), domain, true))
            return i;
        if (fallback < 0 && isAddressLineOf(lines.at(i), domain, false))
            fallback = i;
    }
    return fallback;
}

void removeMarked(TextLines& lines, const std::vector<char>& state) {
    lines.retain([&state](qsizetype i, QByteArrayView) { return state[size_t(i)] == Kept; });
}

void unblock(TextLines& lines, QByteArrayView domain) {
    bool any = false;
    const std::vector<char> state = removalPass(lines, domain, "# blocking", true, &any);
    if (any)
        removeMarked(lines, state);
}

void unboost(TextLines& lines, QByteArrayView domain) {
    bool any = false;
    std::vector<char> state = removalPass(lines, domain, "# boosting", false, &any);
    if (domain.isEmpty())
        return;
    const qsizetype address = boostAddressLine(lines, domain, state);
    if (address >= 0) {
        state[size_t(address)] = RemovedLater;
        any = true;
    }
    if (any)
        removeMarked(lines, state);
}
} // namespace

ActionOutcome MakeAction(AppContext& ctx, QByteArrayView domain, DomainAction action,
                         LinesSource target, TextLines& lines, const DomainLists& lists,
                         const AddressLookup& lookup) {
    if (target != LinesSource::HostsList && target != LinesSource::EditorLines)
        return ActionOutcome::Ignored;
    const bool hostsList = target == LinesSource::HostsList;

    switch (action) {
    case DomainAction::Block: {
        const std::optional<QByteArray> name = checkedName(ctx, domain);
        if (!name)
            return ActionOutcome::BadName;
        if (lists.blocked.joinedContains(*name)) {
            ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("EnteredDomainBlocked")),
                             StatusIcon::Warning, Priority::Result);
            return ActionOutcome::Refused;
        }
        appendSeparator(lines);
        lines.append(joined({"# Blocking ", *name}));
        lines.append(joined({"127.0.0.1 ", *name}));
        lines.append(joined({"::1 ", *name}));
        ctx.UpdateStatus(domainStatus(ctx, domain, hostsList ? "IsBlocked" : "IBlocked"),
                         StatusIcon::Add, Priority::Result);
        return ActionOutcome::Done;
    }

    case DomainAction::Unblock:
        unblock(lines, nameToFind(domain));
        ctx.UpdateStatus(domainStatus(ctx, domain, "IsUnblocked"), StatusIcon::None,
                         Priority::Result);
        return ActionOutcome::Done;

    case DomainAction::Boost: {
        const std::optional<QByteArray> name = checkedName(ctx, domain);
        if (!name)
            return ActionOutcome::BadName;
        if (lists.boosted.joinedContains(*name)) {
            ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("EnteredDomainBoosted")),
                             StatusIcon::Warning, Priority::Result);
            return ActionOutcome::Refused;
        }
        const std::optional<QByteArray> address = lookUp(ctx, *name, lookup);
        if (!address) {
            ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("CantPing")), StatusIcon::Error,
                             Priority::Serious);
            return ActionOutcome::NoAddress;
        }
        appendSeparator(lines);
        lines.append(joined({"# Boosting ", *name}));
        lines.append(joined({*address, " ", *name}));
        ctx.UpdateStatus(domainStatus(ctx, domain, "IsBoosted"), StatusIcon::Add, Priority::Result);
        return ActionOutcome::Done;
    }

    case DomainAction::Unboost:
        unboost(lines, nameToFind(domain));
        ctx.UpdateStatus(domainStatus(ctx, domain, "IsUnboosted"), StatusIcon::None,
                         Priority::Result);
        return ActionOutcome::Done;
    }
    return ActionOutcome::Ignored;
}

ActionOutcome CreateRedirection(AppContext& ctx, QByteArrayView domain, QByteArrayView target,
                                TextLines& lines, const AddressLookup& lookup) {
    const std::optional<QByteArray> name = checkedName(ctx, domain);
    if (!name)
        return ActionOutcome::BadName;
    const std::optional<QByteArray> targetName = checkedName(ctx, target);
    if (!targetName)
        return ActionOutcome::BadName;
    const std::optional<QByteArray> address = lookUp(ctx, *targetName, lookup);
    if (!address) {
        ctx.UpdateStatus(QStringLiteral("[P_CreateRedirection/Ping] ") +
                             ctx.LoadTranslation(QStringLiteral("CantPing")),
                         StatusIcon::Error, Priority::Result);
        return ActionOutcome::NoAddress;
    }
    appendSeparator(lines);
    lines.append(joined({"# Redirecting ", *targetName, " to ", *name}));
    lines.append(joined({*address, " ", *name}));
    ctx.UpdateStatus(QString::fromUtf8(target) + QLatin1Char(' ') +
                         asciiLower(ctx.LoadTranslation(QStringLiteral("RedirectedTo"))) +
                         QLatin1Char(' ') + QString::fromUtf8(domain),
                     StatusIcon::Add, Priority::Result);
    return ActionOutcome::Done;
}
