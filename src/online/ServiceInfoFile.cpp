/*
 * Parses an info.ini reply into a ServiceInfoFile in three independent passes over the same lines,
 * and compares version texts. Each pass reads values through valueOf(), so one line may carry
 * several keys, and later lines append or overwrite in the order read.
 */
#include "ServiceInfoFile.h"

#include "ServiceValues.h"
#include "core/Notifier.h"
#include "settings/KeyedLine.h"

#include <algorithm>

namespace {

// The value of key (with its '#') in line, or nothing when the line does not carry the key.
std::optional<QByteArray> valueOf(QByteArrayView line, QByteArrayView key) {
    // A line without the key's text gives nothing before TextBetween is asked.
    if (!line.contains(key))
        return std::nullopt;
    return TextBetween(key.toByteArray() + "=\"", "\";", line);
}

QString text(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

void readLinks(const TextLines& lines, ServiceInfoFile& info) {
    struct Key {
        const char* text;
        OptionKey option;
    };
    static const Key keys[] = {
        {"#HELP", Option::Help},
        {"#WORDPRESS", Option::Wordpress},
        {"#FEEDBACK", Option::Feedback},
        {"#DONATE", Option::Donate},
        {"#MORE_LANGUAGES", Option::MoreLanguages},
        {kHostsAddOnsKey, Option::HostsAddOn},
    };
    for (QByteArrayView line : lines.lines()) {
        if (std::optional<QByteArray> v = valueOf(line, "#VERSION"))
            info.version = *v;
        if (std::optional<QByteArray> v = valueOf(line, "#SUBVERSION"))
            info.subVersion = *v;
        // Each line is tried against every key; a key seen on several lines appends several links,
        // and apply() writes them in order, so the last one wins.
        for (const Key& key : keys) {
            std::optional<QByteArray> v = valueOf(line, key.text);
            if (v && isServiceLink(text(*v)))
                info.links.append({key.option, text(*v)});
        }
    }
}

void readAdvert(const TextLines& lines, ServiceInfoFile& info) {
    for (QByteArrayView line : lines.lines()) {
        // Ends the pass at the first #AD="false"; an id or link read on earlier lines is kept.
        if (valueOf(line, "#AD") == QByteArray("false"))
            return;
        if (std::optional<QByteArray> v = valueOf(line, "#AD_ID")) {
            // A rejected id leaves an earlier accepted one in place.
            if (isBareFileName(text(*v)))
                info.advertId = text(*v);
        }
        if (std::optional<QByteArray> v = valueOf(line, "#AD_URL")) {
            const QString link = text(*v);
            if (link == kNoLink || isServiceLink(link))
                info.advertLink = link;
        }
    }
}

void readMessages(const TextLines& lines, ServiceInfoFile& info) {
    // A line index past the end gives an empty value instead of reading out of range.
    auto valueAt = [&lines](qsizetype i, QByteArrayView key) {
        return i < lines.size() ? valueOf(lines.at(i), key).value_or(QByteArray()) : QByteArray();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (valueOf(lines.at(i), "#MESSAGE") != QByteArray("true"))
            continue;
        // Content comes from the next line and the link from the one after; a #MESSAGE="true" on
        // the last line gets empty content.
        info.messages.append({text(valueAt(i + 1, "#MESSAGE_CONTENT")),
                              serviceLinkOrNoLink(text(valueAt(i + 2, "#MESSAGE_LINK")))});
    }
}

} // namespace

ServiceInfoFile readServiceInfo(const TextLines& lines) {
    ServiceInfoFile info;
    readLinks(lines, info);
    readAdvert(lines, info);
    readMessages(lines, info);
    return info;
}

bool isNewerVersion(QByteArrayView remote, QByteArrayView local) {
    // Example: local "1.9" against remote "1.10" compares '9' with '1', so the remote is not
    // newer; local "1.1" against remote "1.10" shares a prefix and the longer remote is newer.
    return std::lexicographical_compare(
        local.begin(), local.end(), remote.begin(), remote.end(), [](char a, char b) {
            // Compared as unsigned so that bytes above 0x7F sort after ASCII even where char is
            // signed.
            return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
        });
}

bool announcesNewVersion(const ServiceInfoFile& info, QByteArrayView version,
                         QByteArrayView subVersion) {
    if (isNewerVersion(info.version, version))
        return true;
    // Example: remote 2.1 and 5 against local 2.1 and 4 is newer; remote 2.0 and 5 against local
    // 2.1 and 4 is not, since the subversion counts only with equal versions.
    return isNewerVersion(info.subVersion, subVersion) && info.version == version;
}
