#pragma once

#include "core/HugePages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <utility>

class TextLines;

// An ordered list of domains (BlockedList, BoostedList). Entries found by the analysis are
// views into the line store they were found in, which the list keeps alive by sharing its
// storage blocks: a million entries cost one array of views and no copied text. Only an entry
// that differs from its line's text (spaces removed, or added by hand) gets a copy. Copies of a
// list share everything until one of them changes.
class DomainList {
public:
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QByteArrayView at(qsizetype i) const { return m_entries.at(i); }

    // Entries appended with appendView() may point into lines' storage from now on.
    void shareStorageOf(const TextLines& lines);
    // domain must lie within the storage shared by shareStorageOf().
    void appendView(QByteArrayView domain) { m_entries.append(domain); }
    // Appends a copy of domain.
    void append(QByteArrayView domain);
    void removeAt(qsizetype i) { m_entries.removeAt(i); }
    // Empties the list; the entry array stays for the next filling unless a copy shares it.
    void clear();
    // Room for entries; a big list's array goes on huge pages (see HugePages.h).
    void reserve(qsizetype entries) { reserveOnHugePages(m_entries, entries); }

    // The entries joined by CR LF, without a terminator after the last.
    QByteArray joined() const;
    // Whether joined() contains text (case-sensitive); the empty text is contained in nothing.
    bool joinedContains(QByteArrayView text) const;
    // Index of the first entry equal to text with ASCII letter case ignored, or -1.
    qsizetype indexOfIgnoringCase(QByteArrayView text) const;

    friend bool operator==(const DomainList& a, const DomainList& b);

private:
    QList<QByteArrayView> m_entries;
    QList<QByteArray> m_storage; // the blocks of the line store the views point into
    QList<QByteArray> m_copies;  // the text of copied entries (each block never changes)
};

// The result of the last analysis: the domains found blocked and boosted, in line order.
struct DomainLists {
    DomainLists() = default;
    DomainLists(DomainList blockedList, DomainList boostedList)
        : blocked(std::move(blockedList)), boosted(std::move(boostedList)) {}

    DomainList blocked; // BlockedList
    DomainList boosted; // BoostedList

    // Which lines the lists were built from: their array and storage blocks. Any change of a
    // line list moves its array or its blocks (the lists share the blocks, so their address
    // cannot be taken again meanwhile), so equal values mean the same lines.
    struct Source {
        const void* lines = nullptr;
        qsizetype count = -1;
        const void* storage = nullptr;
        qsizetype blocks = -1;
        friend bool operator==(const Source&, const Source&) = default;
    } source;
};
