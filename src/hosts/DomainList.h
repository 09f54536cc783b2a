#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// An ordered list of domains (BlockedList, BoostedList), kept as their CR LF-joined text plus
// the start of every entry. A million entries cost one buffer and one offset array; copies
// share both until one of them changes.
class DomainList {
public:
    qsizetype size() const { return m_starts.size(); }
    bool isEmpty() const { return m_starts.isEmpty(); }
    QByteArrayView at(qsizetype i) const;

    void append(QByteArrayView domain);
    void removeAt(qsizetype i);
    // Empties the list; its memory stays for the next filling unless a copy shares it.
    void clear();
    void reserve(qsizetype entries, qsizetype bytes);

    // The entries joined by CR LF, without a terminator after the last.
    QByteArrayView joined() const { return m_text; }
    // Whether joined() contains text (case-sensitive); the empty text is contained in nothing.
    bool joinedContains(QByteArrayView text) const;
    // Index of the first entry equal to text with ASCII letter case ignored, or -1.
    qsizetype indexOfIgnoringCase(QByteArrayView text) const;

    friend bool operator==(const DomainList& a, const DomainList& b) {
        return a.m_starts == b.m_starts && a.m_text == b.m_text;
    }

private:
    QByteArray m_text;
    QList<qsizetype> m_starts;
};

// The result of the last analysis: the domains found blocked and boosted, in line order.
struct DomainLists {
    DomainList blocked; // BlockedList
    DomainList boosted; // BoostedList
};
