#pragma once

#include "core/TextLines.h"
#include "settings/OptionKeys.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What a reply of info.ini asks of the program, read in its three passes.
struct ServiceInfoFile {
    struct Link {
        OptionKey option;
        QString value;
    };
    struct Message {
        QString content;
        QString link; // a service link or "NoLink"
    };

    // First pass: the remote version texts (empty when absent) and the links for the options,
    // in the order of the lines, so a later line wins.
    QByteArray version;
    QByteArray subVersion;
    QList<Link> links;
    // Second pass: the advert read up to an #AD="false" line: the last acceptable id, and
    // the last link (a service link or "NoLink").
    std::optional<QString> advertId;
    std::optional<QString> advertLink;
    // Third pass: every #MESSAGE="true" line with the two lines after it.
    QList<Message> messages;
};

// The key of the send-an-add-on link, the one form the service file uses for the test and
// for the value.
inline constexpr char kHostsAddOnsKey[] = "#HOSTS_ADDONS";

// Reads the lines of a reply. A line carries a key when it contains the key's text anywhere;
// its value lies between the key's text followed by =" and the next ";. Links that are not
// http or https URLs and advert ids that are not bare file names are left out.
ServiceInfoFile readServiceInfo(const TextLines& lines);

// The text comparison of versions: byte by byte, the longer text greater when one begins the
// other ("9" is newer than "10"; an empty remote text is never newer).
bool isNewerVersion(QByteArrayView remote, QByteArrayView local);

// Whether the reply announces a newer version than the installed Version and SubVersion.
bool announcesNewVersion(const ServiceInfoFile& info, QByteArrayView version,
                         QByteArrayView subVersion);
