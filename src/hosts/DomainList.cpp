#include "DomainList.h"

#include "core/AsciiCase.h"

QByteArrayView DomainList::at(qsizetype i) const {
    const qsizetype start = m_starts.at(i);
    const qsizetype end = i + 1 < m_starts.size() ? m_starts.at(i + 1) - 2 : m_text.size();
    return QByteArrayView(m_text.constData() + start, end - start);
}

void DomainList::append(QByteArrayView domain) {
    if (!m_starts.isEmpty())
        m_text.append("\r\n", 2);
    m_starts.append(m_text.size());
    m_text.append(domain);
}

void DomainList::removeAt(qsizetype i) {
    // The entry and one neighbouring separator leave the joined text.
    qsizetype from = m_starts.at(i);
    qsizetype to = i + 1 < m_starts.size() ? m_starts.at(i + 1) : m_text.size();
    if (i + 1 == m_starts.size() && i > 0)
        from -= 2;
    const qsizetype removed = to - from;
    m_text.remove(from, removed);
    m_starts.removeAt(i);
    for (qsizetype k = i; k < m_starts.size(); ++k)
        m_starts[k] -= removed;
}

void DomainList::clear() {
    // Keeps the memory when no copy shares it: the next analysis fills the same pages.
    m_text.resize(0);
    m_starts.resize(0);
}

void DomainList::reserve(qsizetype entries, qsizetype bytes) {
    m_starts.reserve(entries);
    m_text.reserve(bytes);
}

bool DomainList::joinedContains(QByteArrayView text) const {
    return !text.isEmpty() && QByteArrayView(m_text).indexOf(text) >= 0;
}

qsizetype DomainList::indexOfIgnoringCase(QByteArrayView text) const {
    for (qsizetype i = 0; i < m_starts.size(); ++i) {
        if (equalIgnoringAsciiCase(at(i), text))
            return i;
    }
    return -1;
}
