#pragma once

#include "core/TextLines.h"
#include "hosts/DomainList.h"
#include "hosts/HostsStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <optional>

class AppContext;

enum class DomainAction : int { Block = 1, Unblock = 2, Boost = 3, Unboost = 4 };

// How an action ended. Only Done changed the copy (or, for unblock and unboost, ran its
// removal passes: a domain without a record is still Done).
enum class ActionOutcome {
    Ignored,   // unknown action or target: nothing happened
    Refused,   // already blocked / already boosted (status shown)
    BadName,   // block, boost, redirect: a name that is no host name (status shown)
    NoAddress, // boost or redirect: the lookup found no address (status shown)
    Done,      // record added or removal passes run (status shown)
};

// Looks up a domain's address; nothing when none was found. The default is GetDomainIp.
using AddressLookup =
    std::function<std::optional<QByteArray>(AppContext& ctx, QByteArrayView domain)>;

// One domain action on a copy of the hosts lines (the hosts list or the editor's lines; target
// says which, for the status texts and the already-boosted test). The copy is changed in
// place; the caller runs AnalyseHosts afterwards.
//
// lists.blocked is BlockedList (block refuses a domain contained in its joined text).
// lists.boosted is what boost checks: for the hosts list the items of the home page's unboost
// list, for the editor's lines BoostedList.
//
// domain is the name as typed (UTF-8). Block and boost write it only when it is a host name,
// in its ASCII form (hostNameForFile): anything else, a line break or NUL above all, is
// refused with the InvalidDomain status and nothing is written. Unblock and unboost look for
// the ASCII form of an internationalised name. Addresses are written as parsed, never as the
// lookup's raw text.
//
// The status text is shown here. On Done the caller does its part: on the hosts list the Save
// hint (when ShowHelp is "true") and, for unblock/unboost, removing the domain from its
// drop-down list; on the editor's lines the save button's changed image and, for
// unblock/unboost, removing the domain from select_CreateAction.
ActionOutcome MakeAction(AppContext& ctx, QByteArrayView domain, DomainAction action,
                         LinesSource target, TextLines& lines, const DomainLists& lists,
                         const AddressLookup& lookup = {});

// The editor's redirection: appends "# Redirecting " + target + " to " + domain and the line
// "<target's address> <domain>". Both names are checked as for block. On Done the caller sets
// the editor's changed mark.
ActionOutcome CreateRedirection(AppContext& ctx, QByteArrayView domain, QByteArrayView target,
                                TextLines& lines, const AddressLookup& lookup = {});
