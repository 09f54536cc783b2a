/*
 * Shows a DomainList to Qt views as a flat list model, one row per entry, decoding UTF-8 only when
 * a row's text is asked for. setDomains replaces every row with a model reset.
 * removeFirstIgnoringCase takes out a single row with the row-removal signals, so attached views
 * keep their other rows.
 */
#include "DomainListModel.h"

int DomainListModel::rowCount(const QModelIndex& parent) const {
    // A list model has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_domains.size());
}

QVariant DomainListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_domains.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromUtf8(m_domains.at(index.row()));
    return QVariant();
}

void DomainListModel::setDomains(const DomainList& domains) {
    beginResetModel();
    m_domains = domains;
    endResetModel();
}

QByteArray DomainListModel::domainAt(int row) const {
    if (row < 0 || row >= m_domains.size())
        return QByteArray();
    return m_domains.at(row).toByteArray();
}

bool DomainListModel::removeFirstIgnoringCase(QByteArrayView domain) {
    const qsizetype row = m_domains.indexOfIgnoringCase(domain);
    if (row < 0)
        return false;
    beginRemoveRows(QModelIndex(), int(row), int(row));
    m_domains.removeAt(row);
    endRemoveRows();
    return true;
}
