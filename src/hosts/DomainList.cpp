#include "DomainList.h"

#include "core/AsciiCase.h"
#include "core/TextLines.h"

#include <string_view>

void DomainList::shareStorageOf(const TextLines& lines) {
    m_storage = lines.storage();
}

void DomainList::append(QByteArrayView domain) {
    m_copies.append(domain.toByteArray());
    m_entries.append(QByteArrayView(m_copies.last()));
}

void DomainList::clear() {
    // resize keeps the capacity when no copy shares the array: the next analysis fills the
    // same pages.
    m_entries.resize(0);
    m_storage.clear();
    m_copies.clear();
}

QByteArray DomainList::joined() const {
    qsizetype total = 0;
    for (QByteArrayView entry : m_entries)
        total += entry.size() + 2;
    QByteArray text;
    text.reserve(total);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (i > 0)
            text.append("\r\n", 2);
        text.append(m_entries.at(i));
    }
    return text;
}

bool DomainList::joinedContains(QByteArrayView text) const {
    if (text.isEmpty())
        return false;
    // Only a text holding a line break can run across entries.
    if (text.contains('\r') || text.contains('\n'))
        return joined().contains(text);
    // std::string_view::find: a byte search for the first byte and a comparison, several times
    // quicker than QByteArrayView::contains on short entries.
    const std::string_view needle(text.data(), size_t(text.size()));
    for (QByteArrayView entry : m_entries) {
        if (entry.size() >= text.size() &&
            std::string_view(entry.data(), size_t(entry.size())).find(needle) !=
                std::string_view::npos)
            return true;
    }
    return false;
}

qsizetype DomainList::indexOfIgnoringCase(QByteArrayView text) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (equalIgnoringAsciiCase(m_entries.at(i), text))
            return i;
    }
    return -1;
}

bool operator==(const DomainList& a, const DomainList& b) {
    if (a.m_entries.size() != b.m_entries.size())
        return false;
    for (qsizetype i = 0; i < a.m_entries.size(); ++i) {
        if (a.m_entries.at(i) != b.m_entries.at(i))
            return false;
    }
    return true;
}
